/*
 * Keeps one shared find-and-replace dialog in a guarded pointer and searches the chapter editors
 * that the workspace hooks hand out. Each of the two tab pages has its own text and option
 * controls, and syncPages copies them into each other, so either page reads the same settings.
 * Find picks the starting chapter and searches from its beginning, FindNext goes on from the
 * caret, and both run through search, which walks the chapters in the order chapterIds returns.
 * Replace and ReplaceAll edit the editors' documents directly, and setFound with updateButtons
 * keeps the buttons in step with the last result.
 */
#include "tfrmbuscar.h"

#include "trichedit.h"
#include "tricheditpanel.h"
#include "tspellhighlighter.h"
#include "workspacecontext.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// Null before first use and again after the dialog deletes itself on close, because QPointer
// clears itself; open and current both test it.
QPointer<TfrmBuscar> theDialog;

} // namespace

TfrmBuscar &TfrmBuscar::open(WorkspaceContext &ctx, int chapterOnShow, QWidget *parent)
{
    // An open dialog is reused, so its page, text and options stay as the user left them.
    if (!theDialog) {
        theDialog = new TfrmBuscar(ctx, parent);
        theDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Every open resets the position to the chapter given, even when the dialog was already shown.
    theDialog->setPosition(chapterOnShow);
    theDialog->show();
    theDialog->raise();
    theDialog->activateWindow();
    return *theDialog;
}

TfrmBuscar *TfrmBuscar::current()
{
    return theDialog;
}

TfrmBuscar::TfrmBuscar(WorkspaceContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Buscar"));
    setModal(false);
    m_pages = new QTabWidget(this);
    // One loop builds both pages, so index 0 of each control array belongs to "Buscar" and index 1
    // to "Reemplazar"; only page 1 gets the replace field and its two buttons.
    for (int p = 0; p < 2; ++p) {
        auto *page = new QWidget(m_pages);
        m_text[p] = new QLineEdit(page);
        m_whole[p] = new QCheckBox(QStringLiteral("&Solo palabras completas"), page);
        m_case[p] = new QCheckBox(QStringLiteral("&Coincidir mayúsculas y minúsculas"), page);
        m_all[p] = new QCheckBox(QStringLiteral("&En todos los capítulos"), page);
        m_find[p] = new QPushButton(QStringLiteral("&Buscar"), page);
        m_next[p] = new QPushButton(QStringLiteral("B&uscar siguiente"), page);
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("Texto a buscar:"), m_text[p]);
        if (p == 1) {
            m_replace = new QLineEdit(page);
            form->addRow(QStringLiteral("Reemplazar con:"), m_replace);
        }
        auto *options = new QVBoxLayout;
        options->addLayout(form);
        options->addWidget(m_whole[p]);
        options->addWidget(m_case[p]);
        options->addWidget(m_all[p]);
        options->addStretch(1);
        auto *buttons = new QVBoxLayout;
        buttons->addWidget(m_find[p]);
        buttons->addWidget(m_next[p]);
        if (p == 1) {
            m_replaceOne = new QPushButton(QStringLiteral("Reemplazar"), page);
            m_replaceAll = new QPushButton(QStringLiteral("Reemplazar todos"), page);
            buttons->addWidget(m_replaceOne);
            buttons->addWidget(m_replaceAll);
        }
        buttons->addStretch(1);
        auto *lay = new QHBoxLayout(page);
        lay->addLayout(options, 1);
        lay->addLayout(buttons);
        m_pages->addTab(page, p == 0 ? QStringLiteral("Buscar") : QStringLiteral("Reemplazar"));

        connect(m_find[p], &QPushButton::clicked, this, [this] { Find(); });
        connect(m_next[p], &QPushButton::clicked, this, [this] { FindNext(); });
        for (QCheckBox *box : {m_whole[p], m_case[p], m_all[p]})
            connect(box, &QCheckBox::toggled, this, [this, p] { syncPages(p); });
        connect(m_text[p], &QLineEdit::textChanged, this, [this, p] {
            m_replaceAllUsed = false;
            syncPages(p);
            updateButtons();
        });
    }
    // These connections come after the loop because m_replaceOne and m_replaceAll exist only after
    // its second pass.
    connect(m_replaceOne, &QPushButton::clicked, this, [this] { Replace(); });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_pages);
    lay->addWidget(close, 0, Qt::AlignRight);
    // With no text and nothing found, every button except "Cerrar" starts disabled.
    updateButtons();
}

