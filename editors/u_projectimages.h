// The pictures of the project editor: its two pages and the signs beside
// its fields and level commands, drawn like the program's other pictures.
#pragma once

#include <QIcon>

enum class TProjectImage {
    General,
    Html,
    Title,
    Copyright,
    DefaultTopic,
    Font,
    TocFont,
    Variables,
    ContextNumber,
    AddLevel,
    RemoveLevel,
};

QIcon ProjectImage(TProjectImage image);
