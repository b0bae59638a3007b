/*
 * Owns the calculation engine, the result tables, the formatting records and the viability
 * scenarios of the open plan, and ties their lifetimes to hooks of the data module and to the file
 * commands. CreateTables builds the table list from the plan's years, loans and investments,
 * snapshotted as a TableSet. Refresh rebuilds the list when that snapshot changed, then runs
 * refreshEngine. GetTable and GetTableByKey refresh on demand and calculate a table when it is
 * asked for. m_calculated records that the engine ran since the last change, and m_refreshing
 * stops lookups from starting a second recalculation while one is under way.
 */
#include "ttablesmgr.h"

#include "tamortizacion.h"
#include "tbalance.h"
#include "tcashflow.h"
#include "tctaresult.h"
#include "tdiagnostico.h"
#include "tdtm.h"
#include "tevolmb.h"
#include "tfinanciacion.h"
#include "tfrmfile.h"
#include "tinfventas.h"
#include "tinversiones.h"
#include "tmasaspat.h"
#include "tmodelosabreviados.h"
#include "tratios.h"
#include "tratiosfinanciacion.h"
#include "ttableconfig.h"
#include "tvaloracion.h"
#include "tviabilidad.h"
#include "viabilityscenarios.h"

namespace veltaro {

namespace {

// The busy cursor for the length of a recalculation, also when it fails.
class BusyGuard
{
public:
    // Holds a reference to the manager's setBusy, so the destructor calls whatever function
    // setBusy holds by then. An empty function is skipped at both ends.
    explicit BusyGuard(const std::function<void(bool)> &setBusy) : m_setBusy(setBusy)
    {
        if (m_setBusy)
            m_setBusy(true);
    }
    ~BusyGuard()
    {
        if (m_setBusy)
            m_setBusy(false);
    }

private:
    const std::function<void(bool)> &m_setBusy;
};

} // namespace

// Both hooks capture this, so the destructor removes them. The rebuild hook does nothing while the
// data module is not connected.
TTablesMgr::TTablesMgr(Tdtm &dtm) : m_dtm(dtm), m_engine(dtm), m_viability(std::make_unique<ViabilityScenarios>(dtm))
{
    m_invalidateHook = m_dtm.invalidateTables.add([this] { Invalidate(); });
    m_rebuildHook = m_dtm.rebuildFinanceTables.add([this] {
        if (m_dtm.isConnected()) {
            FreeTables();
            CreateTables();
        }
    });
}

TTablesMgr::~TTablesMgr()
{
    // Hooks and file commands are removed before the tables are freed. Unlike FreeTables,
    // destruction does not call ApplyConfigs.
    detachFileCommands();
    m_dtm.invalidateTables.remove(m_invalidateHook);
    m_dtm.rebuildFinanceTables.remove(m_rebuildHook);
    freeTablesOnly();
}

void TTablesMgr::attachFileCommands(TfrmFile &file)
{
    // Clearing the previous file's lambdas first means at most one file holds commands bound to
    // this manager.
    detachFileCommands();
    m_file = &file;
    file.createTables = [this] { CreateTables(); };
    file.freeTables = [this] { FreeTables(); };
    file.applyTableConfigs = [this] { ApplyConfigs(); };
}

void TTablesMgr::detachFileCommands()
{
    if (!m_file)
        return;
    m_file->createTables = nullptr;
    m_file->freeTables = nullptr;
    m_file->applyTableConfigs = nullptr;
    m_file = nullptr;
}

const TableFormats &TTablesMgr::formats()
{
    // Built on first use after each reset. CreateTables, refreshEngine and freeTablesOnly reset
    // it, so it reflects the settings read after the latest of those.
    if (!m_formats)
        m_formats = TableFormats::fromSettings(m_engine.settings(), m_engine.context().country());
    return *m_formats;
}

const TSalesRows &TTablesMgr::salesRows()
{
    if (!m_salesRows) {
        m_salesRows.emplace();
        // The flag tells read whether the plan's dimension setting is anything other than None.
        m_salesRows->read(m_engine.Sales(), m_engine.settings().dimension != PlanSettings::Dimension::None);
    }
    return *m_salesRows;
}

// Captures what decides the table list: loans with Plazo > 0, and investments with Amortización in
// (0, 100]. Both come in a fixed order, so the same ids in the same order compare equal and any
// change of order or membership forces CreateTables.
TTablesMgr::TableSet TTablesMgr::readTableSet()
{
    TableSet set;
    set.years = PlanSettings::read(m_dtm.database()).years;
    Statement loans = m_dtm.database().cached(
        QStringLiteral("SELECT IdFinanciación FROM Financiación WHERE Plazo > 0 ORDER BY IdFinanciación"));
    while (loans.step())
        set.loans.push_back(int(loans.int64(0)));
    Statement investments = m_dtm.database().cached(
        QStringLiteral("SELECT IdInversión FROM Inversión WHERE Amortización > 0 AND Amortización <= 100 "
                       "ORDER BY Mes, IdInversión"));
    while (investments.step())
        set.investments.push_back(int(investments.int64(0)));
    return set;
}

void TTablesMgr::CreateTables()
{
    // Formatting changed since the last save is written before the tables it belongs to go.
    if (m_dtm.isConnected())
        ApplyConfigs();
    // freeTablesOnly also empties m_configs, so the records written by ApplyConfigs are loaded
    // again from the plan on next use.
    freeTablesOnly();
    m_engine.CreateCalculations();
    m_formats.reset();
    m_salesRows.reset();
    m_tableSet = readTableSet();
    // The per-year tables are made for 1 to 5 years: a stored 0 gives 1 and a stored 7 gives 5.
    // m_tableSet keeps the unclamped value for comparison.
    const int years = std::clamp(m_tableSet.years, 1, 5);

    auto add = [this](std::unique_ptr<TResultTable> t) { m_tables.push_back(std::move(t)); };
    for (int y = 1; y <= years; ++y) {
        add(std::make_unique<TInfVentas>(*this, true, y));
        add(std::make_unique<TInfVentas>(*this, false, y));
    }
    add(std::make_unique<TVentasAnual>(*this, true));
    add(std::make_unique<TVentasAnual>(*this, false));
    for (int y = 1; y <= years; ++y)
        add(std::make_unique<TCashFlow>(*this, y));
    add(std::make_unique<TCashFlowAnual>(*this));
    add(std::make_unique<TCtaResult>(*this));
    add(std::make_unique<TBalance>(*this));
    add(std::make_unique<TTotalVentas>(*this));
    add(std::make_unique<TInversiones>(*this));
    add(std::make_unique<TMasasPatAct>(*this));
    add(std::make_unique<TMasasPatPas>(*this));
    add(std::make_unique<TEvolMB>(*this));
    add(std::make_unique<TFinanciacion>(*this));
    add(std::make_unique<TValoracion>(*this));
    add(std::make_unique<TRatios>(*this));
    add(std::make_unique<TUmbralRentabilidad>(*this));
    add(std::make_unique<TPuntoEquilibrio>(*this));
    add(std::make_unique<TRentabilidadProyecto>(*this));
    add(std::make_unique<TEscenarios>(*this));
    add(std::make_unique<TEscenariosTesoreria>(*this));
    add(std::make_unique<TBalanceAbreviado>(*this));
    add(std::make_unique<TCtaResultAbreviado>(*this));
    add(std::make_unique<TRatiosFinanciacion>(*this));
    add(std::make_unique<TDiagnostico>(*this));
    // Each loan and investment gets its own table. They share ids 28 and 30 and are told apart by
    // Key.
    for (int loan : m_tableSet.loans)
        add(std::make_unique<TAmortizacion>(*this, loan));
    for (int investment : m_tableSet.investments)
        add(std::make_unique<TAmortInv>(*this, investment));
    m_calculated = false;
}

void TTablesMgr::Refresh()
{
    m_calculated = false;
    // Tables made for other years, loans or investments than the plan has now are made again.
    if (m_tables.empty() || readTableSet() != m_tableSet)
        CreateTables();
    refreshEngine();
}

void TTablesMgr::refreshEngine()
{
    // The busy cursor and m_refreshing are both reset by destructors, so an engine exception still
    // clears them and leaves m_calculated false.
    BusyGuard busy(setBusy);
    m_refreshing = true;
    struct EndRefresh
    {
        bool &flag;
        ~EndRefresh() { flag = false; }
    } endRefresh{m_refreshing};
    for (const auto &t : m_tables)
        t->Invalidate();
    // The caches are dropped before the engine runs, so the next formats or salesRows call builds
    // them from the new results.
    m_formats.reset();
    m_salesRows.reset();
    m_viability->invalidate();
    m_engine.Refresh();
    // Reached only when the engine returned normally; LastRefresh then marks this moment.
    m_calculated = true;
    m_lastRefresh = QDateTime::currentDateTime();
}

void TTablesMgr::Invalidate()
{
    m_calculated = false;
    m_viability->invalidate();
    for (const auto &t : m_tables)
        t->Invalidate();
}

TTableConfig &TTablesMgr::Config(int id)
{
    // operator[] inserts an empty pointer for an unknown id, which is filled here. Every table
    // with that id shares the record.
    std::unique_ptr<TTableConfig> &config = m_configs[id];
    if (!config)
        config = std::make_unique<TTableConfig>(m_dtm, id);
    return *config;
}

void TTablesMgr::ApplyConfigs()
{
    for (const auto &entry : m_configs)
        entry.second->ApplyIfDirty();
}

void TTablesMgr::freeTablesOnly()
{
    // The tables are destroyed before the calculations are freed.
    m_tables.clear();
    m_configs.clear();
    m_viability->free();
    m_engine.FreeCalculations();
    m_formats.reset();
    m_salesRows.reset();
    m_calculated = false;
}

void TTablesMgr::FreeTables()
{
    ApplyConfigs();
    freeTablesOnly();
}

// CreateTables has just stored a fresh TableSet, so Refresh finds it current and goes straight to
// refreshEngine.
void TTablesMgr::RebuildTables()
{
    FreeTables();
    CreateTables();
    Refresh();
}

TResultTable *TTablesMgr::GetTable(int id, bool calculate)
{
    // Without tables (no plan open, or freed) there is nothing to calculate.
    if (m_tables.empty())
        return nullptr;
    // Refreshing may make the tables again (other years, loans or investments): before the
    // search, so that the table found is one that stays.
    if (calculate && !m_calculated && !m_refreshing)
        Refresh();
    for (const auto &t : m_tables) {
        if (t->Id() != id)
            continue;
        // Without calculate the table is returned as it stands, valid or not.
        if (calculate)
            EnsureCalculated(*t);
        return t.get();
    }
    return nullptr;
}

void TTablesMgr::EnsureCalculated(TResultTable &table)
{
    // The table is held by the caller: the engine is recalculated, but the tables are not made
    // again here (the next GetTable does that when the plan's years, loans or investments
    // changed).
    if (!m_calculated && !m_refreshing)
        refreshEngine();
    if (!table.Valid())
        table.Calculate();
}

TResultTable *TTablesMgr::GetTableByKey(int id, int key)
{
    if (m_tables.empty())
        return nullptr;
    // Unlike GetTable there is no calculate flag: a table that is found is always brought up to
    // date.
    if (!m_calculated && !m_refreshing)
        Refresh();
    for (const auto &t : m_tables) {
        if (t->Id() != id || t->Key() != key)
            continue;
        EnsureCalculated(*t);
        return t.get();
    }
    return nullptr;
}

void TTablesMgr::SetTableAt(int index, std::unique_ptr<TResultTable> table)
{
    // at throws std::out_of_range for an index outside the list. The old table is destroyed, so
    // pointers to it held elsewhere no longer point to a live table.
    m_tables.at(size_t(index)) = std::move(table);
}

TCashFlowAnual *TTablesMgr::CashFlowAnual()
{
    // These casts depend on each id belonging to that class; a missing table gives null.
    return static_cast<TCashFlowAnual *>(GetTable(6, true));
}

TCtaResult *TTablesMgr::CtaResult()
{
    return static_cast<TCtaResult *>(GetTable(7, true));
}

TBalance *TTablesMgr::Balance()
{
    return static_cast<TBalance *>(GetTable(8, true));
}

TCashFlow *TTablesMgr::CashFlowOfYear(int year)
{
    // Year 1's monthly cash flow has id 5 and later years have year + 22, so year 2 is 24 and year
    // 5 is 27.
    return static_cast<TCashFlow *>(GetTable(year == 1 ? 5 : year + 22, true));
}

} // namespace veltaro
