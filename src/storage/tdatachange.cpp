/*
 * Keeps dependent plan rows in line when three Empresa settings change: the plan years, the sales
 * mode and the staff mode. The constructor registers a field rule for each setting and the
 * destructor removes them. Changes run as SQL on the connection, and the affected table objects
 * then catch up through bringIn, either by a full refresh or by refreshRows for the inserted
 * rowids. The fill methods first collect the combinations that already exist from the rows in
 * memory. They then insert only the missing ones with one cached statement and report the table
 * through DataChanged, each wrapping its inserts in a Transaction.
 */
#include "tdatachange.h"

#include "datarules.h"
#include "tdtm.h"

#include <QHash>
#include <QSet>

#include <set>
#include <tuple>

namespace veltaro {

namespace {

QString q(const QString &identifier)
{
    return Database::quoted(identifier);
}

// The hourglass of the windows layer, shown while it lives.
class Busy
{
public:
    explicit Busy(Tdtm &dtm) : m_dtm(dtm)
    {
        // setBusy may be unset, so it is checked both when the hourglass goes on and when it goes
        // off.
        if (m_dtm.setBusy)
            m_dtm.setBusy(true);
    }
    ~Busy()
    {
        if (m_dtm.setBusy)
            m_dtm.setBusy(false);
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    Tdtm &m_dtm;
};

// Rows inserted with SQL are brought into the table object by key, or, when they are many, by
// reading the table again.
void bringIn(PlanTable &table, const QList<qint64> &rowids)
{
    // Example: 300 new rowids cause a full refresh, while 10 are read back one by one with
    // refreshRows.
    if (rowids.size() > 256)
        table.refresh();
    else
        table.refreshRows(rowids);
}

} // namespace

TDataChange::TDataChange(Tdtm &dtm) : m_dtm(dtm)
{
    PlanTable &empresa = *m_dtm.tblEmpresa;
    m_dtm.AddFieldRule(empresa.field(QStringLiteral("AñosPlan")), TListener::of<&TDataChange::YearsChanged>(this));
    m_dtm.AddFieldRule(empresa.field(QStringLiteral("VentasPor")), TListener::of<&TDataChange::SalesModeChanged>(this));
    m_dtm.AddFieldRule(empresa.field(QStringLiteral("PersonalAnual")), TListener::of<&TDataChange::StaffModeChanged>(this));
}

TDataChange::~TDataChange()
{
    m_dtm.RemoveListeners(TListener::of<&TDataChange::YearsChanged>(this));
    m_dtm.RemoveListeners(TListener::of<&TDataChange::SalesModeChanged>(this));
    m_dtm.RemoveListeners(TListener::of<&TDataChange::StaffModeChanged>(this));
}

void TDataChange::YearsChanged()
{
    // The growth rows are deleted first because the subquery finds them through the Venta rows
    // with Año > years; once those Venta rows are gone, their growth rows could no longer be found
    // this way.
    const int years = m_dtm.AnosPlan();
    const QList<PlanTable *> yearly = {m_dtm.tblEvolucionPrecio, m_dtm.tblPersonal, m_dtm.tblEvolPersonal,
                                       m_dtm.tblEvolucionGasto, m_dtm.tblEvolucionVenta, m_dtm.tblVenta};
    QList<PlanTable *> changed;
    // The growth rows of the sales rows that go, whatever their own year.
    Statement growth = m_dtm.database().cached(QStringLiteral(
        "DELETE FROM \"EvoluciónVenta\" WHERE \"IdVenta\" IN (SELECT \"IdVenta\" FROM \"Venta\" WHERE \"Año\" > ?)"));
    growth.bind(1, years);
    growth.run();
    // changes() counts only the last statement, so it is read after each DELETE.
    if (m_dtm.database().changes() > 0)
        changed << m_dtm.tblEvolucionVenta;
    for (PlanTable *t : yearly) {
        Statement del = m_dtm.database().cached(QStringLiteral("DELETE FROM %1 WHERE \"Año\" > ?").arg(q(t->name())));
        del.bind(1, years);
        del.run();
        // The contains check refreshes EvoluciónVenta once even when both deletes removed rows
        // from it.
        if (m_dtm.database().changes() > 0 && !changed.contains(t))
            changed << t;
    }
    for (PlanTable *t : changed)
        t->refresh();
    // With the surplus years gone, the yearly rows of the remaining years are filled in.
    FillYearlyRows();
}

void TDataChange::SalesModeChanged()
{
    if (m_dtm.VentasPor() == QLatin1String("1")) {
        // In sales mode "1", only the year-1 sales rows are kept.
        m_dtm.rules().deleteSalesWhere(QStringLiteral("\"Año\" <> 1"), {});
    } else {
        CreateMissingSales();
    }
}

void TDataChange::StaffModeChanged()
{
    if (!m_dtm.PersonalAnual()) {
        // Without yearly staff, only the year-1 Personal rows are kept.
        m_dtm.execSql(QStringLiteral("DELETE FROM \"Personal\" WHERE \"Año\" <> 1"));
        if (m_dtm.database().changes() > 0)
            m_dtm.tblPersonal->refresh();
    } else {
        CreateMissingStaffRows();
    }
}

void TDataChange::FillYearlyRows()
{
    // One transaction makes the four fills and the staff rows commit or roll back together.
    Transaction tx(m_dtm.context());
    fillEvolution(*m_dtm.tblPrecio, *m_dtm.tblEvolucionPrecio, QStringLiteral("IdPrecio"));
    fillEvolution(*m_dtm.tblVenta, *m_dtm.tblEvolucionVenta, QStringLiteral("IdVenta"));
    fillEvolution(*m_dtm.tblGasto, *m_dtm.tblEvolucionGasto, QStringLiteral("IdGasto"));
    fillEvolution(*m_dtm.tblDepartamento, *m_dtm.tblEvolPersonal, QStringLiteral("IdDepartamento"));
    if (m_dtm.PersonalAnual())
        CreateMissingStaffRows();
    tx.commit();
}

// The same as EnsureEvolutionRows for every parent row, from the rows in memory instead of a
// query per parent.
void TDataChange::fillEvolution(PlanTable &parents, PlanTable &evolution, const QString &parentField)
{
    const int years = m_dtm.AnosPlan();
    const int parentIdx = evolution.def().fieldIndex(parentField);
    const int anoIdx = evolution.def().fieldIndex(QStringLiteral("Año"));
    // Maps each parent rowid to the years it already has; rows with a null parent are skipped.
    QHash<qint64, QSet<int>> have;
    for (int i = 0; i < evolution.totalRowCount(); ++i) {
        const PlanRow *r = evolution.rowAtAbsolute(i);
        if (!r->values.at(parentIdx).isNull())
            have[r->values.at(parentIdx).toLongLong()].insert(r->values.at(anoIdx).toInt());
    }
    Statement ins = m_dtm.database().cached(
        QStringLiteral("INSERT INTO %1 (%2, \"Año\") VALUES (?, ?)").arg(q(evolution.name()), q(parentField)));
    QList<qint64> added;
    for (int i = 0; i < parents.totalRowCount(); ++i) {
        const qint64 parent = parents.rowAtAbsolute(i)->rowid;
        const QSet<int> present = have.value(parent);
        // Filling starts at year 2, so year-1 rows are never added here. Example: with 3 plan
        // years and an existing year-2 row, only year 3 is inserted for that parent.
        for (int y = 2; y <= years; ++y) {
            if (present.contains(y))
                continue;
            ins.bind(1, parent);
            ins.bind(2, y);
            ins.run();
            added << m_dtm.database().lastInsertId();
        }
    }
    // When nothing was inserted, no refresh runs and DataChanged is not called.
    if (added.isEmpty())
        return;
    bringIn(evolution, added);
    m_dtm.DataChanged(evolution);
}

void TDataChange::CreateMissingSales()
{
    Busy busy(m_dtm);
    PlanTable &precio = *m_dtm.tblPrecio;
    PlanTable &venta = *m_dtm.tblVenta;
    Transaction tx(m_dtm.context());
    {
        UpdatesSuspended quietSales(venta);
        UpdatesSuspended quietPrices(precio);
        // In mode "1", sales exist for year 1 only; otherwise there is one row per plan year.
        const int years = m_dtm.VentasPor() == QLatin1String("1") ? 1 : m_dtm.AnosPlan();
        const QString dim = m_dtm.PriceDimension();
        const QString dimField = QStringLiteral("Id") + dim;

        // (product, member of the dimension, year); without a dimension any member matches.
        using Key = std::tuple<qint64, bool, qint64, int>;
        auto keyOf = [&](const PlanTable &t, const PlanRow &r, int year) {
            const QVariant product = r.values.at(t.def().fieldIndex(QStringLiteral("IdProducto")));
            const QVariant member = dim.isEmpty() ? QVariant() : r.values.at(t.def().fieldIndex(dimField));
            return Key{product.toLongLong(), member.isNull(), member.toLongLong(), year};
        };
        std::set<Key> have;
        const int ventaAno = venta.def().fieldIndex(QStringLiteral("Año"));
        for (int i = 0; i < venta.totalRowCount(); ++i) {
            const PlanRow *r = venta.rowAtAbsolute(i);
            have.insert(keyOf(venta, *r, r->values.at(ventaAno).toInt()));
        }

        Statement ins = m_dtm.database().cached(salesRowInsertSql(dim.isEmpty() ? QString() : dimField));
        const int ventaPrice = precio.def().fieldIndex(QStringLiteral("Venta"));
        const int productIdx = precio.def().fieldIndex(QStringLiteral("IdProducto"));
        const int memberIdx = dim.isEmpty() ? -1 : precio.def().fieldIndex(dimField);
        QList<qint64> added;
        for (int i = 0; i < precio.totalRowCount(); ++i) {
            const PlanRow *price = precio.rowAtAbsolute(i);
            // Prices whose sale price is zero or below get no sales rows.
            if (price->values.at(ventaPrice).value<Money>() <= Money())
                continue;
            for (int year = 1; year <= years; ++year) {
                // The insert into have both checks and marks the key, so several price rows with
                // the same product and member produce one sales row per year.
                if (!have.insert(keyOf(precio, *price, year)).second)
                    continue;
                ins.bind(1, price->values.at(productIdx));
                ins.bind(2, year);
                // The third parameter is bound only when a dimension field was passed to
                // salesRowInsertSql.
                if (memberIdx >= 0)
                    ins.bind(3, price->values.at(memberIdx));
                ins.run();
                added << m_dtm.database().lastInsertId();
            }
            // The event loop gets a turn after each price row when a handler is set.
            if (m_dtm.processEvents)
                m_dtm.processEvents();
        }
        if (!added.isEmpty()) {
            bringIn(venta, added);
            QList<qint64> evolution;
            // Each new sale gets its missing evolution rows; their rowids are collected so they
            // can be brought in with one bringIn.
            for (qint64 id : added)
                evolution << m_dtm.rules().addMissingEvolutionRows(*m_dtm.tblEvolucionVenta, id, QStringLiteral("IdVenta"));
            bringIn(*m_dtm.tblEvolucionVenta, evolution);
            m_dtm.DataChanged(venta);
        }
        // The cursor moves to the first row only when the table is not being edited, so an edit in
        // progress stays where it is.
        if (!venta.isEditing())
            venta.first();
        if (!precio.isEditing())
            precio.first();
    }
    // The inner block has already ended, so both UpdatesSuspended scopes close before the commit.
    tx.commit();
}

void TDataChange::CreateMissingStaffRows()
{
    PlanTable &personal = *m_dtm.tblPersonal;
    PlanTable &posicion = *m_dtm.tblPosicion;
    PlanTable &departamento = *m_dtm.tblDepartamento;
    // Without yearly staff, only year 1 is created.
    const int years = m_dtm.PersonalAnual() ? m_dtm.AnosPlan() : 1;

    QHash<qint64, QList<qint64>> positions;
    const int posDep = posicion.def().fieldIndex(QStringLiteral("IdDepartamento"));
    // Groups position rowids by department; positions without a department get no staff rows.
    for (int i = 0; i < posicion.totalRowCount(); ++i) {
        const PlanRow *r = posicion.rowAtAbsolute(i);
        if (!r->values.at(posDep).isNull())
            positions[r->values.at(posDep).toLongLong()] << r->rowid;
    }
    std::set<std::tuple<qint64, qint64, int>> have;
    const int perDep = personal.def().fieldIndex(QStringLiteral("IdDepartamento"));
    const int perPos = personal.def().fieldIndex(QStringLiteral("IdPosición"));
    const int perAno = personal.def().fieldIndex(QStringLiteral("Año"));
    // Records each existing (department, position, year) triple; rows with a null department are
    // skipped.
    for (int i = 0; i < personal.totalRowCount(); ++i) {
        const PlanRow *r = personal.rowAtAbsolute(i);
        if (!r->values.at(perDep).isNull())
            have.insert({r->values.at(perDep).toLongLong(), r->values.at(perPos).toLongLong(), r->values.at(perAno).toInt()});
    }

    Transaction tx(m_dtm.context());
    Statement ins = m_dtm.database().cached(
        QStringLiteral("INSERT INTO \"Personal\" (\"IdDepartamento\", \"IdPosición\", \"Año\", "
                       "\"Mes1\", \"Mes2\", \"Mes3\", \"Mes4\", \"Mes5\", \"Mes6\", \"Mes7\", \"Mes8\", \"Mes9\", "
                       "\"Mes10\", \"Mes11\", \"Mes12\") VALUES (?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    QList<qint64> added;
    // Only departments present in the table object get rows, one for each of their positions and
    // each year.
    for (int i = 0; i < departamento.totalRowCount(); ++i) {
        const qint64 dep = departamento.rowAtAbsolute(i)->rowid;
        for (qint64 pos : positions.value(dep)) {
            for (int year = 1; year <= years; ++year) {
                if (!have.insert({dep, pos, year}).second)
                    continue;
                ins.bind(1, dep);
                ins.bind(2, pos);
                ins.bind(3, year);
                ins.run();
                added << m_dtm.database().lastInsertId();
            }
        }
    }
    if (!added.isEmpty()) {
        bringIn(personal, added);
        m_dtm.DataChanged(personal);
    }
    tx.commit();
}

} // namespace veltaro
