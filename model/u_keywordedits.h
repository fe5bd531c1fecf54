// Editing the keyword tree the way the topic editor's keyword panel does:
// keywords inserted or linked for the topic being edited, unlinked, renamed,
// deleted, moved and copied with names kept unique among siblings, siblings
// kept in order, and the rows the topic filter leaves visible. Tree work only,
// without widgets, so every rule is tested here.
//
// Keywords are Unicode text. Two keywords are the same when they differ only
// in letter case, in any script; siblings are ordered with only ASCII letters
// folded, the rest by code unit.
#pragma once

#include "model/u_keywordtree.h"

#include <QSet>
#include <QString>

#include <vector>

bool SameKeyword(const QString &a, const QString &b);
// The order of sibling keywords.
bool KeywordLess(const QString &a, const QString &b);

// The fixed first row that holds every keyword; it is no keyword itself.
bool IsHeadRow(const TKeywordTree &tree, const TKeywordRow *row);
// Gives a tree that has no row at all its head row (a stream may hold none).
void EnsureHeadRow(TKeywordTree &tree);

// The child of Parent (none: the top level) whose keyword is the same as
// Text; none when there is no such child.
TKeywordRow *FindKeyword(const TKeywordTree &tree, const TKeywordRow *parent, const QString &text);

// A keyword is linked to a topic when its topic list holds the topic's ID.
bool IsLinked(const TKeywordRow &row, const QString &topic);
// Appends Topic to the keyword's topics.
void LinkKeyword(TKeywordTree &tree, TKeywordRow *row, const QString &topic);
// Removes the first occurrence of Topic from the keyword's topics.
void UnlinkKeyword(TKeywordTree &tree, TKeywordRow *row, const QString &topic);
// True when some topic other than Topic is linked to the keyword (a topic
// linked twice counts twice).
bool UsedByOtherTopics(const TKeywordRow &row, const QString &topic);

// Where a new keyword goes, relative to the focused row.
enum class TKeywordLevel {
    Current, // beside the focused keyword
    Child,   // below the focused row
};

struct TKeywordInsertion
{
    enum TOutcome {
        Empty,         // the text holds nothing but spaces: nothing changed
        AlreadyLinked, // the level has the keyword, linked to the topic already
        Linked,        // the level had the keyword: it is now linked to the topic
        Created,       // a new keyword, linked to the topic
    };
    TOutcome outcome = Empty;
    TKeywordRow *row = nullptr; // the keyword of the level, if any
};

// Inserts the trimmed Text for Topic. The level is the head row's children,
// or, with a keyword focused, its children (Child) or its siblings
// (Current). A keyword the level already has is linked instead of made
// twice; a new one is appended and the level sorted.
TKeywordInsertion InsertKeyword(TKeywordTree &tree, TKeywordRow *focused, TKeywordLevel level,
                                const QString &text, const QString &topic);

// Gives a keyword the trimmed Text; refused (false, nothing changed) for the
// head row, an empty text, or a text that a row of the level, the keyword
// itself included, already has.
bool RenameKeyword(TKeywordTree &tree, TKeywordRow *row, const QString &text);

// Sorts Parent's children (none: the top level) by KeywordLess.
void SortKeywords(TKeywordTree &tree, TKeywordRow *parent);
// Sorts the children of every row.
void SortKeywordTree(TKeywordTree &tree);

// Name, or Name followed by 1, 2, ...: the first that no row among Row's
// siblings, Row itself included, has.
QString UniqueKeyword(const TKeywordTree &tree, const TKeywordRow *row, const QString &name);

// A place relative to a row, where dragged keywords go.
enum class TKeywordDrop { Before, Into, After };

// The rows of a selection that travel on their own, in tree order: the head
// row and rows inside another selected row's subtree are left out.
std::vector<TKeywordRow *> TopmostKeywords(const TKeywordTree &tree,
                                           std::vector<TKeywordRow *> selection);
// Keywords may go into any row, and beside any row but the head row.
bool CanDropKeywords(const TKeywordTree &tree, const TKeywordRow *target, TKeywordDrop place);
// Moves Rows (as TopmostKeywords gives them) to the place; a row is not
// moved into its own subtree. A moved keyword keeps its name unless a new
// sibling has it, and is then numbered (Alpha2 beside an Alpha). Returns the
// rows that moved.
std::vector<TKeywordRow *> MoveKeywordsTo(TKeywordTree &tree,
                                          const std::vector<TKeywordRow *> &rows,
                                          TKeywordRow *target, TKeywordDrop place);
// Copies Rows with their subtrees and topics to the place. Each copy is
// numbered from 1 (Alpha1, Alpha2, ...), wherever it goes. Returns the copies.
std::vector<TKeywordRow *> CopyKeywordsTo(TKeywordTree &tree,
                                          const std::vector<TKeywordRow *> &rows,
                                          TKeywordRow *target, TKeywordDrop place);

// The rows the topic filter shows: the head row, every keyword linked to
// Topic and every keyword above one.
QSet<const TKeywordRow *> RowsShownForTopic(const TKeywordTree &tree, const QString &topic);
