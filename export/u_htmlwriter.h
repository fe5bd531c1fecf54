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

#include <QList>
#include <QString>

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

class THTMLWriter
{
public:
    // Pictures are written next to the page as PicturePrefix + number +
    // extension, numbered past the files already there.
    static constexpr const char *PicturePrefix = "img_";

    explicit THTMLWriter(THTMLWriterHooks &hooks);

    // Writes the document as the page FileName with the given title, and its
    // pictures into the same folder. PNG, GIF and JPEG pictures are written
    // as they are, any other picture as JPEG. Raises EExportError naming the
    // file that cannot be written.
    void SaveToFile(const QTextDocument &document, const QString &fileName, const QString &title);

    // The page as SaveToFile writes it; pictures go into PictureFolder.
    QByteArray PageHTML(const QTextDocument &document, const QString &title,
                        const QString &pictureFolder);

private:
    friend class TPageBuilder;

    THTMLWriterHooks &m_hooks;
};