TfrmBuscar::~TfrmBuscar() = default;

void TfrmBuscar::setPage(int p)
{
    m_pages->setCurrentIndex(p);
}

int TfrmBuscar::page() const
{
    // Any index other than 1 counts as page 0, so the arrays are always read at a valid index.
    return m_pages->currentIndex() == 1 ? 1 : 0;
}

void TfrmBuscar::syncPages(int from)
{
    // Setting the other page's controls fires their own signals, which call back here with the
    // pages swapped; the flag stops that echo from copying the values back again.
    if (m_syncing)
        return;
    m_syncing = true;
    const int to = 1 - from;
    m_text[to]->setText(m_text[from]->text());
    m_whole[to]->setChecked(m_whole[from]->isChecked());
    m_case[to]->setChecked(m_case[from]->isChecked());
    m_all[to]->setChecked(m_all[from]->isChecked());
    m_syncing = false;
}

QString TfrmBuscar::text() const
{
    return m_text[page()]->text();
}

QTextDocument::FindFlags TfrmBuscar::flags() const
{
    QTextDocument::FindFlags f;
    if (m_whole[page()]->isChecked())
        f |= QTextDocument::FindWholeWords;
    if (m_case[page()]->isChecked())
        f |= QTextDocument::FindCaseSensitively;
    return f;
}

bool TfrmBuscar::inAllChapters() const
{
    return m_all[page()]->isChecked();
}

QTextEdit *TfrmBuscar::editorOf(int chapterId) const
{
    // Chapter 0 stands for none, and the hook may be unset; both give no editor.
    if (!chapterId || !m_ctx.chapterPanel)
        return nullptr;
    auto *panel = dynamic_cast<TRichEditPanel *>(m_ctx.chapterPanel(chapterId));
    if (!panel)
        return nullptr;
    // Its text is loaded on first use, whether or not it was ever shown.
    if (!panel->Initialized())
        panel->Initialize();
    return panel->editor();
}

int TfrmBuscar::shownChapter() const
{
    const TRichEditPanel *shown = TRichEditPanel::shownPanel();
    return shown ? shown->chapterId() : 0;
}

// "From the caret" means from the end of the current selection, so a match that is already
// selected is skipped and the next one is found.
bool TfrmBuscar::searchChapter(int chapterId, bool fromCaret)
{
    QTextEdit *editor = editorOf(chapterId);
    if (!editor)
        return false;
    QTextCursor from = editor->textCursor();
    if (!fromCaret)
        from.movePosition(QTextCursor::Start);
    else
        from.setPosition(from.selectionEnd());
    const QTextCursor found = editor->document()->find(text(), from, flags());
    if (found.isNull())
        return false;
    editor->setTextCursor(found);
    return true;
}

// Within one chapter only the position is searched. Across chapters the walk runs from the
// position's chapter to the end of the list without wrapping; a position missing from the list
// starts at the first chapter's beginning. Example: ids [4, 7, 9], position 7, continuing: chapter
// 7 is searched from its caret, then 9 from its start, and chapter 4 is never reached.
bool TfrmBuscar::search(bool continuing)
{
    if (text().isEmpty())
        return false;
    m_replaceAllUsed = false;
    if (!inAllChapters()) {
        const bool found = m_position && searchChapter(m_position, continuing);
        setFound(found);
        if (found && m_ctx.showChapter)
            m_ctx.showChapter(m_position);
        return found;
    }
    // Cleared first so that the buttons show nothing found when the walk ends without a match.
    setFound(false);
    const QList<int> ids = m_ctx.chapterIds ? m_ctx.chapterIds() : QList<int>();
    qsizetype start = ids.indexOf(m_position);
    if (start < 0) {
        start = 0;
        continuing = false;
    }
    for (qsizetype i = start; i < ids.size(); ++i) {
        // Only the walk's first chapter continues from its caret; every later chapter is searched
        // from its start.
        if (searchChapter(ids.at(i), continuing && i == start)) {
            // The matching chapter becomes the position, so the next FindNext and Replace work on
            // it.
            m_position = ids.at(i);
            setFound(true);
            if (m_ctx.showChapter)
                m_ctx.showChapter(m_position);
            if (QTextEdit *e = editorOf(m_position))
                e->ensureCursorVisible();
            return true;
        }
    }
    return false;
}

