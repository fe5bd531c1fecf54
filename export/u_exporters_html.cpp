/*
 * Writes the frameset site. Execute resets the numbering and the page list, counts the pages for
 * progress, and creates the "files" folder. It then writes the fixed site files and the frameset,
 * opens the contents page, and walks the tree. During the walk, ExportNode numbers each node,
 * stores that number on the node, and adds one "d.add" entry that points at the parent's number.
 * After the walk, the pages of the collected rows are built, the contents page is closed and
 * saved, and success goes into the log. Any EFolivantError along the way ends the run with an
 * error in the log.
 */
#include "export/u_exporters_html.h"

#include "export/u_exportlog.h"
#include "export/u_sitefiles.h"
#include "model/u_nodes.h"
#include "model/u_toctree.h"
#include "util/u_charset.h"
#include "util/u_utils.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder "files" beside the output file, ending in a separator because file names are appended
// to it directly.
QString FilesDirOf(const QString &fileName)
{
    return AddBackslash(AddBackslash(QFileInfo(fileName).path()) + QStringLiteral("files"));
}

} // namespace

// m_tocWriter is built from m_filesDir, which works only because m_filesDir is declared, and so
// initialised, before it.
TExporterHtml::TExporterHtml(TProject &project, const QString &fileName)
    : TExporterRVBase(project, fileName, TPageTarget::Site), m_filesDir(FilesDirOf(fileName)),
      m_framesetWriter(fileName), m_tocWriter(m_filesDir + QStringLiteral("toc.htm"))
{}

bool TExporterHtml::Execute(TOutputLog &log)
{
    // Reset so that a repeated run numbers from zero again and does not build the previous run's
    // pages a second time.
    m_sequence = 0;
    m_pageRows.clear();
    const TTocIndexScope index(Project());
    // Counts the topics with text so that each written page can be reported as "page n of m".
    ReportPagesTo(log);
    if (!QDir().mkpath(m_filesDir)) {
        log.AddError(' ' + ExportFolderError(m_filesDir) + ' ');
        return false;
    }
    try {
        WriteSiteFixedFiles(m_filesDir);
        // The frameset is saved before the contents page is begun, so it stays on disk even when a
        // later step fails.
        WriteFrameset();
        m_framesetWriter.SaveToFile(0);
        WriteTocHead();
        WalkTree();
        // The pages are built after the walk, from the rows it collected. A page that cannot be
        // written raises, and the contents page is then never saved.
        BuildTopicPages(m_pageRows, m_filesDir);
        WriteTocEnd();
        // Captions and addresses are script strings: characters the code
        // page lacks are written as script escapes.
        m_tocWriter.SaveToFile(CharsetCodePage(Project().TocFont().Charset()),
                               TUnencodable::ScriptEscape);
    } catch (const EFolivantError &error) {
        log.AddLine(QStringLiteral("An error occured while generating HTML files\r\n"),
                    tsNormalText, psParagraph);
        log.AddError(' ' + error.Message() + ' ');
        return false;
    }
    log.AddLine(QStringLiteral("HTML Generation Successful\r\n"), tsNormalText, psParagraph);
    return true;
}

void TExporterHtml::ExportNode(TTocTree &tree, TTocRow &node)
{
    TExporterRVBase::ExportNode(tree, node);
    TBaseNode *data = CurrentData();
    if (!data)
        return;
    // Numbers follow visiting order. Storing the number on the node lets a child's entry read its
    // parent's number.
    const int number = m_sequence++;
    data->SetTocIndex(number);
    const TTocRow *parent = node.Parent();
    // A parent without a node gives -1, the same parent value the root entry uses.
    const int parentNumber = parent && parent->Node() ? parent->Node()->TocIndex() : -1;

    if (const auto *topic = dynamic_cast<const TTopicNode *>(data)) {
        if (topic->TopicWithText()) {
            AddTocEntry(number, parentNumber, topic->Caption(), topic->ID() + ".htm");
            m_pageRows.push_back(&node);
        } else {
            AddTocEntry(number, parentNumber, topic->Caption(),
                        QStringLiteral("javascript:void(0);"));
        }
    } else if (const auto *link = dynamic_cast<const TTopicLink *>(data)) {
        // A script address stays in the project but makes no link: the
        // entry then only opens and closes.
        AddTocEntry(number, parentNumber, link->Caption(),
                    IsScriptAddress(link->URL()) ? QString() : link->URL());
    }
}

