#pragma once

#include "tableformats.h"
#include "tengine.h"
#include "tresulttable.h"
#include "tsalesrows.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace veltaro {

class Tdtm;
class TfrmFile;
class TBalance;
class TCashFlow;
class TCashFlowAnual;
class TCtaResult;
class TTableConfig;
class ViabilityScenarios;

// The tables manager: creates every result table of the open plan, recalculates the engine when
// a view needs results after a change, and hands the tables out by id.
//
// Life of a plan's tables: CreateTables after the plan is opened (nothing is calculated yet);
// Refresh runs the whole engine once (GetTable does it by itself when the manager is not
// Calculated); each table is calculated on its first request after a refresh and kept until
// the next Invalidate, which every data change triggers through the data module; FreeTables
// when the plan closes. Views compare LastRefresh with the time of their own drawing.
//
// Table pointers stay valid until FreeTables, and until a Refresh that finds the set of tables
// out of date (the plan's years, its loans with instalments or its depreciable investments
// changed without a rebuild): that refresh builds the set again. A view keeps a table's id and
// key and asks again after each refresh.
//
// Wiring in the program: one manager for the data module, made after it and destroyed before
// the file commands; attachFileCommands(file) so that opening, closing and saving a plan create,
// free and save the tables; setBusy for the hourglass around a recalculation.
class TTablesMgr
{
public:
    // Connects Invalidate to the data module's invalidation hook, and the rebuild of the
    // per-loan and per-investment tables to its rebuild hook.
    explicit TTablesMgr(Tdtm &dtm);
    ~TTablesMgr();
    TTablesMgr(const TTablesMgr &) = delete;
    TTablesMgr &operator=(const TTablesMgr &) = delete;

    // The file commands create the tables after opening a plan, free them when closing it and
    // write the formatting records before saving. The manager must be detached (or destroyed,
    // which detaches it) before the file commands go.
    void attachFileCommands(TfrmFile &file);
    void detachFileCommands();

    // The calculations and every result table of the open plan, in display order: the monthly
    // sales of each plan year (units, money), the annual sales (units, money), the monthly cash
    // flow of each plan year, then ids 6, 7, 8, 4, 9 … 15, the viability analysis (31 … 35), the
    // lender's tables (36 … 38) and the diagnosis (39), one loan schedule (28) per loan with
    // instalments and one depreciation schedule (30) per investment depreciated at a rate in
    // (0, 100]. Nothing is calculated: Calculated is false.
    void CreateTables();
    // The full recalculation: every table invalid, the sales engine rebuilt and every
    // calculation executed in order; then Calculated and LastRefresh. An error of the engine
    // or the plan ends it and reaches the caller; the manager stays not Calculated.
    void Refresh();
    // Not Calculated, every table invalid; nothing is freed.
    void Invalidate();
    // Frees every table and the calculations. Formatting records edited since the last save
    // are written to the plan first, so that a rebuild does not lose them.
    void FreeTables();
    // FreeTables, CreateTables and Refresh: the per-loan and per-investment tables follow the
    // plan's rows again. The data rules' rebuild (after a loan with instalments is added or
    // removed, or an investment deleted) frees and creates the tables and leaves the refresh to
    // the next reader: the same post invalidates them right after.
    void RebuildTables();

    // The first table with that id, calculated when asked (after a Refresh when the manager is
    // not Calculated); none when the plan has no such table or no tables exist (no plan open).
    TResultTable *GetTable(int id, bool calculate = true);
    // The first table with that id (28 or 30) and that key, calculated; none when there is none.
    TResultTable *GetTableByKey(int id, int key);
    // Brings a table up to date: the engine is recalculated when the plan changed since (unless
    // a recalculation is under way), then the table is calculated when it is not Valid.
    void EnsureCalculated(TResultTable &table);
    int TableCount() const { return int(m_tables.size()); }
    TResultTable *GetTableAt(int index) const { return m_tables.at(size_t(index)).get(); }
    void SetTableAt(int index, std::unique_ptr<TResultTable> table);

    TCashFlowAnual *CashFlowAnual();
    TCtaResult *CtaResult();
    TBalance *Balance();
    // The monthly cash flow of plan year y (1–5), calculated.
    TCashFlow *CashFlowOfYear(int year);

    bool Calculated() const { return m_calculated; }
    QDateTime LastRefresh() const { return m_lastRefresh; }

    // The formatting record of a table id, shared by every table of that id (all loan schedules,
    // all depreciation schedules); loaded on first use and kept until the tables are freed
    // (which writes it first when it was edited).
    TTableConfig &Config(int id);
    // Writes every formatting record edited since the last save (before the plan is saved).
    void ApplyConfigs();

    // The busy cursor around a recalculation (the windows set it; optional).
    std::function<void(bool busy)> setBusy;

    Tdtm &dtm() const { return m_dtm; }
    TEngine &engine() { return m_engine; }
    TComprasVentas &Sales() { return m_engine.Sales(); }
    // Formats, widths and headings of the plan as last read.
    const TableFormats &formats();
    // The first year's sales rows of the last recalculation.
    const TSalesRows &salesRows();
    // The viability analysis of the plan (its settings and scenarios), worked out on request
    // and forgotten with every change, like the tables.
    ViabilityScenarios &viability() { return *m_viability; }

private:
    // The engine's recalculation and the tables marked stale, the tables themselves kept.
    void refreshEngine();

    struct TableSet
    {
        int years = 0;
        std::vector<int> loans;
        std::vector<int> investments;
        bool operator==(const TableSet &) const = default;
    };
    TableSet readTableSet();
    void freeTablesOnly();

    Tdtm &m_dtm;
    TEngine m_engine;
    std::vector<std::unique_ptr<TResultTable>> m_tables;
    TableSet m_tableSet;
    bool m_calculated = false;
    bool m_refreshing = false;
    QDateTime m_lastRefresh;
    std::optional<TableFormats> m_formats;
    std::optional<TSalesRows> m_salesRows;
    std::map<int, std::unique_ptr<TTableConfig>> m_configs;
    std::unique_ptr<ViabilityScenarios> m_viability;
    int m_invalidateHook = 0;
    int m_rebuildHook = 0;
    TfrmFile *m_file = nullptr;
};

} // namespace veltaro
