/*
 * A modal wizard that fills a new plan. It edits the Empresa row through a FieldBinder and edits
 * four list tables through grids, and its message line captures the user messages so refusals
 * appear inside it. The constructor builds the pages in a fixed order and loads the row into the
 * editors. CanLeavePage commits and checks each page before the wizard moves on. FinishWizard
 * writes the price-analysis choice, posts the row and adds the capital as a financing row. If any
 * step fails, it opens a new wizard on the page to correct, carrying the typed capital and the
 * refusal text, and ShowNewPlanWizard returns that wizard's result.
 */
#include "tnewplan.h"
#include "datagrid.h"
#include "editors.h"
#include "fieldbinder.h"
#include "glossary.h"
#include "tlogopreview.h"
#include "tmessageline.h"
#include "utils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace veltaro {

// The default gives the current date. Code that needs a fixed year can replace it, because the
// constructor takes the plan's year from it.
std::function<QDate()> TNewPlan::today = [] { return QDate::currentDate(); };
// Empty by default. When set, ShowNewPlanWizard calls it in place of exec and uses its return
// value as the wizard's result.
std::function<int(TNewPlan &)> TNewPlan::execHook;

namespace {

QLabel *note(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Zero margins and a spacing of 8, so every page lines up with the wizard's own frame.
QVBoxLayout *pageLayout(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(8);
    return lay;
}

// A text explaining a value above its editor, the editor on the left with its unit after it.
void addExplainedEditor(QVBoxLayout *lay, const QString &text, QWidget *editor, QWidget *page, const QString &unit = {})
{
    QLabel *l = note(text, page);
    l->setBuddy(editor);
    lay->addWidget(l);
    auto *row = new QHBoxLayout;
    row->addWidget(editor);
    // The unit label is added only when a unit is given; the stretch then keeps the editor at its
    // own width on the left.
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit, page));
    row->addStretch(1);
    lay->addLayout(row);
    lay->addSpacing(6);
}

// An editor the variant does not offer: kept (bound, so the row's value stays as it is) but not
// shown.
void hideEditor(QWidget *editor, QWidget *page)
{
    // Reparenting to the page ties the editor's lifetime to the page, and hiding it keeps it out
    // of view and out of the tab chain while its binding remains.
    editor->setParent(page);
    editor->hide();
}

GridColumn col(const QString &field, const QString &caption, ColumnEditor editor = ColumnEditor::Default, int width = 0)
{
    return GridColumn::of(field, caption, editor, width);
}

// Every grid gets this column, hidden and read-only, so the grid carries the rows' Orden field
// without the user editing it.
GridColumn hiddenOrder()
{
    GridColumn c;
    c.field = QStringLiteral("Orden");
    c.hidden = true;
    c.readOnly = true;
    return c;
}

} // namespace

