/*
 * Maps the Windows character-set number of a font to a record of the fixed 13-entry table. The
 * lookup is a linear search that falls back to record 0. The code-page and HTML-name accessors
 * both go through the same lookup, so an unknown number gives record 0's code page and its empty
 * HTML name.
 */
#include "util/u_charset.h"

#include <array>

namespace {

// Some pairings are deliberate: Turkish is written as ISO 8859-3, Shift-JIS
// fonts as ISO-2022-JP, Russian as KOI8-R. Record 0 takes the US-ASCII code
// page, which every system we run on knows.
const std::array<TCharsetRec, 13> &CharsetTable()
{
    // Built once on first use. Each record holds a display name, a code page, the Windows
    // character-set number and the HTML charset name.
    static const std::array<TCharsetRec, 13> table = {{
        {QStringLiteral("US ASCII"), 20127, 0, QString()},
        {QStringLiteral("Latin (3)"), 28593, 162, QStringLiteral("iso-8859-3")},
        {QStringLiteral("Thai"), 874, 222, QStringLiteral("iso-8859-11")},
        {QStringLiteral("Japanese (JIS)"), 50220, 128, QStringLiteral("iso-2022-jp")},
        {QStringLiteral("Chinese - Simplified (GB2312)"), 936, 134, QStringLiteral("gb2312")},
        {QStringLiteral("Chinese - Traditional (Big5)"), 950, 136, QStringLiteral("big5")},
        {QStringLiteral("Korean"), 949, 129, QStringLiteral("iso-2022-kr")},
        {QStringLiteral("Central European (ISO)"), 28592, 238, QStringLiteral("iso-8859-2")},
        {QStringLiteral("Russian (KOI8-R)"), 20878, 204, QStringLiteral("koi8-r")},
        {QStringLiteral("Greek (ISO)"), 28597, 161, QStringLiteral("iso-8859-7")},
        {QStringLiteral("Hebrew (Windows)"), 1255, 177, QStringLiteral("windows-1255")},
        {QStringLiteral("Arabic (ISO)"), 28596, 178, QStringLiteral("iso-8859-6")},
        {QStringLiteral("Baltic (ISO)"), 28594, 186, QStringLiteral("iso-8859-4")},
    }};
    return table;
}

} // namespace

TCharsetRec CharsetRecord(int charset)
{
    // The first record whose number equals Charset wins. The stored number is a quint8, so no int
    // outside 0–255 can ever match.
    for (const TCharsetRec &record : CharsetTable()) {
        if (record.Charset == charset)
            return record;
    }
    // Any number the table does not name, such as 999, gets record 0 and with it an empty HTML
    // name, so no charset is declared.
    return CharsetTable().front();
}

qint32 CharsetCodePage(int charset)
{
    return CharsetRecord(charset).CodePage;
}

QString CharsetHTMLName(int charset)
{
    return CharsetRecord(charset).HTMLName;
}
