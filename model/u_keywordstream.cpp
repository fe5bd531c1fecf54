/*
 * Converts a TKeywordTree to and from the chunked little-endian byte stream the header describes.
 * WriteKeywordStream writes the signature and the top-level count. TStreamWriter::WriteRow then
 * writes each row recursively as a node chunk, and fills in each chunk's size once its contents
 * are known. ReadKeywordStream checks the signature and rebuilds the rows through TStreamReader,
 * which walks the chunks with one shared read position and bounds each chunk by the end of its
 * container. The rows are read into a scratch tree and reach the caller's tree only after the
 * whole stream has been read.
 */
#include "model/u_keywordstream.h"

#include "util/u_enhstream.h"

#include <QtEndian>

namespace {

// The reader compares the first twelve bytes against these six values one unit at a time, each
// read as a little-endian 16-bit integer, so the writer must emit them in this same order.
constexpr quint16 Signature[6] = {0x2045, 0x0056, 0x0054, 0x0002, 0x0020, 0x2046};
constexpr qsizetype SignatureSize = sizeof(Signature);

enum ChunkType : qint32 { NodeChunk = 1, BaseChunk = 2, CaptionChunk = 3, UserChunk = 4 };
// Type and size, both int32; the size counts only the bytes after these eight.
constexpr qsizetype ChunkHeaderSize = 8;
// Child count, height, states, alignment, check state, check type, reserved.
constexpr qsizetype BaseFieldsSize = 4 + 4 + 2 + 1 + 1 + 1 + 4;

// Only Initialised and Expanded are read back; HasChildren is written but never consulted when
// reading.
enum RowState : quint16 { Initialised = 0x0001, Expanded = 0x0020, HasChildren = 0x0040 };
// Written as the height of every row; the reader does not use it.
constexpr quint32 RowHeight = 18;

// Deeper nesting than this is taken for a damaged stream; it keeps the
// recursive reader's stack use bounded whatever the input.
constexpr int MaxDepth = 512;

// Every format error message shares this prefix, and Detail names the place that failed.
QString Damaged(const QString &detail)
{
    return QStringLiteral("The keyword tree stream is damaged: %1").arg(detail);
}

// --- Writing ---------------------------------------------------------------

class TStreamWriter
{
public:
    // The stream built so far; the offsets that BeginChunk returns index into it.
    QByteArray Bytes;

    // Appends Value in little-endian order whatever the host order, taking sizeof(T) bytes, so
    // Put<quint8> adds one byte and Put<quint32> adds four.
    template <class T> void Put(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        Bytes.append(bytes, sizeof(T));
    }

    // Writes a chunk header whose size is filled in by EndChunk.
    qsizetype BeginChunk(ChunkType type)
    {
        // The zero holds the place of the size. The returned offset is where the chunk's bytes
        // begin, just past the header: a header written at offset 16 returns 24.
        Put<qint32>(type);
        Put<qint32>(0);
        return Bytes.size();
    }
    void EndChunk(qsizetype start)
    {
        // Writes the distance from Start to the current end into the four bytes just before Start.
        // With Start 24 and 50 bytes written, the size 26 goes to offsets 20 to 23. Chunks nest,
        // so an inner EndChunk must run before the outer one.
        qToLittleEndian<qint32>(qint32(Bytes.size() - start), Bytes.data() + start - 4);
    }

    void WriteRow(const TKeywordRow &row)
    {
        const qsizetype node = BeginChunk(NodeChunk);

        // The children's node chunks go inside the base chunk, after its fixed fields, which is
        // where ReadBase looks for them.
        const qsizetype base = BeginChunk(BaseChunk);
        // Every written row is marked initialised, so a reader always descends into the children
        // written below it.
        quint16 states = Initialised;
        if (row.Expanded())
            states |= Expanded;
        if (row.ChildCount() > 0)
            states |= HasChildren;
        Put<quint32>(quint32(row.ChildCount()));
        Put<quint32>(RowHeight);
        Put<quint16>(states);
        Put<quint8>(0);  // alignment
        Put<quint8>(0);  // check state: the keyword panel derives its checks from the topic
        Put<quint8>(0);  // check type
        Put<quint32>(0); // reserved
        for (int i = 0; i < row.ChildCount(); ++i)
            WriteRow(*row.Child(i));
        EndChunk(base);

        // Parent() is none for every top-level row, so only rows below top level get a user chunk;
        // on reading, a row without one keeps an empty TKeywordRec.
        if (row.Parent()) { // the root carries no data
            const qsizetype user = BeginChunk(UserChunk);
            // TEnhWriter appends the keyword and the topic list straight to Bytes, so they land
            // inside the user chunk.
            TEnhWriter data(Bytes);
            data.WriteString(row.Data().Keyword);
            data.WriteListBegin();
            for (const QString &topic : row.Data().Topics)
                data.WriteString(topic);
            data.WriteListEnd();
            EndChunk(user);
        }

        // For a top-level row, Text() gives the fixed root caption rather than the keyword; the
        // reader ignores caption chunks either way.
        const QString text = row.Text();
        if (!text.isEmpty()) {
            const qsizetype caption = BeginChunk(CaptionChunk);
            // Each UTF-16 code unit goes in as two little-endian bytes with no terminator; the
            // chunk size gives the length.
            for (QChar c : text)
                Put<quint16>(c.unicode());
            EndChunk(caption);
        }

        EndChunk(node);
    }
};

// --- Reading ---------------------------------------------------------------

struct TChunk
{
    qint32 type;
    // Already checked to lie inside its container. The bytes are read through m_pos, which
    // NextChunk leaves at their start.
    QByteArrayView bytes;
};

// Reads from a byte range that never grows: every count and size is checked
// against the bytes that remain, so damaged input cannot cause large allocations.
class TStreamReader
{
public:
    TStreamReader(QByteArrayView data, TKeywordTree &tree) : m_data(data), m_tree(tree) {}

