#include "documentformat.h"

#include "chartbuilder.h"
#include "chartobject.h"
#include "rendereditems.h"
#include "ttextstyles.h"

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QRegularExpression>
#include <QSizeF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLength>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace veltaro {

namespace {

// Eight bytes that no text and no HTML begins with, then the version (big-endian).
constexpr char Signature[8] = {'\x89', 'V', 'T', 'D', '\r', '\n', '\x1a', '\n'};
constexpr int HeaderSize = 10;

enum Section : quint8 { SecFormats = 1, SecLists = 2, SecImages = 3, SecStyles = 4, SecSettings = 5, SecBody = 6 };

enum ValueTag : quint8 {
    TagBool = 1,
    TagInt = 2,
    TagDouble = 3,
    TagString = 4,
    TagStringList = 5,
    TagColor = 6,
    TagBrush = 7,
    TagPen = 8,
    TagLength = 9,
    TagLengthList = 10,
    TagBytes = 11,
    TagSize = 12,
    // Bytes stored deflated (chart pictures, which are long SVG texts): the original length,
    // then the zlib stream.
    TagDeflatedBytes = 13,
};

enum ElementKind : quint8 { ElemBlock = 1, ElemTable = 2, ElemFrame = 3 };
enum CellKind : quint8 { CellCovered = 0, CellOwn = 1 };

constexpr quint32 NoFormat = 0xFFFFFFFF;
// Tables within tables within frames: deeper than this is no document the editor makes.
constexpr int MaxDepth = 16;
// Tables within tables: laying one out takes about twice as long with each level, so a few hundred
// bytes nesting twenty deep would take minutes. A table deeper than this keeps its text as
// paragraphs where it stood.
constexpr int MaxTableNesting = 6;
// Limits that keep a damaged value from asking for absurd layouts.
constexpr double MaxLength = 100000;
constexpr qint64 MaxInt = 1000000;
constexpr double MaxPictureSide = 20000;
// Deflated bytes: worth it from this length; never more than this once inflated, nor more than
// deflate can give from what is stored (about 1 032 to 1).
constexpr qsizetype DeflateFrom = 1024;
constexpr qsizetype MaxInflated = 64 * 1024 * 1024;
constexpr qsizetype MaxDeflateRatio = 1040;

const QString ImagePrefix = QStringLiteral("veltaro-image:");
const QString LinkedPrefix = QStringLiteral("veltaro:");
// Put before the name of a picture that is not inside the document: no loader knows the
// scheme, so a stored document never makes the program read a file it names.
const QString OutsidePrefix = QStringLiteral("veltaro-outside:");

// Thrown by the reader at the first thing it cannot accept; caught where reading starts.
struct Damaged
{
};

// Writing: big-endian integers, doubles by their bits, byte strings with their length.
class Output
{
public:
    void u8(quint8 v) { m_data.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v >> 8));
        u8(quint8(v));
    }
    void u32(quint32 v)
    {
        for (int s = 24; s >= 0; s -= 8)
            u8(quint8(v >> s));
    }
    void u64(quint64 v)
    {
        u32(quint32(v >> 32));
        u32(quint32(v));
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void i64(qint64 v) { u64(quint64(v)); }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void bytes(const QByteArray &b)
    {
        u32(quint32(b.size()));
        m_data.append(b);
    }
    void string(const QString &s) { bytes(s.toUtf8()); }
    void raw(const QByteArray &b) { m_data.append(b); }
    // A tagged part: its id, its length, its bytes.
    void section(quint8 id, const QByteArray &payload)
    {
        u8(id);
        bytes(payload);
    }
    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
};

// Reading: every read checks what is left and throws Damaged when it runs out.
class Input
{
public:
    explicit Input(QByteArrayView data) : m_data(data) {}

