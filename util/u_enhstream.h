// The value stream that carries the data of keyword rows: tagged string
// values and lists of them, little-endian, each value led by one type byte.
//
// Writing uses three string forms: short ASCII (length in one byte), long
// ASCII (length in four bytes) and UTF-8. Reading also accepts UTF-16, which
// older files may hold.
#pragma once

#include "util/u_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A byte stream that does not follow its format. The message says what was
// wrong and is shown to the user as it is.
class EStreamFormatError : public EFolivantError
{
public:
    using EFolivantError::EFolivantError;
};

// The type bytes of the value stream.
namespace EnhValue {
inline constexpr quint8 ListEnd = 0x00;
inline constexpr quint8 ListStart = 0x01;
inline constexpr quint8 ShortAscii = 0x06;
inline constexpr quint8 LongAscii = 0x0C;
inline constexpr quint8 Utf16 = 0x12;
inline constexpr quint8 Utf8 = 0x14;
} // namespace EnhValue

class TEnhWriter
{
public:
    // Appends to Out.
    explicit TEnhWriter(QByteArray &out) : m_out(out) {}

    // Pure ASCII shorter than 256 bytes as a short string, longer ASCII as a
    // long string, anything else as UTF-8.
    void WriteString(const QString &text);
    void WriteListBegin();
    void WriteListEnd();

private:
    void WriteInt32(qint32 value);

    QByteArray &m_out;
};

// Reads values from a byte range without ever reading past its end; every
// length is checked against the bytes that remain before anything is allocated.
class TEnhReader
{
public:
    explicit TEnhReader(QByteArrayView data) : m_data(data) {}

    QString ReadString();
    void ReadListBegin();
    // True when the next value is the end of a list (which is not consumed).
    bool EndOfList();
    void ReadListEnd();
    qsizetype Position() const { return m_pos; }

private:
    quint8 ReadByte();
    qint32 ReadInt32();
    QByteArrayView ReadBytes(qint64 count);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