    void ReadTree()
    {
        // This check comes before the loop because the loop reads the signature straight from
        // m_data and skips Get's bounds check.
        if (m_data.size() < SignatureSize)
            throw EStreamFormatError(Damaged(QStringLiteral("it is too short for its signature.")));
        for (int i = 0; i < 6; ++i)
            if (qFromLittleEndian<quint16>(m_data.data() + 2 * i) != Signature[i])
                throw EStreamFormatError(
                    Damaged(QStringLiteral("its signature is not that of a keyword tree.")));
        m_pos = SignatureSize;
        // Read through Get, so a stream that ends right after the signature is reported as
        // damaged.
        const quint32 count = Get<quint32>(QStringLiteral("the top-level row count"));
        // The top level is bounded by the end of the data and starts at depth 0.
        ReadRows(nullptr, count, m_data.size(), 0);
    }

private:
    template <class T> T Get(const QString &what)
    {
        // Compares the remaining byte count rather than m_pos + sizeof(T), so the test itself
        // cannot overflow.
        if (m_data.size() - m_pos < qsizetype(sizeof(T)))
            throw EStreamFormatError(
                Damaged(QStringLiteral("it ends inside %1 at offset %2.").arg(what).arg(m_pos)));
        const T value = qFromLittleEndian<T>(m_data.data() + m_pos);
        m_pos += sizeof(T);
        return value;
    }

    TChunk NextChunk(qsizetype end)
    {
        if (end - m_pos < ChunkHeaderSize)
            throw EStreamFormatError(Damaged(
                QStringLiteral("a chunk header at offset %1 runs past its container.").arg(m_pos)));
        const qsizetype start = m_pos;
        const qint32 type = Get<qint32>(QStringLiteral("a chunk type"));
        const qint32 size = Get<qint32>(QStringLiteral("a chunk size"));
        // Example: with end 100 and the header at 40, m_pos is 48 after the header, so any size
        // above 52 is refused; a negative size is refused as well.
        if (size < 0 || size > end - m_pos)
            throw EStreamFormatError(Damaged(
                QStringLiteral("the chunk at offset %1 declares %2 bytes, but its container holds "
                               "%3 more.")
                    .arg(start)
                    .arg(size)
                    .arg(end - m_pos)));
        // m_pos stays at the first byte of the chunk's contents; the caller moves it past the
        // chunk.
        const TChunk chunk{type, m_data.sliced(m_pos, size)};
        return chunk;
    }

    // Reads Count node chunks that end by End below Parent (at top level when none).
    void ReadRows(TKeywordRow *parent, quint32 count, qsizetype end, int depth)
    {
        for (quint32 i = 0; i < count; ++i) {
            // Fails when the container runs out before Count rows are read: a count of 3 with only
            // two node chunks in the container fails here with i = 2.
            if (m_pos >= end)
                throw EStreamFormatError(Damaged(
                    QStringLiteral("%1 rows are announced at this level but only %2 follow.")
                        .arg(count)
                        .arg(i)));
            const qsizetype start = m_pos;
            const TChunk node = NextChunk(end);
            if (node.type != NodeChunk)
                throw EStreamFormatError(
                    Damaged(QStringLiteral("chunk type %1 at offset %2 where a row was expected.")
                                .arg(node.type)
                                .arg(start)));
            // ReadRow leaves m_pos at the end of the node chunk, so the next pass starts at the
            // following chunk.
            ReadRow(parent, node, depth);
        }
    }

