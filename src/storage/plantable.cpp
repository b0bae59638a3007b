/*
 * Keeps an in-memory copy of one database table's rows, sorted as the SQL ORDER BY sorts them,
 * together with a cursor and an edit buffer. m_rows owns the rows, m_byKey finds them by rowid,
 * and m_view holds the filtered subset while a range is set. Field reads values from the buffer or
 * the current row, and it turns typed input into the stored type, throwing when the input is
 * invalid or out of range. Edits go edit/insert → setValue → post or cancel. post writes SQL
 * inside a Transaction and records each change with the context, so the undo methods and
 * restoreAfterRollback can rebuild memory after a rollback. Notices are held back while controls
 * are disabled and are replayed as a single reset.
 */
#include "plantable.h"

#include "sqlitedb.h"
#include "stepnames.h"
#include "tablecontext.h"
#include "utils.h"

#include <QCollator>
#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace veltaro {

namespace {

// Built once on first use and then shared. compareValues uses it for text when Spanish ordering is
// on. Memory order must agree with the SQL "es" collation, because placeRow binary-searches rows
// that open loaded in SQL order.
const QCollator &spanishCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return collator;
}

// Removes the locale's currency symbol, percent signs and both kinds of no-break space before
// parsing, so " 12,5 % " becomes "12,5".
QString stripNumberText(QString text, const QLocale &locale)
{
    text = text.trimmed();
    text.remove(locale.currencySymbol());
    text.remove(QLatin1Char('%'));
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    return text.trimmed();
}

// Reads a number typed in the variant's locale ("1.234,56") or in plain form ("1234.56").
bool parseNumber(const QString &raw, const QLocale &locale, double *out)
{
    // The parse is tried three ways: in the variant's locale, then in C format, and last with
    // every group separator removed and the locale's decimal point turned into '.'.
    const QString text = stripNumberText(raw, locale);
    bool ok = false;
    double v = locale.toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    if (!ok) {
        QString t = text;
        t.remove(locale.groupSeparator());
        t.replace(locale.decimalPoint(), QStringLiteral("."));
        v = QLocale::c().toDouble(t, &ok);
    }
    // *out is left untouched when every attempt fails.
    if (ok)
        *out = v;
    return ok;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Field

Field::Field(PlanTable *table, const FieldDef &def, int index)
    : m_table(table), m_name(def.name), m_kind(Kind::Data), m_type(def.type), m_size(def.size),
      m_index(index), m_required(def.required), m_hidden(def.hidden), m_nonNegative(def.nonNegative),
      m_label(def.label), m_displayFormat(def.displayFormat), m_editFormat(def.editFormat),
      m_range(acceptedRange(def, table->country())), m_accepted(acceptedValues(def, table->country()))
{
}

// The table gives derived fields the indices after all the data fields, so their values are never
// read from the row; valueOfRow computes them.
Field::Field(PlanTable *table, const DerivedFieldDef &def, int index)
    : m_table(table), m_name(def.name),
      m_kind(def.kind == DerivedFieldDef::Kind::Lookup ? Kind::Lookup : Kind::Calculated),
      m_type(def.type), m_size(def.size), m_index(index), m_required(def.required), m_hidden(false),
      m_label(def.label), m_keyField(def.keyField), m_lookupTable(def.lookupTable),
      m_resultField(def.resultField)
{
    if (m_type == FieldType::Money)
        m_displayFormat.clear();
}

QString Field::objectName() const
{
    return m_table->tableObjectName() + plainName(m_name);
}

bool Field::isReadOnly() const
{
    // Derived fields are never writable. An automatic key is also read-only, because writeInsert
    // leaves it to the database. The index lookup into def().fields is only reached for data
    // fields.
    return m_kind != Kind::Data || (m_type == FieldType::Key && m_table->def().fields.at(m_index).autoKey);
}

QVariant Field::value() const
{
    // While editing, values come from the buffer, and otherwise from the current row. With no
    // current row the result is null. A derived field is computed over a copy of those values, so
    // it sees edits that are not yet posted.
    const QVariantList *values = m_table->currentValuesPtr();
    if (!values)
        return {};
    if (m_kind == Kind::Data)
        return values->at(m_index);
    PlanRow tmp;
    tmp.values = *values;
    return m_table->valueOfRow(tmp, m_index);
}

QVariant Field::oldValue() const
{
    // In Edit this is the value the row had when edit() began. In Insert no stored value exists,
    // so it is null. In Browse it is the stored value. Derived fields keep no old value.
    if (m_kind != Kind::Data)
        return value();
    if (m_table->state() == DataSetState::Edit)
        return m_table->m_oldValues.value(m_index);
    if (m_table->state() == DataSetState::Insert)
        return QVariant();
    return value();
}

bool Field::isNull() const
{
    const QVariant v = value();
    return v.isNull() || !v.isValid();
}

int Field::asInt() const
{
    return int(asInt64());
}

qint64 Field::asInt64() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Money keeps a scaled count, and integer division drops the fraction toward zero: 2.75 gives
    // 2 and −2.75 gives −2.
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().raw() / Money::Scale;
    // llround rounds halves away from zero, so 2.5 gives 3 and −2.5 gives −3.
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

double Field::asDouble() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.toDouble();
}

Money Field::asMoney() const
{
    const QVariant v = value();
    if (v.isNull())
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    // A double goes through Money::fromDouble, and any other value is read as whole units.
    if (v.typeId() == QMetaType::Double)
        return Money::fromDouble(v.toDouble());
    return Money::fromUnits(v.toLongLong());
}

