// The hyperlink dialog: every kind of target opened and confirmed unchanged,
// the anchors of the chosen topic, the checks on OK with their balloons,
// clearing a link, the link colours, the view of the table of contents it
// shares with the main window, and the dialog at work behind the editor's
// hyperlink command for text, pictures and variable items.
#include "qt_print.h"
#include "topiceditor_fixture.h"

#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "editors/f_hyperlink.h"
#include "editors/f_linkcolors.h"
#include "editors/m_general.h"
#include "editors/u_colorpicker.h"
#include "editors/u_stylesheet.h"
#include "shell/u_balloon.h"
#include "shell/u_tocmodel.h"
#include "toc_helpers.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTextTable>
#include <QToolButton>
#include <QTreeView>

namespace {

// A document of some text with these anchors, one more in a table nested in
// a table.
QByteArray AnchorDocument(const QStringList &anchors, const QString &nested, const TFVTFont &style0)
{
    // Style 0 is set on the document before the cursor writes anything. The anchors follow the
    // text in the order given, repeats included. SetUp passes "Intro" twice, so the dialog's list
    // has to drop the repeat itself.
    QTextDocument document;
    SetTextStyle0(document, style0);
    QTextCursor cursor(&document);
    cursor.insertText("Guide text ");
    for (const QString &anchor : anchors)
        InsertItem(cursor, TRVfvtAnchor(anchor));
    // The outer table has one row of two cells, and a one-cell table goes into its second cell.
    // The anchor named by Nested sits two tables deep, so the dialog only offers it if it looks
    // inside tables within tables.
    QTextTable *outer = cursor.insertTable(1, 2);
    QTextTable *inner = outer->cellAt(0, 1).firstCursorPosition().insertTable(1, 1);
    QTextCursor deep = inner->cellAt(0, 0).firstCursorPosition();
    InsertItem(deep, TRVfvtAnchor(nested));
    // The document comes back as the saved stream that SetUp stores as a topic's content.
    return SaveDocumentStream(document);
}

// Builds a small project on disk, opens it in the main window, and hands each test a hyperlink
// dialog prepared on a target.
class HyperlinkDialogTest : public TopicEditorTest
{
protected:
    // Guide (anchors; its child Child), Plain (no anchors), Unreadable (a
    // document that cannot be read) and the link node Web.
    void SetUp() override
    {
        TopicEditorTest::SetUp();
        // The project is built with its own tree and saved to Links.fvt inside the braces, so
        // those objects are gone before the main window opens the file.
        const QString path = Path("Links.fvt");
        {
            TTocTree tree;
            TProject project(tree, nullptr);
            // Every document takes the project's default font as style 0, so the topics' text
            // matches what the project expects.
            const TFVTFont style0 = project.DefaultFont();
            // Marks the topic as one with text, gives it the content, and returns its row so that
            // Guide can take a child.
            const auto add = [&](TTocRow *parent, const QString &caption, QByteArray content) {
                TTocRow *row = AddTopicRow(tree, parent, caption);
                auto *topic = static_cast<TTopicNode *>(row->Node());
                topic->SetTopicWithText(true);
                topic->SetContent(std::move(content));
                return row;
            };
            TTocRow *guide = add(
                tree.FirstRow(), "Guide",
                AnchorDocument({"Setup", "Intro", "Chapter two", "Intro", "beta", "Alpha & Omega"},
                               "Deep", style0));
            add(guide, "Child", TextDocument("Child text", style0));
            add(tree.FirstRow(), "Plain", TextDocument("Plain text", style0));
            // These bytes are not a saved document stream; the anchors test expects this topic to
            // offer no anchors.
            add(tree.FirstRow(), "Unreadable", "not a document");
            // A link node rather than a topic. The OK checks expect the dialog to refuse it as a
            // link target.
            auto web = NewNode<TTopicLink>("Web");
            web->SetURL("https://example.com");
            tree.AddChild(tree.FirstRow(), std::move(web));
            project.SaveAs(path);
        }
        m_window->OpenProjectFile(path);
        // The editor shows Plain, so the command tests begin on its text "Plain text".
        Show("Plain");
        // Makes the look differ from a default THyperlinkLook, so the colours test can tell
        // whether the colours dialog opens on the command's colours.
        m_look.Text = Qt::darkGreen;
    }

