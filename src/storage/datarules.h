#pragma once

#include "country.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace veltaro {

// The kind of an investment entered without one ("Inmovilizado material"); stored plans whose
// investments have no kind are read as if they had it.
constexpr int DefaultInvestmentKind = 2;

class Field;
class PlanTable;
class Tdtm;
struct PlanRow;

// The data rules of a plan: the steps every post and delete runs (modified flag, invalidation of
// the result tables, listeners, help bar), defaults of new rows, checks that refuse a value or a
// row, the cascades that keep dependent rows in step, chapter upkeep and derived values. They
// hang on the table objects' events from the moment the data module exists, so every user of
// Tdtm (desktop, command-line tool, tests) gets them.
//
// A refusal shows its Spanish text through TUserMessages::Warn (the help bar, or a warning box
// when there is none) and throws SilentAbort. The operation's transaction puts the database and
// the rows back as they were (a refused post leaves the row in edit state with the user's
// values); callers catch SilentAbort and do nothing more. A failure of the database while
// posting is shown the same way, except for the tables whose errors go to the general error
// handling (Empresa, Capítulo, ChartType, TableType, Versión, Font), which get the Error itself.
//
// Rows the rules create or delete on their own (sales of a price, evolution and staff rows,
// cascades) are written with SQL and brought into the table objects by key; the rules such a
// row's own post or delete would run are run with it. So they work whatever range a window has
// put on the table, and a post stays quick in a large plan.
class DataRules
{
public:
    explicit DataRules(Tdtm &dtm);

    // The yearly rate, in percent, at which the viability analysis discounts the project's flows
    // (Empresa.TasaDescuento).
    static constexpr double MinDiscountRate = 0;
    static constexpr double MaxDiscountRate = 100;
    // The sentence that refuses a discount rate out of that range; empty when it is within.
    static QString discountRateProblem(double rate);
    // What the plan's diagnosis checks against (Empresa.CoberturaMínima, AportaciónMínima): the
    // lowest debt-service coverage and the lowest owners' contribution, in percent of the first
    // year's investments, that a lender accepts.
    static constexpr double MinCoverageThreshold = 1;
    static constexpr double MaxCoverageThreshold = 5;
    static constexpr double MinContributionThreshold = 0;
    static constexpr double MaxContributionThreshold = 100;
    // The sentences that refuse a threshold out of its range, its numbers in the variant's
    // format; empty when it is within.
    static QString coverageThresholdProblem(double value, Country country);
    static QString contributionThresholdProblem(double value, Country country);
    DataRules(const DataRules &) = delete;
    DataRules &operator=(const DataRules &) = delete;

    // Shows the text as a refusal and cancels the operation at hand.
    [[noreturn]] void refuse(const QString &text) const;

    // Deletes one row with the rules a user's delete of it runs (its cascade before, the common
    // steps after), whether or not the table shows it.
    void deleteRow(PlanTable &table, qint64 key);
    // Deletes the sales rows of a price row (of its product and member of the price dimension).
    void deleteSalesOf(const PlanRow &price);
    // Deletes the sales rows that meet the condition (SQL written by the program, values bound)
    // with their growth rows.
    void deleteSalesWhere(const QString &condition, const QVariantList &params);
    // Appends the missing sales rows of a price row: one per plan year (only year 1 when sales
    // are entered for the first year) with the price's product and member of the dimension,
    // with their evolution rows. The new IdVenta values.
    QList<qint64> createSalesOf(const PlanRow &price);
    // Appends the missing staff rows (department, position, year) for the plan years staff is
    // entered for, with 1 person in every month.
    void createStaffRows(const QVariant &department, qint64 position);
    // Keeps the evolution rows of an expense in step with its group, first month and
    // periodicity.
    void expenseUpkeep(qint64 gasto);
    // Inserts the missing evolution rows of a parent (years 2 … AñosPlan) with SQL only; the
    // caller brings them into the table object. Their rowids.
    QList<qint64> addMissingEvolutionRows(PlanTable &evolution, qint64 parent, const QString &parentField);

private:
    // A channel, segment or zone being deleted takes its prices (with their costs, growth and
    // sales) and its sales with it, once the user agrees; without agreement the delete stops.
    void deleteMemberPricesAndSales(PlanTable &members, const PlanRow &row);
    void attachCommonSteps();
    void attachDefaults();
    void attachBeforeInsert();
    void attachFieldChecks();
    void attachCompanyChecks();
    void attachBeforePost();
    void attachAfterPost();
    void attachDeletes();
    void attachDerivedFields();

    void commonAfterPost(PlanTable &table);
    void beforeDeleteRow(PlanTable &table, const PlanRow &row);
    void afterDeleteRow(PlanTable &table);
    void chapterUpkeep(PlanTable &table);
    void deleteChapterOf(PlanTable &table, const PlanRow &row);
    void deleteRowsWhere(PlanTable &table, const QString &field, const QVariant &value, bool firstWhenGone);
    void financiacionBeforePost(PlanTable &table);
    void inversionBeforePost(PlanTable &table);
    void refuseMonthBeyondPlan(const Field &month) const;
    void unlinkGrantFromOthers(qint64 inversion, const QVariant &financiacion);
    void walkEvolutionYears(PlanTable &evolution, PlanTable &naturalMaster);
    bool isFormationExpense() const;

    Tdtm &m_dtm;
    // True while the rules themselves post investments to take a grant away from them.
    bool m_unlinkingGrants = false;
};

// The statement that adds an empty sales row (all twelve months 0): binds the product, the year
// and, when prices go by a dimension, the member through its field (such as "IdCanal").
QString salesRowInsertSql(const QString &dimensionField);

} // namespace veltaro
