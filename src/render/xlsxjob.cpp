/*
 * Builds and checks the byte form of an XlsxJob handed to the writing program. format registers
 * each distinct format once. toBytes writes a header, then the formats, then each sheet's columns
 * and cells in a fixed order, and fromBytes reads that order back. fromBytes rejects a wrong
 * header, counts larger than the data could hold, values out of range, and missing or extra bytes.
 * Neither side stores field names, so the two must change together.
 */
#include "xlsxjob.h"

#include <QDataStream>
#include <QIODevice>

namespace veltaro {

namespace {

constexpr quint32 Magic = 0x56584c53;  // "VXLS"
constexpr quint16 Version = 1;
// Limits of the spreadsheet format: rows and columns a sheet can hold.
constexpr quint32 MaxRow = 1048575;
constexpr quint16 MaxCol = 16383;

void put(QDataStream &out, const std::optional<quint32> &colour)
{
    // A missing colour is written as false followed by 0, so every colour takes the same number of
    // bytes.
    out << bool(colour) << colour.value_or(0);
}

void get(QDataStream &in, std::optional<quint32> &colour)
{
    bool has = false;
    quint32 rgb = 0;
    in >> has >> rgb;
    // Only the low 24 bits are kept, so a colour that is read always fits 0xRRGGBB.
    colour = has ? std::optional<quint32>(rgb & 0xffffff) : std::nullopt;
}

} // namespace

qint32 XlsxJob::format(const Format &f)
{
    // A linear search that uses Format's member-wise equality, so a job with n distinct formats
    // costs up to n comparisons per call.
    const qsizetype at = formats.indexOf(f);
    if (at >= 0)
        return qint32(at);
    formats << f;
    return qint32(formats.size() - 1);
}

QByteArray toBytes(const XlsxJob &job)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // toBytes and fromBytes fix the same stream version, so strings and doubles are encoded alike
    // on both sides.
    out.setVersion(QDataStream::Qt_6_0);
    out << Magic << Version << quint32(job.formats.size());
    for (const XlsxJob::Format &f : job.formats) {
        out << f.numberFormat << f.bold;
        put(out, f.background);
        put(out, f.border);
    }
    out << quint32(job.sheets.size());
    for (const XlsxJob::Sheet &s : job.sheets) {
        out << s.name << quint32(s.columns.size());
        for (const XlsxJob::Column &c : s.columns)
            out << c.first << c.last << c.width;
        out << quint32(s.cells.size());
        for (const XlsxJob::Cell &c : s.cells) {
            out << c.row << c.col << quint8(c.kind) << c.format;
            if (c.kind == XlsxJob::Kind::Number)
                out << c.number;
            else if (c.kind == XlsxJob::Kind::Text)
                out << c.text;
        }
    }
    return bytes;
}

bool fromBytes(const QByteArray &bytes, XlsxJob &job, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != Magic)
        return fail(QStringLiteral("los datos recibidos no son una hoja de cálculo"));
    if (version != Version)
        return fail(QStringLiteral("los datos recibidos son de otra versión (%1)").arg(version));
    // The job is emptied before reading, so after a failure it may hold a partly read result.
    job = {};
    quint32 count = 0;
    in >> count;
    // Counts are checked against what is left, so damaged data cannot ask for huge lists.
    auto plausible = [&](quint32 n, int leastBytes) { return qint64(n) * leastBytes <= bytes.size(); };
    if (!plausible(count, 6))
        return fail(QStringLiteral("datos incompletos"));
    // Loops also stop when the stream fails; the final status check then reports the data as
    // incomplete.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        XlsxJob::Format f;
        in >> f.numberFormat >> f.bold;
        get(in, f.background);
        get(in, f.border);
        job.formats << f;
    }
    in >> count;
    if (!plausible(count, 8))
        return fail(QStringLiteral("datos incompletos"));
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        XlsxJob::Sheet s;
        quint32 n = 0;
        in >> s.name >> n;
        if (!plausible(n, 12))
            return fail(QStringLiteral("datos incompletos"));
        for (quint32 k = 0; k < n && in.status() == QDataStream::Ok; ++k) {
            XlsxJob::Column c;
            in >> c.first >> c.last >> c.width;
            // The negated range check also rejects a NaN width, since NaN fails both comparisons.
            if (c.first > c.last || c.last > MaxCol || !(c.width >= 0 && c.width <= 255))
                return fail(QStringLiteral("una columna no es válida"));
            s.columns << c;
        }
        in >> n;
        if (!plausible(n, 11))
            return fail(QStringLiteral("datos incompletos"));
        for (quint32 k = 0; k < n && in.status() == QDataStream::Ok; ++k) {
            XlsxJob::Cell c;
            quint8 kind = 0;
            in >> c.row >> c.col >> kind >> c.format;
            if (kind > quint8(XlsxJob::Kind::Text))
                return fail(QStringLiteral("una celda no es válida"));
            c.kind = XlsxJob::Kind(kind);
            if (c.kind == XlsxJob::Kind::Number)
                in >> c.number;
            else if (c.kind == XlsxJob::Kind::Text)
                in >> c.text;
            // The format index is checked against the formats already read, all of which come
            // before the sheets.
            if (c.row > MaxRow || c.col > MaxCol || c.format < -1 || c.format >= job.formats.size())
                return fail(QStringLiteral("una celda no es válida"));
            s.cells << c;
        }
        job.sheets << s;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return fail(QStringLiteral("datos incompletos"));
    return true;
}

} // namespace veltaro
