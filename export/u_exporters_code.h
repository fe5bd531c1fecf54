// Help-context constants: one source file that names the context number of
// every topic that has both a topic ID and a context number, as "HELP_" +
// topic ID, for a Visual Basic module, a C++ header or a Delphi unit. It
// reports through message boxes, not through an output log.
#pragma once

#include "export/u_exporters.h"
#include "util/u_scriptgen.h"

#include <functional>

enum class TMessageIcon { Error, Information };

// Shows a message box without owner window. The core library has no
// widgets: the program passes its message box in, tests a recorder.
using TMessageBox =
    std::function<void(const QString &title, const QString &text, TMessageIcon icon)>;

class TExporterCode : public TExporter
{
public:
    enum TCodeKind : quint8 {
        ckVisualBasic = 0,
        ckCpp = 1,
        ckDelphi = 2,
    };

    TExporterCode(TProject &project, const QString &fileName, const TMessageBox &messageBox);

    TCodeKind CodeKind() const { return m_codeKind; }
    void SetCodeKind(TCodeKind kind) { m_codeKind = kind; }
    // The folder of the output file, with a trailing separator.
    const QString &OutputDir() const { return m_outputDir; }
    // The constants written by the last run.
    int ConstantCount() const { return m_constantCount; }

    // Writes the file, replacing an existing one, and tells the user how it
    // went; true when the file was written.
    bool Execute();
    // The same; the code exporter writes nothing into a log.
    bool Execute(TOutputLog &log) override;

protected:
    // Writes the constant of a topic with both a topic ID and a context number.
    void ExportNode(TTocTree &tree, TTocRow &node) override;

private:
    TMessageBox m_messageBox;
    TCodeKind m_codeKind = ckCpp;
    QString m_outputDir;
    TScriptGenerator m_writer;
    int m_constantCount = 0;
};
