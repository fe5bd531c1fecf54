// Text, path and address helpers shared by the whole program.
#pragma once

#include <QByteArray>
#include <QString>

// The whole stream as base64 text in the MIME line layout.
QString StreamToBase64(const QByteArray &stream);
// Replaces the stream's content with the bytes decoded from the text.
void Base64ToStream(const QString &text, QByteArray &stream);

// A new GUID in registry text form: 38 characters, braces, upper-case digits.
QString NewGUIDText();

// The path followed by the native separator unless it already ends with a
// separator.
QString AddBackslash(const QString &path);

// False when the text is shorter than the prefix; otherwise compares the first
// characters exactly or after upper-casing ASCII letters.
bool StartsWith(const QString &text, const QString &prefix, bool ignoreCase);

// Escapes the text for a quoted script string (backslashes before quotes,
// apostrophes and backslashes; every line break as \n) or for HTML text
// (&quot; &lt; &gt; &amp;).
QString EscapeText(const QString &text, bool forScript);
