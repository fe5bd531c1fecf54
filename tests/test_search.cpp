// Find and replace over documents and over a project's topics, without
// widgets: the matching rules, replacing in the format the text had, and the
// batch engine's walk through the table of contents.
#include "documents.h"
#include "qt_print.h"

#include "content/u_docstream.h"
#include "content/u_search.h"
#include "content/u_textsearch.h"
#include "content/u_textstyle0.h"
#include "model/u_nodes.h"
#include "model/u_toctree.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Builds the options from three flags in the order case, direction, whole word, so Options(false,
// true, true) means any case, downward, whole words only.
TSearchOptions Options(bool matchCase, bool down, bool wholeWord)
{
    return {.MatchCase = matchCase, .Down = down, .WholeWord = wholeWord};
}

QByteArray Document(const QStringList &paragraphs)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // A new document already holds one empty block, so the first string goes into it.
        // Inserting a block before it as well would add an empty first paragraph and shift every
        // expected line number by one.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(paragraphs[i]);
    }
    return SaveDocumentStream(document);
}

// Reverses Document for checks: it loads the stored bytes and returns the plain text, with
// paragraph breaks coming back as newlines, which expected strings such as "a\nb" rely on.
QString Text(const QByteArray &content)
{
    QTextDocument document;
    LoadDocumentStream(document, content);
    return document.toPlainText();
}

// A table of contents: topics, a link among them, a topic without text
// and one whose document cannot be read.
class SearchEngine : public ::testing::Test
{
protected:
    // Builds eight rows under the project, in this order: Project, Chapter, Child (under Chapter),
    // Web, After link, Without text, Broken and Blank. The progress and font tests rely on this
    // order and on this total.
    void SetUp() override
    {
        m_tree.AddChild(nullptr, NewNode<TProjectNode>(QStringLiteral("Project")));
        // Chapter holds "Help" at column 1 and "help" at column 14, and only one of them is
        // capitalised, so matching case changes its count.
        TTocRow *chapter = Add(nullptr, "Chapter", Document({"Help for the help viewer"}));
        Add(chapter, "Child", Document({"No match here", "Open HELP, then help."}));
        // Web is a link node, not a topic, and it sits between topics so the walk has to pass it.
        m_tree.AddChild(m_tree.FirstRow(), NewNode<TTopicLink>(QStringLiteral("Web")));
        Add(nullptr, "After link", Document({"help", "", "helpful help"}));
        TTocRow *empty = Add(nullptr, "Without text", Document({"help hidden"}));
        // Its content still contains the search text, so any count that included it would show the
        // flag being ignored.
        Topic(empty).SetTopicWithText(false);
        // These bytes are a stored stream the loader cannot turn into text, so the row must yield
        // no hits and, in the font test, no change.
        Add(nullptr, "Broken", QByteArray("FVTDOC\r\n\x01 help"));
        // This row has empty content, so there is nothing to find, yet the font test expects the
        // engine to give it the default font.
        Add(nullptr, "Blank", QByteArray());
    }

    // A null parent means the project row, so topics added with null sit under the project. The
    // new topic is always flagged as having text and takes the given stream as its content.
    TTocRow *Add(TTocRow *parent, const char *caption, const QByteArray &content)
    {
        auto topic = NewNode<TTopicNode>(QString::fromUtf8(caption));
        topic->SetTopicWithText(true);
        topic->SetContent(content);
        return m_tree.AddChild(parent ? parent : m_tree.FirstRow(), std::move(topic));
    }
    // Looks up a row by caption over the whole tree. The captions here are distinct, and each
    // "Case" row a test adds is deleted before the next one is added.
    TTocRow *Row(const QString &caption) const
    {
        return m_tree.IterateSubtree(
            nullptr, [&](TTocRow &row) { return row.Node()->Caption() == caption; });
    }
    // The reference dynamic_cast throws std::bad_cast when the row does not hold a topic node, so
    // only use it on topic rows.
    static TTopicNode &Topic(TTocRow *row) { return dynamic_cast<TTopicNode &>(*row->Node()); }
    // Returns a topic's stored content as plain text, after any replacement the engine made.
    QString Content(const char *caption) const { return Text(Topic(Row(caption)).Content()); }

