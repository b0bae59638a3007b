#pragma once

#include "valuerange.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace veltaro {

// Stored types of plan fields. Money is a count of ten-thousandths; Percent holds 21 for 21 %.
enum class FieldType { Key, Int32, Int16, UInt8, Money, Percent, Float, Bool, Text, Memo, Blob };

// One stored field of a plan table, with what grids and checks need to know about it.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::Int32;
    int size = 0;           // characters, for Text
    bool required = false;
    QString label;          // column title; empty means the field name
    bool hidden = false;
    QString displayFormat;
    QString editFormat;
    bool autoKey = false;   // assigned by the database on insert
    // Refuses values below 0: prices, units sold, stock, headcount, salaries, days.
    bool nonNegative = false;
    // The values a user may enter, where the field's meaning limits them more than its type
    // (rates, periods, percentages); the Mexican build's own where it differs.
    ValueRange range;
    ValueRange mexicoRange;
};

// The ranges of what a user enters. Amounts (money fields): −10¹² … 10¹² in currency units
// (0 … 10¹² where negative values make no sense). Whole numbers (units, headcount, days,
// months): the range of their type, from 0 where negative values make no sense. Rates,
// periods and percentages: the range their definition gives. Outside the range a field refuses
// the value with a Spanish message that names the range, and keeps the old one. The help pages
// say the same range, from the same definition ("{{rango:Precio.IVA}}").
ValueRange acceptedRange(const FieldDef &field, Country country);
// What the field accepts, in the words that follow "debe ser": "un porcentaje entre 0 % y
// 100 %", "un texto de 1 a 50 caracteres"; empty when nothing can be said.
QString acceptedValues(const FieldDef &field, Country country);

// A derived field of a table object: a lookup into another table by key, or a value that a
// data rule calculates from the row.
struct DerivedFieldDef
{
    enum class Kind { Lookup, Calculated };
    QString name;
    Kind kind = Kind::Lookup;
    FieldType type = FieldType::Text;
    int size = 50;
    QString label;
    bool required = false;
    QString keyField;       // lookup: the field of this table holding the key
    QString lookupTable;    // lookup: the table looked into (by its key)
    QString resultField;    // lookup: the field shown
};

struct TableDef
{
    QString name;           // "Financiación"
    QString objectName;     // "tblFinanciacion"
    QString keyField;       // empty for a table without identity (Versión)
    QList<FieldDef> fields;
    QList<DerivedFieldDef> derived;
    QStringList orderBy;    // read order; ties by key
    bool orderBySpanishText = false; // the order field is a name compared with the Spanish collation
    int tag = 0;            // kind of chapter the rows own: segments 1, products 2, channels 3
    bool hasSource = true;  // grids attach to a data source named "src" + the table name

    int fieldIndex(const QString &field) const;
    const FieldDef *field(const QString &field) const;
};

// Every table of the plan database, in the order they are opened.
const QList<TableDef> &planSchema();
const TableDef *findTableDef(const QString &name);

// The CREATE TABLE statement of a table as the current format stores it.
QString createTableSql(const TableDef &table);
// The column definition of one field ("\"Mes\" INTEGER DEFAULT 0"), as CREATE TABLE writes it.
QString columnDefinitionSql(const TableDef &table, const FieldDef &field);
// Every CREATE statement of the current format, one per table.
QStringList createSchemaSql();

// The stored format this build writes and accepts.
QString currentFileVersion(bool mexico);

} // namespace veltaro