    // The ID of the node whose row has this caption.
    QString ID(const QString &caption) const { return Row(caption)->Node()->ID(); }
    // InsertNew true prepares the dialog for a new link. Otherwise Target and Text describe the
    // link being edited. ColorsChangeTheLookOfNewLinks expects the colours chosen in the dialog to
    // land in m_look itself.
    std::unique_ptr<Tform_hyperlink> Dialog(const QString &target, bool insertNew = false,
                                            const QString &text = "linked")
    {
        auto dialog = std::make_unique<Tform_hyperlink>(*m_window, m_look, m_window.get());
        dialog->Prepare(insertNew, target, text);
        return dialog;
    }
    // Empty while the main window's balloon is hidden; otherwise title and text are joined as
    // "Title: Text", the form the tests compare against.
    QString Balloon() const
    {
        const TBalloonHint &balloon = m_window->BalloonHint();
        return balloon.isHidden() ? QString() : balloon.Title() + ": " + balloon.Text();
    }
    // The text of the anchor entry the dialog has chosen, looked up by its index in AnchorEntries.
    QString ChosenAnchor(const Tform_hyperlink &dialog) const
    {
        return dialog.AnchorEntries()[dialog.ChosenAnchor()];
    }

    THyperlinkLook m_look;
};

} // namespace

