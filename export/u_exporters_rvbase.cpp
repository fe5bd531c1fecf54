#include "export/u_exporters_rvbase.h"

#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_htmltext.h"
#include "content/u_rvitems.h"
#include "content/u_targets.h"
#include "export/u_exporterror.h"
#include "export/u_exportlog.h"
#include "export/u_pagebands.h"
#include "model/u_nodes.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_orderedwork.h"
#include "util/u_scriptgen.h"
#include "util/u_utils.h"
#include "util/u_workdir.h"

#include <QDir>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The script compiled help pages load so that relative file links open
// beside the help file.
const QString RelativeLinkScript =
    QStringLiteral("<script language=\"javascript\" src=\"jsRelative.js\"></script>\r\n");

// An ID read from a project file can hold anything; a page is named by it
// only when the name stays a plain file name inside the pages' folder.
bool IsPageName(const QString &id)
{
    // An empty ID names no page. A control character, '/', '\' or ':' rejects the ID: "intro"
    // passes, while "a/b" and "C:x" do not.
    if (id.isEmpty())
        return false;
    for (const QChar c : id)
        if (c.unicode() < 32 || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

QString PageAddress(const TBaseNode &node)
{
    // The ID plus ".htm"; for example, "Intro" gives "Intro.htm".
    return node.ID() + QStringLiteral(".htm");
}

} // namespace

QString FixedHeadLine()
{
    return QStringLiteral("<meta name=\"generator\" content=\"Folivant\" />");
}

void WriteContentsPageHead(TScriptGenerator &out, const QString &charsetName,
                           const QStringList &headLines)
{
    out.AddLine(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">"));
    out.AddLine(QStringLiteral("<html>"));
    out.AddLine(QString());
    out.BeginBlock(false);
    out.AddLine(QStringLiteral("<head>"));
    out.BeginBlock(false);
    // The charset meta line appears only when a charset name is given.
    if (!charsetName.isEmpty())
        out.AddLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                    charsetName + "\">");
    out.AddLine(FixedHeadLine());
    for (const QString &line : headLines)
        out.AddLine(line);
    out.EndBlock(false);
    out.AddLine(QStringLiteral("</head>"));
    out.EndBlock(false);
    out.AddLine(QString());
    // The body is left open; callers add their entries and then close it themselves.
    out.BeginBlock(false);
    out.AddLine(QStringLiteral("<body>"));
    out.AddLine(QString());
}

TExporterRVBase::TExporterRVBase(TProject &project, const QString &fileName, TPageTarget target)
    : TExporter(project, fileName), m_target(target)
{
    const QString workingDirectory = WorkingDirectory();
    // An exporter is never constructed without a usable working directory: this throws instead.
    if (workingDirectory.isEmpty() || !QDir().mkpath(workingDirectory))
        throw EExportError(QStringLiteral(
            "Error exporting project - Cannot create or access temporary directory"));
}

namespace {

// The writer's hooks for one page: its links are resolved from its own row,
// so pages of different rows can be built at the same time.
class TTopicPageHooks : public THTMLWriterHooks
{
public:
    TTopicPageHooks(const TExporterRVBase &exporter, const TTocRow &row)
        : m_exporter(exporter), m_row(row)
    {}

    void DoSaveHTMLExtra(QString &code) override { m_exporter.SaveHTMLExtra(code); }
    void DoWriteHyperlink(const QString &target, QString &address, THTMLAttributes &extras) override
    {
        m_exporter.WriteHyperlink(&m_row, target, address, extras);
    }

private:
    const TExporterRVBase &m_exporter;
    const TTocRow &m_row;
};

EExportError PageError(const TTopicNode &topic, const EFolivantError &error)
{
    return EExportError(QStringLiteral("The page of the topic \"%1\" cannot be written: %2")
                            .arg(topic.Caption(), error.Message()));
}

} // namespace