    TTocTree m_tree;
    // Handed to every engine; these tests leave it empty and check only the stored topic contents.
    QTextDocument m_editor;
};

// Collects the display text of each result in the engine's order, for example "... in topic
// \"Chapter\" at Line: 1 - Column: 14".
QStringList Lines(const TSearchObject &engine)
{
    QStringList lines;
    for (const TSearchResultLine &line : engine.Results())
        lines << line.Text;
    return lines;
}

} // namespace

TEST(TextSearch, ParagraphMatchingFollowsCaseWordAndDirection)
{
    // The offsets are "Help" at 0, "helps" at 5, "help" at 15 with a no-break space at 19, and
    // "HELP" at 26 to 29; the text is 31 characters long.
    const QString text = QStringLiteral("Help helps the help\u00A0desk; HELP!");
    struct Case
    {
        const char *what;
        qsizetype from;
        TSearchOptions options;
        qsizetype found;
    };
    // Each case gives the pattern, the start offset, the options and the expected match offset or
    // -1. Downward, a match may start at From, so "help" from 1 skips offset 0 and finds "helps"
    // at 5. With whole words on, it skips "helps" and stops at 15: the no-break space counts as a
    // word boundary and also matches a typed space.
    const Case cases[] = {
        {"help", 0, Options(false, true, false), 0},
        {"help", 1, Options(false, true, false), 5},
        {"help", 1, Options(true, true, false), 5},
        {"Help", 1, Options(true, true, false), -1},
        {"help", 1, Options(false, true, true), 15},
        {"help", 16, Options(false, true, true), 26},
        {"help", 16, Options(true, true, true), -1},
        {"help desk", 0, Options(false, true, true), 15},
        {"help\u00A0desk", 0, Options(false, true, false), 15},
        // Upward: the last occurrence that ends at or before From.
        {"help", text.size(), Options(false, false, false), 26},
        {"help", 30, Options(false, false, false), 26},
        {"help", 29, Options(false, false, false), 15},
        {"help", 19, Options(false, false, false), 15},
        {"help", 18, Options(false, false, false), 5},
        {"help", 15, Options(false, false, true), 0},
        {"help", 3, Options(false, false, false), -1},
        {"", 0, Options(false, true, false), -1},
        {"help", 40, Options(false, true, false), -1},
    };
    // The failure message names the pattern, start and options, since the table rows carry no
    // names of their own.
    for (const Case &c : cases)
        EXPECT_EQ(FindInParagraph(text, QString::fromUtf8(c.what), c.from, c.options), c.found)
            << c.what << " from " << c.from << (c.options.Down ? " down" : " up")
            << (c.options.MatchCase ? " case" : "") << (c.options.WholeWord ? " word" : "");
}

TEST(TextSearch, DocumentSearchGoesThroughParagraphsWithoutWrapping)
{
    QTextDocument document;
    // The paragraphs start at 0, 8 and 12, because each break takes one position, so "two" lies at
    // 4, 8 and 18.
    LoadDocumentStream(document, Document({"one two", "two", "three two"}));
    QTextCursor cursor(&document);
    // Each call starts from the previous selection. The later calls pass default options, which
    // the expected list shows also go downward, and the loop ends on the null cursor after the
    // last hit instead of wrapping to the top.
    QList<int> down;
    for (cursor = FindInDocument(document, cursor, u"two", Options(false, true, false));
         !cursor.isNull(); cursor = FindInDocument(document, cursor, u"two", {}))
        down << cursor.selectionStart();
    EXPECT_EQ(down, (QList<int>{4, 8, 18}));

    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    // Searching upward from the end returns the same hits in reverse order, and the fourth call
    // returns a null cursor.
    QList<int> up;
    const TSearchOptions upward = Options(false, false, false);
    for (cursor = FindInDocument(document, end, u"two", upward); !cursor.isNull();
         cursor = FindInDocument(document, cursor, u"two", upward))
        up << cursor.selectionStart();
    EXPECT_EQ(up, (QList<int>{18, 8, 4}));

    // A pattern containing a newline spans two paragraphs and is never found, because matching is
    // done within one paragraph at a time.
    EXPECT_TRUE(FindInDocument(document, QTextCursor(&document), u"one two\ntwo", {}).isNull());
    // Default options ignore case, so "THREE" selects "three".
    const QTextCursor found = FindInDocument(document, QTextCursor(&document), u"THREE", {});
    EXPECT_EQ(found.selectedText(), QStringLiteral("three"));
    // The anchor sits at the start, so the caret is at the end of the found text.
    EXPECT_EQ(found.anchor(), found.selectionStart());
}

