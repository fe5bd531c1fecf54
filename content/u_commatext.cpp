/*
 * WriteCommaText quotes each field that needs it and joins the fields with commas. ReadCommaText
 * reads them back through a lookup, at, that returns 0 past the end or at the first NUL. Every
 * loop therefore stops on 0, and one-ahead checks never index past the string.
 */
#include "content/u_commatext.h"

#include <algorithm>

namespace {

bool IsBlankOrControl(char16_t c)
{
    // Code 0 is excluded so that it stays the terminator instead of being skipped as a blank.
    return c >= 1 && c <= 32;
}

bool NeedsQuotes(const QString &field)
{
    return std::any_of(field.cbegin(), field.cend(),
                       [](QChar c) { return c.unicode() <= 32 || c == u'"' || c == u','; });
}

} // namespace

QString WriteCommaText(const QStringList &fields)
{
    // Without this, one empty field would join to the empty string, which reads back as no fields
    // at all.
    if (fields.size() == 1 && fields.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList written;
    for (QString field : fields) {
        if (NeedsQuotes(field))
            field = u'"' + field.replace(u'"', QLatin1String("\"\"")) + u'"';
        written.append(field);
    }
    return written.join(u',');
}

QStringList ReadCommaText(const QString &text)
{
    const qsizetype end = text.contains(QChar(0)) ? text.indexOf(QChar(0)) : text.size();
    const auto at = [&](qsizetype i) -> char16_t { return i < end ? text[i].unicode() : 0; };

    QStringList fields;
    qsizetype i = 0;
    while (IsBlankOrControl(at(i)))
        ++i;
    while (at(i) != 0) {
        QString field;
        if (at(i) == u'"') {
            for (++i; i < end; ++i) {
                if (at(i) == u'"') {
                    // A doubled quote skips the first and appends the second, so "a""b" reads as
                    // a"b.
                    if (at(i + 1) != u'"') {
                        ++i;
                        break;
                    }
                    ++i;
                }
                // With no closing quote the loop simply stops at end, keeping what was gathered.
                field += text[i];
            }
        } else {
            const qsizetype start = i;
            while (at(i) > 32 && at(i) != u',')
                ++i;
            field = text.mid(start, i - start);
        }
        fields.append(field);
        while (IsBlankOrControl(at(i)))
            ++i;
        if (at(i) == u',') {
            // For "a," the comma is last, so the fields are "a" and an empty one; the loop would
            // otherwise end without it.
            if (at(i + 1) == 0)
                fields.append(QString());
            do
                ++i;
            while (IsBlankOrControl(at(i)));
        }
    }
    return fields;
}
