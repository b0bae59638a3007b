/*
 * Builds the plan properties dialog over the company record (tblEmpresa). Most controls are bound
 * through a FieldBinder that writes into the record, which the constructor puts in edit state.
 * Margins, the header and footer documents and the fonts of the text kinds are loaded and saved by
 * the dialog itself. "Aceptar" runs saveAll inside one history step: it commits the binder, writes
 * the margins and any edited header or footer, posts the record, then saves only the fonts that
 * differ from those read at the start. After a save, a change of plan years rebuilds the result
 * tables and a change of start year refreshes the evolution grids. Any other way of closing
 * cancels the pending edit in done, and an application-wide focus watch shows the floating
 * "Formato" bar of the header or footer editor beside the dialog.
 */
#include "tfrmproperties.h"
#include "documentformat.h"
#include "editors.h"
#include "fieldbinder.h"
#include "glossary.h"
#include "planstyle.h"
#include "tlogopreview.h"
#include "tmessageline.h"
#include "trichedit.h"
#include "tricheditactions.h"
#include "tricheditcontrol.h"
#include "ttablesmgr.h"
#include "utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <tuple>

namespace veltaro {

namespace {

// Field names of the four margins, in the same order as m_margins and as the left, right, top and
// bottom labels.
const char *const MarginFields[4] = {"MarIzq", "MarDer", "MarSup", "MarInf"};

// A wrapped label drawn in the palette's placeholder colour, used for the side notes on the
// parameter and staff tabs.
QLabel *note(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    l->setPalette(p);
    return l;
}

} // namespace

// Text kinds in list order; showKindFont, changeFont and changeFontColor treat row i as font kind
// i + 1.
QStringList TfrmProperties::textKinds()
{
    return {QStringLiteral("Texto por defecto"), QStringLiteral("Títulos"), QStringLiteral("Subtítulo 1"),
            QStringLiteral("Subtítulo 2"), QStringLiteral("Índice"), QStringLiteral("Encabezado y pie de página")};
}

TfrmProperties::TfrmProperties(WorkspaceContext &ctx, QWidget *parent)
    : TfrmDialog(parent), m_ctx(ctx), m_dtm(*ctx.dtm)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("Propiedades del plan"));
    groupBox()->setTitle(QStringLiteral("Plan"));
    // The message line is attached to the messages sink here and released in the destructor.
    messageLine()->capture(*ctx.messages);

    PlanTable &e = *m_dtm.tblEmpresa;
    m_binder = new FieldBinder(e, *ctx.messages, this);
    // Lets the binder switch to the tab that holds a control it needs to show.
    m_binder->revealControl = [this](QWidget *c) { revealControl(c); };
    // Fonts of kinds 1 to HeaderFooterKind are read once. m_storedFonts keeps the originals and
    // m_fonts the edited copy, and saveAll writes only the kinds where the two differ. Without a
    // font manager, both stay empty.
    if (TFontManager *fonts = m_dtm.FontManager()) {
        for (int kind = 1; kind <= HeaderFooterKind; ++kind)
            m_storedFonts.insert(kind, fonts->CreateFont(kind));
    }
    m_fonts = m_storedFonts;

    m_tabs = new QTabWidget(groupBox());
    m_tabs->addTab(makeCompanyTab(), QStringLiteral("Empresa"));
    m_tabs->addTab(makeReportTab(), QStringLiteral("Informe"));
    m_tabs->addTab(makeParametersTab(), QStringLiteral("Parámetros"));
    m_tabs->addTab(makeStaffTab(), QStringLiteral("Personal"));
    m_tabs->addTab(makeDesignTab(), QStringLiteral("Diseño"));
    groupLayout()->addWidget(m_tabs);

    auto *help = new QPushButton(QStringLiteral("Ayuda"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAutoDefault(false);
    buttonRow()->insertWidget(0, help);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_ctx.openHelp)
            m_ctx.openHelp(HelpTopic);
    });

    askFont = [this](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, this, QStringLiteral("Tipo de letra"));
        return ok ? std::optional(f) : std::nullopt;
    };
    askColor = [this](const QColor &current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this, QStringLiteral("Color del texto"));
        return c.isValid() ? std::optional(c) : std::nullopt;
    };

    // The values "Aceptar" compares with, and the row in edit state for the bound controls.
    m_yearsAtStart = m_dtm.AnosPlan();
    m_startYearAtStart = e.field(QStringLiteral("Año")).asInt();
    // The record must be in edit state before load, so that values typed into bound controls go to
    // its edit buffer. A failure to enter edit is reported by runGuarded, and construction goes
    // on.
    runGuarded(*ctx.messages, [&] {
        if (!e.isEditing())
            e.edit();
    });
    m_binder->load();
    m_logo->loadFromPlan(m_dtm);
    loadMargins();
    m_kinds->setCurrentRow(0);
    showKindFont();
    // The header and footer kind's font and colour are set on both editors before their documents
    // are loaded.
    applyHeaderFooterFont();
    for (auto [editor, control, field] : {std::tuple{m_header, m_headerControl, "Encabezado"},
                                          std::tuple{m_footer, m_footerControl, "Pie"}}) {
        // A read failure is shown on the message line without stopping the dialog. The modified
        // flag is cleared in either case, so saveAll only writes a document edited after this
        // point.
        const DocumentReadResult r = control->LoadFromField(e.field(QString::fromLatin1(field)));
        if (!r.ok())
            messageLine()->ShowMessage(r.message);
        editor->document()->setModified(false);
    }
    updateHeaderFooterEnabled();
    // The connection is kept so the destructor can disconnect it before the dialog's widgets are
    // torn down.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &TfrmProperties::onFocusChanged);
}

