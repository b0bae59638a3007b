/*
 * Drives the new-plan wizard the way a user would and checks what reaches the plan. PagesWizard, a
 * TfrmAeroWizard subclass with a given number of empty pages, records which pages it is asked to
 * leave and counts finishes and cancels; the button and navigation tests use it alone. The
 * TNewPlan tests build a WizardFixture, whose Tdtm holds the company row the wizard edits. They
 * type into the wizard's controls, step with Next, Back and goToPage, then read the company,
 * segment, product, channel and funding tables. The fixture pins TNewPlan::today to a fixed date,
 * and its destructor restores the clock and clears execHook, so each test leaves those statics as
 * it found them.
 */
#include "datagrid.h"
#include "editors.h"
#include "fieldbinder.h"
#include "testplan.h"
#include "tfrmaerowizard.h"
#include "tlogopreview.h"
#include "tmessageline.h"
#include "tnewplan.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// A new plan from the template with the wizard's context; refusals go to the wizard's own
// message line while it is open (the recording help bar otherwise).
// A new plan from the template. A Mexican plan is the template's database stamped with the
// Mexican format and opened by a Mexican data module.
struct WizardFixture
{
    // A Mexican plan starts as the Spanish template. The version row is stamped, the template's
    // module disconnects, and a second Tdtm built for Mexico connects to the same work file. dtmp
    // then points at whichever module the wizard must use.
    explicit WizardFixture(Country country = Country::ES)
    {
        plan.newPlan();
        dtmp = plan.dtm.get();
        if (country == Country::MX) {
            plan.dtm->execSql(QStringLiteral("UPDATE \"Versión\" SET \"Archivo\" = '3.4.1'"));
            const QString work = plan.file->WorkFileName();
            plan.dtm->Disconnect();
            mexican = std::make_unique<Tdtm>(Country::MX, plan.messages);
            mexican->Connect(work);
            dtmp = mexican.get();
        }
        ctx.dtm = dtmp;
        ctx.messages = &plan.messages;
        // With today fixed at 15 June 2025, the wizard proposes 2026 unless a test sets another
        // date.
        TNewPlan::today = [] { return QDate(2025, 6, 15); };
    }
    ~WizardFixture()
    {
        // Restores the real clock and clears the hook, because both are statics shared by every
        // later test.
        TNewPlan::today = [] { return QDate::currentDate(); };
        TNewPlan::execHook = nullptr;
        if (mexican)
            mexican->Disconnect();
    }
    Tdtm &dtm() { return *dtmp; }
    // Reads a field from the company table of the active module, Mexican or not. The name is
    // decoded as UTF-8 so accented field names such as "Año" match.
    Field &empresa(const char *field) { return dtmp->tblEmpresa->field(QString::fromUtf8(field)); }

    TestPlan plan;
    std::unique_ptr<Tdtm> mexican;
    // Points either at plan's module or at mexican. It is declared after both owners, so it is
    // destroyed before them.
    Tdtm *dtmp = nullptr;
    WorkspaceContext ctx;
};

// What the user does when done with a text box: type, then leave it.
void type(QLineEdit *edit, const QString &text)
{
    // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand, as it would
    // be when focus leaves the box.
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

void type(SpinField *edit, const QString &text)
{
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

// Types a name into the grid's new-item row (a new row, left in insert state as the grid
// leaves it until the row is left).
void addGridRow(TDataGrid *grid, const QString &name)
{
    PlanTableModel *m = grid->model();
    // The last model row is the grid's new-item row, and column 0 is taken as the name. A QVERIFY
    // inside a helper returns only from this helper, so a refusal is reported but the calling test
    // goes on.
    QVERIFY(m->setData(m->index(m->rowCount() - 1, 0), name));
}

QStringList names(PlanTable &t)
{
    // Collects the Nombre column of every record in table order, so comparisons also check the
    // order in which rows were added.
    QStringList list;
    for (int i = 0; i < t.recordCount(); ++i)
        list << t.valueAt(i, t.field(QStringLiteral("Nombre")).index()).toString();
    return list;
}

// A wizard of a few empty pages that records what it is asked.
class PagesWizard : public TfrmAeroWizard
{
public:
    explicit PagesWizard(int pages)
    {
        for (int i = 0; i < pages; ++i) {
            auto *p = new QWidget;
            new QLineEdit(p);
            // Page titles run from "Página 1"; the tests read them back through titleLineText.
            addPage(p, QStringLiteral("Página %1").arg(i + 1));
        }
    }
    // Logs every page asked about, whether leaving is allowed or not, so a test can check the
    // order of the questions. allowLeaving answers for all pages at once.
    bool CanLeavePage(int page) override
    {
        left << page;
        return allowLeaving;
    }
    void CancelWizard() override { ++cancels; }
    void FinishWizard() override { ++finishes; }

    QList<int> left;
    bool allowLeaving = true;
    int cancels = 0;
    int finishes = 0;
};

// Writes a solid-colour picture of the given size. The format is passed explicitly, so the file
// name's extension plays no part, which lets logo() rename the file freely.
QString writeImage(const QTemporaryDir &dir, const QString &name, const QSize &size, const char *format)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(30, 90, 160));
    const QString path = dir.filePath(name);
    img.save(path, format);
    return path;
}

} // namespace

class TestNewPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wizardButtons_data();
    void wizardButtons();
    void backFromTheLastPage();
    void pageThatMayNotBeLeft();
    void closingWithoutFinishingCancels();
    void proposesTheComingYear_data();
    void proposesTheComingYear();
    void reopenedWizardKeepsTheYear();
    void wholeWizardWritesThePlan();
    void initialCapital_data();
    void initialCapital();
    void priceAnalysisNeedsMembers();
    void refusedGridRowKeepsThePage();
    void badCompanyValues_data();
    void badCompanyValues();
    void logo_data();
    void logo();
    void cancelKeepsPostedRows();
    void failedFinishReopensWhereTheFixIs();
    void mexicanWizardOffersNoStaffRates();
    void screenshots();
};

void TestNewPlan::wizardButtons_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("nextEnabled");
    // A wizard of one page has nowhere to go: only "Cancelar" closes it.
    QTest::newRow("one page") << 1 << false;
    QTest::newRow("two pages") << 2 << true;
    QTest::newRow("eleven pages") << 11 << true;
}

void TestNewPlan::wizardButtons()
{
    // Walks forward from the first page, checking the title, Back and the Next caption on each. On
    // the last page Next reads Finalizar, and one more Next calls FinishWizard once and accepts
    // the dialog. With 2 pages, for example: page 0 shows Siguiente, page 1 shows Finalizar, and
    // the second Next finishes.
    QFETCH(int, pages);
    QFETCH(bool, nextEnabled);
    PagesWizard w(pages);
    w.show();
    QCOMPARE(w.activePage(), 0);
    QCOMPARE(w.titleLineText(), QStringLiteral("Página 1"));
    QCOMPARE(w.nextButton()->isEnabled(), nextEnabled);
    QCOMPARE(w.nextButton()->text(), QStringLiteral("&Siguiente"));
    QVERIFY(!w.backButton()->isEnabled());
    QCOMPARE(w.backButton()->toolTip(), QStringLiteral("Vuelve a la página anterior"));
    QCOMPARE(w.title(), QStringLiteral("Título del asistente"));
    // A one-page wizard's Next is disabled, so the walk below does not apply.
    if (!nextEnabled)
        return;
    for (int p = 1; p < pages; ++p) {
        w.Next();
        QCOMPARE(w.activePage(), p);
        QCOMPARE(w.titleLineText(), QStringLiteral("Página %1").arg(p + 1));
        QVERIFY(w.backButton()->isEnabled());
        QCOMPARE(w.nextButton()->text(), p == pages - 1 ? QStringLiteral("&Finalizar") : QStringLiteral("&Siguiente"));
    }
    QCOMPARE(w.finishes, 0);
    w.Next();
    QCOMPARE(w.finishes, 1);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.cancels, 0);
}

void TestNewPlan::backFromTheLastPage()
{
    PagesWizard w(3);
    w.show();
    w.Next();
    w.Next();
    QCOMPARE(w.nextButton()->text(), QStringLiteral("&Finalizar"));
    w.Back();
    QCOMPARE(w.activePage(), 1);
    QCOMPARE(w.nextButton()->text(), QStringLiteral("&Siguiente"));
    // Next again goes forward, it does not finish.
    w.Next();
    QCOMPARE(w.activePage(), 2);
    QCOMPARE(w.finishes, 0);
    w.Back();
    w.Back();
    QCOMPARE(w.activePage(), 0);
    QVERIFY(!w.backButton()->isEnabled());
    // CanLeavePage is asked on Back as well as on Next: 0 and 1 going forward, 2 on Back, 1 on
    // Next, 2 on Back, and 1 on the final Back.
    QCOMPARE(w.left, (QList<int>{0, 1, 2, 1, 2, 1}));
}

void TestNewPlan::pageThatMayNotBeLeft()
{
    PagesWizard w(3);
    w.show();
    w.Next();
    w.allowLeaving = false;
    // With leaving refused, neither Next nor Back moves off page 1. On the last page, a refused
    // Next does not finish.
    w.Next();
    QCOMPARE(w.activePage(), 1);
    w.Back();
    QCOMPARE(w.activePage(), 1);
    w.allowLeaving = true;
    w.Next();
    w.allowLeaving = false;
    w.Next();
    QCOMPARE(w.finishes, 0);
}