TEST_F(HyperlinkDialogTest, EveryTargetOpensAndIsConfirmedUnchanged)
{
    // Each case prepares an existing link, checks what the dialog read from it, presses OK and
    // checks that the target comes back as expected.
    const QString guide = ID("Guide");
    struct Case
    {
        QString target;
        Tform_hyperlink::TKind kind;
        // What OK writes back, when it differs from Target.
        QString confirmed = {};
        // The anchor entry chosen, for a topic link.
        QString anchor = {};
    };
    // Worked cases. A lower-case ID still finds Guide, and OK writes the ID as the topic has it.
    // "intro" matches no anchor of Guide, so the entry is None and the anchor is dropped. Plain
    // has no anchors, so ",Setup" is dropped. The sibling flag survives for previous and next but
    // not for first. Names with a space or "&", like the file path with a comma, are quoted.
    const Case cases[] = {
        {"TopicLink," + guide, Tform_hyperlink::lkTopic, {}, "None"},
        {"TopicLink," + guide + ",Setup", Tform_hyperlink::lkTopic, {}, "Setup"},
        {"TopicLink," + guide + ",\"Chapter two\"", Tform_hyperlink::lkTopic, {}, "Chapter two"},
        {"TopicLink," + guide + ",\"Alpha & Omega\"",
         Tform_hyperlink::lkTopic,
         {},
         "Alpha & Omega"},
        {"TopicLink," + guide + ",Deep", Tform_hyperlink::lkTopic, {}, "Deep"},
        // The ID is found whatever the case of its letters, and written as the
        // topic has it.
        {"TopicLink," + guide.toLower() + ",Setup", Tform_hyperlink::lkTopic,
         "TopicLink," + guide + ",Setup", "Setup"},
        // Anchor names compare exactly: "intro" is none of Guide's.
        {"TopicLink," + guide + ",intro", Tform_hyperlink::lkTopic, "TopicLink," + guide, "None"},
        {"TopicLink," + ID("Child"), Tform_hyperlink::lkTopic, {}, "No anchors in this topic"},
        {"TopicLink," + ID("Plain") + ",Setup", Tform_hyperlink::lkTopic,
         "TopicLink," + ID("Plain"), "No anchors in this topic"},
        {"Navigation,default", Tform_hyperlink::lkNavigation},
        {"Navigation,first", Tform_hyperlink::lkNavigation},
        {"Navigation,last", Tform_hyperlink::lkNavigation},
        {"Navigation,parent", Tform_hyperlink::lkNavigation},
        {"Navigation,previous", Tform_hyperlink::lkNavigation},
        {"Navigation,previous,sibling", Tform_hyperlink::lkNavigation},
        {"Navigation,next", Tform_hyperlink::lkNavigation},
        {"Navigation,next,sibling", Tform_hyperlink::lkNavigation},
        {"Navigation,first,sibling", Tform_hyperlink::lkNavigation, "Navigation,first"},
        {"URLTopic,https://example.com/a?b=c", Tform_hyperlink::lkInternet},
        {"URLTopic,https://example.com,blank", Tform_hyperlink::lkInternet},
        {"URLTopic,mailto:me@example.com,\"Hello there\"", Tform_hyperlink::lkInternet},
        {"URLTopic,mailto:me@example.com,", Tform_hyperlink::lkInternet},
        // Fails the e-mail test (no dot after the at sign): an internet
        // link, "mailto:" and all.
        {"URLTopic,mailto:me@example,blank", Tform_hyperlink::lkInternet},
        {"FileLink,docs\\manual.pdf,relative", Tform_hyperlink::lkFile},
        {"FileLink,\"C:\\My Files\\a,b.pdf\"", Tform_hyperlink::lkFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        auto dialog = Dialog(c.target);
        EXPECT_EQ(dialog->Kind(), c.kind);
        // An existing link can always be cleared; only a new link has this button disabled.
        EXPECT_TRUE(dialog->bClearLink->isEnabled());
        if (c.kind == Tform_hyperlink::lkTopic) {
            ASSERT_TRUE(dialog->SelectedRow());
            // The selected row's parent is expanded, so the row can be seen in the tree.
            EXPECT_TRUE(dialog->vstTopics->isExpanded(dialog->vstTopics->currentIndex().parent()))
                << "the row shows";
            EXPECT_EQ(ChosenAnchor(*dialog), c.anchor);
        }
        dialog->bOKClick();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // OK leaves the text as prepared, and no balloon is raised.
        EXPECT_EQ(dialog->Target(), c.confirmed.isEmpty() ? c.target : c.confirmed);
        EXPECT_EQ(dialog->Text(), "linked");
        EXPECT_EQ(Balloon(), "");
    }
}

// Checks how each field is filled from a target and which fields are enabled for it.
TEST_F(HyperlinkDialogTest, FieldsShowWhatTheTargetSays)
{
    // A mailto address that passes the e-mail test turns on the e-mail option: address and subject
    // fill their fields and the URL field is disabled.
    auto mail = Dialog("URLTopic,mailto:me@example.com,\"Hello there\"");
    EXPECT_TRUE(mail->rbEmail->isChecked());
    EXPECT_EQ(mail->eEmail->text(), "me@example.com");
    EXPECT_EQ(mail->eSubject->text(), "Hello there");
    EXPECT_FALSE(mail->eURL->isEnabled());
    EXPECT_TRUE(mail->eSubject->isEnabled());

    // A mailto address without a dot after the at sign stays an internet link with the whole
    // address in the URL field. Its "blank" part checks the new-window box.
    auto notMail = Dialog("URLTopic,mailto:me@example,blank");
    EXPECT_TRUE(notMail->rbInternet->isChecked());
    EXPECT_EQ(notMail->eURL->text(), "mailto:me@example");
    EXPECT_TRUE(notMail->cbNewWindow->isChecked());
    EXPECT_FALSE(notMail->eEmail->isEnabled());

    // With the next option, only the next sibling box is enabled; the previous one stays disabled.
    auto next = Dialog("Navigation,next,sibling");
    EXPECT_TRUE(next->rbNavigation[Tform_hyperlink::nmNext]->isChecked());
    EXPECT_TRUE(next->cbNextSibling->isChecked());
    EXPECT_TRUE(next->cbNextSibling->isEnabled());
    EXPECT_FALSE(next->cbPreviousSibling->isEnabled());

    // The quotes around the path are taken off, and the comma inside them stays part of the path.
    auto file = Dialog("FileLink,\"C:\\My Files\\a,b.pdf\",relative");
    EXPECT_EQ(file->eFilePath->text(), "C:\\My Files\\a,b.pdf");
    EXPECT_TRUE(file->cbRelative->isChecked());
}

TEST_F(HyperlinkDialogTest, UnreadableTargetsOpenTheDialogAsForANewLink)
{
    // Four targets that cannot be read: a kind with no ID, an unknown kind, an ID that matches no
    // node, and an unknown navigation option. Each opens like a new link, with no row selected and
    // the default navigation option.
    for (const QString target : {"TopicLink", "Bogus,x", "TopicLink,{00000000-0000-0000-0000-0000}",
                                 "Navigation,sideways"}) {
        SCOPED_TRACE(target.toStdString());
        auto dialog = Dialog(target);
        // Only a Navigation target keeps its kind; every other target here falls back to the topic
        // kind.
        EXPECT_EQ(dialog->Kind(), target.startsWith("Navigation") ? Tform_hyperlink::lkNavigation
                                                                  : Tform_hyperlink::lkTopic);
        EXPECT_EQ(dialog->SelectedRow(), nullptr);
        EXPECT_TRUE(dialog->rbNavigation[Tform_hyperlink::nmDefault]->isChecked());
        EXPECT_FALSE(dialog->bAnchors->isEnabled());
        EXPECT_EQ(dialog->bAnchors->text(), "No anchors in this topic");
    }
}

// Selects rows one after another in a single dialog and checks the anchor list rebuilt for each.
TEST_F(HyperlinkDialogTest, AnchorsOfTheSelectedTopicSortedOnce)
{
    auto dialog = Dialog({});
    const struct
    {
        const char *caption;
        QStringList entries;
    } cases[] = {
        {"Guide", {"None", "Alpha & Omega", "beta", "Chapter two", "Deep", "Intro", "Setup"}},
        {"Plain", {"No anchors in this topic"}},
        {"Web", {"No anchors in this topic"}},
        {"Project", {"No anchors in this topic"}},
        // Its document cannot be read: it offers none, not those shown before.
        {"Guide", {"None", "Alpha & Omega", "beta", "Chapter two", "Deep", "Intro", "Setup"}},
        {"Unreadable", {"No anchors in this topic"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        // "Project" stands for the tree's first row, which has no caption lookup here.
        dialog->SelectRow(c.caption == QString("Project") ? m_window->TocTree().FirstRow()
                                                          : Row(c.caption));
        EXPECT_EQ(dialog->AnchorEntries(), c.entries);
        // Each new selection chooses the first entry again.
        EXPECT_EQ(dialog->ChosenAnchor(), 0);
        // The button is enabled only when there is more than the single "No anchors" entry, and
        // its menu holds one action per entry.
        EXPECT_EQ(dialog->bAnchors->isEnabled(), c.entries.size() > 1);
        EXPECT_EQ(dialog->bAnchors->menu()->actions().size(), c.entries.size());
    }
    dialog->SelectRow(Row("Guide"));
    // The button shows the chosen entry, an "&" as it is.
    dialog->bAnchors->menu()->actions()[1]->trigger();
    // The "&" is doubled because Qt would otherwise read it as a shortcut marker and not show it.
    EXPECT_EQ(dialog->bAnchors->text(), "Alpha && Omega");
    // Entry 0 is None, so OK writes the topic's ID with no anchor after it.
    dialog->ChooseAnchor(0);
    dialog->bOKClick();
    EXPECT_EQ(dialog->Target(), "TopicLink," + ID("Guide")) << "None adds no anchor";
}

// Each case fills the dialog and returns the widget that the balloon is expected to point at.
TEST_F(HyperlinkDialogTest, OKChecksTheChosenKindAndPointsAtTheField)
{
    struct Case
    {
        const char *name;
        std::function<QWidget *(Tform_hyperlink &)> fill;
        QString balloon;
    };
    const Case cases[] = {
        {"no topic, other pages filled",
         [](Tform_hyperlink &d) {
             d.eURL->setText("https://example.com");
             d.eFilePath->setText("a.pdf");
             return d.vstTopics;
         },
         "Invalid selection: A valid topic must be selected"},
        {"a link node",
         [&](Tform_hyperlink &d) {
             d.SelectRow(Row("Web"));
             return d.vstTopics;
         },
         "Invalid selection: The selected node must be a topic"},
        {"the project",
         [&](Tform_hyperlink &d) {
             d.SelectRow(m_window->TocTree().FirstRow());
             return d.vstTopics;
         },
         "Invalid selection: The selected node must be a topic"},
        {"blank address",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkInternet);
             d.eURL->setText("   ");
             return d.eURL;
         },
         "The Internet link can't be empty: Invalid Internet link"},
        {"blank e-mail address",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkInternet);
             d.eURL->setText("https://example.com");
             d.rbEmail->setChecked(true);
             d.eEmail->setText(" ");
             return d.eEmail;
         },
         "The E-mail address can't be empty: Invalid E-mail address"},
        {"blank path",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkFile);
             d.eFilePath->setText("\t ");
             return d.eFilePath;
         },
         "The file path can't be empty: Invalid file path"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Hides any balloon left by the last case, so each case reads only its own.
        m_window->CancelBalloon();
        auto dialog = Dialog({}, true);
        // The dialog is shown so that focus and the field's global position are real.
        dialog->show();
        QWidget *field = c.fill(*dialog);
        dialog->bOKClick();
        // A failed check leaves the dialog open.
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(Balloon(), c.balloon);
        // The balloon's stem is at the centre of the field in screen coordinates, and the field
        // takes the focus.
        EXPECT_EQ(m_window->BalloonHint().StemPoint(), field->mapToGlobal(field->rect().center()));
        EXPECT_EQ(dialog->focusWidget(), field);
        if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            // In a line edit, all of its text is selected, ready to be typed over.
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
    }
}