    qsizetype left() const { return m_data.size() - m_pos; }
    bool atEnd() const { return left() == 0; }
    quint8 u8()
    {
        need(1);
        return quint8(m_data[m_pos++]);
    }
    quint16 u16()
    {
        const quint16 hi = u8();
        return quint16(hi << 8 | u8());
    }
    quint32 u32()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | u8();
        return v;
    }
    quint64 u64()
    {
        const quint64 hi = u32();
        return hi << 32 | u32();
    }
    qint32 i32() { return qint32(u32()); }
    qint64 i64() { return qint64(u64()); }
    double f64()
    {
        const quint64 bits = u64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QByteArrayView take(qsizetype n)
    {
        need(n);
        const QByteArrayView v = m_data.sliced(m_pos, n);
        m_pos += n;
        return v;
    }
    QByteArray bytes() { return take(u32()).toByteArray(); }
    QString string()
    {
        const QByteArrayView v = take(u32());
        return QString::fromUtf8(v.data(), v.size());
    }
    // A count of items that take at least minSize bytes each: more than can be left is damage.
    quint32 count(qsizetype minSize)
    {
        const quint32 n = u32();
        if (qsizetype(n) > left() / std::max<qsizetype>(minSize, 1))
            throw Damaged{};
        return n;
    }
    Input sub() { return Input(take(u32())); }

private:
    void need(qsizetype n) const
    {
        if (n < 0 || n > left())
            throw Damaged{};
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// The pictures of a document with the bytes they came from, so that a JPEG stays a JPEG in the
// stored value. It lives with the document (as its child).
class DocumentImages : public QObject
{
public:
    static DocumentImages &of(QTextDocument &doc)
    {
        if (auto *existing = doc.findChild<DocumentImages *>(objectName_(), Qt::FindDirectChildrenOnly))
            return *existing;
        return *new DocumentImages(doc);
    }
    static const DocumentImages *find(const QTextDocument &doc)
    {
        return doc.findChild<DocumentImages *>(objectName_(), Qt::FindDirectChildrenOnly);
    }
    QString add(const QString &name, const QByteArray &encoded, const QImage &image)
    {
        m_bytes.insert(name, encoded);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        return name;
    }
    QByteArray bytes(const QString &name) const { return m_bytes.value(name); }
    const QHash<QString, QByteArray> &all() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

private:
    explicit DocumentImages(QTextDocument &doc) : QObject(&doc), m_doc(doc) { setObjectName(objectName_()); }
    static QString objectName_() { return QStringLiteral("DocumentImages"); }

    QTextDocument &m_doc;
    QHash<QString, QByteArray> m_bytes;
};

// Values.

void writeColor(Output &o, const QColor &c)
{
    o.u8(c.isValid() ? 1 : 0);
    o.u64(c.isValid() ? quint64(c.rgba64()) : 0);
}

QColor readColor(Input &in)
{
    const bool valid = in.u8() != 0;
    const quint64 rgba = in.u64();
    return valid ? QColor::fromRgba64(QRgba64::fromRgba64(rgba)) : QColor();
}

void writeLength(Output &o, const QTextLength &l)
{
    o.u8(quint8(l.type()));
    o.f64(l.rawValue());
}

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

QTextLength readLength(Input &in)
{
    const quint8 type = in.u8();
    const double value = finiteOr(in.f64(), 0);
    switch (type) {
    case QTextLength::FixedLength: return QTextLength(QTextLength::FixedLength, std::clamp(value, 0.0, MaxLength));
    case QTextLength::PercentageLength: return QTextLength(QTextLength::PercentageLength, std::clamp(value, 0.0, 100.0));
    default: return QTextLength();
    }
}

// The tag and bytes of a property value; none for a kind of value documents do not carry.
std::optional<std::pair<quint8, QByteArray>> encodeValue(const QVariant &v)
{
    Output o;
    switch (v.metaType().id()) {
    case QMetaType::Bool: o.u8(v.toBool() ? 1 : 0); return std::pair(quint8(TagBool), o.data());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: o.i64(v.toLongLong()); return std::pair(quint8(TagInt), o.data());
    case QMetaType::Double:
    case QMetaType::Float: o.f64(v.toDouble()); return std::pair(quint8(TagDouble), o.data());
    case QMetaType::QString: o.string(v.toString()); return std::pair(quint8(TagString), o.data());
    case QMetaType::QStringList: {
        const QStringList l = v.toStringList();
        o.u32(quint32(l.size()));
        for (const QString &s : l)
            o.string(s);
        return std::pair(quint8(TagStringList), o.data());
    }
    case QMetaType::QColor: writeColor(o, v.value<QColor>()); return std::pair(quint8(TagColor), o.data());
    case QMetaType::QBrush: {
        const QBrush b = v.value<QBrush>();
        // Gradients and textures are no brushes the editor makes: they keep their colour.
        const Qt::BrushStyle style = b.style() <= Qt::DiagCrossPattern ? b.style() : Qt::SolidPattern;
        o.u8(quint8(style));
        writeColor(o, b.color());
        return std::pair(quint8(TagBrush), o.data());
    }
    case QMetaType::QPen: {
        const QPen p = v.value<QPen>();
        writeColor(o, p.color());
        o.f64(p.widthF());
        o.u8(quint8(p.style() <= Qt::DashDotDotLine ? p.style() : Qt::SolidLine));
        o.u32(quint32(p.capStyle()));
        o.u32(quint32(p.joinStyle()));
        return std::pair(quint8(TagPen), o.data());
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.size() >= DeflateFrom) {
            uLongf length = compressBound(uLong(b.size()));
            QByteArray packed(qsizetype(length), Qt::Uninitialized);
            if (compress2(reinterpret_cast<Bytef *>(packed.data()), &length, reinterpret_cast<const Bytef *>(b.constData()),
                          uLong(b.size()), 6) == Z_OK) {
                packed.truncate(qsizetype(length));
                o.u32(quint32(b.size()));
                o.raw(packed);
                return std::pair(quint8(TagDeflatedBytes), o.data());
            }
        }
        o.bytes(b);
        return std::pair(quint8(TagBytes), o.data());
    }
    case QMetaType::QSizeF:
    case QMetaType::QSize: {
        const QSizeF s = v.toSizeF();
        o.f64(s.width());
        o.f64(s.height());
        return std::pair(quint8(TagSize), o.data());
    }
    case QMetaType::QVariantList: {
        // Column widths of tables are the one list of a format the editor makes.
        const QVariantList l = v.toList();
        o.u32(quint32(l.size()));
        for (const QVariant &e : l) {
            if (e.metaType() != QMetaType::fromType<QTextLength>())
                return std::nullopt;
            writeLength(o, e.value<QTextLength>());
        }
        return std::pair(quint8(TagLengthList), o.data());
    }
    default:
        if (v.metaType() == QMetaType::fromType<QTextLength>()) {
            writeLength(o, v.value<QTextLength>());
            return std::pair(quint8(TagLength), o.data());
        }
        return std::nullopt;
    }
}

// A value read back, kept within what a layout can take; an invalid value drops the property.
QVariant decodeValue(quint8 tag, Input in)
{
    switch (tag) {
    case TagBool: return bool(in.u8());
    case TagInt: {
        const qint64 v = std::clamp(in.i64(), -MaxInt, MaxInt);
        return int(v);
    }
    case TagDouble: {
        const double v = in.f64();
        if (!std::isfinite(v))
            return {};
        return std::clamp(v, -MaxLength, MaxLength);
    }
    case TagString: return in.string();
    case TagStringList: {
        const quint32 n = in.count(4);
        QStringList l;
        for (quint32 i = 0; i < n; ++i)
            l << in.string();
        return l;
    }
    case TagColor: return readColor(in);
    case TagBrush: {
        const quint8 style = in.u8();
        const QColor colour = readColor(in);
        return QBrush(colour, style <= Qt::DiagCrossPattern ? Qt::BrushStyle(style) : Qt::SolidPattern);
    }
    case TagPen: {
        QPen pen(readColor(in));
        pen.setWidthF(std::clamp(finiteOr(in.f64(), 1), 0.0, 1000.0));
        const quint8 style = in.u8();
        pen.setStyle(style <= Qt::DashDotDotLine ? Qt::PenStyle(style) : Qt::SolidLine);
        const quint32 cap = in.u32();
        if (cap == Qt::FlatCap || cap == Qt::SquareCap || cap == Qt::RoundCap)
            pen.setCapStyle(Qt::PenCapStyle(cap));
        const quint32 join = in.u32();
        if (join == Qt::MiterJoin || join == Qt::BevelJoin || join == Qt::RoundJoin || join == Qt::SvgMiterJoin)
            pen.setJoinStyle(Qt::PenJoinStyle(join));
        return pen;
    }
    case TagLength: return QVariant::fromValue(readLength(in));
    case TagLengthList: {
        const quint32 n = in.count(9);
        QVariantList l;
        for (quint32 i = 0; i < n; ++i)
            l << QVariant::fromValue(readLength(in));
        return l;
    }
    case TagBytes: return in.bytes();
    case TagDeflatedBytes: {
        const qsizetype length = in.u32();
        const QByteArrayView packed = in.take(in.left());
        // The stated length is checked before anything is allocated, and zlib never writes
        // past it: a value that inflates to more is damaged, not a memory bomb.
        if (length > MaxInflated || length > packed.size() * MaxDeflateRatio)
            throw Damaged{};
        QByteArray out(length, Qt::Uninitialized);
        uLongf got = uLongf(length);
        if (uncompress(reinterpret_cast<Bytef *>(out.data()), &got, reinterpret_cast<const Bytef *>(packed.data()),
                       uLong(packed.size())) != Z_OK
            || qsizetype(got) != length)
            throw Damaged{};
        return out;
    }
    case TagSize: {
        const double w = finiteOr(in.f64(), 0), h = finiteOr(in.f64(), 0);
        return QSizeF(std::clamp(w, 0.0, MaxPictureSide), std::clamp(h, 0.0, MaxPictureSide));
    }
    default: return {}; // a kind of value of a later release: skipped
    }
}

// Properties that say where a format belongs in one document (object indices, cell spans):
// they are written as structure, never as format.
bool structural(int key)
{
    return key == QTextFormat::ObjectIndex || key == QTextFormat::TableCellRowSpan
        || key == QTextFormat::TableCellColumnSpan;
}

// A property read back within sane bounds; invalid gives none.
QVariant saneProperty(int key, QVariant v)
{
    auto clampNumber = [&](double lo, double hi) -> QVariant {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || (d <= 0 && lo > 0))
            return {};
        return v.metaType().id() == QMetaType::Int ? QVariant(int(std::clamp(d, lo, hi))) : QVariant(std::clamp(d, lo, hi));
    };
    switch (key) {
    case QTextFormat::FontPointSize: return clampNumber(0.5, 1000);
    case QTextFormat::FontPixelSize: return clampNumber(1, 1000);
    case QTextFormat::FontWeight: return clampNumber(1, 1000);
    case QTextFormat::BlockIndent:
    case QTextFormat::ListIndent: return clampNumber(0, 100);
    case QTextFormat::HeadingLevel: return clampNumber(0, 6);
    case QTextFormat::ImageWidth:
    case QTextFormat::ImageHeight: return clampNumber(0, MaxPictureSide);
    case QTextFormat::ListStyle: {
        const int style = v.toInt();
        return style >= QTextListFormat::ListUpperRoman && style <= QTextListFormat::ListDisc ? v : QVariant(int(QTextListFormat::ListDisc));
    }
    default: return v;
    }
}