bool Field::asBool() const
{
    const QVariant v = value();
    // Null reads as false.
    return !v.isNull() && v.toBool();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString();
    // Booleans give the fixed words True/False here, while displayText shows Sí/No.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

QByteArray Field::asBytes() const
{
    return value().toByteArray();
}

QString Field::displayText() const
{
    return displayText(value());
}

bool Field::isNumeric() const
{
    switch (m_type) {
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::UInt8:
    case FieldType::Money:
    case FieldType::Percent:
    case FieldType::Float:
        return true;
    default:
        return false;
    }
}

QString Field::displayText(const QVariant &v) const
{
    // A display function set on the field replaces all formatting, even for null values.
    if (m_displayFn)
        return m_displayFn(v);
    if (v.isNull() || !v.isValid())
        return {};
    const QLocale locale = variantLocale(m_table->country());
    // m_showAsMoney formats a number of any field type as currency.
    if (m_showAsMoney) {
        const double d = v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
        return formatCurrency(d, m_table->country());
    }
    switch (m_type) {
    case FieldType::Money:
        return formatCurrency(v.value<Money>().toDouble(), m_table->country());
    case FieldType::Percent:
    case FieldType::Float:
        // Only the exact format "##0.00%" gets two decimals and a percent sign. Other values show
        // up to 15 significant digits in the locale.
        if (m_displayFormat == QLatin1String("##0.00%"))
            return formatNumber(v.toDouble(), m_table->country(), 2) + QLatin1Char('%');
        return locale.toString(v.toDouble(), 'g', 15);
    case FieldType::Bool:
        return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case FieldType::Blob:
        return v.toByteArray().isEmpty() ? QString() : QStringLiteral("(datos)");
    case FieldType::Key:
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::UInt8:
        // The format "0º" shows ordinals: 2 becomes "2º".
        if (m_displayFormat == QStringLiteral("0º"))
            return QString::number(v.toLongLong()) + QStringLiteral("º");
        return QString::number(v.toLongLong());
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    }
    return v.toString();
}

namespace {

// An amount exactly as held, in the variant's numbers: "1.000.000.000.000,0001".
QString plainAmount(Money m, Country country)
{
    const qint64 raw = m.raw();
    const qint64 units = raw / Money::Scale;
    // The remainder is padded to four digits and its trailing zeros are dropped: a remainder of
    // 500 becomes "0500" and then "05". A zero remainder leaves no decimal part at all.
    QString fraction = QString::number(std::abs(raw % Money::Scale)).rightJustified(4, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = formatNumber(double(std::abs(units)), country, 0);
    if (!fraction.isEmpty())
        text += variantLocale(country).decimalPoint() + fraction;
    // Units and fraction are formatted as absolute values, so the sign is added here. This also
    // keeps the sign of an amount between −1 and 0, whose whole part is 0.
    return raw < 0 ? QStringLiteral("-") + text : text;
}

} // namespace

// Turns any input (typed text, a number or Money) into the value the field stores: int for the
// integer kinds, then Money, double, bool, QString or QByteArray. Input that cannot be read throws
// InvalidValue, and a value outside m_range throws Refusal.
QVariant Field::normalized(const QVariant &in) const
{
    // Messages name the field as the grid or box shows it.
    const QString label = fieldCaption(*this);
    if (in.isNull() || !in.isValid())
        return QVariant();
    const bool isText = in.typeId() == QMetaType::QString;
    const QString text = isText ? in.toString() : QString();
    // Blank text clears a numeric, bool or blob field. Text and Memo keep it as typed, whitespace
    // included.
    if (isText && text.trimmed().isEmpty() && m_type != FieldType::Text && m_type != FieldType::Memo)
        return QVariant();
    const Country country = m_table->country();
    const QLocale locale = variantLocale(country);

    // refuse and outOfRange always throw. Their QVariant return type only lets each case write
    // "return refuse()".
    auto refuse = [&]() -> QVariant {
        throw InvalidValue(notValidMessage(label, in.toString().trimmed(), m_accepted));
    };
    auto outOfRange = [&](double d) -> QVariant {
        // Past fifteen digits a number no longer shows what was typed.
        if (isText && std::fabs(d) >= 1e15)
            throw Refusal(outOfRangeMessage(label, text.trimmed(), m_range, country));
        throw Refusal(outOfRangeMessage(label, d, m_range, country));
    };

    switch (m_type) {
    case FieldType::Key:
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::UInt8: {
        double d = 0;
        if (in.metaType() == QMetaType::fromType<Money>()) {
            // Money is cut to whole units without a check for a fraction, so 3.9 becomes 3.
            d = double(in.value<Money>().raw() / Money::Scale);
        } else if (isText) {
            // Text must parse and be whole. In a comma-decimal locale "2,5" is refused and "3,0"
            // becomes 3.
            if (!parseNumber(text, locale, &d) || d != std::floor(d))
                return refuse();
        } else if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float) {
            d = in.toDouble();
            if (!std::isfinite(d) || d != std::floor(d))
                return refuse();
        } else {
            bool ok = false;
            // Other types, such as int or bool, go through toLongLong, and a failed conversion is
            // refused.
            d = double(in.toLongLong(&ok));
            if (!ok)
                return refuse();
        }
        // The range is within what the type holds (see acceptedRange).
        if (!m_range.contains(d))
            return outOfRange(d);
        return QVariant(int(d));
    }
    case FieldType::Money: {
        // Amounts are held within ±10¹² (0 … 10¹² when negative makes no sense), so that
        // no sum of a plan's figures comes near the limit of the count.
        // Compared as counts: a double would round 1.000.000.000.000,0001 into the range.
        auto inRange = [&](Money m) {
            if (m < Money::fromDouble(m_range.minimum) || m > Money::fromDouble(m_range.maximum))
                throw Refusal(outOfRangeMessage(label, isText ? plainAmount(m, country) : rangeValue(m.toDouble(), m_range, country),
                                                m_range, country));
            return QVariant::fromValue(m);
        };
        // A floating amount beyond the range is refused before it is turned into a count.
        auto fromDouble = [&](double d) {
            if (!std::isfinite(d))
                return refuse();
            if (!m_range.contains(d))
                return outOfRange(d);
            return inRange(Money::fromDouble(d));
        };
        // A Money value needs no parsing and is only range-checked.
        if (in.metaType() == QMetaType::fromType<Money>())
            return inRange(in.value<Money>());
        if (isText) {
            Money m;
            const QString plain = stripNumberText(text, locale);
            // Text that Money::parse accepts and that holds no group separator becomes a count
            // without passing through a double. Anything else falls back to parseNumber and the
            // double path.
            if (Money::parse(plain, &m) && !plain.contains(locale.groupSeparator()))
                return inRange(m);
            double d = 0;
            if (!parseNumber(text, locale, &d))
                return refuse();
            return fromDouble(d);
        }
        if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float)
            return fromDouble(in.toDouble());
        bool ok = false;
        const qint64 units = in.toLongLong(&ok);
        if (!ok)
            return refuse();
        // Integers past Money::MaxEntered are range-checked as doubles instead of going through
        // fromUnits.
        if (units > Money::MaxEntered || units < -Money::MaxEntered)
            return fromDouble(double(units));
        return inRange(Money::fromUnits(units));
    }
    case FieldType::Percent:
    case FieldType::Float: {
        double d = 0;
        if (in.metaType() == QMetaType::fromType<Money>()) {
            d = in.value<Money>().toDouble();
        } else if (isText) {
            if (!parseNumber(text, locale, &d))
                return refuse();
        } else {
            bool ok = false;
            d = in.toDouble(&ok);
            if (!ok)
                return refuse();
        }
        // NaN and infinity are refused as invalid values, not reported as out of range.
        if (!std::isfinite(d))
            return refuse();
        if (!m_range.contains(d))
            return outOfRange(d);
        return QVariant(d);
    }
    case FieldType::Bool: {
        if (isText) {
            const QString t = text.trimmed().toLower();
            // Lowercased text accepts true/1/sí/si and false/0/no. Non-text input uses
            // QVariant::toBool.
            if (t == QLatin1String("true") || t == QLatin1String("1") || t == QStringLiteral("sí") || t == QLatin1String("si"))
                return QVariant(true);
            if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
                return QVariant(false);
            return refuse();
        }
        return QVariant(in.toBool());
    }
    case FieldType::Text:
    case FieldType::Memo: {
        const QString s = in.toString();
        // Only Text has a length limit, and only when m_size > 0. The size counts QString's UTF-16
        // units.
        if (m_type == FieldType::Text && m_size > 0 && s.size() > m_size)
            throw Refusal(QStringLiteral("El texto de %1 tiene %2 caracteres; el máximo es %3.")
                              .arg(label).arg(s.size()).arg(m_size));
        return QVariant(s);
    }
    case FieldType::Blob:
        return QVariant(in.toByteArray());
    }
    return in;
}

