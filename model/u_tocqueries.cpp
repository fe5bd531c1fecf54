/*
 * Answers questions about the table of contents by walking TTocTree::IterateSubtree with a
 * predicate and turning the row where the walk stopped back into a node. A TTocIndexScope builds a
 * TTocIndex in one full walk and installs it in the queries' mutable m_index pointer. While it is
 * installed, FindNodeByID and LastTopic without a start row read from it instead of walking. When
 * the scope ends, the pointer it replaced is put back, so scopes nest in last-in, first-out order.
 * Unique topic IDs and context numbers come from a TTakenTopicIDs built over the whole tree on
 * each call.
 */
#include "model/u_tocqueries.h"

#include "model/u_nodes.h"
#include "model/u_tocedits.h"
#include "model/u_toctree.h"
#include "util/u_utils.h"

namespace {

// Caps both the base and each numbered candidate. For example, a 30-character base with n = 12
// keeps 28 characters plus "12", which is 30 again.
constexpr int MaxTopicIDLength = 30;

// A null row, a row without a node and a row holding any other node kind all give null, because
// dynamic_cast yields null for them.
TTopicNode *TopicOf(const TTocRow *row)
{
    return row ? dynamic_cast<TTopicNode *>(row->Node()) : nullptr;
}

// Only the ASCII ranges pass, so accented letters and non-ASCII digits are dropped from topic IDs.
bool IsAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Keeps the characters Keep accepts, in their order; an empty text or one with no accepted
// character gives an empty string.
QString Filtered(const QString &text, bool (*keep)(QChar))
{
    QString result;
    for (QChar c : text)
        if (keep(c))
            result += c;
    return result;
}

} // namespace

TTopicNode *TTocQueries::FindTopic(TTocRow *start,
                                   const std::function<bool(const TTopicNode &)> &matches) const
{
    // The predicate only stops at topics, so converting the stopped row with TopicOf never turns a
    // match into null.
    return TopicOf(m_tree->IterateSubtree(start, [&](TTocRow &row) {
        const TTopicNode *topic = TopicOf(&row);
        return topic && matches(*topic);
    }));
}

TTocIndex::TTocIndex(const TTocTree &tree)
{
    // The visitor always returns false, so every row of the tree is indexed in one walk.
    tree.IterateSubtree(nullptr, [this](TTocRow &row) {
        if (TBaseNode *node = row.Node()) {
            const QString key = AsciiUpperCase(node->ID());
            // The first node in TOC order wins for an ID, the same node the walking FindNodeByID
            // would stop at.
            if (!m_byID.contains(key))
                m_byID.insert(key, node);
            // Overwritten for each topic, so after the walk it holds the last topic in TOC order.
            if (auto *topic = TopicOf(&row))
                m_lastTopic = topic;
        }
        return false;
    });
}

TBaseNode *TTocIndex::FindNodeByID(const QString &id) const
{
    // The key is upper-cased the same way as at build time; an absent key gives QHash's default, a
    // null pointer.
    return m_byID.value(AsciiUpperCase(id));
}

// Members initialise in declaration order, so m_outer captures the previous index before m_index
// is built and installed.
TTocIndexScope::TTocIndexScope(const TTocQueries &queries)
    : m_queries(queries), m_outer(queries.m_index), m_index(queries.Tree())
{
    // Installed only once the index is complete, so no lookup ever sees a half-built index.
    m_queries.m_index = &m_index;
}

TTocIndexScope::~TTocIndexScope()
{
    // Restores the outer scope's index, or none, so scopes must end in reverse order of creation.
    m_queries.m_index = m_outer;
}

TBaseNode *TTocQueries::FindNodeByID(const QString &id, TTocRow *start) const
{
    // A start row asks about one subtree only, which the whole-tree index cannot answer.
    if (m_index && !start)
        return m_index->FindNodeByID(id);
    // Compared in place: exporters look IDs up for every link of every page.
    const TTocRow *row = m_tree->IterateSubtree(start, [&](TTocRow &row) {
        // With equal lengths, a match at the start covers the whole ID, so no upper-cased copy is
        // made per row.
        return row.Node() && row.Node()->ID().size() == id.size() &&
               StartsWith(row.Node()->ID(), id, true);
    });
    return row ? row->Node() : nullptr;
}

