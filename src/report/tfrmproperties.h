#pragma once

#include "tfontmanager.h"
#include "tfrmdialog.h"
#include "workspacecontext.h"

#include <QColor>
#include <QFont>
#include <QHash>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolBar;

namespace veltaro {

class FieldBinder;
class SpinField;
class TLogoPreview;
class TRichEdit;
class TRichEditActions;
class TRichEditControl;

// "Propiedades del plan": the settings of the plan's Empresa row that the data panels do not
// edit — the company and the plan's start, the report (title, author, description, the fonts of
// the document's six text kinds, the page margins, the page header and footer and what the
// report includes), the calculation parameters (with the discount rate of the viability
// analysis and the thresholds of the plan's diagnosis) and the staff defaults.
//
// The bound controls write into the Empresa row, which stays in edit state while the dialog is
// open; "Aceptar" posts it (and rebuilds the result tables when the number of years changed),
// "Cancelar" cancels it. The margins, the fonts and the header and footer are kept in the
// dialog until "Aceptar" writes them, so "Cancelar" discards every change. A refused value or
// post keeps the dialog open on the tab where it can be mended, with the reason in its message
// line.
class TfrmProperties : public TfrmDialog
{
    Q_OBJECT

public:
    TfrmProperties(WorkspaceContext &ctx, QWidget *parent = nullptr);
    ~TfrmProperties() override;

    // The six text kinds (Font rows 1 to 6) as the list names them.
    static QStringList textKinds();
    static constexpr int HeaderFooterKind = 6;
    static constexpr int MinMargin = 10;
    static constexpr int MaxMargin = 50;
    static constexpr int HelpTopic = 5501;

    // The font chosen for a text kind (1–6): stored, or changed in the dialog.
    FontDescription kindFont(int kind) const { return m_fonts.value(kind); }
    // The font dialog for the selected kind ("Cambiar tipo de letra") and its colour.
    void changeFont();
    void changeFontColor();
    void selectKind(int index);

    // Dialogs, replaceable by tests; nothing when cancelled.
    std::function<std::optional<QFont>(const QFont &current)> askFont;
    std::function<std::optional<QColor>(const QColor &current)> askColor;

    QTabWidget *tabs() const { return m_tabs; }
    FieldBinder *binder() const { return m_binder; }
    QLineEdit *nameEdit() const { return m_nombre; }
    QLineEdit *cityEdit() const { return m_ciudad; }
    SpinField *yearEdit() const { return m_ano; }
    QComboBox *monthList() const { return m_mes; }
    TLogoPreview *logoPreview() const { return m_logo; }
    QLineEdit *titleEdit() const { return m_titulo; }
    QLineEdit *authorEdit() const { return m_autor; }
    QPlainTextEdit *descriptionEdit() const { return m_descripcion; }
    QListWidget *kindList() const { return m_kinds; }
    QLabel *fontSample() const { return m_sample; }
    QSpinBox *marginBox(int side) const { return m_margins[side]; } // 0 left, 1 right, 2 top, 3 bottom
    SpinField *profitShareEdit() const { return m_beneficio; }
    SpinField *corporateTaxEdit() const { return m_sociedades; }
    SpinField *financialCostEdit() const { return m_financieros; }
    SpinField *vatEdit() const { return m_iva; }
    SpinField *discountRateEdit() const { return m_descuento; }
    // The diagnosis thresholds: the lowest debt-service coverage and owners' contribution.
    SpinField *minCoverageEdit() const { return m_coberturaMinima; }
    SpinField *minContributionEdit() const { return m_aportacionMinima; }
    QComboBox *yearsList() const { return m_anos; }
    QSpinBox *unitDecimalsBox() const { return m_decUnidades; }
    QSpinBox *moneyDecimalsBox() const { return m_decMoneda; }
    QCheckBox *currencySymbolCheck() const { return m_simbolo; }
    QCheckBox *monthlyVatCheck() const { return m_devIva; }
    QRadioButton *salesFirstYearOption() const { return m_ventas1; }
    QRadioButton *salesEveryYearOption() const { return m_ventas5; }
    QCheckBox *staffEveryYearCheck() const { return m_personalAnual; }
    SpinField *extraPaysEdit() const { return m_pagas; }
    SpinField *socialSecurityEdit() const { return m_ss; }
    SpinField *withholdingEdit() const { return m_irpf; }
    SpinField *salaryGrowthEdit() const { return m_evolSueldos; }
    TRichEdit *headerEditor() const { return m_header; }
    TRichEdit *footerEditor() const { return m_footer; }
    QToolBar *formatBar(bool footer) const { return footer ? m_footerBar : m_headerBar; }
    QCheckBox *autoHeaderCheck() const { return m_autoEnc; }
    QCheckBox *contentsCheck() const { return m_indice; }
    QCheckBox *figuresCheck() const { return m_figuras; }
    QCheckBox *linesCheck() const { return m_lineas; }

public Q_SLOTS:
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QWidget *makeCompanyTab();
    QWidget *makeReportTab();
    QWidget *makeParametersTab();
    QWidget *makeStaffTab();
    QWidget *makeDesignTab();
    SpinField *numberEditor(int decimals, const QString &field, const QString &caption);
    TRichEdit *makeEditor(const QString &name, TRichEditControl *&control, TRichEditActions *&actions, QToolBar *&bar);
    void revealControl(QWidget *control);
    void yearsChosen(int index);
    void showKindFont();
    void applyHeaderFooterFont();
    void updateHeaderFooterEnabled();
    void onFocusChanged(QWidget *old, QWidget *now);
    void placeFormatBar(QToolBar *bar);
    bool saveAll();
    void loadMargins();

