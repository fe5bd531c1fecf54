// The HTML web site: a frameset page (the output file), and beside it a
// folder "files" with a table of contents driven by the tree menu script,
// one page per topic with its pictures, and the menu's script, style sheet
// and pictures. The left frame shows the tree, the right one ("FrameMain")
// the topic pages.
#pragma once

#include "export/u_exporters_rvbase.h"
#include "util/u_scriptgen.h"

class TExporterHtml : public TExporterRVBase
{
public:
    TExporterHtml(TProject &project, const QString &fileName);

    // Writes the site. Problems go into Log and give false; files written
    // before a problem stay.
    bool Execute(TOutputLog &log) override;

    // The folder of the pages, with a trailing separator.
    const QString &FilesDir() const { return m_filesDir; }

protected:
    // Numbers the node for the tree menu, adds its entry to the table of
    // contents and notes its page, which is built once the walk is done.
    void ExportNode(TTocTree &tree, TTocRow &node) override;

private:
    void WriteFrameset();
    // The table of contents up to and including its root entry, and after
    // the last entry.
    void WriteTocHead();
    void WriteTocEnd();
    // One "d.add" line of the table of contents.
    void AddTocEntry(int number, int parentNumber, const QString &caption, const QString &url);

    int m_sequence = 0;
    // The rows whose pages are built, in TOC order.
    std::vector<const TTocRow *> m_pageRows;
    QString m_filesDir;
    TScriptGenerator m_framesetWriter;
    TScriptGenerator m_tocWriter;
};