// Formats.

QByteArray encodeFormat(const QTextFormat &f)
{
    Output o;
    o.i32(f.type());
    Output props;
    quint32 count = 0;
    const QMap<int, QVariant> map = f.properties();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (structural(it.key()))
            continue;
        const auto value = encodeValue(it.value());
        if (!value)
            continue;
        props.u32(quint32(it.key()));
        props.u8(value->first);
        props.bytes(value->second);
        ++count;
    }
    o.u32(count);
    o.raw(props.data());
    return o.data();
}

QTextFormat decodeFormat(Input in)
{
    const qint32 type = in.i32();
    QTextFormat f(type == QTextFormat::BlockFormat || type == QTextFormat::CharFormat || type == QTextFormat::ListFormat
                          || type == QTextFormat::FrameFormat
                      ? type
                      : QTextFormat::InvalidFormat);
    const quint32 n = in.count(9);
    for (quint32 i = 0; i < n; ++i) {
        const int key = int(in.u32());
        const quint8 tag = in.u8();
        const QVariant v = decodeValue(tag, in.sub());
        if (structural(key) || !v.isValid())
            continue;
        const QVariant sane = saneProperty(key, v);
        if (sane.isValid())
            f.setProperty(key, sane);
    }
    return f;
}

// A format of the given kind with the stored properties; the object kind comes from the
// structure the format is used in, never from the stored value.
// How many tables hold this place: the table itself counts when the frame is one.
int tablesAround(QTextFrame *frame)
{
    int n = 0;
    for (; frame; frame = frame->parentFrame())
        if (qobject_cast<QTextTable *>(frame))
            ++n;
    return n;
}