void Field::setValue(const QVariant &v)
{
    // The steps run in order: refuse derived fields and tables not in edit, normalize the value,
    // let onValidate handlers see it, then store it and fire onChange. A throw before
    // setBufferValue leaves the buffer as it was.
    if (m_kind != Kind::Data)
        throw Error(QStringLiteral("El campo %1 no se puede modificar.").arg(displayLabel().trimmed()));
    if (!m_table->isEditing())
        throw Error(QStringLiteral("La tabla %1 no está en edición.").arg(m_table->name()));
    const QVariant nv = normalized(v);
    onValidate.fire(*this, nv);
    m_table->setBufferValue(m_index, nv);
    onChange.fire(*this);
}

// ---------------------------------------------------------------------------------------------
// PlanTable

PlanTable::PlanTable(TableContext &context, const TableDef &def, QObject *parent)
    : QObject(parent), m_context(context), m_def(def)
{
    setObjectName(def.objectName);
    // Data fields take indices 0…n−1 in the same order as row values and the selected columns.
    // Derived fields follow them.
    int i = 0;
    for (const FieldDef &f : def.fields)
        m_fields.push_back(std::make_unique<Field>(this, f, i++));
    for (const DerivedFieldDef &d : def.derived)
        m_fields.push_back(std::make_unique<Field>(this, d, i++));
    if (!def.keyField.isEmpty())
        m_keyField = findField(def.keyField);
    // Sort fields are kept as data-field indices. lessThan compares them in this order and then
    // compares rowid.
    for (const QString &o : def.orderBy)
        m_orderFields.push_back(def.fieldIndex(o));
    if (def.name == QStringLiteral("Capítulo")) {
        // The outline number a, a.b or a.b.c of a chapter.
        field(QStringLiteral("CapituloTexto")).setCalculator([](const PlanTable &t, const QVariantList &v) {
            const int a = v.at(t.def().fieldIndex(QStringLiteral("Capítulo"))).toInt();
            const int b = v.at(t.def().fieldIndex(QStringLiteral("SubCapítulo"))).toInt();
            const int c = v.at(t.def().fieldIndex(QStringLiteral("SubSubCapítulo"))).toInt();
            // Chapter 2, sub 3, subsub 0 gives "2.3". A zero b hides the lower levels, even when c
            // is set.
            if (b == 0)
                return QVariant(QString::number(a));
            if (c == 0)
                return QVariant(QStringLiteral("%1.%2").arg(a).arg(b));
            return QVariant(QStringLiteral("%1.%2.%3").arg(a).arg(b).arg(c));
        });
    }
    context.registerTable(this);
}

PlanTable::~PlanTable() = default;

Database &PlanTable::database() const
{
    return m_context.database();
}

Country PlanTable::country() const
{
    return m_context.country();
}

Field &PlanTable::field(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw Error(QStringLiteral("La tabla %1 no tiene el campo %2.").arg(m_def.name, name));
    return *f;
}

