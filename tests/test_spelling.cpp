// Spell checking: the dictionaries found and their names, the suggestion
// rule, the checker with the system's English dictionary, live marks that
// follow typing without ever editing the document, the dictionary drop-down,
// the context menu's entries and the interactive check.
#include "qt_print.h"
#include "topiceditor_fixture.h"

#include "editors/f_spellcheck.h"
#include "editors/m_general.h"
#include "editors/u_livespell.h"
#include "editors/u_spell.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The dictionaries are searched once, on the first call, and kept in a function-local static list.
// The returned pointer points into that list, so it stays valid for the whole run. It is null when
// no dictionary has the code en_US.
const TDictionary *English()
{
    static const QList<TDictionary> found = FindDictionaries();
    for (const TDictionary &dictionary : found)
        if (dictionary.Code == QLatin1String("en_US"))
            return &dictionary;
    return nullptr;
}

// Runs the event loop until the live marks are done (or 5 s have passed).
void Settle(const TLiveSpell &live)
{
    QElapsedTimer waited;
    waited.start();
    // The loop always waits at least 20 ms, even when Busy() is false from the start, so that
    // events already posted get a turn through qWait. It stops at 5000 ms even if the marks are
    // still busy.
    while ((live.Busy() || waited.elapsed() < 20) && waited.elapsed() < 5000)
        QTest::qWait(5);
}

// The words of the document drawn with a spelling mark.
QStringList Marked(const QTextDocument &document)
{
    QStringList words;
    // Marks are read from each block's layout formats, not from the document's character formats.
    // Their ranges count from the start of the block, so the word is cut from the block's own
    // text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(range.start, range.length);
    return words;
}

class SpellingTest : public TopicEditorTest
{
protected:
    void SetUp() override
    {
        // The skip comes before the base SetUp, so no window or project is made when en_US is
        // missing.
        if (!English())
            GTEST_SKIP() << "the en_US Hunspell dictionary is not installed";
        TopicEditorTest::SetUp();
        m_window->show();
        m_userDictionary = Path("words/user.dic");
        // The module gets a checker with only the English dictionary and the fixture's user
        // dictionary. It is created before OpenProject, as in the test without dictionaries.
        new Tmod_General(
            *m_window, m_window.get(),
            std::make_unique<TSpellChecker>(QList<TDictionary>{*English()}, m_userDictionary));
        OpenProject();
    }

    TSpellChecker &Checker() const { return Tmod_General::Of(*m_window, &Frame()).Spell(); }
    TLiveSpell &Live() const { return Frame().LiveSpell(); }
    // Moving to End makes the typed text an append, so " and misteaks here" turns "One text" into
    // "One text and misteaks here".
    void TypeAtEnd(const QString &text)
    {
        Editor().setFocus();
        Editor().moveCursor(QTextCursor::End);
        QTest::keyClicks(&Editor(), text);
    }

    QString m_userDictionary;
};

} // namespace

TEST(Spelling, SuggestionsShowAllUpToTenAndNineOfMore)
{
    // Traced through the rule: 0, 1, 9 and 10 suggestions are all kept; 11 and 25 are cut to the
    // first 9.
    for (int count : {0, 1, 9, 10, 11, 25}) {
        QStringList suggestions;
        for (int i = 0; i < count; ++i)
            suggestions << QString::number(i);
        const int shown = count > 10 ? 9 : count;
        EXPECT_EQ(LimitSuggestions(suggestions), suggestions.mid(0, shown)) << count;
    }
}

TEST(Spelling, DictionariesAreNamedByTheLanguageTable)
{
    const struct
    {
        const char *code, *name;
    } cases[] = {
        {"en_US", "English (US)"},
        {"en_GB", "English (GB)"},
        {"en", "English"},
        {"fr_CH", "French (CH)"},
        {"de_DE", "German (DE)"},
        {"pt_BR", "Portuguese (BR)"},
        {"xx_YY", ""},
        {"te", "Tegulu"},
    };
    // An unknown code such as xx_YY gets an empty name, and the names are compared as the table
    // spells them.
    for (const auto &c : cases)
        EXPECT_EQ(DictionaryName(c.code), c.name) << c.code;
    // The language table holds 140 entries.
    EXPECT_EQ(SpellLanguages().size(), 140);
}

