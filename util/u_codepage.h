// Converting text to the 8-bit code page of a generated file.
#pragma once

#include <QByteArray>
#include <QString>

// The code page of generated files when no other is asked for: the system's
// ANSI code page on Windows, windows-1252 elsewhere (the code page of US
// English help), unless the configuration names another.
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

// What a character the code page lacks becomes; never "?".
enum class TUnencodable {
    // "&#NNNN;" with the decimal code point: HTML text and attributes, and the
    // other generated text files (HTML Help compilers drop hexadecimal ones).
    DecimalReference,
    // "\uXXXX" per UTF-16 unit: text inside script strings.
    ScriptEscape,
};

// "\uXXXX": the UTF-16 unit as a script string writes it.
QString ScriptUnitEscape(QChar unit);

// The text in the given Windows code page. A code page this system cannot
// convert to falls back to AnsiCodePage(). Stateful encodings (ISO-2022-JP,
// ISO-2022-KR) shift back to ASCII for each replacement and end the text in
// their initial state.
QByteArray EncodeForCodePage(const QString &text, int codePage, TUnencodable mode);
