#pragma once

#include "calccontext.h"
#include "money.h"
#include "tmultiarray.h"
#include "tquery.h"

#include <QString>

#include <memory>
#include <vector>

namespace veltaro {

// Base of every calculation of the engine. It owns its arrays (the first one, Main, holds the
// rows that the result tables read) and a query whose records decide Main's rows. A consumer
// reads a calculation row by row: First; while not Eof: GetName, then GetYearTotal (y) or
// GetMonthOfYear (k, y), then Next.
//
// Calculations that group records by a caption (funding by type, expenses by group) start with
// one row per record, caption the current row with the current record's caption, call Next
// when the next record's caption differs (exact text comparison), and after the last record
// call SetRowCount (CurrentRow + 1), which drops the unused rows and leaves the cursor at 0.
class TBasicCalc
{
public:
    explicit TBasicCalc(CalcContext &context);
    virtual ~TBasicCalc();
    TBasicCalc(const TBasicCalc &) = delete;
    TBasicCalc &operator=(const TBasicCalc &) = delete;

    // Resizes Main to n rows and puts the cursor on row 0.
    virtual void SetRowCount(int n);
    // Every value of every array to zero, every array with 12·N columns; rows and captions stay.
    virtual void Clear();
    // Fills the arrays.
    virtual void Calculate() = 0;
    // The run: Clear; without SQL just Calculate; otherwise open the query, one row of Main per
    // record, First, Calculate, and close the query (also when Calculate fails).
    virtual void Execute();

    // On the current row of Main.
    void AddToMonth(int month, Money amount);
    void SetMonth(int month, Money amount);
    void SetMonthOfYear(int k, int year, Money amount);
    Money GetMonth(int month) const;
    Money GetMonthOfYear(int k, int year) const;
    Money GetYearTotal(int year) const;
    QString GetName() const;
    void SetName(const QString &text);

    void First() { m_currentRow = 0; }
    // One row on, never past the row count.
    void Next();
    bool Eof() const { return m_currentRow >= RowCount(); }
    int CurrentRow() const { return m_currentRow; }
    int RowCount() const { return m_main->RowCount(); }
    int ColCount() const { return m_main->ColCount(); }

    TMultiArray &Main() const { return *m_main; }
    const std::vector<std::unique_ptr<TMultiArray>> &Arrays() const { return m_arrays; }
    CalcContext &context() const { return m_context; }

protected:
    // Creates an array owned by this calculation, with one row of zeros.
    TMultiArray *NewArray();
    TQuery &Query() { return m_query; }
    // A further query on the plan connection; the caller owns it.
    std::unique_ptr<TQuery> NewQuery() const;
    const PlanSettings &settings() const { return m_context.settings(); }
    int months() const { return m_context.months(); }
    int years() const { return m_context.years(); }

private:
    void RegisterArray(TMultiArray *array);

    CalcContext &m_context;
    std::vector<std::unique_ptr<TMultiArray>> m_arrays;
    TMultiArray *m_main;
    TQuery m_query;
    int m_currentRow = 0;
};

} // namespace veltaro
