// How the project editor names a font: "Sample - Arial, 10pt, Bold, ANSI",
// the character set by the name fonts are chosen with.
#pragma once

#include <QList>
#include <QString>

#include <utility>

class TFVTFont;

// The named character sets, as (number, name), in the order they are
// looked up and offered.
const QList<std::pair<int, QString>> &CharsetNames();
// The name of a character-set number; empty for a number without one.
QString CharsetName(int charset);
// The name, size and styles of the font and its character set's name.
QString FontDescription(const TFVTFont &font);
