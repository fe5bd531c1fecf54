#include "util/u_codepage.h"

#include "util/u_error.h"

#include <QList>

#include <memory>
#include <string>
#include <vector>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace {

constexpr int Windows1252 = 1252;

int SystemAnsiCodePage()
{
#ifdef Q_OS_WIN
    return int(GetACP());
#else
    return Windows1252;
#endif
}

int g_ansiCodePage = SystemAnsiCodePage();

QString Replacement(char32_t codePoint, TUnencodable mode)
{
    if (mode == TUnencodable::DecimalReference)
        return QStringLiteral("&#%1;").arg(quint32(codePoint));
    QString escapes;
    for (const QChar unit : QString::fromUcs4(&codePoint, 1))
        escapes += ScriptUnitEscape(unit);
    return escapes;
}

#ifndef Q_OS_WIN

// The iconv names of the Windows code pages generated files may use.
const char *IconvName(int codePage)
{
    struct TName
    {
        int codePage;
        const char *name;
    };
    static const TName names[] = {
        {437, "CP437"},         {850, "CP850"},         {866, "CP866"},
        {874, "CP874"},         {932, "CP932"},         {936, "CP936"},
        {949, "CP949"},         {950, "CP950"},         {1250, "WINDOWS-1250"},
        {1251, "WINDOWS-1251"}, {1252, "WINDOWS-1252"}, {1253, "WINDOWS-1253"},
        {1254, "WINDOWS-1254"}, {1255, "WINDOWS-1255"}, {1256, "WINDOWS-1256"},
        {1257, "WINDOWS-1257"}, {1258, "WINDOWS-1258"}, {10000, "MACINTOSH"},
        {20127, "US-ASCII"},    {20866, "KOI8-R"},      {20878, "KOI8-R"},
        {21866, "KOI8-U"},      {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},
        {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},
        {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},
        {28599, "ISO-8859-9"},  {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
        {50220, "ISO-2022-JP"}, {50225, "ISO-2022-KR"}, {51932, "EUC-JP"},
        {51949, "EUC-KR"},      {54936, "GB18030"},     {65001, "UTF-8"},
    };
    for (const TName &entry : names) {
        if (entry.codePage == codePage)
            return entry.name;
    }
    return nullptr;
}

// One conversion from UTF-32 to a code page through iconv.
class TIconvEncoder
{
public:
    explicit TIconvEncoder(const char *target)
        : m_cd(target
                   ? iconv_open(target, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE")
                   : iconv_t(-1))
    {}
    ~TIconvEncoder()
    {
        if (IsValid())
            iconv_close(m_cd);
    }
    TIconvEncoder(const TIconvEncoder &) = delete;
    TIconvEncoder &operator=(const TIconvEncoder &) = delete;

    bool IsValid() const { return m_cd != iconv_t(-1); }

    // Appends as many of the code points as the code page holds, stopping
    // before the first one it lacks; returns how many were converted.
    size_t Feed(const char32_t *codePoints, size_t count, QByteArray &out)
    {
        char *in = reinterpret_cast<char *>(const_cast<char32_t *>(codePoints));
        size_t inLeft = count * sizeof(char32_t);
        while (inLeft > 0) {
            const int error = Convert(&in, &inLeft, out);
            if (error != 0 && error != E2BIG)
                break;
        }
        return count - inLeft / sizeof(char32_t);
    }

    // Appends what brings a stateful encoding back to its initial state at
    // the end of the text.
    void Finish(QByteArray &out) { Convert(nullptr, nullptr, out); }

private:
    // Returns 0 or iconv's reason for stopping: E2BIG when the buffer is
    // full, EILSEQ before a character the code page lacks.
    int Convert(char **in, size_t *inLeft, QByteArray &out)
    {
        char buffer[1024];
        char *next = buffer;
        size_t outLeft = sizeof buffer;
        const int error = iconv(m_cd, in, inLeft, &next, &outLeft) == size_t(-1) ? errno : 0;
        out.append(buffer, next - buffer);
        return error;
    }

    iconv_t m_cd;
};

// An encoder for the code page, or for the ANSI code page when this system
// cannot convert to it.
std::unique_ptr<TIconvEncoder> OpenEncoder(int codePage)
{
    for (const int page : {codePage, AnsiCodePage(), Windows1252}) {
        auto encoder = std::make_unique<TIconvEncoder>(IconvName(page));
        if (encoder->IsValid())
            return encoder;
    }
    throw EFolivantError(
        QStringLiteral("This system cannot convert text to the windows-1252 code page."));
}

#endif

} // namespace

int AnsiCodePage()
{
    return g_ansiCodePage;
}

void SetAnsiCodePage(int codePage)
{
    g_ansiCodePage = codePage;
}

#ifndef Q_OS_WIN

QByteArray EncodeForCodePage(const QString &text, int codePage, TUnencodable mode)
{
    const std::unique_ptr<TIconvEncoder> encoder = OpenEncoder(codePage);

    const QList<uint> units = text.toUcs4();
    const std::vector<char32_t> codePoints(units.begin(), units.end());
    QByteArray out;
    out.reserve(text.size());
    size_t done = 0;
    while (done < codePoints.size()) {
        done += encoder->Feed(codePoints.data() + done, codePoints.size() - done, out);
        if (done == codePoints.size())
            break;
        // The replacement is ASCII: going through the same conversion, a
        // stateful encoding shifts back to ASCII for it on its own.
        const std::u32string replacement = Replacement(codePoints[done], mode).toStdU32String();
        encoder->Feed(replacement.data(), replacement.size(), out);
        ++done;
    }
    encoder->Finish(out);
    return out;
}

#else

namespace {

UINT WindowsCodePage(int codePage)
{
    // KOI8-R is 20866 in Windows; 20878 is the number our character-set table uses.
    const UINT page = codePage == 20878 ? 20866 : UINT(codePage);
    return page > 1 && IsValidCodePage(page) ? page : UINT(AnsiCodePage());
}

// Each call starts and ends in the initial state of a stateful code page.
QByteArray EncodeRun(UINT codePage, const QString &text)
{
    const auto source = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length =
        WideCharToMultiByte(codePage, 0, source, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(codePage, 0, source, int(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

// Windows substitutes a default or a look-alike character for one the code
// page lacks, so a character counts as held only when it converts back.
bool Holds(UINT codePage, const QString &character)
{
    const QByteArray bytes = EncodeRun(codePage, character);
    const int length =
        MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString back(length, Qt::Uninitialized);
    MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(back.data()), length);
    return back == character;
}

} // namespace

QByteArray EncodeForCodePage(const QString &text, int codePage, TUnencodable mode)
{
    const UINT page = WindowsCodePage(codePage);
    QByteArray out;
    QString run;
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (Holds(page, character)) {
            run += character;
            continue;
        }
        out += EncodeRun(page, run);
        out += EncodeRun(page, Replacement(codePoint, mode));
        run.clear();
    }
    out += EncodeRun(page, run);
    return out;
}

#endif

QString ScriptUnitEscape(QChar unit)
{
    return QLatin1String("\\u") +
           QString::number(unit.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}
