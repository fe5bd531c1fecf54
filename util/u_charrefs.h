// Text for HTML files that must read the same whatever code page a reader
// assumes: everything outside printable ASCII as a decimal character reference.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Every character above U+007E becomes "&#" + its code point in decimal + ";"
// (decimal, because HTML Help compilers drop hexadecimal references).
// Control characters other than tab, line feed and carriage return, the C1
// controls (which browsers would read as windows-1252 characters) and
// non-characters are dropped; a lone surrogate becomes U+FFFD. The result is
// pure ASCII.
QString ToAsciiCharRefs(const QString &text);
// The same, as the bytes of the ASCII text.
QByteArray ToAsciiCharRefBytes(QStringView text);
