// Editing the table of contents: where a new row goes, moving a row among
// its neighbours, and moving or copying whole subtrees to another place,
// copies getting IDs, topic IDs and context numbers of their own. Tree work
// only, without widgets: the window's commands, its clipboard and drag and
// drop all go through these rules.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

class TTocRow;
class TTocTree;
class TTopicNode;

// Where the insert commands put a new row, relative to the focused row.
enum class TInsertMode {
    End,    // at the end of the focused row's level
    Before, // directly before it
    After,  // directly after it
    Child,  // as its last child
};

// A place among a parent's children; Index -1 appends.
struct TRowPlace
{
    TTocRow *parent = nullptr;
    int index = -1;
};

// Where a new row goes for Mode. Without a focused row, or with the project's
// row focused, always the end of the project's children.
TRowPlace NewRowPlace(TTocRow *focused, TTocRow *projectRow, TInsertMode mode);

enum class TRowMove {
    Up,    // before its previous sibling
    Down,  // after its next sibling
    Left,  // after its parent, as the parent's next sibling
    Right, // as the last child of its previous sibling
};

// A top-level row (the project's) never moves; the others as their place allows.
bool CanMoveRow(const TTocRow *row, TRowMove move);
// Moves Row with its subtree when CanMoveRow allows; true when it moved.
bool MoveRow(TTocTree &tree, TTocRow *row, TRowMove move);

// True when A comes before B in TOC order (depth-first, a row before its
// children).
bool TocOrderLess(const TTocRow *a, const TTocRow *b);

// The rows of a selection that travel on their own, in TOC order: top-level
// rows (the project's) and rows inside another selected row's subtree are
// left out, the latter travelling with that subtree.
std::vector<TTocRow *> TopmostRows(std::vector<TTocRow *> selection);

// A place relative to an existing row, where moved or copied rows go.
struct TRowTarget
{
    enum TPosition { Before, Into, After };
    TTocRow *row = nullptr;
    TPosition position = Into;
};

// Moves Rows (as TopmostRows gives them) with their subtrees to Target,
// keeping their order. A row is never moved into its own subtree, nor beside
// a top-level row; such a row stays where it is. Returns the rows that moved.
std::vector<TTocRow *> MoveRowsTo(TTocTree &tree, const std::vector<TTocRow *> &rows,
                                  TRowTarget target);

// Copies Rows with their subtrees to Target, keeping their order, and returns
// the new top rows. Every copy is a fresh node of its source's class with a
// new ID; a topic's TopicID is made free with UniqueTopicID and a non-empty
// ContextNb with UniqueContextNb, against the whole tree and the copies made
// before it, so a copy of Intro becomes Intro2.
std::vector<TTocRow *> CopyRowsTo(TTocTree &tree, const std::vector<TTocRow *> &rows,
                                  TRowTarget target);

// The topic IDs and context numbers a tree uses, gathered in one walk, so
// that many new topics get free ones without a search of the tree each.
class TTakenTopicIDs
{
public:
    explicit TTakenTopicIDs(const TTocTree &tree);

    // UniqueTopicID and UniqueContextNb against the taken ones; the result
    // counts as taken from then on.
    QString TakeTopicID(const QString &wanted);
    QString TakeContextNb(const QString &wanted);

private:
    void Note(const TTopicNode &topic);
    void TakeContextNbText(const QString &contextNb);
    // The smallest number from Value on that is not taken.
    qint64 FirstFreeNumber(qint64 value);

    // Upper-cased, as topic IDs and context numbers are compared.
    QSet<QString> m_topicIDs;
    QSet<QString> m_contextNbs;
    // Where counting goes on for a base, once its lower suffixes are taken:
    // nothing is freed while IDs are taken, so they stay taken.
    QHash<QString, int> m_nextSuffix;
    // The context numbers written as plain numbers ("12", not "012"), the
    // only ones counting can meet, and for a taken number a number from
    // which the search for a free one may go on.
    QSet<qint64> m_numbers;
    QHash<qint64, qint64> m_searchFrom;
};
