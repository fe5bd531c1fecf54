/*
 * Serialises strings and nested lists into a byte stream and reads them back. TEnhWriter appends a
 * type byte and, for strings, a length and the bytes. TEnhReader walks the same layout with a
 * single position, and each read goes through ReadBytes, which rejects a negative count, or one
 * larger than what remains, before advancing. A caller reads a list as ReadListBegin, then
 * ReadString while EndOfList is false, then ReadListEnd. Malformed input throws
 * EStreamFormatError.
 */
#include "util/u_enhstream.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace {

bool IsAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The ASCII forms hold 8-bit text; bytes above 0x7F are read in the code page
// of generated files (windows-1252), as files of the Windows program hold them.
QString DecodeNarrow(QByteArrayView bytes)
{
    // Without a windows-1252 codec in this Qt build, Latin-1 is used; the two differ only for
    // bytes 0x80 to 0x9F.
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString DescribeByte(quint8 value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

} // namespace

void TEnhWriter::WriteString(const QString &text)
{
    if (IsAscii(text)) {
        const QByteArray bytes = text.toLatin1();
        // "abc" becomes 06 03 61 62 63; 300 ASCII characters become 0C, then 2C 01 00 00, then the
        // bytes. 255 is the largest length one byte holds.
        if (bytes.size() < 256) {
            m_out.append(char(EnhValue::ShortAscii));
            m_out.append(char(bytes.size()));
        } else {
            m_out.append(char(EnhValue::LongAscii));
            WriteInt32(qint32(bytes.size()));
        }
        m_out.append(bytes);
    } else {
        // Non-ASCII text always takes the UTF-8 form with a four-byte length.
        const QByteArray bytes = text.toUtf8();
        m_out.append(char(EnhValue::Utf8));
        WriteInt32(qint32(bytes.size()));
        m_out.append(bytes);
    }
}

void TEnhWriter::WriteListBegin()
{
    m_out.append(char(EnhValue::ListStart));
}

void TEnhWriter::WriteListEnd()
{
    m_out.append(char(EnhValue::ListEnd));
}

void TEnhWriter::WriteInt32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_out.append(bytes, 4);
}

QString TEnhReader::ReadString()
{
    // The offset of the type byte, so that an error names where the bad value starts.
    const qsizetype start = m_pos;
    const quint8 type = ReadByte();
    switch (type) {
    case EnhValue::ShortAscii:
        return DecodeNarrow(ReadBytes(ReadByte()));
    case EnhValue::LongAscii:
        return DecodeNarrow(ReadBytes(ReadInt32()));
    case EnhValue::Utf8:
        return QString::fromUtf8(ReadBytes(ReadInt32()));
    case EnhValue::Utf16: {
        // The count is widened to 64 bits before doubling, so a length near 2^31 cannot overflow;
        // ReadBytes then rejects it as too long.
        const QByteArrayView units = ReadBytes(qint64(ReadInt32()) * 2);
        QString text(units.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(units.data() + 2 * i));
        return text;
    }
    default:
        throw EStreamFormatError(QStringLiteral("Unknown value type %1 at offset %2 where a "
                                                "string was expected.")
                                     .arg(DescribeByte(type))
                                     .arg(start));
    }
}

void TEnhReader::ReadListBegin()
{
    const qsizetype start = m_pos;
    const quint8 type = ReadByte();
    if (type != EnhValue::ListStart)
        throw EStreamFormatError(
            QStringLiteral("Value type %1 at offset %2 where the start of a list was expected.")
                .arg(DescribeByte(type))
                .arg(start));
}

bool TEnhReader::EndOfList()
{
    // Reaching the end of the data here means a list was never closed, so this throws instead of
    // returning false.
    if (m_pos >= m_data.size())
        throw EStreamFormatError(
            QStringLiteral("A list is not closed before the end of the data."));
    return quint8(m_data[m_pos]) == EnhValue::ListEnd;
}

void TEnhReader::ReadListEnd()
{
    if (!EndOfList())
        throw EStreamFormatError(
            QStringLiteral("The end of a list was expected at offset %1.").arg(m_pos));
    ++m_pos;
}

quint8 TEnhReader::ReadByte()
{
    return quint8(ReadBytes(1)[0]);
}

qint32 TEnhReader::ReadInt32()
{
    return qFromLittleEndian<qint32>(ReadBytes(4).data());
}

QByteArrayView TEnhReader::ReadBytes(qint64 count)
{
    if (count < 0)
        throw EStreamFormatError(
            QStringLiteral("Negative length %1 before offset %2.").arg(count).arg(m_pos));
    // Comparing against the remainder, instead of computing m_pos + count, cannot overflow.
    if (count > m_data.size() - m_pos)
        throw EStreamFormatError(QStringLiteral("A value at offset %1 needs %2 bytes, but only %3 "
                                                "remain.")
                                     .arg(m_pos)
                                     .arg(count)
                                     .arg(m_data.size() - m_pos));
    // The view points into the reader's data, so it stays valid only as long as that data does.
    const QByteArrayView bytes = m_data.sliced(m_pos, count);
    m_pos += count;
    return bytes;
}