QTextTable *tableNestedTooDeep(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child); table && tablesAround(table) > MaxTableNesting)
            return table;
        if (QTextTable *deep = tableNestedTooDeep(child))
            return deep;
    }
    return nullptr;
}

// Replaces every table nested deeper than the layout can afford by its cells' contents, one
// after the other where the table stood. Meant for a document without a layout (removing and
// inserting would lay out the deep tables again and again). Tells whether anything changed.
bool flattenDeepTables(QTextDocument &doc)
{
    bool changed = false;
    while (QTextTable *deep = tableNestedTooDeep(doc.rootFrame())) {
        changed = true;
        QList<QTextDocumentFragment> cells;
        for (int r = 0; r < deep->rows(); ++r)
            for (int c = 0; c < deep->columns(); ++c) {
                const QTextTableCell cell = deep->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextCursor content = cell.firstCursorPosition();
                content.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                if (content.hasSelection())
                    cells << content.selection();
            }
        QTextCursor cursor(&doc);
        cursor.setPosition(deep->firstPosition() - 1);
        cursor.setPosition(deep->lastPosition() + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            cursor.insertFragment(cells.at(i));
        }
    }
    return changed;
}

QTextFormat rebuilt(const QTextFormat *from, QTextFormat::FormatType type, int objectType = QTextFormat::NoObject)
{
    QTextFormat f(type);
    if (from && from->type() == type) {
        const QMap<int, QVariant> map = from->properties();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.key() != QTextFormat::ObjectType && !structural(it.key()))
                f.setProperty(it.key(), it.value());
    }
    if (objectType != QTextFormat::NoObject)
        f.setObjectType(objectType);
    return f;
}

// Writing a document.

class DocumentWriter
{
public:
    // Pictures are looked up in `doc`, then in `resources` when given (a selection's source).
    DocumentWriter(const QTextDocument &doc, const QTextDocument *resources)
        : m_doc(doc), m_resources(resources), m_all(doc.allFormats())
    {
    }

    QByteArray write()
    {
        Output body;
        container(body, m_doc.rootFrame()->begin(), false);

        Output styles;
        const TTextStyles *textStyles = m_doc.findChild<TTextStyles *>(QStringLiteral("TTextStyles"), Qt::FindDirectChildrenOnly);
        const QStringList names = textStyles ? textStyles->names() : QStringList();
        styles.u32(quint32(names.size()));
        for (const QString &name : names) {
            styles.string(name);
            styles.u32(formatRef(*textStyles->style(name)));
        }

        Output lists;
        lists.u32(quint32(m_listFormats.size()));
        for (quint32 ref : m_listFormats)
            lists.u32(ref);

        Output formats;
        formats.u32(quint32(m_formats.size()));
        for (const QByteArray &f : m_formats)
            formats.bytes(f);

        Output images;
        images.u32(quint32(m_images.size()));
        for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
            images.string(it->first);
            images.bytes(it->second);
        }

        Output settings;
        settings.string(m_doc.defaultFont().toString());
        settings.f64(m_doc.indentWidth());
        settings.string(m_doc.metaInformation(QTextDocument::DocumentTitle));

        Output out;
        out.raw(QByteArray(Signature, sizeof Signature));
        out.u16(DocumentFormatVersion);
        out.section(SecFormats, formats.data());
        out.section(SecLists, lists.data());
        out.section(SecImages, images.data());
        out.section(SecStyles, styles.data());
        out.section(SecSettings, settings.data());
        out.section(SecBody, body.data());
        return out.data();
    }