void TestNewPlan::closingWithoutFinishingCancels()
{
    PagesWizard w(3);
    w.show();
    // Both the Cancelar button and closing the window run CancelWizard once. The button also
    // leaves the dialog rejected.
    w.cancelButton()->click();
    QCOMPARE(w.cancels, 1);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    PagesWizard closed(2);
    closed.show();
    closed.close();
    QCOMPARE(closed.cancels, 1);
}

void TestNewPlan::proposesTheComingYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("proposed");
    // Every date of a year proposes the following year, a leap day included.
    QTest::newRow("1 January 2025") << QDate(2025, 1, 1) << 2026;
    QTest::newRow("15 June 2025") << QDate(2025, 6, 15) << 2026;
    QTest::newRow("31 December 2025") << QDate(2025, 12, 31) << 2026;
    QTest::newRow("29 February 2028") << QDate(2028, 2, 29) << 2029;
}

void TestNewPlan::proposesTheComingYear()
{
    QFETCH(QDate, today);
    QFETCH(int, proposed);
    WizardFixture f;
    TNewPlan::today = [today] { return today; };
    // Building the wizard is enough: its constructor writes the proposed year into the company row
    // and leaves that row in edit.
    TNewPlan w(f.ctx);
    QCOMPARE(f.empresa("Año").asInt(), proposed);
    QCOMPARE(w.yearEdit()->valueText(), QString::number(proposed));
    QVERIFY(f.dtm().tblEmpresa->isEditing());
    QCOMPARE(w.title(), QStringLiteral("Creación de un nuevo Veltaro"));
    QCOMPARE(w.pageCount(), 11);
    QCOMPARE(w.monthList()->currentText(), QStringLiteral("Enero"));
    QCOMPARE(w.logoPreview()->text(), QStringLiteral("(Vista previa del logotipo)"));
}

void TestNewPlan::reopenedWizardKeepsTheYear()
{
    WizardFixture f;
    PlanTable &e = *f.dtm().tblEmpresa;
    // The row is put in edit by the test. With Reopen, the constructor keeps the year already in
    // the row instead of proposing one.
    e.edit();
    f.empresa("Año").setValue(2031);
    TNewPlan w(f.ctx, nullptr, TNewPlan::Reopen{});
    QCOMPARE(f.empresa("Año").asInt(), 2031);
}

