/*
 * Edits the plan's chapter table in a grid and renumbers the outline when a chapter is inserted or
 * deleted. A record's number is spread over three fields, and the deepest nonzero one gives its
 * level. Insert and delete both act on the current record and shift the numbers of the records
 * that follow it in table order. They run inside a transaction while the grid is suspended.
 * m_changed records that the structure changed, and done keeps the dialog open while a pending
 * edit cannot be posted.
 */
#include "tfrmchapters.h"
#include "datagrid.h"
#include "tablecontext.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {

GridColumn column(const QString &field, const QString &caption, int width, bool readOnly)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.readOnly = readOnly;
    return c;
}

// Busy cursor and suspended grid for the length of a renumbering.
class BusyTable
{
public:
    // Undone in the destructor, so the cursor and the grid come back on every way out of the
    // renumbering, including an exception.
    explicit BusyTable(PlanTable &t) : m_t(t)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_t.disableControls();
    }
    ~BusyTable()
    {
        m_t.enableControls();
        QApplication::restoreOverrideCursor();
    }

private:
    PlanTable &m_t;
};

// Edits the current record, so the caller must first locate the record to change.
void addTo(PlanTable &t, const QString &field, int delta)
{
    Field &f = t.field(field);
    t.edit();
    f.setValue(f.asInt() + delta);
    t.post();
}

} // namespace

