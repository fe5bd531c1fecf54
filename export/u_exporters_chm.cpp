/*
 * Writes an HTML Help project into the working directory and compiles it. Execute checks for the
 * compiler and clears the working directory. It then writes the contents file, the context header,
 * the project file, the keyword index and the script, in that order. The order matters because the
 * tree walk inside the contents file collects the page names, defines and aliases that the project
 * file lists, and it also builds the pages. THelpCompiler supplies what differs between hhc.exe
 * and chmcmd: the compiled file name, the script's [FILES] entry and the index charset.
 */
#include "export/u_exporters_chm.h"

#include "export/u_chmcompiler.h"
#include "export/u_exportlog.h"
#include "export/u_sitefiles.h"
#include "model/u_keyword.h"
#include "model/u_keywordtree.h"
#include "model/u_nodes.h"
#include "model/u_toctree.h"
#include "util/u_charset.h"
#include "util/u_codepage.h"
#include "util/u_config.h"
#include "util/u_utils.h"
#include "util/u_workdir.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace {

const QString ProjectFileName = QStringLiteral("Project.hhp");
const QString ContentsFileName = QStringLiteral("Table of Contents.hhc");
const QString ContextFileName = QStringLiteral("ContextNb.h");
const QString ScriptFileName = QStringLiteral("jsRelative.js");

QString PageFileName(const TBaseNode &node)
{
    // The same ID + ".htm" form is built separately in ExportKeywords and WriteProjectFile, so all
    // these names must stay in step.
    return node.ID() + QStringLiteral(".htm");
}

QString NameParameter(const QString &name)
{
    return QStringLiteral("<param name=\"Name\" value=\"%1\">").arg(EscapeText(name, false));
}

QString LocalParameter(const QString &local)
{
    return QStringLiteral("<param name=\"Local\" value=\"%1\">").arg(EscapeText(local, false));
}

// Author text on a line of the help project or the context header: a line
// break in it would add lines of its own (files to compile in, say).
QString OneLine(QString text)
{
    // Every control character, tab and line breaks included, becomes a space, so "A\r\nB" turns
    // into "A  B"; characters from 0x20 up are kept.
    for (QChar &c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text;
}

// One entry of a contents or index file, for a row at Level whose next row
// in order is at NextLevel (0 after the last row). A list opens before the
// first child of a parent; after the last row of a parent's subtree one list
// closes per level up to the next row, so the lists are balanced when the
// walk ends. No "</li>" is written.
void WriteSitemapEntry(TScriptGenerator &out, bool firstChild, int level, int nextLevel,
                       const QStringList &parameters)
{
    // The inner BeginBlock indents the items one level deeper than the "<ul>" tag; each close
    // below undoes both levels around its "</ul>".
    if (firstChild) {
        out.BeginBlock(false);
        out.AddLine(QStringLiteral("<ul>"));
        out.BeginBlock(false);
    }
    out.AddLine(QString());
    out.AddLine(QStringLiteral("<li> <object type=\"text/sitemap\">"));
    out.BeginBlock(false);
    for (const QString &parameter : parameters)
        out.AddLine(parameter);
    out.EndBlock(false);
    out.AddLine(QStringLiteral("</object>"));
    // A row at level 3 followed by one at level 1 closes two lists. A next row at the same or a
    // deeper level makes the difference zero or negative and closes none.
    for (int k = level - nextLevel; k > 0; --k) {
        out.EndBlock(false);
        out.AddLine(QStringLiteral("</ul>"));
        out.EndBlock(false);
    }
}

// The rows of Row's subtree in order, Row first.
void CollectKeywordRows(const TKeywordRow &row, std::vector<const TKeywordRow *> &rows)
{
    // Depth first, a row before its children, the same order the contents walk uses, so the next
    // entry's level drives the list nesting.
    rows.push_back(&row);
    for (int i = 0; i < row.ChildCount(); ++i)
        CollectKeywordRows(*row.Child(i), rows);
}

// Writes Lines to the file in the ANSI code page, each line ended by CR LF.
void SaveLines(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += EncodeForCodePage(line, AnsiCodePage(), TUnencodable::DecimalReference) + "\r\n";
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was; any failure throws EInOutError.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EInOutError(QStringLiteral("write"), fileName, file.errorString());
}

} // namespace