// A user's whole walk through the wizard, Next after Next.
void TestNewPlan::wholeWizardWritesThePlan()
{
    WizardFixture f;
    TNewPlan w(f.ctx);
    w.show();
    type(w.nameEdit(), QStringLiteral("Bicicletas Ruiz"));
    type(w.cityEdit(), QStringLiteral("Zaragoza"));
    // Index 9 is the tenth entry; it is stored as Mes 10 below.
    w.monthList()->setCurrentIndex(9);
    type(w.yearEdit(), QStringLiteral("2027"));
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::Plan));
    type(w.titleEdit(), QStringLiteral("Plan de Bicicletas Ruiz"));
    type(w.authorEdit(), QStringLiteral("Ana Ruiz"));
    w.descriptionEdit()->setPlainText(QStringLiteral("Taller y tienda\nde bicicletas"));
    // Option 4 is stored as AñosPlan 4.
    w.yearsOption(4)->click();
    w.Next();
    type(w.extraPaysEdit(), QStringLiteral("2"));
    type(w.socialSecurityEdit(), QStringLiteral("31,5"));
    type(w.salaryGrowthEdit(), QStringLiteral("3"));
    w.Next();
    type(w.withholdingEdit(), QStringLiteral("12"));
    type(w.corporateTaxEdit(), QStringLiteral("23"));
    type(w.vatEdit(), QStringLiteral("21"));
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::Segments));
    addGridRow(w.segmentsGrid(), QStringLiteral("Particulares"));
    w.Next();
    addGridRow(w.productsGrid(), QStringLiteral("Bicicletas"));
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::Channels));
    addGridRow(w.channelsGrid(), QStringLiteral("Tienda"));
    addGridRow(w.channelsGrid(), QStringLiteral("Internet"));
    w.Next();
    // The page between Channels and PriceAnalysis is left untouched, and the zones table stays
    // empty.
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::PriceAnalysis));
    QVERIFY(w.channelsOption()->isEnabled());
    QVERIFY(w.segmentsOption()->isEnabled());
    // Zones cannot be chosen because no zone was entered; segments and channels each have a row,
    // so they can.
    QVERIFY(!w.zonesOption()->isEnabled());
    // Choosing channels stores PreciosPor "C".
    w.channelsOption()->click();
    w.Next();
    // These two options store VentasPor "5" and PersonalAnual true.
    w.salesEveryYearOption()->click();
    w.staffEveryYearOption()->click();
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::Capital));
    QCOMPARE(w.nextButton()->text(), QStringLiteral("&Finalizar"));
    type(w.profitShareEdit(), QStringLiteral("10"));
    // The text is set without editingFinished, yet the amount still arrives, because the capital
    // is read when Finalizar is pressed.
    w.capitalEdit()->setText(QStringLiteral("25.000,50"));
    w.Next();
    QCOMPARE(w.result(), int(QDialog::Accepted));

    PlanTable &e = *f.dtm().tblEmpresa;
    // Finishing posts the company row, so it is no longer in edit.
    QVERIFY(!e.isEditing());
    QCOMPARE(f.empresa("Nombre").asString(), QStringLiteral("Bicicletas Ruiz"));
    QCOMPARE(f.empresa("Ciudad").asString(), QStringLiteral("Zaragoza"));
    QCOMPARE(f.empresa("Mes").asInt(), 10);
    QCOMPARE(f.empresa("Año").asInt(), 2027);
    QCOMPARE(f.empresa("Título").asString(), QStringLiteral("Plan de Bicicletas Ruiz"));
    QCOMPARE(f.empresa("Autor").asString(), QStringLiteral("Ana Ruiz"));
    QCOMPARE(f.empresa("Descripción").asString(), QStringLiteral("Taller y tienda\nde bicicletas"));
    QCOMPARE(f.empresa("AñosPlan").asInt(), 4);
    QCOMPARE(f.empresa("PagasExtra").asInt(), 2);
    QCOMPARE(f.empresa("SSEmpresa").asDouble(), 31.5);
    QCOMPARE(f.empresa("EvoluciónSueldos").asDouble(), 3.0);
    QCOMPARE(f.empresa("IRPF").asDouble(), 12.0);
    QCOMPARE(f.empresa("ImpuestoSociedad").asDouble(), 23.0);
    QCOMPARE(f.empresa("IVA").asDouble(), 21.0);
    QCOMPARE(f.empresa("PreciosPor").asString(), QStringLiteral("C"));
    QCOMPARE(f.empresa("VentasPor").asString(), QStringLiteral("5"));
    QCOMPARE(f.empresa("PersonalAnual").asBool(), true);
    QCOMPARE(f.empresa("BeneficioRepartir").asDouble(), 10.0);
    QCOMPARE(names(*f.dtm().tblSegmento), QStringList{QStringLiteral("Particulares")});
    QCOMPARE(names(*f.dtm().tblProducto), QStringList{QStringLiteral("Bicicletas")});
    QCOMPARE(names(*f.dtm().tblCanal), (QStringList{QStringLiteral("Tienda"), QStringLiteral("Internet")}));
    QVERIFY(f.dtm().tblZona->isEmpty());
    PlanTable &fin = *f.dtm().tblFinanciacion;
    QCOMPARE(fin.recordCount(), 1);
    fin.first();
    QCOMPARE(fin.field(QStringLiteral("Concepto")).asString(), QStringLiteral("Capital social"));
    // The capital becomes one funding row named Capital social, with funding type 2 and month 1.
    QCOMPARE(fin.field(QStringLiteral("IdTipoFinanciación")).asInt(), 2);
    // Money is kept in ten-thousandths: 25.000,50 is 25000.5 × 10000 = 250005000.
    QCOMPARE(fin.field(QStringLiteral("Importe")).asMoney(), Money::fromRaw(250005000));
    QCOMPARE(fin.field(QStringLiteral("Mes")).asInt(), 1);
    QVERIFY(f.dtm().Modified());
}

void TestNewPlan::initialCapital_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("finishes");
    QTest::addColumn<qint64>("amount"); // ten-thousandths; 0: no funding row
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0) << QString();
    QTest::newRow("empty") << QString() << true << qint64(0) << QString();
    // Amounts are kept to four decimals: what rounds to 0 is no capital.
    QTest::newRow("rounds to zero") << QStringLiteral("0,00004") << true << qint64(0) << QString();
    QTest::newRow("smallest amount") << QStringLiteral("0,0001") << true << qint64(1) << QString();
    // The capital box adds up sums: 3000+2000 is 5000, stored as 50000000 ten-thousandths.
    QTest::newRow("sum") << QStringLiteral("3000+2000") << true << qint64(50000000) << QString();
    // Out-of-range and unreadable amounts keep the wizard open with the message shown.
    QTest::newRow("negative") << QStringLiteral("-500") << false << qint64(0)
                              << QStringLiteral("El capital inicial debe estar entre 0 y 1.000.000.000.000; se ha escrito -500.");
    QTest::newRow("not a number") << QStringLiteral("mucho") << false << qint64(0)
                                  << QStringLiteral("«mucho» no es un importe válido para el capital inicial: debe ser un importe entre 0 y "
                                                    "1.000.000.000.000.");
}