THTMLPage TExporterRVBase::MakeTopicPage(const TTocRow &row) const
{
    // Rows reach this point only after BuildTopicPages has kept just topic rows, which is why the
    // static_cast holds.
    const auto &topic = static_cast<const TTopicNode &>(*row.Node());
    try {
        QTextDocument page;
        // Undo is switched off so that the substitutions and framing are not recorded as undo
        // steps.
        page.setUndoRedoEnabled(false);
        // Empty content leaves an empty document, which is still framed and written as a page.
        if (!topic.Content().isEmpty())
            LoadDocumentStream(page, topic.Content());
        // The additions in one edit block: outside one, every insertion has
        // Qt lay out its paragraph to place the cursor.
        QTextCursor editing(&page);
        editing.beginEditBlock();
        SubstituteVariables(page);
        const TProjectNode *projectNode = Project().ProjectNode();
        FrameTopicPage(page, PagePropertiesAt(projectNode, row.Level()), topic.TopicTitle(),
                       projectNode ? projectNode->Copyright() : QString(), Project().DefaultFont());
        editing.endEditBlock();
        // These hooks resolve links from this row rather than from CurrentNode, so pages built in
        // parallel each use their own row.
        TTopicPageHooks hooks(*this, row);
        return THTMLWriter(hooks).BuildPage(page, topic.Caption());
    } catch (const EFolivantError &error) {
        // Every error is rethrown with the topic's caption, so the message names the page that
        // failed.
        throw PageError(topic, error);
    }
}

void TExporterRVBase::ReportPagesTo(TOutputLog &log)
{
    m_progressLog = &log;
    m_pagesWritten = 0;
    m_pageCount = 0;
    Project().Tree().IterateSubtree(nullptr, [this](TTocRow &row) {
        const auto *topic = dynamic_cast<const TTopicNode *>(row.Node());
        // Adding the bool counts one for each topic with text in the whole tree.
        m_pageCount += topic && topic->TopicWithText();
        return false;
    });
}

void TExporterRVBase::WriteTopicPage(const TTopicNode &topic, const THTMLPage &page,
                                     const QString &directory, TPictureNamer &namer)
{
    try {
        // Here the exporter itself serves as the writer's hooks.
        THTMLWriter(*this).WritePage(page, directory + PageAddress(topic), namer);
    } catch (const EFolivantError &error) {
        throw PageError(topic, error);
    }
    // The counter rises only after a successful write, so progress shows pages actually written.
    ++m_pagesWritten;
    if (m_progressLog)
        m_progressLog->ShowProgress(
            QStringLiteral("page %1 of %2").arg(m_pagesWritten).arg(m_pageCount));
}

void TExporterRVBase::BuildTopicPage(TTocTree &, TTocRow &node, const QString &directory)
{
    // A single page goes through the same path, so the ID check and the error wrapping apply to it
    // too.
    BuildTopicPages({&node}, directory);
}

void TExporterRVBase::BuildTopicPages(const std::vector<const TTocRow *> &rows,
                                      const QString &directory)
{
    std::vector<const TTocRow *> pages;
    for (const TTocRow *row : rows) {
        const auto *topic = dynamic_cast<const TTopicNode *>(row->Node());
        if (!topic)
            continue;
        // One bad ID stops the whole batch before any page is written.
        if (!IsPageName(topic->ID()))
            throw EExportError(
                QStringLiteral("The topic \"%1\" has the ID \"%2\", which cannot name a page file.")
                    .arg(topic->Caption(), topic->ID()));
        pages.push_back(row);
    }
    // With no topic rows, no picture namer is made and nothing is written.
    if (pages.empty())
        return;
    // One namer for the whole batch, shared by every page written into the directory.
    TPictureNamer namer(directory);
    RunInOrder<THTMLPage>(
        int(pages.size()), WorkThreads(m_pageThreads),
        [&](int i) { return MakeTopicPage(*pages[size_t(i)]); },
        [&](int i, THTMLPage &page) {
            WriteTopicPage(static_cast<const TTopicNode &>(*pages[size_t(i)]->Node()), page,
                           directory, namer);
        });
}

void TExporterRVBase::SubstituteVariables(QTextDocument &page) const
{
    const TProjectNode *projectNode = Project().ProjectNode();
    const TFVTVariables *variables = projectNode ? projectNode->Variables() : nullptr;
    if (!variables)
        return;
    // Each variable item is looked up by its text. An empty value leaves the item as it is.
    for (const TDocumentItem &found : DocumentItems(page)) {
        if (found.Item->TypeNumber() != rvsVariableItem)
            continue;
        QString value;
        variables->ReadValue(found.Item->Text(), value);
        if (value.isEmpty())
            continue;
        found.Item->SetText(value);
        // The changed item is written back at its place in the document.
        SetItemAt(page, found.Position, *found.Item);
    }
}

