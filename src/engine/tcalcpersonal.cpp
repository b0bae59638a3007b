#include "tcalcpersonal.h"

#include "glossary.h"
#include "planperiod.h"
#include "sqlitedb.h"

namespace veltaro {

namespace {

enum Column { IdDepartamento, SueldoBruto, SSEmpresa, IRPF, Mes1, Ano = Mes1 + 12, IdPosicion };

bool isMidYearPayment(int m) { return m == 7 || m == 19 || m == 31 || m == 43 || m == 55; }
bool isYearEndPayment(int m) { return m % 12 == 0; }
bool isThirdPayment(int m) { return m == 15 || m == 27 || m == 39 || m == 51; }

} // namespace

struct TCalcPersonal::StaffRow
{
    qint64 department = 0;
    qint64 position = 0;
    int year = 0;                          // Personal.Año
    Money salary;                          // SueldoBruto
    std::array<qint64, 12> headcounts{};   // Mes1 … Mes12
    // Spanish rules: rates in percent; Mexican rules: fixed monthly amounts.
    double ssRate = 0, irpfRate = 0;
    Money ssAmount, irpfAmount;
    // Projection over the horizon, by plan month (1-based).
    std::vector<qint64> headcount;
    std::vector<Money> monthSalary;
};

TCalcPersonal::TCalcPersonal(CalcContext &context) : TBasicCalc(context)
{
    m_personnelCost = NewArray();
    // Rows of one position in year order: the gross pay of a month adds up in the same order
    // in every run.
    Query().SetSQL(QStringLiteral(
        "SELECT Posición.IdDepartamento, Posición.SueldoBruto, Posición.SSEmpresa, Posición.IRPF, "
        "Mes1, Mes2, Mes3, Mes4, Mes5, Mes6, Mes7, Mes8, Mes9, Mes10, Mes11, Mes12, Personal.Año, "
        "Posición.IdPosición "
        "FROM Posición INNER JOIN Personal ON Posición.IdPosición = Personal.IdPosición "
        "ORDER BY Posición.IdPosición, Personal.Año, Personal.IdPersonal"));
}

void TCalcPersonal::Calculate()
{
    TQuery &q = Query();
    if (q.RecordCount() == 0) {
        SetRowCount(0);
        return;
    }
    SetRowCount(3);
    Main().SetRowName(0, QStringLiteral("Personal"));
    Main().SetRowName(1, term(Term::SocialSecurity, context().country()));
    Main().SetRowName(2, term(Term::TaxOffice, context().country()));
    const int horizon = months();
    m_gross.assign(size_t(horizon + 2), Money());
    m_contributionsToPay.assign(size_t(horizon + 2), Money());
    m_withholdingsToPay.assign(size_t(horizon + 2), Money());
    m_evolution.clear();
    {
        Statement s = context().database().cached(QStringLiteral(
            "SELECT IdDepartamento, Año, Porcentaje FROM EvoluciónPersonal ORDER BY IdEvoluciónPersonal"));
        while (s.step()) {
            const QPair<qint64, int> key(s.int64(0), int(s.int64(1)));
            if (!m_evolution.contains(key))
                m_evolution.insert(key, s.real(2));
        }
    }

    for (q.First(); !q.Eof(); q.Next()) {
        StaffRow row = readRow(q);
        projectRow(row);
        addRow(row);
    }

    for (int m = 1; m <= horizon; ++m) {
        Main().SetValue(0, m, m_gross[size_t(m)] - m_withholdingsToPay[size_t(m + 1)]);
        Main().SetValue(1, m, m_contributionsToPay[size_t(m)]);
        Main().SetValue(2, m, m_withholdingsToPay[size_t(m)]);
    }
    m_evolution.clear();
}

// An amount of the plan as a scenario sees it.
Money TCalcPersonal::adjusted(Money amount) const
{
    const double change = context().adjustments().staffAndExpenses;
    return change == 0 ? amount : amount + amount.percentOf(Percent(change));
}

TCalcPersonal::StaffRow TCalcPersonal::readRow(const TQuery &q) const
{
    StaffRow row;
    row.department = q.asInt(IdDepartamento);
    row.position = q.asInt(IdPosicion);
    row.year = int(q.asInt(Ano));
    row.salary = adjusted(q.asMoney(SueldoBruto));
    for (int k = 0; k < 12; ++k)
        row.headcounts[size_t(k)] = q.asInt(Mes1 + k);
    if (context().country() == Country::MX) {
        row.ssAmount = adjusted(Money::fromDouble(q.asDouble(SSEmpresa)));
        row.irpfAmount = adjusted(Money::fromDouble(q.asDouble(IRPF)));
    } else {
        row.ssRate = q.isNull(SSEmpresa) ? settings().ssEmpresa : q.asDouble(SSEmpresa);
        row.irpfRate = q.isNull(IRPF) ? settings().irpf : q.asDouble(IRPF);
    }
    return row;
}

// The headcount and salary of every plan month of the row (MonthSalary).
void TCalcPersonal::projectRow(StaffRow &row)
{
    const int horizon = months();
    const Percent salaryGrowth(settings().evolucionSueldos);
    row.headcount.assign(size_t(horizon + 1), 0);
    row.monthSalary.assign(size_t(horizon + 1), Money());

    if (settings().personalAnual) {
        // One row per position and year: only the row's own year has staff, and the salary of
        // a year has grown once for every year before it. The salary runs on past the row's
        // year: the extra payments its people earned in it fall due in a later year, at the
        // salary of that year.
        if (row.year < 1 || row.year > years())
            return;
        Money salary = row.salary;
        for (int y = 1; y <= years(); ++y) {
            if (y >= 2)
                salary += salary.percentOf(salaryGrowth);
            for (int k = 1; k <= 12; ++k) {
                const int m = FirstMonthOfYear(y) + k - 1;
                row.headcount[size_t(m)] = y == row.year ? row.headcounts[size_t(k - 1)] : 0;
                row.monthSalary[size_t(m)] = y >= row.year ? salary : Money();
            }
        }
        return;
    }
    // First year entered; later years follow the department's growth of headcount, and in
    // every year that has a growth row the salary grows by the company's salary evolution.
    std::array<qint64, 12> heads = row.headcounts;
    Money salary = row.salary;
    for (int y = 1; y <= years(); ++y) {
        if (y >= 2) {
            const auto it = m_evolution.constFind(qMakePair(row.department, y));
            if (it != m_evolution.constEnd()) {
                for (qint64 &h : heads) {
                    const long double grown = static_cast<long double>(h) + static_cast<long double>(h) * *it / 100.0L;
                    h = roundHalfEven(grown);
                }
                salary += salary.percentOf(salaryGrowth);
            }
        }
        for (int k = 1; k <= 12; ++k) {
            const int m = FirstMonthOfYear(y) + k - 1;
            row.headcount[size_t(m)] = heads[size_t(k - 1)];
            row.monthSalary[size_t(m)] = salary;
        }
    }
}

void TCalcPersonal::addRow(const StaffRow &row)
{
    const int horizon = months();
    const int extra = settings().pagasExtra;
    const bool mexico = context().country() == Country::MX;
    // A single extra payment a year is worth a month's salary for twelve months worked; with a
    // second one each is worth it for six.
    const int monthsPerSalary = extra == 1 ? 12 : 6;
    // Headcount-months of the row by plan year, for the third payment: each row pays for its
    // own people, so two rows of one position never count each other's months.
    std::array<qint64, 6> worked{};
    qint64 pending = 0;

    for (int m = 1; m <= horizon; ++m) {
        const qint64 h = row.headcount[size_t(m)];
        const Money s = row.monthSalary[size_t(m)];
        const int y = YearOfMonth(m);
        Money pay = s * h;
        worked[size_t(y)] += h;
        if (extra > 0 && isMidYearPayment(m)) {
            pay += (s * pending).dividedBy(monthsPerSalary);
            pending = 0;
        }
        pending += h;
        if (extra > 1 && isYearEndPayment(m)) {
            pay += (s * pending).dividedBy(monthsPerSalary);
            pending = 0;
        }
        if (extra > 2 && isThirdPayment(m))
            pay += (s * worked[size_t(y - 1)]).dividedBy(12);
        m_gross[size_t(m)] += pay;

        Money contribution, withholding;
        if (mexico) {
            if (h != 0) {
                contribution = row.ssAmount;
                withholding = row.irpfAmount;
            }
        } else {
            contribution = pay.percentOf(Percent(row.ssRate));
            withholding = pay.percentOf(Percent(row.irpfRate));
        }
        m_personnelCost->AddValue(0, m, pay + contribution);
        // Contributions and withholdings are paid the month after they accrue: those of a
        // twelfth month are still owed at the year end.
        if (m % 12 == 0)
            context().YearEndPublicDebt[y] += contribution + withholding;
        m_contributionsToPay[size_t(m + 1)] += contribution;
        m_withholdingsToPay[size_t(m + 1)] += withholding;
    }
}

} // namespace veltaro
