#include "export/u_exporters_rvbase.h"

#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_formatprops.h"
#include "content/u_htmltext.h"
#include "content/u_rvitems.h"
#include "content/u_targets.h"
#include "content/u_textstyle0.h"
#include "export/u_exporterror.h"
#include "model/u_nodes.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_scriptgen.h"
#include "util/u_utils.h"
#include "util/u_workdir.h"

#include <QDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// The credit line at the foot of every page: a text, then a link.
const QString CreditText = QStringLiteral("Help pages made with ");
const QString CreditLinkCaption = QStringLiteral("Folivant");
const QString CreditLinkTarget = QStringLiteral("URLTopic,https://folivant.orvane.example,blank");

// The script compiled help pages load so that relative file links open
// beside the help file.
const QString RelativeLinkScript =
    QStringLiteral("<script language=\"javascript\" src=\"jsRelative.js\"></script>\r\n");

// Space between the header or footer band and the content, in pixels.
constexpr qreal BandSpacing = 20;
constexpr qreal CreditSpacing = 30;
constexpr TColor CreditTextColor = 12632256; // red, green and blue 192
constexpr TColor CreditLinkColor = 16737894; // red 102, green 102, blue 255

QTextCharFormat TextStyle(const TFVTFont &font)
{
    QTextCharFormat format;
    format.setFont(font.ToQFont(), QTextCharFormat::FontPropertiesAll);
    format.setForeground(ColorToQColor(font.Color()));
    return format;
}

QTextCharFormat CreditStyle(TColor color, quint32 style)
{
    TFVTFont font;
    font.SetName(QStringLiteral("Verdana"));
    font.SetSize(10);
    font.SetColor(color);
    font.SetStyle(style);
    return TextStyle(font);
}

QTextBlockFormat BandStyle(TColor background)
{
    QTextBlockFormat format;
    format.setBackground(ColorToQColor(background));
    return format;
}

// A new paragraph at the end of the page (the only one of an empty page).
QTextCursor AppendParagraph(QTextDocument &page, const QTextBlockFormat &paragraph,
                            const QTextCharFormat &text)
{
    QTextCursor cursor(&page);
    cursor.movePosition(QTextCursor::End);
    if (page.isEmpty()) {
        cursor.setBlockFormat(paragraph);
        cursor.setBlockCharFormat(text);
    } else {
        cursor.insertBlock(paragraph, text);
    }
    return cursor;
}

// A new paragraph at the start of the page.
QTextCursor PrependParagraph(QTextDocument &page, const QTextBlockFormat &paragraph,
                             const QTextCharFormat &text)
{
    QTextCursor cursor(&page);
    if (!page.isEmpty()) {
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
    }
    if (QTextList *list = cursor.currentList())
        list->remove(cursor.block());
    cursor.setBlockFormat(paragraph);
    cursor.setBlockCharFormat(text);
    return cursor;
}