void TestNewPlan::initialCapital()
{
    QFETCH(QString, typed);
    QFETCH(bool, finishes);
    QFETCH(qint64, amount);
    QFETCH(QString, message);
    WizardFixture f;
    TNewPlan w(f.ctx);
    w.show();
    w.goToPage(TNewPlan::Capital);
    w.capitalEdit()->setText(typed);
    w.Next();
    QCOMPARE(w.result() == QDialog::Accepted, finishes);
    PlanTable &fin = *f.dtm().tblFinanciacion;
    // A refused capital leaves the wizard on its page, with the company row still in edit and no
    // funding row written.
    if (!finishes) {
        QCOMPARE(w.activePage(), int(TNewPlan::Capital));
        QCOMPARE(w.messageLine()->text(), message);
        QVERIFY(f.dtm().tblEmpresa->isEditing());
        QVERIFY(fin.isEmpty());
        return;
    }
    // A zero amount, however it was typed, finishes without any funding row; 0,0001 gives raw 1.
    QCOMPARE(fin.recordCount(), amount ? 1 : 0);
    if (amount) {
        fin.first();
        QCOMPARE(fin.field(QStringLiteral("Importe")).asMoney(), Money::fromRaw(amount));
    }
}

void TestNewPlan::priceAnalysisNeedsMembers()
{
    WizardFixture f;
    TNewPlan w(f.ctx);
    w.show();
    w.goToPage(TNewPlan::PriceAnalysis);
    // A plan without channels (or segments, or zones) cannot analyse prices by them.
    QVERIFY(w.genericOption()->isChecked());
    for (QRadioButton *b : {w.segmentsOption(), w.channelsOption(), w.zonesOption()})
        QVERIFY(!b->isEnabled());

    w.goToPage(TNewPlan::Channels);
    addGridRow(w.channelsGrid(), QStringLiteral("Tienda"));
    // Two steps lead from Channels to PriceAnalysis.
    w.Next();
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::PriceAnalysis));
    QVERIFY(w.channelsOption()->isEnabled());
    QVERIFY(!w.zonesOption()->isEnabled());
    w.channelsOption()->click();

    // The only channel goes again: the choice falls back to the generic analysis.
    w.goToPage(TNewPlan::Channels);
    // The channel is removed straight from the table, behind the wizard's back.
    f.dtm().tblCanal->first();
    f.dtm().tblCanal->remove();
    // Entering the page again re-checks which options are available. A chosen option that is no
    // longer available falls back to generic, stored as "G" at once and still "G" after finishing.
    w.goToPage(TNewPlan::PriceAnalysis);
    QVERIFY(!w.channelsOption()->isEnabled());
    QVERIFY(w.genericOption()->isChecked());
    QCOMPARE(f.empresa("PreciosPor").asString(), QStringLiteral("G"));
    w.goToPage(TNewPlan::Capital);
    w.Next();
    QCOMPARE(f.empresa("PreciosPor").asString(), QStringLiteral("G"));
}

void TestNewPlan::refusedGridRowKeepsThePage()
{
    WizardFixture f;
    TNewPlan w(f.ctx);
    w.show();
    w.goToPage(TNewPlan::Products);
    // A value typed into the new-item row without a name.
    PlanTableModel *m = w.productsGrid()->model();
    // Column 1 is filled while the name in column 0 stays empty. The model accepts this, and the
    // product table goes into edit for the new row.
    QVERIFY(m->setData(m->index(m->rowCount() - 1, 1), QStringLiteral("1000")));
    QVERIFY(f.dtm().tblProducto->isEditing());
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::Products));
    QCOMPARE(w.messageLine()->text(), QStringLiteral("El campo Productos y servicios debe tener un valor."));
    // Back is refused too: while the row is bad, the page cannot be left in either direction.
    w.Back();
    QCOMPARE(w.activePage(), int(TNewPlan::Products));
    // Mended, the page can be left and the row is posted.
    QVERIFY(m->setData(m->index(0, 0), QStringLiteral("Bicicletas")));
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::Channels));
    QVERIFY(!f.dtm().tblProducto->isEditing());
    QCOMPARE(names(*f.dtm().tblProducto), QStringList{QStringLiteral("Bicicletas")});
    // An untouched new row is not a refusal: it goes away.
    w.Back();
    // append leaves a blank row in insert state. Leaving the page drops it, so only one product
    // remains.
    f.dtm().tblProducto->append();
    w.Next();
    QCOMPARE(w.activePage(), int(TNewPlan::Channels));
    QCOMPARE(f.dtm().tblProducto->recordCount(), 1);
}

