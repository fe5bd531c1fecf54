// The project check: one walk over the whole project that finds what would
// be broken in the help it makes — links that lead nowhere, anchors that are
// gone, keywords pointing at topics that are gone, unknown variables,
// pictures that cannot be shown, bad web addresses, a missing default topic
// and topic IDs or context numbers used twice. Each problem names the node it
// sits in and, inside a topic's document, the position of the offending
// item, so the author can be taken there.
#pragma once

#include <QString>

#include <vector>

class TBaseNode;
class TOutputLog;
class TProject;

enum class TProblemKind {
    LinkToMissingTopic,
    LinkToLinkNode,
    LinkToEmptyTopic,
    LinkToMissingAnchor,
    NavigationToNothing,
    NavigationToEmptyTopic,
    UnknownLinkTarget,
    UnknownVariable,
    UndecodablePicture,
    UnreadableDocument,
    KeywordToMissingTopic,
    KeywordToEmptyTopic,
    UnreadableKeywordIndex,
    InvalidAddress,
    MissingDefaultTopic,
    EmptyDefaultTopic,
    DuplicateID,
    DuplicateTopicID,
    DuplicateContextNb,
};

// The kind of node a problem sits in.
enum class TProblemPlace { Topic, Link, Project };

struct TProjectProblem
{
    TProblemKind Kind;
    TProblemPlace Place;
    // The node the problem sits in: a topic, a link node or the project node.
    // Once the tree may have changed, look for a row holding this node
    // (compare, never dereference), and failing that for its ID.
    const TBaseNode *Node = nullptr;
    QString NodeID;
    QString Caption;
    // Empty for a node that is no topic, and for a topic without one.
    QString TopicID;
    // The offending item's position in the topic's document; -1 when the
    // problem is not inside a document.
    int Position = -1;
    // What is wrong, naming the offending text ("the link "see here" leads
    // to a topic that does not exist"); starts in lower case, no full stop.
    QString What;

    bool operator==(const TProjectProblem &) const = default;
};

// Every problem of the project: the nodes' in table-of-contents order (in a
// document, in the order of the document), then the keyword index's.
std::vector<TProjectProblem> CheckProject(const TProject &project);

// Where a problem sits, for a person: Topic "Caption" (TopicID), Link
// "Caption" or Project "Caption".
QString ProblemPlace(const TProjectProblem &problem);
// The problem as a log entry's text: " <place>: <what>."
QString ProblemLogText(const TProjectProblem &problem);
// The problem as one line for editors and build servers:
// "warning: <file>: <topic ID>: <what>", the caption standing in for a
// missing topic ID.
QString ProblemLine(const QString &projectFile, const TProjectProblem &problem);

// Runs the check alone, on the project with the active frame's edits, and
// writes its course into Log: the heading, a warning entry per problem and
// the verdict. Returns the problems.
std::vector<TProjectProblem> RunProjectCheck(TProject &project, TOutputLog &log);
