#include "model/u_tocedits.h"

#include "model/u_nodes.h"
#include "model/u_tocqueries.h"
#include "model/u_toctree.h"
#include "util/u_utils.h"

#include <algorithm>
#include <memory>

namespace {

bool IsTopLevel(const TTocRow *row)
{
    return row->Parent() == nullptr;
}

// The rows of Source's subtree in TOC order, taken before anything is
// added, so a copy into its own subtree does not copy itself again.
std::vector<const TTocRow *> SubtreeRows(const TTocRow &source)
{
    std::vector<const TTocRow *> rows{&source};
    for (const TTocRow *row = source.Next(); row && source.Contains(row); row = row->Next())
        rows.push_back(row);
    return rows;
}

std::unique_ptr<TBaseNode> CopyOfNode(const TBaseNode &source, TTakenTopicIDs &taken)
{
    std::unique_ptr<TBaseNode> copy = DuplicateNode(source);
    const auto *sourceTopic = dynamic_cast<const TTopicNode *>(&source);
    if (auto *topic = dynamic_cast<TTopicNode *>(copy.get()); topic && sourceTopic) {
        // The context number is worked out first: it may fail, and then
        // the topic ID is not taken for nothing.
        const QString contextNb = sourceTopic->ContextNb().isEmpty()
                                      ? QString()
                                      : taken.TakeContextNb(sourceTopic->ContextNb());
        topic->SetTopicID(taken.TakeTopicID(sourceTopic->TopicID()));
        topic->SetContextNb(contextNb);
    }
    return copy;
}

// Copies Source's subtree into a tree of its own, whose one top-level row
// the caller takes.
void BuildCopy(TTocTree &scratch, const TTocRow &source, TTakenTopicIDs &taken)
{
    // The copy of each source row's parent, by depth below Source.
    std::vector<TTocRow *> parents;
    const int top = source.Level();
    for (const TTocRow *row : SubtreeRows(source)) {
        const int depth = row->Level() - top;
        parents.resize(size_t(depth));
        TTocRow *parent = depth == 0 ? nullptr : parents.back();
        parents.push_back(scratch.AddChild(parent, CopyOfNode(*row->Node(), taken)));
    }
}

// The index at which Row stands among Place's parent's children once it has
// left its own place, for a place counted while Row is still there.
int IndexOnceMoved(const TTocRow *row, TRowPlace place)
{
    if (place.index >= 0 && row->Parent() == place.parent && row->Index() < place.index)
        return place.index - 1;
    return place.index;
}

// Where the next of several rows goes: the first goes to Target, each later
// one directly after the one placed before it (Previous).
TRowPlace PlaceFor(TRowTarget target, const TTocRow *previous)
{
    if (previous)
        return {previous->Parent(), previous->Index() + 1};
    switch (target.position) {
    case TRowTarget::Before:
        return {target.row->Parent(), target.row->Index()};
    case TRowTarget::After:
        return {target.row->Parent(), target.row->Index() + 1};
    case TRowTarget::Into:
        break;
    }
    return {target.row, -1};
}

bool IsValidTarget(const TRowTarget &target)
{
    return target.row && (target.position == TRowTarget::Into || !IsTopLevel(target.row));
}

} // namespace

TRowPlace NewRowPlace(TTocRow *focused, TTocRow *projectRow, TInsertMode mode)
{
    if (!focused || focused == projectRow)
        return {projectRow, -1};
    switch (mode) {
    case TInsertMode::Before:
        return {focused->Parent(), focused->Index()};
    case TInsertMode::After:
        return {focused->Parent(), focused->Index() + 1};
    case TInsertMode::Child:
        return {focused, -1};
    case TInsertMode::End:
        break;
    }
    return {focused->Parent(), -1};
}

bool CanMoveRow(const TTocRow *row, TRowMove move)
{
    if (!row || IsTopLevel(row))
        return false;
    switch (move) {
    case TRowMove::Up:
        return row->PrevSibling() != nullptr;
    case TRowMove::Down:
        return row->NextSibling() != nullptr;
    case TRowMove::Left:
        return row->Level() > 1;
    case TRowMove::Right:
        return row->PrevSibling() != nullptr;
    }
    return false;
}

bool MoveRow(TTocTree &tree, TTocRow *row, TRowMove move)
{
    if (!CanMoveRow(row, move))
        return false;
    switch (move) {
    case TRowMove::Up:
        return tree.MoveRow(row, row->Parent(), row->Index() - 1);
    case TRowMove::Down:
        return tree.MoveRow(row, row->Parent(), row->Index() + 1);
    case TRowMove::Left: {
        TTocRow *parent = row->Parent();
        return tree.MoveRow(row, parent->Parent(), parent->Index() + 1);
    }
    case TRowMove::Right: {
        TTocRow *previous = row->PrevSibling();
        return tree.MoveRow(row, previous, previous->ChildCount());
    }
    }
    return false;
}

