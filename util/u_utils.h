// Text, path and address helpers shared by the whole program.
#pragma once

#include "util/u_error.h"

#include <QByteArray>
#include <QString>

// A file that cannot be opened, read or written; the message names the file
// and the system's reason.
class EInOutError : public EFolivantError
{
public:
    using EFolivantError::EFolivantError;
    // "Cannot <action> the file "<path>": <reason>"
    EInOutError(const QString &action, const QString &path, const QString &reason);
};

// The whole stream as base64 text in the MIME line layout.
QString StreamToBase64(const QByteArray &stream);
// Replaces the stream's content with the bytes decoded from the text.
void Base64ToStream(const QString &text, QByteArray &stream);

// A new GUID in registry text form: 38 characters, braces, upper-case digits.
QString NewGUIDText();

// The path followed by the native separator unless it already ends with a
// separator.
QString AddBackslash(const QString &path);

// The text with its ASCII letters upper-cased; other letters keep their case.
// Identifiers (IDs, topic IDs, variable names) are compared in this form.
QString AsciiUpperCase(const QString &text);

// False when the text is shorter than the prefix; otherwise compares the first
// characters exactly or after upper-casing ASCII letters.
bool StartsWith(const QString &text, const QString &prefix, bool ignoreCase);

// Escapes the text for a quoted script string inside a page (backslashes
// before quotes, apostrophes and backslashes; every line break as \n; "<",
// ">" and the line and paragraph separators as \uXXXX) or for HTML text
// (&quot; &lt; &gt; &amp;).
QString EscapeText(const QString &text, bool forScript);
// Appends Text escaped for HTML text to Out.
void AppendHtmlEscaped(QString &out, QStringView text);

// True when a browser would run the address as script (javascript:,
// vbscript:, data: and the older script schemes), read as browsers read it:
// blanks and control characters before the colon ignored, letter case too.
// Such an address never becomes a link of a generated page.
bool IsScriptAddress(const QString &address);

// Leading and trailing blanks and control characters (everything up to U+0020)
// removed.
QString TrimBlanks(const QString &text);

// The folder kinds the program asks for.
inline constexpr int sfDocuments = 4;
inline constexpr int sfTemporary = 19;

// A system folder with a trailing separator: the user's documents folder
// (sfDocuments) or the temporary-files folder (sfTemporary); empty for any
// other kind or when the system names none.
QString ShellFolder(int kind);

// Deletes every file directly inside the folder; subfolders stay and failures
// are ignored.
void ClearDirectory(const QString &folder);

// Deletes the folder with all its content (symbolic links are removed, never
// followed); true on success. An empty path (the current folder) is refused.
bool DeleteDirectoryTree(const QString &folder);

// True when the file starts with the two bytes "PK". Throws EInOutError when
// the file cannot be opened or read.
bool IsZipFile(const QString &path);

// Every run of consecutive line breaks (CR LF or LF) shrunk to its first line
// break, so no blank line is left.
QString CollapseBlankLines(const QString &text);

// A "mailto:" address with "@" and a "." at least two places after it.
bool IsEmailAddress(const QString &text);

// Flags of IsURL: refuse "www." addresses, refuse "ftp://" addresses.
inline constexpr int urlNoWWW = 1;
inline constexpr int urlNoFTP = 2;

// A printable address starting with "www.", "news:", "http://", "https://" or
// "ftp://", or an e-mail address (IsEmailAddress).
bool IsURL(const QString &text, int flags);
