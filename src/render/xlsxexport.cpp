#include "xlsxexport.h"

#include "exportfile.h"
#include "xlsxwriterapi.h"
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

lxw_color_t rgb(const QColor &c)
{
    return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue());
}

// Width of a column in characters of the default font, from its longest text.
double columnWidth(const QList<QList<TXlsxSheet::Cell>> &rows, int col)
{
    int longest = 0;
    for (const auto &row : rows)
        if (col < row.size())
            longest = std::max(longest, int(row.at(col).text.size()));
    return std::clamp(longest * 1.1 + 2, 6.0, 80.0);
}

class Writer
{
public:
    explicit Writer(const QString &path)
    {
        m_book = xlsxWriter().workbook_new(QFile::encodeName(path).constData());
        if (!m_book)
            throw ExportError(QStringLiteral("No se ha podido crear la hoja de cálculo."));
    }
    ~Writer()
    {
        if (m_book)
            xlsxWriter().workbook_close(m_book);
    }

    void sheet(const TXlsxSheet &s)
    {
        lxw_worksheet *ws = xlsxWriter().workbook_add_worksheet(m_book, s.name.toUtf8().constData());
        if (!ws)
            throw ExportError(QStringLiteral("La hoja «%1» no se puede crear.").arg(s.name));
        int cols = 0;
        for (int r = 0; r < s.rows.size(); ++r) {
            const auto &row = s.rows.at(r);
            cols = std::max(cols, int(row.size()));
            for (int c = 0; c < row.size(); ++c)
                cell(ws, lxw_row_t(r + 2), lxw_col_t(c), row.at(c), s);
        }
        for (int c = 0; c < cols; ++c)
            xlsxWriter().worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columnWidth(s.rows, c), nullptr);
        lxw_format *bold = xlsxWriter().workbook_add_format(m_book);
        xlsxWriter().format_set_bold(bold);
        xlsxWriter().worksheet_write_string(ws, 0, 0, s.caption.toUtf8().constData(), bold);
    }

    void close()
    {
        const lxw_error e = xlsxWriter().workbook_close(m_book);
        m_book = nullptr;
        if (e != LXW_NO_ERROR)
            throw ExportError(QStringLiteral("No se ha podido escribir la hoja de cálculo: %1").arg(QString::fromUtf8(xlsxWriter().lxw_strerror(e))));
    }

private:
    lxw_format *format(const TXlsxSheet::Cell &cell, const TXlsxSheet &s)
    {
        const QString key = cell.numberFormat + QLatin1Char('\x1f') + cell.background.name()
                            + (s.borders ? s.borderColor.name() : QString());
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return *it;
        lxw_format *f = xlsxWriter().workbook_add_format(m_book);
        if (!cell.numberFormat.isEmpty())
            xlsxWriter().format_set_num_format(f, cell.numberFormat.toUtf8().constData());
        if (cell.background.isValid()) {
            xlsxWriter().format_set_pattern(f, LXW_PATTERN_SOLID);
            xlsxWriter().format_set_bg_color(f, rgb(cell.background));
        }
        if (s.borders) {
            xlsxWriter().format_set_border(f, LXW_BORDER_THIN);
            xlsxWriter().format_set_border_color(f, rgb(s.borderColor));
        }
        m_formats.insert(key, f);
        return f;
    }

    void cell(lxw_worksheet *ws, lxw_row_t r, lxw_col_t c, const TXlsxSheet::Cell &cell, const TXlsxSheet &s)
    {
        lxw_format *f = format(cell, s);
        if (cell.value.isNumber())
            xlsxWriter().worksheet_write_number(ws, r, c, cell.value.toDouble(), f);
        else if (cell.value.isText() && !cell.value.text().isEmpty())
            xlsxWriter().worksheet_write_string(ws, r, c, cell.value.text().toUtf8().constData(), f);
        else
            xlsxWriter().worksheet_write_blank(ws, r, c, f);
    }

    lxw_workbook *m_book = nullptr;
    QHash<QString, lxw_format *> m_formats;
};

} // namespace

QString sheetBaseName(const QString &caption)
{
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
        QString name = base.left(31 - int(number.size()));
        while (name.endsWith(QLatin1Char('\'')))
            name.chop(1);
        name += number;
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
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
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
            out.background = lineColour(cfg, cell.LineKind);
            const bool percent = isPercentFormat(cell.Format);
            if (!cell.Format.isEmpty())
                out.numberFormat = excelNumberFormat(cell.Format, percent);
            const CellValue &v = cell.Value;
            if (v.isNumber())
                out.value = spreadsheetNumber(v, percent);
            else if (v.isText())
                out.value = v;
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
    writeFileSafely(path, [this](const QString &temporary) {
        Writer w(temporary);
        for (const TXlsxSheet &s : m_sheets)
            w.sheet(s);
        w.close();
    });
}

} // namespace veltaro