TEST(TextSearch, ReplacementTakesTheFormatOfTheTextItReplaces)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.com"));
    const QTextCharFormat plain;
    // Builds "a bold and link end" with "bold" at 2 to 5 in bold, "link" at 11 to 14 as a link,
    // and the rest plain.
    cursor.insertText(QStringLiteral("a "), plain);
    cursor.insertText(QStringLiteral("bold"), bold);
    cursor.insertText(QStringLiteral(" and "), plain);
    cursor.insertText(QStringLiteral("link"), link);
    cursor.insertText(QStringLiteral(" end"), plain);

    // A cursor's char format is that of the character before it, so the probe at position + 1
    // reads the format of the character at position.
    const auto formatAt = [&](int position) {
        QTextCursor probe(&document);
        probe.setPosition(position + 1);
        return probe.charFormat();
    };
    QTextCursor found = FindInDocument(document, QTextCursor(&document), u"bold", {});
    // "heavy" fills 2 to 6 and keeps the bold of the text it replaced, while the space at 7 stays
    // plain.
    ReplaceSelection(found, QStringLiteral("heavy"), true);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a heavy and link end"));
    EXPECT_EQ(found.position(), 7) << "going down the caret ends after the new text";
    EXPECT_FALSE(found.hasSelection());
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(6).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(7).fontWeight(), QFont::Bold);

    found = FindInDocument(document, QTextCursor(&document), u"link", {});
    // In "a heavy and link end" the link is at 12. "web link" is longer than "link" and still
    // carries the link format over all 8 characters, 12 to 19.
    ReplaceSelection(found, QStringLiteral("web link"), false);
    EXPECT_EQ(found.position(), 12) << "going up the caret ends before the new text";
    EXPECT_EQ(formatAt(12).anchorHref(), QStringLiteral("https://example.com"));
    EXPECT_EQ(formatAt(19).anchorHref(), QStringLiteral("https://example.com"));
    EXPECT_FALSE(formatAt(20).isAnchor());

    found = FindInDocument(document, QTextCursor(&document), u"and ", {});
    // An empty replacement deletes "and " at 8, and a single undo brings it back whole.
    ReplaceSelection(found, QString(), true);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a heavy web link end"));
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a heavy and web link end"))
        << "one replacement is one undo step";
}

TEST(TextSearch, LineAndColumnCountParagraphsAndTableCells)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("first"));
    QTextTable *table = cursor.insertTable(1, 2);
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("after"));
    // Returns the 1-based line and column of the first case-insensitive match of word, searching
    // from the start.
    const auto at = [&](const QString &word) {
        const QTextCursor found = FindInDocument(document, QTextCursor(&document), word, {});
        return LineAndColumn(document, found.selectionStart());
    };
    EXPECT_EQ(at("first").Line, 1);
    EXPECT_EQ(at("cell").Line, 3);
    EXPECT_EQ(at("after").Line, 4);
    // Columns start at 1: "ter" begins at offset 2 of "after", which is column 3.
    EXPECT_EQ(at("ter").Column, 3);
}

