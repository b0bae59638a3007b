// The plan properties dialog: what it shows, what "Aceptar" writes and rebuilds, what
// "Cancelar" discards, and how it refuses bad values.

#include "documentformat.h"
#include "fieldbinder.h"
#include "planfixture.h"
#include "plandiagnosis.h"
#include "planundo.h"
#include "planviability.h"
#include "planstyle.h"
#include "reportdocument.h"
#include "tablecatalogue.h"
#include "testplan.h"
#include "tfrmproperties.h"
#include "tlogopreview.h"
#include "tmessageline.h"
#include "editors.h"
#include "trichedit.h"
#include "ttableview.h"
#include "ttablesmgr.h"
#include "tviabilitypanel.h"
#include "viabilityscenarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QToolBar>

using namespace veltaro;
using namespace veltaro::test;

namespace {

class RecordingStatus : public IStatusDisplay
{
public:
    // Status texts in order; progress is ignored in this file.
    QStringList texts;
    void SetReady() override { texts << QStringLiteral("Listo"); }
    void SetProgress(int) override {}
    void SetStatus(int, const QString &text) override { texts << text; }
    void SetStatusText(const QString &text) override { texts << text; }
};

// A new plan from the template with its result tables, as the main window has them. A Mexican
// plan is the template's database stamped with the Mexican format and opened by a Mexican data
// module.
struct Fixture
{
    explicit Fixture(Country country = Country::ES)
    {
        plan.newPlan();
        dtmp = plan.dtm.get();
        if (country == Country::MX) {
            // The format stamp is written while the Spanish module still holds the work file, so
            // the Mexican module reads it when it connects.
            plan.dtm->execSql(QStringLiteral("UPDATE \"Versión\" SET \"Archivo\" = '3.4.1'"));
            const QString work = plan.file->WorkFileName();
            // The Spanish module lets go of the work file before the Mexican one opens the same
            // file.
            plan.dtm->Disconnect();
            mexican = std::make_unique<Tdtm>(Country::MX, plan.messages);
            mexican->Connect(work);
            dtmp = mexican.get();
        }
        // The tables are built on whichever module dtmp points to, so Mexican plans get tables of
        // their own.
        tables = std::make_unique<TTablesMgr>(*dtmp);
        tables->CreateTables();
        ctx.dtm = dtmp;
        ctx.messages = &plan.messages;
        ctx.status = &status;
        ctx.tables = tables.get();
        // Help requests are recorded by topic number instead of opening help.
        ctx.openHelp = [this](int topic) { helpTopics << topic; };
    }
    ~Fixture()
    {
        // The tables go first because they were built on *dtmp, which may be the Mexican module
        // disconnected next.
        tables.reset();
        if (mexican)
            mexican->Disconnect();
    }
    // The module in use: the template's own or the Mexican one.
    Tdtm &dtm() { return *dtmp; }
    Field &empresa(const char *field) { return dtmp->tblEmpresa->field(QString::fromUtf8(field)); }
    // Writes one company field directly, in its own edit and post, to set up a plan before the
    // dialog opens.
    void setCompany(const char *field, const QVariant &value)
    {
        PlanTable &e = *dtmp->tblEmpresa;
        e.edit();
        e.field(QString::fromUtf8(field)).setValue(value);
        e.post();
    }

    TestPlan plan;
    std::unique_ptr<Tdtm> mexican;
    Tdtm *dtmp = nullptr;
    std::unique_ptr<TTablesMgr> tables;
    RecordingStatus status;
    WorkspaceContext ctx;
    QList<int> helpTopics;
};

// setText alone does not emit editingFinished, so it is emitted by hand to make the dialog take
// the value as if the user had left the field.
void type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

// The same for the dialog's numeric fields.
void type(SpinField *edit, const QString &text)
{
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

// The list starts at 3 years, so 5 years is index 2.
void chooseYears(TfrmProperties &dlg, int years)
{
    dlg.yearsList()->setCurrentIndex(years - 3);
}

// Decodes the stored bytes into a document and returns its plain text, so tests compare what the
// user typed rather than the stored format.
QString storedText(const Field &field)
{
    QTextDocument doc;
    readDocument(field.asBytes(), doc);
    return doc.toPlainText();
}

// A shop that sells 100 shirts a month at 10 bought at 4, after an investment of 20 000 in its
// first month: the project's flows change sign, so the discount rate moves the VAN.
struct ShopFixture
{
    ShopFixture()
    {
        const qint64 p = plan.addProduct(QStringLiteral("Camisa"));
        plan.addPrice({.product = p, .compra = Money::fromUnits(4), .venta = Money::fromUnits(10)});
        plan.addSales({.product = p, .months = PlanFixture::each(100)});
        plan.addInvestment({.concepto = QStringLiteral("Local"), .importe = Money::fromUnits(20000), .amortizacion = 10});
        plan.reread();
        tables.CreateTables();
        ctx.dtm = &plan.dtm();
        ctx.messages = &plan.plan().messages;
        ctx.status = &status;
        ctx.tables = &tables;
    }
    ~ShopFixture() { tables.FreeTables(); }
    // The VAN cell of the project-return table, calculated.
    TCellType npvCell()
    {
        TResultTable *t = tables.GetTable(33, true);
        // Looks for "VAN" in column 0, trimmed, and returns the cell in column 1 of that row.
        for (int r = 0; r < t->RowCount(); ++r)
            if (t->GetCell(0, r).Value.text().trimmed() == QStringLiteral("VAN"))
                return t->GetCell(1, r);
        // Aborts the run if the row is missing, rather than returning an empty cell to compare.
        qFatal("La tabla 33 no tiene la fila VAN");
    }
    Money npv() { return npvCell().Value.toMoney(); }

    PlanFixture plan;
    TTablesMgr tables{plan.dtm()};
    RecordingStatus status;
    WorkspaceContext ctx;
};

// The line of a table view that starts with the label, as the user reads it.
QString viewLine(const TTableView &view, const QString &label)
{
    // Compares the first tab-separated field of each line, trimmed; e.g. "VAN\t1.234" matches
    // "VAN". Returns an empty string when no line matches.
    for (const QString &line : view.tableModel()->plainText().split(u'\n'))
        if (line.section(u'\t', 0, 0).trimmed() == label)
            return line;
    return {};
}

} // namespace

class TestProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsThePlan();
    void titleChangeDoesNotRebuild();
    void fewerYearsWarnAndRebuild_data();
    void fewerYearsWarnAndRebuild();
    void startYearRelabelsTheEvolutionGrids();
    void cancelDiscardsEverything();
    void marginsStayWithinTheirRange();
    void fontsOfTheTextKinds();
    void headerAndFooter();
    void automaticHeaderDisablesTheEditors();
    void formatBarFollowsTheEditors();
    void refusedValuesKeepTheDialogOpen_data();
    void refusedValuesKeepTheDialogOpen();
    void discountRateReachesTheViabilityAnalysis();
    void discountRateSurvivesSaveAndReopen();
    void storedLogoIsShown();
    void mexicanRulesHideTheStaffRates();
    void helpAndCurrencyCaption();
    void screenshots();
    void diagnosisThresholds_data();
    void diagnosisThresholds();
    void diagnosisThresholdsAreOneStepToUndo();
};