// m_reopened only records whether reopen data was passed; the capital text and the start page are
// read from the data itself further down.
TNewPlan::TNewPlan(WorkspaceContext &ctx, QWidget *parent, const std::optional<Reopen> &reopened)
    : TfrmAeroWizard(parent), m_ctx(ctx), m_dtm(*ctx.dtm), m_reopened(reopened.has_value())
{
    setObjectName(QStringLiteral("NewPlan"));
    setTitle(QStringLiteral("Creación de un nuevo Veltaro"));
    // The destructor releases this capture. FinishWizard also releases it before it opens a retry
    // wizard.
    messageLine()->capture(*ctx.messages);

    PlanTable &empresa = *m_dtm.tblEmpresa;
    m_binder = new FieldBinder(empresa, *ctx.messages, this);
    // This lets the binder switch to the page of an editor it refuses, so the user sees the field
    // the message is about.
    m_binder->revealControl = [this](QWidget *c) { revealControl(c); };

    // tableOfPage, PageShown, CanLeavePage and FinishWizard compare page indexes with constants
    // such as Segments, PriceAnalysis and Capital, so the order of these addPage calls has to keep
    // matching those constants.
    addPage(makeCompanyPage(), QStringLiteral("Introduzca los datos de la empresa"));
    addPage(makePlanPage(), QStringLiteral("Introduzca los datos del plan"));
    addPage(makeSalariesPage(), QStringLiteral("Salarios"));
    addPage(makeTaxesPage(), QStringLiteral("Impuestos"));
    addPage(makeGridPage(m_segmentos, *m_dtm.tblSegmento,
                         QStringLiteral("Los segmentos de mercado son los grupos de clientes a los que se dirige la empresa "
                                        "(por ejemplo: particulares, empresas, estudiantes). Si lo conoce, indique el valor "
                                        "de cada segmento (lo que gasta al año en productos como los suyos) y en qué "
                                        "porcentaje varía cada año. Puede dejar la lista vacía."),
                         {col(QStringLiteral("Nombre"), QStringLiteral("Segmentos de mercado")),
                          col(QStringLiteral("Valor"), QStringLiteral("Valor "), ColumnEditor::Money, 110),
                          col(QStringLiteral("VarAnual"), QStringLiteral("Variación"), ColumnEditor::Percent, 90), hiddenOrder()}),
            QStringLiteral("Segmentos de mercado"));
    addPage(makeGridPage(m_productos, *m_dtm.tblProducto,
                         QStringLiteral("Escriba los productos o servicios que venderá la empresa, con el valor de su "
                                        "mercado y su variación anual si los conoce. Marque «Ventas en importes» en los "
                                        "que prefiera prever en dinero en lugar de en unidades (por ejemplo, un servicio "
                                        "que se cobra por horas)."),
                         {col(QStringLiteral("Nombre"), QStringLiteral("Productos y servicios")),
                          col(QStringLiteral("Valor"), QStringLiteral("Valor "), ColumnEditor::Money, 110),
                          col(QStringLiteral("VarAnual"), QStringLiteral("Variación"), ColumnEditor::Percent, 90),
                          col(QStringLiteral("EnImportes"), QStringLiteral("Ventas en importes"), ColumnEditor::Check, 130),
                          hiddenOrder()}),
            QStringLiteral("Productos y servicios"));
    addPage(makeGridPage(m_canales, *m_dtm.tblCanal,
                         QStringLiteral("Los canales de distribución son las vías por las que sus productos llegan al "
                                        "cliente (por ejemplo: tienda propia, distribuidores, venta por Internet). Puede "
                                        "dejar la lista vacía."),
                         {col(QStringLiteral("Nombre"), QStringLiteral("Canales de distribución")), hiddenOrder()}),
            QStringLiteral("Canales de distribución"));
    addPage(makeGridPage(m_zonas, *m_dtm.tblZona,
                         QStringLiteral("Las zonas de venta son las áreas geográficas en las que venderá la empresa (por "
                                        "ejemplo: provincias, regiones o países). Puede dejar la lista vacía."),
                         {col(QStringLiteral("Nombre"), QStringLiteral("Zonas de venta")), hiddenOrder()}),
            QStringLiteral("Zonas de venta"));
    addPage(makePriceAnalysisPage(), QStringLiteral("Análisis de precios"));
    addPage(makeDetailPage(), QStringLiteral("Nivel de detalle de los datos"));
    addPage(makeCapitalPage(), term(Term::CapitalAndProfit, m_dtm.country()));

    // The Empresa row is edited for the whole wizard; a new plan is drawn up for the coming year.
    runGuarded(*ctx.messages, [&] {
        // A reopened wizard finds the row still in edit mode, so edit is called only when it is
        // not.
        if (!empresa.isEditing())
            empresa.edit();
        // The year is set only on a first opening, to today's year plus one. A reopened wizard
        // keeps the year the user already chose.
        if (!m_reopened)
            empresa.field(QStringLiteral("Año")).setValue(today().year() + 1);
    });
    // Loading happens after the edit and the year are set, so the editors show the values the row
    // now holds.
    m_binder->load();
    m_logo->loadFromPlan(m_dtm);
    // The price-analysis buttons are not bound. "S", "C" and "Z" select their button, and any
    // other value, including an empty one, selects Genérico. FinishWizard writes the choice back.
    const QString precios = empresa.field(QStringLiteral("PreciosPor")).asString();
    m_porSegmentos->setChecked(precios == QLatin1String("S"));
    m_porCanales->setChecked(precios == QLatin1String("C"));
    m_porZonas->setChecked(precios == QLatin1String("Z"));
    m_generico->setChecked(precios != QLatin1String("S") && precios != QLatin1String("C") && precios != QLatin1String("Z"));
    // The capital has no field in the row, so its text travels in the reopen data, together with
    // the page the retry starts on.
    if (reopened) {
        m_capital->setText(reopened->capitalText);
        setStartPage(reopened->page);
    }
    resize(640, 520);
}

TNewPlan::~TNewPlan()
{
    messageLine()->release();
}

// The buttons exist for 3, 4 and 5 years in that order, so 3 maps to index 0 and 5 to index 2. Any
// other count, such as 6 or 2, gives nullptr.
QRadioButton *TNewPlan::yearsOption(int years) const
{
    const int i = years - 3;
    return i >= 0 && i < m_anos.size() ? m_anos.at(i) : nullptr;
}

