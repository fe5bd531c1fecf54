// The base of the exporters that write topic pages: the HTML site and the
// compiled help. It turns a topic's document into one HTML page, variables
// replaced by their values, framed by its level's bands (u_pagebands.h),
// pictures written beside the page and hyperlink targets rewritten into page
// addresses.
#pragma once

#include "export/u_exporters.h"
#include "export/u_htmlwriter.h"

#include <QStringList>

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

    // Every variable item whose name has a non-empty value shows that value,
    // tables at any depth included; the others keep their names.
    void SubstituteVariables(QTextDocument &page) const;

    // The hooks of the HTML writer.
    void DoSaveHTMLExtra(QString &code) override;
    void DoSaveImage(const QString &fileName) override;
    void DoWriteHyperlink(const QString &target, QString &address,
                          THTMLAttributes &extras) override;

    // The four kinds of hyperlink target; Fields is the target string split
    // into its fields. An unresolved link keeps the empty address.
    void ResolveTopicLink(const QStringList &fields, QString &address) const;
    void ResolveNavigation(const QStringList &fields, QString &address) const;
    void ResolveURLTopic(const QStringList &fields, QString &address,
                         THTMLAttributes &extras) const;
    void ResolveFileLink(const QStringList &fields, QString &address,
                         THTMLAttributes &extras) const;

private:
    TPageTarget m_target;
    QStringList m_images;
};
