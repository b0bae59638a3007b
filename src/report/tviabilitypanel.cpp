/*
 * Adds a "Escenarios…" toolbar action to a report panel that edits the plan's viability settings
 * through the replaceable askSettings callback. The default callback opens TfrmEscenarios modally
 * with the workspace's help opener and returns nothing when cancelled. editScenarios reads the
 * current settings from the plan database, hands them to the callback and stores any accepted
 * result in the plan.
 */
#include "tviabilitypanel.h"

#include "tdtm.h"
#include "tfrmescenarios.h"
#include "usermessages.h"
#include "workspacecontext.h"
#include "viabilityscenarios.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace veltaro {

TViabilityPanel::TViabilityPanel(WorkspaceContext &ctx, QList<int> tables, QString caption)
    : TReportPanel(ctx, std::move(tables), std::move(caption))
{
    setHelpContext(TfrmEscenarios::HelpTopic);
    askSettings = [this](const ViabilitySettings &current) -> std::optional<ViabilitySettings> {
        TfrmEscenarios dialog(current, context().dtm->country(), window());
        dialog.openHelp = context().openHelp;
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.settings();
    };
    auto *scenarios = new QAction(QStringLiteral("Escenarios…"), this);
    scenarios->setObjectName(QStringLiteral("actScenarios"));
    scenarios->setToolTip(QStringLiteral("Escenarios y tasa de descuento del análisis de viabilidad"));
    scenarios->setStatusTip(scenarios->toolTip());
    connect(scenarios, &QAction::triggered, this, [this] { editScenarios(); });
    reportBar()->addSeparator();
    reportBar()->addAction(scenarios);
    // The button shows its text only, since the action has no icon.
    if (auto *button = qobject_cast<QToolButton *>(reportBar()->widgetForAction(scenarios)))
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TViabilityPanel::editScenarios()
{
    Tdtm *dtm = context().dtm;
    // Without a plan, a connection or a callback, nothing happens.
    if (!dtm || !dtm->isConnected() || !askSettings)
        return;
    auto command = [&] {
        // The dialog starts from what the plan holds; a damaged value starts from the defaults.
        ViabilitySettings current = ViabilitySettings::read(dtm->database());
        // A non-empty problem means the stored value could not be read as valid settings, so
        // everything read is dropped.
        if (!current.problem().isEmpty())
            current = ViabilitySettings();
        const std::optional<ViabilitySettings> accepted = askSettings(current);
        if (accepted)
            storeViabilitySettings(*dtm, *accepted);
    };
    // With a message sink, runGuarded reports a failure there; without one the command runs
    // unguarded.
    if (context().messages)
        runGuarded(*context().messages, command);
    else
        command();
}

} // namespace veltaro
