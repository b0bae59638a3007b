/*
 * Implements undo and redo for PlanUndo. Both go through apply, which drops pending table edits
 * and takes the next history step. It then replays that step's changeset in one transaction with
 * recording paused. On failure the transaction rolls back, the history is emptied and a Refusal is
 * thrown. On success the open tables reread the affected rows, results are recalculated, and a
 * callback registered before commit advances the history.
 */
#include "planundo.h"

#include "changenotices.h"
#include "changeset.h"
#include "tdtm.h"

namespace veltaro {

namespace {

// Builds the Spanish text carried by Refusal. The verb follows the direction. A Constraint failure
// gets its own reason, and any other failure is described as a change the history does not record.
QString refusalText(ApplyFailure failure, bool backwards, const QString &name)
{
    const QString verb = backwards ? QStringLiteral("deshacer") : QStringLiteral("rehacer");
    const QString why = failure == ApplyFailure::Constraint
        ? QStringLiteral("el plan quedaría con datos que no admite")
        : QStringLiteral("el plan ha cambiado de una forma que el historial de cambios no recoge");
    return QStringLiteral("No se puede %1 «%2»: %3. El plan sigue como estaba y el historial de cambios se ha vaciado.")
        .arg(verb, name, why);
}

} // namespace

PlanUndo::PlanUndo(Tdtm &dtm) : m_dtm(dtm) {}

bool PlanUndo::canUndo() const
{
    return m_dtm.context().history().canUndo();
}

bool PlanUndo::canRedo() const
{
    return m_dtm.context().history().canRedo();
}

QString PlanUndo::undoName() const
{
    return canUndo() ? m_dtm.context().history().nextUndo().name : QString();
}

QString PlanUndo::redoName() const
{
    return canRedo() ? m_dtm.context().history().nextRedo().name : QString();
}

void PlanUndo::undo()
{
    apply(true);
}

void PlanUndo::redo()
{
    apply(false);
}

void PlanUndo::apply(bool backwards)
{
    TableContext &context = m_dtm.context();
    PlanHistory &history = context.history();
    // With no step in that direction, the call returns quietly and throws nothing.
    if (backwards ? !history.canUndo() : !history.canRedo())
        return;
    if (context.inTransaction())
        throw Error(QStringLiteral("No se puede deshacer ni rehacer mientras se guarda un cambio."));
    // Pending edits are cancelled before the rows they show are replaced.
    for (PlanTable *t : m_dtm.tables())
        if (t->isEditing())
            t->cancel();

    const HistoryStep step = backwards ? history.nextUndo() : history.nextRedo();
    // The summary is read from the database before the changeset runs. For undo it is inverted, so
    // it describes what the undo does.
    ChangeSummary summary = ChangeSummary::of(step.changeset, m_dtm.database());
    if (backwards)
        summary = summary.inverted();

    RecordingPaused paused(context);
    Transaction tx(context);
    const ApplyFailure failure = applyChangeset(m_dtm.database(), step.changeset, backwards);
    // The rollback comes first, so the plan stays as it was. Then the history is emptied and
    // historyChanged is emitted before the Refusal leaves, so listeners already see nothing to
    // undo or redo.
    if (failure != ApplyFailure::None) {
        tx.rollback();
        history.clear();
        Q_EMIT m_dtm.historyChanged();
        throw Refusal(refusalText(failure, backwards, step.name));
    }
    bringIntoTables(summary);
    // The history moves first, so that whoever is told of the change reads the new state of
    // undo and redo.
    context.afterCommit(nullptr, [this, backwards] {
        PlanHistory &h = m_dtm.context().history();
        backwards ? h.undone() : h.redone();
        m_dtm.SetModified(!h.atSaved());
        Q_EMIT m_dtm.historyChanged();
    });
    tellChanged(summary);
    tx.commit();
}

// Each open table rereads the touched rows. For example, 10 changed keys go through refreshRows
// and 300 cause a full refresh. Tables that are not found or not open are skipped.
void PlanUndo::bringIntoTables(const ChangeSummary &summary)
{
    for (const TableRowChanges &changes : summary.tables()) {
        PlanTable *table = m_dtm.table(changes.table);
        if (!table || !table->isOpen())
            continue;
        const QList<qint64> keys = changes.keys();
        // Many rows at once are read again faster as a whole.
        if (keys.size() > 256)
            table->refresh();
        else
            table->refreshRows(keys);
    }
}

void PlanUndo::tellChanged(const ChangeSummary &summary)
{
    bool finance = false;
    for (const TableRowChanges &changes : summary.tables()) {
        if (PlanTable *table = m_dtm.table(changes.table)) {
            m_dtm.ResultsChanged(*table);
            // The per-loan and per-investment result tables follow the rows.
            finance = finance || table == m_dtm.tblFinanciacion || table == m_dtm.tblInversion;
        }
    }
    // RebuildFinanceTables runs at most once, after every changed table has been reported.
    if (finance)
        m_dtm.RebuildFinanceTables();
    m_dtm.notices().noteCommitted(summary);
}

} // namespace veltaro