TEST(Spelling, DictionariesAreFoundInTheirFolders)
{
    QTemporaryDir first, second;
    const auto touch = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(first.filePath("en_US.dic"));
    touch(first.filePath("en_US.aff"));
    touch(first.filePath("de_DE.dic")); // no .aff: no dictionary
    touch(first.filePath("hyph_en_US.dic"));
    touch(first.filePath("hyph_en_US.aff"));
    touch(second.filePath("en_US.dic"));
    touch(second.filePath("en_US.aff"));
    touch(second.filePath("fr.dic"));
    touch(second.filePath("fr.aff"));

    // Only pairs with both a .dic and an .aff file count, and hyph_ files are left out. So de_DE
    // and hyph_en_US are absent, and en_US, which is found twice, appears once.
    const QList<TDictionary> found = FindDictionaries({first.path(), second.path()});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].Code, "en_US");
    EXPECT_EQ(found[0].DicFile, first.filePath("en_US.dic")) << "the first folder wins";
    EXPECT_EQ(found[1].Code, "fr");
    // A folder that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(FindDictionaries({first.filePath("missing")}).isEmpty());
}

TEST(Spelling, TheCheckerKnowsWordsIgnoresAndAdds)
{
    if (!English())
        GTEST_SKIP() << "the en_US Hunspell dictionary is not installed";
    QTemporaryDir dir;
    // The "sub" folder does not exist yet, yet the added word is found again later.
    const QString userDictionary = dir.filePath("sub/user.dic");
    {
        TSpellChecker checker({*English()}, userDictionary);
        ASSERT_TRUE(checker.Active());
        // Language() is the index of the active dictionary: 0 for the first, and -1 below when the
        // list is empty.
        EXPECT_EQ(checker.Language(), 0);
        EXPECT_TRUE(checker.Check("mistakes"));
        EXPECT_FALSE(checker.Check("misteaks"));
        EXPECT_TRUE(checker.Suggest("misteaks").contains("mistakes"));

        checker.IgnoreAll("misteaks");
        EXPECT_TRUE(checker.Check("misteaks"));
        checker.AddToDictionary("Quillpad");
        EXPECT_TRUE(checker.Check("Quillpad"));
    }
    TSpellChecker again({*English()}, userDictionary);
    EXPECT_TRUE(again.Check("Quillpad")) << "the user's dictionary is kept in its file";
    EXPECT_FALSE(again.Check("misteaks")) << "ignoring lasts one run";

    TSpellChecker none({}, userDictionary);
    EXPECT_FALSE(none.Active());
    EXPECT_EQ(none.Language(), -1);
    EXPECT_TRUE(none.Check("misteaks")) << "without a dictionary nothing is wrong";
}

TEST(Spelling, WordsOfAParagraph)
{
    const QString text =
        QString::fromUtf8("Don\u2019t stop: it's 3rd, re-use \u00e9t\u00e9 x2 'quoted'");
    QStringList words;
    for (const TWordSpan &span : TLiveSpell::Words(text))
        words << text.mid(span.Start, span.Length);
    // Both apostrophe forms keep a word whole, and "3rd" and "x2" are dropped. The hyphen splits
    // "re-use", and the quotes around 'quoted' are not part of the word.
    EXPECT_EQ(words, QStringList({QString::fromUtf8("Don\u2019t"), "stop", "it's", "re", "use",
                                  QString::fromUtf8("\u00e9t\u00e9"), "quoted"}));
}

