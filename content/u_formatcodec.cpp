/*
 * Turns a QTextFormat into bytes and back through TBinaryWriter and TBinaryReader: a type byte, a
 * property count, then each property as its number followed by a value led by a TValueTag. The
 * writer drops every property the reader would refuse, using IsStorable and InPropertyRange, so
 * whatever WriteFormat puts out ReadFormat takes back. The reader checks each tag, kind, count and
 * number as it goes and reports the first bad one at the position where that value or property
 * starts. Numbers of any type are bounded by MaxMagnitude, and the properties listed in
 * PropertyRanges by their own bounds as well.
 */
#include "content/u_formatcodec.h"

#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QPen>
#include <QTextOption>

#include <cmath>

namespace {

// The tag byte in front of each property value.
enum TValueTag : quint8 {
    // These numbers are stored in the stream: each tag written by WriteValue is read back by the
    // matching case of ReadValue.
    vtBool = 1,
    vtInt = 2,
    vtDouble = 3,
    vtString = 4,
    vtStringList = 5,
    vtColor = 6,
    vtBrush = 7,
    vtPen = 8,
    vtLength = 9,
    vtList = 10,
    vtTab = 11,
};

// Numbers Qt's layout computes with are bounded, so that no layout overflows
// or runs away on a number no editing makes: any number within +/-100,000,
// font sizes and indents tighter.
constexpr double MaxMagnitude = 100000;

// The bounds one property's value must keep, both ends included; a value that does not convert to
// a number is not held to them.
struct TPropertyRange
{
    int id;
    double low, high;
};
// Looked up by InPropertyRange both when writing and when reading; a property not listed here is
// bounded only by the checks on its value's type.
constexpr TPropertyRange PropertyRanges[] = {
    {QTextFormat::FontPointSize, 0, 2000},
    {QTextFormat::FontPixelSize, 0, 2000},
    {QTextFormat::BlockIndent, -1000, 1000},
    {QTextFormat::ListIndent, -1000, 1000},
    // Qt's table layout takes the header rows as given: a negative count
    // makes it look up cells that do not exist while drawing.
    {QTextFormat::TableHeaderRowCount, 0, MaxMagnitude},
    // Qt reads these as one of a few named kinds (an alignment, an underline,
    // a list style...) and lays out and draws by them: a number that names
    // none is no value of the kind at all.
    {QTextFormat::LayoutDirection, Qt::LeftToRight, Qt::LayoutDirectionAuto},
    {QTextFormat::FontCapitalization, QFont::MixedCase, QFont::Capitalize},
    {QTextFormat::FontLetterSpacingType, QFont::PercentageSpacing, QFont::AbsoluteSpacing},
    {QTextFormat::FontStyleHint, QFont::Helvetica, QFont::Fantasy},
    // Flags, any combination of them.
    {QTextFormat::FontStyleStrategy, 0, 0xffff},
    {QTextFormat::FontHintingPreference, QFont::PreferDefaultHinting, QFont::PreferFullHinting},
    {QTextFormat::TextUnderlineStyle, QTextCharFormat::NoUnderline,
     QTextCharFormat::SpellCheckUnderline},
    {QTextFormat::TextVerticalAlignment, QTextCharFormat::AlignNormal,
     QTextCharFormat::AlignBaseline},
    {QTextFormat::BlockMarker, int(QTextBlockFormat::MarkerType::NoMarker),
     int(QTextBlockFormat::MarkerType::Checked)},
    {QTextFormat::ListStyle, QTextListFormat::ListUpperRoman, QTextListFormat::ListStyleUndefined},
    {QTextFormat::CssFloat, QTextFrameFormat::InFlow, QTextFrameFormat::FloatRight},
    {QTextFormat::FrameBorderStyle, QTextFrameFormat::BorderStyle_None,
     QTextFrameFormat::BorderStyle_Outset},
    {QTextFormat::TableCellTopBorderStyle, QTextFrameFormat::BorderStyle_None,
     QTextFrameFormat::BorderStyle_Outset},
    {QTextFormat::TableCellBottomBorderStyle, QTextFrameFormat::BorderStyle_None,
     QTextFrameFormat::BorderStyle_Outset},
    {QTextFormat::TableCellLeftBorderStyle, QTextFrameFormat::BorderStyle_None,
     QTextFrameFormat::BorderStyle_Outset},
    {QTextFormat::TableCellRightBorderStyle, QTextFrameFormat::BorderStyle_None,
     QTextFrameFormat::BorderStyle_Outset},
};

// True when every number is finite and at most MaxMagnitude either way: 100000 and -100000 pass,
// while 100000.5, infinity and NaN fail. An empty list passes.
bool InRange(std::initializer_list<double> numbers)
{
    return std::all_of(numbers.begin(), numbers.end(),
                       [](double x) { return std::isfinite(x) && std::abs(x) <= MaxMagnitude; });
}

// Only the first entry for the id counts. Example: FontPointSize 2500 fails, since 2500 > 2000, so
// WriteFormat leaves it out and ReadFormat refuses it; FontPointSize 12 passes, as does any id
// with no entry.
bool InPropertyRange(int id, const QVariant &value)
{
    for (const TPropertyRange &range : PropertyRanges) {
        if (range.id == id) {
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            return !isNumber || (number >= range.low && number <= range.high);
        }
    }
    return true;
}

// A number out of range is reported at its own first byte, not at the byte after it.
double ReadNumber(TBinaryReader &in)
{
    const qsizetype start = in.Position();
    const double number = in.F64();
    if (!InRange({number}))
        in.FailAt(start, QStringLiteral("the number %1 is out of range").arg(number));
    return number;
}

// A colour is the 11 bytes QDataStream (version 6.0, little-endian) gives it:
// the colour kind, then alpha and four components of 16 bits. The kind keeps
// HSV, CMYK and HSL colours exactly as they were made.
constexpr qsizetype ColorBytes = 11;

// Writing and reading set the same version and byte order, so the 11 colour bytes mean the same
// whatever machine wrote them.
QDataStream &Configured(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

void WriteColor(TBinaryWriter &out, const QColor &color)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    Configured(stream) << color;
    out.Raw(bytes);
}

QColor ReadColor(TBinaryReader &in)
{
    const qsizetype start = in.Position();
    const QByteArray bytes = in.Raw(ColorBytes).toByteArray();
    // The kind byte is checked before QDataStream sees it: any kind past ExtendedRgb is refused
    // rather than handed on.
    if (quint8(bytes[0]) > quint8(QColor::ExtendedRgb))
        in.FailAt(start, QStringLiteral("unknown colour kind %1").arg(quint8(bytes[0])));
    QColor color;
    QDataStream stream(bytes);
    Configured(stream) >> color;
    return color;
}

// In Qt::BrushStyle the styles after DiagCrossPattern are the gradient and texture styles.
bool IsGradientOrTexture(int style)
{
    return style > Qt::DiagCrossPattern;
}

// A brush is its style and colour. Gradient and texture brushes, which no
// editing command makes, are stored as solid brushes of their colour.
void WriteBrush(TBinaryWriter &out, const QBrush &brush)
{
    const Qt::BrushStyle style =
        IsGradientOrTexture(brush.style()) ? Qt::SolidPattern : brush.style();
    out.U8(quint8(style));
    WriteColor(out, brush.color());
}

// Refuses the styles WriteBrush never writes, so a gradient or texture style in the bytes is an
// error, not a brush.
QBrush ReadBrush(TBinaryReader &in)
{
    const qsizetype start = in.Position();
    const quint8 style = in.U8();
    if (IsGradientOrTexture(style))
        in.FailAt(start, QStringLiteral("unknown brush style %1").arg(style));
    const QColor color = ReadColor(in);
    return QBrush(color, Qt::BrushStyle(style));
}

// The field order must match ReadPen exactly. Cap and join take 16 bits because Qt's join values
// reach 0x100 (SvgMiterJoin). Only a custom dash line writes its pattern; every other style writes
// a dash count of 0.
void WritePen(TBinaryWriter &out, const QPen &pen)
{
    WriteBrush(out, pen.brush());
    out.F64(pen.widthF());
    out.U8(quint8(pen.style()));
    out.U16(quint16(pen.capStyle()));
    out.U16(quint16(pen.joinStyle()));
    out.F64(pen.miterLimit());
    out.U8(pen.isCosmetic());
    out.F64(pen.dashOffset());
    const QList<qreal> pattern =
        pen.style() == Qt::CustomDashLine ? pen.dashPattern() : QList<qreal>();
    out.U32(quint32(pattern.size()));
    for (qreal dash : pattern)
        out.F64(dash);
}

// Returns the allowed choice whose number equals Value; a Value matching none goes to Fail, with
// What naming the kind in the message.
template <typename T>
T ReadChoice(TBinaryReader &in, quint16 value, std::initializer_list<T> allowed, const char *what)
{
    for (T choice : allowed)
        if (value == quint16(choice))
            return choice;
    in.Fail(QStringLiteral("unknown %1 %2").arg(QLatin1String(what)).arg(value));
}

QPen ReadPen(TBinaryReader &in)
{
    // The width 0 is only a start: the stored width is set on the next line.
    QPen pen(ReadBrush(in), 0);
    pen.setWidthF(ReadNumber(in));
    const quint8 style = in.U8();
    if (style > Qt::CustomDashLine)
        in.Fail(QStringLiteral("unknown pen style %1").arg(style));
    pen.setStyle(Qt::PenStyle(style));
    pen.setCapStyle(
        ReadChoice(in, in.U16(), {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap}, "line cap"));
    pen.setJoinStyle(ReadChoice(in, in.U16(),
                                {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin, Qt::SvgMiterJoin},
                                "line join"));
    pen.setMiterLimit(ReadNumber(in));
    pen.setCosmetic(in.U8() != 0);
    pen.setDashOffset(ReadNumber(in));
    // A count of 0 sets no pattern, leaving the one Qt gives the pen's style.
    const quint32 dashes = in.Count(8);
    if (dashes > 0) {
        QList<qreal> pattern;
        for (quint32 i = 0; i < dashes; ++i) {
            const double dash = ReadNumber(in);
            // Qt's own rule; a pattern of empty dashes would never end a line.
            if (dash <= 0)
                in.Fail(QStringLiteral("a dash length is not positive"));
            pattern.append(dash);
        }
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Holds a pen to the same number checks ReadPen makes, so a pen with a NaN width or a zero dash is
// left out of the format instead of being written and then refused.
bool IsStorablePen(const QPen &pen)
{
    if (!InRange({pen.widthF(), pen.miterLimit(), pen.dashOffset()}))
        return false;
    if (pen.style() != Qt::CustomDashLine)
        return true;
    const QList<qreal> pattern = pen.dashPattern();
    return std::all_of(pattern.cbegin(), pattern.cend(),
                       [](qreal dash) { return InRange({dash}) && dash > 0; });
}

// What the reader takes back: a property it would refuse is not stored, so
// that whatever is written reads back.
bool IsStorable(const QVariant &value, bool insideList)
{
    // Decides per type as ReadValue does: types with no number in them are taken as they are,
    // numbers and lengths must be in range, pens must pass IsStorablePen, and a Float counts as a
    // number like a Double.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QColor:
    case QMetaType::QBrush:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return InRange({value.toDouble()});
    case QMetaType::QTextLength:
        return InRange({value.value<QTextLength>().rawValue()});
    case QMetaType::QPen:
        return IsStorablePen(value.value<QPen>());
    case QMetaType::QVariantList: {
        // Only one level of list: a list inside a list is not stored, as ReadValue refuses it.
        if (insideList)
            return false;
        const QVariantList items = value.toList();
        return std::all_of(items.cbegin(), items.cend(),
                           [](const QVariant &item) { return IsStorable(item, true); });
    }
    // Apart from the types above, only a tab stop with a position in range is storable; every
    // other type gives false and is left out.
    default:
        return value.metaType() == QMetaType::fromType<QTextOption::Tab>() &&
               InRange({value.value<QTextOption::Tab>().position});
    }
}

// Expects a value IsStorable accepted: the default branch writes whatever reaches it as a tab
// stop.
void WriteValue(TBinaryWriter &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        out.U8(vtBool);
        out.U8(value.toBool());
        return;
    case QMetaType::Int:
        out.U8(vtInt);
        out.I32(value.toInt());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        // A Float is written as an 8-byte double, so it reads back as a Double.
        out.U8(vtDouble);
        out.F64(value.toDouble());
        return;
    case QMetaType::QString:
        out.U8(vtString);
        out.String(value.toString());
        return;
    case QMetaType::QStringList: {
        const QStringList list = value.toStringList();
        out.U8(vtStringList);
        out.U32(quint32(list.size()));
        for (const QString &text : list)
            out.String(text);
        return;
    }
    case QMetaType::QColor:
        out.U8(vtColor);
        WriteColor(out, value.value<QColor>());
        return;
    case QMetaType::QBrush:
        out.U8(vtBrush);
        WriteBrush(out, value.value<QBrush>());
        return;
    case QMetaType::QPen:
        out.U8(vtPen);
        WritePen(out, value.value<QPen>());
        return;
    case QMetaType::QTextLength: {
        const QTextLength length = value.value<QTextLength>();
        out.U8(vtLength);
        out.U8(quint8(length.type()));
        out.F64(length.rawValue());
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList items = value.toList();
        out.U8(vtList);
        out.U32(quint32(items.size()));
        for (const QVariant &item : items)
            WriteValue(out, item);
        return;
    }
    default: {
        const QTextOption::Tab tab = value.value<QTextOption::Tab>();
        out.U8(vtTab);
        out.F64(tab.position);
        out.U8(quint8(tab.type));
        out.U16(tab.delimiter.unicode());
        return;
    }
    }
}

// Each failure is reported at Start, the tag's own byte, so the message points at the value as a
// whole.
QVariant ReadValue(TBinaryReader &in, bool insideList)
{
    const qsizetype start = in.Position();
    const quint8 tag = in.U8();
    switch (tag) {
    case vtBool: {
        const quint8 flag = in.U8();
        // Only 0 and 1 are yes/no values; 2 is refused rather than taken as true.
        if (flag > 1)
            in.FailAt(start, QStringLiteral("a yes/no value is %1").arg(flag));
        return bool(flag);
    }
    case vtInt:
        // Integers are not bounded here; a property listed in PropertyRanges has its integer
        // checked in ReadFormat.
        return in.I32();
    case vtDouble:
        return ReadNumber(in);
    case vtString:
        return in.String();
    case vtStringList: {
        QStringList list;
        for (quint32 i = in.Count(4); i > 0; --i)
            list.append(in.String());
        return list;
    }
    case vtColor:
        return ReadColor(in);
    case vtBrush:
        return ReadBrush(in);
    case vtPen:
        return ReadPen(in);
    case vtLength: {
        const quint8 type = in.U8();
        if (type > QTextLength::PercentageLength)
            in.FailAt(start, QStringLiteral("unknown length kind %1").arg(type));
        return QVariant::fromValue(QTextLength(QTextLength::Type(type), ReadNumber(in)));
    }
    case vtList: {
        // Refuses a nested list, matching IsStorable on the writing side.
        if (insideList)
            in.FailAt(start, QStringLiteral("a list inside a list"));
        QVariantList items;
        for (quint32 i = in.Count(1); i > 0; --i)
            items.append(ReadValue(in, true));
        return items;
    }
    case vtTab: {
        const double position = ReadNumber(in);
        const quint8 type = in.U8();
        if (type > QTextOption::DelimiterTab)
            in.FailAt(start, QStringLiteral("unknown tab kind %1").arg(type));
        const QChar delimiter(in.U16());
        return QVariant::fromValue(
            QTextOption::Tab(position, QTextOption::TabType(type), delimiter));
    }
    default:
        in.FailAt(start, QStringLiteral("unknown value tag %1").arg(tag));
    }
}

// Table, table cell and picture formats are frame or character formats by type in Qt, so they pass
// as well.
bool IsStoredFormatType(int type)
{
    return type == QTextFormat::BlockFormat || type == QTextFormat::CharFormat ||
           type == QTextFormat::ListFormat || type == QTextFormat::FrameFormat;
}

} // namespace

