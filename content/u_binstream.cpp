/*
 * Each writer method appends to the caller's byte array in little-endian order, and PatchU32 lets
 * a length be filled in after the data it measures. The reader moves one cursor through a view of
 * the bytes. Every read goes through Take, which checks the bytes that remain before it slices. A
 * short or bad field throws through FailAt and leaves the cursor where it was.
 */
#include "content/u_binstream.h"

#include <QtEndian>

#include <bit>
#include <cmath>

void TBinaryWriter::U16(quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    m_out.append(bytes, 2);
}

void TBinaryWriter::U32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_out.append(bytes, 4);
}

void TBinaryWriter::F64(double value)
{
    char bytes[8];
    qToLittleEndian(std::bit_cast<quint64>(value), bytes);
    m_out.append(bytes, 8);
}

void TBinaryWriter::String(const QString &text)
{
    U32(quint32(text.size()));
    const qsizetype start = m_out.size();
    // Two bytes per UTF-16 code unit are made room for, then the units are converted in place;
    // "ab" becomes the u32 2 followed by four bytes.
    m_out.resize(start + text.size() * 2);
    qToLittleEndian<quint16>(text.utf16(), text.size(), m_out.data() + start);
}

void TBinaryWriter::Bytes(QByteArrayView bytes)
{
    U32(quint32(bytes.size()));
    m_out.append(bytes);
}

void TBinaryWriter::PatchU32(qsizetype position, quint32 value)
{
    // Does no bounds check: the position must have four bytes written after it already.
    qToLittleEndian(value, m_out.data() + position);
}

QByteArrayView TBinaryReader::Take(qint64 count)
{
    // The count is 64-bit, so a u32 length doubled by String cannot overflow. With 3 bytes left
    // and a count of 5, the message says 2 bytes too early.
    if (count > m_data.size() - m_pos)
        Fail(QStringLiteral("the data ends %1 bytes too early")
                 .arg(count - (m_data.size() - m_pos)));
    const QByteArrayView bytes = m_data.sliced(m_pos, qsizetype(count));
    m_pos += qsizetype(count);
    return bytes;
}

quint8 TBinaryReader::U8()
{
    return quint8(Take(1)[0]);
}

quint16 TBinaryReader::U16()
{
    return qFromLittleEndian<quint16>(Take(2).data());
}

quint32 TBinaryReader::U32()
{
    return qFromLittleEndian<quint32>(Take(4).data());
}

double TBinaryReader::F64()
{
    // Keeps the start offset so that a bad number is reported where it begins, not after it.
    const qsizetype start = m_pos;
    const double value = std::bit_cast<double>(qFromLittleEndian<quint64>(Take(8).data()));
    if (!std::isfinite(value))
        FailAt(start, QStringLiteral("a number is not finite"));
    return value;
}

QString TBinaryReader::String()
{
    const qint64 length = U32();
    // Take checks the doubled length against the remaining bytes before the QString below is
    // allocated.
    const QByteArrayView units = Take(length * 2);
    QString text(qsizetype(length), Qt::Uninitialized);
    qFromLittleEndian<quint16>(units.data(), length, text.data());
    return text;
}

QByteArray TBinaryReader::Bytes()
{
    return Take(U32()).toByteArray();
}

QByteArrayView TBinaryReader::Raw(qsizetype count)
{
    return Take(count);
}

quint32 TBinaryReader::Count(qsizetype minBytesEach)
{
    const qsizetype start = m_pos;
    const quint32 count = U32();
    // With a count of 1000, 4 bytes each and 100 bytes left, this fails, giving the offset of the
    // count itself.
    if (qint64(count) * minBytesEach > m_data.size() - m_pos)
        FailAt(start,
               QStringLiteral("a count of %1 is larger than the data that follows").arg(count));
    return count;
}

void TBinaryReader::FailAt(qsizetype position, const QString &what) const
{
    throw EStreamFormatError(
        QStringLiteral("The topic document is damaged: %1 (at byte %2).").arg(what).arg(position));
}
