// Little-endian binary writing and bounded reading for the document stream.
//
// The reader never reads past the end of its data and checks every length and
// count against the bytes that remain before it allocates anything, so bytes
// from a damaged or hostile file cost at most memory in proportion to their
// own size. Every failure is an EStreamFormatError naming the byte offset.
#pragma once

#include "util/u_enhstream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TBinaryWriter
{
public:
    explicit TBinaryWriter(QByteArray &out) : m_out(out) {}

    void U8(quint8 value) { m_out.append(char(value)); }
    void U16(quint16 value);
    void U32(quint32 value);
    void I32(qint32 value) { U32(quint32(value)); }
    void F64(double value);
    // Length in UTF-16 code units (u32), then the code units.
    void String(const QString &text);
    // Length in bytes (u32), then the bytes.
    void Bytes(QByteArrayView bytes);
    void Raw(QByteArrayView bytes) { m_out.append(bytes); }

    qsizetype Position() const { return m_out.size(); }
    // Overwrites a u32 written earlier at the given position.
    void PatchU32(qsizetype position, quint32 value);

private:
    QByteArray &m_out;
};

class TBinaryReader
{
public:
    explicit TBinaryReader(QByteArrayView data) : m_data(data) {}

    quint8 U8();
    quint16 U16();
    quint32 U32();
    qint32 I32() { return qint32(U32()); }
    // Refuses NaN and infinities: no format property means anything with them.
    double F64();
    QString String();
    QByteArray Bytes();
    QByteArrayView Raw(qsizetype count);
    // A u32 count of elements that each take at least minBytesEach bytes.
    quint32 Count(qsizetype minBytesEach);

    qsizetype Position() const { return m_pos; }
    qsizetype Remaining() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_data.size(); }

    // Throws "The topic document is damaged: <what> (at byte N)."
    [[noreturn]] void Fail(const QString &what) const { FailAt(m_pos, what); }
    [[noreturn]] void FailAt(qsizetype position, const QString &what) const;

private:
    QByteArrayView Take(qint64 count);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