SpinField *TNewPlan::numberEditor(int decimals, const QString &field, const QString &caption)
{
    // Numbers are edited in the locale of the plan's country, and the binder ties each editor to
    // the named Empresa field.
    return m_binder->numberEditor(variantLocale(m_dtm.country()), decimals, field, caption);
}

QWidget *TNewPlan::makeCompanyPage()
{
    auto *page = new QWidget;
    QVBoxLayout *lay = pageLayout(page);
    lay->addWidget(note(QStringLiteral("Escriba el nombre de la empresa y la ciudad en la que desarrollará su actividad. "
                                       "Ambos figurarán en la portada y en las páginas del plan."),
                        page));
    auto *form = new QFormLayout;
    m_nombre = new QLineEdit(page);
    m_nombre->setObjectName(QStringLiteral("Nombre"));
    m_ciudad = new QLineEdit(page);
    m_ciudad->setObjectName(QStringLiteral("Ciudad"));
    form->addRow(QStringLiteral("&Nombre"), m_nombre);
    form->addRow(QStringLiteral("&Ciudad"), m_ciudad);
    m_binder->bindText(m_nombre, QStringLiteral("Nombre"));
    m_binder->bindText(m_ciudad, QStringLiteral("Ciudad"));
    lay->addLayout(form);

    auto *logoRow = new QHBoxLayout;
    m_logo = new TLogoPreview(page);
    m_logo->setFixedSize(200, 110);
    auto *logoButtons = new QVBoxLayout;
    auto *find = new QPushButton(QStringLiteral("Buscar logotipo"), page);
    find->setObjectName(QStringLiteral("FindLogo"));
    auto *drop = new QPushButton(QStringLiteral("Eliminar logotipo"), page);
    drop->setObjectName(QStringLiteral("RemoveLogo"));
    // Without auto-default, pressing Enter in a field does not trigger these buttons.
    for (QPushButton *b : {find, drop})
        b->setAutoDefault(false);
    logoButtons->addWidget(note(QStringLiteral("Si la empresa tiene logotipo, se imprimirá en la portada del plan."), page));
    logoButtons->addWidget(find);
    logoButtons->addWidget(drop);
    logoButtons->addStretch(1);
    logoRow->addWidget(m_logo);
    logoRow->addLayout(logoButtons, 1);
    lay->addLayout(logoRow);
    // Failures while choosing or removing the logo go to the user messages instead of escaping the
    // slot.
    connect(find, &QPushButton::clicked, this, [this] {
        runGuarded(*m_ctx.messages, [&] { m_logo->choose(m_dtm, *m_ctx.messages); });
    });
    connect(drop, &QPushButton::clicked, this, [this] { runGuarded(*m_ctx.messages, [&] { m_logo->remove(m_dtm); }); });

    auto *date = new QGroupBox(QStringLiteral("Fecha de inicio de la actividad"), page);
    auto *dateLay = new QGridLayout(date);
    dateLay->addWidget(note(QStringLiteral("El plan se calcula mes a mes a partir del mes en que la empresa comience su "
                                           "actividad."),
                            date),
                       0, 0, 1, 5);
    m_ano = numberEditor(0, QStringLiteral("Año"), QStringLiteral("Año"));
    m_ano->setParent(date);
    m_mes = new QComboBox(date);
    m_mes->setObjectName(QStringLiteral("Mes"));
    // Item i of the combo box holds month i+1, so the binder maps the first entry to 1 and the
    // twelfth to 12.
    QVariantList months;
    for (int m = 1; m <= 12; ++m) {
        m_mes->addItem(MonthNameEs(m));
        months << m;
    }
    m_binder->bindList(m_mes, QStringLiteral("Mes"), months);
    auto *anoLabel = new QLabel(QStringLiteral("&Año"), date);
    anoLabel->setBuddy(m_ano);
    auto *mesLabel = new QLabel(QStringLiteral("&Mes"), date);
    mesLabel->setBuddy(m_mes);
    dateLay->addWidget(mesLabel, 1, 0);
    dateLay->addWidget(m_mes, 1, 1);
    dateLay->addWidget(anoLabel, 1, 2);
    dateLay->addWidget(m_ano, 1, 3);
    dateLay->setColumnStretch(4, 1);
    lay->addWidget(date);
    lay->addStretch(1);
    // The explicit chain keeps the visual order: the logo buttons come between Ciudad and the
    // date, and the month comes before the year.
    setTabOrder(m_nombre, m_ciudad);
    setTabOrder(m_ciudad, find);
    setTabOrder(find, drop);
    setTabOrder(drop, m_mes);
    setTabOrder(m_mes, m_ano);
    return page;
}