private:
    quint32 formatRef(const QTextFormat &f)
    {
        if (f.isImageFormat())
            collectImage(f.toImageFormat().name());
        const QByteArray bytes = encodeFormat(f);
        auto it = m_formatIds.find(bytes);
        if (it != m_formatIds.end())
            return *it;
        const quint32 id = quint32(m_formats.size());
        m_formats << bytes;
        m_formatIds.insert(bytes, id);
        return id;
    }

    quint32 formatRef(int index)
    {
        if (index < 0 || index >= m_all.size())
            return NoFormat;
        auto it = m_byIndex.find(index);
        if (it != m_byIndex.end())
            return *it;
        const quint32 id = formatRef(m_all.at(index));
        m_byIndex.insert(index, id);
        return id;
    }

    void collectImage(const QString &name)
    {
        if (name.isEmpty() || m_images.count(name))
            return;
        const QByteArray bytes = imageBytes(name);
        if (!bytes.isEmpty())
            m_images[name] = bytes;
    }

    QByteArray imageBytes(const QString &name) const
    {
        for (const QTextDocument *d : {&m_doc, m_resources}) {
            if (!d)
                continue;
            if (const DocumentImages *images = DocumentImages::find(*d))
                if (const QByteArray b = images->bytes(name); !b.isEmpty())
                    return b;
        }
        for (const QTextDocument *d : {&m_doc, m_resources}) {
            if (!d)
                continue;
            const QVariant r = d->resource(QTextDocument::ImageResource, QUrl(name));
            QImage image;
            if (r.metaType().id() == QMetaType::QImage)
                image = r.value<QImage>();
            else if (r.metaType().id() == QMetaType::QPixmap)
                image = r.value<QPixmap>().toImage();
            else if (r.metaType().id() == QMetaType::QByteArray)
                image = QImage::fromData(r.toByteArray());
            if (image.isNull())
                continue;
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return png;
        }
        return {};
    }

    qint32 listRef(QTextList *list)
    {
        if (!list)
            return -1;
        auto it = m_listIds.find(list);
        if (it != m_listIds.end())
            return *it;
        const qint32 id = qint32(m_listFormats.size());
        m_listFormats << formatRef(list->formatIndex());
        m_listIds.insert(list, id);
        return id;
    }

    void container(Output &o, QTextFrame::iterator it, bool inCell)
    {
        Output elements;
        quint32 count = 0;
        for (; !it.atEnd(); ++it, ++count) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    tableElement(elements, *table);
                else
                    frameElement(elements, *frame);
            } else {
                blockElement(elements, it.currentBlock(), inCell && count == 0);
            }
        }
        o.u32(count);
        o.raw(elements.data());
    }

    void blockElement(Output &o, const QTextBlock &block, bool firstInCell)
    {
        o.u8(ElemBlock);
        o.u32(formatRef(block.blockFormatIndex()));
        // The first paragraph of a cell takes its text format from the cell.
        o.u32(firstInCell ? NoFormat : formatRef(block.charFormatIndex()));
        o.i32(listRef(block.textList()));
        Output fragments;
        quint32 count = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it, ++count) {
            const QTextFragment f = it.fragment();
            fragments.u32(formatRef(f.charFormatIndex()));
            fragments.string(f.text());
        }
        o.u32(count);
        o.raw(fragments.data());
    }

    void tableElement(Output &o, QTextTable &table)
    {
        o.u8(ElemTable);
        o.u32(formatRef(table.formatIndex()));
        o.u32(quint32(table.rows()));
        o.u32(quint32(table.columns()));
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    o.u8(CellCovered);
                    continue;
                }
                o.u8(CellOwn);
                o.u32(quint32(cell.rowSpan()));
                o.u32(quint32(cell.columnSpan()));
                o.u32(formatRef(cell.tableCellFormatIndex()));
                container(o, cell.begin(), true);
            }
        }
    }

    void frameElement(Output &o, QTextFrame &frame)
    {
        o.u8(ElemFrame);
        o.u32(formatRef(frame.formatIndex()));
        container(o, frame.begin(), false);
    }

    const QTextDocument &m_doc;
    const QTextDocument *m_resources;
    const QList<QTextFormat> m_all;
    QHash<int, quint32> m_byIndex;
    QHash<QByteArray, quint32> m_formatIds;
    QList<QByteArray> m_formats;
    QHash<QTextList *, qint32> m_listIds;
    QList<quint32> m_listFormats;
    std::map<QString, QByteArray> m_images;
};

// Reading a document.

class DocumentReader
{
public:
    explicit DocumentReader(QTextDocument &doc) : m_doc(doc) {}

    void read(Input in)
    {
        std::optional<Input> body;
        while (!in.atEnd()) {
            const quint8 id = in.u8();
            Input payload = in.sub();
            switch (id) {
            case SecFormats: readFormats(payload); break;
            case SecLists: readLists(payload); break;
            case SecImages: readImages(payload); break;
            case SecStyles: readStyles(payload); break;
            case SecSettings: readSettings(payload); break;
            case SecBody: body = payload; break;
            default: break; // a section of a later release
            }
        }
        if (!body)
            throw Damaged{};
        QTextCursor cursor(&m_doc);
        cursor.beginEditBlock();
        container(*body, cursor, 0, false, 0);
        cursor.endEditBlock();
    }

private:
    void readFormats(Input in)
    {
        const quint32 n = in.count(8);
        m_formats.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            m_formats << decodeFormat(in.sub());
    }

    void readLists(Input in)
    {
        const quint32 n = in.count(4);
        for (quint32 i = 0; i < n; ++i)
            m_lists.push_back({in.u32(), nullptr});
    }

    void readImages(Input in)
    {
        const quint32 n = in.count(8);
        for (quint32 i = 0; i < n; ++i) {
            const QString name = in.string();
            const QByteArray bytes = in.bytes();
            const QImage image = QImage::fromData(bytes);
            // A picture that does not decode is left out: its place shows as an empty picture.
            if (!name.isEmpty() && !image.isNull())
                DocumentImages::of(m_doc).add(name, bytes, image);
        }
    }

    void readStyles(Input in)
    {
        const quint32 n = in.count(8);
        for (quint32 i = 0; i < n; ++i) {
            const QString name = in.string();
            const quint32 ref = in.u32();
            if (!name.isEmpty())
                TTextStyles::of(m_doc).setStyle(name, charFormat(ref, false));
        }
    }

    void readSettings(Input in)
    {
        QFont font;
        if (font.fromString(in.string()))
            m_doc.setDefaultFont(font);
        const double indent = finiteOr(in.f64(), 40);
        m_doc.setIndentWidth(std::clamp(indent, 0.0, 1000.0));
        m_doc.setMetaInformation(QTextDocument::DocumentTitle, in.string());
    }