void TExporterRVBase::DoSaveHTMLExtra(QString &code)
{
    SaveHTMLExtra(code);
}

void TExporterRVBase::SaveHTMLExtra(QString &code) const
{
    // For compiled help, the script line replaces the code rather than being appended to it. The
    // generator meta line is then appended for every target.
    if (m_target == TPageTarget::CompiledHelp)
        code = RelativeLinkScript;
    code += FixedHeadLine();
}

void TExporterRVBase::DoSaveImage(const QString &fileName)
{
    m_images << fileName;
}

void TExporterRVBase::DoWriteHyperlink(const QString &target, QString &address,
                                       THTMLAttributes &extras)
{
    WriteHyperlink(CurrentNode(), target, address, extras);
}

void TExporterRVBase::WriteHyperlink(const TTocRow *row, const QString &target, QString &address,
                                     THTMLAttributes &extras) const
{
    // The first field chooses the kind of link. An empty target or an unknown kind leaves the
    // address unchanged.
    const QStringList fields = ReadCommaText(target);
    if (fields.isEmpty())
        return;
    const QString &kind = fields[0];
    if (kind == QLatin1String("TopicLink"))
        ResolveTopicLink(row, fields, address);
    else if (kind == QLatin1String("Navigation"))
        ResolveNavigation(row, fields, address);
    else if (kind == QLatin1String("URLTopic"))
        ResolveURLTopic(fields, address, extras);
    else if (kind == QLatin1String("FileLink"))
        ResolveFileLink(fields, address, extras);
}

void TExporterRVBase::ResolveTopicLink(const TTocRow *row, const QStringList &fields,
                                       QString &address) const
{
    const TTopicNode *topic = ResolveTarget(fields, Project(), row);
    if (!topic)
        return;
    // The page's own name, not the target's spelling of the ID: file names
    // differ in case on most systems.
    address = PageAddress(*topic);
    // The anchor by the name its page gives it.
    if (fields.size() >= 3)
        address += '#' + AnchorName(fields[2]);
}

void TExporterRVBase::ResolveNavigation(const TTocRow *row, const QStringList &fields,
                                        QString &address) const
{
    if (const TTopicNode *topic = ResolveTarget(fields, Project(), row))
        address = PageAddress(*topic);
}

void TExporterRVBase::ResolveURLTopic(const QStringList &fields, QString &address,
                                      THTMLAttributes &extras) const
{
    // Fewer than two fields leaves the address unchanged. For an e-mail address, a third field
    // "Hi" appends "?subject=Hi". For any other address, a third field "blank" opens it in a new
    // window.
    if (fields.size() < 2)
        return;
    address = fields[1];
    if (IsEmailAddress(fields[1])) {
        if (fields.size() >= 3)
            address += QStringLiteral("?subject=") + fields[2];
    } else if (fields.size() >= 3 && fields[2] == QLatin1String("blank")) {
        extras << std::pair(QStringLiteral("target"), QStringLiteral("_blank"));
    }
}

void TExporterRVBase::ResolveFileLink(const QStringList &fields, QString &address,
                                      THTMLAttributes &extras) const
{
    if (fields.size() < 2)
        return;
    if (fields.size() < 3 || fields[2] != QLatin1String("relative")) {
        address = QStringLiteral("file://") + fields[1];
        return;
    }
    QString path = fields[1];
    path.replace('\\', '/');
    // Compiled help gets no href. Instead, a click calls relativelnk from the jsRelative.js script
    // that these pages load. For example, "docs\a.pdf" becomes relativelnk('docs/a.pdf').
    if (m_target == TPageTarget::CompiledHelp) {
        address.clear();
        extras << std::pair(QStringLiteral("onclick"),
                            QStringLiteral("relativelnk('%1')").arg(EscapeText(path, true)))
               << std::pair(QStringLiteral("style"), QStringLiteral("cursor: hand"));
    } else {
        // On a web site, the relative path is used directly with forward slashes, so the browser
        // resolves it against the page's folder.
        address = path;
    }
}
