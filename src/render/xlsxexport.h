#pragma once

#include "tcelltype.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace veltaro {

class TResultTable;

// A result table as one sheet of a spreadsheet: its caption in bold in A1, two rows below it
// the table cell by cell, numbers as numbers with the table's format (a percent format shows
// its figure, so the value is divided by 100), each cell's background by its line kind, the
// grid in the table's grid colour when it has one, and columns as wide as their texts.
struct TXlsxSheet
{
    struct Cell
    {
        CellValue value;       // a number, a text or nothing
        QString numberFormat;  // in the spreadsheet's notation
        QColor background;
        QString text;          // as the table shows it (for the column widths)
    };
    QString name;
    QString caption;
    QList<QList<Cell>> rows;
    bool borders = false;
    QColor borderColor;
};

// The base of a table's sheet names: the first 30 characters of its caption, with the
// characters a sheet name may not hold ([ ] : * ? / \) replaced by "-".
QString sheetBaseName(const QString &caption);
// The base followed by the smallest number from 1 that no existing sheet bears (compared as
// the spreadsheet does, ignoring case), the base shortened when the name would pass the
// 31 characters a sheet name may have.
QString nextSheetName(const QString &base, const QStringList &existing);
// A table format in the spreadsheet's notation: digits, separators and sections kept, every
// other text quoted; a "%" is quoted unless `percent` (the value was divided by 100 for it).
QString excelNumberFormat(const QString &mask, bool percent);
// Whether a cell of that format is written divided by 100.
bool isPercentFormat(const QString &mask);
// The number a cell's value is written as: amounts and whole numbers as they are, floating
// figures rounded to the ten-thousandth; under a percent format divided by 100 (and rounded to
// the millionth).
CellValue spreadsheetNumber(const CellValue &value, bool percent);

// The sheet of a table, named after `existing`; calculates the table when it is not Valid.
TXlsxSheet xlsxSheetOf(TResultTable &table, const QStringList &existing = {});

// A workbook being built by exports: each table exported adds a sheet (base1, base2 … for the
// same table), and the whole workbook is written again.
class TXlsxWorkbook
{
public:
    const QList<TXlsxSheet> &sheets() const { return m_sheets; }
    QStringList sheetNames() const;
    // Adds the table as a new sheet; returns its name.
    QString addTable(TResultTable &table);
    void addSheet(TXlsxSheet sheet);
    // Writes the workbook to the file, safely (ExportError on failure).
    void save(const QString &path) const;

private:
    QList<TXlsxSheet> m_sheets;
};

} // namespace veltaro