bool TocOrderLess(const TTocRow *a, const TTocRow *b)
{
    const auto path = [](const TTocRow *row) {
        std::vector<int> indexes;
        for (; row; row = row->Parent())
            indexes.push_back(row->Index());
        std::reverse(indexes.begin(), indexes.end());
        return indexes;
    };
    return path(a) < path(b);
}

std::vector<TTocRow *> TopmostRows(std::vector<TTocRow *> selection)
{
    std::erase_if(selection, [](const TTocRow *row) { return !row || IsTopLevel(row); });
    // In TOC order a row comes before every row of its subtree, so a row
    // inside the subtree of the last row kept is left out.
    std::sort(selection.begin(), selection.end(), TocOrderLess);
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    std::vector<TTocRow *> topmost;
    for (TTocRow *row : selection)
        if (topmost.empty() || !topmost.back()->Contains(row))
            topmost.push_back(row);
    return topmost;
}

std::vector<TTocRow *> MoveRowsTo(TTocTree &tree, const std::vector<TTocRow *> &rows,
                                  TRowTarget target)
{
    std::vector<TTocRow *> moved;
    if (!IsValidTarget(target))
        return moved;
    for (TTocRow *row : rows) {
        // Placing a row beside itself leaves it where it is, and it becomes
        // the place the rows after it follow.
        if (row == target.row && target.position != TRowTarget::Into) {
            moved.push_back(row);
            continue;
        }
        const TRowPlace place = PlaceFor(target, moved.empty() ? nullptr : moved.back());
        if (row->Contains(place.parent) || IsTopLevel(row))
            continue;
        if (tree.MoveRow(row, place.parent, IndexOnceMoved(row, place)))
            moved.push_back(row);
    }
    return moved;
}

std::vector<TTocRow *> CopyRowsTo(TTocTree &tree, const std::vector<TTocRow *> &rows,
                                  TRowTarget target)
{
    std::vector<TTocRow *> copies;
    if (!IsValidTarget(target))
        return copies;
    TTakenTopicIDs taken(tree);
    for (const TTocRow *row : rows) {
        // Built aside and then inserted whole: views see one new row.
        TTocTree scratch;
        BuildCopy(scratch, *row, taken);
        const TRowPlace place = PlaceFor(target, copies.empty() ? nullptr : copies.back());
        copies.push_back(
            tree.InsertRow(place.parent, place.index, scratch.TakeRow(scratch.FirstRow())));
    }
    return copies;
}

TTakenTopicIDs::TTakenTopicIDs(const TTocTree &tree)
{
    tree.IterateSubtree(nullptr, [this](TTocRow &row) {
        if (const auto *topic = dynamic_cast<const TTopicNode *>(row.Node()))
            Note(*topic);
        return false;
    });
}

void TTakenTopicIDs::Note(const TTopicNode &topic)
{
    m_topicIDs.insert(AsciiUpperCase(topic.TopicID()));
    TakeContextNbText(topic.ContextNb());
}

void TTakenTopicIDs::TakeContextNbText(const QString &contextNb)
{
    m_contextNbs.insert(AsciiUpperCase(contextNb));
    bool isNumber = false;
    const qint64 value = contextNb.toLongLong(&isNumber);
    if (isNumber && QString::number(value) == contextNb)
        m_numbers.insert(value);
}

QString TTakenTopicIDs::TakeTopicID(const QString &wanted)
{
    const QString base = TopicIDBase(wanted);
    QString candidate = base;
    if (m_topicIDs.contains(AsciiUpperCase(candidate))) {
        int n = qMax(2, m_nextSuffix.value(base));
        while (m_topicIDs.contains(AsciiUpperCase(candidate = TopicIDCandidate(base, n))))
            ++n;
        m_nextSuffix.insert(base, n + 1);
    }
    m_topicIDs.insert(AsciiUpperCase(candidate));
    return candidate;
}

qint64 TTakenTopicIDs::FirstFreeNumber(qint64 value)
{
    std::vector<qint64> passed;
    while (m_numbers.contains(value)) {
        passed.push_back(value);
        value = m_searchFrom.value(value, value + 1);
    }
    // The next search from any of them can start where this one ended.
    for (const qint64 number : passed)
        m_searchFrom.insert(number, value);
    return value;
}

QString TTakenTopicIDs::TakeContextNb(const QString &wanted)
{
    const QString digits = ContextNbDigits(wanted);
    const qint64 value = ContextNbValue(digits);
    const QString contextNb = m_contextNbs.contains(AsciiUpperCase(digits))
                                  ? QString::number(FirstFreeNumber(value + 1))
                                  : digits;
    TakeContextNbText(contextNb);
    return contextNb;
}