QWidget *TNewPlan::makePlanPage()
{
    auto *page = new QWidget;
    QVBoxLayout *lay = pageLayout(page);
    lay->addWidget(note(QStringLiteral("El título, el autor y la descripción figurarán en la portada del plan."), page));
    auto *form = new QFormLayout;
    m_titulo = new QLineEdit(page);
    m_titulo->setObjectName(QStringLiteral("Título"));
    m_autor = new QLineEdit(page);
    m_autor->setObjectName(QStringLiteral("Autor"));
    m_descripcion = new QPlainTextEdit(page);
    m_descripcion->setObjectName(QStringLiteral("Descripción"));
    m_descripcion->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_descripcion->setTabChangesFocus(true);
    m_descripcion->setMaximumHeight(110);
    form->addRow(QStringLiteral("&Título"), m_titulo);
    form->addRow(QStringLiteral("A&utor"), m_autor);
    form->addRow(QStringLiteral("&Descripción"), m_descripcion);
    m_binder->bindText(m_titulo, QStringLiteral("Título"));
    m_binder->bindText(m_autor, QStringLiteral("Autor"));
    m_binder->bindMemo(m_descripcion, QStringLiteral("Descripción"));
    lay->addLayout(form);

    auto *years = new QGroupBox(QStringLiteral("Años a calcular"), page);
    auto *yl = new QVBoxLayout(years);
    yl->addWidget(note(QStringLiteral("Elija cuántos años abarcarán las previsiones del plan. Podrá cambiarlo más adelante "
                                      "en las propiedades del plan."),
                       years));
    auto *row = new QHBoxLayout;
    QVariantList values;
    // Only 3, 4 and 5 years are offered, and each button's value is bound to AñosPlan in the same
    // order.
    for (int y = 3; y <= 5; ++y) {
        auto *b = new QRadioButton(QString::number(y), years);
        b->setObjectName(QStringLiteral("Anos%1").arg(y));
        m_anos << b;
        row->addWidget(b);
        values << y;
    }
    row->addStretch(1);
    yl->addLayout(row);
    m_binder->bindChoice({m_anos.begin(), m_anos.end()}, QStringLiteral("AñosPlan"), values);
    lay->addWidget(years);
    lay->addStretch(1);
    return page;
}

QWidget *TNewPlan::makeSalariesPage()
{
    auto *page = new QWidget;
    QVBoxLayout *lay = pageLayout(page);
    // Only the Mexican variant changes this page: it uses different example numbers and hides the
    // social-security rate.
    const bool mexico = m_dtm.country() == Country::MX;
    m_pagas = numberEditor(0, QStringLiteral("PagasExtra"), QStringLiteral("Pagas extra"));
    addExplainedEditor(lay,
                       QStringLiteral("Introduzca el número de pagas extras, solamente si no se van a prorratear dichas "
                                      "pagas en los sueldos mensuales del personal (por ejemplo: %1):")
                           .arg(mexico ? 1 : 2),
                       m_pagas, page);
    m_ss = numberEditor(2, QStringLiteral("SSEmpresa"), term(Term::SocialSecurity, m_dtm.country()));
    // With the Mexican rules social security is an amount per position, never a company rate.
    if (!mexico)
        addExplainedEditor(lay,
                           QStringLiteral("Introduzca el porcentaje del sueldo bruto que la empresa paga a la Seguridad "
                                          "Social por cada empleado (por ejemplo: 30). Se usa para los puestos que no "
                                          "indiquen el suyo:"),
                           m_ss, page, QStringLiteral("%"));
    else
        hideEditor(m_ss, page);
    m_evolSueldos = numberEditor(2, QStringLiteral("EvoluciónSueldos"), QStringLiteral("Evolución de sueldos"));
    addExplainedEditor(lay,
                       QStringLiteral("Introduzca el porcentaje en que aumentarán los sueldos cada año (por ejemplo: %1):")
                           .arg(mexico ? 4 : 2),
                       m_evolSueldos, page, QStringLiteral("%"));
    lay->addStretch(1);
    return page;
}