// An exact name is tried first. After that, plainName forms are compared case-insensitively, and
// the first match in index order wins.
Field *PlanTable::findField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f->name() == name)
            return f.get();
    const QString plain = plainName(name);
    for (const auto &f : m_fields)
        if (plainName(f->name()).compare(plain, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

// Only data fields are selected, after rowid, so column i + 1 holds field i, which readRow relies
// on. Rows come ordered by the sort fields and then rowid, the same order lessThan keeps in
// memory.
QString PlanTable::selectSql() const
{
    QStringList cols;
    for (const FieldDef &f : m_def.fields)
        cols << Database::quoted(f.name);
    QStringList order;
    for (int idx : m_orderFields) {
        QString o = Database::quoted(m_def.fields.at(idx).name);
        if (m_def.orderBySpanishText && m_def.fields.at(idx).type == FieldType::Text)
            o += QStringLiteral(" COLLATE es");
        order << o;
    }
    order << QStringLiteral("rowid");
    return QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY %3")
        .arg(cols.join(QStringLiteral(", ")), Database::quoted(m_def.name), order.join(QStringLiteral(", ")));
}

// Each column is converted by its field's declared type. Money comes back from its stored integer
// count through fromRaw, Bool from any nonzero integer. SQL NULL stays null whatever the type.
std::unique_ptr<PlanRow> PlanTable::readRow(Statement &s) const
{
    auto row = std::make_unique<PlanRow>();
    row->rowid = s.int64(0);
    row->values.reserve(m_def.fields.size());
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const int col = i + 1;
        if (s.isNull(col)) {
            row->values << QVariant();
            continue;
        }
        switch (m_def.fields.at(i).type) {
        case FieldType::Key:
        case FieldType::Int32:
        case FieldType::Int16:
        case FieldType::UInt8:
            row->values << QVariant(int(s.int64(col)));
            break;
        case FieldType::Money:
            row->values << QVariant::fromValue(Money::fromRaw(s.int64(col)));
            break;
        case FieldType::Percent:
        case FieldType::Float:
            row->values << QVariant(s.real(col));
            break;
        case FieldType::Bool:
            row->values << QVariant(s.int64(col) != 0);
            break;
        case FieldType::Text:
        case FieldType::Memo:
            row->values << QVariant(s.text(col));
            break;
        case FieldType::Blob:
            row->values << QVariant(s.blob(col));
            break;
        }
    }
    return row;
}

void PlanTable::open()
{
    // Opening a table that is already open does nothing; refresh reloads it.
    if (isOpen())
        return;
    m_rows.clear();
    m_byKey.clear();
    // Rows arrive in SQL order, so m_rows starts out sorted the way sortedPosition expects.
    Statement s = database().prepare(selectSql());
    while (s.step()) {
        auto row = readRow(s);
        m_byKey.insert(row->rowid, row.get());
        m_rows.push_back(std::move(row));
    }
    m_state = DataSetState::Browse;
    rebuildView();
    setCurrent(recordCount() > 0 ? 0 : -1);
    // setCurrent clears m_bof, so it is set again here: a freshly opened table starts at its
    // beginning.
    m_bof = true;
    emitReset();
}

void PlanTable::close()
{
    // The master link is cut first, so master notices stop reaching a table that is being emptied.
    clearMasterLink();
    m_rows.clear();
    m_byKey.clear();
    m_view.clear();
    m_viewIsAll = true;
    m_buffer.clear();
    m_oldValues.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    m_rangeField = -1;
    m_rangeValue = QVariant();
    m_state = DataSetState::Inactive;
    emitReset();
}

void PlanTable::refresh()
{
    if (!isOpen())
        return;
    // A pending edit is cancelled here, not posted.
    if (isEditing())
        cancel();
    const qint64 key = currentKey();
    const int pos = m_cur;
    std::vector<std::unique_ptr<PlanRow>> fresh;
    Statement s = database().prepare(selectSql());
    while (s.step())
        fresh.push_back(readRow(s));
    // The old rows are swapped out rather than destroyed. Inside a transaction the context keeps
    // them, so undoReset can put them back on rollback.
    std::swap(fresh, m_rows);
    m_byKey.clear();
    for (const auto &r : m_rows)
        m_byKey.insert(r->rowid, r.get());
    if (m_context.inTransaction())
        m_context.recordReset(this, std::move(fresh));
    rebuildView();
    const PlanRow *row = m_byKey.value(key, nullptr);
    // The cursor stays on the same rowid if it survived the reload. If it did not, the cursor goes
    // to the first row.
    setCurrentRow(row, row ? pos : 0);
    emitReset();
}

void PlanTable::refreshRecord()
{
    // Only the current row is reread. Nothing happens when its stored values have not changed.
    if (!isOpen() || m_cur < 0 || isEditing())
        return;
    PlanRow *row = const_cast<PlanRow *>(currentRow());
    // The rowid filter is placed in front of ORDER BY in the full select, so the columns and their
    // conversion stay those of readRow.
    Statement s = database().prepare(selectSql().replace(QStringLiteral(" ORDER BY"),
                                                         QStringLiteral(" WHERE rowid = ? ORDER BY")));
    s.bind(1, row->rowid);
    if (!s.step())
        return;
    auto fresh = readRow(s);
    if (fresh->values == row->values)
        return;
    // The row is taken out and the fresh copy is placed again by sort order, because a changed
    // sort field can move it. Inside a transaction a copy of the old row goes to the context for
    // undoUpdated.
    auto take = takeRow(row->rowid);
    if (m_context.inTransaction())
        m_context.recordUpdated(this, std::make_unique<PlanRow>(*take));
    PlanRow *placed = placeRow(std::move(fresh));
    rebuildView();
    setCurrentRow(placed, 0);
    emitReset();
}

void PlanTable::refreshRows(const QList<qint64> &rowids)
{
    if (!isOpen() || rowids.isEmpty())
        return;
    // An edit of one of the reread rows is cancelled. An edit of another row, or a pending insert,
    // goes on.
    if (m_state == DataSetState::Edit && rowids.contains(currentKey()))
        cancel();
    const qint64 key = currentKey();
    const int pos = m_cur;
    // One cached statement serves every rowid and is reset before each bind and after the loop.
    Statement s = database().cached(selectSql().replace(QStringLiteral(" ORDER BY"),
                                                        QStringLiteral(" WHERE rowid = ? ORDER BY")));
    for (qint64 rowid : rowids) {
        s.reset();
        s.bind(1, rowid);
        std::unique_ptr<PlanRow> fresh = s.step() ? readRow(s) : nullptr;
        std::unique_ptr<PlanRow> old = takeRow(rowid);
        // Inside a transaction a reread row is recorded as a removal plus an insert, so rollback
        // can take the new copy out and put the old one back.
        if (m_context.inTransaction()) {
            if (old)
                m_context.recordRemoved(this, std::move(old));
            if (fresh)
                m_context.recordInserted(this, rowid);
        }
        // A rowid no longer in the database is only removed.
        if (fresh)
            placeRow(std::move(fresh));
    }
    s.reset();
    rebuildView();
    const PlanRow *row = m_byKey.value(key, nullptr);
    setCurrentRow(row, pos);
    if (m_state == DataSetState::Insert)
        m_insertPos = std::min(m_insertPos, recordCount());
    // The rows changed are told by the notice of the change that wrote them; only a current row
    // that went is news now.
    if (currentKey() != key)
        emitCurrent();
}

int PlanTable::recordCount() const
{
    // Without a range the view is all of m_rows. With one, it is only m_view's filtered pointers.
    return m_viewIsAll ? int(m_rows.size()) : int(m_view.size());
}

const PlanRow *PlanTable::rowAt(int position) const
{
    if (position < 0 || position >= recordCount())
        return nullptr;
    return m_viewIsAll ? m_rows.at(size_t(position)).get() : m_view.at(size_t(position));
}

const PlanRow *PlanTable::currentRow() const
{
    return rowAt(m_cur);
}

const PlanRow *PlanTable::rowByKey(qint64 key) const
{
    return m_byKey.value(key, nullptr);
}

qint64 PlanTable::currentKey() const
{
    const PlanRow *r = currentRow();
    return r ? r->rowid : 0;
}

void PlanTable::setCurrent(int position)
{
    const int count = recordCount();
    if (count == 0) {
        m_cur = -1;
        m_eof = m_bof = true;
        return;
    }
    // The position is clamped to 0…count − 1: moveTo(50) on 10 rows lands on 9. An empty view
    // gives −1 with both bof and eof set.
    m_cur = std::clamp(position, 0, count - 1);
    m_eof = m_bof = false;
}

void PlanTable::setCurrentRow(const PlanRow *row, int fallback)
{
    const int pos = row ? viewPositionOf(row) : -1;
    setCurrent(pos >= 0 ? pos : fallback);
}

int PlanTable::viewPositionOf(const PlanRow *row) const
{
    if (!row)
        return -1;
    if (m_viewIsAll) {
        // Rows are sorted: search near the sorted position first.
        const size_t guess = sortedPosition(*row);
        for (size_t i = guess; i-- > 0;) {
            if (m_rows[i].get() == row)
                return int(i);
            if (lessThan(*m_rows[i], *row))
                break;
        }
        for (size_t i = guess; i < m_rows.size(); ++i)
            if (m_rows[i].get() == row)
                return int(i);
        return -1;
    }
    // A filtered view has no sorted index to use, so it is searched linearly.
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

int PlanTable::positionOfKey(qint64 key) const
{
    return viewPositionOf(rowByKey(key));
}

void PlanTable::first()
{
    // Like every move, this posts a changed edit or cancels an untouched one first. bof is set,
    // and eof is set only when the view is empty.
    checkBrowseMode();
    setCurrent(0);
    m_bof = true;
    m_eof = recordCount() == 0;
    emitCurrent();
}

void PlanTable::last()
{
    checkBrowseMode();
    setCurrent(recordCount() - 1);
    m_eof = true;
    m_bof = recordCount() == 0;
    emitCurrent();
}

void PlanTable::next()
{
    checkBrowseMode();
    // At the last row only eof is set: the cursor stays and no notice is sent.
    if (m_cur + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    ++m_cur;
    m_bof = false;
    m_eof = false;
    emitCurrent();
}

void PlanTable::prior()
{
    checkBrowseMode();
    // At the first row only bof is set, and nothing is sent.
    if (m_cur <= 0) {
        m_bof = true;
        return;
    }
    --m_cur;
    m_bof = m_eof = false;
    emitCurrent();
}

void PlanTable::moveTo(int position)
{
    checkBrowseMode();
    setCurrent(position);
    emitCurrent();
}

bool PlanTable::locate(const QString &fieldName, const QVariant &value)
{
    checkBrowseMode();
    const Field &f = field(fieldName);
    QVariant target;
    try {
        // The target is normalized as a typed entry would be. If the field refuses it, there is
        // simply no match.
        target = f.normalized(value);
    } catch (const Refusal &) {
        return false;
    }
    const int count = recordCount();
    for (int i = 0; i < count; ++i) {
        const QVariant v = valueOfRow(*rowAt(i), f.index());
        // Null matches only null. Other values compare by field type, so text uses Spanish
        // collation when it is on, and derived fields are matched through valueOfRow.
        if (v.isNull() ? target.isNull() : (!target.isNull() && compareValues(v, target, f.type()) == 0)) {
            setCurrent(i);
            emitCurrent();
            return true;
        }
    }
    return false;
}

bool PlanTable::locateKey(qint64 key)
{
    checkBrowseMode();
    // The search fails without moving when the rowid is absent or filtered out of the view.
    const int pos = positionOfKey(key);
    if (pos < 0)
        return false;
    setCurrent(pos);
    emitCurrent();
    return true;
}

QVariant PlanTable::valueAt(int position, int fieldIndex) const
{
    const PlanRow *r = rowAt(position);
    return r ? valueOfRow(*r, fieldIndex) : QVariant();
}

QVariant PlanTable::valueOfRow(const PlanRow &row, int fieldIndex) const
{
    const Field &f = *m_fields.at(size_t(fieldIndex));
    switch (f.kind()) {
    case Field::Kind::Data:
        return row.values.at(fieldIndex);
    case Field::Kind::Calculated:
        // A calculated field with no calculator is always null.
        return f.m_calculator ? f.m_calculator(*this, row.values) : QVariant();
    case Field::Kind::Lookup: {
        // A lookup takes the key field's value from this row, finds the row of lookupTable whose
        // rowid equals it, and returns resultField there. A null key, an unknown table or a
        // missing row gives null.
        const int keyIdx = m_def.fieldIndex(f.lookupKeyField());
        const QVariant key = row.values.at(keyIdx);
        if (key.isNull())
            return {};
        const PlanTable *other = m_context.table(f.lookupTable());
        if (!other)
            return {};
        const PlanRow *target = other->rowByKey(key.toLongLong());
        if (!target)
            return {};
        const int resIdx = other->def().fieldIndex(f.lookupResultField());
        return resIdx < 0 ? QVariant() : target->values.at(resIdx);
    }
    }
    return {};
}

const QVariantList *PlanTable::currentValuesPtr() const
{
    // While editing, the buffer wins, even in Insert where no stored row backs it.
    if (isEditing())
        return &m_buffer;
    const PlanRow *r = currentRow();
    return r ? &r->values : nullptr;
}

QVariantList PlanTable::currentValues() const
{
    const QVariantList *v = currentValuesPtr();
    return v ? *v : QVariantList();
}

void PlanTable::setBufferValue(int index, const QVariant &value)
{
    // An equal value with the same null state is no change, so m_modified stays as it was and no
    // notice is sent.
    if (m_buffer.at(index) == value && m_buffer.at(index).isNull() == value.isNull())
        return;
    m_buffer[index] = value;
    m_modified = true;
    // While controls are disabled the notice is dropped and enableControls sends a full reset
    // instead.
    if (!controlsDisabled())
        Q_EMIT bufferChanged(viewRowOfCurrent());
    else
        m_dirtyWhileDisabled = true;
}

int PlanTable::compareValues(const QVariant &a, const QVariant &b, FieldType type) const
{
    // Null sorts before any value, and two nulls compare equal.
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (type) {
    case FieldType::Key:
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::UInt8:
    // Bool compares as 0/1, so false sorts before true.
    case FieldType::Bool: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Money: {
        const Money x = a.value<Money>(), y = b.value<Money>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Percent:
    case FieldType::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Text:
    case FieldType::Memo:
        if (m_def.orderBySpanishText)
            return spanishCollator().compare(a.toString(), b.toString());
        return QString::compare(a.toString(), b.toString());
    case FieldType::Blob:
        // Blobs compare byte by byte.
        return a.toByteArray() < b.toByteArray() ? -1 : (a.toByteArray() == b.toByteArray() ? 0 : 1);
    }
    return 0;
}

bool PlanTable::lessThan(const PlanRow &a, const PlanRow &b) const
{
    // Sort fields are compared in order, and ties fall to rowid, so no two rows compare equal and
    // each sorted position is unique.
    for (int idx : m_orderFields) {
        const int c = compareValues(a.values.at(idx), b.values.at(idx), m_def.fields.at(idx).type);
        if (c != 0)
            return c < 0;
    }
    return a.rowid < b.rowid;
}

size_t PlanTable::sortedPosition(const PlanRow &row) const
{
    // The binary search is valid only while m_rows stays sorted by lessThan, which placeRow keeps.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), &row,
                                     [this](const std::unique_ptr<PlanRow> &x, const PlanRow *y) {
                                         return lessThan(*x, *y);
                                     });
    return size_t(it - m_rows.begin());
}

PlanRow *PlanTable::placeRow(std::unique_ptr<PlanRow> row)
{
    // Takes ownership and inserts at the sorted position. m_byKey holds one pointer per rowid, so
    // callers take out any row with the same rowid first. m_view still points at the old rows
    // until rebuildView runs.
    PlanRow *p = row.get();
    const size_t pos = sortedPosition(*row);
    m_rows.insert(m_rows.begin() + qsizetype(pos), std::move(row));
    m_byKey.insert(p->rowid, p);
    return p;
}

std::unique_ptr<PlanRow> PlanTable::takeRow(qint64 rowid)
{
    // An unknown rowid returns null. Otherwise the row is removed from both m_rows and m_byKey and
    // handed back to the caller.
    PlanRow *p = m_byKey.value(rowid, nullptr);
    if (!p)
        return nullptr;
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [p](const std::unique_ptr<PlanRow> &r) { return r.get() == p; });
    std::unique_ptr<PlanRow> out = std::move(*it);
    m_rows.erase(it);
    m_byKey.remove(rowid);
    return out;
}

bool PlanTable::inRange(const PlanRow &row) const
{
    if (m_rangeField < 0)
        return true;
    const QVariant &v = row.values.at(m_rangeField);
    // A null range value matches no row, even rows whose field is null. A detail whose master is
    // inserting therefore shows no rows.
    if (m_rangeValue.isNull())
        return false;
    return !v.isNull() && compareValues(v, m_rangeValue, m_def.fields.at(m_rangeField).type) == 0;
}

void PlanTable::rebuildView()
{
    // m_view holds pointers into m_rows in the same sorted order. It goes stale after any change
    // to m_rows until this runs again.
    m_viewIsAll = m_rangeField < 0;
    m_view.clear();
    if (m_viewIsAll)
        return;
    for (const auto &r : m_rows)
        if (inRange(*r))
            m_view.push_back(r.get());
}

void PlanTable::setRange(const QString &fieldName, const QVariant &value)
{
    // A pending edit is posted or cancelled before the filter changes.
    checkBrowseMode();
    const qint64 key = currentKey();
    m_rangeField = m_def.fieldIndex(field(fieldName).name());
    m_rangeValue = value.isNull() ? QVariant() : field(fieldName).normalized(value);
    rebuildView();
    const PlanRow *row = rowByKey(key);
    // The cursor stays on its row when that row passes the new filter. Otherwise it goes to the
    // first row shown.
    setCurrentRow(row && inRange(*row) ? row : nullptr, 0);
    emitReset();
}

void PlanTable::clearRange()
{
    // Without a range this returns at once, so no pending edit is ended.
    if (m_rangeField < 0)
        return;
    checkBrowseMode();
    const qint64 key = currentKey();
    m_rangeField = -1;
    m_rangeValue = QVariant();
    rebuildView();
    setCurrentRow(rowByKey(key), 0);
    emitReset();
}

void PlanTable::setMasterLink(PlanTable *master, const QString &masterField, const QString &detailField)
{
    clearMasterLink();
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    // A refused post of the detail rolls back and every table tells its views again, the
    // master among them: that nested notice must not post the same edit again (it would be
    // refused again, rolled back again, and so on until the stack runs out).
    auto following = std::make_shared<bool>(false);
    // follow runs on every master notice. It reads the master's field value, which is null while
    // the master inserts a row not yet stored, and refilters this table on detailField only when
    // that value has changed.
    auto follow = [this, following] {
        if (!m_master || *following)
            return;
        QScopedValueRollback<bool> busy(*following, true);
        auto masterValue = [this] {
            return m_master->isEditing() && m_master->state() == DataSetState::Insert ? QVariant()
                                                                                       : m_master->field(m_masterField).value();
        };
        const QVariant v = masterValue();
        // The same value with the same null state means no refilter, so the detail's cursor and
        // edit stay as they are.
        if (hasRange() && m_rangeValue == v && m_rangeValue.isNull() == v.isNull())
            return;
        // A pending edit of the detail is posted before the master moves on, as a grid does.
        if (isEditing()) {
            // If posting the detail throws, the edit is cancelled so the detail can still follow.
            // The error goes no further.
            try {
                checkBrowseMode();
            } catch (...) {
                cancel();
            }
        }
        // Posting may have moved the master again: the detail shows where it is now.
        setRange(m_detailField, masterValue());
    };
    // The three connections are kept so clearMasterLink can cut them.
    m_masterCurrent = connect(master, &PlanTable::currentChanged, this, follow);
    m_masterReset = connect(master, &PlanTable::rowsReset, this, follow);
    m_masterChanged = connect(master, &PlanTable::stateChanged, this, follow);
    // The detail is filtered at once, before any notice arrives.
    follow();
}

void PlanTable::clearMasterLink()
{
    if (!m_master)
        return;
    disconnect(m_masterCurrent);
    disconnect(m_masterReset);
    disconnect(m_masterChanged);
    m_master = nullptr;
    // Dropping the range shows all rows again.
    clearRange();
}

void PlanTable::disableControls()
{
    // Calls nest: notices stay held until each disableControls has been matched by an
    // enableControls.
    ++m_disabled;
}

void PlanTable::enableControls()
{
    if (m_disabled == 0)
        return;
    // Everything held back becomes one rowsReset and one currentChanged. stateChanged is not sent
    // here.
    if (--m_disabled == 0 && m_dirtyWhileDisabled) {
        m_dirtyWhileDisabled = false;
        Q_EMIT rowsReset();
        Q_EMIT currentChanged();
    }
}

void PlanTable::emitReset()
{
    if (controlsDisabled()) {
        m_dirtyWhileDisabled = true;
        return;
    }
    Q_EMIT rowsReset();
    Q_EMIT currentChanged();
}

void PlanTable::emitCurrent()
{
    if (controlsDisabled()) {
        m_dirtyWhileDisabled = true;
        return;
    }
    Q_EMIT currentChanged();
}

void PlanTable::emitStateChanged()
{
    if (controlsDisabled()) {
        m_dirtyWhileDisabled = true;
        return;
    }
    Q_EMIT stateChanged();
}

void PlanTable::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    emitStateChanged();
}

int PlanTable::viewCount() const
{
    // A pending insert adds one row to what views show, at m_insertPos.
    return recordCount() + (m_state == DataSetState::Insert ? 1 : 0);
}

int PlanTable::viewRowOfCurrent() const
{
    if (m_state == DataSetState::Insert)
        return m_insertPos;
    return m_cur;
}

QVariant PlanTable::viewValue(int viewRow, int fieldIndex) const
{
    // Example: with an insert pending at view row 2 of 5 stored rows, view row 2 shows the buffer
    // and view row 4 reads stored row 3.
    if (m_state == DataSetState::Insert) {
        if (viewRow == m_insertPos) {
            PlanRow tmp;
            tmp.values = m_buffer;
            return valueOfRow(tmp, fieldIndex);
        }
        if (viewRow > m_insertPos)
            --viewRow;
    }
    if (m_state == DataSetState::Edit && viewRow == m_cur) {
        PlanRow tmp;
        tmp.values = m_buffer;
        return valueOfRow(tmp, fieldIndex);
    }
    return valueAt(viewRow, fieldIndex);
}

void PlanTable::checkBrowseMode()
{
    if (!isEditing())
        return;
    // Posts only when a field was changed, so an untouched new row is dropped without writing.
    if (m_modified)
        post();
    else
        cancel();
}

void PlanTable::edit()
{
    if (!isOpen())
        throw Error(QStringLiteral("La tabla %1 no está abierta.").arg(m_def.name));
    if (isEditing())
        return;
    // On an empty table, edit starts an insert instead.
    if (recordCount() == 0) {
        insert();
        return;
    }
    beforeEdit.fire(*this);
    m_buffer = currentRow()->values;
    // m_oldValues keeps the row as it was, for oldValue and firstChangedField.
    m_oldValues = m_buffer;
    m_modified = false;
    setState(DataSetState::Edit);
    afterEdit.fire(*this);
}

void PlanTable::insert()
{
    beginInsert(false);
}

void PlanTable::append()
{
    beginInsert(true);
}

// A new row shows to views where it is being inserted: before the current row, or at the end.
void PlanTable::beginInsert(bool atEnd)
{
    if (!isOpen())
        throw Error(QStringLiteral("La tabla %1 no está abierta.").arg(m_def.name));
    checkBrowseMode();
    beforeInsert.fire(*this);
    m_buffer = QVariantList();
    for (int i = 0; i < m_def.fields.size(); ++i)
        m_buffer << QVariant();
    // Under a range the new row starts with the filter value, so it still passes the filter after
    // post.
    if (m_rangeField >= 0)
        m_buffer[m_rangeField] = m_rangeValue;
    m_oldValues = m_buffer;
    // insert() places the pending row before the current one, at position 0 when there is none.
    // append() places it after the last row.
    m_insertPos = atEnd ? recordCount() : std::min(std::max(0, m_cur), recordCount());
    // The state is set without a notice. stateChanged goes out only after onNewRecord has filled
    // in the defaults.
    m_state = DataSetState::Insert;
    if (!controlsDisabled())
        Q_EMIT pendingRowShown(m_insertPos);
    else
        m_dirtyWhileDisabled = true;
    m_modified = false;
    try {
        onNewRecord.fire(*this);
    } catch (...) {
        cancel();
        throw;
    }
    // Defaults are not a change of the user's: an untouched new row is dropped on leaving.
    m_modified = false;
    emitStateChanged();
    afterInsert.fire(*this);
}

void PlanTable::cancel()
{
    if (!isEditing())
        return;
    beforeCancel.fire(*this);
    // The insert position is saved before enterBrowse clears it, so views learn which pending row
    // to drop.
    const bool wasInsert = m_state == DataSetState::Insert;
    const int insertPos = m_insertPos;
    enterBrowse();
    if (!controlsDisabled()) {
        if (wasInsert)
            Q_EMIT pendingRowDropped(insertPos);
        else if (m_cur >= 0)
            Q_EMIT bufferChanged(m_cur);
    } else {
        m_dirtyWhileDisabled = true;
    }
    emitStateChanged();
    afterCancel.fire(*this);
}

void PlanTable::enterBrowse()
{
    // The buffer and old values are discarded without any notice; callers send their own.
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_oldValues.clear();
    m_modified = false;
    m_insertPos = -1;
}

void PlanTable::checkRequired() const
{
    for (const FieldDef &f : m_def.fields) {
        if (!f.required || f.autoKey)
            continue;
        const QVariant &v = m_buffer.at(m_def.fieldIndex(f.name));
        // A required field must not be null, and text must not be blank. Automatic keys are
        // skipped because the database assigns them.
        const bool empty = v.isNull() || ((f.type == FieldType::Text || f.type == FieldType::Memo)
                                          && v.toString().trimmed().isEmpty());
        if (empty) {
            const Field &field = *m_fields.at(size_t(m_def.fieldIndex(f.name)));
            throw DatabaseError(QStringLiteral("El campo %1 debe tener un valor.").arg(fieldCaption(field)));
        }
    }
}

void PlanTable::writeInsert(PlanRow &row)
{
    QStringList cols, marks;
    QVariantList values;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef &f = m_def.fields.at(i);
        // A key column is left out when it is automatic or null, so the database picks the value.
        // With no column left, DEFAULT VALUES is used.
        if (f.type == FieldType::Key && (f.autoKey || row.values.at(i).isNull()))
            continue;
        cols << Database::quoted(f.name);
        marks << QStringLiteral("?");
        const QVariant &v = row.values.at(i);
        // Money is written as its raw integer count, which readRow reads back with fromRaw.
        values << (v.metaType() == QMetaType::fromType<Money>() ? QVariant(qlonglong(v.value<Money>().raw())) : v);
    }
    const QString sql = cols.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Database::quoted(m_def.name))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(Database::quoted(m_def.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Statement s = database().cached(sql);
    s.bindAll(values);
    s.run();
    row.rowid = database().lastInsertId();
    // The new rowid is written into the key field when the table has one.
    if (m_keyField)
        row.values[m_keyField->index()] = QVariant(int(row.rowid));
}

void PlanTable::writeUpdate(const PlanRow &row)
{
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef &f = m_def.fields.at(i);
        // Every data column except an automatic key is written, and the row is matched by rowid.
        if (f.type == FieldType::Key && f.autoKey)
            continue;
        sets << Database::quoted(f.name) + QStringLiteral(" = ?");
        const QVariant &v = row.values.at(i);
        values << (v.metaType() == QMetaType::fromType<Money>() ? QVariant(qlonglong(v.value<Money>().raw())) : v);
    }
    values << row.rowid;
    Statement s = database().cached(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                        .arg(Database::quoted(m_def.name), sets.join(QStringLiteral(", "))));
    s.bindAll(values);
    s.run();
}