void TestNewPlan::badCompanyValues_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each row names the wizard page, the company field whose control is typed into, the text
    // typed, and the expected refusal. Range messages give the bounds and echo the typed text,
    // with a % sign added for percentages.
    QTest::newRow("year before 1900") << int(TNewPlan::Company) << QStringLiteral("Año") << QStringLiteral("1850")
                                      << QStringLiteral("El valor de Año debe estar entre 1900 y 2100; se ha escrito 1850.");
    QTest::newRow("year after 2100") << int(TNewPlan::Company) << QStringLiteral("Año") << QStringLiteral("2101")
                                     << QStringLiteral("El valor de Año debe estar entre 1900 y 2100; se ha escrito 2101.");
    QTest::newRow("year not a number") << int(TNewPlan::Company) << QStringLiteral("Año") << QStringLiteral("dos mil")
                                       << QStringLiteral("«dos mil» no es un valor válido para Año: debe ser un número entero entre 1900 y 2100.");
    QTest::newRow("year left empty") << int(TNewPlan::Company) << QStringLiteral("Año") << QString()
                                     << QStringLiteral("El campo Año debe tener un valor.");
    QTest::newRow("negative VAT") << int(TNewPlan::Taxes) << QStringLiteral("IVA") << QStringLiteral("-21")
                                  << QStringLiteral("El valor de IVA debe estar entre 0 % y 100 %; se ha escrito -21 %.");
    QTest::newRow("negative corporate tax") << int(TNewPlan::Taxes) << QStringLiteral("ImpuestoSociedad") << QStringLiteral("-1")
                                            << QStringLiteral("El valor de Impuesto de sociedades debe estar entre 0 % y 100 %; se ha escrito -1 %.");
    QTest::newRow("negative social security") << int(TNewPlan::Salaries) << QStringLiteral("SSEmpresa") << QStringLiteral("-0,5")
                                              << QStringLiteral("El valor de Seguridad Social debe estar entre 0 % y 100 %; se ha escrito -0,5 %.");
    QTest::newRow("extra pays left empty") << int(TNewPlan::Salaries) << QStringLiteral("PagasExtra") << QString()
                                           << QStringLiteral("El campo Pagas extra debe tener un valor.");
}

void TestNewPlan::badCompanyValues()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    WizardFixture f;
    TNewPlan w(f.ctx);
    w.show();
    w.goToPage(page);
    // The field's value before typing, kept to show that a refused value was not written.
    const QVariant before = f.dtm().tblEmpresa->field(field).value();
    // The control is found through the wizard's binder by field name; each listed field must be
    // bound to a SpinField for this check to pass.
    auto *edit = qobject_cast<SpinField *>(w.binder()->controlOf(field));
    QVERIFY(edit);
    type(edit, typed);
    w.Next();
    QCOMPARE(w.activePage(), page);
    QCOMPARE(w.messageLine()->text(), message);
    // The typed text stays for the user to mend; a refused value never reached the row.
    QCOMPARE(edit->valueText(), typed);
    // Skipped for the empty entry, whose row value is not checked here.
    if (!typed.isEmpty())
        QCOMPARE(f.dtm().tblEmpresa->field(field).value(), before);
    // Mended, the message goes and the wizard moves on.
    type(edit, field == QStringLiteral("Año") ? QStringLiteral("2030") : QStringLiteral("2"));
    // isVisibleTo(&w) tests visibility within the wizard, whatever the state of the window itself.
    QVERIFY(!w.messageLine()->isVisibleTo(&w));
    w.Next();
    QCOMPARE(w.activePage(), page + 1);
}

void TestNewPlan::logo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("content"); // "PNG", "JPEG", "text" or "none"
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("box");
    const QString large = QStringLiteral("La imagen es demasiado grande y ralentizará el programa");
    const QString unreadable = QStringLiteral("No se ha podido leer la imagen");
    // The extension column is what the plan stores as LogotipoExt; when it is empty, no picture is
    // kept. The box column is the text of the expected message box, empty when none is expected.
    QTest::newRow("small PNG") << "logo.png" << "PNG" << QSize(300, 120) << ".png" << QString();
    QTest::newRow("JPEG") << "logo.jpeg" << "JPEG" << QSize(200, 200) << ".jpeg" << QString();
    // A picture in a file without its kind's extension keeps the kind it really is.
    QTest::newRow("PNG named otherwise") << "logo.dat" << "PNG" << QSize(64, 64) << ".png" << QString();
    // Sides over 1000 pixels still load the picture but warn; 1000 pixels a side loads without a
    // warning.
    QTest::newRow("wider than 1000") << "ancho.png" << "PNG" << QSize(1200, 300) << ".png" << large;
    QTest::newRow("higher than 1000") << "alto.png" << "PNG" << QSize(300, 1001) << ".png" << large;
    QTest::newRow("1000 a side") << "justo.png" << "PNG" << QSize(1000, 1000) << ".png" << QString();
    QTest::newRow("not a picture") << "texto.png" << "text" << QSize() << QString() << unreadable;
    QTest::newRow("missing file") << "no-existe.png" << "none" << QSize() << QString() << unreadable;
}