TfrmProperties::~TfrmProperties()
{
    disconnect(m_focusWatch);
    messageLine()->release();
}

SpinField *TfrmProperties::numberEditor(int decimals, const QString &field, const QString &caption)
{
    // Numbers are edited in the locale of the plan's country, with the given number of decimals.
    return m_binder->numberEditor(variantLocale(m_dtm.country()), decimals, field, caption);
}

QWidget *TfrmProperties::makeCompanyTab()
{
    auto *tab = new QWidget;
    auto *lay = new QVBoxLayout(tab);
    auto *form = new QFormLayout;
    m_nombre = new QLineEdit(tab);
    m_nombre->setObjectName(QStringLiteral("Nombre"));
    m_ciudad = new QLineEdit(tab);
    m_ciudad->setObjectName(QStringLiteral("Ciudad"));
    // Year editor without decimals, bound to the field Año.
    m_ano = numberEditor(0, QStringLiteral("Año"), QStringLiteral("Año"));
    m_mes = new QComboBox(tab);
    m_mes->setObjectName(QStringLiteral("Mes"));
    QVariantList months;
    // Combo row m stands for month m + 1; the value list given to bindList makes row 0 write 1 and
    // row 11 write 12.
    for (int m = 1; m <= 12; ++m) {
        m_mes->addItem(MonthNameEs(m));
        months << m;
    }
    m_binder->bindText(m_nombre, QStringLiteral("Nombre"));
    m_binder->bindText(m_ciudad, QStringLiteral("Ciudad"));
    m_binder->bindList(m_mes, QStringLiteral("Mes"), months);
    m_binder->setCaption(QStringLiteral("Mes"), QStringLiteral("Mes"));
    form->addRow(QStringLiteral("&Nombre"), m_nombre);
    form->addRow(QStringLiteral("&Ciudad"), m_ciudad);
    auto *start = new QHBoxLayout;
    start->addWidget(m_mes);
    auto *anoLabel = new QLabel(QStringLiteral("&Año"), tab);
    anoLabel->setBuddy(m_ano);
    start->addSpacing(12);
    start->addWidget(anoLabel);
    start->addWidget(m_ano);
    start->addStretch(1);
    form->addRow(QStringLiteral("&Mes"), start);
    // The month row holds a layout, so the form gives its label no buddy; the label is tied to the
    // month combo here.
    if (auto *l = qobject_cast<QLabel *>(form->labelForField(start)))
        l->setBuddy(m_mes);
    lay->addLayout(form);

    auto *logoGroup = new QGroupBox(QStringLiteral("Logotipo"), tab);
    auto *lg = new QHBoxLayout(logoGroup);
    m_logo = new TLogoPreview(logoGroup);
    m_logo->setFixedSize(240, 130);
    auto *buttons = new QVBoxLayout;
    auto *choose = new QPushButton(QStringLiteral("&Seleccionar"), logoGroup);
    choose->setObjectName(QStringLiteral("ChooseLogo"));
    auto *drop = new QPushButton(QStringLiteral("&Eliminar"), logoGroup);
    drop->setObjectName(QStringLiteral("RemoveLogo"));
    // Not auto-default, so these buttons never become the default button when they get focus, and
    // Enter keeps going to the dialog's default button.
    for (QPushButton *b : {choose, drop})
        b->setAutoDefault(false);
    buttons->addWidget(choose);
    buttons->addWidget(drop);
    buttons->addStretch(1);
    lg->addWidget(m_logo);
    lg->addLayout(buttons);
    lg->addStretch(1);
    lay->addWidget(logoGroup);
    lay->addStretch(1);
    // Choosing or removing the logo runs under runGuarded, which reports a failure instead of
    // letting it leave the slot.
    connect(choose, &QPushButton::clicked, this, [this] {
        runGuarded(*m_ctx.messages, [&] { m_logo->choose(m_dtm, *m_ctx.messages); });
    });
    connect(drop, &QPushButton::clicked, this, [this] { runGuarded(*m_ctx.messages, [&] { m_logo->remove(m_dtm); }); });
    return tab;
}

