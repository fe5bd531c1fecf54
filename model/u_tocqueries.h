// The questions the project asks of its table of contents: finding nodes,
// stepping from topic to topic, and handing out free topic IDs and context
// numbers.
#pragma once

#include "util/u_error.h"

#include <QHash>
#include <QString>

#include <functional>

class TBaseNode;
class TTocRow;
class TTocTree;
class TTopicNode;

// A text that should hold a number does not; the message names the text.
class EConvertError : public EFolivantError
{
public:
    using EFolivantError::EFolivantError;
};

// Queries over a tree. Start is the row whose subtree is searched (the row
// itself included), or none for the whole tree; every walk goes in TOC order
// and the topic queries pass over every node that is not a topic.
// The candidates UniqueTopicID tries, for callers that keep their own
// record of the taken IDs: the base (Wanted's ASCII letters and digits, at
// most 30 of them), then the base ending in 2, 3, ...
QString TopicIDBase(const QString &wanted);
QString TopicIDCandidate(const QString &base, int n);
// Where UniqueContextNb starts counting: Wanted's digits ("0" without any)
// and their value, which fails with EConvertError beyond a signed 32-bit
// number.
QString ContextNbDigits(const QString &wanted);
qint64 ContextNbValue(const QString &digits);

// The answers of the whole-tree lookups, taken from a tree as it stands in
// one walk: runs that ask thousands of them (an export resolving every link
// of every page, the project check) then pay once.
class TTocIndex
{
public:
    explicit TTocIndex(const TTocTree &tree);

    TBaseNode *FindNodeByID(const QString &id) const;
    TTopicNode *LastTopic() const { return m_lastTopic; }

private:
    // Keyed by the ASCII upper-cased ID, the first node in TOC order.
    QHash<QString, TBaseNode *> m_byID;
    TTopicNode *m_lastTopic = nullptr;
};

class TTocQueries
{
public:
    explicit TTocQueries(TTocTree &tree) : m_tree(&tree) {}

    TTocTree &Tree() const { return *m_tree; }

    // The first node whose ID equals ID without regard to ASCII case.
    TBaseNode *FindNodeByID(const QString &id, TTocRow *start = nullptr) const;
    TTopicNode *FirstTopic(TTocRow *start = nullptr) const;
    // The first topic with text, the first that has a page of its own.
    TTopicNode *FirstTopicWithText(TTocRow *start = nullptr) const;
    TTopicNode *LastTopic(TTocRow *start = nullptr) const;
    // The nearest topic after (Forward) or before Row: among its siblings
    // with SameLevel, otherwise in TOC order.
    TTopicNode *AdjacentTopic(const TTocRow *row, bool forward, bool sameLevel) const;
    // The node of Row's parent when that is a topic.
    TTopicNode *ParentTopic(const TTocRow *row) const;
    // True when an empty topic (one without a page of its own) has no children.
    bool HasChildlessEmptyTopic(TTocRow *start = nullptr) const;
    // Topic IDs and context numbers are compared after ASCII upper-casing.
    bool IsTopicIDFree(const QString &topicID, TTocRow *start = nullptr) const;
    bool IsContextNbFree(const QString &contextNb, TTocRow *start = nullptr) const;
    // A topic ID free in the whole tree: Wanted's ASCII letters and digits,
    // at most 30 of them, followed by 2, 3, ... while that is taken.
    QString UniqueTopicID(const QString &wanted) const;
    // A context number free in the whole tree: Wanted's digits, counted up
    // while taken. Fails with EConvertError when the digits exceed a signed
    // 32-bit number.
    QString UniqueContextNb(const QString &wanted) const;

private:
    friend class TTocIndexScope;

    // The first topic of Start's subtree that Matches accepts.
    TTopicNode *FindTopic(TTocRow *start,
                          const std::function<bool(const TTopicNode &)> &matches) const;

    TTocTree *m_tree;
    // Answers whole-tree lookups while a TTocIndexScope lives.
    mutable const TTocIndex *m_index = nullptr;
};

// While it lives, the whole-tree lookups of Queries (FindNodeByID and
// LastTopic without a start row) are answered from an index of the tree as
// it stood when the scope began, so the tree must not change meanwhile. The
// index is only read: threads may ask at the same time.
class TTocIndexScope
{
public:
    explicit TTocIndexScope(const TTocQueries &queries);
    ~TTocIndexScope();
    TTocIndexScope(const TTocIndexScope &) = delete;
    TTocIndexScope &operator=(const TTocIndexScope &) = delete;

private:
    const TTocQueries &m_queries;
    const TTocIndex *m_outer;
    TTocIndex m_index;
};