// The field the user changed, for the name of the change: the first visible one that differs
// from the stored row, else the first hidden one.
const Field *PlanTable::firstChangedField() const
{
    const Field *hiddenChange = nullptr;
    for (int i = 0; i < m_def.fields.size() && i < m_buffer.size() && i < m_oldValues.size(); ++i) {
        const QVariant &now = m_buffer.at(i);
        const QVariant &before = m_oldValues.at(i);
        // Two nulls count as unchanged. A null and a value count as a change.
        if (now.isNull() == before.isNull() && (now.isNull() || now == before))
            continue;
        if (!m_fields.at(size_t(i))->isHidden())
            return m_fields.at(size_t(i)).get();
        if (!hiddenChange)
            hiddenChange = m_fields.at(size_t(i)).get();
    }
    return hiddenChange;
}

void PlanTable::post()
{
    if (!isEditing())
        return;
    // Everything from naming the step to afterPost runs inside one Transaction, and it is
    // committed only at the end.
    Transaction tx(m_context);
    if (m_context.wantsStepName()) {
        const bool adding = m_state == DataSetState::Insert;
        // When the context asks, the step is named before any write. An insert is named by its
        // values, an update by its first changed field.
        m_context.nameStep(stepName(*this, adding ? StepKind::Insert : StepKind::Update, m_buffer,
                                    adding ? nullptr : firstChangedField()));
    }
    beforePost.fire(*this);
    if (!isEditing()) {
        // A handler cancelled the edit itself.
        tx.commit();
        return;
    }
    const bool inserting = m_state == DataSetState::Insert;
    const int oldViewRow = viewRowOfCurrent();
    PlanRow *placed = nullptr;
    try {
        checkRequired();
        if (inserting) {
            auto row = std::make_unique<PlanRow>();
            row->values = m_buffer;
            writeInsert(*row);
            // With a fixed (non-automatic) key, the placed row's rowid is taken from the key
            // value.
            if (m_keyField && m_def.fields.at(m_keyField->index()).type == FieldType::Key
                && !m_def.fields.at(m_keyField->index()).autoKey)
                row->rowid = row->values.at(m_keyField->index()).toLongLong();
            const qint64 rowid = row->rowid;
            placed = placeRow(std::move(row));
            if (m_context.inTransaction())
                m_context.recordInserted(this, rowid);
        } else {
            const PlanRow *cur = currentRow();
            auto updated = std::make_unique<PlanRow>();
            updated->rowid = cur->rowid;
            updated->values = m_buffer;
            writeUpdate(*updated);
            if (m_keyField && !m_def.fields.at(m_keyField->index()).autoKey)
                updated->rowid = updated->values.at(m_keyField->index()).toLongLong();
            // The stored row is taken out and the updated one is placed by sort order, because its
            // sort fields may have changed. Inside a transaction the old row goes to the context
            // for undoUpdated.
            auto old = takeRow(cur->rowid);
            if (m_context.inTransaction())
                m_context.recordUpdated(this, std::move(old));
            placed = placeRow(std::move(updated));
        }
    } catch (const Error &e) {
        // onPostError sees the error first, and then it is rethrown in every case. enterBrowse is
        // not reached, so the buffer is kept.
        if (!onPostError)
            throw;
        onPostError(*this, e);
        throw;
    }
    enterBrowse();
    rebuildView();
    setCurrentRow(placed, 0);
    if (!controlsDisabled()) {
        // The stored row reaches views with the notice of the commit; here the edit ends.
        if (inserting)
            Q_EMIT pendingRowDropped(oldViewRow);
        else if (m_cur >= 0)
            Q_EMIT bufferChanged(m_cur);
        Q_EMIT stateChanged();
        Q_EMIT currentChanged();
    } else {
        m_dirtyWhileDisabled = true;
    }
    // afterPost handlers run inside the transaction, before commit.
    afterPost.fire(*this);
    tx.commit();
}