    void ReadRow(TKeywordRow *parent, const TChunk &node, int depth)
    {
        // Top-level rows arrive with depth 0, so rows at depths 0 to 511 are accepted.
        if (depth >= MaxDepth)
            throw EStreamFormatError(
                Damaged(QStringLiteral("rows are nested more than %1 levels deep.").arg(MaxDepth)));
        // m_pos is at the node's first content byte here, so this is where the node chunk ends.
        const qsizetype nodeEnd = m_pos + node.bytes.size();
        // The row joins the tree before its chunks are read, so the base chunk's children can be
        // appended under it; its data arrive later from a user chunk, if there is one.
        TKeywordRow *row = m_tree.AppendRow(parent, {});
        while (m_pos < nodeEnd) {
            const TChunk chunk = NextChunk(nodeEnd);
            const qsizetype chunkEnd = m_pos + chunk.bytes.size();
            switch (chunk.type) {
            case BaseChunk:
                ReadBase(row, chunk, depth);
                break;
            case UserChunk:
                m_tree.SetData(row, ReadData(chunk.bytes));
                break;
            default: // the caption repeats the keyword; unknown chunks are skipped
                break;
            }
            // Moving m_pos to the chunk's end, whatever the handler did, skips unknown chunks,
            // captions and any bytes a handler left unread, such as bytes after the children
            // inside a base chunk.
            m_pos = chunkEnd;
        }
    }

    void ReadBase(TKeywordRow *row, const TChunk &base, int depth)
    {
        if (base.bytes.size() < BaseFieldsSize)
            throw EStreamFormatError(Damaged(
                QStringLiteral("the row data at offset %1 is %2 bytes long, shorter than %3.")
                    .arg(m_pos)
                    .arg(base.bytes.size())
                    .arg(BaseFieldsSize)));
        // The child count sits at offset 0 and the state flags at offset 8, after the 4-byte row
        // height; the other fixed fields are not read.
        const quint32 childCount = qFromLittleEndian<quint32>(base.bytes.data());
        const quint16 states = qFromLittleEndian<quint16>(base.bytes.data() + 8);
        m_tree.SetExpanded(row, states & Expanded);
        if (!(states & Initialised))
            return; // the children of a row never initialised are not in the stream
        // Children are bounded by the base chunk's end, not the node's, so a child cannot claim
        // the bytes of a user or caption chunk that follows.
        const qsizetype end = m_pos + base.bytes.size();
        m_pos += BaseFieldsSize;
        // The child count is checked against the bytes left as each row is read, so a huge count
        // fails instead of allocating.
        ReadRows(row, childCount, end, depth + 1);
    }

    TKeywordRec ReadData(QByteArrayView bytes)
    {
        // Reader positions count from the start of the user chunk's bytes, so the error offset
        // below adds m_pos to give a position in the whole stream.
        TEnhReader reader(bytes);
        TKeywordRec data;
        try {
            data.Keyword = reader.ReadString();
            reader.ReadListBegin();
            while (!reader.EndOfList())
                data.Topics << reader.ReadString();
            reader.ReadListEnd();
        } catch (const EStreamFormatError &e) {
            throw EStreamFormatError(Damaged(QStringLiteral("in the keyword data at offset %1: %2")
                                                 .arg(m_pos + reader.Position())
                                                 .arg(e.Message())));
        }
        return data;
    }

    QByteArrayView m_data;
    // The shared read position, an offset into m_data; each read method leaves it where the next
    // read must start.
    qsizetype m_pos = 0;
    TKeywordTree &m_tree;
};

} // namespace

// Writes the signature, the top-level count and one node chunk per top-level row, in the order
// ReadTree expects them.
QByteArray WriteKeywordStream(const TKeywordTree &tree)
{
    TStreamWriter writer;
    for (quint16 unit : Signature)
        writer.Put<quint16>(unit);
    writer.Put<quint32>(quint32(tree.TopLevelCount()));
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        writer.WriteRow(*tree.TopLevel(i));
    return writer.Bytes;
}

void ReadKeywordStream(QByteArrayView data, TKeywordTree &tree)
{
    // The scratch tree has no observer, so none of the row-by-row changes reach Tree's observer.
    // Clear drops the root that the constructor adds, so only the streamed rows remain.
    TKeywordTree rows;
    rows.Clear();
    // An EStreamFormatError thrown here unwinds before TakeRowsFrom runs, leaving Tree as it was;
    // the scratch tree and its partial rows are destroyed.
    TStreamReader(data, rows).ReadTree();
    // Tree's observer sees the whole replacement as a single reset.
    tree.TakeRowsFrom(rows);
}
