/*
 * Turns result tables into spreadsheet sheets and workbooks. xlsxSheetOf reads each cell of the
 * calculated table into a TXlsxSheet cell and names the sheet so it does not clash with existing
 * names. TXlsxWorkbook collects these sheets. Its save converts them into one XlsxJob, sharing
 * equal formats through XlsxJob::format, and hands that job to writeXlsx at the path that
 * writeFileSafely gives.
 */
#include "xlsxexport.h"

#include "exportfile.h"
#include "xlsxjob.h"
#include "planstyle.h"
#include "tresulttable.h"
#include "ttableconfig.h"
#include "ttablesmgr.h"

#include <QFile>
#include <QHash>

#include <cmath>


namespace veltaro {

namespace {

QColor lineColour(const TTableConfig &cfg, int lineKind)
{
    switch (lineKind) {
    case TotalLine: return planColor(cfg.ColorTotal());
    case SubtotalLine: return planColor(cfg.ColorSubtotal());
    default: return planColor(cfg.Color());
    }
}

quint32 rgb(const QColor &c)
{
    // Packs the colour as 0xRRGGBB and drops alpha: red 0x2e, green 0x6d and blue 0xb4 give
    // 0x2e6db4.
    return quint32((c.red() << 16) | (c.green() << 8) | c.blue());
}

// Width of a column in characters of the default font, from its longest text.
double columnWidth(const QList<QList<TXlsxSheet::Cell>> &rows, int col)
{
    int longest = 0;
    for (const auto &row : rows)
        if (col < row.size())
            longest = std::max(longest, int(row.at(col).text.size()));
    // Ten percent more than the longest text plus two characters, kept between 6 and 80: a
    // 20-character text gives 24, and an empty column gives 6.
    return std::clamp(longest * 1.1 + 2, 6.0, 80.0);
}

// A sheet as the spreadsheet writer takes it: the caption in bold in A1, the table from row 3.
void describeSheet(XlsxJob &job, const TXlsxSheet &s)
{
    XlsxJob::Sheet out;
    out.name = s.name;
    XlsxJob::Format bold;
    bold.bold = true;
    // The caption goes to row 0, column 0 (A1), and table rows are shifted down by two, so row 1
    // stays empty.
    out.cells << XlsxJob::Cell{0, 0, XlsxJob::Kind::Text, 0, s.caption, job.format(bold)};
    int cols = 0;
    for (int r = 0; r < s.rows.size(); ++r) {
        const auto &row = s.rows.at(r);
        cols = std::max(cols, int(row.size()));
        for (int c = 0; c < row.size(); ++c) {
            const TXlsxSheet::Cell &cell = row.at(c);
            XlsxJob::Format f;
            f.numberFormat = cell.numberFormat;
            if (cell.background.isValid())
                f.background = rgb(cell.background);
            if (s.borders)
                f.border = rgb(s.borderColor);
            XlsxJob::Cell x;
            x.row = quint32(r + 2);
            x.col = quint16(c);
            x.format = job.format(f);
            if (cell.value.isNumber()) {
                x.kind = XlsxJob::Kind::Number;
                x.number = cell.value.toDouble();
            } else if (cell.value.isText() && !cell.value.text().isEmpty()) {
                x.kind = XlsxJob::Kind::Text;
                x.text = cell.value.text();
            }
            out.cells << x;
        }
    }
    for (int c = 0; c < cols; ++c)
        out.columns << XlsxJob::Column{quint16(c), quint16(c), columnWidth(s.rows, c)};
    job.sheets << out;
}

} // namespace

QString sheetBaseName(const QString &caption)
{
    // Thirty characters leave room for at least one digit of the number that nextSheetName appends
    // within the 31-character limit.
    QString base = caption.left(30);
    for (QChar &ch : base)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char('-');
    // A sheet name may not begin or end with an apostrophe.
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    return base.isEmpty() ? QStringLiteral("Tabla") : base;
}

QString nextSheetName(const QString &base, const QStringList &existing)
{
    for (int n = 1;; ++n) {
        const QString number = QString::number(n);
        // The base is cut so base and number fit in 31 characters: with n = 12 at most 29 remain.
        // Apostrophes left at the end of the cut base are dropped.
        QString name = base.left(31 - int(number.size()));
        while (name.endsWith(QLatin1Char('\'')))
            name.chop(1);
        name += number;
        // The loop only ends when a free name is found, and names are compared ignoring case: base
        // "Sales" with "SALES1" already taken yields "Sales2".
        if (!existing.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

bool isPercentFormat(const QString &mask)
{
    return mask.endsWith(QLatin1Char('%'));
}

QString excelNumberFormat(const QString &mask, bool percent)
{
    QString out;
    QString literal;
    auto flush = [&] {
        if (literal.isEmpty())
            return;
        out += QLatin1Char('"') + literal + QLatin1Char('"');
        literal.clear();
    };
    bool quoted = false;
    for (const QChar ch : mask) {
        // Double quotes only toggle quoting and are themselves dropped; the characters between
        // them become literal text.
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        // Example: mask #,##0.00 € gives #,##0.00" €", and mask 0.0% gives 0.0% when percent is
        // set, else 0.0"%".
        const bool code = !quoted && (QStringLiteral("0#,.;").contains(ch) || (percent && ch == QLatin1Char('%')));
        if (code) {
            flush();
            out += ch;
        } else {
            literal += ch;
        }
    }
    flush();
    return out;
}

CellValue spreadsheetNumber(const CellValue &value, bool percent)
{
    // The plan holds ten-thousandths: a floating figure (units, ratios) is written rounded to
    // them, so that no binary residue (8109.537600000001) reaches the sheet. A percentage is
    // written as a fraction, so its ten-thousandths become six decimals.
    const long double scale = percent ? 1000000.0L : 10000.0L;
    long double x = 0;
    switch (value.kind()) {
    case CellValue::Kind::Integer:
        if (!percent)
            return value;
        x = static_cast<long double>(value.toInteger());
        break;
    case CellValue::Kind::Currency:
        if (!percent)
            return value;
        x = value.toMoney().toLongDouble();
        break;
    default:
        x = static_cast<long double>(value.toDouble());
        break;
    }
    if (percent)
        x /= 100.0L;
    // Example: 12.5 under a percent format becomes 0.125, is scaled to 125000, rounded and divided
    // back to 0.125. Without a percent format, 1/3 is scaled to 3333.33…, rounds to 3333 and
    // becomes 0.3333.
    return CellValue::number(double(std::roundl(x * scale) / scale));
}

TXlsxSheet xlsxSheetOf(TResultTable &table, const QStringList &existing)
{
    table.Calculated();
    const TTableConfig &cfg = table.GetConfig();
    const QLocale &locale = table.Manager().formats().locale;
    TXlsxSheet s;
    s.caption = table.GetTitle(false);
    s.name = nextSheetName(sheetBaseName(s.caption), existing);
    s.borders = cfg.Borders();
    s.borderColor = planColor(cfg.ColorBorders());
    for (int r = 0; r < table.RowCount(); ++r) {
        QList<TXlsxSheet::Cell> row;
        for (int c = 0; c < table.ColCount(); ++c) {
            const TCellType cell = table.GetCell(c, r);
            TXlsxSheet::Cell out;
            out.text = FormatCellText(cell, locale);
            // Every cell takes its line kind's colour here; describeSheet writes it only when the
            // colour is valid.
            out.background = lineColour(cfg, cell.LineKind);
            const bool percent = isPercentFormat(cell.Format);
            if (!cell.Format.isEmpty())
                out.numberFormat = excelNumberFormat(cell.Format, percent);
            const CellValue &v = cell.Value;
            if (v.isNumber())
                out.value = spreadsheetNumber(v, percent);
            else if (v.isText())
                out.value = v;
            else if (v.isUndefined())
                // A dash, not an empty cell that a formula of the sheet would read as 0.
                out.value = CellValue(CellValue::undefinedText());
            row << out;
        }
        s.rows << row;
    }
    return s;
}

QStringList TXlsxWorkbook::sheetNames() const
{
    QStringList names;
    for (const TXlsxSheet &s : m_sheets)
        names << s.name;
    return names;
}

QString TXlsxWorkbook::addTable(TResultTable &table)
{
    m_sheets << xlsxSheetOf(table, sheetNames());
    return m_sheets.last().name;
}

void TXlsxWorkbook::addSheet(TXlsxSheet sheet)
{
    m_sheets << std::move(sheet);
}

void TXlsxWorkbook::save(const QString &path) const
{
    XlsxJob job;
    for (const TXlsxSheet &s : m_sheets)
        describeSheet(job, s);
    // Every sheet is described into one job and written as a single file, so each save rewrites
    // the whole workbook.
    writeFileSafely(path, [&job](const QString &temporary) { writeXlsx(job, temporary); });
}

} // namespace veltaro