TTopicNode *TTocQueries::FirstTopic(TTocRow *start) const
{
    return FindTopic(start, [](const TTopicNode &) { return true; });
}

TTopicNode *TTocQueries::FirstTopicWithText(TTocRow *start) const
{
    return FindTopic(start, [](const TTopicNode &topic) { return topic.TopicWithText(); });
}

// LastTopic with a start row gives the last topic of that subtree in TOC order, the start row
// included.
TTopicNode *TTocQueries::LastTopic(TTocRow *start) const
{
    if (m_index && !start)
        return m_index->LastTopic();
    TTopicNode *last = nullptr;
    // Never stops early; the last topic assigned is the answer.
    m_tree->IterateSubtree(start, [&](TTocRow &row) {
        if (TTopicNode *topic = TopicOf(&row))
            last = topic;
        return false;
    });
    return last;
}

TTopicNode *TTocQueries::AdjacentTopic(const TTocRow *row, bool forward, bool sameLevel) const
{
    for (const TTocRow *from = row; from;) {
        // Stepping with Next goes into children first, so a forward search without SameLevel finds
        // a topic among Row's own descendants before its later siblings.
        const TTocRow *candidate = forward ? (sameLevel ? from->NextSibling() : from->Next())
                                           : (sameLevel ? from->PrevSibling() : from->Previous());
        if (!candidate || candidate == row)
            return nullptr;
        if (TTopicNode *topic = TopicOf(candidate))
            return topic;
        // Rows that are not topics are passed over and the step repeats from them.
        from = candidate;
    }
    return nullptr;
}

TTopicNode *TTocQueries::ParentTopic(const TTocRow *row) const
{
    // Parent() hides the tree's root, so a top-level row has no parent topic.
    return row ? TopicOf(row->Parent()) : nullptr;
}

bool TTocQueries::HasChildlessEmptyTopic(TTocRow *start) const
{
    return m_tree->IterateSubtree(start, [](TTocRow &row) {
        const TTopicNode *topic = TopicOf(&row);
        return topic && !topic->TopicWithText() && row.ChildCount() == 0;
    }) != nullptr;
}

bool TTocQueries::IsTopicIDFree(const QString &topicID, TTocRow *start) const
{
    // Upper-cased once, so each visited topic only needs its own ID upper-cased.
    const QString wanted = AsciiUpperCase(topicID);
    return !FindTopic(
        start, [&](const TTopicNode &topic) { return AsciiUpperCase(topic.TopicID()) == wanted; });
}

bool TTocQueries::IsContextNbFree(const QString &contextNb, TTocRow *start) const
{
    const QString wanted = AsciiUpperCase(contextNb);
    return !FindTopic(start, [&](const TTopicNode &topic) {
        return AsciiUpperCase(topic.ContextNb()) == wanted;
    });
}

QString TopicIDBase(const QString &wanted)
{
    // Filtering comes before cutting, so the 30-character limit counts kept characters. For
    // example, "My Topic-1" gives "MyTopic1".
    return Filtered(wanted, IsAsciiLetterOrDigit).left(MaxTopicIDLength);
}

QString TopicIDCandidate(const QString &base, int n)
{
    const QString suffix = QString::number(n);
    // The base is shortened so the result never exceeds 30 characters. For example, base
    // "MyTopic1" with n = 2 gives "MyTopic12".
    return base.left(MaxTopicIDLength - suffix.size()) + suffix;
}

QString TTocQueries::UniqueTopicID(const QString &wanted) const
{
    // One walk gathers the taken IDs: asking the tree about each candidate
    // would walk it once per candidate.
    return TTakenTopicIDs(*m_tree).TakeTopicID(wanted);
}

QString ContextNbDigits(const QString &wanted)
{
    // For example, "A12b3" gives "123"; a text without ASCII digits gives "0".
    const QString digits =
        Filtered(wanted, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

qint64 ContextNbValue(const QString &digits)
{
    bool ok = false;
    // toInt parses into int, so any value beyond a signed 32-bit number sets ok to false even
    // though the result type is qint64. For example, "007" gives 7.
    const qint64 value = digits.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    return value;
}

QString TTocQueries::UniqueContextNb(const QString &wanted) const
{
    // A new topic asks for a free number from 0 on: asking the tree about
    // each number in turn would cost the square of the project's size.
    return TTakenTopicIDs(*m_tree).TakeContextNb(wanted);
}