void PlanTable::remove()
{
    // A pending insert is only dropped. An edit is cancelled, not posted, before the current row
    // is deleted.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    if (!isOpen() || recordCount() == 0)
        return;
    Transaction tx(m_context);
    if (m_context.wantsStepName() && currentRow())
        m_context.nameStep(stepName(*this, StepKind::Delete, currentRow()->values));
    beforeDelete.fire(*this);
    // The current row is read again after beforeDelete. If there is none, nothing is deleted and
    // the transaction is committed empty.
    const PlanRow *cur = currentRow();
    if (!cur) {
        tx.commit();
        return;
    }
    const int pos = m_cur;
    Statement s = database().cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::quoted(m_def.name)));
    s.bind(1, cur->rowid);
    s.run();
    auto removed = takeRow(cur->rowid);
    if (m_context.inTransaction())
        m_context.recordRemoved(this, std::move(removed));
    rebuildView();
    // The cursor keeps its position and so lands on the next row, or on the new last row when the
    // deleted row was last.
    setCurrent(pos);
    // The row leaves views with the notice of the commit.
    emitCurrent();
    afterDelete.fire(*this);
    tx.commit();
}

void PlanTable::undoInserted(qint64 rowid)
{
    // This and the undo methods after it change only m_rows and m_byKey. restoreAfterRollback
    // rebuilds the view and the cursor after them.
    takeRow(rowid);
}