QWidget *TfrmProperties::makeReportTab()
{
    auto *tab = new QWidget;
    auto *lay = new QVBoxLayout(tab);
    auto *form = new QFormLayout;
    m_titulo = new QLineEdit(tab);
    m_titulo->setObjectName(QStringLiteral("Título"));
    m_autor = new QLineEdit(tab);
    m_autor->setObjectName(QStringLiteral("Autor"));
    m_descripcion = new QPlainTextEdit(tab);
    m_descripcion->setObjectName(QStringLiteral("Descripción"));
    m_descripcion->setTabChangesFocus(true);
    m_descripcion->setFixedHeight(64);
    m_binder->bindText(m_titulo, QStringLiteral("Título"));
    m_binder->bindMemo(m_descripcion, QStringLiteral("Descripción"));
    m_binder->bindText(m_autor, QStringLiteral("Autor"));
    form->addRow(QStringLiteral("&Título"), m_titulo);
    form->addRow(QStringLiteral("&Descripción"), m_descripcion);
    form->addRow(QStringLiteral("A&utor"), m_autor);
    lay->addLayout(form);

    auto *fonts = new QHBoxLayout;
    auto *kindBox = new QVBoxLayout;
    auto *kindLabel = new QLabel(QStringLiteral("C&omponentes del informe"), tab);
    m_kinds = new QListWidget(tab);
    m_kinds->setObjectName(QStringLiteral("TextKinds"));
    m_kinds->addItems(textKinds());
    // Exactly six rows tall, plus frame and a small margin, so all text kinds show without
    // scrolling.
    m_kinds->setFixedHeight(m_kinds->sizeHintForRow(0) * 6 + 2 * m_kinds->frameWidth() + 4);
    m_kinds->setMinimumWidth(190);
    kindLabel->setBuddy(m_kinds);
    kindBox->addWidget(kindLabel);
    kindBox->addWidget(m_kinds);
    auto *change = new QPushButton(QStringLiteral("Cambiar tipo de &letra"), tab);
    change->setObjectName(QStringLiteral("ChangeFont"));
    auto *color = new QPushButton(QStringLiteral("Color del te&xto"), tab);
    color->setObjectName(QStringLiteral("ChangeFontColor"));
    for (QPushButton *b : {change, color})
        b->setAutoDefault(false);
    auto *kindButtons = new QHBoxLayout;
    kindButtons->addWidget(change);
    kindButtons->addWidget(color);
    kindBox->addLayout(kindButtons);
    kindBox->addStretch(1);
    fonts->addLayout(kindBox);

    auto *right = new QVBoxLayout;
    auto *sampleGroup = new QGroupBox(QStringLiteral("Muestra del tipo de letra seleccionado"), tab);
    auto *sg = new QVBoxLayout(sampleGroup);
    m_sample = new QLabel(QStringLiteral("AaBbCcDdEe..."), sampleGroup);
    m_sample->setObjectName(QStringLiteral("FontSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(220, 56);
    sg->addWidget(m_sample);
    right->addWidget(sampleGroup);

    auto *margins = new QGroupBox(QStringLiteral("Márgenes (en mm)"), tab);
    auto *mg = new QGridLayout(margins);
    const QString names[4] = {QStringLiteral("&Izquierdo"), QStringLiteral("De&recho"), QStringLiteral("&Superior"),
                              QStringLiteral("I&nferior")};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QSpinBox(margins);
        m_margins[i]->setObjectName(QString::fromUtf8(MarginFields[i]));
        // Values outside MinMargin..MaxMargin that come from the record are clamped by
        // QSpinBox::setValue.
        m_margins[i]->setRange(MinMargin, MaxMargin);
        m_margins[i]->setAlignment(Qt::AlignRight);
        auto *l = new QLabel(names[i], margins);
        l->setBuddy(m_margins[i]);
        // Two margins per grid row: i = 0 and 1 go on row 0, i = 2 and 3 on row 1, with labels in
        // column 0 or 2 and spin boxes in column 1 or 3.
        mg->addWidget(l, i / 2, (i % 2) * 2);
        mg->addWidget(m_margins[i], i / 2, (i % 2) * 2 + 1);
    }
    right->addWidget(margins);
    right->addStretch(1);
    fonts->addLayout(right, 1);
    lay->addLayout(fonts);
    lay->addStretch(1);

    connect(m_kinds, &QListWidget::currentRowChanged, this, &TfrmProperties::selectKind);
    connect(change, &QPushButton::clicked, this, &TfrmProperties::changeFont);
    connect(color, &QPushButton::clicked, this, &TfrmProperties::changeFontColor);
    // A double click on a text kind opens the font dialog, as the button does.
    connect(m_kinds, &QListWidget::itemDoubleClicked, this, &TfrmProperties::changeFont);
    return tab;
}

QWidget *TfrmProperties::makeParametersTab()
{
    auto *tab = new QWidget;
    auto *lay = new QVBoxLayout(tab);
    // The captions of profit share and corporate tax use the wording of the plan's country.
    const QString profitShare = term(Term::ProfitToDistribute, m_dtm.country());
    const QString corporateTax = term(Term::CorporateTax, m_dtm.country());
    auto *grid = new QGridLayout;
    m_beneficio = numberEditor(2, QStringLiteral("BeneficioRepartir"), profitShare);
    m_sociedades = numberEditor(2, QStringLiteral("ImpuestoSociedad"), corporateTax);
    m_financieros = numberEditor(2, QStringLiteral("GastosFinancieros"), QStringLiteral("Gastos financieros"));
    m_iva = numberEditor(2, QStringLiteral("IVA"), QStringLiteral("IVA General"));
    m_descuento = numberEditor(2, QStringLiteral("TasaDescuento"), QStringLiteral("Tasa de descuento"));
    m_coberturaMinima = numberEditor(2, QStringLiteral("CoberturaMínima"), QStringLiteral("Cobertura mínima del servicio de la deuda"));
    m_aportacionMinima = numberEditor(2, QStringLiteral("AportaciónMínima"), QStringLiteral("Aportación mínima de los socios"));
    m_anos = new QComboBox(tab);
    m_anos->setObjectName(QStringLiteral("AnosPlan"));
    // Combo index 0 to 2 stands for 3 to 5 years, matching the values given to bindList and the
    // index + 3 in yearsChosen.
    m_anos->addItems({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    // Connected before the binding: the warning compares with the years before the choice is
    // written.
    connect(m_anos, &QComboBox::currentIndexChanged, this, &TfrmProperties::yearsChosen);
    m_binder->bindList(m_anos, QStringLiteral("AñosPlan"), {3, 4, 5});
    m_binder->setCaption(QStringLiteral("AñosPlan"), QStringLiteral("Años a calcular"));
    m_decUnidades = new QSpinBox(tab);
    m_decUnidades->setObjectName(QStringLiteral("DecimalesUnidades"));
    m_decMoneda = new QSpinBox(tab);
    m_decMoneda->setObjectName(QStringLiteral("DecimalesMoneda"));
    for (QSpinBox *b : {m_decUnidades, m_decMoneda}) {
        b->setRange(0, 4);
        b->setMaximumWidth(70);
    }
    m_binder->bindSpin(m_decUnidades, QStringLiteral("DecimalesUnidades"));
    m_binder->bindSpin(m_decMoneda, QStringLiteral("DecimalesMoneda"));

    const QList<std::pair<QString, QWidget *>> rows = {
        {QStringLiteral("&%1 (%)").arg(profitShare), m_beneficio},
        {QStringLiteral("&%1 (%)").arg(corporateTax), m_sociedades},
        {QStringLiteral("&Gastos financieros (%)"), m_financieros},
        {QStringLiteral("I&VA General (%)"), m_iva},
        {QStringLiteral("&Tasa de descuento (%)"), m_descuento},
        {QStringLiteral("C&obertura mínima de la deuda"), m_coberturaMinima},
        {QStringLiteral("Aportación mínima de los &socios (%)"), m_aportacionMinima},
        {QStringLiteral("&Años a calcular"), m_anos},
        {QStringLiteral("Decimales para las &unidades"), m_decUnidades},
        {QStringLiteral("Decimales para los i&mportes"), m_decMoneda},
    };
    for (int i = 0; i < rows.size(); ++i) {
        auto *l = new QLabel(rows.at(i).first, tab);
        l->setBuddy(rows.at(i).second);
        grid->addWidget(l, i, 0);
        grid->addWidget(rows.at(i).second, i, 1);
        const QWidget *editor = rows.at(i).second;
        // Only the discount rate and the two minimums get a side note; other rows leave column 2
        // empty.
        const QString aside = editor == m_descuento ? QStringLiteral("(Para el VAN del análisis de viabilidad)")
                              : editor == m_coberturaMinima || editor == m_aportacionMinima
                                  ? QStringLiteral("(Para el diagnóstico del plan)")
                                  : QString();
        if (!aside.isEmpty()) {
            QLabel *n = note(aside, tab);
            n->setWordWrap(false);
            grid->addWidget(n, i, 2);
        }
    }
    grid->setColumnStretch(2, 1);
    lay->addLayout(grid);

    m_simbolo = new QCheckBox(QStringLiteral("Añadir símbolo de moneda") + QStringLiteral(" (")
                                  + variantLocale(m_dtm.country()).currencySymbol() + QStringLiteral(")"),
                              tab);
    m_simbolo->setObjectName(QStringLiteral("SimboloMoneda"));
    m_devIva = new QCheckBox(QStringLiteral("Devolución mensual de IVA"), tab);
    m_devIva->setObjectName(QStringLiteral("DevMensualIVA"));
    m_binder->bindCheck(m_simbolo, QStringLiteral("SimboloMoneda"));
    m_binder->bindCheck(m_devIva, QStringLiteral("DevMensualIVA"));
    lay->addWidget(m_simbolo);
    lay->addWidget(m_devIva);

    auto *sales = new QGroupBox(QStringLiteral("Introducción de las ventas"), tab);
    auto *sl = new QHBoxLayout(sales);
    m_ventas1 = new QRadioButton(QStringLiteral("Solo el primer año"), sales);
    m_ventas5 = new QRadioButton(QStringLiteral("Detallar cada año"), sales);
    sl->addWidget(m_ventas1);
    sl->addWidget(m_ventas5);
    sl->addStretch(1);
    // The two radio buttons write "1" or "5" into VentasPor.
    m_binder->bindChoice({m_ventas1, m_ventas5}, QStringLiteral("VentasPor"), {QStringLiteral("1"), QStringLiteral("5")});
    lay->addWidget(sales);
    lay->addStretch(1);
    return tab;
}

QWidget *TfrmProperties::makeStaffTab()
{
    auto *tab = new QWidget;
    auto *lay = new QVBoxLayout(tab);
    m_personalAnual = new QCheckBox(QStringLiteral("Especificar el número de empleados cada año"), tab);
    m_personalAnual->setObjectName(QStringLiteral("PersonalAnual"));
    m_binder->bindCheck(m_personalAnual, QStringLiteral("PersonalAnual"));
    lay->addWidget(m_personalAnual);
    auto *grid = new QGridLayout;
    m_pagas = numberEditor(0, QStringLiteral("PagasExtra"), QStringLiteral("Número de pagas extra al año"));
    m_ss = numberEditor(2, QStringLiteral("SSEmpresa"), QStringLiteral("Seguridad Social"));
    m_irpf = numberEditor(2, QStringLiteral("IRPF"), QStringLiteral("IRPF"));
    m_evolSueldos = numberEditor(2, QStringLiteral("EvoluciónSueldos"), QStringLiteral("Evolución de sueldos anual"));
    struct Row
    {
        QString caption;
        SpinField *editor;
        QString note;
    };
    const QList<Row> rows = {
        {QStringLiteral("Número de &pagas extra al año"), m_pagas, {}},
        {QStringLiteral("&Seguridad Social (%)"), m_ss, QStringLiteral("(Se usa si no la indica en posiciones del personal)")},
        {QStringLiteral("&IRPF (%)"), m_irpf, QStringLiteral("(Se usa si no lo indica en posiciones del personal)")},
        {QStringLiteral("&Evolución de sueldos anual (%)"), m_evolSueldos, {}},
    };
    // With the Mexican rules social security and withholding are amounts of each position:
    // the company's rates are never used, so they are not offered.
    const bool mexico = m_dtm.country() == Country::MX;
    int r = 0;
    for (const Row &row : rows) {
        auto *l = new QLabel(row.caption, tab);
        l->setBuddy(row.editor);
        QLabel *n = row.note.isEmpty() ? nullptr : note(row.note, tab);
        // Under the Mexican rules, the social security and IRPF rows are built and bound but
        // hidden, together with their notes.
        const bool hidden = mexico && (row.editor == m_ss || row.editor == m_irpf);
        grid->addWidget(l, r, 0);
        grid->addWidget(row.editor, r, 1);
        if (n)
            grid->addWidget(n, r, 2);
        // A row without a note has a null pointer there, which the w check skips.
        for (QWidget *w : {static_cast<QWidget *>(l), static_cast<QWidget *>(row.editor), static_cast<QWidget *>(n)})
            if (w && hidden)
                w->setVisible(false);
        ++r;
    }
    grid->setColumnStretch(2, 1);
    lay->addLayout(grid);
    lay->addStretch(1);
    return tab;
}

// Returns the editor without a parent; makeDesignTab reparents it. The bar is a separate tool
// window owned by the dialog. It is shown without activation and does not accept focus, so typing
// stays in the editor. It starts hidden, and onFocusChanged shows it.
TRichEdit *TfrmProperties::makeEditor(const QString &name, TRichEditControl *&control, TRichEditActions *&actions, QToolBar *&bar)
{
    auto *editor = new TRichEdit;
    editor->setObjectName(name);
    editor->setFixedHeight(90);
    editor->setTabChangesFocus(true);
    control = new TRichEditControl(*editor, m_ctx.tables, editor);
    actions = new TRichEditActions(*editor, editor);
    bar = new QToolBar(QStringLiteral("Formato"), this);
    bar->setObjectName(QStringLiteral("Formato") + name);
    bar->setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    bar->setAttribute(Qt::WA_ShowWithoutActivating);
    bar->setWindowTitle(QStringLiteral("Formato"));
    bar->setIconSize(QSize(16, 16));
    actions->fillHeaderFooterBar(*bar);
    bar->adjustSize();
    bar->hide();
    return editor;
}

QWidget *TfrmProperties::makeDesignTab()
{
    auto *tab = new QWidget;
    auto *lay = new QVBoxLayout(tab);
    m_header = makeEditor(QStringLiteral("Encabezado"), m_headerControl, m_headerActions, m_headerBar);
    m_footer = makeEditor(QStringLiteral("Pie"), m_footerControl, m_footerActions, m_footerBar);
    m_header->setParent(tab);
    m_footer->setParent(tab);
    m_headerLabel = new QLabel(QStringLiteral("Encabezado de &página"), tab);
    m_headerLabel->setBuddy(m_header);
    m_footerLabel = new QLabel(QStringLiteral("Pie de pá&gina"), tab);
    m_footerLabel->setBuddy(m_footer);
    lay->addWidget(m_headerLabel);
    lay->addWidget(m_header);
    lay->addWidget(m_footerLabel);
    lay->addWidget(m_footer);
    m_autoEnc = new QCheckBox(QStringLiteral("Encabezado y pie de página au&tomáticos"), tab);
    m_autoEnc->setObjectName(QStringLiteral("AutoEnc"));
    m_indice = new QCheckBox(QStringLiteral("Índice de &contenidos"), tab);
    m_indice->setObjectName(QStringLiteral("Indice"));
    m_figuras = new QCheckBox(QStringLiteral("Índice de &figuras"), tab);
    m_figuras->setObjectName(QStringLiteral("Figuras"));
    m_lineas = new QCheckBox(QStringLiteral("Incluir &líneas de separación"), tab);
    m_lineas->setObjectName(QStringLiteral("Lineas"));
    m_binder->bindCheck(m_autoEnc, QStringLiteral("AutoEnc"));
    m_binder->bindCheck(m_indice, QStringLiteral("Indice"));
    m_binder->bindCheck(m_figuras, QStringLiteral("Figuras"));
    m_binder->bindCheck(m_lineas, QStringLiteral("Líneas"));
    auto *checks = new QGridLayout;
    checks->addWidget(m_autoEnc, 0, 0);
    checks->addWidget(m_lineas, 0, 1);
    checks->addWidget(m_indice, 1, 0);
    checks->addWidget(m_figuras, 1, 1);
    lay->addLayout(checks);
    lay->addStretch(1);
    // Ticking automatic header and footer disables both editors and hides their bars.
    connect(m_autoEnc, &QCheckBox::toggled, this, &TfrmProperties::updateHeaderFooterEnabled);
    return tab;
}

void TfrmProperties::loadMargins()
{
    const PlanTable &e = *m_dtm.tblEmpresa;
    // Margins are read straight from the record, not through the binder; saveAll writes them back
    // the same way.
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(e.field(QString::fromLatin1(MarginFields[i])).asInt());
}

void TfrmProperties::revealControl(QWidget *control)
{
    // Switches to the first tab that contains the control; a control in no tab leaves the current
    // tab as it is.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->isAncestorOf(control)) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
}

void TfrmProperties::yearsChosen(int index)
{
    // With 5 years stored, choosing index 0 (3 years) warns and choosing index 2 (5 years) does
    // not. Index -1 from a cleared combo is ignored. The record still holds the old value here
    // because this slot runs before the binder's.
    const int chosen = index + 3;
    if (index >= 0 && chosen < m_dtm.tblEmpresa->field(QStringLiteral("AñosPlan")).asInt())
        m_ctx.messages->MessageBoxText(QStringLiteral("Si disminuye el número de años a calcular podría perder parte de los "
                                                      "datos introducidos"),
                                       QStringLiteral("Años del plan"), BoxIcon::Warning);
}

void TfrmProperties::selectKind(int index)
{
    if (index >= 0)
        showKindFont();
}

void TfrmProperties::showKindFont()
{
    // No selected row gives kind 0, and nothing is shown.
    const int kind = m_kinds->currentRow() + 1;
    if (kind < 1)
        return;
    // A kind that was never loaded yields a default description from value().
    const FontDescription f = m_fonts.value(kind);
    QFont shown = planFont(f);
    // The sample keeps its box: very large sizes are shown at most at 28 points.
    if (shown.pointSizeF() > 28)
        shown.setPointSizeF(28);
    m_sample->setFont(shown);
    QPalette p = m_sample->palette();
    p.setColor(QPalette::WindowText, planColor(f.color));
    m_sample->setPalette(p);
    // The tooltip gives the stored size, since the size shown in the sample may be capped.
    m_sample->setToolTip(QStringLiteral("%1, %2 puntos").arg(f.name).arg(f.size));
}

void TfrmProperties::changeFont()
{
    const int kind = m_kinds->currentRow() + 1;
    if (kind < 1)
        return;
    const FontDescription current = m_fonts.value(kind);
    const std::optional<QFont> chosen = askFont(planFont(current));
    if (!chosen)
        return;
    // The chosen font keeps the kind's current colour; only the colour button changes that.
    m_fonts.insert(kind, toFontDescription(*chosen, planColor(current.color)));
    showKindFont();
    // Only the header and footer kind affects the editors on this dialog; other kinds wait in
    // m_fonts for saveAll.
    if (kind == HeaderFooterKind)
        applyHeaderFooterFont();
}

void TfrmProperties::changeFontColor()
{
    const int kind = m_kinds->currentRow() + 1;
    if (kind < 1)
        return;
    FontDescription f = m_fonts.value(kind);
    const std::optional<QColor> chosen = askColor(planColor(f.color));
    if (!chosen)
        return;
    f.color = toPlanColor(*chosen);
    m_fonts.insert(kind, f);
    showKindFont();
    if (kind == HeaderFooterKind)
        applyHeaderFooterFont();
}

// Text without a font of its own in the header and footer is written in their text kind.
void TfrmProperties::applyHeaderFooterFont()
{
    // Uses the edited copy in m_fonts, not the stored one, so a change shows in the editors before
    // it is saved.
    const FontDescription f = m_fonts.value(HeaderFooterKind);
    for (TRichEdit *editor : {m_header, m_footer}) {
        editor->document()->setDefaultFont(planFont(f));
        QPalette p = editor->palette();
        p.setColor(QPalette::Text, planColor(f.color));
        editor->setPalette(p);
    }
}

void TfrmProperties::updateHeaderFooterEnabled()
{
    const bool own = !m_autoEnc->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_headerLabel), static_cast<QWidget *>(m_header),
                       static_cast<QWidget *>(m_footerLabel), static_cast<QWidget *>(m_footer)})
        w->setEnabled(own);
    // The bars are hidden as well. A disabled editor cannot take focus, so onFocusChanged does not
    // bring them back while automatic header and footer is on.
    if (!own) {
        m_headerBar->hide();
        m_footerBar->hide();
    }
}