TEST_F(SpellingTest, LiveMarksFollowTypingAndNeverEditTheDocument)
{
    // The document starts as "One text".
    Settle(Live());
    EXPECT_TRUE(Marked(*Editor().document()).isEmpty()) << "\"One text\" is spelled right";

    TypeAtEnd(" and misteaks here");
    Settle(Live());
    EXPECT_EQ(Marked(*Editor().document()), QStringList{"misteaks"});

    // The marks alone are no edit.
    m_window->Project()->CommitEditor();
    ASSERT_EQ(Frame().PendingFlags(), Tframe_topiceditor::TPendingFlags());
    const int undoSteps = Editor().document()->availableUndoSteps();
    // Restart marks the whole document again, with no typing to trigger it.
    Live().Restart();
    Settle(Live());
    EXPECT_EQ(Marked(*Editor().document()), QStringList{"misteaks"});
    EXPECT_EQ(Frame().PendingFlags(), Tframe_topiceditor::TPendingFlags());
    EXPECT_EQ(Editor().document()->availableUndoSteps(), undoSteps) << "no undo step for a mark";

    // No Restart is needed: ignoring a word on the shared checker is enough for its marks to go.
    Checker().IgnoreAll("misteaks");
    Settle(Live());
    EXPECT_TRUE(Marked(*Editor().document()).isEmpty()) << "ignored words lose their marks";
}

TEST_F(SpellingTest, DisablingLiveSpellingRemovesEveryMarkAtOnce)
{
    QComboBox *dictionaries = Frame().DictionaryCombo();
    ASSERT_TRUE(dictionaries->isEnabled());
    EXPECT_EQ(dictionaries->currentText(), "English (US)");
    EXPECT_EQ(dictionaries->itemText(dictionaries->count() - 1), "Disable live spell check");

    TypeAtEnd(" misteaks and erors");
    Settle(Live());
    EXPECT_EQ(Marked(*Editor().document()).size(), 2);

    // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach the
    // frame's handler.
    dictionaries->setCurrentIndex(dictionaries->count() - 1);
    emit dictionaries->activated(dictionaries->count() - 1);
    EXPECT_TRUE(Marked(*Editor().document()).isEmpty()) << "at once, no waiting";
    TypeAtEnd(" mor");
    Settle(Live());
    EXPECT_TRUE(Marked(*Editor().document()).isEmpty());

    dictionaries->setCurrentIndex(0);
    emit dictionaries->activated(0);
    Settle(Live());
    // Three marks come back: misteaks, erors, and "mor", which was typed while marking was off.
    EXPECT_EQ(Marked(*Editor().document()).size(), 3);
}

TEST_F(SpellingTest, TheContextMenuSuggestsAndAddsToTheUsersDictionary)
{
    TypeAtEnd(" misteaks");
    Settle(Live());
    QTextCursor word(Editor().document());
    // The +2 puts the cursor inside the word, at "mi|steaks".
    word.setPosition(Editor().toPlainText().indexOf("misteaks") + 2);
    Editor().setTextCursor(word);
    QMenu *popup = Tmod_General::Of(*m_window, &Frame())
                       .CreatePopupMenu(&Editor(), Editor().cursorRect(word).center());
    QStringList captions;
    for (QAction *action : popup->actions())
        captions << action->text();
    ASSERT_FALSE(captions.isEmpty());
    SCOPED_TRACE(captions.join('|').toStdString());
    EXPECT_EQ(captions.first(), "mistakes");
    // At most ten suggestions can come before Ignore All.
    EXPECT_LE(captions.indexOf("Ignore All"), 10);
    ASSERT_TRUE(captions.contains("Add to Dictionary"));
    popup->actions()[captions.indexOf("Add to Dictionary")]->trigger();
    delete popup;
    Settle(Live());
    EXPECT_TRUE(Marked(*Editor().document()).isEmpty());
    QFile file(m_userDictionary);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the word alone, followed by a newline.
    EXPECT_EQ(file.readAll(), "misteaks\n");
}