TfrmChapters::TfrmChapters(WorkspaceContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_table(*ctx.dtm->tblCapitulo)
{
    setWindowTitle(QStringLiteral("Mantenimiento de capítulos del informe"));
    m_grid = new TDataGrid(ctx, m_table,
                           {column(QStringLiteral("CapituloTexto"), QStringLiteral("Nro."), 70, true),
                            column(QStringLiteral("Título"), QStringLiteral("Título"), 0, false)},
                           this);
    m_grid->setNavigatorVisible(false);
    m_grid->applyColumnWidths();

    m_insert = new QPushButton(QStringLiteral("&Insertar"), this);
    m_delete = new QPushButton(QStringLiteral("&Eliminar"), this);
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    connect(m_insert, &QPushButton::clicked, this, &TfrmChapters::InsertExecute);
    connect(m_delete, &QPushButton::clicked, this, [this] { DeleteExecute(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_insert->setAutoDefault(false);
    m_delete->setAutoDefault(false);
    close->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_insert);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addLayout(buttons);
    resize(520, 560);

    connect(&m_table, &PlanTable::currentChanged, this, &TfrmChapters::updateButtons);
    connect(&m_table, &PlanTable::rowsReset, this, &TfrmChapters::updateButtons);
    updateButtons();
}

TfrmChapters::~TfrmChapters() = default;

// Reads the current record. Example: 2.3.0 has level 2 and 2.0.0 has level 1.
int TfrmChapters::level(const PlanTable &t)
{
    if (t.field(QStringLiteral("SubSubCapítulo")).asInt() != 0)
        return 3;
    if (t.field(QStringLiteral("SubCapítulo")).asInt() != 0)
        return 2;
    return 1;
}

void TfrmChapters::updateButtons()
{
    const bool hasRow = !m_table.isEmpty() && m_table.recNo() >= 0;
    // A level-3 record has no deeper number to shift, so nothing can be inserted before it.
    m_insert->setEnabled(hasRow && level(m_table) <= 2);
    m_delete->setEnabled(hasRow);
}

void TfrmChapters::InsertExecute()
{
    runGuarded(*m_ctx.messages, [&] {
        // Posts a pending title edit first, so the numbers read below are the stored ones.
        m_table.checkBrowseMode();
        if (m_table.isEmpty() || level(m_table) > 2)
            return;
        BusyTable busy(m_table);
        // The whole insert, shifts included, is recorded as one history step.
        HistoryStepScope step(m_table.context(), QStringLiteral("añadir capítulo"));
        Transaction tx(m_table.context());
        const int lv = level(m_table);
        const int a = m_table.field(QStringLiteral("Capítulo")).asInt();
        const int b = m_table.field(QStringLiteral("SubCapítulo")).asInt();
        const int start = m_table.recNo();
        // The records that move down: for a sub-chapter the rest of its chapter, for a chapter
        // everything from it on. Walked from the last backwards so that numbers never collide.
        int end = start;
        if (lv == 2) {
            while (end + 1 < m_table.recordCount()
                   && m_table.valueAt(end + 1, m_table.field(QStringLiteral("Capítulo")).index()).toInt() == a)
                ++end;
        } else {
            end = m_table.recordCount() - 1;
        }
        // Keys are gathered before any edit, and each record is then located by key rather than by
        // position.
        QList<qint64> keys;
        for (int i = start; i <= end; ++i)
            keys << m_table.rowAt(i)->rowid;
        const QString field = lv == 2 ? QStringLiteral("SubCapítulo") : QStringLiteral("Capítulo");
        for (int i = int(keys.size()) - 1; i >= 0; --i) {
            m_table.locateKey(keys.at(i));
            addTo(m_table, field, 1);
        }
        // The new record takes the number that was freed, here (a, b, 0); for a chapter b is 0,
        // which gives a.0.0.
        m_table.append();
        m_table.field(QStringLiteral("Capítulo")).setValue(a);
        m_table.field(QStringLiteral("SubCapítulo")).setValue(b);
        m_table.field(QStringLiteral("SubSubCapítulo")).setValue(0);
        m_table.field(QStringLiteral("Título")).setValue(QStringLiteral("(Nuevo capítulo)"));
        m_table.post();
        tx.commit();
        m_changed = true;
    });
    updateButtons();
}

void TfrmChapters::DeleteExecute(bool ask)
{
    if (m_table.isEmpty())
        return;
    if (ask && !m_ctx.messages->AskYesNo(QStringLiteral("Eliminar capítulo"), QStringLiteral("¿Está seguro?"),
                                         QStringLiteral("Eliminará el capítulo seleccionado y todos sus subcapítulos. "
                                                        "«Deshacer» los recupera.")))
        return;
    runGuarded(*m_ctx.messages, [&] {
        // Drops a pending edit instead of posting it, because the record is about to be removed.
        m_table.cancel();
        BusyTable busy(m_table);
        Transaction tx(m_table.context());
        const int lv = level(m_table);
        const int pos = m_table.recNo();
        // After the removal the current record is the one that followed, at the same position,
        // which the checks below rely on.
        m_table.remove();
        m_changed = true;
        // The deleted record was the last: nothing follows it.
        if (pos >= m_table.recordCount()) {
            tx.commit();
            return;
        }
        // Removes the deleted record's sub-chapters, meaning the deeper records that directly
        // follow it.
        while (pos < m_table.recordCount() && level(m_table) > lv)
            m_table.remove();
        // Only a following sibling is renumbered. If a shallower record follows, as chapter 3 does
        // after the last sub-chapter of 2, nothing moves.
        if (pos < m_table.recordCount() && level(m_table) == lv) {
            const QString field = lv == 3 ? QStringLiteral("SubSubCapítulo")
                                  : lv == 2 ? QStringLiteral("SubCapítulo")
                                            : QStringLiteral("Capítulo");
            const qint64 sibling = m_table.currentKey();
            QList<qint64> keys;
            const int idx = m_table.field(field).index();
            // Shifts run forwards while the level's number is nonzero. Example: deleting 2.3 turns
            // 2.4, 2.4.1 and 2.5 into 2.3, 2.3.1 and 2.4, and the walk stops at 3.0.0. Going
            // forwards never collides, because the first number down was freed by the deletion.
            for (int i = pos; i < m_table.recordCount() && m_table.valueAt(i, idx).toInt() != 0; ++i)
                keys << m_table.rowAt(i)->rowid;
            for (qint64 key : keys) {
                m_table.locateKey(key);
                addTo(m_table, field, -1);
            }
            // Returns the selection to the record that followed the deleted one.
            m_table.locateKey(sibling);
        }
        tx.commit();
    });
    updateButtons();
}

void TfrmChapters::done(int result)
{
    // If posting fails, runGuarded reports it, the table stays in edit mode, and the dialog stays
    // open.
    runGuarded(*m_ctx.messages, [&] { m_table.checkBrowseMode(); });
    if (m_table.isEditing())
        return;
    QDialog::done(result);
}

} // namespace veltaro
