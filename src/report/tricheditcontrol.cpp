/*
 * Ties one QTextEdit to a stored document. Loading reads bytes into the editor's document and
 * saving writes the whole document into a field and posts its record. Refreshes of linked tables
 * and charts run through programChange, so they leave no undo step and keep the modified mark and
 * the caret. m_updating is a counter rather than a flag, raised around loads and program changes,
 * so isUpdating stays true through nested changes.
 */
#include "tricheditcontrol.h"

#include "plantable.h"
#include "ttablesmgr.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace veltaro {

TRichEditControl::TRichEditControl(QTextEdit &editor, TTablesMgr *tables, QObject *parent)
    : QObject(parent), m_editor(editor), m_tables(tables)
{
    // The editor's document is prepared once here, before any load can reach it.
    prepareDocument(*editor.document());
}

DocumentReadResult TRichEditControl::LoadFromField(const Field &field)
{
    return LoadFromBytes(field.asBytes());
}

DocumentReadResult TRichEditControl::LoadFromBytes(const QByteArray &stored)
{
    ++m_updating;
    m_lastLoad = readDocument(stored, *m_editor.document());
    // Only TooNew makes the editor read-only; any other status, including a later successful load,
    // makes it editable again.
    m_editor.setReadOnly(m_lastLoad.status == DocumentReadResult::Status::TooNew);
    m_editor.moveCursor(QTextCursor::Start);
    --m_updating;
    return m_lastLoad;
}

void TRichEditControl::SaveToField(Field &field)
{
    const QByteArray bytes = writeDocument(*m_editor.document());
    PlanTable &table = *field.table();
    // The record is put in edit before the value is set. On any exception it is cancelled if still
    // editing, so it is not left half-edited, and the error is rethrown.
    table.edit();
    try {
        field.setValue(bytes);
        table.post();
    } catch (...) {
        if (table.isEditing())
            table.cancel();
        throw;
    }
}

void TRichEditControl::programChange(const std::function<void()> &change)
{
    QTextDocument &doc = *m_editor.document();
    const bool modified = doc.isModified();
    const bool undo = doc.isUndoRedoEnabled();
    const QTextCursor before = m_editor.textCursor();
    const int anchor = before.anchor(), position = before.position();
    // Updates may be off already for a window being rebuilt around the editor: then the editor
    // is left to follow it (switching them on here would stop it from following for good).
    const bool suspend = m_editor.updatesEnabled();
    ++m_updating;
    if (suspend)
        m_editor.setUpdatesEnabled(false);
    // The undo steps of the user cannot survive a change they did not make: they name
    // positions that the new drawings have moved.
    doc.setUndoRedoEnabled(false);
    auto restore = [&] {
        doc.setUndoRedoEnabled(undo);
        doc.setModified(modified);
        // characterCount counts the closing paragraph separator, so the last valid position is one
        // less. For "abc" the count is 4, so last is 3, and an old position of 10 clamps to 3 when
        // the change shortened the document.
        const int last = doc.characterCount() - 1;
        QTextCursor c(&doc);
        c.setPosition(std::clamp(anchor, 0, last));
        c.setPosition(std::clamp(position, 0, last), QTextCursor::KeepAnchor);
        m_editor.setTextCursor(c);
        if (suspend)
            m_editor.setUpdatesEnabled(true);
        --m_updating;
    };
    try {
        change();
    } catch (...) {
        // restore runs on both paths, so a failing change still gives back undo, the modified
        // mark, updates and the counter.
        restore();
        throw;
    }
    restore();
}

RefreshSummary TRichEditControl::RefreshLinkedItems(QList<LinkedCaption> *tables, QList<LinkedCaption> *charts)
{
    RefreshSummary summary;
    // Without a tables manager nothing is drawn and the summary stays empty.
    if (!m_tables)
        return summary;
    programChange([&] { summary = refreshLinkedItems(*m_editor.document(), *m_tables, tables, charts); });
    return summary;
}

bool TRichEditControl::RefreshIfFormatChanged()
{
    if (!m_tables || !linkedFormatChanged(*m_editor.document(), *m_tables))
        return false;
    RefreshLinkedItems();
    return true;
}

void TRichEditControl::insertTable(TResultTable &table)
{
    QTextCursor c = m_editor.textCursor();
    // The insertion works on a copy of the cursor, which is then handed back so the caret ends
    // where the insertion left it.
    insertLinkedTable(c, table);
    m_editor.setTextCursor(c);
}

void TRichEditControl::insertChart(TResultTable &table)
{
    QTextCursor c = m_editor.textCursor();
    insertLinkedChart(c, table);
    m_editor.setTextCursor(c);
}

} // namespace veltaro