TExporterChm::TExporterChm(TProject &project, const QString &fileName, const TFvtConfig &config)
    : TExporterRVBase(project, fileName, TPageTarget::CompiledHelp), m_config(config),
      m_indexFileName(QStringLiteral("KeywordIndex.hhk")),
      m_scriptWriter(WorkingDirectory() + ScriptFileName),
      m_tocWriter(WorkingDirectory() + ContentsFileName),
      m_indexWriter(WorkingDirectory() + m_indexFileName)
{}

bool TExporterChm::Execute(TOutputLog &log)
{
    // The configured compiler must be an existing file; otherwise nothing is written and the log
    // offers links to download it or set its path.
    if (!QFileInfo(m_config.HtmlHelpWS()).isFile()) {
        ReportMissingCompiler(log);
        return false;
    }
    const THelpCompiler compiler(m_config.HtmlHelpWS());
    // Keywords and links look their topics up by ID.
    const TTocIndexScope index(Project());

    const QString outputFolder = QFileInfo(FileName()).absolutePath();
    // Cleared before anything is written, so files from an earlier export cannot end up in this
    // help project.
    ClearDirectory(WorkingDirectory());
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(outputFolder)) {
        log.AddError(' ' + ExportFolderError(outputFolder) + ' ');
        return false;
    }

    ReportPagesTo(log);
    WriteContentsFile();
    // The header exists only when some topic has a context number; WriteProjectFile includes it
    // under [MAP] on the same condition.
    if (!m_defines.isEmpty())
        WriteContextNumbers();
    const TProjectNode *projectNode = Project().ProjectNode();
    // One flag decides both whether the index file is written and whether the project file names
    // it, so the two always agree.
    const bool hasKeywords =
        projectNode && projectNode->KeywordIndex() && projectNode->KeywordIndex()->HasKeywords();
    WriteProjectFile(compiler, hasKeywords);
    if (hasKeywords)
        WriteKeywordIndex(compiler);
    WriteScript();

    log.ShowProgress(QStringLiteral("running the help compiler"));
    // The working directory is the project folder; with chmcmd, FileName is replaced only on
    // success.
    const THelpCompiler::TResult result =
        compiler.Compile(WorkingDirectory(), WorkingDirectory() + ProjectFileName, FileName());
    // Blank lines are dropped and a trailing CR is removed, so each report line lands in the log
    // as one paragraph.
    for (QString line : result.Report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        log.AddLine(line, tsNormalText, psParagraph);
    }
    if (!result.Problem.isEmpty())
        log.AddError(' ' + result.Problem + ' ');
    ClearDirectory(WorkingDirectory());
    return result.Success;
}

void TExporterChm::ReportMissingCompiler(TOutputLog &log) const
{
    log.AddError(
        QStringLiteral(" Microsoft HTML Help Workshop couldn't be found on this computer. "));
    log.AddLink(QStringLiteral("Download Microsoft HTML Help Workshop..."), ltDownloadCompiler,
                psParagraph);
    log.AddLink(QStringLiteral("Set Microsoft HTML Help Workshop's path..."), ltSetCompilerPath,
                psSpaceAfter);
}