    const QTextFormat *format(quint32 ref) const
    {
        return ref < quint32(m_formats.size()) ? &m_formats.at(ref) : nullptr;
    }

    QTextBlockFormat blockFormat(quint32 ref) const { return rebuilt(format(ref), QTextFormat::BlockFormat).toBlockFormat(); }

    // Only fragments may be pictures or charts. The paragraph after a table carries the
    // table-cell kind in its text format, as the table's end mark does; it means nothing there.
    QTextCharFormat charFormat(quint32 ref, bool fragment) const
    {
        const QTextFormat *f = format(ref);
        const int object = f ? f->objectType() : QTextFormat::NoObject;
        const bool kept = fragment ? (object == QTextFormat::ImageObject || object == ChartObjectType)
                                   : object == QTextFormat::TableCellObject;
        return rebuilt(f, QTextFormat::CharFormat, kept ? object : QTextFormat::NoObject).toCharFormat();
    }

    // `tables`: how many tables hold the container.
    void container(Input &in, QTextCursor cursor, int depth, bool inCell, int tables)
    {
        if (depth > MaxDepth)
            throw Damaged{};
        const quint32 n = in.count(1);
        // The cursor's paragraph is empty and unused: a new container has one, and one follows
        // every table and frame.
        bool fresh = true;
        bool firstInCell = inCell;
        for (quint32 i = 0; i < n; ++i) {
            switch (in.u8()) {
            case ElemBlock: block(in, cursor, fresh, firstInCell); break;
            case ElemTable:
                table(in, cursor, depth, tables);
                fresh = true;
                break;
            case ElemFrame:
                frame(in, cursor, depth, tables);
                fresh = true;
                break;
            default: throw Damaged{};
            }
        }
    }

    void block(Input &in, QTextCursor &cursor, bool &fresh, bool &firstInCell)
    {
        const QTextBlockFormat bf = blockFormat(in.u32());
        const QTextCharFormat bcf = charFormat(in.u32(), false);
        const qint32 list = in.i32();
        if (fresh) {
            cursor.setBlockFormat(bf);
            // The first paragraph of a cell has the cell's own format as its text format.
            if (!firstInCell)
                cursor.setBlockCharFormat(bcf);
        } else {
            cursor.insertBlock(bf, bcf);
        }
        fresh = false;
        firstInCell = false;
        if (list >= 0 && list < qint32(m_lists.size())) {
            auto &[ref, object] = m_lists[size_t(list)];
            if (object) {
                object->add(cursor.block());
            } else {
                QTextListFormat lf = rebuilt(format(ref), QTextFormat::ListFormat).toListFormat();
                if (lf.style() == QTextListFormat::ListStyleUndefined)
                    lf.setStyle(QTextListFormat::ListDisc);
                object = cursor.createList(lf);
            }
        }
        const quint32 fragments = in.count(8);
        for (quint32 i = 0; i < fragments; ++i) {
            const QTextCharFormat cf = charFormat(in.u32(), true);
            QString text = in.string();
            // Paragraph and frame marks belong to the structure, not to a fragment's text.
            for (QChar &ch : text)
                if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator
                    || ch == QChar(0xfdd0) || ch == QChar(0xfdd1))
                    ch = QLatin1Char(' ');
            cursor.insertText(text, cf);
        }
    }

    void table(Input &in, QTextCursor &cursor, int depth, int tables)
    {
        const quint32 ref = in.u32();
        const quint32 rows = in.u32();
        const quint32 cols = in.u32();
        // Every cell takes at least one byte: a grid larger than what is left is damage. There is
        // no other limit on the columns: a table pasted from elsewhere may be as wide as the text
        // engine allows, and what was written must read back.
        if (rows == 0 || cols == 0 || cols > quint32(std::numeric_limits<int>::max()) || quint64(rows) * cols > quint64(in.left()))
            throw Damaged{};
        const bool flat = tables >= MaxTableNesting;
        QTextTable *t = nullptr;
        if (!flat) {
            QTextTableFormat tf = rebuilt(format(ref), QTextFormat::FrameFormat, QTextFormat::TableObject).toTableFormat();
            tf.setColumns(int(cols));
            if (tf.hasProperty(QTextFormat::TableHeaderRowCount))
                tf.setHeaderRowCount(std::clamp(tf.headerRowCount(), 0, int(rows)));
            QList<QTextLength> widths = tf.columnWidthConstraints();
            if (!widths.isEmpty()) {
                widths.resize(int(cols));
                tf.setColumnWidthConstraints(widths);
            }
            t = cursor.insertTable(int(rows), int(cols), tf);
        }
        std::vector<bool> covered(size_t(rows) * cols, false);
        for (quint32 r = 0; r < rows; ++r) {
            for (quint32 c = 0; c < cols; ++c) {
                const quint8 kind = in.u8();
                if (kind == CellCovered)
                    continue;
                if (kind != CellOwn || covered[r * cols + c])
                    throw Damaged{};
                const quint32 rowSpan = in.u32(), colSpan = in.u32();
                if (rowSpan == 0 || colSpan == 0 || rowSpan > rows - r || colSpan > cols - c)
                    throw Damaged{};
                for (quint32 rr = r; rr < r + rowSpan; ++rr)
                    for (quint32 cc = c; cc < c + colSpan; ++cc) {
                        if (covered[rr * cols + cc])
                            throw Damaged{};
                        covered[rr * cols + cc] = true;
                    }
                const quint32 cellFormat = in.u32();
                if (flat) {
                    // The cell's paragraphs follow the previous cell's; the cursor moves along
                    // with what is written at its place.
                    // A table follows a paragraph, as each cell's paragraphs follow the previous
                    // cell's; the cursor moves along with what is written at its place.
                    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
                    container(in, cursor, depth + 1, false, tables);
                    continue;
                }
                if (rowSpan > 1 || colSpan > 1)
                    t->mergeCells(int(r), int(c), int(rowSpan), int(colSpan));
                QTextTableCell cell = t->cellAt(int(r), int(c));
                cell.setFormat(rebuilt(format(cellFormat), QTextFormat::CharFormat, QTextFormat::TableCellObject).toTableCellFormat());
                container(in, cell.firstCursorPosition(), depth + 1, true, tables + 1);
            }
        }
        // As after a table, an empty paragraph follows for what comes next.
        if (flat)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        else
            cursor.setPosition(t->lastPosition() + 1);
    }

    void frame(Input &in, QTextCursor &cursor, int depth, int tables)
    {
        const QTextFrameFormat ff = rebuilt(format(in.u32()), QTextFormat::FrameFormat).toFrameFormat();
        QTextFrame *inserted = cursor.insertFrame(ff);
        container(in, cursor, depth + 1, false, tables);
        cursor.setPosition(inserted->lastPosition() + 1);
    }

    QTextDocument &m_doc;
    QList<QTextFormat> m_formats;
    std::vector<std::pair<quint32, QTextList *>> m_lists;
};

