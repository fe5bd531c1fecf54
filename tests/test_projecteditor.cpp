// The project editor in the main window, offscreen: its General page (title,
// default topic, fonts and their descriptions, the default-font run) and its
// HTML page (levels, the edited level's values, the sample page), and that
// what it sets is what the exported pages show.
#include "qt_print.h"
#include "toc_helpers.h"
#include "window_fixture.h"

#include "content/u_docstream.h"
#include "content/u_textstyle0.h"
#include "editors/f_fontdialog.h"
#include "editors/fr_project.h"
#include "editors/u_colorpicker.h"
#include "editors/u_fontdescription.h"
#include "editors/u_levelbadges.h"
#include "editors/u_richedit.h"
#include "export/u_exporters_html.h"
#include "export/u_exportlog.h"
#include "model/u_htmlproperties.h"
#include "model/u_variables.h"
#include "shell/u_tocpanel.h"
#include "tests/file_helpers.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace {

// Builds topic content whose base text style is Style0, so a test can make topics that already
// have a font or still have the old one.
QByteArray Document(const QString &text, const TFVTFont &style0)
{
    QTextDocument document;
    SetTextStyle0(document, style0);
    QTextCursor(&document).insertText(text);
    return SaveDocumentStream(document);
}

// The character set defaults to 1, which FontDescription shows as "Default": Font("Tahoma", 8)
// reads "Sample - Tahoma, 8pt, Default".
TFVTFont Font(const QString &name, int size, quint32 style = 0, int charset = 1)
{
    TFVTFont font;
    font.SetName(name);
    font.SetSize(size);
    font.SetStyle(style);
    font.SetCharset(charset);
    return font;
}

// Answers the font dialog: it chooses Family at Size and accepts.
class TFontChoosingDialogs : public TScriptedDialogs
{
public:
    // An empty family makes the dialog count as cancelled.
    QString family;
    int size = 0;

    // Records every dialog's title in modals. Only a font dialog with a family set is filled in,
    // through its combo boxes found by object name, and accepted; all others are rejected, so the
    // caller reads back the chosen font.
    int RunModal(QDialog &dialog) override
    {
        modals << dialog.windowTitle();
        auto *font = qobject_cast<TFontDialog *>(&dialog);
        if (!font || family.isEmpty())
            return QDialog::Rejected;
        font->findChild<QFontComboBox *>("cmbFont")->setEditText(family);
        font->findChild<QComboBox *>("cmbFontSize")->setCurrentText(QString::number(size));
        return QDialog::Accepted;
    }
};