TEST_F(HyperlinkDialogTest, AChosenKindTakesTheTyping)
{
    // A new link's dialog opens with focus in the text field.
    auto dialog = Dialog({}, true);
    dialog->show();
    EXPECT_EQ(dialog->focusWidget(), dialog->eText) << "a new link's text first";
    // Each click, and the field that takes the typing then.
    const std::pair<QAbstractButton *, QWidget *> clicks[] = {
        {dialog->bKinds[Tform_hyperlink::lkInternet], dialog->eURL},
        {dialog->rbEmail, dialog->eEmail},
        {dialog->bKinds[Tform_hyperlink::lkFile], dialog->eFilePath},
        {dialog->bKinds[Tform_hyperlink::lkNavigation],
         dialog->rbNavigation[Tform_hyperlink::nmDefault]},
        {dialog->bKinds[Tform_hyperlink::lkInternet], dialog->eEmail},
        {dialog->rbInternet, dialog->eURL},
        {dialog->bKinds[Tform_hyperlink::lkTopic], dialog->vstTopics},
    };
    for (const auto &[button, field] : clicks) {
        SCOPED_TRACE(button->text().toStdString());
        button->click();
        EXPECT_EQ(dialog->focusWidget(), field);
    }
}

// Each case runs twice: once with no text, where OK makes up the text, and once with typed text,
// which OK keeps as it is.
TEST_F(HyperlinkDialogTest, TheChosenFieldsMakeTheTarget)
{
    struct Case
    {
        const char *name;
        std::function<void(Tform_hyperlink &)> fill;
        QString target;
        // The text of a new link nobody typed a text for.
        QString text;
    };
    const Case cases[] = {
        {"topic and anchor",
         [&](Tform_hyperlink &d) {
             d.SelectRow(Row("Guide"));
             d.ChooseAnchor(d.AnchorEntries().indexOf("Chapter two"));
         },
         "TopicLink," + ID("Guide") + ",\"Chapter two\"", "Guide"},
        {"previous sibling",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkNavigation);
             d.rbNavigation[Tform_hyperlink::nmPrevious]->setChecked(true);
             d.cbPreviousSibling->setChecked(true);
         },
         "Navigation,previous,sibling", "Previous topic"},
        {"a sibling box of another option",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkNavigation);
             d.rbNavigation[Tform_hyperlink::nmNext]->setChecked(true);
             d.cbNextSibling->setChecked(true);
             d.rbNavigation[Tform_hyperlink::nmParent]->click();
         },
         "Navigation,parent", "Parent topic"},
        {"address trimmed, new window",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkInternet);
             d.eURL->setText("  https://example.com/a b  ");
             d.cbNewWindow->setChecked(true);
         },
         "URLTopic,\"https://example.com/a b\",blank", "https://example.com/a b"},
        {"e-mail without subject",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkInternet);
             d.rbEmail->setChecked(true);
             d.eEmail->setText(" me@example.com ");
         },
         "URLTopic,mailto:me@example.com,", "me@example.com"},
        {"e-mail with a subject kept as typed",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkInternet);
             d.rbEmail->setChecked(true);
             d.eEmail->setText("me@example.com");
             d.eSubject->setText(" Re: \"it\" ");
         },
         "URLTopic,mailto:me@example.com,\" Re: \"\"it\"\" \"", "me@example.com"},
        {"relative file",
         [](Tform_hyperlink &d) {
             d.SelectKind(Tform_hyperlink::lkFile);
             d.eFilePath->setText(" files/a.pdf ");
             d.cbRelative->setChecked(true);
         },
         "FileLink,files/a.pdf,relative", "files/a.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = Dialog({}, true, {});
        EXPECT_TRUE(dialog->eText->isEnabled());
        c.fill(*dialog);
        dialog->bOKClick();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->Target(), c.target);
        EXPECT_EQ(dialog->Text(), c.text);

        // A second dialog with the same fields and a typed text, which must come out unchanged.
        auto typed = Dialog({}, true, {});
        c.fill(*typed);
        typed->eText->setText("typed");
        typed->bOKClick();
        EXPECT_EQ(typed->Text(), "typed");
    }
}