void TExporterHtml::AddTocEntry(int number, int parentNumber, const QString &caption,
                                const QString &url)
{
    // For example, number 3, parent 1, caption "Intro" and address "Intro.htm" give d.add(3,
    // 1,'Intro','Intro.htm'). The caption and address are escaped as script strings.
    m_tocWriter.AddLine(QStringLiteral("d.add(%1, %2,'%3','%4');")
                            .arg(QString::number(number), QString::number(parentNumber),
                                 EscapeText(caption, true), EscapeText(url, true)));
}

void TExporterHtml::WriteFrameset()
{
    const TProjectNode *projectNode = Project().ProjectNode();
    // The project's default topic is the start page. When it is empty, the first topic with text
    // is used.
    QString startPage = projectNode ? projectNode->DefaultTopicID() : QString();
    // A topic without text has no page to start on.
    if (startPage.isEmpty())
        if (const TTopicNode *first = Project().FirstTopicWithText())
            startPage = first->ID();

    TScriptGenerator &out = m_framesetWriter;
    out.AddLine(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                               "\"http://www.w3.org/TR/html4/frameset.dtd\">"));
    out.AddLine(QStringLiteral("<html>"));
    out.AddLine(QString());
    out.BeginBlock(false);
    out.AddLine(QStringLiteral("<head>"));
    out.BeginBlock(false);
    out.AddLine(FixedHeadLine());
    out.AddLine(QStringLiteral("<title>%1</title>")
                    .arg(EscapeText(projectNode ? projectNode->Caption() : QString(), false)));
    out.EndBlock(false);
    out.AddLine(QStringLiteral("</head>"));
    out.EndBlock(false);
    out.AddLine(QString());
    out.BeginBlock(false);
    // The left column is 200 pixels wide for the tree, and the topic pages take the rest.
    out.AddLine(QStringLiteral("<frameset rows=\"*\" cols=\"200,*\">"));
    out.AddLine(QStringLiteral("<frame src=\"%1\" name=\"FrameTOC\">").arg("files/toc.htm"));
    out.AddLine(QStringLiteral("<frame src=\"files/%1.htm\" name=\"FrameMain\">")
                    .arg(EscapeText(startPage, false)));
    out.AddLine(QStringLiteral("</frameset>"));
    out.EndBlock(false);
    out.AddLine(QStringLiteral("</html>"));
}

void TExporterHtml::WriteTocHead()
{
    const TProjectNode *projectNode = Project().ProjectNode();
    TScriptGenerator &out = m_tocWriter;
    WriteContentsPageHead(
        out, CharsetHTMLName(Project().TocFont().Charset()),
        {QStringLiteral("<link rel=\"StyleSheet\" href=\"dtree.css\" type=\"text/css\" />"),
         QStringLiteral("<script type=\"text/javascript\" src=\"dtree.js\"></script>")});
    out.BeginBlock(false);
    out.AddLine(QStringLiteral("<script type=\"text/javascript\"><!--"));
    out.BeginBlock(false);
    out.AddLine(QStringLiteral("d = new dTree('d');"));
    out.AddLine(QStringLiteral("d.config.target = 'FrameMain';"));
    // The root entry has the parent -1 and no link.
    out.AddLine(QStringLiteral("d.add(0,-1,'%1','javascript:void(0);');")
                    .arg(EscapeText(projectNode ? projectNode->Caption() : QString(), true)));
}

// The two EndBlock calls before "</body>" close the blocks that WriteTocHead opened. The one after
// it closes the block that WriteContentsPageHead left open around the body.
void TExporterHtml::WriteTocEnd()
{
    TScriptGenerator &out = m_tocWriter;
    out.AddLine(QStringLiteral("document.write(d);"));
    out.EndBlock(false);
    out.AddLine(QStringLiteral("//--></script>"));
    out.AddLine(QString());
    out.EndBlock(false);
    out.AddLine(QStringLiteral("</body>"));
    out.EndBlock(false);
    out.AddLine(QString());
    out.AddLine(QStringLiteral("</html>"));
}