void TfrmProperties::placeFormatBar(QToolBar *bar)
{
    // Puts the bar's top-left corner just right of the dialog's frame, level with its top.
    const QRect frame = frameGeometry();
    bar->adjustSize();
    bar->move(frame.right() + 1, frame.top());
}

void TfrmProperties::onFocusChanged(QWidget *, QWidget *now)
{
    // Focus going to no widget, as when the application is deactivated, leaves the bars as they
    // are.
    if (!now)
        return;
    // Entering an editor brings its "Formato" bar beside the dialog; going to another control
    // of the dialog puts it away. Focus that leaves the dialog (a colour dialog opened from the
    // bar) keeps it.
    QToolBar *wanted = nullptr;
    // Focus on the editor itself or on any widget inside it counts as entering it.
    if (now == m_header || m_header->isAncestorOf(now))
        wanted = m_headerBar;
    else if (now == m_footer || m_footer->isAncestorOf(now))
        wanted = m_footerBar;
    else if (now->window() != this)
        return;
    for (QToolBar *bar : {m_headerBar, m_footerBar}) {
        if (bar == wanted) {
            placeFormatBar(bar);
            bar->show();
        } else {
            bar->hide();
        }
    }
}

void TfrmProperties::showEvent(QShowEvent *event)
{
    TfrmDialog::showEvent(event);
    // The name field gets focus each time the dialog is shown.
    m_nombre->setFocus();
}