TEST_F(HyperlinkDialogTest, DisplayedTextOfExistingContentCannotBeChanged)
{
    // Existing text: the text field shows it and can't be edited.
    auto text = Dialog("URLTopic,https://example.com", false, "the words");
    EXPECT_FALSE(text->eText->isEnabled());
    EXPECT_EQ(text->eText->text(), "the words");
    // An existing link with no text is taken for a picture: the field shows "Picture HyperLink"
    // and stays disabled.
    auto picture = Dialog({}, false, {});
    EXPECT_FALSE(picture->eText->isEnabled());
    EXPECT_EQ(picture->eText->text(), "Picture HyperLink");
    // For a new link the passed text is ignored; the field starts empty and can be edited.
    auto fresh = Dialog({}, true, "ignored");
    EXPECT_TRUE(fresh->eText->isEnabled());
    EXPECT_EQ(fresh->eText->text(), "");
}

TEST_F(HyperlinkDialogTest, ClearLinkAsksAndLeavesNoTarget)
{
    EXPECT_FALSE(Dialog({}, true)->bClearLink->isEnabled()) << "a new link has nothing to clear";

    // The stubbed question box answers No to the first question and Yes to the second.
    m_dialogs->answers = {QMessageBox::No, QMessageBox::Yes};
    auto dialog = Dialog("URLTopic,https://example.com", false, "the words");
    // After No the dialog stays open.
    dialog->bClearLinkClick();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialogs->questions.last(),
              "Clear link: Are you sure you want to clear the link for the selected text ?");
    // After Yes the dialog closes as accepted with an empty target and the text unchanged.
    dialog->bClearLinkClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Target(), "");
    EXPECT_EQ(dialog->Text(), "the words");
}