// The count is known only once properties are filtered, so 0 is written first and PatchU32
// overwrites it at CountAt. QMap hands the properties over in ascending number order, the order
// ReadFormat demands.
void WriteFormat(TBinaryWriter &out, const QTextFormat &format)
{
    out.U8(quint8(format.type()));
    const qsizetype countAt = out.Position();
    out.U32(0);
    quint32 count = 0;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (!IsStorable(it.value(), false) || !InPropertyRange(it.key(), it.value()))
            continue;
        out.U32(quint32(it.key()));
        WriteValue(out, it.value());
        ++count;
    }
    out.PatchU32(countAt, count);
}

// Property numbers must rise strictly from one property to the next, so a repeated number fails
// like a smaller one. Example: properties 3 then 3, or 5 then 4, fail at the second; Previous
// starts at -1 so that property 0 can come first.
QTextFormat ReadFormat(TBinaryReader &in)
{
    const qsizetype start = in.Position();
    const quint8 type = in.U8();
    if (!IsStoredFormatType(type))
        in.FailAt(start, QStringLiteral("unknown format type %1").arg(type));
    QTextFormat format(type);
    qint64 previous = -1;
    for (quint32 i = in.Count(6); i > 0; --i) {
        const qsizetype at = in.Position();
        const quint32 id = in.U32();
        if (id == QTextFormat::ObjectIndex)
            in.FailAt(at, QStringLiteral("a format is tied to an object"));
        // A number above the largest int is refused too, since QTextFormat keys its properties by
        // int.
        if (qint64(id) <= previous || id > quint32(std::numeric_limits<int>::max()))
            in.FailAt(at, QStringLiteral("property %1 is out of order").arg(id));
        previous = id;
        const QVariant value = ReadValue(in, false);
        // The range is checked once the value is decoded, and a failure points at the property's
        // number, not at its value.
        if (!InPropertyRange(int(id), value))
            in.FailAt(at, QStringLiteral("property %1 is out of range").arg(id));
        format.setProperty(int(id), value);
    }
    return format;
}

// The format comes by value, so the caller's own format keeps its properties.
QTextFormat WithoutProperties(QTextFormat format, std::initializer_list<int> properties)
{
    for (int id : properties)
        format.clearProperty(id);
    return format;
}