void TExporterChm::ExportNode(TTocTree &tree, TTocRow &node)
{
    // The base call comes first, because it is what sets CurrentData for this row.
    TExporterRVBase::ExportNode(tree, node);
    const TBaseNode *data = CurrentData();
    if (!data)
        return;
    const auto *topic = dynamic_cast<const TTopicNode *>(data);
    const auto *link = dynamic_cast<const TTopicLink *>(data);
    // Only topics with text get a page: the row is kept for BuildTopicPages and the file name goes
    // into [FILES]. A context number also adds a #define for the header and an alias from topic ID
    // to page.
    if (topic && topic->TopicWithText()) {
        m_pageRows.push_back(&node);
        m_pages << PageFileName(*topic);
        if (!topic->ContextNb().isEmpty()) {
            m_defines << OneLine(QStringLiteral("#define ") + topic->TopicID() + ' ' +
                                 topic->ContextNb());
            m_aliases << OneLine(topic->TopicID() + '=' + PageFileName(*topic));
        }
    }
    // Rows that are neither a topic nor a link get no contents entry.
    if (!topic && !link)
        return;

    QStringList parameters{NameParameter(data->Caption())};
    // ImageNumber is written only for an image index above 0.
    if (data->ImageIndex() > 0)
        parameters
            << QStringLiteral("<param name=\"ImageNumber\" value=\"%1\">").arg(data->ImageIndex());
    // A topic without text, or a link to a script address, gets a Name but no Local parameter.
    if (topic && topic->TopicWithText())
        parameters << LocalParameter(PageFileName(*topic));
    else if (link && !IsScriptAddress(link->URL()))
        parameters << LocalParameter(link->URL());
    const TTocRow *next = node.Next();
    // Only a row with a parent can open a list, when it is that parent's first child. Passing 0
    // after the last row closes every list still open.
    WriteSitemapEntry(m_tocWriter, node.Parent() && node.Index() == 0, node.Level(),
                      next ? next->Level() : 0, parameters);
}

void TExporterChm::WriteSitemapEnd(TScriptGenerator &out)
{
    out.AddLine(QStringLiteral("</body>"));
    out.EndBlock(false);
    out.AddLine(QString());
    out.AddLine(QStringLiteral("</html>"));
}

void TExporterChm::WriteContentsFile()
{
    // The charset name in the head and the code page used for saving both come from the TOC font,
    // so the declared and actual encodings match.
    const TFVTFont &font = Project().TocFont();
    TScriptGenerator &out = m_tocWriter;
    WriteContentsPageHead(out, CharsetHTMLName(font.Charset()));
    out.BeginBlock(false);
    out.AddLine(QStringLiteral("<object type=\"text/site properties\">"));
    out.BeginBlock(false);
    out.AddLine(
        QStringLiteral("<param name=\"Font\" value=\"%1,%2,%3\">")
            .arg(font.Name(), QString::number(font.Size()), QString::number(font.Charset())));
    out.AddLine(QStringLiteral("<param name=\"Window Styles\" value=\"0x800025\">"));
    out.EndBlock(false);
    out.AddLine(QStringLiteral("</object>"));
    out.AddLine(QString());
    // The walk writes each entry and fills m_pageRows, m_pages, m_defines and m_aliases; the
    // project file written later relies on the last three.
    WalkTree();
    // The pages are built on every core once the walk has found them all,
    // before the contents file is saved, as if each came with its entry.
    BuildTopicPages(m_pageRows, WorkingDirectory());
    out.AddLine(QString());
    out.EndBlock(false);
    WriteSitemapEnd(out);
    out.SaveToFile(CharsetCodePage(font.Charset()));
}

void TExporterChm::WriteKeywordIndex(const THelpCompiler &compiler)
{
    const int charset = Project().TocFont().Charset();
    // With chmcmd the index is declared and saved as UTF-8 whatever the TOC font's charset is;
    // with hhc.exe it follows the contents file.
    WriteContentsPageHead(m_indexWriter,
                          compiler.KeywordIndexCharsetName(CharsetHTMLName(charset)));
    ExportKeywords();
    m_indexWriter.AddLine(QString());
    WriteSitemapEnd(m_indexWriter);
    m_indexWriter.SaveToFile(compiler.KeywordIndexCodePage(CharsetCodePage(charset)));
}