bool TfrmBuscar::Find()
{
    if (text().isEmpty())
        return false;
    // Across chapters the search starts at the first chapter in the list; with no chapters nothing
    // runs and the found state is left as it was.
    if (inAllChapters()) {
        const QList<int> ids = m_ctx.chapterIds ? m_ctx.chapterIds() : QList<int>();
        if (ids.isEmpty())
            return false;
        m_position = ids.first();
    } else {
        // Without a chapter on show there is nothing to search.
        const int shown = shownChapter();
        if (!shown) {
            setFound(false);
            return false;
        }
        m_position = shown;
    }
    return search(false);
}

bool TfrmBuscar::FindNext()
{
    return search(true);
}

// Edits the chapter at the position, which the last search set. In a read-only editor nothing is
// replaced and the command only finds the next match.
bool TfrmBuscar::Replace()
{
    QTextEdit *editor = editorOf(m_position);
    if (!editor)
        return false;
    if (editor->isReadOnly())
        return FindNext();
    QTextCursor c = editor->textCursor();
    // The selection is compared with the same case rule as the search: with the box unchecked, a
    // selected "Plan" matches a search for "plan".
    const Qt::CaseSensitivity cs = m_case[page()]->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only a selection that is a match is replaced: the user may have moved the caret.
    if (c.hasSelection() && c.selectedText().compare(text(), cs) == 0) {
        // insertText replaces the selection and leaves the caret after the new text, so the
        // FindNext below continues past the replacement.
        c.insertText(m_replace->text());
        editor->setTextCursor(c);
    }
    return FindNext();
}

int TfrmBuscar::ReplaceAll()
{
    const QString what = text();
    if (what.isEmpty())
        return 0;
    const QString with = m_replace->text();
    // Without "all chapters" only the position's chapter is changed; with position 0 the list is
    // empty, and a count of 0 is still reported.
    QList<int> ids;
    if (inAllChapters())
        ids = m_ctx.chapterIds ? m_ctx.chapterIds() : QList<int>();
    else if (m_position)
        ids << m_position;
    int count = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_ctx.status)
        m_ctx.status->SetStatus(0, QStringLiteral("Reemplazando..."));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // A text shown read-only (written by a later release) is not changed.
        if (QTextEdit *editor = editorOf(ids.at(i)); editor && !editor->isReadOnly()) {
            QTextDocument *doc = editor->document();
            // This cursor only brackets the edits, so all replacements in one chapter become a
            // single undo step of its document.
            QTextCursor edit(doc);
            edit.beginEditBlock();
            QTextCursor c(doc);
            // Each search goes on after the last replacement, so a replacement that contains
            // the text searched for is not replaced again (and again).
            while (true) {
                // find starts after c's selection, so a match skipped inside a linked table is
                // passed over; after insertText there is no selection, so the search starts after
                // the new text.
                c = doc->find(what, c, flags());
                if (c.isNull())
                    break;
                // The linked tables are drawn by the program: a change there would not last.
                if (inLinkedTable(c.block()))
                    continue;
                c.insertText(with);
                ++count;
            }
            edit.endEditBlock();
        }
        // Progress counts chapters: after 3 of 4 chapters it is 3 * 100 / 4 = 75.
        if (m_ctx.status)
            m_ctx.status->SetProgress(int((i + 1) * 100 / ids.size()));
    }
    if (m_ctx.status)
        m_ctx.status->SetReady();
    QApplication::restoreOverrideCursor();
    // Both replace buttons stay off until the text changes or a new search runs, and no match
    // counts as found any more.
    m_replaceAllUsed = true;
    setFound(false);
    if (m_ctx.messages)
        m_ctx.messages->Inform(QStringLiteral("Reemplazar todos"), QStringLiteral("Finalizado"),
                               QStringLiteral("Se han realizado %1 reemplazos").arg(count));
    return count;
}

void TfrmBuscar::setFound(bool found)
{
    m_found = found;
    updateButtons();
}

void TfrmBuscar::updateButtons()
{
    const bool hasText = !m_text[0]->text().isEmpty();
    for (int p = 0; p < 2; ++p) {
        m_find[p]->setEnabled(hasText);
        m_next[p]->setEnabled(m_found);
    }
    m_replaceOne->setEnabled(m_found && !m_replaceAllUsed);
    m_replaceAll->setEnabled(hasText && !m_replaceAllUsed);
}

} // namespace veltaro
