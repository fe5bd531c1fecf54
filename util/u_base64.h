// Base64 text of byte streams, as the project file keeps binary data inside
// XML attributes: the MIME content-transfer encoding with its line layout.
#pragma once

#include <QByteArray>
#include <QString>

// Lines of 76 characters (57 input bytes) separated by CR LF; no line break
// after the last line, except that an input whose length is a positive
// multiple of 2,736 bytes (48 lines, the block size of the original coder)
// ends with one.
QString EncodeBase64(const QByteArray &bytes);

// Skips every character outside the alphabet (padding, line breaks, blanks,
// anything else), so it never fails; leftover characters at the end give as
// many whole bytes as they carry.
QByteArray DecodeBase64(const QString &text);
