#pragma once

#include "money.h"

namespace veltaro {

// The figures of the income statement that the ratios read, by plan year (1…N). The income
// statement table implements it.
class IIncomeStatementFigures
{
public:
    virtual ~IIncomeStatementFigures() = default;
    // The statement's "Ventas" cell of year y.
    virtual Money Sales(int year) = 0;
    // "Beneficio de explotación" of year y.
    virtual Money OperatingProfit(int year) = 0;
    // "Beneficio después de impuestos" of year y.
    virtual Money NetProfit(int year) = 0;
};

// The figures of the balance sheet that the ratios read, by plan year (1…N); an empty cell
// reads as 0. The balance sheet table implements it.
class IBalanceSheetFigures
{
public:
    virtual ~IBalanceSheetFigures() = default;
    // The last row, "TOTAL PASIVO".
    virtual Money TotalLiabilities(int year) = 0;
    // Total of the equity block ("Patrimonio neto").
    virtual Money EquityTotal(int year) = 0;
    // Total of the current-assets block ("Activo corriente").
    virtual Money CurrentAssets(int year) = 0;
    // The "Existencias" row of the current assets.
    virtual Money Inventories(int year) = 0;
    // The "Tesorería y otros activos líquidos" row of the current assets.
    virtual Money Cash(int year) = 0;
    // Totals of "Pasivo no corriente" and "Pasivo corriente".
    virtual Money NonCurrentLiabilities(int year) = 0;
    virtual Money CurrentLiabilities(int year) = 0;
    // Total of the total-assets block ("TOTAL ACTIVO").
    virtual Money TotalAssets(int year) = 0;
};

// Hands out the two statements, calculated, on request (the tables manager implements it:
// asking for them calculates them, and the tables they read, when they are not valid).
class IStatementsProvider
{
public:
    virtual ~IStatementsProvider() = default;
    virtual IIncomeStatementFigures *IncomeStatement() = 0;
    virtual IBalanceSheetFigures *BalanceSheet() = 0;
};

} // namespace veltaro