void PlanTable::undoRemoved(std::unique_ptr<PlanRow> row)
{
    placeRow(std::move(row));
}

void PlanTable::undoUpdated(std::unique_ptr<PlanRow> oldRow)
{
    // The row may have changed its rowid (fixed keys): find the current one by the old values'
    // key when the rowid is gone.
    takeRow(oldRow->rowid);
    placeRow(std::move(oldRow));
}

void PlanTable::undoReset(std::vector<std::unique_ptr<PlanRow>> oldRows)
{
    // The row set that refresh read is destroyed, and the set it replaced comes back.
    m_rows = std::move(oldRows);
    m_byKey.clear();
    for (const auto &r : m_rows)
        m_byKey.insert(r->rowid, r.get());
}

void PlanTable::restoreAfterRollback(DataSetState state, QVariantList buffer, int insertPos, qint64 key)
{
    // The view and cursor are rebuilt first, and then the edit that was under way is reopened.
    rebuildView();
    const PlanRow *row = rowByKey(key);
    setCurrentRow(row, 0);
    // The edited row may be gone, or out of the rows shown (a master moved on during the
    // transaction and the detail followed it): the edit cannot go on without its row.
    if (state == DataSetState::Edit && (!row || currentRow() != row))
        state = DataSetState::Browse;
    // Passing Inactive keeps the current state.
    m_state = state == DataSetState::Inactive ? m_state : state;
    if (isEditing()) {
        m_buffer = std::move(buffer);
        if (m_state == DataSetState::Edit)
            m_oldValues = row->values;
        m_insertPos = std::min(insertPos, recordCount());
        // The restored buffer counts as modified, so leaving the edit will post it.
        m_modified = true;
    } else {
        enterBrowse();
    }
    emitReset();
    emitStateChanged();
}

// ---------------------------------------------------------------------------------------------

SavedPosition::SavedPosition(PlanTable &table, bool suspendUpdates)
    : m_table(table), m_key(table.currentKey()), m_position(table.recNo()), m_suspend(suspendUpdates)
{
    // With suspendUpdates, notices are held until the destructor runs.
    if (m_suspend)
        m_table.disableControls();
}

SavedPosition::~SavedPosition()
{
    try {
        // The table goes back to the saved rowid, or to the first row if that rowid is gone. This
        // is skipped while editing, because moveTo would post or cancel the edit.
        if (m_table.isOpen() && !m_table.isEditing()) {
            const int pos = m_table.positionOfKey(m_key);
            m_table.moveTo(pos >= 0 ? pos : 0);
        }
    } catch (...) {
        // Restoring the position must not replace the error that ended the walk.
    }
    // Controls are enabled even when the move failed, so the hold count stays balanced.
    if (m_suspend)
        m_table.enableControls();
}

} // namespace veltaro
