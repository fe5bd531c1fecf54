// The base of every exporter: one run over the project's table of contents
// that writes what each node contributes to the output.
#pragma once

#include "model/u_project.h"

#include <QString>

class TBaseNode;
class TOutputLog;
class TTocRow;
class TTocTree;

// What the user is told when an exporter cannot create its output folder.
QString ExportFolderError(const QString &folder);

class TExporter
{
public:
    // FileName is the output file the user chose.
    TExporter(TProject &project, const QString &fileName);
    virtual ~TExporter() = default;
    TExporter(const TExporter &) = delete;
    TExporter &operator=(const TExporter &) = delete;

    // Runs the export, telling Log how it goes; true when it succeeded.
    virtual bool Execute(TOutputLog &log) = 0;

    TProject &Project() const { return m_project; }
    // The row being visited, and the node it holds (none for a row without one).
    TTocRow *CurrentNode() const { return m_currentNode; }
    TBaseNode *CurrentData() const { return m_currentData; }
    const QString &FileName() const { return m_fileName; }

protected:
    // Visits one row. Subclasses call the base first, which makes the row
    // the current node, and then work on CurrentData.
    virtual void ExportNode(TTocTree &tree, TTocRow &node);

    // ExportNode for every row of the table of contents in TOC order (a row
    // before its children), starting with the project's row; collapsed and
    // hidden rows included.
    void WalkTree();

private:
    TProject &m_project;
    TTocRow *m_currentNode = nullptr;
    TBaseNode *m_currentData = nullptr;
    QString m_fileName;
};

// How the project runs an exporter of class T, which writes into Log. The
// exporter is made from the project, the output file and Settings (whatever
// else its constructor takes, such as the configuration).
template <class T, class... TSettings>
TExporterRun ExporterRun(TOutputLog &log, const TSettings &...settings)
{
    return [&log, &settings...](TProject &project, const QString &outputFile) {
        T exporter(project, outputFile, settings...);
        return exporter.Execute(log);
    };
}