QWidget *TNewPlan::makeTaxesPage()
{
    auto *page = new QWidget;
    QVBoxLayout *lay = pageLayout(page);
    const bool mexico = m_dtm.country() == Country::MX;
    m_irpf = numberEditor(2, QStringLiteral("IRPF"), term(Term::WithholdingShort, m_dtm.country()));
    if (!mexico)
        addExplainedEditor(lay,
                           QStringLiteral("Introduzca el porcentaje medio de retención del IRPF sobre los sueldos del "
                                          "personal (por ejemplo: 15). Se usa para los puestos que no indiquen el suyo:"),
                           m_irpf, page, QStringLiteral("%"));
    else
        hideEditor(m_irpf, page);
    m_sociedades = numberEditor(2, QStringLiteral("ImpuestoSociedad"), term(Term::CorporateTax, m_dtm.country()));
    addExplainedEditor(lay,
                       mexico ? QStringLiteral("Introduzca la tasa del impuesto sobre la renta que pagará la empresa sobre "
                                               "sus utilidades (por ejemplo: 30):")
                              : QStringLiteral("Introduzca el tipo del impuesto de sociedades que pagará la empresa sobre "
                                               "sus beneficios (por ejemplo: 25):"),
                       m_sociedades, page, QStringLiteral("%"));
    m_iva = numberEditor(2, QStringLiteral("IVA"), QStringLiteral("IVA"));
    addExplainedEditor(lay,
                       QStringLiteral("Introduzca el tipo general de IVA de las ventas, las compras y los gastos (por "
                                      "ejemplo: %1). Podrá indicar otro en cada producto, gasto o inversión:")
                           .arg(mexico ? 16 : 21),
                       m_iva, page, QStringLiteral("%"));
    lay->addStretch(1);
    return page;
}

// grid is a reference to one of the grid members, so the caller's member points to the new grid
// once this returns. CanLeavePage uses those members later.
QWidget *TNewPlan::makeGridPage(TDataGrid *&grid, PlanTable &table, const QString &intro, QList<GridColumn> columns)
{
    auto *page = new QWidget;
    QVBoxLayout *lay = pageLayout(page);
    lay->addWidget(note(intro, page));
    grid = new TDataGrid(m_ctx, table, std::move(columns), page);
    // For example, a table named Zona gives the object name "gridZona".
    grid->setObjectName(QStringLiteral("grid") + table.name());
    // The common look of the data grids, with the new-item row to type the next name into.
    grid->setMoveButtons(false);
    grid->setNewItemRow(true);
    grid->setConfirmDelete(false);
    grid->setNavigatorVisible(true);
    grid->view()->setSortingEnabled(false);
    grid->applyColumnWidths();
    lay->addWidget(grid, 1);
    return page;
}

QWidget *TNewPlan::makePriceAnalysisPage()
{
    auto *page = new QWidget;
    QVBoxLayout *lay = pageLayout(page);
    lay->addWidget(note(QStringLiteral("Los precios de compra y de venta pueden ser los mismos para todos los clientes o "
                                       "distintos según el segmento de mercado, el canal de distribución o la zona de "
                                       "venta. Elija el análisis que mejor describa su negocio; solo se pueden elegir las "
                                       "listas que tengan algún elemento."),
                        page));
    auto *group = new QGroupBox(QStringLiteral("Análisis por"), page);
    auto *gl = new QVBoxLayout(group);
    m_generico = new QRadioButton(QStringLiteral("&Genérico"), group);
    m_porSegmentos = new QRadioButton(QStringLiteral("&Segmentos de mercado"), group);
    m_porCanales = new QRadioButton(QStringLiteral("&Canales de distribución"), group);
    m_porZonas = new QRadioButton(QStringLiteral("&Zonas de venta"), group);
    for (QRadioButton *b : {m_generico, m_porSegmentos, m_porCanales, m_porZonas})
        gl->addWidget(b);
    lay->addWidget(group);
    lay->addStretch(1);
    // Only Genérico writes its value at once. The other three buttons are read in FinishWizard and
    // written to PreciosPor then.
    connect(m_generico, &QRadioButton::clicked, this, &TNewPlan::chooseGeneric);
    return page;
}

// This checks Genérico and stores "G" in PreciosPor, putting the row into edit mode if it is not
// already. PageShown also calls it when a checked option becomes unavailable.
void TNewPlan::chooseGeneric()
{
    m_generico->setChecked(true);
    runGuarded(*m_ctx.messages, [&] {
        PlanTable &e = *m_dtm.tblEmpresa;
        if (!e.isEditing())
            e.edit();
        e.field(QStringLiteral("PreciosPor")).setValue(QStringLiteral("G"));
    });
}