class ProjectEditorTest : public TWindowTest
{
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        // The window takes ownership of the dialogs object, so both pointers are taken before the
        // move; they stay valid as long as the window does.
        auto dialogs = std::make_unique<TFontChoosingDialogs>();
        m_fonts = dialogs.get();
        m_dialogs = dialogs.get();
        m_window->SetUserDialogs(std::move(dialogs));
        // Every test starts from a new project.
        NewModifiedProject();
    }

    TTocTree &Tree() const { return m_window->TocTree(); }
    TProject &Project() const { return *m_window->Project(); }
    TProjectNode &ProjectNode() const { return *Project().ProjectNode(); }
    THTMLProperties &Levels() const { return *ProjectNode().HTMLProperties(); }

    // Adds a topic directly below the project's row, with the title "<topicID> title";
    // TheSamplePageIsFramedAsTheExportedPages looks for "Intro title".
    TTocRow *AddTopic(const QString &topicID, bool withText = true, const QByteArray &content = {})
    {
        TTocRow *row = AddTopicRow(Tree(), Tree().FirstRow(), topicID);
        TopicAt(row).SetTopicWithText(withText);
        TopicAt(row).SetTopicTitle(topicID + " title");
        TopicAt(row).SetContent(content);
        return row;
    }

    // Shows the project editor on the project's row, filled afresh from the
    // project as the test built it.
    Tframe_project &Show()
    {
        // Focusing the project's row makes the project editor the current frame; if it is not,
        // qobject_cast returns null and the EXPECT reports it.
        m_window->TocPanel().FocusRow(Tree().FirstRow());
        auto *frame = qobject_cast<Tframe_project *>(m_window->CurrentFrame());
        EXPECT_NE(frame, nullptr);
        // ReloadNode fills the fields again from the project as the test changed it since the
        // frame was last filled.
        frame->ReloadNode();
        return *frame;
    }
    static void Type(QLineEdit *field, const QString &text)
    {
        // Selecting first makes the typed keys replace the text; keyClicks sends each key, so
        // handlers that run on every edit run for every key.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Shows another row, so the project editor commits, and the project's
    // row again.
    Tframe_project &ShowAgain(TTocRow *elsewhere)
    {
        // Leaving the project's row makes the project editor commit its fields.
        m_window->TocPanel().FocusRow(elsewhere);
        return Show();
    }

    static QStringList Items(const QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Each row reads as its badge plus its text, for example "LEVEL 3 Level 3".
    static QStringList Rows(const QListWidget *list)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << TLevelBadgeDelegate::BadgeText(list->model()->index(i, 0)) + " " +
                        list->item(i)->text();
        return rows;
    }
    // The default level has the number -1.
    QList<int> LevelNumbers() const
    {
        QList<int> numbers;
        for (int i = 0; i < Levels().Count(); ++i)
            numbers << Levels().Items(i)->Level();
        return numbers;
    }

    TFontChoosingDialogs *m_fonts = nullptr;
};

} // namespace