// HTML: a cell said to span many columns makes every other row of its table that wide, filled
// with empty cells, so a few bytes of pasted HTML could ask for a table of tens of thousands of
// cells whose layout takes seconds or minutes. Every cell a table really holds costs at least
// "<td>" in the HTML, so a table with more cells than a small multiple of the text's size owes
// them to such spans; those are then narrowed (at most 1 000 columns, as browsers allow, then
// 100, 10 and 1) until the tables fit. Text is never removed, only how far cells stretch. A
// table inside another is laid out again for each level around it, so its cells count double
// for each (up to the deepest nesting kept).

qint64 layoutCells(const QTextDocument &scratch)
{
    qint64 cells = 0;
    QList<std::pair<QTextFrame *, int>> frames{{scratch.rootFrame(), 0}};
    while (!frames.isEmpty()) {
        auto [frame, around] = frames.takeLast();
        if (const auto *table = qobject_cast<QTextTable *>(frame)) {
            cells += (qint64(table->rows()) * table->columns()) << std::min(around, MaxTableNesting - 1);
            ++around;
        }
        for (QTextFrame *child : frame->childFrames())
            frames.append({child, around});
    }
    return cells;
}

QString withColumnSpansAtMost(const QString &html, int limit)
{
    static const QRegularExpression span(QStringLiteral("\\bcolspan\\s*=\\s*[\"']?\\s*(\\+?\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString bounded;
    qsizetype done = 0;
    for (auto it = span.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        // Qt reads the value as an int; one it cannot read spans a single column already.
        if (m.captured(1).toInt(&ok) <= limit || !ok)
            continue;
        bounded += QStringView(html).sliced(done, m.capturedStart(1) - done);
        bounded += QString::number(limit);
        done = m.capturedEnd(1);
    }
    bounded += QStringView(html).sliced(done);
    return bounded;
}

// What Qt reads of pasted or stored HTML, with its tables kept to what the layout can afford.
// The HTML is parsed into a document without a layout (quick even when its tables are huge) only
// when it could need it, and once more for each narrowing of its spans.
QString readableHtml(const QString &html)
{
    const bool spans = html.contains(QLatin1String("colspan"), Qt::CaseInsensitive);
    // Qt makes a table of a row or a cell found outside one, so every level of tables takes at
    // least one of these tags.
    static const QRegularExpression tableTag(QStringLiteral("<(table|tr|td|th)\\b"), QRegularExpression::CaseInsensitiveOption);
    qsizetype tags = 0;
    for (auto it = tableTag.globalMatch(html); it.hasNext() && tags <= MaxTableNesting; it.next())
        ++tags;
    const bool nested = tags > MaxTableNesting;
    if (!spans && !nested)
        return html;
    QTextDocument scratch;
    scratch.setUndoRedoEnabled(false);
    scratch.setHtml(html);
    QString bounded = html;
    const qint64 budget = 2000 + 2 * qint64(html.size());
    if (spans && layoutCells(scratch) > budget) {
        for (int limit = 1000;; limit /= 10) {
            bounded = withColumnSpansAtMost(html, limit);
            scratch.setHtml(bounded);
            if (limit == 1 || layoutCells(scratch) <= budget)
                break;
        }
    }
    // Written as a fragment: the whole document's HTML would give every piece of text the scratch
    // document's default font.
    return nested && flattenDeepTables(scratch) ? QTextDocumentFragment(&scratch).toHtml() : bounded;
}

// HTML: linked items written as pictures named "veltaro:Tabla…" / "veltaro:Grafico…".

void convertLinkedPlaceholders(QTextDocument &doc)
{
    static const QRegularExpression linked(QStringLiteral("^(Tabla|Grafico)\\d{1,9}$"));
    struct Placeholder
    {
        int position;
        QString name;
        QSizeF size;
    };
    QList<Placeholder> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            const QTextImageFormat img = f.charFormat().toImageFormat();
            if (!img.name().startsWith(LinkedPrefix))
                continue;
            const QSizeF size(img.width() > 0 ? img.width() : DocumentChartSize.width(),
                              img.height() > 0 ? img.height() : DocumentChartSize.height());
            for (int i = 0; i < f.length(); ++i)
                found << Placeholder{f.position() + i, img.name().mid(LinkedPrefix.size()), size};
        }
    }
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    // From the last, so that the positions still to come stay where they were.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (!linked.match(it->name).hasMatch())
            continue;
        if (it->name.startsWith(QLatin1String("Grafico"))) {
            insertChartObject(cursor, it->name, QByteArray(), it->size);
        } else {
            // An empty table of that name: the next refresh draws the table in its place.
            QTextTableFormat tf;
            tf.setProperty(ItemNameProperty, it->name);
            cursor.insertTable(1, 1, tf);
        }
    }
    cursor.endEditBlock();
}