QWidget *TNewPlan::makeDetailPage()
{
    auto *page = new QWidget;
    QVBoxLayout *lay = pageLayout(page);
    lay->addWidget(note(QStringLiteral("Las ventas y el personal pueden introducirse solo para el primer año, con un "
                                       "porcentaje de evolución para cada uno de los siguientes, o detallarse año a año. "
                                       "Podrá cambiarlo más adelante."),
                        page));
    auto *sales = new QGroupBox(QStringLiteral("Introducción de las ventas"), page);
    auto *sl = new QVBoxLayout(sales);
    m_ventas1 = new QRadioButton(QStringLiteral("Solo el primer año y % de evolución anuales"), sales);
    m_ventas5 = new QRadioButton(QStringLiteral("Detallar las unidades cada año"), sales);
    sl->addWidget(m_ventas1);
    sl->addWidget(m_ventas5);
    m_binder->bindChoice({m_ventas1, m_ventas5}, QStringLiteral("VentasPor"), {QStringLiteral("1"), QStringLiteral("5")});
    auto *staff = new QGroupBox(QStringLiteral("Introducción del personal"), page);
    auto *stl = new QVBoxLayout(staff);
    m_personal1 = new QRadioButton(QStringLiteral("Solo el primer año y % de evolución anuales"), staff);
    m_personalAnual = new QRadioButton(QStringLiteral("Detallar el número de personas cada año"), staff);
    stl->addWidget(m_personal1);
    stl->addWidget(m_personalAnual);
    m_binder->bindChoice({m_personal1, m_personalAnual}, QStringLiteral("PersonalAnual"), {false, true});
    lay->addWidget(sales);
    lay->addWidget(staff);
    lay->addStretch(1);
    return page;
}

QWidget *TNewPlan::makeCapitalPage()
{
    auto *page = new QWidget;
    QVBoxLayout *lay = pageLayout(page);
    const bool mexico = m_dtm.country() == Country::MX;
    m_beneficio = numberEditor(2, QStringLiteral("BeneficioRepartir"), term(Term::ProfitToDistribute, m_dtm.country()));
    addExplainedEditor(lay,
                       mexico ? QStringLiteral("Introduzca el porcentaje de la utilidad de cada año que se repartirá entre "
                                               "los socios (por ejemplo: 0, si toda la utilidad se queda en la empresa):")
                              : QStringLiteral("Introduzca el porcentaje del beneficio de cada año que se repartirá entre los "
                                               "socios (por ejemplo: 0, si todo el beneficio se queda en la empresa):"),
                       m_beneficio, page, QStringLiteral("%"));
    m_capital = new MoneyField(variantLocale(m_dtm.country()), page);
    m_capital->setObjectName(QStringLiteral("Capital"));
    m_capital->setText(QStringLiteral("0"));
    addExplainedEditor(lay,
                       QStringLiteral("Introduzca el capital que aportarán los socios al comenzar la actividad. Figurará en "
                                      "la financiación del plan como «Capital social»; déjelo en 0 si no hay aportación:"),
                       m_capital, page, variantLocale(m_dtm.country()).currencySymbol());
    m_capital->setFixedWidth(160);
    lay->addWidget(note(QStringLiteral("Pulse «Finalizar» para crear el plan con estos datos. Todo lo introducido podrá "
                                       "cambiarse después en el programa."),
                        page));
    lay->addStretch(1);
    return page;
}

// This walks the pages in order and goes to the first one that contains the control, unless that
// page is already shown. A control found on no page changes nothing.
void TNewPlan::revealControl(QWidget *control)
{
    for (int i = 0; i < pageCount(); ++i) {
        if (page(i)->isAncestorOf(control)) {
            if (i != activePage())
                goToPage(i);
            return;
        }
    }
}

// Only the four list pages have a table. Every other page gives nullptr, and CanLeavePage uses
// that to skip the grid checks.
PlanTable *TNewPlan::tableOfPage(int p) const
{
    switch (p) {
    case Segments: return m_dtm.tblSegmento;
    case Products: return m_dtm.tblProducto;
    case Channels: return m_dtm.tblCanal;
    case Zones: return m_dtm.tblZona;
    default: return nullptr;
    }
}

// Runs for the price-analysis page only. An option is enabled only while its list has rows. For
// example, a reopened plan with PreciosPor "C" whose channel list was emptied loses that option,
// and Genérico with "G" is chosen in its place.
void TNewPlan::PageShown(int index)
{
    if (index != PriceAnalysis)
        return;
    // A price analysis needs the members it breaks prices down by.
    m_porSegmentos->setEnabled(!m_dtm.tblSegmento->isEmpty());
    m_porCanales->setEnabled(!m_dtm.tblCanal->isEmpty());
    m_porZonas->setEnabled(!m_dtm.tblZona->isEmpty());
    for (QRadioButton *b : {m_porSegmentos, m_porCanales, m_porZonas}) {
        if (b->isChecked() && !b->isEnabled())
            chooseGeneric();
    }
}

