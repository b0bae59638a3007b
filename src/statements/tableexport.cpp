/*
 * Turns a result table into JSON, ";"-separated CSV or aligned plain text, and lists a manager's
 * tables as JSON or tab-separated text. The table forms read cells through GetCell(column, row).
 * CSV and text take each cell's display text from FormatCellText in the given locale. JSON pairs
 * that text with a typed value from CellValueToJson and the cell's line kind and alignment.
 * JsonString quotes every text that goes into JSON.
 */
#include "tableexport.h"

#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QStringList>

#include <cmath>

namespace veltaro {

QString JsonString(const QString &text)
{
    QString out;
    // Room for the text plus its two quotes; escapes may still grow the string.
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString CellValueToJson(const CellValue &value)
{
    switch (value.kind()) {
    case CellValue::Kind::Text:
        return JsonString(value.text());
    case CellValue::Kind::Integer:
        return QString::number(value.toInteger());
    // Drops trailing zeros and then a bare point from the four-decimal text: "12.3400" becomes
    // "12.34", "5.0000" becomes "5", and "-0.0000" becomes "-0", which is then written as "0".
    case CellValue::Kind::Currency: {
        // Exact: the ten-thousandths as decimals, trailing zeros dropped.
        QString t = value.toMoney().toString();
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t == QLatin1String("-0") ? QStringLiteral("0") : t;
    }
    case CellValue::Kind::Float: {
        const double x = value.toDouble();
        // JSON has no literal for NaN or infinity, so these are written as null.
        if (!std::isfinite(x))
            return QStringLiteral("null");
        // Fifteen significant digits hide the binary noise of sums of units.
        return QString::number(x, 'g', 15);
    }
    // Any other kind of value, such as an empty or null cell, is written as null.
    default:
        return QStringLiteral("null");
    }
}

namespace {

// The display texts of every cell, row by row.
QList<QStringList> displayTexts(const TResultTable &table, const QLocale &locale)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table.ColCount(); ++c)
            row << FormatCellText(table.GetCell(c, r), locale);
        rows << row;
    }
    return rows;
}

// Quotes a field only when it holds the separator, a quote or a line break, doubling inner quotes:
// a"b;c becomes "a""b;c".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString TableToJson(const TResultTable &table, const QLocale &locale)
{
    // Id and key are numbers. The title is substituted last, so a "%" marker inside it is never
    // replaced by a later arg.
    QString out = QStringLiteral("{\"id\":%1,\"key\":%2,\"title\":%3,\"rows\":[")
                      .arg(table.Id())
                      .arg(table.Key())
                      .arg(JsonString(table.GetTitle(false)));
    // A comma goes before every row but the first, and inside each row before every cell but the
    // first.
    for (int r = 0; r < table.RowCount(); ++r) {
        if (r > 0)
            out += QLatin1Char(',');
        out += QLatin1Char('[');
        for (int c = 0; c < table.ColCount(); ++c) {
            const TCellType cell = table.GetCell(c, r);
            if (c > 0)
                out += QLatin1Char(',');
            out += QStringLiteral("{\"text\":") + JsonString(FormatCellText(cell, locale))
                   + QStringLiteral(",\"value\":") + CellValueToJson(cell.Value)
                   + QStringLiteral(",\"kind\":") + QString::number(cell.LineKind)
                   + QStringLiteral(",\"align\":") + QString::number(cell.Align) + QLatin1Char('}');
        }
        out += QLatin1Char(']');
    }
    out += QStringLiteral("]}\n");
    return out;
}

// Every row, the last included, ends with a newline.
QString TableToCsv(const TResultTable &table, const QLocale &locale)
{
    QString out;
    for (const QStringList &row : displayTexts(table, locale)) {
        QStringList fields;
        for (const QString &text : row)
            fields << csvField(text);
        out += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return out;
}

// Pads each column to its longest display text and separates columns with two spaces. With widths
// 5 and 3, "Total" and "12" read "Total   12".
QString TableToText(const TResultTable &table, const QLocale &locale)
{
    const QList<QStringList> rows = displayTexts(table, locale);
    // Sized by ColCount, which matches the length of every row that displayTexts produces.
    std::vector<qsizetype> widths(size_t(table.ColCount()), 0);
    for (const QStringList &row : rows)
        for (int c = 0; c < row.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], row.at(c).size());
    QString out = table.GetTitle(false) + QLatin1Char('\n');
    for (int r = 0; r < rows.size(); ++r) {
        QStringList line;
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const int width = int(widths[size_t(c)]);
            // The label column reads from the left, figures from the right.
            const bool left = c == 0 || table.GetCell(c, r).Align == AlignLeft;
            line << (left ? rows.at(r).at(c).leftJustified(width) : rows.at(r).at(c).rightJustified(width));
        }
        QString text = line.join(QStringLiteral("  "));
        // Strips the padding that a short left-aligned last column leaves at the end of the line.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out += text + QLatin1Char('\n');
    }
    return out;
}

// One JSON object per table. Items are joined by ",\n " so each item after the first starts its
// own line, and the closing bracket follows the last item.
QString TableListToJson(TTablesMgr &manager)
{
    QStringList items;
    for (int i = 0; i < manager.TableCount(); ++i) {
        const TResultTable *t = manager.GetTableAt(i);
        // The titles and flags are filled in by one multi-argument arg call. Each placeholder is
        // replaced once, and a "%" marker inside a title is never rescanned.
        items << QStringLiteral("{\"id\":%1,\"key\":%2,\"title\":%3,\"shortTitle\":%4,\"hasTable\":%5,\"hasChart\":%6}")
                     .arg(t->Id())
                     .arg(t->Key())
                     .arg(JsonString(t->GetTitle(false)), JsonString(t->GetTitle(true)),
                          t->HasTable() ? QStringLiteral("true") : QStringLiteral("false"),
                          t->HasChart() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return QLatin1Char('[') + items.join(QStringLiteral(",\n ")) + QStringLiteral("]\n");
}

// A header row, then one tab-separated line per table, with "sí"/"no" for its table and chart
// flags.
QString TableListToText(TTablesMgr &manager)
{
    QString out = QStringLiteral("Id\tClave\tTabla\tGráfico\tTítulo\tTítulo corto\n");
    for (int i = 0; i < manager.TableCount(); ++i) {
        const TResultTable *t = manager.GetTableAt(i);
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                   .arg(t->Id())
                   .arg(t->Key())
                   .arg(t->HasTable() ? QStringLiteral("sí") : QStringLiteral("no"),
                        t->HasChart() ? QStringLiteral("sí") : QStringLiteral("no"), t->GetTitle(false),
                        t->GetTitle(true));
    }
    return out;
}

} // namespace veltaro