// A picture named by an address outside the document (a file, a web address) is never fetched:
// its name gets a prefix no loader knows. Embedded data addresses are kept.
void keepPicturesInside(QTextDocument &doc)
{
    const DocumentImages *images = DocumentImages::find(doc);
    QList<std::pair<int, int>> ranges;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            const QString name = f.charFormat().toImageFormat().name();
            if ((images && !images->bytes(name).isEmpty()) || name.startsWith(OutsidePrefix)
                || name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                continue;
            ranges << std::pair(f.position(), f.length());
        }
    }
    QTextCursor c(&doc);
    for (const auto &[position, length] : ranges) {
        c.setPosition(position);
        c.setPosition(position + length, QTextCursor::KeepAnchor);
        QTextImageFormat f = c.charFormat().toImageFormat();
        f.setName(OutsidePrefix + f.name());
        c.setCharFormat(f);
    }
}

void clearDocument(QTextDocument &doc)
{
    doc.clear();
    DocumentImages::of(doc).clear();
    TTextStyles::of(doc).clear();
}

} // namespace

bool isStoredDocument(const QByteArray &stored)
{
    return stored.startsWith(QByteArrayView(Signature, sizeof Signature));
}

void prepareDocument(QTextDocument &doc)
{
    registerChartObjects(doc);
}

DocumentReadResult readDocument(const QByteArray &stored, QTextDocument &doc)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    prepareDocument(doc);
    clearDocument(doc);
    DocumentReadResult result;
    if (stored.trimmed().isEmpty()) {
        // nothing written yet
    } else if (stored.startsWith('<')) {
        doc.setHtml(readableHtml(QString::fromUtf8(stored)));
        convertLinkedPlaceholders(doc);
        keepPicturesInside(doc);
    } else if (!isStoredDocument(stored) || stored.size() < HeaderSize) {
        result = {DocumentReadResult::Status::Damaged,
                  QStringLiteral("El texto guardado no tiene un formato que Veltaro reconozca; se muestra vacío.")};
    } else {
        Input in(QByteArrayView(stored).sliced(sizeof Signature));
        const quint16 version = in.u16();
        if (version > DocumentFormatVersion || version == 0) {
            result = {DocumentReadResult::Status::TooNew,
                      QStringLiteral("El texto se guardó con una versión más reciente de Veltaro (formato %1) y no "
                                     "se puede mostrar con esta.")
                          .arg(version)};
        } else {
            try {
                DocumentReader(doc).read(in);
                keepPicturesInside(doc);
            } catch (const Damaged &) {
                clearDocument(doc);
                result = {DocumentReadResult::Status::Damaged,
                          QStringLiteral("El texto guardado está dañado y no se puede leer; se muestra vacío.")};
            }
        }
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
    return result;
}

QByteArray writeDocument(const QTextDocument &doc)
{
    return DocumentWriter(doc, nullptr).write();
}

QString addDocumentImage(QTextDocument &doc, const QByteArray &encoded, const QImage &image)
{
    const QString name = ImagePrefix + QString::fromLatin1(QCryptographicHash::hash(encoded, QCryptographicHash::Sha1).toHex());
    return DocumentImages::of(doc).add(name, encoded, image);
}

QByteArray writeFragment(const QTextDocument &source, const QTextDocumentFragment &fragment)
{
    QTextDocument copy;
    prepareDocument(copy);
    copy.setDefaultFont(source.defaultFont());
    if (const TTextStyles *styles = source.findChild<TTextStyles *>(QStringLiteral("TTextStyles"), Qt::FindDirectChildrenOnly))
        for (const QString &name : styles->names())
            TTextStyles::of(copy).setStyle(name, *styles->style(name));
    QTextCursor(&copy).insertFragment(fragment);
    return DocumentWriter(copy, &source).write();
}

bool insertStoredFragment(QTextCursor &cursor, const QByteArray &stored)
{
    QTextDocument copy;
    if (!readDocument(stored, copy).ok())
        return false;
    QTextDocument &target = *cursor.document();
    prepareDocument(target);
    if (const DocumentImages *images = DocumentImages::find(copy))
        for (auto it = images->all().cbegin(); it != images->all().cend(); ++it)
            DocumentImages::of(target).add(it.key(), it.value(), QImage::fromData(it.value()));
    TTextStyles &targetStyles = TTextStyles::of(target);
    const TTextStyles &styles = TTextStyles::of(copy);
    for (const QString &name : styles.names())
        if (!targetStyles.style(name))
            targetStyles.setStyle(name, *styles.style(name));
    cursor.insertFragment(QTextDocumentFragment(&copy));
    return true;
}

} // namespace veltaro