// Returns an amount or nullopt. nullopt means a warning has already been shown. Empty text counts
// as zero. The text is parsed through the Importe field of the financing table. A null result is
// zero, and a negative amount is refused with its value. Text that is not a valid amount gets its
// own message, and any other error reports the range with the text as typed.
std::optional<Money> TNewPlan::readCapital()
{
    const QString text = m_capital->valueText().trimmed();
    if (text.isEmpty())
        return Money();
    try {
        const QVariant v = m_dtm.tblFinanciacion->field(QStringLiteral("Importe")).normalized(text);
        const Money m = v.isNull() ? Money() : v.value<Money>();
        if (m < Money()) {
            m_ctx.messages->Warn(QStringLiteral("El capital inicial debe estar entre %1; se ha escrito %2.")
                                     .arg(rangeBounds(capitalRange(), m_dtm.country()), plainNumber(m.toDouble(), m_dtm.country())));
            return std::nullopt;
        }
        return m;
    } catch (const InvalidValue &) {
        m_ctx.messages->Warn(QStringLiteral("«%1» no es un importe válido para el capital inicial: debe ser un importe entre %2.")
                                 .arg(m_capital->text().trimmed(), rangeBounds(capitalRange(), m_dtm.country())));
        return std::nullopt;
    } catch (const Error &) {
        m_ctx.messages->Warn(QStringLiteral("El capital inicial debe estar entre %1; se ha escrito %2.")
                                 .arg(rangeBounds(capitalRange(), m_dtm.country()), m_capital->text().trimmed()));
        return std::nullopt;
    }
}

// The capital may run from 0 up to Money::MaxEntered, and the refusal messages show these bounds.
ValueRange TNewPlan::capitalRange()
{
    return ValueRange::of(0, double(Money::MaxEntered), RangeUnit::Amount);
}

// The checks run in order and stop at the first refusal. They commit the editors, check the page's
// required fields, check the company name, post the page's list, check that no list is left in
// edit mode, and on the capital page check the capital.
bool TNewPlan::CanLeavePage(int p)
{
    if (!m_binder->commit())
        return false;
    if (!m_binder->checkRequired(page(p)))
        return false;
    // The plan needs the company's name: its cover and every page carry it.
    if (p == Company && m_nombre->text().trimmed().isEmpty()) {
        m_ctx.messages->Warn(QStringLiteral("El campo Nombre debe tener un valor: es el nombre de la empresa, que figura en "
                                            "la portada y en las páginas del plan."));
        m_nombre->setFocus();
        return false;
    }
    if (PlanTable *t = tableOfPage(p)) {
        // A cell still being typed into is written before its row is posted.
        TDataGrid *grid = p == Segments ? m_segmentos : p == Products ? m_productos : p == Channels ? m_canales : m_zonas;
        if (grid->view()->isEditing())
            grid->view()->setFocus();
        bool posted = true;
        try {
            // A new row left untouched goes away, as leaving it in the grid does.
            t->checkBrowseMode();
        } catch (const SilentAbort &) {
            // A silent abort means the refusal has already been reported, so no message is added.
            posted = false;
        } catch (const Error &e) {
            m_ctx.messages->Warn(e.message());
            posted = false;
        }
        if (!posted) {
            grid->view()->setFocus();
            return false;
        }
    }
    // This runs on every page: a list table still in edit mode after the steps above blocks
    // leaving.
    for (PlanTable *t : {m_dtm.tblSegmento, m_dtm.tblProducto, m_dtm.tblZona, m_dtm.tblCanal})
        if (t->isEditing())
            return false;
    // The capital is only checked on its own page. readCapital shows the warning, and the text is
    // selected so it can be typed over.
    if (p == Capital && !readCapital()) {
        m_capital->setFocus();
        m_capital->selectAll();
        return false;
    }
    return true;
}

// Pending edits of the Empresa row and of the four lists are dropped. A failure on one table is
// swallowed so that the remaining tables are still cancelled.
void TNewPlan::CancelWizard()
{
    for (PlanTable *t : {m_dtm.tblEmpresa, m_dtm.tblSegmento, m_dtm.tblCanal, m_dtm.tblProducto, m_dtm.tblZona}) {
        try {
            if (t->isEditing())
                t->cancel();
        } catch (const std::exception &) {
            // Cancelling only drops the edit buffer; nothing is left to undo.
        }
    }
}

