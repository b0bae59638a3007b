#pragma once

#include "planviability.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace veltaro {

// "Escenarios y tasa de descuento": the settings of the viability analysis, as the plan stores
// them. The discount rate of the project's flows and, for the pessimistic and the optimistic
// scenario, the change of the units sold, the sale prices, the purchase costs and the staff
// and expenses, in percent of the plan as entered. Numbers are typed as the user writes them
// ("-20", "12,5", "15 %"); "Aceptar" refuses a text that is not a number or a value out of its
// range with a Spanish sentence under the fields and keeps the dialog open. "Valores por
// defecto" fills in the defaults.
class TfrmEscenarios : public QDialog
{
    Q_OBJECT

public:
    TfrmEscenarios(const ViabilitySettings &settings, Country country, QWidget *parent = nullptr);

    static constexpr int HelpTopic = 5210;
    std::function<void(int)> openHelp;

    // The settings typed, once accepted.
    const ViabilitySettings &settings() const { return m_settings; }
    // The settings the fields hold, or the sentence that refuses them.
    std::optional<ViabilitySettings> readFields(QString *problem) const;

    QLineEdit *rateField() const { return m_rate; }
    // Field of an adjustment: scenario 0 pessimistic, 1 optimistic; adjustment 0 units,
    // 1 prices, 2 costs, 3 staff and expenses.
    QLineEdit *adjustmentField(int scenario, int adjustment) const { return m_fields[size_t(scenario)][size_t(adjustment)]; }
    QLabel *messageLabel() const { return m_message; }

    void accept() override;
    void resetToDefaults();

    // A number as the user types it: Spanish or plain decimals, an optional "%" and blanks.
    static std::optional<double> parseNumber(const QString &text);

private:
    void fill(const ViabilitySettings &settings);

    ViabilitySettings m_settings;
    // The adjustments' names, in the variant's words.
    std::array<QString, 4> m_names;
    QLineEdit *m_rate;
    std::array<std::array<QLineEdit *, 4>, 2> m_fields{};
    QLabel *m_message;
};

} // namespace veltaro