void TestNewPlan::logo()
{
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QSize, size);
    QFETCH(QString, extension);
    QFETCH(QString, box);
    WizardFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // Pictures are written under a temporary name and then renamed, so the file's extension can
    // differ from its real format, as with logo.dat.
    if (content == QLatin1String("PNG") || content == QLatin1String("JPEG")) {
        const QString made = writeImage(dir, QStringLiteral("tmp"), size, content.toLatin1().constData());
        QVERIFY(QFile::rename(made, path));
    } else if (content == QLatin1String("text")) {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("esto no es una imagen");
    }
    TNewPlan w(f.ctx);
    w.show();
    // askFile replaces the file dialog, so clicking FindLogo loads path with no user input.
    w.logoPreview()->askFile = [path] { return path; };
    w.findChild<QPushButton *>(QStringLiteral("FindLogo"))->click();
    const bool kept = !extension.isEmpty();
    // rec.boxes records the message boxes the plan showed; at most one is expected here.
    QCOMPARE(f.plan.rec.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(f.plan.rec.boxes.first().main, box);
    QCOMPARE(w.logoPreview()->hasPicture(), kept);
    // A kept picture fills Logotipo; an unread one leaves it null and the preview on its
    // placeholder text.
    QCOMPARE(f.empresa("Logotipo").isNull(), !kept);
    QCOMPARE(f.empresa("LogotipoExt").asString(), extension);
    QCOMPARE(w.logoPreview()->text(), kept ? QString() : QStringLiteral("(Vista previa del logotipo)"));
    if (!kept)
        return;
    // Removing the logo clears both the preview and the stored Logotipo.
    w.findChild<QPushButton *>(QStringLiteral("RemoveLogo"))->click();
    QVERIFY(!w.logoPreview()->hasPicture());
    QVERIFY(f.empresa("Logotipo").isNull());
    QCOMPARE(w.logoPreview()->text(), QStringLiteral("(Vista previa del logotipo)"));
}