// Opens the dialog on a plan with a known name and start month and checks what each control shows,
// then that the month list writes back.
void TestProperties::showsThePlan()
{
    Fixture f;
    f.setCompany("Mes", 4);
    f.setCompany("Nombre", QStringLiteral("Mi tienda"));
    TfrmProperties dlg(f.ctx);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Propiedades del plan"));
    // Opening the dialog puts the company table into editing.
    QVERIFY(f.dtm().tblEmpresa->isEditing());
    QCOMPARE(dlg.nameEdit()->text(), QStringLiteral("Mi tienda"));
    // Month 4 shows as "Abril": the list holds the months from index 0.
    QCOMPARE(dlg.monthList()->currentText(), QStringLiteral("Abril"));
    QCOMPARE(dlg.yearsList()->currentText(), QStringLiteral("3"));
    QCOMPARE(dlg.marginBox(0)->value(), f.empresa("MarIzq").asInt());
    QCOMPARE(dlg.marginBox(3)->value(), f.empresa("MarInf").asInt());
    QCOMPARE(dlg.kindList()->count(), 6);
    QCOMPARE(dlg.kindList()->currentRow(), 0);
    QCOMPARE(dlg.kindList()->item(5)->text(), QStringLiteral("Encabezado y pie de página"));
    QCOMPARE(dlg.fontSample()->text(), QStringLiteral("AaBbCcDdEe..."));
    // Text kind row 0 shows font 1; rows map to fonts by adding one, so row 1 is font 2 and row 5
    // is font 6.
    QCOMPARE(dlg.fontSample()->font().pointSize(), f.dtm().FontManager()->CreateFont(1).size);
    QCOMPARE(dlg.logoPreview()->text(), QStringLiteral("(Vista previa del logotipo)"));
    QCOMPARE(dlg.tabs()->count(), 5);
    QStringList tabs;
    for (int i = 0; i < dlg.tabs()->count(); ++i)
        tabs << dlg.tabs()->tabText(i);
    QCOMPARE(tabs, (QStringList{QStringLiteral("Empresa"), QStringLiteral("Informe"), QStringLiteral("Parámetros"),
                                QStringLiteral("Personal"), QStringLiteral("Diseño")}));
    // The month list writes the start month.
    dlg.monthList()->setCurrentIndex(9);
    // Index 9 is stored as month 10, written as soon as it is chosen.
    QCOMPARE(f.empresa("Mes").asInt(), 10);
}

void TestProperties::titleChangeDoesNotRebuild()
{
    Fixture f;
    // The tables are calculated once so the check below has a calculated table to compare.
    f.tables->Refresh();
    TResultTable *income = f.tables->GetTable(7);
    QVERIFY(income);
    const int count = f.tables->TableCount();
    {
        TfrmProperties dlg(f.ctx);
        type(dlg.titleEdit(), QStringLiteral("Plan renovado"));
        dlg.okButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // "Aceptar" posts the company table, leaving it out of editing.
    QVERIFY(!f.dtm().tblEmpresa->isEditing());
    QCOMPARE(f.empresa("Título").asString(), QStringLiteral("Plan renovado"));
    // The same tables: nothing was freed or made again.
    QCOMPARE(f.tables->GetTable(7, false), income);
    QCOMPARE(f.tables->TableCount(), count);
    QVERIFY(f.dtm().Modified());
    QVERIFY(f.status.texts.contains(QStringLiteral("Actualizando datos...")));
    QCOMPARE(f.status.texts.last(), QStringLiteral("Listo"));
}

// A box comes with each drop in years: 5 to 4 to 3 warns twice, 4 to 5 to 4 once, and 3 to 5 not
// at all.
void TestProperties::fewerYearsWarnAndRebuild_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("warnings");
    QTest::newRow("5 to 3") << 5 << QList<int>{3} << 1;
    QTest::newRow("5 to 4 to 3") << 5 << QList<int>{4, 3} << 2;
    QTest::newRow("3 to 5") << 3 << QList<int>{5} << 0;
    QTest::newRow("4 to 5 to 4") << 4 << QList<int>{5, 4} << 1;
}

