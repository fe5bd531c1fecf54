// Comma text: a list of fields kept in one string. Hyperlink targets are
// stored this way, and a conditional item's text is read this way.
#pragma once

#include <QStringList>

// The fields joined by commas. A field holding a blank, a control character
// (code 32 or less), a comma or a double quote is enclosed in double quotes,
// with its double quotes doubled; an empty field is written as nothing. A
// single empty field is written as two double quotes; no field at all as the
// empty string.
QString WriteCommaText(const QStringList &fields);

// Characters 1 to 32 before a field are skipped. A field starting with a
// double quote runs to the matching closing quote (a doubled quote inside
// stands for one; without a closing quote, to the end); any other field runs
// to the next comma or character of code 32 or less, so a blank also ends a
// field. After a field, characters 1 to 32 are skipped, and a comma with the
// blanks after it; a comma that ends the string adds an empty last field. A
// character of code 0 ends the text.
QStringList ReadCommaText(const QString &text);