TEST_F(HyperlinkDialogTest, ColorsChangeTheLookOfNewLinks)
{
    // The fourth colour is left invalid.
    const THyperlinkLook chosen{Qt::blue, Qt::yellow, Qt::red, QColor()};
    bool accept = true;
    // Stands in for the colours dialog and checks that it opens on m_look. It sets black and then
    // the chosen look, so only the last look set is expected to count.
    m_dialogs->onModal = [&](QDialog &shown) {
        auto *colors = qobject_cast<TLinkColorsDialog *>(&shown);
        EXPECT_TRUE(colors);
        if (!colors)
            return int(QDialog::Rejected);
        EXPECT_EQ(colors->Look(), m_look) << "it opens on the command's colours";
        colors->SetLook({Qt::black, Qt::black, Qt::black, Qt::black});
        colors->SetLook(chosen);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    };
    auto dialog = Dialog({});
    // Accepted: the chosen look is written into m_look.
    dialog->bColorsClick();
    EXPECT_EQ(m_look, chosen);
    // This time the colours dialog is rejected, so m_look must keep its colours.
    accept = false;
    dialog->bColorsClick();
    EXPECT_EQ(m_look, chosen) << "cancelled";
}

TEST_F(HyperlinkDialogTest, BrowseFillsThePath)
{
    // The stubbed file dialog returns a path first, then an empty name as if cancelled.
    m_dialogs->fileNames = {"/tmp/some file.pdf", ""};
    auto dialog = Dialog({});
    dialog->SelectKind(Tform_hyperlink::lkFile);
    dialog->bBrowseClick();
    // The filter string uses the "description|pattern" form.
    EXPECT_EQ(m_dialogs->fileRequests.last().filter, "All Files  (*.*)|*.*");
    // The path is shown with the platform's separators.
    EXPECT_EQ(dialog->eFilePath->text(), QDir::toNativeSeparators("/tmp/some file.pdf"));
    // The empty name leaves the path as it was.
    dialog->bBrowseClick();
    EXPECT_EQ(dialog->eFilePath->text(), QDir::toNativeSeparators("/tmp/some file.pdf"))
        << "cancelled";
}

TEST_F(HyperlinkDialogTest, TheTopicTreeShowsTheProjectsOwnRows)
{
    // Checks that the dialog's tree has its own model over the same rows as the main window's
    // tree, and that the model can't change them.
    auto dialog = Dialog({});
    const QAbstractItemModel *mine = dialog->vstTopics->model();
    const QAbstractItemModel *main = m_window->TocPanel().findChild<QTreeView *>()->model();
    ASSERT_NE(mine, main) << "a model of its own";
    // The main window's view, whose expanded state is set to match the dialog's view before the
    // icons are compared.
    QTreeView *mainView = m_window->TocPanel().findChild<QTreeView *>();
    // Every row of the dialog is a row of the main tree, with its node,
    // caption, picture and tooltip.
    std::function<void(const QModelIndex &)> compare = [&](const QModelIndex &parent) {
        ASSERT_EQ(mine->rowCount(parent), main->rowCount(parent));
        for (int i = 0; i < mine->rowCount(parent); ++i) {
            const QModelIndex index = mine->index(i, 0, parent);
            const QModelIndex theirs = main->index(i, 0, parent);
            // Both indexes lead to the same row of the shared tree.
            EXPECT_EQ(TTocItemModel::RowOf(index), TTocItemModel::RowOf(theirs));
            // Books show open or closed as each view shows them.
            mainView->setExpanded(theirs, dialog->vstTopics->isExpanded(index));
            for (int role : {Qt::DisplayRole, Qt::ToolTipRole})
                EXPECT_EQ(index.data(role), theirs.data(role));
            // The icons are compared by their 16-pixel images.
            EXPECT_EQ(index.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(),
                      theirs.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage());
            compare(index);
        }
    };
    compare({});
    // Setting data on the dialog's model fails, so no caption changes from here.
    EXPECT_FALSE(dialog->vstTopics->model()->setData(mine->index(0, 0), "renamed"))
        << "nothing is renamed here";

    // Gone with the dialog, it leaves every node to the project.
    TBaseNode *guide = Row("Guide")->Node();
    dialog.reset();
    EXPECT_EQ(Row("Guide")->Node(), guide);
    EXPECT_EQ(guide->Caption(), "Guide");
}

