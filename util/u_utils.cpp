#include "util/u_utils.h"

#include "util/u_base64.h"

#include <QDir>
#include <QUuid>

QString StreamToBase64(const QByteArray &stream)
{
    return EncodeBase64(stream);
}

void Base64ToStream(const QString &text, QByteArray &stream)
{
    stream = DecodeBase64(text);
}

QString NewGUIDText()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString AddBackslash(const QString &path)
{
    const QChar separator = QDir::separator();
    // Qt hands out paths with '/' on every system, so that counts as present too.
    if (path.endsWith(separator) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + separator;
}

namespace {

QChar AsciiUpper(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

} // namespace

bool StartsWith(const QString &text, const QString &prefix, bool ignoreCase)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const bool same =
            ignoreCase ? AsciiUpper(text[i]) == AsciiUpper(prefix[i]) : text[i] == prefix[i];
        if (!same)
            return false;
    }
    return true;
}

namespace {

QString EscapeForScript(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\')) {
            result += QLatin1Char('\\');
            result += c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF, a lone CR and a lone LF each become one \n.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            result += QLatin1String("\\n");
        } else {
            result += c;
        }
    }
    return result;
}

QString EscapeForHtml(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            result += QLatin1String("&quot;");
            break;
        case '<':
            result += QLatin1String("&lt;");
            break;
        case '>':
            result += QLatin1String("&gt;");
            break;
        case '&':
            result += QLatin1String("&amp;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace

QString EscapeText(const QString &text, bool forScript)
{
    return forScript ? EscapeForScript(text) : EscapeForHtml(text);
}
