#pragma once

#include "money.h"
#include "plantablemodel.h"
#include "tfrmaerowizard.h"
#include "workspacecontext.h"

#include <QDate>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace veltaro {

class FieldBinder;
class MoneyField;
class SpinField;
class TDataGrid;
class TLogoPreview;

// The new-plan wizard "Creación de un nuevo Veltaro": eleven pages that write the company, the
// plan's settings, the salary and tax defaults, the segments, products, channels and zones, the
// price analysis, the level of detail of sales and staff, the share of the profit paid out and
// the initial capital straight into the plan that has just been made from the template.
//
// The Empresa row stays in edit state while the wizard is open and is posted when it finishes;
// the grid pages post their rows as the user leaves them. Cancelling cancels what is not
// posted (rows already posted in the grids stay). When finishing fails the wizard is shown
// again, on the page where the data can be corrected.
class TNewPlan : public TfrmAeroWizard
{
    Q_OBJECT

public:
    enum Page {
        Company, Plan, Salaries, Taxes, Segments, Products, Channels, Zones, PriceAnalysis, Detail, Capital, PageCount
    };

    // `reopened`: shown again after a failed finish; the plan's data is kept as it is (the start
    // year is only proposed the first time), the capital typed before comes back and the first
    // page shown is the one to correct.
    struct Reopen
    {
        QString capitalText;
        int page = 0;
    };
    TNewPlan(WorkspaceContext &ctx, QWidget *parent = nullptr, const std::optional<Reopen> &reopened = {});
    ~TNewPlan() override;

    bool CanLeavePage(int page) override;
    void CancelWizard() override;
    void FinishWizard() override;

    // The day the wizard takes as today (the proposed start year is the next one); tests set it.
    static std::function<QDate()> today;
    // How a wizard is shown modally; tests replace it to drive the wizard. The result is the
    // dialog's (QDialog::Accepted after finishing).
    static std::function<int(TNewPlan &)> execHook;

    // The controls, for tests and for the page order.
    QLineEdit *nameEdit() const { return m_nombre; }
    QLineEdit *cityEdit() const { return m_ciudad; }
    SpinField *yearEdit() const { return m_ano; }
    QComboBox *monthList() const { return m_mes; }
    TLogoPreview *logoPreview() const { return m_logo; }
    QLineEdit *titleEdit() const { return m_titulo; }
    QLineEdit *authorEdit() const { return m_autor; }
    QPlainTextEdit *descriptionEdit() const { return m_descripcion; }
    QRadioButton *yearsOption(int years) const;
    SpinField *extraPaysEdit() const { return m_pagas; }
    SpinField *socialSecurityEdit() const { return m_ss; }
    SpinField *salaryGrowthEdit() const { return m_evolSueldos; }
    SpinField *withholdingEdit() const { return m_irpf; }
    SpinField *corporateTaxEdit() const { return m_sociedades; }
    SpinField *vatEdit() const { return m_iva; }
    TDataGrid *segmentsGrid() const { return m_segmentos; }
    TDataGrid *productsGrid() const { return m_productos; }
    TDataGrid *channelsGrid() const { return m_canales; }
    TDataGrid *zonesGrid() const { return m_zonas; }
    QRadioButton *genericOption() const { return m_generico; }
    QRadioButton *segmentsOption() const { return m_porSegmentos; }
    QRadioButton *channelsOption() const { return m_porCanales; }
    QRadioButton *zonesOption() const { return m_porZonas; }
    QRadioButton *salesFirstYearOption() const { return m_ventas1; }
    QRadioButton *salesEveryYearOption() const { return m_ventas5; }
    QRadioButton *staffFirstYearOption() const { return m_personal1; }
    QRadioButton *staffEveryYearOption() const { return m_personalAnual; }
    SpinField *profitShareEdit() const { return m_beneficio; }
    MoneyField *capitalEdit() const { return m_capital; }
    FieldBinder *binder() const { return m_binder; }

    // The result of the wizard shown again after this one failed to finish, if it was.
    std::optional<int> retryResult() const { return m_retryResult; }

    // The string resource of the initial capital's funding row.
    static QString capitalConcept() { return QStringLiteral("Capital social"); }

protected:
    void PageShown(int index) override;

private:
    QWidget *makeCompanyPage();
    QWidget *makePlanPage();
    QWidget *makeSalariesPage();
    QWidget *makeTaxesPage();
    QWidget *makeGridPage(TDataGrid *&grid, PlanTable &table, const QString &intro, QList<GridColumn> columns);
    QWidget *makePriceAnalysisPage();
    QWidget *makeDetailPage();
    QWidget *makeCapitalPage();
    SpinField *numberEditor(int decimals, const QString &field, const QString &caption);
    void revealControl(QWidget *control);
    void chooseGeneric();
    PlanTable *tableOfPage(int page) const;
    // The capital typed on the last page: nothing when it is not an amount (the user is told).
    std::optional<Money> readCapital();
    // What the owners may contribute at the start: an amount from 0 up.
    static ValueRange capitalRange();
    void addCapital(const Money &capital);

    WorkspaceContext &m_ctx;
    Tdtm &m_dtm;
    FieldBinder *m_binder;
    bool m_reopened;
    std::optional<int> m_retryResult;

    QLineEdit *m_nombre = nullptr;
    QLineEdit *m_ciudad = nullptr;
    SpinField *m_ano = nullptr;
    QComboBox *m_mes = nullptr;
    TLogoPreview *m_logo = nullptr;
    QLineEdit *m_titulo = nullptr;
    QLineEdit *m_autor = nullptr;
    QPlainTextEdit *m_descripcion = nullptr;
    QList<QRadioButton *> m_anos;
    SpinField *m_pagas = nullptr;
    SpinField *m_ss = nullptr;
    SpinField *m_evolSueldos = nullptr;
    SpinField *m_irpf = nullptr;
    SpinField *m_sociedades = nullptr;
    SpinField *m_iva = nullptr;
    TDataGrid *m_segmentos = nullptr;
    TDataGrid *m_productos = nullptr;
    TDataGrid *m_canales = nullptr;
    TDataGrid *m_zonas = nullptr;
    QRadioButton *m_generico = nullptr;
    QRadioButton *m_porSegmentos = nullptr;
    QRadioButton *m_porCanales = nullptr;
    QRadioButton *m_porZonas = nullptr;
    QRadioButton *m_ventas1 = nullptr;
    QRadioButton *m_ventas5 = nullptr;
    QRadioButton *m_personal1 = nullptr;
    QRadioButton *m_personalAnual = nullptr;
    SpinField *m_beneficio = nullptr;
    MoneyField *m_capital = nullptr;
};

// Shows the new-plan wizard modally over the open plan and returns its result
// (QDialog::Accepted after finishing). A wizard whose finish failed shows a new one itself,
// with the message of the failure, and the result is that one's.
int ShowNewPlanWizard(WorkspaceContext &ctx, QWidget *parent, const std::optional<TNewPlan::Reopen> &reopened = {},
                      const QString &message = {});

} // namespace veltaro