TEST(FontDescription, NamesSizeStylesAndCharacterSet)
{
    const struct
    {
        TFVTFont font;
        const char *text;
    } cases[] = {
        {Font("Arial", 10, TFVTFont::fsBold, 0), "Sample - Arial, 10pt, Bold, ANSI"},
        {Font("Tahoma", 8), "Sample - Tahoma, 8pt, Default"},
        {Font("Times New Roman", 12,
              TFVTFont::fsBold | TFVTFont::fsItalic | TFVTFont::fsUnderline | TFVTFont::fsStrikeOut,
              204),
         "Sample - Times New Roman, 12pt, Bold, Italic, Underline, StrikeOut, Russian"},
        {Font("Verdana", 9, TFVTFont::fsStrikeOut | TFVTFont::fsItalic, 163),
         "Sample - Verdana, 9pt, Italic, StrikeOut, Vietnamese"},
        // A character set without a name leaves the last part empty.
        {Font("Arial", 10, 0, 100), "Sample - Arial, 10pt, "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FontDescription(c.font), c.text);
    // The table holds exactly 19 named character sets; a number that is not among them gives an
    // empty name.
    EXPECT_EQ(CharsetNames().size(), 19);
    EXPECT_EQ(CharsetName(222), "Thai");
    EXPECT_EQ(CharsetName(255), "OEM");
}

TEST(TextStyle0, AFontTheDocumentRoundsCountsAsAChangeOnlyOnce)
{
    TFVTFont odd = Font("Georgia", 10);
    odd.SetHeight(-14); // 10.5 points: a document holds whole points
    QTextDocument document;
    // The first replacement changes the document; the second finds the whole-point font already
    // there and reports no change.
    EXPECT_TRUE(ReplaceTextStyle0(document, odd));
    EXPECT_FALSE(ReplaceTextStyle0(document, odd));
    QByteArray content = SaveDocumentStream(document);
    // Applying the same font to the saved content reports no change and leaves the bytes exactly
    // as the document saves them.
    EXPECT_FALSE(ApplyTextStyle0(content, odd));
    EXPECT_EQ(content, SaveDocumentStream(document));
}

TEST_F(ProjectEditorTest, TypingTheTitleRenamesTheProjectsRowAtOnce)
{
    Tframe_project &frame = Show();
    // Clearing the flag first means Modified afterwards can only come from the typing.
    Project().ClearModified();
    Type(frame.eTitle, "Quill");
    EXPECT_EQ(ProjectNode().Caption(), "Quill");
    // Row 0 of the table of contents model is the project's row.
    EXPECT_EQ(m_window->TocModel().index(0, 0).data().toString(), "Quill");
    EXPECT_TRUE(Project().Modified());

    // Enter stays in the field and selects its text.
    QTest::keyClick(frame.eTitle, Qt::Key_Return);
    EXPECT_EQ(frame.eTitle->selectedText(), "Quill");
    EXPECT_EQ(ProjectNode().Caption(), "Quill");

    // A caption renamed in the tree shows in the field.
    ProjectNode().SetCaption("Renamed");
    // The field shows the caption set on the node once the editor is reloaded.
    frame.ReloadNode();
    EXPECT_EQ(frame.eTitle->text(), "Renamed");
}

TEST_F(ProjectEditorTest, TheDefaultTopicListOffersTopicsWithTextSortedByID)
{
    // Topics are added in a mixed order, and Beta has no text.
    TTocRow *gamma = AddTopic("Gamma");
    AddTopic("alpha");
    TTocRow *empty = AddTopic("Beta", false);
    // Delta sits below Gamma, so the list takes in topics at every depth.
    TTocRow *delta = AddTopicRow(Tree(), gamma, "Delta");
    TopicAt(delta).SetTopicWithText(true);
    ProjectNode().SetDefaultTopicID(TopicAt(delta).ID());

    Tframe_project &frame = Show();
    // The list is sorted by topic ID without regard to case and leaves out Beta, which has no
    // text.
    EXPECT_EQ(Items(frame.cbTopicList), QStringList({"alpha", "Delta", "Gamma"}));
    EXPECT_EQ(frame.cbTopicList->currentText(), "Delta");

    frame.cbTopicList->setCurrentText("Gamma");
    // CommitEditor stores the chosen entry as the default topic's ID.
    Project().CommitEditor();
    EXPECT_EQ(ProjectNode().DefaultTopicID(), TopicAt(gamma).ID());

    // A default topic that lost its text is not offered, and the next commit
    // forgets it.
    m_window->TocPanel().FocusRow(gamma);
    ProjectNode().SetDefaultTopicID(TopicAt(empty).ID());
    Tframe_project &again = Show();
    // Index -1: nothing is selected, because the topic without text is not in the list.
    EXPECT_EQ(again.cbTopicList->currentIndex(), -1);
    Project().CommitEditor();
    // With nothing selected, the commit stores an empty default topic ID.
    EXPECT_EQ(ProjectNode().DefaultTopicID(), "");
}

TEST_F(ProjectEditorTest, FieldsAreStoredWhenTheEditorCommits)
{
    TTocRow *topic = AddTopic("Intro");
    Tframe_project &frame = Show();
    const QString before = ProjectNode().Copyright();
    Project().ClearModified();
    // The field counts as a change on every key, but the value reaches the node only at the
    // commit.
    Type(frame.eCopyright, "(c) Orvane");
    EXPECT_TRUE(Project().Modified()) << "every key in the copyright counts";
    frame.cbAutoGenerate->setChecked(false);
    EXPECT_EQ(ProjectNode().Copyright(), before) << "stored only at the commit";
    // Leaving the row commits; coming back fills the fields from the stored values.
    ShowAgain(topic);
    EXPECT_EQ(ProjectNode().Copyright(), "(c) Orvane");
    EXPECT_FALSE(ProjectNode().ContextNbAutoGen());
    EXPECT_EQ(frame.eCopyright->text(), "(c) Orvane");
    EXPECT_FALSE(frame.cbAutoGenerate->isChecked());

    // What changed elsewhere while the editor showed is not overwritten.
    ProjectNode().SetCaption("Renamed elsewhere");
    // These values are set on the node directly, while the editor is showing.
    ProjectNode().SetContextNbAutoGen(true);
    // Nothing was edited since the editor was filled, so the commit leaves both values as they
    // were set.
    Project().CommitEditor();
    EXPECT_EQ(ProjectNode().Caption(), "Renamed elsewhere");
    EXPECT_TRUE(ProjectNode().ContextNbAutoGen());
}

TEST_F(ProjectEditorTest, FontsShowTheirDescriptionsAndTheTreeTakesItsFont)
{
    Tframe_project &frame = Show();
    // The default font of a new project is Arial 10 with the default character set.
    EXPECT_EQ(frame.eFont->text(), "Sample - Arial, 10pt, Default");
    EXPECT_EQ(frame.eFont->font().family(), "Arial") << "drawn in the font itself";

    Project().ClearModified();
    m_fonts->family = "Courier New";
    m_fonts->size = 11;
    // The scripted dialog answers with Courier New 11.
    frame.DefineTocFont();
    EXPECT_EQ(Project().TocFont().Name(), "Courier New");
    EXPECT_EQ(Project().TocFont().Size(), 11);
    EXPECT_EQ(frame.eTocFont->text(), "Sample - Courier New, 11pt, Default");
    // The table of contents view takes the new font at once.
    EXPECT_EQ(m_window->VSTTable()->font().family(), "Courier New");
    EXPECT_TRUE(Project().Modified());

    // The standard table of contents font is Arial 8.
    frame.UseStandardTocFont();
    EXPECT_EQ(frame.eTocFont->text(), "Sample - Arial, 8pt, Default");
    EXPECT_EQ(m_window->VSTTable()->font().pointSize(), 8);

    // A cancelled dialog changes nothing.
    m_fonts->family.clear();
    // The cancelled dialog leaves the font and its description as they were.
    frame.DefineTocFont();
    EXPECT_EQ(frame.eTocFont->text(), "Sample - Arial, 8pt, Default");
}

TEST_F(ProjectEditorTest, ANewDefaultFontRewritesTopicsWithProgressPerRow)
{
    const TFVTFont old = Project().DefaultFont();
    // A and C hold the old font and B already holds the new one; together with the project's row
    // and the web link that makes five rows.
    TTocRow *a = AddTopic("A", true, Document("a", old));
    TTocRow *b = AddTopic("B", true, Document("b", Font("Verdana", 14)));
    TTocRow *c = AddTopic("C", true, Document("c", old));
    auto link = NewNode<TTopicLink>("Web");
    Tree().AddChild(Tree().FirstRow(), std::move(link));
    const QByteArray bBefore = TopicAt(b).Content();
    Tframe_project &frame = Show();
    Project().ClearModified();

    QList<int> positions;
    int maximum = 0;
    // Records each progress value and checks that the updating panel shows while the rewrite runs.
    QObject::connect(frame.pbUpdating, &QProgressBar::valueChanged, [&](int value) {
        positions << value;
        maximum = frame.pbUpdating->maximum();
        EXPECT_TRUE(frame.pUpdating->isVisibleTo(&frame));
    });
    m_fonts->family = "Verdana";
    m_fonts->size = 14;
    frame.DefineDefaultFont();

    // The bar starts at 0 and steps once per row up to 5, the maximum.
    EXPECT_EQ(positions, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(maximum, 5);
    // The panel is hidden again once the rewrite is done.
    EXPECT_FALSE(frame.pUpdating->isVisibleTo(&frame));
    EXPECT_TRUE(Project().Modified());
    EXPECT_EQ(Project().DefaultFont().Name(), "Verdana");
    EXPECT_EQ(frame.eFont->text(), "Sample - Verdana, 14pt, Default");
    // B's content stays byte for byte the same, because its font already matched.
    EXPECT_EQ(TopicAt(b).Content(), bBefore) << "B had the font already";
    for (TTocRow *row : {a, b, c}) {
        QTextDocument document;
        LoadDocumentStream(document, TopicAt(row).Content());
        EXPECT_EQ(TextStyle0(document).Name(), "Verdana");
        EXPECT_EQ(TextStyle0(document).Size(), 14);
    }

    // The standard default font is Arial 10, the font the project had before the change.
    frame.UseStandardDefaultFont();
    EXPECT_EQ(frame.eFont->text(), "Sample - Arial, 10pt, Default");
    EXPECT_EQ(Project().DefaultFont(), old) << "the editors' Normal text is a new project's font";
}

TEST_F(ProjectEditorTest, TheVariablesSummaryCountsSystemAndUserVariables)
{
    ProjectNode().Variables()->Add("Product", "Quillpad");
    Tframe_project &frame = Show();
    // The system variables are counted from the list itself, so the test does not depend on how
    // many there are.
    int system = 0;
    for (int i = 0; i < ProjectNode().Variables()->Count(); ++i)
        system += ProjectNode().Variables()->Items(i)->IsSystem() ? 1 : 0;
    EXPECT_EQ(frame.eVars->text(),
              QStringLiteral("%1 System Variables; 1 User Variables").arg(system));
    ProjectNode().Variables()->Add("Edition", "Pro");
    // The scripted dialogs reject the variables dialog, but the summary is rebuilt afterwards and
    // counts the variable added outside it.
    frame.DefineVariables();
    EXPECT_EQ(m_fonts->modals, QStringList({"Text variables..."}));
    EXPECT_EQ(frame.eVars->text(),
              QStringLiteral("%1 System Variables; 2 User Variables").arg(system));
}

TEST_F(ProjectEditorTest, LevelsAreAddedInOrderAndRemovedBackToTheDefault)
{
    Levels().Add(1);
    Levels().Add(5);
    Tframe_project &frame = Show();
    frame.ShowHtmlPage();
    EXPECT_EQ(Rows(frame.lbLevels),
              QStringList({"DEFAULT Default Level", "LEVEL 1 Level 1", "LEVEL 5 Level 5"}));
    // The default level is selected at first, and it cannot be removed.
    EXPECT_EQ(frame.lbLevels->currentRow(), 0);
    EXPECT_EQ(frame.EditedLevel()->Level(), -1);
    EXPECT_FALSE(frame.actnRemoveLevel->isEnabled()) << "the default level stays";

    Project().ClearModified();
    frame.seLevel->setValue(3);
    // Level 3 goes between 1 and 5 in level order and becomes the selected and edited level.
    frame.AddCustomLevel();
    EXPECT_EQ(LevelNumbers(), QList<int>({-1, 1, 3, 5}));
    EXPECT_EQ(Rows(frame.lbLevels).at(2), "LEVEL 3 Level 3");
    EXPECT_EQ(frame.lbLevels->currentRow(), 2);
    EXPECT_EQ(frame.EditedLevel()->Level(), 3);
    EXPECT_TRUE(frame.actnRemoveLevel->isEnabled());
    EXPECT_TRUE(Project().Modified());

    // Adding it again only selects it.
    frame.lbLevels->setCurrentRow(3);
    // Adding a level that already exists selects it and adds no second copy, whatever row was
    // selected before.
    frame.AddCustomLevel();
    EXPECT_EQ(LevelNumbers(), QList<int>({-1, 1, 3, 5}));
    EXPECT_EQ(frame.lbLevels->currentRow(), 2);
    EXPECT_EQ(frame.EditedLevel()->Level(), 3);

    frame.lbLevels->setCurrentRow(1);
    // After the removal the selection falls back to the default level in row 0.
    frame.RemoveSelectedLevel();
    EXPECT_EQ(LevelNumbers(), QList<int>({-1, 3, 5}));
    EXPECT_EQ(Rows(frame.lbLevels),
              QStringList({"DEFAULT Default Level", "LEVEL 3 Level 3", "LEVEL 5 Level 5"}));
    EXPECT_EQ(frame.lbLevels->currentRow(), 0);
    EXPECT_EQ(frame.EditedLevel()->Level(), -1);
    EXPECT_FALSE(frame.actnRemoveLevel->isEnabled());
    // With the default level selected, removing changes nothing.
    frame.RemoveSelectedLevel();
    EXPECT_EQ(LevelNumbers(), QList<int>({-1, 3, 5}));
}

TEST_F(ProjectEditorTest, EachLevelKeepsItsOwnValuesAcrossSwitches)
{
    Levels().Add(2);
    Tframe_project &frame = Show();
    frame.ShowHtmlPage();
    frame.lbLevels->setCurrentRow(1);
    // These edits go to level 2, the selected row 1.
    frame.cbShowHeader->setChecked(false);
    frame.cbHeaderColor->SetColor(QColor(0x12, 0x34, 0x56));
    frame.cbContentColor->SetColor(QColor(0xfa, 0xfa, 0xf0));

    // Switching rows stores level 2's edits and shows the default level's own values.
    frame.lbLevels->setCurrentRow(0);
    THTMLProperty &level2 = *Levels().FindLevel(2);
    EXPECT_FALSE(level2.ShowHeader());
    EXPECT_EQ(level2.HeaderBackColor(), RGBToColor(0x12, 0x34, 0x56));
    EXPECT_EQ(level2.BackgroundColor(), RGBToColor(0xfa, 0xfa, 0xf0));
    EXPECT_TRUE(frame.cbShowHeader->isChecked()) << "the default level shows its own";
    EXPECT_FALSE(frame.cbHeaderColor->Color().isValid()) << "its colour is the automatic one";

    frame.lbLevels->setCurrentRow(1);
    EXPECT_FALSE(frame.cbShowHeader->isChecked());
    EXPECT_EQ(frame.cbHeaderColor->Color(), QColor(0x12, 0x34, 0x56));
    // "Default" stores the automatic colour.
    frame.cbHeaderColor->SetColor(QColor());
    // Leaving the HTML page stores the level, and the automatic colour is stored as this number
    // rather than as an invalid colour.
    frame.ShowGeneralPage();
    EXPECT_EQ(level2.HeaderBackColor(), 13680287);

    // Clicking an area shows its page.
    frame.ShowHtmlPage();
    // The footer area shows page 2 of the area pages.
    frame.SelectArea(TPageArea::Footer);
    EXPECT_EQ(frame.pcAreas->currentIndex(), 2);
    // None keeps the page that is showing.
    frame.SelectArea(TPageArea::None);
    EXPECT_EQ(frame.pcAreas->currentIndex(), 2);
}

TEST_F(ProjectEditorTest, AProjectWithoutPagePropertiesGetsItsDefaultLevel)
{
    // Leaves only level 4, with no default level at all.
    Levels().Clear();
    Levels().Add(4);
    Tframe_project &frame = Show();
    // Showing the editor puts the default level back in front of level 4.
    EXPECT_EQ(LevelNumbers(), QList<int>({-1, 4}));
    EXPECT_EQ(frame.EditedLevel()->Level(), -1);
}

TEST_F(ProjectEditorTest, TheSamplePageIsFramedAsTheExportedPages)
{
    TTocRow *topic = AddTopic("Intro", true, Document("Body text", Project().DefaultFont()));
    ProjectNode().SetDefaultTopicID(TopicAt(topic).ID());
    Tframe_project &frame = Show();
    frame.ShowHtmlPage();
    Type(frame.eCopyright, "(c) Orvane");

    const QTextDocument &sample = *frame.reSamplePage->document();
    QStringList paragraphs;
    for (QTextBlock block = sample.begin(); block.isValid(); block = block.next())
        paragraphs << block.text();
    ASSERT_EQ(paragraphs.size(), 4);
    EXPECT_EQ(paragraphs[0], "Intro title") << "the default topic's title";
    EXPECT_EQ(paragraphs[2], "(c) Orvane");
    EXPECT_EQ(paragraphs[3], "Help pages made with Folivant");
    EXPECT_EQ(sample.begin().blockFormat().background().color(), QColor(0x9f, 0xbe, 0xd0));

    // The sample follows the controls at once, before anything is stored.
    frame.cbShowFooter->setChecked(false);
    frame.cbHeaderColor->SetColor(QColor(0x20, 0x40, 0x60));
    frame.cbContentColor->SetColor(QColor(0xee, 0xdd, 0xcc));
    emit frame.cbContentColor->ColorChanged(QColor(0xee, 0xdd, 0xcc));
    const QTextDocument &changed = *frame.reSamplePage->document();
    EXPECT_EQ(changed.blockCount(), 3);
    EXPECT_EQ(changed.begin().blockFormat().background().color(), QColor(0x20, 0x40, 0x60));
    // The content colour shows as the background of the root frame.
    EXPECT_EQ(changed.rootFrame()->frameFormat().background().color(), QColor(0xee, 0xdd, 0xcc));
}

TEST_F(ProjectEditorTest, WhatTheEditorSetsIsWhatTheExportedPageShows)
{
    TTocRow *topic = AddTopic("Intro", true, Document("Body text", Project().DefaultFont()));
    Tframe_project &frame = Show();
    Type(frame.eCopyright, "(c) Orvane");
    frame.ShowHtmlPage();
    frame.seLevel->setValue(1);
    // Level 1 is added and selected, so the colour, footer and header font set below go to level
    // 1; Intro sits directly below the project's row, and its page shows those values.
    frame.AddCustomLevel();
    frame.cbHeaderColor->SetColor(QColor(0x20, 0x40, 0x60));
    frame.cbContentColor->SetColor(QColor(0xee, 0xdd, 0xcc));
    frame.cbShowFooter->setChecked(false);
    m_fonts->family = "Georgia";
    m_fonts->size = 20;
    // The scripted dialog answers with Georgia 20 for the header font.
    frame.DefineHeaderFont();

    TMemoryOutputLog log;
    ASSERT_TRUE(Project().Export(ExporterRun<TExporterHtml>(log), Path("site/index.htm")))
        << log.Text().toStdString();
    const QString page =
        QString::fromLatin1(ReadFile(Path("site/files/" + TopicAt(topic).ID() + ".htm")));
    EXPECT_TRUE(page.contains("background-color: #204060")) << page.toStdString();
    EXPECT_TRUE(page.contains("font-family: 'Georgia'; font-size: 20pt")) << page.toStdString();
    EXPECT_TRUE(page.contains("Intro title"));
    EXPECT_FALSE(page.contains("(c) Orvane")) << "the footer is off";
    EXPECT_TRUE(page.contains("body { ")) << page.toStdString();
    EXPECT_TRUE(page.contains("background-color: #eeddcc")) << page.toStdString();
}

TEST_F(ProjectEditorTest, TheCreditLinesRuleIsDrawnAboveIt)
{
    Tframe_project &frame = Show();
    frame.ShowHtmlPage();
    // A shown and exposed window of this size lays out the sample page as it is drawn on screen.
    m_window->resize(1300, 850);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QTextDocument &sample = *frame.reSamplePage->document();
    const QTextBlock credit = sample.lastBlock();
    ASSERT_EQ(credit.text(), "Help pages made with Folivant");
    // The credit line's box gives the width and top the rule is measured against.
    const QRectF text = sample.documentLayout()->blockBoundingRect(credit);

    // The rule: the row where the credit line's border colour runs across.
    const QImage shot = frame.reSamplePage->viewport()->grab().toImage();
    const QRgb rule = qRgb(192, 192, 192);
    int ruleRow = -1;
    // Scans rows from the top and takes the first row where the border colour covers more than 80%
    // of the credit line's width: for text 500 pixels wide, more than 400 pixels.
    for (int y = 0; y < shot.height() && ruleRow < 0; ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x)
            run += shot.pixel(x, y) == rule ? 1 : 0;
        if (run > int(text.width() * 0.8))
            ruleRow = y;
    }
    ASSERT_GE(ruleRow, 0);
    // The rule has to lie above the credit line's top and no more than 5 pixels above it.
    EXPECT_LT(ruleRow, text.top());
    EXPECT_GE(ruleRow, text.top() - 5) << "3 pixels above the text";
}
