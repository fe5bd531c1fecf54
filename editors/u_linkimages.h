// The pictures of the hyperlink dialog: its four kinds of target, the six
// ways of navigating, and the entries of its anchor menu.
#pragma once

#include <QIcon>

enum class TLinkImage {
    TopicKind,
    NavigationKind,
    InternetKind,
    FileKind,
    DefaultTopic,
    FirstTopic,
    LastTopic,
    ParentTopic,
    PreviousTopic,
    NextTopic,
    NoAnchor,
    Anchor,
};

QIcon LinkImage(TLinkImage image);