// An ID read from a project file can hold anything; a page is named by it
// only when the name stays a plain file name inside the pages' folder.
bool IsPageName(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id)
        if (c.unicode() < 32 || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

QString PageAddress(const TBaseNode &node)
{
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
    out.BeginBlock(false);
    out.AddLine(QStringLiteral("<body>"));
    out.AddLine(QString());
}

TExporterRVBase::TExporterRVBase(TProject &project, const QString &fileName, TPageTarget target)
    : TExporter(project, fileName), m_target(target)
{
    const QString workingDirectory = WorkingDirectory();
    if (workingDirectory.isEmpty() || !QDir().mkpath(workingDirectory))
        throw EExportError(QStringLiteral(
            "Error exporting project - Cannot create or access temporary directory"));
}

const THTMLProperty &TExporterRVBase::PageProperties(int level) const
{
    const TProjectNode *projectNode = Project().ProjectNode();
    const THTMLProperties *list = projectNode ? projectNode->HTMLProperties() : nullptr;
    const THTMLProperty *entry = list ? list->PageProperty(level) : nullptr;
    return entry ? *entry : m_initialProperties;
}

void TExporterRVBase::BuildTopicPage(TTocTree &, TTocRow &node, const QString &directory)
{
    const auto *topic = dynamic_cast<const TTopicNode *>(node.Node());
    if (!topic)
        return;
    if (!IsPageName(topic->ID()))
        throw EExportError(
            QStringLiteral("The topic \"%1\" has the ID \"%2\", which cannot name a page file.")
                .arg(topic->Caption(), topic->ID()));
    const QString fileName = directory + PageAddress(*topic);
    try {
        QTextDocument page;
        if (!topic->Content().isEmpty())
            LoadDocumentStream(page, topic->Content());
        const THTMLProperty &properties = PageProperties(node.Level());
        if (properties.ShowHeader())
            AddHeader(page, properties, *topic);
        if (properties.ShowFooter())
            AddFooter(page, properties);
        SubstituteVariables(page);
        AddCreditLine(page);
        SetTextStyle0(page, Project().DefaultFont());
        THTMLWriter(*this).SaveToFile(page, fileName, topic->Caption());
    } catch (const EFolivantError &error) {
        throw EExportError(QStringLiteral("The page of the topic \"%1\" cannot be written: %2")
                               .arg(topic->Caption(), error.Message()));
    }
}

void TExporterRVBase::AddHeader(QTextDocument &page, const THTMLProperty &properties,
                                const TTopicNode &topic) const
{
    QTextBlockFormat paragraph = BandStyle(properties.HeaderBackColor());
    paragraph.setBottomMargin(BandSpacing);
    const QTextCharFormat text = TextStyle(properties.HeaderFont());
    PrependParagraph(page, paragraph, text).insertText(topic.TopicTitle(), text);
}

void TExporterRVBase::AddFooter(QTextDocument &page, const THTMLProperty &properties) const
{
    QTextBlockFormat paragraph = BandStyle(properties.FooterBackColor());
    paragraph.setAlignment(Qt::AlignHCenter);
    paragraph.setTopMargin(BandSpacing);
    const QTextCharFormat text = TextStyle(properties.FooterFont());
    const TProjectNode *projectNode = Project().ProjectNode();
    AppendParagraph(page, paragraph, text)
        .insertText(projectNode ? projectNode->Copyright() : QString(), text);
}

void TExporterRVBase::AddCreditLine(QTextDocument &page) const
{
    const QTextCharFormat text = CreditStyle(CreditTextColor, TFVTFont::fsItalic);
    QTextCharFormat link = CreditStyle(CreditLinkColor, TFVTFont::fsItalic | TFVTFont::fsUnderline);
    link.setAnchor(true);
    link.setAnchorHref(CreditLinkTarget);

    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignLeft);
    paragraph.setBackground(ColorToQColor(clWhite));
    paragraph.setTopMargin(CreditSpacing);
    paragraph.setProperty(FvtProperty::ParagraphBorderStyle, QTextFrameFormat::BorderStyle_Solid);
    paragraph.setProperty(FvtProperty::ParagraphBorderBrush,
                          QBrush(ColorToQColor(CreditTextColor)));
    paragraph.setProperty(FvtProperty::ParagraphBorderWidth, 1.0);
    paragraph.setProperty(FvtProperty::ParagraphBorderSides, FvtProperty::bsTop);
    paragraph.setProperty(FvtProperty::ParagraphBorderTopOffset, 3.0);

    QTextCursor cursor = AppendParagraph(page, paragraph, text);
    cursor.insertText(CreditText, text);
    cursor.insertText(CreditLinkCaption, link);
}

void TExporterRVBase::SubstituteVariables(QTextDocument &page) const
{
    const TProjectNode *projectNode = Project().ProjectNode();
    const TFVTVariables *variables = projectNode ? projectNode->Variables() : nullptr;
    if (!variables)
        return;
    for (const TDocumentItem &found : DocumentItems(page)) {
        if (found.Item->TypeNumber() != rvsVariableItem)
            continue;
        QString value;
        variables->ReadValue(found.Item->Text(), value);
        if (value.isEmpty())
            continue;
        found.Item->SetText(value);
        SetItemAt(page, found.Position, *found.Item);
    }
}

void TExporterRVBase::DoSaveHTMLExtra(QString &code)
{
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
    const QStringList fields = ReadCommaText(target);
    if (fields.isEmpty())
        return;
    const QString &kind = fields[0];
    if (kind == QLatin1String("TopicLink"))
        ResolveTopicLink(fields, address);
    else if (kind == QLatin1String("Navigation"))
        ResolveNavigation(fields, address);
    else if (kind == QLatin1String("URLTopic"))
        ResolveURLTopic(fields, address, extras);
    else if (kind == QLatin1String("FileLink"))
        ResolveFileLink(fields, address, extras);
}

void TExporterRVBase::ResolveTopicLink(const QStringList &fields, QString &address) const
{
    const TTopicNode *topic = ResolveTarget(fields, Project(), CurrentNode());
    if (!topic)
        return;
    // The page's own name, not the target's spelling of the ID: file names
    // differ in case on most systems.
    address = PageAddress(*topic);
    // The anchor by the name its page gives it.
    if (fields.size() >= 3)
        address += '#' + AnchorName(fields[2]);
}

void TExporterRVBase::ResolveNavigation(const QStringList &fields, QString &address) const
{
    if (const TTopicNode *topic = ResolveTarget(fields, Project(), CurrentNode()))
        address = PageAddress(*topic);
}

void TExporterRVBase::ResolveURLTopic(const QStringList &fields, QString &address,
                                      THTMLAttributes &extras) const
{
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
    if (m_target == TPageTarget::CompiledHelp) {
        address.clear();
        extras << std::pair(QStringLiteral("onclick"),
                            QStringLiteral("relativelnk('%1')").arg(EscapeText(path, true)))
               << std::pair(QStringLiteral("style"), QStringLiteral("cursor: hand"));
    } else {
        address = path;
    }
}