TEST_F(SearchEngine, FindAllWalksEveryTopicWithTextInEitherDirection)
{
    // The engine takes the editor document, the options, a replace flag, the tree, the replacement
    // and the find text. With the flag false it only collects results and returns their count.
    TSearchObject down(m_editor, Options(false, true, false), false, m_tree, {}, "help");
    EXPECT_EQ(down.SearchProject(), 7);
    EXPECT_EQ(Lines(down), (QStringList{
                               "... in topic \"Chapter\" at Line: 1 - Column: 1",
                               "... in topic \"Chapter\" at Line: 1 - Column: 14",
                               "... in topic \"Child\" at Line: 2 - Column: 6",
                               "... in topic \"Child\" at Line: 2 - Column: 17",
                               "... in topic \"After link\" at Line: 1 - Column: 1",
                               "... in topic \"After link\" at Line: 3 - Column: 1",
                               "... in topic \"After link\" at Line: 3 - Column: 9",
                           }))
        << "links are passed over, not stopped at";

    // Upward, the engine visits rows in reverse and searches each topic from its end, so the
    // result list is the downward one reversed.
    TSearchObject up(m_editor, Options(false, false, false), false, m_tree, {}, "help");
    EXPECT_EQ(up.SearchProject(), 7);
    QStringList reversed = Lines(down);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Lines(up), reversed);

    // With case and whole words on, only Chapter's "help", Child's final "help" and After link's
    // two standalone ones remain.
    TSearchObject words(m_editor, Options(true, true, true), false, m_tree, {}, "help");
    EXPECT_EQ(words.SearchProject(), 4) << "case and whole words: not HELP nor helpful";
}

TEST_F(SearchEngine, ResultsNameTheRowAndThePlaceOfEachOccurrence)
{
    // "HELP" with default options matches any case, so the same seven hits come back. Each result
    // keeps its row, the node ID, and the start and length in the stored document.
    TSearchObject engine(m_editor, {}, false, m_tree, {}, "HELP");
    EXPECT_EQ(engine.SearchProject(), 7);
    for (const TSearchResultLine &line : engine.Results()) {
        const TTopicSearchResult &result = line.Result;
        ASSERT_TRUE(result.Row);
        EXPECT_EQ(result.NodeID, result.Row->Node()->ID());
        EXPECT_EQ(result.SelLength, 4);
        // Reloading the stored content and selecting SelStart to SelStart + 4 must give the found
        // word again, which ties the offsets to the stored document rather than to the editor.
        QTextDocument document;
        LoadDocumentStream(document, Topic(result.Row).Content());
        QTextCursor selection(&document);
        selection.setPosition(result.SelStart);
        selection.setPosition(result.SelStart + result.SelLength, QTextCursor::KeepAnchor);
        EXPECT_EQ(selection.selectedText().toLower(), QStringLiteral("help"))
            << line.Text.toStdString();
    }
}

TEST_F(SearchEngine, ReplaceAllRewritesTheTopicsThatHoldTheText)
{
    // Kept as bytes to prove that the topic flagged as without text is not rewritten at all.
    const QByteArray untouched = Topic(Row("Without text")).Content();
    // With the replace flag on, whole words and any case, "Help", "HELP" and each standalone
    // "help" become "guide" while "helpful" stays: 2 + 2 + 2 = 6.
    TSearchObject engine(m_editor, Options(false, true, true), true, m_tree, "guide", "help");
    EXPECT_EQ(engine.SearchProject(), 6);
    EXPECT_EQ(Content("Chapter"), QStringLiteral("guide for the guide viewer"));
    EXPECT_EQ(Content("Child"), QStringLiteral("No match here\nOpen guide, then guide."));
    EXPECT_EQ(Content("After link"), QStringLiteral("guide\n\nhelpful guide"));
    EXPECT_EQ(Topic(Row("Without text")).Content(), untouched);

    // Each occurrence is where it was when found: after the ones before it
    // were replaced, going down.
    EXPECT_EQ(engine.Results()[1].Text, QStringLiteral("... in topic \"Chapter\" at Line: 1 - "
                                                       "Column: 15"));
    // Chapter's second "help" started at 13. The "Help" before it became "guide", one character
    // longer, so it was found at 14, which is column 15.
    EXPECT_EQ(engine.Results()[1].Result.SelStart, 14);
}

