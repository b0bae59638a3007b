#pragma once

#include <QLocale>
#include <QString>

namespace veltaro {

class CellValue;
class TResultTable;
class TTablesMgr;

// Plain-text forms of result tables, for the command-line tool and for scripts. Every form
// walks the display grid of GetCell, header row first and grand total last, and shows each
// cell's text as FormatCellText gives it in the locale.

// One object: {"id":7,"key":0,"title":"Cuenta de Resultados","rows":[[cell,…],…]} with each
// cell {"text": display text, "value": number, string or null, "kind": line kind, "align":
// alignment}. Amounts are exact to the ten-thousandth; empty and null values are null.
QString TableToJson(const TResultTable &table, const QLocale &locale);
// The display texts, ";"-separated, a line per display row; texts holding ";", quotes or line
// breaks are quoted.
QString TableToCsv(const TResultTable &table, const QLocale &locale);
// The display texts in aligned columns, for a person reading a terminal.
QString TableToText(const TResultTable &table, const QLocale &locale);

// Every table of the manager: id, key, full and short caption, offered as table and as chart.
QString TableListToJson(TTablesMgr &manager);
QString TableListToText(TTablesMgr &manager);

// A value as JSON: a number (amounts exact to four decimals), a string, or null.
QString CellValueToJson(const CellValue &value);
// A text as a JSON string, quotes included.
QString JsonString(const QString &text);

} // namespace veltaro