void TestNewPlan::cancelKeepsPostedRows()
{
    // Cancelling reverts only the company row. The segment, posted when its page was left, stays.
    // The product row still being typed is dropped, and no funding is written.
    WizardFixture f;
    const QString name = f.empresa("Nombre").asString();
    {
        TNewPlan w(f.ctx);
        w.show();
        type(w.nameEdit(), QStringLiteral("Otra empresa"));
        w.goToPage(TNewPlan::Segments);
        addGridRow(w.segmentsGrid(), QStringLiteral("Empresas"));
        w.Next();
        addGridRow(w.productsGrid(), QStringLiteral("A medio escribir"));
        // The product row is still pending when Cancelar is pressed.
        w.cancelButton()->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
    QVERIFY(!f.dtm().tblEmpresa->isEditing());
    QCOMPARE(f.empresa("Nombre").asString(), name);
    QCOMPARE(names(*f.dtm().tblSegmento), QStringList{QStringLiteral("Empresas")});
    QVERIFY(f.dtm().tblProducto->isEmpty());
    QVERIFY(f.dtm().tblFinanciacion->isEmpty());
    // The help bar of the main window is back.
    QCOMPARE(f.plan.messages.display(), static_cast<IMessageDisplay *>(&f.plan.rec));
}

void TestNewPlan::failedFinishReopensWhereTheFixIs()
{
    WizardFixture f;
    QList<int> startPages;
    QStringList messages;
    int shown = 0;
    QStringList shownAgain;
    // ShowNewPlanWizard calls execHook in place of exec and takes its return value as the result.
    // It shows the wizard again after the first Finalizar is refused, opening on the page of the
    // field at fault with the message already shown and the first attempt's typing restored.
    TNewPlan::execHook = [&](TNewPlan &w) -> int {
        ++shown;
        w.show();
        startPages << w.activePage();
        messages << w.messageLine()->text();
        if (shown == 1) {
            type(w.nameEdit(), QStringLiteral("Primera vez"));
            w.goToPage(TNewPlan::Capital);
            w.capitalEdit()->setText(QStringLiteral("1000"));
            // The row lost a required value behind the wizard's back: the post is refused.
            f.empresa("PagasExtra").clear();
            // Finalizar fails because the company row cannot be posted without PagasExtra.
            w.Next();
        } else {
            shownAgain << w.nameEdit()->text() << w.capitalEdit()->text();
            // On the second showing the missing field is filled on its page; Finalizar from the
            // capital page then succeeds.
            type(w.extraPaysEdit(), QStringLiteral("1"));
            w.goToPage(TNewPlan::Capital);
            w.Next();
        }
        return w.result();
    };
    QCOMPARE(ShowNewPlanWizard(f.ctx, nullptr), int(QDialog::Accepted));
    QCOMPARE(shown, 2);
    // The first showing opens on Company; the second opens on Salaries, the page that holds
    // PagasExtra.
    QCOMPARE(startPages, (QList<int>{TNewPlan::Company, TNewPlan::Salaries}));
    QCOMPARE(messages.at(1), QStringLiteral("El campo Pagas extra debe tener un valor."));
    // What was typed comes back, the capital too.
    QCOMPARE(shownAgain, (QStringList{QStringLiteral("Primera vez"), QStringLiteral("1000")}));
    QCOMPARE(f.empresa("Nombre").asString(), QStringLiteral("Primera vez"));
    QCOMPARE(f.empresa("PagasExtra").asInt(), 1);
    // Only one funding row exists, although Finalizar ran twice.
    QCOMPARE(f.dtm().tblFinanciacion->recordCount(), 1);
    QVERIFY(!f.dtm().tblEmpresa->isEditing());
}

void TestNewPlan::mexicanWizardOffersNoStaffRates()
{
    // Both variants run in one slot. For Mexico the social security and withholding boxes are
    // hidden on their pages, while extra pays stays. isVisibleTo against the page works even
    // though the wizard is never shown.
    for (Country c : {Country::ES, Country::MX}) {
        WizardFixture f(c);
        TNewPlan w(f.ctx);
        const bool offered = c == Country::ES;
        QCOMPARE(w.socialSecurityEdit()->isVisibleTo(w.page(TNewPlan::Salaries)), offered);
        QCOMPARE(w.withholdingEdit()->isVisibleTo(w.page(TNewPlan::Taxes)), offered);
        QVERIFY(w.extraPaysEdit()->isVisibleTo(w.page(TNewPlan::Salaries)));
        // The pages show the plan's own values in either variant.
        QCOMPARE(w.extraPaysEdit()->valueText(), f.empresa("PagasExtra").asString());
        QVERIFY(!w.extraPaysEdit()->valueText().isEmpty());
    }
}

// Pictures of every page for a person to look at: VELTARO_SHOTS names the folder.
void TestNewPlan::screenshots()
{
    const QString folder = qEnvironmentVariable("VELTARO_SHOTS");
    // Skipped unless VELTARO_SHOTS is set, so ordinary runs write no files.
    if (folder.isEmpty())
        QSKIP("VELTARO_SHOTS names no folder");
    WizardFixture f;
    TNewPlan w(f.ctx);
    w.show();
    QTemporaryDir dir;
    const QString logo = writeImage(dir, QStringLiteral("logo.png"), QSize(320, 140), "PNG");
    w.logoPreview()->askFile = [logo] { return logo; };
    type(w.nameEdit(), QStringLiteral("Bicicletas Ruiz"));
    type(w.cityEdit(), QStringLiteral("Zaragoza"));
    w.findChild<QPushButton *>(QStringLiteral("FindLogo"))->click();
    for (int p = 0; p < w.pageCount(); ++p) {
        w.goToPage(p);
        if (p == TNewPlan::Segments)
            addGridRow(w.segmentsGrid(), QStringLiteral("Particulares"));
        if (p == TNewPlan::Products)
            addGridRow(w.productsGrid(), QStringLiteral("Bicicletas de montaña"));
        QTest::qWait(50);
        // Files are numbered from 01 with two digits so they sort in page order; page index 0
        // gives wizard-01.png.
        w.grab().save(QStringLiteral("%1/wizard-%2.png").arg(folder).arg(p + 1, 2, 10, QLatin1Char('0')));
        // Only the grid pages, from Segments through Zones, are asked CanLeavePage directly, and
        // each must accept its rows.
        if (p >= TNewPlan::Segments && p <= TNewPlan::Zones)
            QVERIFY(w.CanLeavePage(p));
    }
    // A negative VAT is typed before the return to Taxes, so Next is refused and the picture shows
    // the refusal message.
    type(w.vatEdit(), QStringLiteral("-4"));
    w.goToPage(TNewPlan::Taxes);
    w.Next();
    QTest::qWait(50);
    w.grab().save(folder + QStringLiteral("/wizard-refused.png"));

    // The pages that differ with the Mexican rules.
    WizardFixture mx(Country::MX);
    TNewPlan m(mx.ctx);
    m.show();
    // Only the Salaries and Taxes pages are captured for Mexico, numbered the same way as the
    // Spanish pictures.
    for (int p : {int(TNewPlan::Salaries), int(TNewPlan::Taxes)}) {
        m.goToPage(p);
        QTest::qWait(50);
        m.grab().save(QStringLiteral("%1/wizard-mx-%2.png").arg(folder).arg(p + 1, 2, 10, QLatin1Char('0')));
    }
}

QTEST_MAIN(TestNewPlan)
#include "tst_newplan.moc"
