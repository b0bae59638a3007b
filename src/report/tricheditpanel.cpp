/*
 * Sets up an editor for one chapter's stored text, with a control that reads and writes that text
 * and an action set that fills the editing toolbars. Initialize then sets the default font, builds
 * the toolbars, attaches the spelling highlighter, loads the text and subscribes to plan commits
 * and to changes of the chapter table. Text comes in from the chapter's TextoRVF field through
 * LoadText or chaptersChanged, and goes back through SaveText, which CanLeave and editChapters
 * call. The file-scope onShow pointer is set by ShowIn and cleared by HidePanel, so only the panel
 * on show redraws its linked tables and charts at once. User commands run through guarded.
 */
#include "tricheditpanel.h"

#include "editoricons.h"
#include "errors.h"
#include "planstyle.h"
#include "tfontmanager.h"
#include "tfrmbuscar.h"
#include "tfrminsertdata.h"
#include "tfrmspelling.h"
#include "trichedit.h"
#include "tricheditactions.h"
#include "tricheditcontrol.h"
#include "tspellchecker.h"
#include "tspellhighlighter.h"
#include "ttablesmgr.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// A QPointer turns null by itself when the panel it points to is destroyed, so shownPanel never
// returns a dangling panel even if HidePanel was not reached.
QPointer<TRichEditPanel> onShow;

const PlanRow *chapterRowOf(const WorkspaceContext &ctx, int id)
{
    // Null when no plan is open, the plan has no chapter table, or no row carries this key;
    // callers treat null as a chapter that has vanished.
    return ctx.dtm && ctx.dtm->tblCapitulo ? ctx.dtm->tblCapitulo->rowByKey(id) : nullptr;
}

} // namespace

TRichEditPanel::TRichEditPanel(WorkspaceContext &ctx, int chapterId)
    : TEmptyPanel(ctx), m_chapterId(chapterId), m_checker(TSpellChecker::instance(ctx.dtm ? ctx.dtm->country() : Country::ES))
{
    setImageIndex(3);
    // The bar starts hidden; showLoadMessage shows it only after a load that failed.
    m_message = new QLabel(contentArea());
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("QLabel { background: #fff4ce; border: 1px solid #e0c060; padding: 4px; }"));
    m_message->hide();
    m_editor = new TRichEdit(contentArea());
    // The control gets the workspace's tables manager so it can draw linked tables and charts from
    // current figures.
    m_control = new TRichEditControl(*m_editor, ctx.tables, this);
    m_actions = new TRichEditActions(*m_editor, this);
    // Errors raised by the editing actions reach the workspace's message service; with no service
    // they are dropped silently.
    m_actions->showError = [this](const QString &main, const QString &detail) {
        if (context().messages)
            context().messages->ErrorBox(main, detail);
    };
    // No margins or spacing, so the message bar sits flush on the editor, and the editor's stretch
    // of 1 gives it all the remaining height.
    auto *lay = new QVBoxLayout(contentArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_message);
    lay->addWidget(m_editor, 1);
    SetLastControl(m_editor);

    // Runs the data picker in table or chart mode and returns its selection only when accepted;
    // null on cancel, which insertData and insertChart treat as doing nothing.
    askLinkedTable = [this](TTablesMgr &tables, bool chart) -> TResultTable * {
        TfrmInsertData dlg(tables, chart ? TfrmInsertData::Kind::Chart : TfrmInsertData::Kind::Table, this);
        return dlg.exec() == QDialog::Accepted ? dlg.selected() : nullptr;
    };
    // Both defaults just run the dialog modally; the panel does not read a result from either.
    runSpellingDialog = [](TfrmSpelling &dialog) { dialog.exec(); };
    runSpellOptions = [](TfrmSpellOptions &dialog) { dialog.exec(); };

    // Every change of the user marks the plan modified; loads and refreshes are not changes.
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        // Only a change to true reaches the plan, so clearing the flag after a save or reload does
        // not mark anything; edits made while the control is updating are ignored too.
        if (modified && !m_control->isUpdating() && context().dtm)
            context().dtm->SetModified(true);
    });
    // The menu is released with deleteLater once exec returns, which also frees the suggestion
    // actions created for it.
    m_editor->contextMenuHook = [this](QContextMenuEvent *e) {
        QMenu *menu = contextMenuAt(e->pos());
        menu->exec(e->globalPos());
        menu->deleteLater();
    };
    // The picture index is ignored; the resize command is started the same way as from the menu.
    m_editor->pictureDoubleClicked = [this](int) { m_actions->resizePicture(); };
}