TEST_F(SpellingTest, TheInteractiveCheckGoesThroughEveryMisspelledWord)
{
    TypeAtEnd(" misteaks and erors and misteaks");
    // Building the dialog already selects the first misspelled word.
    TSpellCheckDialog dialog(Checker(), Editor(), *m_dialogs);
    EXPECT_EQ(dialog.Current().selectedText(), "misteaks");
    // ChangeAll replaces both "misteaks", so the next stop is "erors" and not the second
    // occurrence.
    dialog.ChangeAll("mistakes");
    EXPECT_EQ(dialog.Current().selectedText(), "erors");
    dialog.Change("errors");
    EXPECT_TRUE(dialog.Current().isNull()) << "through";
    EXPECT_EQ(Editor().toPlainText(), "One text mistakes and errors and mistakes");

    m_dialogs->messages.clear();
    // The menu action on the now correct text only reports that the check finished.
    Frame().Action("actnSpellCheck")->trigger();
    EXPECT_EQ(m_dialogs->messages, QStringList{"Spell check...: Spell check finished."});
    EXPECT_TRUE(m_dialogs->modals.isEmpty()) << "nothing to show";
}

// This test uses the base fixture, so it runs even without the en_US dictionary.
TEST_F(TopicEditorTest, WithoutDictionariesTheSpellerIsOffWithAHint)
{
    new Tmod_General(*m_window, m_window.get(),
                     std::make_unique<TSpellChecker>(QList<TDictionary>{}, Path("user.dic")));
    OpenProject();
    QComboBox *dictionaries = Frame().DictionaryCombo();
    EXPECT_FALSE(dictionaries->isEnabled());
    EXPECT_EQ(dictionaries->currentText(), "No dictionaries available");
    EXPECT_FALSE(dictionaries->toolTip().isEmpty());
    EXPECT_FALSE(Frame().Action("actnSpellCheck")->isEnabled());
    QTest::keyClicks(&Editor(), "misteaks ");
    // The short wait gives any live marking the chance to run. None may appear in the first block.
    QTest::qWait(50);
    EXPECT_TRUE(Editor().document()->begin().layout()->formats().isEmpty());
}

TEST_F(SpellingTest, ALongTopicShownAfterAnotherIsLaidOutToItsEndMarkedAndEditable)
{
    // Far longer than a screen, with tables, and one misspelled word at the end.
    QTextDocument long_;
    SetTextStyle0(long_, m_window->Project()->DefaultFont());
    QTextCursor cursor(&long_);
    // There are 400 paragraphs, with a 2×2 table after paragraphs 49, 99 and so on up to 399,
    // which makes 8 tables.
    for (int paragraph = 0; paragraph < 400; ++paragraph) {
        if (paragraph > 0)
            cursor.insertBlock();
        cursor.insertText(
            QStringLiteral("Paragraph %1 of a long topic about help.").arg(paragraph));
        if (paragraph % 50 == 49) {
            cursor.insertTable(2, 2);
            // insertTable leaves the cursor in the first cell, so it is moved back to the end
            // before the next paragraph.
            cursor.movePosition(QTextCursor::End);
        }
    }
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("The end has misteaks"));
    Topic("Two").SetContent(SaveDocumentStream(long_));

    Show("Two");
    QTextDocument &shown = *Editor().document();
    EXPECT_EQ(shown.toPlainText(), long_.toPlainText());
    EXPECT_FALSE(shown.isUndoAvailable()) << "no undo into what was shown before";
    // Right after the switch, the last block has no lines yet.
    EXPECT_EQ(shown.lastBlock().layout()->lineCount(), 0)
        << "the switch leaves the end to be laid out later";

    // Settling lets the rest of the layout finish as well as the marks, which every block then
    // shows.
    Settle(Live());
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
        ASSERT_GT(block.layout()->lineCount(), 0) << "paragraph " << block.blockNumber();
    EXPECT_EQ(Marked(shown), QStringList{"misteaks"});
    EXPECT_EQ(Frame().PendingFlags(), Tframe_topiceditor::TPendingFlags());

    TypeAtEnd(" indeed");
    // Typing, unlike marking, raises the content flag.
    EXPECT_EQ(Frame().PendingFlags(), Tframe_topiceditor::pfContent);
    Show("One");
    // Switching away and back shows that the typed text was kept with topic "Two".
    Show("Two");
    EXPECT_TRUE(Editor().toPlainText().endsWith("The end has misteaks indeed"));
}