void TfrmProperties::moveEvent(QMoveEvent *event)
{
    TfrmDialog::moveEvent(event);
    // A visible bar follows the dialog when the dialog is moved.
    for (QToolBar *bar : {m_headerBar, m_footerBar})
        if (bar->isVisible())
            placeFormatBar(bar);
}

// Writes what the dialog holds into the plan and posts it; false, with the dialog on the tab
// to mend, when a value or the post is refused.
bool TfrmProperties::saveAll()
{
    PlanTable &e = *m_dtm.tblEmpresa;
    // If the binder's commit or its required-field check fails, saveAll stops before writing
    // margins or documents.
    if (!m_binder->commit() || !m_binder->checkRequired())
        return false;
    QString failure;
    try {
        if (!e.isEditing())
            e.edit();
        for (int i = 0; i < 4; ++i)
            e.field(QString::fromLatin1(MarginFields[i])).setValue(m_margins[i]->value());
        // A header or footer is written only if it was edited since loading and is not read-only;
        // otherwise its field keeps the stored document.
        for (auto [editor, field] : {std::pair{m_header, "Encabezado"}, std::pair{m_footer, "Pie"}}) {
            if (editor->document()->isModified() && !editor->isReadOnly())
                e.field(QString::fromLatin1(field)).setValue(writeDocument(*editor->document()));
        }
        e.post();
    } catch (const SilentAbort &) {
        // SilentAbort carries no text of its own; the reason is taken from what the message line
        // already shows.
        failure = messageLine()->text();
    } catch (const Error &ex) {
        failure = ex.message();
    }
    // A record still in edit state means the post did not happen. A non-empty failure is warned
    // only if the message line does not already show it. The first empty required control is
    // brought into view and focused, and the dialog stays open.
    if (e.isEditing()) {
        if (!failure.isEmpty() && messageLine()->text() != failure)
            m_ctx.messages->Warn(failure);
        if (QWidget *missing = m_binder->firstEmptyRequired()) {
            revealControl(missing);
            missing->setFocus();
        }
        return false;
    }
    // Modified flags are cleared only after a successful post.
    for (TRichEdit *editor : {m_header, m_footer})
        editor->document()->setModified(false);
    // The fonts of the text kinds: the dialog's own record of what changed.
    if (TFontManager *fonts = m_dtm.FontManager()) {
        bool changed = false;
        for (int kind = 1; kind <= HeaderFooterKind; ++kind) {
            // If only the titles kind changed, only kind 2 is saved and the plan is marked
            // modified; identical fonts leave the plan's modified flag untouched.
            if (m_fonts.value(kind) != m_storedFonts.value(kind)) {
                fonts->SaveFont(kind, m_fonts.value(kind));
                changed = true;
            }
        }
        // The stored copy is updated, so a later save compares against what was just written.
        m_storedFonts = m_fonts;
        if (changed)
            m_dtm.SetModified(true);
    }
    return true;
}