void TestProperties::fewerYearsWarnAndRebuild()
{
    QFETCH(int, from);
    QFETCH(QList<int>, chosen);
    QFETCH(int, warnings);
    Fixture f;
    f.setCompany("AñosPlan", from);
    // The tables are made again so they match the starting horizon before the dialog changes it.
    f.tables->FreeTables();
    f.tables->CreateTables();
    f.tables->Refresh();
    QCOMPARE(f.tables->GetTable(monthlySalesUnitsId(from), false) != nullptr, true);
    TResultTable *before = f.tables->GetTable(7, false);
    // Boxes from setting up the plan are cleared so only the dialog's warnings are counted.
    f.plan.rec.reset();
    {
        TfrmProperties dlg(f.ctx);
        for (int years : chosen)
            chooseYears(dlg, years);
        QCOMPARE(f.plan.rec.boxes.size(), warnings);
        for (const RecordingMessages::Box &b : f.plan.rec.boxes) {
            QCOMPARE(b.caption, QStringLiteral("Años del plan"));
            QCOMPARE(b.main, QStringLiteral("Si disminuye el número de años a calcular podría perder parte de los datos introducidos"));
            QCOMPARE(b.icon, BoxIcon::Warning);
        }
        dlg.okButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // The last year count chosen is the one stored.
    const int years = chosen.last();
    QCOMPARE(f.empresa("AñosPlan").asInt(), years);
    QVERIFY(f.tables->GetTable(monthlySalesUnitsId(years), false));
    // Tables of the new horizon exist and those of one more year do not.
    QVERIFY(!f.tables->GetTable(monthlySalesUnitsId(years + 1), false));
    if (years == from) {
        // Back where it was: the tables stay (the post only marks them out of date).
        QCOMPARE(f.tables->GetTable(7, false), before);
        return;
    }
    // Every table was made again and calculated, with a column per month of the new horizon
    // (the new tables may sit where the freed ones were, so their addresses prove nothing).
    QVERIFY(f.tables->Calculated());
    // One column per month of the new horizon, e.g. 3 years give 36.
    QCOMPARE(f.tables->engine().context().months(), years * 12);
}

void TestProperties::startYearRelabelsTheEvolutionGrids()
{
    Fixture f;
    // Start year 2027; the first evolution row is labelled one year later, 2028.
    f.setCompany("Año", 2027);
    PlanTable &dep = *f.dtm().tblDepartamento;
    dep.append();
    dep.field(QStringLiteral("Nombre")).setValue(QStringLiteral("Taller"));
    dep.post();
    PlanTable &evo = *f.dtm().tblEvolPersonal;
    QVERIFY(evo.recordCount() >= 2);
    const int anoField = evo.field(QStringLiteral("Año")).index();
    auto label = [&] { return evo.field(QStringLiteral("Año")).displayText(evo.valueAt(0, anoField)); };
    QCOMPARE(label(), QStringLiteral("2028"));
    QList<QSignalSpy *> spies;
    // Each evolution table is watched for a reset of its rows; the spies live on the heap and are
    // deleted at the end.
    for (PlanTable *t : {f.dtm().tblEvolucionPrecio, f.dtm().tblEvolPersonal, f.dtm().tblEvolucionVenta, f.dtm().tblEvolucionGasto})
        spies << new QSignalSpy(t, &PlanTable::rowsReset);
    {
        TfrmProperties dlg(f.ctx);
        type(dlg.yearEdit(), QStringLiteral("2030"));
        dlg.okButton()->click();
    }
    QCOMPARE(f.empresa("Año").asInt(), 2030);
    // After the start year becomes 2030 the same row reads 2031.
    QCOMPARE(label(), QStringLiteral("2031"));
    // Every evolution grid hears of it and draws its year captions again.
    for (QSignalSpy *s : spies)
        QVERIFY(s->count() >= 1);
    qDeleteAll(spies);
}

void TestProperties::cancelDiscardsEverything()
{
    Fixture f;
    const QString title = f.empresa("Título").asString();
    const int margin = f.empresa("MarIzq").asInt();
    const FontDescription font = f.dtm().FontManager()->CreateFont(2);
    QTemporaryDir dir;
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    img.save(logo);
    // The modified flag is cleared so any trace the dialog leaves would show below.
    f.dtm().SetModified(false);
    {
        TfrmProperties dlg(f.ctx);
        type(dlg.titleEdit(), QStringLiteral("No se guarda"));
        type(dlg.discountRateEdit(), QStringLiteral("3"));
        // A margin different from the stored one, whatever it is.
        dlg.marginBox(0)->setValue(margin == 40 ? 41 : 40);
        dlg.kindList()->setCurrentRow(1);
        // The font dialog hook returns Courier 30 without showing a dialog.
        dlg.askFont = [](const QFont &) { return std::optional(QFont(QStringLiteral("Courier"), 30)); };
        dlg.changeFont();
        dlg.logoPreview()->askFile = [logo] { return logo; };
        // The logo button takes its file from the askFile hook.
        dlg.findChild<QPushButton *>(QStringLiteral("ChooseLogo"))->click();
        QVERIFY(dlg.logoPreview()->hasPicture());
        dlg.autoHeaderCheck()->setChecked(false);
        dlg.headerEditor()->insertPlainText(QStringLiteral("Cabecera que no se guarda"));
        dlg.cancelButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    QVERIFY(!f.dtm().tblEmpresa->isEditing());
    QCOMPARE(f.empresa("Título").asString(), title);
    // The rate typed in the dialog is not stored, and the plan keeps its rate of 10.
    QCOMPARE(f.empresa("TasaDescuento").asDouble(), 10.0);
    QCOMPARE(ViabilitySettings::read(f.dtm().database()).discountRate, 10.0);
    QCOMPARE(f.empresa("MarIzq").asInt(), margin);
    QVERIFY(f.empresa("Logotipo").isNull());
    QVERIFY(f.empresa("Encabezado").isNull());
    QCOMPARE(f.empresa("AutoEnc").asBool(), true);
    QCOMPARE(f.dtm().FontManager()->CreateFont(2), font);
    QVERIFY(!f.dtm().Modified());
    // The plan's messages are shown through the recorder again after the dialog has closed.
    QCOMPARE(f.plan.messages.display(), static_cast<IMessageDisplay *>(&f.plan.rec));
}

// Margins are limited to 10 to 50 and stepping past either end leaves the value where it is.
void TestProperties::marginsStayWithinTheirRange()
{
    Fixture f;
    TfrmProperties dlg(f.ctx);
    QSpinBox *left = dlg.marginBox(0);
    QCOMPARE(left->minimum(), 10);
    QCOMPARE(left->maximum(), 50);
    left->setValue(50);
    left->stepUp();
    QCOMPARE(left->value(), 50);
    left->setValue(10);
    left->stepDown();
    QCOMPARE(left->value(), 10);
    dlg.marginBox(1)->setValue(33);
    dlg.marginBox(2)->setValue(12);
    dlg.marginBox(3)->setValue(49);
    dlg.okButton()->click();
    // The left box was left at 10 by the last stepDown.
    QCOMPARE(f.empresa("MarIzq").asInt(), 10);
    QCOMPARE(f.empresa("MarDer").asInt(), 33);
    QCOMPARE(f.empresa("MarSup").asInt(), 12);
    QCOMPARE(f.empresa("MarInf").asInt(), 49);
}

void TestProperties::fontsOfTheTextKinds()
{
    Fixture f;
    const FontDescription titles = f.dtm().FontManager()->CreateFont(2);
    f.dtm().SetModified(false);
    {
        TfrmProperties dlg(f.ctx);
        // Choosing a kind shows its stored font.
        dlg.kindList()->setCurrentRow(1);
        QCOMPARE(dlg.fontSample()->font().pointSize(), titles.size);
        QCOMPARE(dlg.fontSample()->font().bold(), titles.bold);
        dlg.kindList()->setCurrentRow(5);
        QFont chosen(QStringLiteral("DejaVu Serif"), 12);
        chosen.setItalic(true);
        // The hook only returns the new font if it is offered kind 6's stored size; otherwise it
        // returns nullopt and the font stays, so the checks below fail.
        dlg.askFont = [&](const QFont &current) {
            // The dialog starts from the kind's font.
            return current.pointSize() == f.dtm().FontManager()->CreateFont(6).size ? std::optional(chosen) : std::nullopt;
        };
        dlg.changeFont();
        dlg.askColor = [](const QColor &) { return std::optional(QColor(200, 10, 20)); };
        // The colour dialog hook returns a fixed colour.
        dlg.changeFontColor();
        QCOMPARE(dlg.fontSample()->font().family(), QStringLiteral("DejaVu Serif"));
        QVERIFY(dlg.fontSample()->font().italic());
        // The header and footer are written in the kind's font.
        QCOMPARE(dlg.headerEditor()->document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(dlg.footerEditor()->document()->defaultFont().pointSize(), 12);
        // Nothing is stored before "Aceptar".
        QCOMPARE(f.dtm().FontManager()->CreateFont(6).name, QStringLiteral("Arial"));
        dlg.okButton()->click();
    }
    const FontDescription stored = f.dtm().FontManager()->CreateFont(6);
    QCOMPARE(stored.name, QStringLiteral("DejaVu Serif"));
    QCOMPARE(stored.size, 12);
    QVERIFY(stored.italic);
    // The stored colour is converted back with planColor before comparing.
    QCOMPARE(planColor(stored.color), QColor(200, 10, 20));
    // Only the chosen kind's font changes.
    QCOMPARE(f.dtm().FontManager()->CreateFont(2), titles);
    QVERIFY(f.dtm().Modified());
}

void TestProperties::headerAndFooter()
{
    Fixture f;
    {
        TfrmProperties dlg(f.ctx);
        dlg.autoHeaderCheck()->setChecked(false);
        dlg.headerEditor()->insertPlainText(QStringLiteral("Bicicletas Ruiz — plan 2026"));
        dlg.okButton()->click();
    }
    QCOMPARE(f.empresa("AutoEnc").asBool(), false);
    // The header is stored as a document, not as plain text.
    QVERIFY(isStoredDocument(f.empresa("Encabezado").asBytes()));
    QCOMPARE(storedText(f.empresa("Encabezado")), QStringLiteral("Bicicletas Ruiz — plan 2026"));
    // An editor left alone keeps what was stored (nothing for an empty footer).
    QVERIFY(f.empresa("Pie").isNull());
    {
        TfrmProperties dlg(f.ctx);
        QCOMPARE(dlg.headerEditor()->toPlainText(), QStringLiteral("Bicicletas Ruiz — plan 2026"));
        QVERIFY(dlg.headerEditor()->isEnabled());
        dlg.footerEditor()->insertPlainText(QStringLiteral("Página"));
        dlg.okButton()->click();
    }
    QCOMPARE(storedText(f.empresa("Pie")), QStringLiteral("Página"));
    QCOMPARE(storedText(f.empresa("Encabezado")), QStringLiteral("Bicicletas Ruiz — plan 2026"));

    // The report lays out the plan with what the dialog stored: its margins, and the header and
    // footer read back without a complaint.
    {
        TfrmProperties dlg(f.ctx);
        dlg.marginBox(0)->setValue(35);
        dlg.marginBox(3)->setValue(12);
        dlg.okButton()->click();
    }
    // The report settings read back the margins and the switch-off of automatic header and footer.
    const ReportSettings settings = ReportSettings::read(f.dtm());
    QCOMPARE(settings.marginLeft, 35);
    QCOMPARE(settings.marginBottom, 12);
    QVERIFY(!settings.autoBands);
    TReportDocument report(f.dtm(), *f.tables);
    report.build(QPageSize(QPageSize::A4), QPageLayout::Portrait);
    // Building the report must give no warnings about the stored header and footer.
    QCOMPARE(report.warnings(), QStringList());
}

// With the automatic header on, both editors are disabled; unticking enables them.
void TestProperties::automaticHeaderDisablesTheEditors()
{
    Fixture f;
    TfrmProperties dlg(f.ctx);
    QVERIFY(dlg.autoHeaderCheck()->isChecked());
    QVERIFY(!dlg.headerEditor()->isEnabled());
    QVERIFY(!dlg.footerEditor()->isEnabled());
    dlg.autoHeaderCheck()->setChecked(false);
    QVERIFY(dlg.headerEditor()->isEnabled());
    QVERIFY(dlg.footerEditor()->isEnabled());
    // Unticking writes AutoEnc at once, while the dialog is still open.
    QCOMPARE(f.empresa("AutoEnc").asBool(), false);
    dlg.autoHeaderCheck()->setChecked(true);
    QVERIFY(!dlg.headerEditor()->isEnabled());
}

// The header and footer each have a floating format bar that shows only while their editor has
// focus.
void TestProperties::formatBarFollowsTheEditors()
{
    Fixture f;
    TfrmProperties dlg(f.ctx);
    dlg.autoHeaderCheck()->setChecked(false);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Tab 4 is "Diseño", where the editors are.
    dlg.tabs()->setCurrentIndex(4);
    // formatBar(false) serves the header editor and formatBar(true) the footer editor.
    QToolBar *bar = dlg.formatBar(false);
    QCOMPARE(bar->windowTitle(), QStringLiteral("Formato"));
    QStringList actions;
    for (QAction *a : bar->actions())
        if (!a->isSeparator())
            actions << a->objectName();
    QCOMPARE(actions, (QStringList{"actBold", "actItalic", "actUnderline", "actAlignCenter", "actAlignLeft",
                                   "actAlignRight", "actTextColor"}));
    dlg.autoHeaderCheck()->setFocus();
    QTRY_VERIFY(!bar->isVisible());
    dlg.headerEditor()->setFocus();
    QTRY_VERIFY(bar->isVisible());
    // The bar sits just to the right of the dialog's frame, level with its top.
    QCOMPARE(bar->pos(), QPoint(dlg.frameGeometry().right() + 1, dlg.frameGeometry().top()));
    QVERIFY(!dlg.formatBar(true)->isVisible());
    dlg.footerEditor()->setFocus();
    QTRY_VERIFY(dlg.formatBar(true)->isVisible());
    // Focus on the footer shows its bar and hides the header's.
    QVERIFY(!bar->isVisible());
    dlg.autoHeaderCheck()->setFocus();
    QTRY_VERIFY(!dlg.formatBar(true)->isVisible());
    // The bar's bold works on the editor it serves.
    dlg.headerEditor()->setPlainText(QStringLiteral("Negrita"));
    dlg.headerEditor()->selectAll();
    // The first action is bold, and it works on the header editor whose text is selected.
    bar->actions().first()->trigger();
    QVERIFY(dlg.headerEditor()->textCursor().charFormat().fontWeight() >= QFont::Bold);
}

// Each row types a bad value into one field, expects a message and the tab holding that field (0
// "Empresa", 2 "Parámetros", 3 "Personal"), then types a good value and expects it stored.
void TestProperties::refusedValuesKeepTheDialogOpen_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("message");
    // What mends it, and the value stored then.
    QTest::addColumn<QString>("mended");
    QTest::addColumn<double>("stored");
    QTest::newRow("year before 1900") << QStringLiteral("Año") << QStringLiteral("1899") << 0
                                      << QStringLiteral("El valor de Año debe estar entre 1900 y 2100; se ha escrito 1899.") << QStringLiteral("2030") << 2030.0;
    QTest::newRow("year after 2100") << QStringLiteral("Año") << QStringLiteral("21000") << 0
                                     << QStringLiteral("El valor de Año debe estar entre 1900 y 2100; se ha escrito 21000.") << QStringLiteral("2030") << 2030.0;
    QTest::newRow("year left empty") << QStringLiteral("Año") << QString() << 0
                                     << QStringLiteral("El campo Año debe tener un valor.") << QStringLiteral("2030") << 2030.0;
    QTest::newRow("negative VAT") << QStringLiteral("IVA") << QStringLiteral("-16") << 2
                                  << QStringLiteral("El valor de IVA General debe estar entre 0 % y 100 %; se ha escrito -16 %.") << QStringLiteral("16") << 16.0;
    QTest::newRow("negative financial costs") << QStringLiteral("GastosFinancieros") << QStringLiteral("-3") << 2
                                              << QStringLiteral("El valor de Gastos financieros debe estar entre 0 % y 100 %; se ha escrito -3 %.") << QStringLiteral("3") << 3.0;
    QTest::newRow("negative withholding") << QStringLiteral("IRPF") << QStringLiteral("-1") << 3
                                          << QStringLiteral("El valor de IRPF debe estar entre 0 % y 100 %; se ha escrito -1 %.") << QStringLiteral("15") << 15.0;
    QTest::newRow("extra pays left empty") << QStringLiteral("PagasExtra") << QString() << 3
                                           << QStringLiteral("El campo Número de pagas extra al año debe tener un valor.") << QStringLiteral("2") << 2.0;
    QTest::newRow("text for a rate") << QStringLiteral("BeneficioRepartir") << QStringLiteral("la mitad") << 2
                                     << QStringLiteral("«la mitad» no es un valor válido para Beneficio a repartir: debe ser un porcentaje entre 0 % y 100 %.") << QStringLiteral("50") << 50.0;
    // The bad value is quoted as typed, with decimal comma and percent sign, e.g. "100,01 %".
    const QString range = QStringLiteral("El valor de Tasa de descuento debe estar entre 0 % y 100 %; se ha escrito %1.");
    QTest::newRow("negative discount rate") << QStringLiteral("TasaDescuento") << QStringLiteral("-1") << 2
                                            << range.arg(QStringLiteral("-1 %")) << QStringLiteral("0") << 0.0;
    QTest::newRow("discount rate just above 100 %") << QStringLiteral("TasaDescuento") << QStringLiteral("100,01") << 2
                                                    << range.arg(QStringLiteral("100,01 %")) << QStringLiteral("100") << 100.0;
    QTest::newRow("text for the discount rate") << QStringLiteral("TasaDescuento") << QStringLiteral("diez") << 2
                                                << QStringLiteral("«diez» no es un valor válido para Tasa de descuento: debe ser un porcentaje entre 0 % y 100 %.")
                                                << QStringLiteral("7,25") << 7.25;
    // An empty rate would read as the 10 % of plans made before the rate existed.
    QTest::newRow("discount rate left empty") << QStringLiteral("TasaDescuento") << QString() << 2
                                              << QStringLiteral("El campo Tasa de descuento debe tener un valor.")
                                              << QStringLiteral("10") << 10.0;
}

void TestProperties::refusedValuesKeepTheDialogOpen()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, tab);
    QFETCH(QString, message);
    QFETCH(QString, mended);
    QFETCH(double, stored);
    Fixture f;
    const QVariant before = f.dtm().tblEmpresa->field(field).value();
    TfrmProperties dlg(f.ctx);
    dlg.show();
    // The field's control is found by field name through the dialog's binder.
    auto *edit = qobject_cast<SpinField *>(dlg.binder()->controlOf(field));
    QVERIFY(edit);
    type(edit, typed);
    // From another tab, "Aceptar" brings the user back to the value to mend.
    dlg.tabs()->setCurrentIndex(tab == 4 ? 0 : 4);
    dlg.okButton()->click();
    QVERIFY(dlg.isVisible());
    // The dialog is still open, so its result stays Rejected.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.tabs()->currentIndex(), tab);
    QCOMPARE(dlg.messageLine()->text(), message);
    QVERIFY(f.dtm().tblEmpresa->isEditing());
    // The field's original value is untouched: the refused value is not posted.
    QCOMPARE(f.dtm().tblEmpresa->field(field).oldValue(), before);
    // Mended, the dialog closes and the value is stored.
    type(edit, mended);
    dlg.okButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(f.dtm().tblEmpresa->field(field).asDouble(), stored);
}

