// The character-set table: maps the Windows character set of a font to the
// code page generated files are written in and to the charset name declared
// in generated HTML and help-project files.
#pragma once

#include <QString>

struct TCharsetRec
{
    QString DisplayName;
    qint32 CodePage = 0;
    quint8 Charset = 0;
    QString HTMLName; // empty: no charset is declared
};

// The record for a Windows character-set number; record 0 (US ASCII) for
// every number the table does not name.
TCharsetRec CharsetRecord(int charset);
qint32 CharsetCodePage(int charset);
QString CharsetHTMLName(int charset);