void TExporterChm::ExportKeywords()
{
    const TTocRow *first = Project().Tree().FirstRow();
    // When the first row does not hold a project node, or that node has no index, no entries are
    // written and the index keeps only its head and end.
    const auto *projectNode = first ? dynamic_cast<const TProjectNode *>(first->Node()) : nullptr;
    const TKeywordTree *keywords = projectNode && projectNode->KeywordIndex()
                                       ? projectNode->KeywordIndex()->KeywordTree()
                                       : nullptr;
    if (!keywords)
        return;
    std::vector<const TKeywordRow *> rows;
    // Each top-level subtree is flattened in order, so rows[i + 1] is the next entry whose level
    // the nesting needs.
    for (int i = 0; i < keywords->TopLevelCount(); ++i)
        CollectKeywordRows(*keywords->TopLevel(i), rows);
    // The first row is the root, which is not a keyword.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const TKeywordRow &row = *rows[i];
        const QString keyword = row.Data().Keyword;
        QStringList parameters{NameParameter(keyword)};
        // Only IDs that still name a topic with text get a Local; a keyword whose topics are all
        // gone keeps just its Name.
        for (const QString &id : row.Data().Topics) {
            const auto *topic = dynamic_cast<const TTopicNode *>(Project().FindNodeByID(id));
            if (topic && topic->TopicWithText())
                parameters << LocalParameter(id + QStringLiteral(".htm"));
        }
        // After the last row nextLevel is 0, which closes every open list.
        const int nextLevel = i + 1 < rows.size() ? rows[i + 1]->Level() : 0;
        WriteSitemapEntry(m_indexWriter, row.Parent() && row.Index() == 0, row.Level(), nextLevel,
                          parameters);
    }
}

void TExporterChm::WriteContextNumbers() const
{
    // One #define line per topic with a context number, in ANSI with CR LF line ends, like the
    // project file.
    SaveLines(WorkingDirectory() + ContextFileName, m_defines);
}

void TExporterChm::WriteProjectFile(const THelpCompiler &compiler, bool hasKeywords) const
{
    const TProjectNode *projectNode = Project().ProjectNode();
    // Without a default topic ID, "Default topic" and both page fields of the Main window stay
    // empty.
    const QString defaultTopicID = OneLine(projectNode ? projectNode->DefaultTopicID() : QString());
    const QString defaultPage =
        defaultTopicID.isEmpty() ? QString() : defaultTopicID + QStringLiteral(".htm");
    // Escaped first and then flattened, so a caption cannot add a line to the project file.
    const QString title =
        OneLine(EscapeText(projectNode ? projectNode->Caption() : QString(), false));
    const QString indexFile = hasKeywords ? m_indexFileName : QString();

    QStringList lines{QStringLiteral("[OPTIONS]")};
    if (m_config.BinaryTOC())
        lines << QStringLiteral("Binary TOC=Yes");
    lines << QStringLiteral("Compatibility=1.1 or later")
          << QStringLiteral("Compiled file=") + compiler.CompiledFile(FileName())
          << QStringLiteral("Contents file=") + ContentsFileName
          << QStringLiteral("Default Window=Main") << QStringLiteral("Default topic=") + defaultPage
          << QStringLiteral("Display compile progress=No");
    // Without keywords, "Index file" is left out and the Main window gets an empty index name.
    if (hasKeywords)
        lines << QStringLiteral("Index file=") + indexFile;
    // [FILES] lists the pages, Images() and the script; the script goes by full path for hhc.exe
    // and by bare name for chmcmd.
    lines << QStringLiteral("Auto Index=No") << QStringLiteral("Full-text search=Yes")
          << QStringLiteral("Language=0x0409") << QStringLiteral("Title=") + title
          << QStringLiteral("Error log file=My Project.log") << QString()
          << QStringLiteral("[WINDOWS]")
          << QStringLiteral("Main=\"%1\",\"%2\",\"%3\",\"%4\",\"%4\",\"\",\"\",\"\",\"\",0x061520,"
                            "200,0x00304E,[-1,-1,-1,-1],0xb0000,,,,,,0")
                 .arg(title, ContentsFileName, indexFile, defaultPage)
          << QString() << QStringLiteral("[FILES]") << m_pages << Images()
          << compiler.FilesEntry(WorkingDirectory(), ScriptFileName);
    if (!m_aliases.isEmpty())
        lines << QString() << QStringLiteral("[ALIAS]") << m_aliases;
    // The include names the header that WriteContextNumbers wrote on the same condition, so it is
    // never included while missing.
    if (!m_defines.isEmpty())
        lines << QString() << QStringLiteral("[MAP]")
              << QStringLiteral("#include ") + ContextFileName;
    SaveLines(WorkingDirectory() + ProjectFileName, lines);
}

void TExporterChm::WriteScript()
{
    // The same script the HTML site carries beside its pages.
    m_scriptWriter.AddLine(QString::fromLatin1(SiteFixedFile(QStringLiteral("jsrelative.js"))));
    m_scriptWriter.SaveToFile(0);
}
