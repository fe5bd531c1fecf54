/*
 * Writes the help-context constants file. Execute first creates the output folder. For a Delphi
 * unit it puts unit, interface and const lines before the walk and implementation and end lines
 * after it. WalkTree calls ExportNode once per row, and ExportNode adds one line per constant and
 * counts it. Execute then saves the file and reports through the message box that was passed in.
 * The count decides whether the user sees a warning or a success message.
 */
#include "export/u_exporters_code.h"

#include "model/u_nodes.h"
#include "util/u_utils.h"

#include <QDir>
#include <QFileInfo>

TExporterCode::TExporterCode(TProject &project, const QString &fileName,
                             const TMessageBox &messageBox)
    : TExporter(project, fileName), m_messageBox(messageBox),
      m_outputDir(AddBackslash(QFileInfo(fileName).absolutePath())), m_writer(fileName)
{}

bool TExporterCode::Execute(TOutputLog &)
{
    return Execute();
}

bool TExporterCode::Execute()
{
    // Reset so that a repeated run counts only its own constants.
    m_constantCount = 0;
    if (!QDir().mkpath(m_outputDir)) {
        m_messageBox(QStringLiteral("Error"), ExportFolderError(m_outputDir), TMessageIcon::Error);
        return false;
    }
    try {
        // Only Delphi gets a unit frame; Visual Basic and C++ get the constant lines alone.
        const bool unit = m_codeKind == ckDelphi;
        if (unit) {
            m_writer.AddLine(
                QStringLiteral("unit %1;").arg(QFileInfo(FileName()).completeBaseName()));
            m_writer.AddLine(QString());
            m_writer.AddLine(QStringLiteral("interface"));
            m_writer.AddLine(QString());
            m_writer.AddLine(QStringLiteral("const"));
            // The constants written during the walk fall inside this block, which is closed after
            // the walk.
            m_writer.BeginBlock(false);
        }
        WalkTree();
        if (unit) {
            m_writer.EndBlock(false);
            m_writer.AddLine(QString());
            m_writer.AddLine(QStringLiteral("implementation"));
            m_writer.AddLine(QString());
            m_writer.AddLine(QStringLiteral("end."));
        }
        m_writer.SaveToFile(0);
    } catch (const std::exception &) {
        m_messageBox(QStringLiteral("Error"),
                     QStringLiteral("An error occured while generating the file"),
                     TMessageIcon::Error);
        return false;
    }
    // No constants still counts as success and returns true; only the message differs.
    if (m_constantCount == 0)
        m_messageBox(QStringLiteral("Warning"),
                     QStringLiteral("No constants were generated: no topics with a valid context "
                                    "number were found."),
                     TMessageIcon::Information);
    else
        m_messageBox(QStringLiteral("Success"),
                     QStringLiteral("HTML Generation Successful. %1 constants were exported.")
                         .arg(m_constantCount),
                     TMessageIcon::Information);
    return true;
}

void TExporterCode::ExportNode(TTocTree &tree, TTocRow &node)
{
    TExporter::ExportNode(tree, node);
    // The base ExportNode has just moved to this row. Links and other node kinds are skipped, and
    // so are topics that lack either a topic ID or a context number.
    const auto *topic = dynamic_cast<const TTopicNode *>(CurrentData());
    if (!topic || topic->TopicID().isEmpty() || topic->ContextNb().isEmpty())
        return;
    // Indexed by m_codeKind, so the order must match the enum values 0, 1 and 2. For example,
    // ckCpp with topic ID "Intro" and context number 10 gives "const int HELP_Intro = 10;".
    static const QString formats[] = {
        QStringLiteral("public const HELP_%1 as integer = %2"),
        QStringLiteral("const int HELP_%1 = %2;"),
        QStringLiteral("HELP_%1 = %2;"),
    };
    ++m_constantCount;
    m_writer.AddLine(formats[m_codeKind].arg(topic->TopicID(), topic->ContextNb()));
}
