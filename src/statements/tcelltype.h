#pragma once

#include "money.h"

#include <QLocale>
#include <QMetaType>
#include <QString>

#include <optional>
#include <variant>

namespace veltaro {

// What a cell of a result table holds. Amounts from the engine are currency values (exact, four
// decimals); units and percentages are floating point; labels and headings are texts. "Empty"
// is a value never assigned, "null" one deliberately cleared (the loan schedule's grand totals
// under "Amortizado" and "Pendiente"): both show nothing. "Undefined" is a figure that has no
// value (a ratio whose divisor is 0 or negative): it shows "—" and is no number, so it is never
// added, charted or written as one.
class CellValue
{
public:
    enum class Kind { Empty, Null, Undefined, Text, Integer, Currency, Float };

    CellValue() = default;
    CellValue(const QString &text) : m_value(text) {}
    CellValue(const char *) = delete;
    CellValue(Money amount) : m_value(amount) {}
    static CellValue integer(qint64 n) { CellValue v; v.m_value = n; return v; }
    static CellValue number(double x) { CellValue v; v.m_value = x; return v; }
    static CellValue null() { CellValue v; v.m_value = Null{}; return v; }
    static CellValue undefined() { CellValue v; v.m_value = Undefined{}; return v; }
    // The text an undefined figure shows.
    static QString undefinedText() { return QStringLiteral("—"); }

    Kind kind() const { return Kind(m_value.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isText() const { return kind() == Kind::Text; }
    // Integer, currency or floating point: a value the totals add.
    bool isNumber() const { return kind() >= Kind::Integer; }
    // Nothing to show: empty, null, or an empty text.
    bool isBlank() const;

    QString text() const;             // the text of a text value; empty otherwise
    qint64 toInteger() const;         // integers; currency and floats truncated
    Money toMoney() const;            // every number as an amount (floats rounded); 0 otherwise
    double toDouble() const;          // every number; 0 otherwise

    // The sum of two numbers with the type rules of variant arithmetic: integers stay integers,
    // an integer and a currency value give currency, a floating value makes the sum floating.
    // None when either value is not a number.
    std::optional<CellValue> plus(const CellValue &other) const;
    std::optional<CellValue> minus(const CellValue &other) const;

    bool operator==(const CellValue &other) const = default;
    // For tests and logs: "empty", "null", "undefined", "'text'", "12", "12.5000", "1.5f".
    QString toString() const;

private:
    struct Null
    {
        bool operator==(const Null &) const = default;
    };
    struct Undefined
    {
        bool operator==(const Undefined &) const = default;
    };
    std::variant<std::monostate, Null, Undefined, QString, qint64, Money, double> m_value;
};

// Line kinds of a cell: the background colour and font of its line.
enum LineKind { NormalLine = 0, TotalLine = 1, SubtotalLine = 2 };
// Alignment of a cell.
enum CellAlign { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

// One cell of a result table: its value, the number format that shows it (empty: shown as plain
// text), its line kind and its alignment. Cells are values: tables hand out copies.
struct TCellType
{
    // Number formats are cut to this length.
    static constexpr int MaxFormatLength = 30;

    CellValue Value;
    QString Format;
    int LineKind = NormalLine;
    quint8 Align = AlignLeft;

    void setFormat(const QString &format) { Format = format.left(MaxFormatLength); }
    bool operator==(const TCellType &) const = default;
};

// The text a cell shows, in the variant's locale: a number through its format mask (or plainly
// when it has none), a text as it is, "—" for an undefined figure, nothing for empty and null
// values. A text under a number
// format gives "ERROR": cells hold numbers as numbers, and no text is read back as one.
QString FormatCellText(const TCellType &cell, const QLocale &locale);

// A number through a format mask of the kind the tables use: "0" a digit always shown, "#" a
// digit shown when significant, "," (anywhere among the digits) thousands separators, "." the
// decimal point; other characters, and text in quotes, are copied as they are ("%" is such a
// character, not a scaling). Up to three sections separated by ";" give the formats of
// positive, negative and zero values (the negative section shows no sign of its own). The
// separators are the locale's. Rounding to the shown decimals is half away from zero.
QString FormatNumberMask(const QString &mask, Money value, const QLocale &locale);
QString FormatNumberMask(const QString &mask, double value, const QLocale &locale);

inline char *toString(const CellValue &v) { return qstrdup(v.toString().toUtf8().constData()); }

} // namespace veltaro

Q_DECLARE_METATYPE(veltaro::CellValue)