TEST_F(HyperlinkDialogTest, AFiveThousandRowTreeOpensAtOnce)
{
    // Adds 100 books of 49 pages each to the live tree: 5000 rows. The last one, Page99_48, is the
    // link target.
    TTocTree &tree = m_window->TocTree();
    TTocRow *last = nullptr;
    for (int chapter = 0; chapter < 100; ++chapter) {
        TTocRow *book = AddTopicRow(tree, tree.FirstRow(), QString("Chapter%1").arg(chapter));
        for (int page = 0; page < 49; ++page)
            last = AddTopicRow(tree, book, QString("Page%1_%2").arg(chapter).arg(page));
    }
    QElapsedTimer timer;
    timer.start();
    auto dialog = Dialog("TopicLink," + last->Node()->ID());
    EXPECT_EQ(dialog->SelectedRow(), last);
    // The dialog must open and select that last row in under 1.5 seconds.
    EXPECT_LT(timer.elapsed(), 1500) << "a copy of the rows would take its time";
}

// --- Behind the editor's hyperlink command -------------------------------------

namespace {

// Runs the editor's hyperlink command with the modal dialog stubbed, so each test plays the user
// inside the dialog.
class HyperlinkCommandTest : public HyperlinkDialogTest
{
protected:
    void SetUp() override
    {
        HyperlinkDialogTest::SetUp();
        // The editor takes the focus so the command acts on its text.
        Editor().setFocus();
    }
    // The general module of the main window for the shown frame.
    Tmod_General &General() const { return Tmod_General::Of(*m_window, &Frame()); }
    // Selects from From to To; equal positions just place the caret.
    void Select(int from, int to)
    {
        QTextCursor cursor(Editor().document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Editor().setTextCursor(cursor);
    }
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past Position to read the character at Position.
    QTextCharFormat FormatAt(int position) const
    {
        QTextCursor cursor(Editor().document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    // Runs the command with Work doing what the user does in the dialog.
    void LinkWith(const std::function<void(Tform_hyperlink &)> &work)
    {
        m_dialogs->onModal = [work](QDialog &shown) {
            auto *dialog = qobject_cast<Tform_hyperlink *>(&shown);
            EXPECT_TRUE(dialog);
            if (!dialog)
                return int(QDialog::Rejected);
            work(*dialog);
            return dialog->result();
        };
        // Runs the command the way its action would.
        General().Action("rvActionInsertHyperlink")->trigger();
    }
};

} // namespace

TEST_F(HyperlinkCommandTest, LinksTextPicturesAndVariableItems)
{
    // Text: "Plain" of "Plain text" to an anchor of Guide.
    Select(0, 5);
    LinkWith([&](Tform_hyperlink &d) {
        EXPECT_FALSE(d.eText->isEnabled());
        EXPECT_EQ(d.eText->text(), "Plain");
        d.SelectRow(Row("Guide"));
        d.ChooseAnchor(d.AnchorEntries().indexOf("Setup"));
        d.bOKClick();
    });
    const QString toSetup = "TopicLink," + ID("Guide") + ",Setup";
    // Each of the five characters carries the link to Guide's Setup anchor.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FormatAt(i).anchorHref(), toSetup);
    EXPECT_TRUE(FormatAt(0).fontUnderline());
    EXPECT_EQ(FormatAt(0).foreground().color(), TextStyle(tsJump1).Format.foreground().color())
        << "new links look like Jump 1";
    // Position 5 is the space after "Plain", outside the link.
    EXPECT_FALSE(FormatAt(5).isAnchor());

    // Edited again from its middle: the dialog shows where it leads.
    Select(2, 2);
    LinkWith([&](Tform_hyperlink &d) {
        EXPECT_EQ(d.SelectedRow(), Row("Guide"));
        EXPECT_EQ(ChosenAnchor(d), "Setup");
        EXPECT_EQ(d.eText->text(), "Plain");
        d.reject();
    });

    // A picture at the end.
    Editor().moveCursor(QTextCursor::End);
    QTextCursor end = Editor().textCursor();
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QByteArray png = PngBytes(image);
    InsertPicture(end, png, "png");
    // The editor holds "Plain text", 10 characters, and characterCount adds the final paragraph
    // separator. With the picture that makes 12, so pictureAt is 10.
    const int pictureAt = Editor().document()->characterCount() - 2;
    Select(pictureAt, pictureAt + 1);
    // A picture opens the dialog with "Picture HyperLink" as its text.
    LinkWith([&](Tform_hyperlink &d) {
        EXPECT_EQ(d.eText->text(), "Picture HyperLink");
        d.SelectKind(Tform_hyperlink::lkInternet);
        d.eURL->setText("https://example.com");
        d.bOKClick();
    });
    // The character keeps its image format and gains the anchor.
    EXPECT_TRUE(FormatAt(pictureAt).isImageFormat());
    EXPECT_EQ(FormatAt(pictureAt).anchorHref(), "URLTopic,https://example.com");

    // A variable item.
    Editor().moveCursor(QTextCursor::End);
    end = Editor().textCursor();
    InsertItem(end, TRVfvtVariable("Title"));
    // The variable item comes right after the picture, at 11.
    const int itemAt = pictureAt + 1;
    Select(itemAt, itemAt + 1);
    LinkWith([&](Tform_hyperlink &d) {
        EXPECT_EQ(d.eText->text(), "Title");
        d.SelectKind(Tform_hyperlink::lkNavigation);
        d.rbNavigation[Tform_hyperlink::nmNext]->setChecked(true);
        d.bOKClick();
    });
    // The item is still recognised as a variable item, now carrying the navigation link.
    ASSERT_TRUE(TRVfvtBaseItem::FromFormat(FormatAt(itemAt)));
    EXPECT_EQ(FormatAt(itemAt).anchorHref(), "Navigation,next");
    Select(itemAt, itemAt + 1);
    // Opening the command on the item again reads the navigation option back from it.
    LinkWith([&](Tform_hyperlink &d) {
        EXPECT_EQ(d.Kind(), Tform_hyperlink::lkNavigation);
        EXPECT_TRUE(d.rbNavigation[Tform_hyperlink::nmNext]->isChecked());
        d.reject();
    });
}

TEST_F(HyperlinkCommandTest, NewLinksTakeTheColoursAndClearingRemovesTheLook)
{
    // The second colour is left invalid.
    const THyperlinkLook look{Qt::blue, QColor(), Qt::red, Qt::yellow};
    Editor().moveCursor(QTextCursor::End);
    // At the end of "Plain text", at is 10, where the new link is inserted.
    const int at = Editor().document()->characterCount() - 1;
    // One stub serves both modal dialogs: the colours dialog opened from inside the hyperlink
    // dialog, and the hyperlink dialog itself, which picks the colours before it fills a new
    // internet link.
    m_dialogs->onModal = [&](QDialog &shown) {
        if (auto *colors = qobject_cast<TLinkColorsDialog *>(&shown)) {
            colors->SetLook(look);
            return int(QDialog::Accepted);
        }
        auto &d = dynamic_cast<Tform_hyperlink &>(shown);
        d.bColorsClick();
        d.eText->setText("web");
        d.SelectKind(Tform_hyperlink::lkInternet);
        d.eURL->setText("https://example.com");
        d.bOKClick();
        return d.result();
    };
    General().Action("rvActionInsertHyperlink")->trigger();
    // The link's text "web" goes in at the end, and a space follows it.
    EXPECT_EQ(Editor().toPlainText(), "Plain textweb ");
    // The inserted link carries the chosen colours and is underlined.
    EXPECT_EQ(HyperlinkLookOf(FormatAt(at)), look);
    EXPECT_TRUE(FormatAt(at).fontUnderline());

    // The look goes with the link, and comes back to the command from it.
    General().SetHyperlinkLook({});
    // The caret at at+1 is inside "web".
    Select(at + 1, at + 1);
    EXPECT_EQ(General().HyperlinkLook(), look) << "the caret in the link";
    m_dialogs->answers = {QMessageBox::Yes};
    // The stub answers Yes, so the dialog clears the link.
    LinkWith([&](Tform_hyperlink &d) { d.bClearLinkClick(); });
    // Each of the three characters of "web" loses the anchor, the look and the underline.
    for (int i = at; i < at + 3; ++i) {
        EXPECT_FALSE(FormatAt(i).isAnchor());
        EXPECT_EQ(HyperlinkLookOf(FormatAt(i)), THyperlinkLook());
        EXPECT_FALSE(FormatAt(i).fontUnderline());
    }
}

TEST_F(HyperlinkCommandTest, TypingAtTheEndOfALinkWritesPlainText)
{
    // "Plain text" becomes a link, to the end of its paragraph.
    Select(0, 10);
    LinkWith([&](Tform_hyperlink &d) {
        d.SelectRow(Row("Guide"));
        d.bOKClick();
    });
    Editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&Editor(), "!");
    QTest::keyClick(&Editor(), Qt::Key_Return);
    QTest::keyClicks(&Editor(), "next");
    EXPECT_EQ(Editor().toPlainText(), "Plain text!\nnext");
    // In "Plain text!\nnext", 10 is "!", 11 is the paragraph break, 12 is the first "n" and 15 is
    // the last "t". None of them is part of the link.
    for (int at : {10, 12, 15}) {
        SCOPED_TRACE(at);
        EXPECT_FALSE(FormatAt(at).isAnchor());
        EXPECT_EQ(HyperlinkLookOf(FormatAt(at)), THyperlinkLook());
        EXPECT_FALSE(FormatAt(at).fontUnderline());
    }
    // Typed inside, the link grows.
    Select(3, 3);
    QTest::keyClicks(&Editor(), "X");
    EXPECT_EQ(FormatAt(3).anchorHref(), "TopicLink," + ID("Guide"));
}
