// The base of the exporters that write topic pages: the HTML site and the
// compiled help. It turns a topic's document into one HTML page, variables
// replaced by their values, framed by its level's bands (u_pagebands.h),
// pictures written beside the page and hyperlink targets rewritten into page
// addresses.
#pragma once

#include "export/u_exporters.h"
#include "export/u_htmlwriter.h"

#include <QStringList>

#include <vector>

class QTextDocument;
class TScriptGenerator;
class TTopicNode;

// The line every generated page, table of contents and index carries in its
// head.
QString FixedHeadLine();

// Opens a generated table of contents or index: the document type, the head
// with the charset (when one is named), the fixed head line and HeadLines,
// and "<body>" followed by a blank line; the writer is then one level in.
void WriteContentsPageHead(TScriptGenerator &out, const QString &charsetName,
                           const QStringList &headLines = {});

// Where the pages go: they differ in the head extra and in how a link to a
// file relative to the output is opened.
enum class TPageTarget {
    Site,         // a web site: relative links are plain addresses
    CompiledHelp, // compiled help: a script opens them relative to the help file
};

class TExporterRVBase : public TExporter, public THTMLWriterHooks
{
public:
    // Raises EExportError when the working directory does not exist and
    // cannot be created.
    TExporterRVBase(TProject &project, const QString &fileName, TPageTarget target);

    // The bare file names of the pictures written for pages so far, in the
    // order written.
    const QStringList &Images() const { return m_images; }

    // Writes the page of Node's topic (one with text) as Directory + its ID +
    // ".htm", its pictures beside it. Raises EExportError naming the topic
    // when its document cannot be read or the page cannot be written.
    void BuildTopicPage(TTocTree &tree, TTocRow &node, const QString &directory);
    // BuildTopicPage for each of Rows in turn, the pages built on every core
    // (PageThreads) and written in order, so the files are the same as one
    // thread writes them. A failure stops at its page, as in turn. Links
    // are resolved through the project: a caller with many pages holds a
    // TTocIndexScope.
    void BuildTopicPages(const std::vector<const TTocRow *> &rows, const QString &directory);
    // The threads that build pages; 0, the default, means one per core.
    int PageThreads() const { return m_pageThreads; }
    void SetPageThreads(int threads) { m_pageThreads = threads; }

    // Every variable item whose name has a non-empty value shows that value,
    // tables at any depth included; the others keep their names.
    void SubstituteVariables(QTextDocument &page) const;

    // The hooks of the HTML writer.
    void DoSaveHTMLExtra(QString &code) override;
    void DoSaveImage(const QString &fileName) override;
    void DoWriteHyperlink(const QString &target, QString &address,
                          THTMLAttributes &extras) override;

    // What the hooks do for a page of Row; safe to ask from several threads
    // while the project does not change.
    void SaveHTMLExtra(QString &code) const;
    void WriteHyperlink(const TTocRow *row, const QString &target, QString &address,
                        THTMLAttributes &extras) const;
    // Tells Log of every page written from now on, out of all the pages the
    // project has; an exporter calls it as its run begins.
    void ReportPagesTo(TOutputLog &log);

    // The four kinds of hyperlink target; Fields is the target string split
    // into its fields, Row the row of the page the link is on. An unresolved
    // link keeps the empty address.
    void ResolveTopicLink(const TTocRow *row, const QStringList &fields, QString &address) const;
    void ResolveNavigation(const TTocRow *row, const QStringList &fields, QString &address) const;
    void ResolveURLTopic(const QStringList &fields, QString &address,
                         THTMLAttributes &extras) const;
    void ResolveFileLink(const QStringList &fields, QString &address,
                         THTMLAttributes &extras) const;

private:
    // The page of Row's topic, built without writing anything.
    THTMLPage MakeTopicPage(const TTocRow &row) const;
    void WriteTopicPage(const TTopicNode &topic, const THTMLPage &page, const QString &directory,
                        TPictureNamer &namer);

    TPageTarget m_target;
    int m_pageThreads = 0;
    QStringList m_images;
    TOutputLog *m_progressLog = nullptr;
    int m_pagesWritten = 0;
    int m_pageCount = 0;
};