// The capital becomes a financing row with the capital concept, type 2 and the amount. On any
// failure the appended row is cancelled and the exception is passed on, so no half-filled row is
// left in the table.
void TNewPlan::addCapital(const Money &capital)
{
    PlanTable &f = *m_dtm.tblFinanciacion;
    f.append();
    try {
        f.field(QStringLiteral("Concepto")).setValue(capitalConcept());
        f.field(QStringLiteral("IdTipoFinanciación")).setValue(2);
        f.field(QStringLiteral("Importe")).setMoney(capital);
        f.post();
    } catch (...) {
        f.cancel();
        throw;
    }
}

// The wizard is hidden and shows the wait cursor while it writes. The capital is read first, so an
// invalid amount is warned about even if posting the row fails too.
void TNewPlan::FinishWizard()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    PlanTable &e = *m_dtm.tblEmpresa;
    const std::optional<Money> capital = readCapital();
    QString failure;
    bool failed = false;
    int fixPage = Company;
    try {
        if (!m_binder->commit())
            throw SilentAbort();
        if (!e.isEditing())
            e.edit();
        // Only the three list analyses are written here. With Genérico checked, PreciosPor keeps
        // its current value, which is "G" after chooseGeneric or whatever the row held before.
        const char *precios = m_porSegmentos->isChecked() ? "S" : m_porCanales->isChecked() ? "C" : m_porZonas->isChecked() ? "Z" : nullptr;
        if (precios)
            e.field(QStringLiteral("PreciosPor")).setValue(QString::fromLatin1(precios));
        // When several pages contain the empty field, the loop keeps the last one. The row is
        // still posted, so the retry wizard opens on that page only if posting fails.
        if (QWidget *missing = m_binder->firstEmptyRequired()) {
            for (int i = 0; i < pageCount(); ++i)
                if (page(i)->isAncestorOf(missing))
                    fixPage = i;
        }
        e.post();
    } catch (const SilentAbort &) {
        failed = true;
    } catch (const Error &ex) {
        failed = true;
        failure = ex.message();
    }
    // The capital row is added only after the Empresa row was posted, and only for an amount above
    // zero, so 0 adds no row. A refused capital counts as a failure and sends the user back to the
    // capital page.
    if (!failed && capital && *capital > Money()) {
        fixPage = Capital;
        try {
            addCapital(*capital);
        } catch (const SilentAbort &) {
            failed = true;
        } catch (const Error &ex) {
            failed = true;
            failure = ex.message();
        }
    } else if (!failed && !capital) {
        failed = true;
        fixPage = Capital;
    }
    // The cursor is restored both on success and before the retry wizard is shown.
    QApplication::restoreOverrideCursor();
    if (!failed)
        return;
    // The message of the refusal goes with the data to the wizard shown again.
    if (failure.isEmpty())
        failure = messageLine()->text();
    Reopen again;
    again.capitalText = m_capital->text();
    again.page = fixPage;
    // Releasing first gives the messages their earlier display back. Otherwise the retry wizard's
    // capture would store this line as the display to restore.
    messageLine()->release();
    // The retry runs inside this call. Its result is kept so that ShowNewPlanWizard returns it
    // instead of this wizard's own exec result.
    m_retryResult = ShowNewPlanWizard(m_ctx, parentWidget(), again, failure);
}

int ShowNewPlanWizard(WorkspaceContext &ctx, QWidget *parent, const std::optional<TNewPlan::Reopen> &reopened,
                      const QString &message)
{
    // What the wizard writes, from its lists to its finish, is one change to undo.
    std::optional<HistoryStepScope> step;
    // The history step lives until this function returns, so the wizard's writes and any retry
    // opened from FinishWizard fall within its lifetime.
    if (ctx.dtm)
        step.emplace(ctx.dtm->context(), QStringLiteral("nuevo plan con el asistente"));
    TNewPlan wizard(ctx, parent, reopened);
    // The message goes into the new wizard's line, with its sound, before the wizard is shown.
    if (!message.isEmpty())
        wizard.messageLine()->ShowMessage(message);
    const int result = TNewPlan::execHook ? TNewPlan::execHook(wizard) : wizard.exec();
    // When FinishWizard opened a retry, that wizard's result wins over this one's.
    return wizard.retryResult().value_or(result);
}

} // namespace veltaro
