/*
 * Edits a discount rate and pessimistic and optimistic percentage adjustments for four quantities,
 * laid out in a grid of line edits in Spanish number format. fill writes settings into the fields.
 * accept reads them back through parseNumber and checks the result with the settings' own problem
 * test before storing it. Any failure shows a message and keeps the dialog open, and the defaults
 * button only refills the fields.
 */
#include "tfrmescenarios.h"

#include "glossary.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace veltaro {

namespace {

QString numberText(double value)
{
    QLocale spanish(QLocale::Spanish, QLocale::Spain);
    spanish.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to 10 significant digits with a decimal comma and no grouping: 12.5 is shown as "12,5"
    // and 1000 as "1000".
    return spanish.toString(value, 'g', 10);
}

// Index k follows the order of m_names: 0 units, 1 prices, 2 costs, and any other index means
// staff and expenses.
double &adjustmentOf(ScenarioAdjustments &a, int k)
{
    switch (k) {
    case 0:
        return a.units;
    case 1:
        return a.prices;
    case 2:
        return a.costs;
    default:
        return a.staffAndExpenses;
    }
}

} // namespace

TfrmEscenarios::TfrmEscenarios(const ViabilitySettings &settings, Country country, QWidget *parent)
    : QDialog(parent), m_settings(settings),
      m_names{QStringLiteral("Unidades vendidas"), QStringLiteral("Precios de venta"), term(Term::PurchaseCosts, country),
              QStringLiteral("Personal y gastos")}
{
    setWindowTitle(QStringLiteral("Escenarios y tasa de descuento"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Cada escenario recalcula el plan con estos cambios, en % de lo previsto. "
                                            "Los datos del plan no se modifican."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Tasa de descuento (% anual)"), this), 0, 0);
    m_rate = new QLineEdit(this);
    m_rate->setObjectName(QStringLiteral("edtTasaDescuento"));
    grid->addWidget(m_rate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("<b>Pesimista (%)</b>"), this), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("<b>Optimista (%)</b>"), this), 1, 2);
    for (int k = 0; k < 4; ++k) {
        grid->addWidget(new QLabel(m_names[size_t(k)], this), k + 2, 0);
        for (int s = 0; s < 2; ++s) {
            auto *field = new QLineEdit(this);
            // Names follow "edt<scenario>_<quantity>", with 0 for pessimistic and 1 for
            // optimistic.
            field->setObjectName(QStringLiteral("edt%1_%2").arg(s).arg(k));
            field->setAlignment(Qt::AlignRight);
            grid->addWidget(field, k + 2, s + 1);
            m_fields[size_t(s)][size_t(k)] = field;
        }
    }
    m_rate->setAlignment(Qt::AlignRight);
    layout->addLayout(grid);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMensaje"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(m_message);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Ayuda"));
    QPushButton *defaults = buttons->addButton(QStringLiteral("Valores por defecto"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("btnDefectos"));
    connect(defaults, &QPushButton::clicked, this, &TfrmEscenarios::resetToDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEscenarios::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmEscenarios::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (openHelp)
            openHelp(HelpTopic);
    });
    layout->addWidget(buttons);
    setMinimumWidth(460);
    fill(settings);
}

void TfrmEscenarios::fill(const ViabilitySettings &settings)
{
    m_rate->setText(numberText(settings.discountRate));
    for (int s = 0; s < 2; ++s) {
        // Copied because adjustmentOf needs a non-const reference.
        ScenarioAdjustments a = s == 0 ? settings.pessimistic : settings.optimistic;
        for (int k = 0; k < 4; ++k)
            m_fields[size_t(s)][size_t(k)]->setText(numberText(adjustmentOf(a, k)));
    }
    m_message->clear();
}

// Only the fields change; the stored settings stay as they were until the dialog is accepted.
void TfrmEscenarios::resetToDefaults()
{
    fill(ViabilitySettings());
}

// Examples: "-12,5 %" gives -12.5, "1.000,5" gives 1000.5, "1.000" gives 1000 and "1.5" gives 1.5.
// An empty text, anything left over that does not parse, and infinity or NaN give no value.
std::optional<double> TfrmEscenarios::parseNumber(const QString &text)
{
    QString t = text.trimmed();
    if (t.endsWith(u'%'))
        t.chop(1);
    t = t.trimmed().remove(u' ');
    if (t.isEmpty())
        return std::nullopt;
    // A comma is the decimal separator and points group thousands ("1.000,5"); without a comma
    // a point is a decimal point ("12.5") unless it groups thousands ("1.000").
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+$"));
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    else if (grouped.match(t).hasMatch())
        t = t.remove(u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads the fields in order and stops at the first one that does not parse, naming it in
// `problem`; a settings object whose problem check fails is also refused.
std::optional<ViabilitySettings> TfrmEscenarios::readFields(QString *problem) const
{
    ViabilitySettings s;
    const std::optional<double> rate = parseNumber(m_rate->text());
    if (!rate) {
        *problem = QStringLiteral("«%1» no es un número válido para la tasa de descuento.").arg(m_rate->text());
        return std::nullopt;
    }
    s.discountRate = *rate;
    for (int sc = 0; sc < 2; ++sc) {
        const Scenario scenario = sc == 0 ? Scenario::Pessimistic : Scenario::Optimistic;
        ScenarioAdjustments &a = sc == 0 ? s.pessimistic : s.optimistic;
        for (int k = 0; k < 4; ++k) {
            const QLineEdit *field = m_fields[size_t(sc)][size_t(k)];
            const std::optional<double> value = parseNumber(field->text());
            if (!value) {
                *problem = QStringLiteral("«%1» no es un número válido para «%2» del escenario %3.")
                               .arg(field->text(), m_names[size_t(k)], scenarioName(scenario).toLower());
                return std::nullopt;
            }
            adjustmentOf(a, k) = *value;
        }
    }
    if (const QString p = s.problem(); !p.isEmpty()) {
        *problem = p;
        return std::nullopt;
    }
    return s;
}

void TfrmEscenarios::accept()
{
    QString problem;
    const std::optional<ViabilitySettings> s = readFields(&problem);
    // On failure the stored settings are untouched, and the dialog stays open showing the reason.
    if (!s) {
        m_message->setText(problem);
        return;
    }
    m_settings = *s;
    QDialog::accept();
}

} // namespace veltaro
