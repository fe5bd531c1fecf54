// The base of the exporters that write topic pages: the HTML site and the
// compiled help. It turns a topic's document into one HTML page with a
// header (the topic title), the footer (the project copyright) and a credit
// line, variables replaced by their values, pictures written beside the page
// and hyperlink targets rewritten into page addresses.
#pragma once

#include "export/u_exporters.h"
#include "export/u_htmlwriter.h"
#include "model/u_htmlproperties.h"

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

    // The page properties of a row at Level: its level's entry, else the
    // default entry; a project without any entry gets the initial values.
    const THTMLProperty &PageProperties(int level) const;

    // The pieces of a page, each added as a paragraph of the page's document.
    void AddHeader(QTextDocument &page, const THTMLProperty &properties,
                   const TTopicNode &topic) const;
    void AddFooter(QTextDocument &page, const THTMLProperty &properties) const;
    void AddCreditLine(QTextDocument &page) const;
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
    // Stands in for the default entry of a project that has none.
    THTMLProperty m_initialProperties{nullptr, -1};
};