TRichEditPanel::~TRichEditPanel()
{
    // Listeners are removed only when Initialize registered them, which m_listening records.
    if (m_listening && context().dtm)
        context().dtm->RemoveListenersOf(this);
}

TRichEditPanel *TRichEditPanel::shownPanel()
{
    return onShow;
}

QAction *TRichEditPanel::makeAction(const QString &name, const QString &caption, const QString &hint, int icon)
{
    // Actions made here are children of the panel and are registered by object name in m_own,
    // where action looks first.
    auto *a = new QAction(editorIcon(EditorIcon(icon)), caption, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    m_own.insert(name, a);
    return a;
}

QAction *TRichEditPanel::action(const QString &name) const
{
    // Panel commands win over the action set: "actFind" comes from m_own, while "actCut" falls
    // through to the editing actions.
    if (QAction *a = m_own.value(name))
        return a;
    return m_actions->action(name);
}

void TRichEditPanel::Initialize()
{
    TEmptyPanel::Initialize();
    // Text without a font of its own is written in the plan's body text style ("Defecto"), as
    // the printed report shows it.
    if (context().dtm && context().dtm->FontManager())
        m_editor->setFont(planFont(context().dtm->FontManager()->CreateFont(1)));
    // Toolbars must exist before LoadText, because showLoadMessage enables or disables
    // actInsertData, actInsertChart and actSpelling by name and would find no action otherwise.
    buildToolBars();
    m_highlighter = new TSpellHighlighter(m_editor->document(), m_checker);
    LoadText();
    m_actions->syncToCaret();
    // The flag keeps a second Initialize from registering the same listeners twice.
    if (context().dtm && context().dtm->tblCapitulo && !m_listening) {
        context().dtm->AddCommitListener(TListener::of<&TRichEditPanel::planChanged>(this));
        context().dtm->AddTableListener(*context().dtm->tblCapitulo, TListener::of<&TRichEditPanel::chaptersChanged>(this));
        m_listening = true;
    }
}

void TRichEditPanel::buildToolBars()
{
    m_actions->fillFormatBar(*AddToolBar(QStringLiteral("Formato"), false));
    m_actions->fillParagraphBar(*AddToolBar(QStringLiteral("Párrafo"), false));
    m_actions->fillEditBar(*AddToolBar(QStringLiteral("Edición"), false));

    QToolBar *misc = AddToolBar(QStringLiteral("Miscelánea"), true);
    // Picture and symbol insertion are borrowed from the action set and shown as icons only on
    // this bar.
    for (const char *n : {"actInsertPicture", "actInsertSymbol"}) {
        QAction *a = m_actions->action(QString::fromLatin1(n));
        misc->addAction(a);
        if (auto *b = qobject_cast<QToolButton *>(misc->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    using I = EditorIcon;
    // Each panel command is made with makeAction, so it is in m_own before the lookups below.
    connect(makeAction(QStringLiteral("actInsertData"), QStringLiteral("Insertar datos"), QStringLiteral("Insertar informe de datos"),
                       int(I::InsertData)),
            &QAction::triggered, this, &TRichEditPanel::insertData);
    connect(makeAction(QStringLiteral("actInsertChart"), QStringLiteral("Insertar gráfico"),
                       QStringLiteral("Insertar informe gráfico"), int(I::InsertChart)),
            &QAction::triggered, this, &TRichEditPanel::insertChart);
    connect(makeAction(QStringLiteral("actFind"), QStringLiteral("Buscar y reemplazar"),
                       QStringLiteral("Buscar un texto en el documento y opcionalmente reemplazarlo por otro"), int(I::Find)),
            &QAction::triggered, this, &TRichEditPanel::openFind);
    connect(makeAction(QStringLiteral("actSpelling"), QStringLiteral("Ortografía"),
                       QStringLiteral("Comprobar la ortografía del capítulo"), int(I::Spelling)),
            &QAction::triggered, this, &TRichEditPanel::checkSpelling);
    connect(makeAction(QStringLiteral("actChapters"), QStringLiteral("&Capítulos"), QStringLiteral("Modificar los capítulos del informe"),
                       int(I::Chapters)),
            &QAction::triggered, this, &TRichEditPanel::editChapters);
    // Ctrl+F is attached to the editor widget with a widget-only context, so it fires only while
    // the editor has focus.
    action(QStringLiteral("actFind"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_editor->addEditorShortcut(action(QStringLiteral("actFind")));
    action(QStringLiteral("actFind"))->setShortcutContext(Qt::WidgetShortcut);
    misc->addAction(action(QStringLiteral("actInsertData")));
    misc->addAction(action(QStringLiteral("actInsertChart")));
    misc->addSeparator();
    misc->addAction(action(QStringLiteral("actFind")));
    misc->addAction(action(QStringLiteral("actSpelling")));
    misc->addAction(action(QStringLiteral("actChapters")));

    m_actions->fillTableBar(*AddToolBar(QStringLiteral("Tabla"), false));
}

QString TRichEditPanel::GetCaption() const
{
    const PlanRow *r = chapterRowOf(context(), m_chapterId);
    if (!r)
        return QStringLiteral("Capítulo no encontrado");
    const PlanTable &t = *context().dtm->tblCapitulo;
    // The title is read from the row by the field's index in the table definition.
    return r->values.value(t.def().fieldIndex(QStringLiteral("Título"))).toString();
}

void TRichEditPanel::LoadText()
{
    PlanTable *cap = context().dtm ? context().dtm->tblCapitulo : nullptr;
    // locateKey positions the table on the chapter before its field is read; with no chapter,
    // loading empty bytes leaves the editor empty.
    if (cap && cap->locateKey(m_chapterId))
        m_control->LoadFromField(cap->field(QStringLiteral("TextoRVF")));
    else
        m_control->LoadFromBytes({});
    showLoadMessage();
}

void TRichEditPanel::showLoadMessage()
{
    const DocumentReadResult &r = m_control->LastLoad();
    m_message->setVisible(!r.ok());
    m_message->setText(r.ok() ? QString() : r.message);
    // A text of a later release is shown read-only: no command may change it.
    const bool editable = !m_editor->isReadOnly();
    // Copy, select-all and grid lines do not change the text, so they stay enabled when it is
    // read-only.
    for (const QString &name : m_actions->actionNames())
        if (name != QLatin1String("actCopy") && name != QLatin1String("actSelectAll") && name != QLatin1String("actGridLines"))
            m_actions->action(name)->setEnabled(editable);
    m_actions->fontCombo()->setEnabled(editable);
    m_actions->sizeCombo()->setEnabled(editable);
    // The panel's own commands that add to or correct the text follow the same rule; find and
    // chapters stay enabled.
    for (const char *n : {"actInsertData", "actInsertChart", "actSpelling"})
        action(QString::fromLatin1(n))->setEnabled(editable);
    if (editable)
        m_actions->syncToCaret();
}

bool TRichEditPanel::isModified() const
{
    return m_editor->document()->isModified();
}

bool TRichEditPanel::SaveText()
{
    // Unchanged text needs no write and counts as saved.
    if (!isModified())
        return true;
    PlanTable *cap = context().dtm ? context().dtm->tblCapitulo : nullptr;
    if (!cap || !cap->locateKey(m_chapterId)) {
        // The chapter is gone: there is nowhere to keep the text.
        m_editor->clear();
        m_editor->document()->setModified(false);
        return true;
    }
    // While set, chaptersChanged ignores the notification caused by this very write.
    m_saving = true;
    const bool saved = guarded([&] { m_control->SaveToField(cap->field(QStringLiteral("TextoRVF"))); });
    m_saving = false;
    // The flag is cleared only on success, so a refused save leaves the text marked as changed and
    // the next leave tries again.
    if (saved)
        m_editor->document()->setModified(false);
    return saved;
}

void TRichEditPanel::ShowIn(QWidget *host)
{
    TEmptyPanel::ShowIn(host);
    onShow = this;
    guarded([&] {
        TTablesMgr *mgr = context().tables;
        // Without tables there is nothing linked to draw.
        if (!mgr || mgr->TableCount() == 0)
            return;
        // Uncalculated tables are refreshed first so the items show current figures.
        if (!mgr->Calculated())
            mgr->Refresh();
        // A full redraw happens only when the tables were refreshed after this panel last drew:
        // refreshed at 10:05 and drawn at 10:00 redraws everything and stamps the current time;
        // otherwise only items whose formatting changed are redrawn.
        if (mgr->LastRefresh() > LastUpdate()) {
            m_control->RefreshLinkedItems();
            setLastUpdate(QDateTime::currentDateTime());
        } else {
            m_control->RefreshIfFormatChanged();
        }
    });
}

bool TRichEditPanel::CanLeave()
{
    // The result of SaveText is not used: a refused save keeps the text in the editor and the
    // panel is still left.
    SaveText();
    return true;
}

void TRichEditPanel::HidePanel()
{
    // Clears the pointer only when it names this panel, so hiding an older panel does not forget
    // the one now shown.
    if (onShow == this)
        onShow = nullptr;
    TEmptyPanel::HidePanel();
}

void TRichEditPanel::planChanged()
{
    // Only the chapter on show draws now; the others draw theirs when shown. Figures that did
    // not change (a chapter's text was saved) are not drawn again.
    TTablesMgr *mgr = context().tables;
    if (onShow == this && mgr && !mgr->Calculated())
        refreshLinkedItems();
}

void TRichEditPanel::chaptersChanged(const TNotifySender &sender)
{
    // The panel's own save is what the plan holds already; text being typed is not replaced.
    if (m_saving || isModified() || !sender.updated.contains(m_chapterId))
        return;
    // The stored bytes are read straight from the row, and the modified flag is cleared afterwards
    // because the editor now matches the plan.
    const PlanTable &cap = *context().dtm->tblCapitulo;
    const PlanRow *row = cap.rowByKey(m_chapterId);
    if (!row)
        return;
    m_control->LoadFromBytes(row->values.value(cap.def().fieldIndex(QStringLiteral("TextoRVF"))).toByteArray());
    m_editor->document()->setModified(false);
    showLoadMessage();
    if (onShow == this)
        refreshLinkedItems();
}

void TRichEditPanel::refreshLinkedItems()
{
    // Unlike ShowIn, this always redraws every linked item and stamps the time.
    guarded([&] {
        TTablesMgr *mgr = context().tables;
        if (!mgr || mgr->TableCount() == 0)
            return;
        if (!mgr->Calculated())
            mgr->Refresh();
        m_control->RefreshLinkedItems();
        setLastUpdate(QDateTime::currentDateTime());
    });
}

bool TRichEditPanel::guarded(const std::function<void()> &command)
{
    // With a message service, runGuarded decides the result; without one, the command runs
    // unprotected and counts as success.
    if (context().messages)
        return runGuarded(*context().messages, command);
    command();
    return true;
}

void TRichEditPanel::insertData()
{
    TTablesMgr *mgr = context().tables;
    // Nothing is inserted without a tables manager or into read-only text.
    if (!mgr || m_editor->isReadOnly())
        return;
    guarded([&] {
        if (!mgr->Calculated())
            mgr->Refresh();
        TResultTable *t = askLinkedTable(*mgr, false);
        if (!t)
            return;
        // A table with no data adds no characters, so an unchanged count after the insertion
        // triggers the warning that carries the table's title.
        const int before = m_editor->document()->characterCount();
        m_control->insertTable(*t);
        if (m_editor->document()->characterCount() == before && context().messages)
            context().messages->Warn(QStringLiteral("La tabla «%1» no tiene datos que insertar.").arg(t->GetTitle(false)));
        m_editor->setFocus();
    });
}

void TRichEditPanel::insertChart()
{
    TTablesMgr *mgr = context().tables;
    if (!mgr || m_editor->isReadOnly())
        return;
    guarded([&] {
        if (!mgr->Calculated())
            mgr->Refresh();
        if (TResultTable *t = askLinkedTable(*mgr, true))
            m_control->insertChart(*t);
        m_editor->setFocus();
    });
}

void TRichEditPanel::openFind()
{
    // Qt's selectedText marks paragraph breaks with U+2029, so only a selection within one
    // paragraph seeds the first search field.
    TfrmBuscar &dlg = TfrmBuscar::open(context(), m_chapterId, window());
    const QString selected = m_editor->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        dlg.searchText(0)->setText(selected);
}

void TRichEditPanel::checkSpelling()
{
    // Without a dictionary the check stops here, with a warning that names the package to install.
    if (!m_checker.isAvailable()) {
        if (context().messages)
            context().messages->WarnBox(QStringLiteral("No se puede revisar la ortografía"),
                                        QStringLiteral("No se ha encontrado el diccionario de español. Instale el diccionario "
                                                       "de Hunspell (paquete hunspell-es)."));
        return;
    }
    // Checking starts at the top of the document, and the dialog runs only when findNext returns
    // true; the closing message always follows, with the no-misspellings detail added only when
    // nothing was found.
    m_editor->moveCursor(QTextCursor::Start);
    TfrmSpelling dlg(*m_editor, m_checker, this);
    const bool any = dlg.findNext();
    if (any)
        runSpellingDialog(dlg);
    if (context().messages)
        context().messages->Inform(QStringLiteral("Ortografía"), QStringLiteral("La revisión ortográfica ha finalizado."),
                                   any ? QString() : QStringLiteral("No se han encontrado palabras mal escritas."));
}

void TRichEditPanel::spellingOptions()
{
    TfrmSpellOptions dlg(m_checker, this);
    runSpellOptions(dlg);
}

void TRichEditPanel::editChapters()
{
    SaveText();
    // The dialog may rebuild the chapter nodes, which destroys this panel and the button that
    // was clicked: it opens once this command is over.
    if (auto open = context().editChapters)
        QTimer::singleShot(0, qApp, open);
}

QMenu *TRichEditPanel::contextMenuAt(const QPoint &pos)
{
    // Parented to the panel; the caller runs it and schedules its deletion.
    auto *menu = new QMenu(this);
    // A click outside the selection moves the caret there, as word processors do.
    const QTextCursor clicked = m_editor->cursorForPosition(pos);
    QTextCursor caret = m_editor->textCursor();
    // A click inside the selection keeps it so cut and copy act on it: with 10–20 selected, a
    // click at 15 keeps the selection, while a click at 25 moves the caret there.
    if (!caret.hasSelection() || clicked.position() < caret.selectionStart() || clicked.position() > caret.selectionEnd())
        m_editor->setTextCursor(clicked);

    QTextCursor word = m_editor->textCursor();
    // Without a selection, the word under the caret is checked.
    if (!word.hasSelection())
        word.select(QTextCursor::WordUnderCursor);
    const QString text = word.selectedText();
    // Flagged only when the text is exactly one token spanning all of it ("casa" gives (0,4);
    // "casa nueva" gives two tokens and is not checked), lies outside a linked table, and the
    // checker rejects it.
    const bool misspelled = m_checker.isAvailable() && !text.isEmpty() && TSpellChecker::words(text).size() == 1
        && TSpellChecker::words(text).first() == std::pair(0, int(text.size())) && !inLinkedTable(word.block())
        && !m_checker.isCorrect(text);
    if (misspelled) {
        // At most ten suggestions are listed.
        const QStringList suggestions = m_checker.suggestions(text, 10);
        for (const QString &s : suggestions) {
            QAction *a = menu->addAction(s);
            // Each action owns a copy of the cursor, so choosing it replaces the selected word and
            // leaves the caret after the replacement.
            connect(a, &QAction::triggered, this, [this, word, s]() mutable {
                word.insertText(s);
                m_editor->setTextCursor(word);
            });
        }
        if (suggestions.isEmpty())
            menu->addAction(QStringLiteral("(no hay sugerencias)"))->setEnabled(false);
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("&Añadir al diccionario")), &QAction::triggered, this,
                [this, text] { m_checker.addToUserDictionary(text); });
        connect(menu->addAction(QStringLiteral("&Ignorar todas")), &QAction::triggered, this, [this, text] { m_checker.ignoreAll(text); });
        // Rehighlighting after the options dialog makes changed options show in the text at once.
        connect(menu->addAction(QStringLiteral("&Opciones de ortografía")), &QAction::triggered, this, [this] {
            spellingOptions();
            if (m_highlighter)
                m_highlighter->rehighlight();
        });
        return menu;
    }
    // Otherwise the menu holds the plain clipboard commands, plus the picture size when the caret
    // is on a picture (a negative index means none).
    menu->addAction(m_actions->action(QStringLiteral("actCut")));
    menu->addAction(m_actions->action(QStringLiteral("actCopy")));
    menu->addAction(m_actions->action(QStringLiteral("actPaste")));
    if (m_editor->pictureAtCaret() >= 0) {
        menu->addSeparator();
        menu->addAction(m_actions->action(QStringLiteral("actPictureSize")));
    }
    return menu;
}

} // namespace veltaro