TEST_F(SearchEngine, ReplacingGoesOnFromTheTextAsItIsAfterEachReplacement)
{
    // Each case runs one replace-all on a fresh topic and checks the count, the resulting text and
    // the place reported for each occurrence.
    struct Case
    {
        const char *name;
        QStringList paragraphs;
        const char *find, *replace;
        bool down, wholeWord;
        int count;
        const char *text;
        QStringList places; // line:column of each occurrence when it was found
    };
    const Case cases[] = {
        {"a replacement before a whole word", {"--"}, "-", "x", true, true, 1, "x-", {"1:1"}},
        {"a replacement after a whole word", {"--"}, "-", "x", false, true, 1, "-x", {"1:2"}},
        {"growing text moves what follows",
         {"ab ab", "ab"},
         "ab",
         "abc",
         true,
         false,
         3,
         "abc abc\nabc",
         {"1:1", "1:5", "2:1"}},
        {"a replacement that holds the found text",
         {"aa"},
         "a",
         "aa",
         true,
         false,
         2,
         "aaaa",
         {"1:1", "1:3"}},
        {"line ends make paragraphs",
         {"one two one", "one"},
         "one",
         "1\n2",
         true,
         false,
         3,
         "1\n2 two 1\n2\n1\n2",
         {"1:1", "2:7", "4:1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case topic is added under the project and deleted at the end of the loop, so every
        // case starts from the same tree.
        TTocRow *row = Add(nullptr, "Case", Document(c.paragraphs));
        TSearchObject engine(m_editor, Options(true, c.down, c.wholeWord), true, m_tree, c.replace,
                             c.find);
        // SearchCurrent searches only the given row and returns the number of hits, which here are
        // replacements.
        EXPECT_EQ(engine.SearchCurrent(row), c.count);
        EXPECT_EQ(Text(Topic(row).Content()), QString::fromUtf8(c.text));
        QStringList places;
        // Cuts "Line: 2 - Column: 7" down to "2:7" for comparison.
        for (const TSearchResultLine &line : engine.Results())
            places << line.Text.section(QStringLiteral("Line: "), 1)
                          .replace(QStringLiteral(" - Column: "), QStringLiteral(":"));
        EXPECT_EQ(places, c.places);
        m_tree.DeleteRow(row);
    }
}

TEST_F(SearchEngine, TextOutsideAnyCodePageIsSearchedAsTyped)
{
    TTocRow *row = Add(nullptr, "Wide", Document({"Tokyo \u6771\u4EAC ?? Gr\u00FC\u00DFe"}));
    for (const auto &[what, column] :
         {std::pair{"\u6771\u4EAC", 7}, std::pair{"??", 10}, std::pair{"gr\u00FC\u00DFe", 13}}) {
        TSearchObject engine(m_editor, {}, false, m_tree, {}, QString::fromUtf8(what));
        EXPECT_EQ(engine.SearchCurrent(row), 1) << what;
        // SearchResultText builds the same line the engine reports, from the caption and a line
        // and column pair.
        EXPECT_EQ(engine.Results().at(0).Text, SearchResultText("Wide", {1, column}));
    }
}

TEST_F(SearchEngine, AnEmptyReplacementDeletesEveryOccurrence)
{
    // Upward with no replacement text, both occurrences in Chapter are removed and the spaces
    // around them stay, which is why " for the  viewer" has a double space.
    TSearchObject engine(m_editor, Options(false, false, false), true, m_tree, {}, "help");
    EXPECT_EQ(engine.SearchCurrent(Row("Chapter")), 2);
    EXPECT_EQ(Content("Chapter"), QStringLiteral(" for the  viewer"));
    EXPECT_EQ(Content("Child"), QStringLiteral("No match here\nOpen HELP, then help."))
        << "only the current topic";
}

TEST_F(SearchEngine, CurrentTopicSearchIgnoresRowsWithoutATopicWithText)
{
    // None of the first five rows holds a topic with readable text: a link, the project, a topic
    // flagged without text, an unreadable stream and an empty one. None of them counts anything.
    TSearchObject engine(m_editor, {}, false, m_tree, {}, "help");
    EXPECT_EQ(engine.SearchCurrent(Row("Web")), 0);
    EXPECT_EQ(engine.SearchCurrent(Row("Project")), 0);
    EXPECT_EQ(engine.SearchCurrent(Row("Without text")), 0);
    EXPECT_EQ(engine.SearchCurrent(Row("Broken")), 0);
    EXPECT_EQ(engine.SearchCurrent(Row("Blank")), 0);
    EXPECT_EQ(engine.SearchCurrent(Row("Child")), 2);
    // Only Child's two hits are in the results, so the calls that found nothing added no lines.
    EXPECT_EQ(engine.Results().size(), 2u);
}

TEST_F(SearchEngine, ProgressIsReportedForEveryRow)
{
    TSearchObject engine(m_editor, {}, false, m_tree, {}, "help");
    QList<QList<int>> calls;
    // Called with the engine, the 1-based row number, the running count of hits and the total
    // number of rows.
    engine.SetOnProgress([&](TSearchObject &sender, int position, int found, int total) {
        EXPECT_EQ(&sender, &engine);
        calls << QList<int>{position, found, total};
    });
    engine.SearchProject();
    // There is one call per row, eight in all, including the project and link rows. The count
    // rises to 2 after Chapter, to 4 after Child and to 7 after After link.
    EXPECT_EQ(calls, (QList<QList<int>>{{1, 0, 8},
                                        {2, 2, 8},
                                        {3, 4, 8},
                                        {4, 4, 8},
                                        {5, 7, 8},
                                        {6, 7, 8},
                                        {7, 7, 8},
                                        {8, 7, 8}}));
}

TEST_F(SearchEngine, ReadingTheStoredTextFindsWhatTheBuiltDocumentFinds)
{
    // Replacing a text by itself builds each document and searches it there;
    // finding alone reads the stored text.
    QTextDocument rich;
    // BuildRichDocument fills a document with formatted content, and the appended text adds a
    // no-break space and a capitalised word to compare both readings on.
    BuildRichDocument(rich);
    QTextCursor cursor(&rich);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" the\u00A0end, THE end"));
    Add(nullptr, "Rich", SaveDocumentStream(rich));
    // "e" runs without whole words and the other patterns with them, each in both directions.
    // Replacing a pattern by itself leaves the text unchanged, so the two engines must report
    // identical counts, places and offsets.
    for (const char *what : {"e", "the", "a", "end"}) {
        for (const bool down : {true, false}) {
            SCOPED_TRACE(std::string(what) + (down ? " down" : " up"));
            const TSearchOptions options = Options(false, down, std::string(what) != "e");
            TSearchObject finding(m_editor, options, false, m_tree, {}, what);
            TSearchObject replacing(m_editor, options, true, m_tree, what, what);
            EXPECT_EQ(finding.SearchCurrent(Row("Rich")), replacing.SearchCurrent(Row("Rich")));
            ASSERT_EQ(finding.Results().size(), replacing.Results().size());
            for (size_t i = 0; i < finding.Results().size(); ++i) {
                EXPECT_EQ(finding.Results()[i].Text, replacing.Results()[i].Text);
                EXPECT_EQ(finding.Results()[i].Result.SelStart,
                          replacing.Results()[i].Result.SelStart);
            }
        }
    }
}

