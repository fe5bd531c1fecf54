// The pictures of the editing commands (the topic editor's toolbars and the
// editors' context menu), drawn in the style of the program's other command
// pictures.
#pragma once

#include <QIcon>

enum class TEditImage {
    EmptyTopic,
    Keywords,
};

QIcon EditImage(TEditImage image);