void TfrmProperties::accept()
{
    // The wait cursor and status text are reset on both the failure path and the success path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_ctx.status)
        m_ctx.status->SetStatusText(QStringLiteral("Actualizando datos..."));
    bool saved = false;
    {
        // Everything "Aceptar" writes is one change to undo.
        HistoryStepScope step(m_dtm.context(), QStringLiteral("propiedades del plan"));
        // If saveAll throws, runGuarded leaves saved false.
        runGuarded(*m_ctx.messages, [&] { saved = saveAll(); });
    }
    if (!saved) {
        QApplication::restoreOverrideCursor();
        if (m_ctx.status)
            m_ctx.status->SetReady();
        // Returning without the base accept keeps the dialog open, with the record still in edit
        // state for another try.
        return;
    }
    const PlanTable &e = *m_dtm.tblEmpresa;
    runGuarded(*m_ctx.messages, [&] {
        // Every result table has a column per plan month: a new number of years rebuilds them.
        if (m_ctx.tables && m_dtm.AnosPlan() != m_yearsAtStart) {
            // The tables are freed, created again and refreshed, in that order, so that the new
            // columns are filled.
            m_ctx.tables->FreeTables();
            m_ctx.tables->CreateTables();
            m_ctx.tables->Refresh();
        }
        // The evolution grids caption their rows with calendar years.
        if (e.field(QStringLiteral("Año")).asInt() != m_startYearAtStart) {
            for (PlanTable *t : {m_dtm.tblEvolucionPrecio, m_dtm.tblEvolPersonal, m_dtm.tblEvolucionVenta, m_dtm.tblEvolucionGasto})
                t->refresh();
        }
    });
    if (m_ctx.status)
        m_ctx.status->SetReady();
    QApplication::restoreOverrideCursor();
    TfrmDialog::accept();
}

void TfrmProperties::done(int result)
{
    // Whatever closes the dialog without "Aceptar" discards what the controls wrote.
    PlanTable &e = *m_dtm.tblEmpresa;
    // Only a record still in edit state is cancelled; after a successful "Aceptar" it has already
    // been posted, so there is nothing to cancel.
    if (e.isEditing()) {
        try {
            e.cancel();
        } catch (const std::exception &) {
            // Cancelling only drops the edit buffer.
        }
    }
    // The bars are top-level tool windows, so they are hidden here explicitly whatever the result.
    m_headerBar->hide();
    m_footerBar->hide();
    TfrmDialog::done(result);
}

} // namespace veltaro
