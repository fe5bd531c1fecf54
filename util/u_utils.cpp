/*
 * Helpers for paths, files, escaping and address checks, most of them working character by
 * character on QString. Separator checks accept both the native separator and '/'. AddBackslash
 * and DeleteDirectoryTree build on them. Case handling is limited to ASCII letters through
 * AsciiUpper, so results never depend on the locale. EscapeText picks one of two escaped forms: a
 * script string or HTML text. The HTML form is built by AppendHtmlEscaped, which copies plain
 * stretches as whole runs.
 */
#include "util/u_utils.h"

#include "util/u_base64.h"
#include "util/u_codepage.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

namespace {

// Qt hands out paths with '/' on every system, so that counts as a separator too.
bool EndsWithSeparator(const QString &path)
{
    return path.endsWith(QDir::separator()) || path.endsWith(QLatin1Char('/'));
}

QString WithoutTrailingSeparator(const QString &path)
{
    QString result = path;
    // Repeated separators all go: "a//" becomes "a".
    while (EndsWithSeparator(result))
        result.chop(1);
    return result;
}

QChar AsciiUpper(QChar c)
{
    // Shifts 'a' to 'z' onto 'A' to 'Z' ('q' becomes 'Q'); any other character, such as 'é', is
    // left unchanged.
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

} // namespace

// The path is shown with native separators, so on Windows "C:/x.txt" appears as "C:\x.txt".
EInOutError::EInOutError(const QString &action, const QString &path, const QString &reason)
    : EInOutError(QStringLiteral("Cannot %1 the file \"%2\": %3")
                      .arg(action, QDir::toNativeSeparators(path), reason))
{}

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
    // An empty path becomes a lone separator.
    return EndsWithSeparator(path) ? path : path + QDir::separator();
}

QString AsciiUpperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = AsciiUpper(c);
    return result;
}

bool StartsWith(const QString &text, const QString &prefix, bool ignoreCase)
{
    // This check keeps the loop from indexing past the end of text.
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
    // The extra eighth only presizes the buffer for escapes; the string grows further as needed.
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // He said "hi" becomes He said \"hi\".
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\')) {
            result += QLatin1Char('\\');
            result += c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF, a lone CR and a lone LF each become one \n.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // "a\r\nb" becomes a, backslash, n, b.
            result += QLatin1String("\\n");
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator) {
            // The string sits in a script inside a page: "</script>" or "-->"
            // would end the script block there, and the two separators end a
            // line of script in older browsers.
            result += ScriptUnitEscape(c);
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

void AppendHtmlEscaped(QString &out, QStringView text)
{
    // Plain text, nearly all of it, goes over in runs.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String reference;
        switch (text[i].unicode()) {
        case '"':
            reference = QLatin1String("&quot;");
            break;
        case '<':
            reference = QLatin1String("&lt;");
            break;
        case '>':
            reference = QLatin1String("&gt;");
            break;
        case '&':
            reference = QLatin1String("&amp;");
            break;
        default:
            // A plain character stays in the pending run and is copied later together with its
            // neighbours.
            continue;
        }
        // For "a<b": at i = 1 this appends "a", then "&lt;", and run becomes 2; the tail "b"
        // follows after the loop.
        out.append(text.mid(run, i - run));
        out.append(reference);
        run = i + 1;
    }
    // The rest after the last special character, or the whole text when there was none.
    out.append(text.mid(run));
}

QString EscapeText(const QString &text, bool forScript)
{
    if (forScript)
        return EscapeForScript(text);
    QString result;
    result.reserve(text.size() + text.size() / 8);
    AppendHtmlEscaped(result, text);
    return result;
}

bool IsScriptAddress(const QString &address)
{
    // Browsers drop blanks and control characters in front of an address and
    // tabs and line breaks inside it, so only the letters before the first
    // colon count; anything else there makes a relative address.
    QString scheme;
    for (const QChar c : address) {
        if (c == QLatin1Char(':')) {
            static const QStringList scriptSchemes{
                QStringLiteral("javascript"), QStringLiteral("jscript"), QStringLiteral("vbscript"),
                QStringLiteral("livescript"), QStringLiteral("mocha"),   QStringLiteral("data")};
            // The scheme is collected in lower case with blanks and controls skipped, so "
            // Java\tScript:x" yields "javascript" and returns true.
            return scriptSchemes.contains(scheme);
        }
        if (c.unicode() <= ' ' || c.unicode() == 0x7F)
            continue;
        const bool schemeCharacter = (c.unicode() < 0x80 && c.isLetterOrNumber()) ||
                                     c == QLatin1Char('+') || c == QLatin1Char('-') ||
                                     c == QLatin1Char('.');
        // For "a/b:c" the '/' ends the check with false, because a browser reads that address as
        // relative.
        if (!schemeCharacter)
            return false;
        scheme += c.toLower();
    }
    // An address without a colon has no scheme.
    return false;
}

