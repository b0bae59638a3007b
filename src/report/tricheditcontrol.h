#pragma once

#include "documentformat.h"
#include "linkeditems.h"

#include <QObject>

class QTextEdit;

namespace veltaro {

class Field;
class TResultTable;
class TTablesMgr;

// Loads, saves and refreshes the rich-text document of one editor: a chapter's text, or the
// page header or footer of the plan. The document is stored in Veltaro's document format
// (documentformat.h) in a blob field; its linked tables and charts are drawn afresh from the
// tables manager.
//
// A refresh is not an edit of the user: it leaves the editor's modified mark as it was, is not
// undone by Undo, and keeps the caret where it was.
class TRichEditControl : public QObject
{
    Q_OBJECT

public:
    TRichEditControl(QTextEdit &editor, TTablesMgr *tables, QObject *parent = nullptr);

    QTextEdit &editor() const { return m_editor; }
    TTablesMgr *tables() const { return m_tables; }
    void setTables(TTablesMgr *tables) { m_tables = tables; }

    // Reads the field's bytes into the editor. A value that cannot be read gives an empty
    // editor; the result says why (LastLoad). A value written by a later release also makes
    // the editor read-only, so that saving cannot overwrite it.
    DocumentReadResult LoadFromField(const Field &field);
    // The same from a stored value (empty: an empty document).
    DocumentReadResult LoadFromBytes(const QByteArray &stored);
    // Writes the whole document into the field of the table's current record (put in edit and
    // posted). A refusal of the post reaches the caller.
    void SaveToField(Field &field);
    const DocumentReadResult &LastLoad() const { return m_lastLoad; }

    // Draws every linked item again (linkeditems.h); either list may be absent.
    RefreshSummary RefreshLinkedItems(QList<LinkedCaption> *tables = nullptr, QList<LinkedCaption> *charts = nullptr);
    // Draws the linked items again when the formatting of one of their tables or charts changed
    // since they were drawn; true when it did.
    bool RefreshIfFormatChanged();

    // Inserts the table or its chart at the caret as a linked item.
    void insertTable(TResultTable &table);
    void insertChart(TResultTable &table);

    // True while the control itself changes the document (a load or a refresh): whoever
    // follows the editor's changes ignores them.
    bool isUpdating() const { return m_updating > 0; }

private:
    // Runs a change of the program on the document: no undo step, the modified mark and the
    // caret as they were, one repaint at the end.
    void programChange(const std::function<void()> &change);

    QTextEdit &m_editor;
    TTablesMgr *m_tables;
    DocumentReadResult m_lastLoad;
    int m_updating = 0;
};

} // namespace veltaro
