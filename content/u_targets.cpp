/*
 * Builds the target strings that hyperlinks carry, and reads them back. Each writer puts a kind
 * keyword first and its parameters after, then passes the list to WriteCommaText. ReadTarget
 * splits a target with ReadCommaText and fills a TLinkTarget according to the kind. ResolveTarget
 * turns a topic-link or navigation target into a topic node through the table-of-contents queries,
 * and uses the current row for the relative moves. One mode table serves both writing and reading,
 * so a mode name that is written can also be read back.
 */
#include "content/u_targets.h"

#include "content/u_commatext.h"
#include "model/u_nodes.h"
#include "model/u_tocqueries.h"
#include "model/u_toctree.h"
#include "util/u_utils.h"

namespace {

const QString KindTopicLink = QStringLiteral("TopicLink");
const QString KindNavigation = QStringLiteral("Navigation");
const QString KindURL = QStringLiteral("URLTopic");
const QString KindFileLink = QStringLiteral("FileLink");
const QString Sibling = QStringLiteral("sibling");
const QString Blank = QStringLiteral("blank");
const QString Relative = QStringLiteral("relative");
const QString MailTo = QStringLiteral("mailto:");

struct TModeName
{
    TNavigation mode;
    QString name;
};
// Both lookups scan this table. A mode missing from it has no name: NavigationModeName gives an
// empty string for it, and no target can name it.
const TModeName ModeNames[] = {
    {TNavigation::Default, QStringLiteral("default")},
    {TNavigation::First, QStringLiteral("first")},
    {TNavigation::Last, QStringLiteral("last")},
    {TNavigation::Parent, QStringLiteral("parent")},
    {TNavigation::Previous, QStringLiteral("previous")},
    {TNavigation::Next, QStringLiteral("next")},
};

// Names match exactly, case included. When no name matches, Mode is left as it was, so
// ReadTarget's Navigation field stays at its default.
bool ModeByName(const QString &name, TNavigation &mode)
{
    for (const TModeName &entry : ModeNames) {
        if (entry.name == name) {
            mode = entry.mode;
            return true;
        }
    }
    return false;
}

// Only previous and next take the sibling option. The writer drops it for the other modes, and the
// reader ignores it there.
bool TakesSibling(TNavigation mode)
{
    return mode == TNavigation::Previous || mode == TNavigation::Next;
}

// The third field when there is one.
QString Option(const QStringList &fields)
{
    return fields.size() >= 3 ? fields[2] : QString();
}

TTopicNode *TopicOf(TBaseNode *node)
{
    return dynamic_cast<TTopicNode *>(node);
}

// The project node is taken from the first row. If there is no project there, or its default-topic
// ID is empty, there is no default topic.
TBaseNode *DefaultTopic(const TTocQueries &toc)
{
    const TTocRow *first = toc.Tree().FirstRow();
    const auto *project = first ? dynamic_cast<const TProjectNode *>(first->Node()) : nullptr;
    if (!project || project->DefaultTopicID().isEmpty())
        return nullptr;
    return toc.FindNodeByID(project->DefaultTopicID());
}

} // namespace

QString NavigationModeName(TNavigation mode)
{
    for (const TModeName &entry : ModeNames)
        if (entry.mode == mode)
            return entry.name;
    return QString();
}

QString TopicLinkTarget(const QString &id, const QString &anchor)
{
    QStringList fields{KindTopicLink, id};
    // For example, id T1 with an empty anchor gives the two fields TopicLink,T1. With anchor A it
    // gives three fields.
    if (!anchor.isEmpty())
        fields.append(anchor);
    return WriteCommaText(fields);
}

QString NavigationTarget(TNavigation mode, bool sibling)
{
    QStringList fields{KindNavigation, NavigationModeName(mode)};
    if (sibling && TakesSibling(mode))
        fields.append(Sibling);
    return WriteCommaText(fields);
}

QString InternetTarget(const QString &address, bool newWindow)
{
    QStringList fields{KindURL, TrimBlanks(address)};
    if (newWindow)
        fields.append(Blank);
    return WriteCommaText(fields);
}

QString EmailTarget(const QString &address, const QString &subject)
{
    // This always writes three fields, even when the subject is empty. An empty subject reads back
    // as an empty Subject.
    return WriteCommaText({KindURL, MailTo + TrimBlanks(address), subject});
}

QString FileLinkTarget(const QString &path, bool relative)
{
    QStringList fields{KindFileLink, TrimBlanks(path)};
    if (relative)
        fields.append(Relative);
    return WriteCommaText(fields);
}

TLinkTarget ReadTarget(const QString &target)
{
    const QStringList fields = ReadCommaText(target);
    TLinkTarget link;
    if (fields.size() < 2)
        return link;
    const QString &kind = fields[0];
    const QString option = Option(fields);
    if (kind == KindTopicLink) {
        link.Kind = TLinkKind::TopicLink;
        link.TopicID = fields[1];
        // HasAnchor follows the number of fields, not their text. A third field that is present
        // but empty still counts as an anchor.
        link.HasAnchor = fields.size() >= 3;
        link.Anchor = option;
    } else if (kind == KindNavigation) {
        if (ModeByName(fields[1], link.Navigation)) {
            link.Kind = TLinkKind::Navigation;
            link.Sibling = TakesSibling(link.Navigation) && option == Sibling;
        }
    } else if (kind == KindURL) {
        if (IsEmailAddress(fields[1])) {
            link.Kind = TLinkKind::Email;
            // This drops as many leading characters as "mailto:" has.
            link.Address = fields[1].mid(MailTo.size());
            link.Subject = option;
        } else {
            link.Kind = TLinkKind::Internet;
            link.Address = fields[1];
            link.NewWindow = option == Blank;
        }
    } else if (kind == KindFileLink) {
        link.Kind = TLinkKind::FileLink;
        link.Address = fields[1];
        link.Relative = option == Relative;
    }
    return link;
}

TTopicNode *ResolveTarget(const QStringList &fields, const TTocQueries &toc,
                          const TTocRow *currentRow)
{
    if (fields.size() < 2)
        return nullptr;
    if (fields[0] == KindTopicLink) {
        TTopicNode *topic = TopicOf(toc.FindNodeByID(fields[1]));
        // A node that is missing, is not a topic, or is a topic without text yields null.
        return topic && topic->TopicWithText() ? topic : nullptr;
    }
    TNavigation mode;
    if (fields[0] != KindNavigation || !ModeByName(fields[1], mode))
        return nullptr;
    // This is read whatever the mode, but only the previous and next cases use it.
    const bool sameLevel = Option(fields) == Sibling;
    switch (mode) {
    case TNavigation::Default:
        return TopicOf(DefaultTopic(toc));
    case TNavigation::First:
        return toc.FirstTopic();
    case TNavigation::Last:
        return toc.LastTopic();
    case TNavigation::Parent:
        return currentRow ? toc.ParentTopic(currentRow) : nullptr;
    case TNavigation::Previous:
    case TNavigation::Next:
        return currentRow ? toc.AdjacentTopic(currentRow, mode == TNavigation::Next, sameLevel)
                          : nullptr;
    }
    // Reached only for a mode value outside the listed enumerators.
    return nullptr;
}
