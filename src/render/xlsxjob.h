#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace veltaro {

// A spreadsheet to be written, as plain data: the formats it uses, and each sheet's column
// widths and cells. The exports describe their workbooks this way and the program
// `veltaro-xlsx` writes them with libxlsxwriter.
//
// libxlsxwriter writes its zip container with the system's minizip, whose functions bear the
// same names as those QuaZip (the plan files' zip library) carries inside itself, with other
// arguments; in one process one of the two would call the other's functions. Written by a
// program of its own, the spreadsheet cannot meet QuaZip, and nothing needs a deep-bound
// library (which sanitizers and debuggers refuse).
struct XlsxJob
{
    struct Format
    {
        QString numberFormat;               // in the spreadsheet's notation; empty: General
        bool bold = false;
        std::optional<quint32> background;  // 0xRRGGBB, a solid fill
        std::optional<quint32> border;      // 0xRRGGBB, a thin border on every side
        bool operator==(const Format &) const = default;
    };
    enum class Kind : quint8 { Blank, Number, Text };
    struct Cell
    {
        quint32 row = 0;
        quint16 col = 0;
        Kind kind = Kind::Blank;
        double number = 0;
        QString text;
        qint32 format = -1;  // index in `formats`, -1 for none
    };
    struct Column
    {
        quint16 first = 0;
        quint16 last = 0;
        double width = 8.43;  // in characters of the default font
    };
    struct Sheet
    {
        QString name;
        QList<Column> columns;
        QList<Cell> cells;
    };

    QList<Format> formats;
    QList<Sheet> sheets;

    // The index of the format, added when no equal one exists.
    qint32 format(const Format &f);
};

// The job as bytes for the writing program, and back. `fromBytes` returns false, with the
// reason, for anything that is not a complete job of this version.
QByteArray toBytes(const XlsxJob &job);
bool fromBytes(const QByteArray &bytes, XlsxJob &job, QString *error);

// Writes the job to `path` with the program `veltaro-xlsx` (found beside the running program,
// or in its libexec folder when installed); ExportError with the writer's reason on failure.
void writeXlsx(const XlsxJob &job, const QString &path);

} // namespace veltaro
