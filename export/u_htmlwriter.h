// Writes a topic document as an HTML page: a style block with one class per
// text style (".tsN") and paragraph style (".psN") the page uses, the text
// with its paragraphs, lists, tables, frames, rules, pictures and content
// items, and the hyperlinks and head extras its owner supplies through hooks.
//
// Text style 0 is the page's default: the document's text style 0 (its
// default font, in its colour). Paragraph style 0 is a paragraph without
// properties. The page is pure ASCII (every other character as a decimal
// reference) with CR LF line ends, and well-formed: every element is closed
// and every text and attribute value escaped.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

class QTextDocument;

// Extra attributes of a hyperlink: name and value. The writer escapes the
// values and drops names that are not plain attribute names.
using THTMLAttributes = QList<std::pair<QString, QString>>;

// What the owner of a page adds while the writer writes it.
class THTMLWriterHooks
{
public:
    virtual ~THTMLWriterHooks() = default;

    // HTML to append to the page's head, after its title and style block.
    // Code arrives empty.
    virtual void DoSaveHTMLExtra(QString &code);

    // A picture of the page is about to be written under FileName, a bare
    // file name in the page's folder.
    virtual void DoSaveImage(const QString &fileName);

    // A hyperlink whose target string is Target. Address arrives empty; a link
    // left without an address is written without one, so it goes nowhere.
    virtual void DoWriteHyperlink(const QString &target, QString &address, THTMLAttributes &extras);
};

// A picture a page shows, as it goes into its file.
struct TPagePicture
{
    QByteArray Bytes;
    // With its dot: ".png", ".gif" or ".jpg".
    QString Extension;
};

// A page built apart from the folder it goes into: its bytes, cut where the
// file names of its pictures go, since those names depend on what the folder
// holds by the time the page is written.
struct THTMLPage
{
    // One more piece than slots: between piece I and piece I + 1 goes the file
    // name of Pictures[PictureSlots[I]].
    QList<QByteArray> Pieces;
    QList<qsizetype> PictureSlots;
    // Each distinct picture once, in the order the page first shows it.
    QList<TPagePicture> Pictures;

    // The page with Names (one per picture) put in.
    QByteArray Bytes(const QStringList &names) const;
};

// Names the picture files of the pages written into one folder, as pages
// have always numbered them: each page counts from 1 and takes the next
// number whose file is not there yet, so the pictures of later pages, and
// of later runs into the same folder, are numbered past those already there
// ("img_1.png", "img_2.jpg", ...). The folder is listed once; names handed
// out count as taken from then on.
class TPictureNamer
{
public:
    explicit TPictureNamer(const QString &folder);

    // The file names of one page's pictures, in the page's order.
    QStringList NamePage(const QList<TPagePicture> &pictures);

private:
    bool Taken(int number, const QString &extension) const;

    // The folder's entries, lower-cased: some systems ignore case in names.
    QSet<QString> m_taken;
    // By extension, a number below which every number is taken.
    QHash<QString, int> m_firstFree;
};

class THTMLWriter
{
public:
    // Pictures are written next to the page as PicturePrefix + number +
    // extension, numbered past the files already there.
    static constexpr const char *PicturePrefix = "img_";

    explicit THTMLWriter(THTMLWriterHooks &hooks);

    // Builds the page of the document with the given title; nothing is
    // written. The hooks are asked for the head extra and the links; several
    // writers with hooks of their own may build pages at the same time.
    // PNG, GIF and JPEG pictures go as they are, any other as JPEG.
    THTMLPage BuildPage(const QTextDocument &document, const QString &title) const;

    // Names the page's pictures with Namer (telling the hooks each name),
    // writes them into FileName's folder and then the page as FileName.
    // Raises EExportError naming the file that cannot be written.
    void WritePage(const THTMLPage &page, const QString &fileName, TPictureNamer &namer) const;

    // Builds and writes the document as the page FileName with the given
    // title, and its pictures into the same folder.
    void SaveToFile(const QTextDocument &document, const QString &fileName, const QString &title);

    // The page as SaveToFile writes it; pictures go into PictureFolder.
    QByteArray PageHTML(const QTextDocument &document, const QString &title,
                        const QString &pictureFolder);

private:
    friend class TPageBuilder;

    // Names and writes the page's pictures into Folder; returns their names.
    QStringList WritePictures(const THTMLPage &page, const QString &folder,
                              TPictureNamer &namer) const;

    THTMLWriterHooks &m_hooks;
};