QString TrimBlanks(const QString &text)
{
    // Tab, CR, LF and every other control character count as blanks.
    const auto isBlank = [](QChar c) { return c.unicode() <= ' '; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString ShellFolder(int kind)
{
    QString folder;
    if (kind == sfDocuments)
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    else if (kind == sfTemporary)
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // An empty result stays empty and gets no separator, so callers can tell that no folder was
    // found.
    return folder.isEmpty() ? folder : AddBackslash(folder);
}

void ClearDirectory(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    // Only files are listed; Hidden and System add the ones a plain listing would skip. Each
    // remove result is ignored.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

bool DeleteDirectoryTree(const QString &folder)
{
    // QDir("") is the current folder; a bare separator would be the root.
    const QString path = WithoutTrailingSeparator(folder);
    // "/" reduces to "" and is refused here, as "" itself is.
    if (path.isEmpty())
        return false;
    QDir dir(path);
    // A missing folder gives false without any removal being tried.
    return dir.exists() && dir.removeRecursively();
}

bool IsZipFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("open"), path, file.errorString());
    char signature[2];
    const qint64 read = file.read(signature, sizeof signature);
    if (read < 0)
        throw EInOutError(QStringLiteral("read"), path, file.errorString());
    // A file shorter than two bytes gives false, not an error.
    return read == 2 && signature[0] == 'P' && signature[1] == 'K';
}

QString CollapseBlankLines(const QString &text)
{
    // Programs write CR LF on Windows and LF elsewhere; a break of either kind
    // right after another one only makes a blank line.
    const auto breakLength = [&text](qsizetype i) -> qsizetype {
        if (text[i] == QLatin1Char('\n'))
            return 1;
        // A lone CR is no break here and is copied like any other character.
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            return 2;
        return 0;
    };
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype length = breakLength(i);
        if (length == 0) {
            result += text[i++];
            continue;
        }
        // The first break is kept as written and any breaks right after it are skipped:
        // "a\r\n\r\n\nb" becomes "a\r\nb".
        result += text.mid(i, length);
        i += length;
        while (i < text.size()) {
            const qsizetype next = breakLength(i);
            if (next == 0)
                break;
            i += next;
        }
    }
    return result;
}

bool IsEmailAddress(const QString &text)
{
    const QString address = TrimBlanks(text);
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const qsizetype dot = address.indexOf(QLatin1Char('.'));
    return address.size() >= 13 && StartsWith(address, QStringLiteral("mailto:"), true) &&
           at >= 1 && dot >= 4 && dot >= at + 2;
}

bool IsURL(const QString &text, int flags)
{
    const QString address = TrimBlanks(text);
    if (address.size() < 5 || address.endsWith(QLatin1Char('.')) ||
        address.contains(QLatin1String("..")))
        return false;
    for (const QChar c : address) {
        // Only printable ASCII passes, so any blank inside the address rejects it.
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }

    const qsizetype length = address.size();
    const qsizetype dot = address.indexOf(QLatin1Char('.'));
    const auto startsWith = [&address](const char *prefix) {
        return StartsWith(address, QLatin1String(prefix), true);
    };
    if (startsWith("www.") && !(flags & urlNoWWW))
        return true;
    if (startsWith("news:") && length >= 7)
        return true;
    // The schemes hold no ".", so these ask for a "." somewhere after the scheme.
    if (startsWith("http://") && length >= 11 && dot >= 7)
        return true;
    if (startsWith("https://") && length >= 12 && dot >= 8)
        return true;
    if (startsWith("ftp://") && !(flags & urlNoFTP) && length >= 11 && dot >= 7)
        return true;
    // Anything not matched above can still qualify as a mailto address.
    return IsEmailAddress(address);
}