TEST_F(SearchEngine, DefaultFontReachesOnlyTheTopicsThatDiffer)
{
    TFVTFont font;
    font.SetName(QStringLiteral("Verdana"));
    font.SetSize(11);
    QTextDocument styled;
    SetTextStyle0(styled, font);
    Add(nullptr, "Styled", SaveDocumentStream(styled));
    const QByteArray styledBefore = Topic(Row("Styled")).Content();

    // The find text is empty because applying the default font does not search.
    TSearchObject engine(m_editor, {}, false, m_tree, {}, {});
    QList<int> changedSoFar;
    // Here the third progress argument is recorded as the running count of changed topics.
    engine.SetOnProgress([&](TSearchObject &, int, int changed, int) { changedSoFar << changed; });
    // Chapter, Child, After link, Without text, Blank; not the unreadable
    // one nor the one that has the font already.
    EXPECT_EQ(engine.ApplyDefaultFont(font), 5);
    // There is one value per row, nine rows now that Styled is added. The count stays at 2 across
    // Web, at 4 across Broken and at 5 across Styled.
    EXPECT_EQ(changedSoFar, (QList<int>{0, 1, 2, 2, 3, 4, 4, 5, 5}));
    // Styled already uses this font, so its stored bytes are left as they were.
    EXPECT_EQ(Topic(Row("Styled")).Content(), styledBefore);
    QTextDocument chapter;
    LoadDocumentStream(chapter, Topic(Row("Chapter")).Content());
    // The font change keeps the text and makes the document's style 0 equal to the given font.
    EXPECT_EQ(TextStyle0(chapter), font);
    EXPECT_EQ(chapter.toPlainText(), QStringLiteral("Help for the help viewer"));
}