void TestProperties::discountRateReachesTheViabilityAnalysis()
{
    ShopFixture f;
    QWidget host;
    host.setLayout(new QVBoxLayout);
    host.resize(1000, 700);
    // The panel shows tables 31 to 35; tab 2 is the third, table 33.
    TViabilityPanel panel(f.ctx, {31, 32, 33, 34, 35}, QStringLiteral("Análisis de viabilidad"));
    panel.Initialize();
    panel.ShowIn(&host);
    panel.selectTab(2);
    QCOMPARE(panel.currentTable()->Id(), 33);
    const PlanFigures &figures = f.tables.engine().Figures();
    const Money atTen = f.npv();
    // The VAN computed by the tables equals projectReturn worked out directly on the same figures
    // at 10 %.
    QCOMPARE(atTen, projectReturn(figures, 10).npv);
    const QString shownAtTen = viewLine(*panel.tableView(), QStringLiteral("VAN"));
    QVERIFY(!shownAtTen.isEmpty());
    {
        TfrmProperties dlg(f.ctx);
        // The rate shows with two decimals and a decimal comma.
        QCOMPARE(dlg.discountRateEdit()->valueText(), QStringLiteral("10,00"));
        type(dlg.discountRateEdit(), QStringLiteral("5,5"));
        // Nothing reaches the analysis before "Aceptar".
        QCOMPARE(ViabilitySettings::read(f.plan.db()).discountRate, 10.0);
        dlg.okButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QCOMPARE(f.plan.dtm().tblEmpresa->field(QStringLiteral("TasaDescuento")).asDouble(), 5.5);
    QVERIFY(f.plan.dtm().Modified());
    // The tables are worked out again at the new rate, and the panel on show heard of it.
    const Money atFiveAndAHalf = f.npv();
    QCOMPARE(atFiveAndAHalf, projectReturn(figures, 5.5).npv);
    QVERIFY(atFiveAndAHalf != atTen);
    // The panel's rate line now reads "5,50 %", in the tables' locale.
    QCOMPARE(viewLine(*panel.tableView(), QStringLiteral("Tasa de descuento")).section(u'\t', 1, 1).trimmed(),
             QStringLiteral("5,50 %"));
    const QString shown = viewLine(*panel.tableView(), QStringLiteral("VAN"));
    QVERIFY(shown != shownAtTen);
    // The VAN shown equals the calculated cell formatted in the tables' locale.
    QCOMPARE(shown.section(u'\t', 1, 1).trimmed(), FormatCellText(f.npvCell(), f.tables.formats().locale));

    // "Escenarios…" starts from the same stored rate, and what it stores is what the dialog shows.
    double offered = 0;
    // The hook replaces the scenarios dialog: it records the rate offered and returns settings
    // with a rate of 7.
    panel.askSettings = [&offered](const ViabilitySettings &current) -> std::optional<ViabilitySettings> {
        offered = current.discountRate;
        ViabilitySettings s = current;
        s.discountRate = 7;
        return s;
    };
    panel.editScenarios();
    QCOMPARE(offered, 5.5);
    TfrmProperties dlg(f.ctx);
    QCOMPARE(dlg.discountRateEdit()->valueText(), QStringLiteral("7,00"));
    dlg.reject();
    // The dialog is rejected, and the VAN is still the one at 7 stored by the scenarios editor.
    QCOMPARE(f.npv(), projectReturn(figures, 7).npv);
}

void TestProperties::discountRateSurvivesSaveAndReopen()
{
    Fixture f;
    {
        TfrmProperties dlg(f.ctx);
        type(dlg.discountRateEdit(), QStringLiteral("6,25"));
        dlg.okButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // The tables are freed before the plan is closed and made again after reopening.
    f.tables->FreeTables();
    // The plan is saved under this name, closed and reopened from it.
    f.plan.ui.saveName = f.plan.path(QStringLiteral("descuento.vtx"));
    QVERIFY(f.plan.file->SavePlanAs());
    f.plan.file->ClosePlan();
    QVERIFY(f.plan.file->OpenFile(f.plan.ui.saveName));
    // The rate is read from the reopened file, not from memory.
    QCOMPARE(ViabilitySettings::read(f.dtm().database()).discountRate, 6.25);
    f.tables->CreateTables();
    TfrmProperties dlg(f.ctx);
    QCOMPARE(dlg.discountRateEdit()->valueText(), QStringLiteral("6,25"));
    dlg.reject();
}

void TestProperties::storedLogoIsShown()
{
    Fixture f;
    QTemporaryDir dir;
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    img.save(path);
    {
        TfrmProperties dlg(f.ctx);
        dlg.logoPreview()->askFile = [path] { return path; };
        dlg.findChild<QPushButton *>(QStringLiteral("ChooseLogo"))->click();
        dlg.okButton()->click();
    }
    // The logo's extension is stored with it.
    QCOMPARE(f.empresa("LogotipoExt").asString(), QStringLiteral(".png"));
    {
        TfrmProperties dlg(f.ctx);
        QVERIFY(dlg.logoPreview()->hasPicture());
        // The stored picture comes back at its size of 300 × 100, with no placeholder text.
        QCOMPARE(dlg.logoPreview()->picture().size(), QSize(300, 100));
        QVERIFY(dlg.logoPreview()->text().isEmpty());
        dlg.findChild<QPushButton *>(QStringLiteral("RemoveLogo"))->click();
        QCOMPARE(dlg.logoPreview()->text(), QStringLiteral("(Vista previa del logotipo)"));
        dlg.okButton()->click();
    }
    // Removing the logo and accepting clears the stored logo.
    QVERIFY(f.empresa("Logotipo").isNull());
}

void TestProperties::mexicanRulesHideTheStaffRates()
{
    for (Country c : {Country::ES, Country::MX}) {
        Fixture f(c);
        TfrmProperties dlg(f.ctx);
        // Tab 3 is "Personal"; visibility is checked relative to it, so the dialog need not be
        // shown.
        QWidget *staff = dlg.tabs()->widget(3);
        const bool offered = c == Country::ES;
        QCOMPARE(dlg.socialSecurityEdit()->isVisibleTo(staff), offered);
        QCOMPARE(dlg.withholdingEdit()->isVisibleTo(staff), offered);
        int notes = 0;
        for (QLabel *l : staff->findChildren<QLabel *>())
            if (l->text().startsWith(QStringLiteral("(Se usa si no")) && l->isVisibleTo(staff))
                ++notes;
        // The two notes starting "(Se usa si no" show only with the Spanish rules.
        QCOMPARE(notes, offered ? 2 : 0);
        QVERIFY(dlg.extraPaysEdit()->isVisibleTo(staff));
        QVERIFY(dlg.salaryGrowthEdit()->isVisibleTo(staff));
    }
}

void TestProperties::helpAndCurrencyCaption()
{
    for (Country c : {Country::ES, Country::MX}) {
        Fixture f(c);
        TfrmProperties dlg(f.ctx);
        QCOMPARE(dlg.currencySymbolCheck()->text(),
                 c == Country::ES ? QStringLiteral("Añadir símbolo de moneda (€)") : QStringLiteral("Añadir símbolo de moneda ($)"));
        dlg.findChild<QPushButton *>(QStringLiteral("HelpButton"))->click();
        // Each fixture starts with no topics, so each country's dialog asks for topic 5501 once.
        QCOMPARE(f.helpTopics, QList<int>{5501});
    }
}

// Pictures of every tab for a person to look at: VELTARO_SHOTS names the folder.
void TestProperties::screenshots()
{
    // The test is skipped unless VELTARO_SHOTS names a folder.
    const QString folder = qEnvironmentVariable("VELTARO_SHOTS");
    if (folder.isEmpty())
        QSKIP("VELTARO_SHOTS names no folder");
    Fixture f;
    f.setCompany("Nombre", QStringLiteral("Bicicletas Ruiz"));
    f.setCompany("Ciudad", QStringLiteral("Zaragoza"));
    f.setCompany("Año", 2026);
    TfrmProperties dlg(f.ctx);
    QTemporaryDir dir;
    QImage img(320, 140, QImage::Format_RGB32);
    img.fill(QColor(30, 90, 160));
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    img.save(logo);
    dlg.logoPreview()->askFile = [logo] { return logo; };
    dlg.findChild<QPushButton *>(QStringLiteral("ChooseLogo"))->click();
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    for (int t = 0; t < dlg.tabs()->count(); ++t) {
        dlg.tabs()->setCurrentIndex(t);
        // The "Informe" tab is shown with the second text kind chosen.
        if (t == 1)
            dlg.kindList()->setCurrentRow(1);
        if (t == 4) {
            dlg.autoHeaderCheck()->setChecked(false);
            dlg.headerEditor()->setPlainText(QStringLiteral("Plan de empresa de Bicicletas Ruiz"));
            // Focus on the header editor brings up its floating bar for the pictures below.
            dlg.headerEditor()->setFocus();
        }
        QTest::qWait(100);
        dlg.grab().save(QStringLiteral("%1/properties-%2.png").arg(folder).arg(t + 1));
    }
    // The dialog with its floating bar, as the screen shows them.
    QTest::qWait(200);
    QScreen *screen = dlg.screen();
    // grab only captures the dialog, so the area around both the dialog and its bar, with a
    // 10-pixel border, is taken from the screen.
    const QRect both = dlg.frameGeometry().united(dlg.formatBar(false)->frameGeometry()).adjusted(-10, -10, 10, 10);
    screen->grabWindow(0, both.x(), both.y(), both.width(), both.height()).save(folder + QStringLiteral("/properties-bar.png"));
    dlg.tabs()->setCurrentIndex(0);
    // A year of 1850 is refused, so the picture shows the message line.
    type(dlg.yearEdit(), QStringLiteral("1850"));
    dlg.okButton()->click();
    QTest::qWait(100);
    dlg.grab().save(folder + QStringLiteral("/properties-refused.png"));
    type(dlg.yearEdit(), QStringLiteral("2026"));
    // With the year mended, a rate just above 100 % gives the other refusal.
    type(dlg.discountRateEdit(), QStringLiteral("100,01"));
    dlg.okButton()->click();
    QTest::qWait(100);
    dlg.grab().save(folder + QStringLiteral("/properties-refused-rate.png"));
    dlg.reject();

    // The tabs that differ with the Mexican rules.
    Fixture mx(Country::MX);
    TfrmProperties m(mx.ctx);
    m.show();
    // "Parámetros" and "Personal" are the tabs that differ for a Mexican plan.
    for (int t : {2, 3}) {
        m.tabs()->setCurrentIndex(t);
        QTest::qWait(100);
        m.grab().save(QStringLiteral("%1/properties-mx-%2.png").arg(folder).arg(t + 1));
    }
}

// An empty message means the value is accepted and stored; for a refused value, stored is the
// default kept, 1.2 or 25.
void TestProperties::diagnosisThresholds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<double>("stored");
    const QString coverage = QStringLiteral("La cobertura mínima del servicio de la deuda debe estar entre 1 y 5; se ha indicado %1.");
    const QString contribution = QStringLiteral("La aportación mínima de los socios debe estar entre 0 % y 100 %; se ha indicado %1.");
    QTest::newRow("coverage of 1,5") << QStringLiteral("CoberturaMínima") << QStringLiteral("1,5") << QString() << 1.5;
    // Coverage must be between 1 and 5, so 0,8 and 6 are refused; contribution between 0 and 100.
    QTest::newRow("coverage of 0,8") << QStringLiteral("CoberturaMínima") << QStringLiteral("0,8") << coverage.arg(QStringLiteral("0,8")) << 1.2;
    QTest::newRow("coverage of 6") << QStringLiteral("CoberturaMínima") << QStringLiteral("6") << coverage.arg(QStringLiteral("6")) << 1.2;
    QTest::newRow("coverage left empty") << QStringLiteral("CoberturaMínima") << QString()
                                         << QStringLiteral("El campo Cobertura mínima del servicio de la deuda debe tener un valor.") << 1.2;
    QTest::newRow("contribution of 30 %") << QStringLiteral("AportaciónMínima") << QStringLiteral("30") << QString() << 30.0;
    QTest::newRow("contribution of 120 %") << QStringLiteral("AportaciónMínima") << QStringLiteral("120")
                                           << contribution.arg(QStringLiteral("120 %")) << 25.0;
    QTest::newRow("negative contribution") << QStringLiteral("AportaciónMínima") << QStringLiteral("-1")
                                           << contribution.arg(QStringLiteral("-1 %")) << 25.0;
}

// The thresholds of the diagnosis are on the "Parámetros" tab; a value out of its range keeps the
// dialog open with the range in its message, and nothing is stored.
void TestProperties::diagnosisThresholds()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, stored);
    Fixture f;
    TfrmProperties dlg(f.ctx);
    dlg.show();
    QCOMPARE(dlg.minCoverageEdit()->valueText(), QStringLiteral("1,20"));
    QCOMPARE(dlg.minContributionEdit()->valueText(), QStringLiteral("25,00"));
    auto *edit = qobject_cast<SpinField *>(dlg.binder()->controlOf(field));
    // Both thresholds must be bound to the dialog's own edits.
    QVERIFY(edit == dlg.minCoverageEdit() || edit == dlg.minContributionEdit());
    type(edit, typed);
    // Leaving tab 0 on show proves that a refusal brings back tab 2, "Parámetros".
    dlg.tabs()->setCurrentIndex(0);
    dlg.okButton()->click();
    if (message.isEmpty()) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    } else {
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.tabs()->currentIndex(), 2);
        QCOMPARE(dlg.messageLine()->text(), message);
        dlg.reject();
    }
    // The field name goes back to UTF-8 for empresa().
    QCOMPARE(f.empresa(field.toUtf8().constData()).asDouble(), stored);
}

void TestProperties::diagnosisThresholdsAreOneStepToUndo()
{
    Fixture f;
    {
        TfrmProperties dlg(f.ctx);
        dlg.show();
        type(dlg.minCoverageEdit(), QStringLiteral("2"));
        type(dlg.minContributionEdit(), QStringLiteral("40"));
        dlg.okButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    DiagnosisSettings s = DiagnosisSettings::read(f.dtm().database());
    QCOMPARE(s.minCoverage, 2.0);
    QCOMPARE(s.minContribution, 40.0);
    // One undo takes back both thresholds together, and one redo restores both.
    f.dtm().undoRedo().undo();
    s = DiagnosisSettings::read(f.dtm().database());
    QCOMPARE(s.minCoverage, 1.2);
    QCOMPARE(s.minContribution, 25.0);
    f.dtm().undoRedo().redo();
    s = DiagnosisSettings::read(f.dtm().database());
    QCOMPARE(s.minCoverage, 2.0);
    QCOMPARE(s.minContribution, 40.0);
}

QTEST_MAIN(TestProperties)
#include "tst_properties.moc"
