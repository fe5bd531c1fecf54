// Hyperlink targets. A hyperlink keeps a target string as its anchor
// reference: comma text (u_commatext.h) whose first field says the kind of
// link and whose other fields carry its parameters:
//
//   TopicLink,<node ID>[,<anchor>]            a topic of the project
//   Navigation,<mode>[,sibling]               a topic relative to the current
//                                             one (mode: default, first, last,
//                                             parent, previous, next)
//   URLTopic,<address>[,blank]                an internet address
//   URLTopic,mailto:<address>,<subject>       an e-mail address
//   FileLink,<path>[,relative]                a file outside the help
//
// Keywords are compared exactly, with case.
#pragma once

#include <QStringList>

class TTocQueries;
class TTocRow;
class TTopicNode;

enum class TLinkKind { Unknown, TopicLink, Navigation, Internet, Email, FileLink };
enum class TNavigation { Default, First, Last, Parent, Previous, Next };

// The word a target names the mode by ("default", "first", ...).
QString NavigationModeName(TNavigation mode);

// The targets the hyperlink dialog writes. Addresses and paths lose their
// leading and trailing blanks; the subject is kept as typed, also empty.
// "sibling" is written only after previous and next; an empty anchor is no
// anchor.
QString TopicLinkTarget(const QString &id, const QString &anchor = {});
QString NavigationTarget(TNavigation mode, bool sibling);
QString InternetTarget(const QString &address, bool newWindow);
QString EmailTarget(const QString &address, const QString &subject);
QString FileLinkTarget(const QString &path, bool relative);

// A target read back for the hyperlink dialog.
struct TLinkTarget
{
    TLinkKind Kind = TLinkKind::Unknown;
    QString TopicID;
    bool HasAnchor = false;
    QString Anchor;
    TNavigation Navigation = TNavigation::Default;
    bool Sibling = false;
    // The internet address, the e-mail address (without "mailto:") or the
    // file path.
    QString Address;
    bool NewWindow = false;
    QString Subject;
    bool Relative = false;
};

// Only a target of two fields or more is read; an unknown kind or navigation
// mode reads as Unknown. A "URLTopic" address that passes the e-mail test
// (IsEmailAddress) is an e-mail address, any other an internet address.
TLinkTarget ReadTarget(const QString &target);

// The topic a "TopicLink" or "Navigation" target (split into its fields)
// leads to, seen from the current topic's row; none when it leads nowhere. A
// "TopicLink" leads only to a topic with text; a navigation target to any
// topic. Parent, previous and next need the current row.
TTopicNode *ResolveTarget(const QStringList &fields, const TTocQueries &toc,
                          const TTocRow *currentRow);