    WorkspaceContext &m_ctx;
    Tdtm &m_dtm;
    FieldBinder *m_binder;
    // Remembered at creation: what "Aceptar" compares with.
    int m_yearsAtStart = 0;
    int m_startYearAtStart = 0;
    QHash<int, FontDescription> m_fonts;
    QHash<int, FontDescription> m_storedFonts;

    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_nombre = nullptr;
    QLineEdit *m_ciudad = nullptr;
    SpinField *m_ano = nullptr;
    QComboBox *m_mes = nullptr;
    TLogoPreview *m_logo = nullptr;
    QLineEdit *m_titulo = nullptr;
    QLineEdit *m_autor = nullptr;
    QPlainTextEdit *m_descripcion = nullptr;
    QListWidget *m_kinds = nullptr;
    QLabel *m_sample = nullptr;
    QSpinBox *m_margins[4] = {};
    SpinField *m_beneficio = nullptr;
    SpinField *m_sociedades = nullptr;
    SpinField *m_financieros = nullptr;
    SpinField *m_iva = nullptr;
    SpinField *m_descuento = nullptr;
    SpinField *m_coberturaMinima = nullptr;
    SpinField *m_aportacionMinima = nullptr;
    QComboBox *m_anos = nullptr;
    QSpinBox *m_decUnidades = nullptr;
    QSpinBox *m_decMoneda = nullptr;
    QCheckBox *m_simbolo = nullptr;
    QCheckBox *m_devIva = nullptr;
    QRadioButton *m_ventas1 = nullptr;
    QRadioButton *m_ventas5 = nullptr;
    QCheckBox *m_personalAnual = nullptr;
    SpinField *m_pagas = nullptr;
    SpinField *m_ss = nullptr;
    SpinField *m_irpf = nullptr;
    SpinField *m_evolSueldos = nullptr;
    TRichEdit *m_header = nullptr;
    TRichEdit *m_footer = nullptr;
    TRichEditControl *m_headerControl = nullptr;
    TRichEditControl *m_footerControl = nullptr;
    TRichEditActions *m_headerActions = nullptr;
    TRichEditActions *m_footerActions = nullptr;
    QToolBar *m_headerBar = nullptr;
    QToolBar *m_footerBar = nullptr;
    QLabel *m_headerLabel = nullptr;
    QLabel *m_footerLabel = nullptr;
    QCheckBox *m_autoEnc = nullptr;
    QCheckBox *m_indice = nullptr;
    QCheckBox *m_figuras = nullptr;
    QCheckBox *m_lineas = nullptr;
    QMetaObject::Connection m_focusWatch;
};

} // namespace veltaro
