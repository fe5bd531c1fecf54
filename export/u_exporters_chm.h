// Compiled HTML Help (".chm"): the project is written as an HTML Help
// Workshop project into the working directory (a page per topic with its
// pictures, "Table of Contents.hhc", "KeywordIndex.hhk", "ContextNb.h",
// "jsRelative.js" and "Project.hhp"), the configured HTML Help compiler turns
// it into the output file, and the working directory is emptied again.
#pragma once

#include "export/u_exporters_rvbase.h"
#include "util/u_scriptgen.h"

#include <QStringList>

#include <vector>

class TFvtConfig;
class THelpCompiler;
class TKeywordRow;

class TExporterChm : public TExporterRVBase
{
public:
    // The compiler and the binary contents option come from Config.
    TExporterChm(TProject &project, const QString &fileName, const TFvtConfig &config);

    // Writes the help project and compiles it; the compiler's report goes
    // into Log. True when the compiler made the help file. Errors while
    // writing the project (a file that cannot be written, a page that cannot
    // be built) are raised; the working directory then keeps what was written.
    bool Execute(TOutputLog &log) override;

    // "#define <topic ID> <context number>" per topic with text and a
    // context number, in visiting order.
    const QStringList &Defines() const { return m_defines; }
    // "<topic ID>=<page file>" for the same topics.
    const QStringList &Aliases() const { return m_aliases; }
    // The page files, "<ID>.htm", in visiting order.
    const QStringList &Pages() const { return m_pages; }
    const QString &IndexFileName() const { return m_indexFileName; }

protected:
    // Notes the page of a topic with text, built once the walk is done, and
    // writes the contents entry of every topic and link.
    void ExportNode(TTocTree &tree, TTocRow &node) override;

private:
    // The end of the contents or index file, from "</body>" on.
    static void WriteSitemapEnd(TScriptGenerator &out);
    void WriteContentsFile();
    void WriteKeywordIndex(const THelpCompiler &compiler);
    // The keyword tree's rows in order, each through WriteKeywordNode.
    void ExportKeywords();
    void WriteKeywordNode(const TKeywordRow &row);
    void WriteContextNumbers() const;
    void WriteProjectFile(const THelpCompiler &compiler, bool hasKeywords) const;
    void WriteScript();
    // The error entry of a compiler that is not there, with its two links.
    void ReportMissingCompiler(TOutputLog &log) const;

    const TFvtConfig &m_config;
    QStringList m_defines;
    QStringList m_aliases;
    QStringList m_pages;
    std::vector<const TTocRow *> m_pageRows;
    QString m_indexFileName;
    TScriptGenerator m_scriptWriter;
    TScriptGenerator m_tocWriter;
    TScriptGenerator m_indexWriter;
};
