/*
 * Builds the program's main window and runs every plan command through it. The constructor fills
 * the shared context m_ctx and makes the named actions, menus, toolbars, workspace and status bar,
 * in that order; attach() later adds the plan objects, the tables manager, the tree, and the
 * context callbacks that panels and dialogs use. Selecting a tree node leads, one event-loop turn
 * later, to ShowNode, which keeps at most one panel on show in the panel host. Plan commands first
 * settle pending edits, ask the shown panel whether it may be left and store chapter texts, then
 * run inside runGuarded or saveGuarded and end with updateActions. The status bar and help bar
 * carry the window's messages, and closing goes through CanClosePlan, saveSettings, closing the
 * plan and the update installer.
 */
#include "tfrmmain.h"

#include "thelpviewer.h"
#include "folders.h"
#include "imagelist.h"
#include "tfrmbuscar.h"
#include "tcheckversion.h"
#include "texceptionhnd.h"
#include "tfrmabout.h"
#include "tfrmchapters.h"
#include "tfrmopinion.h"
#include "tfrmoptions.h"
#include "tfrmpowerpoint.h"
#include "tfrmproperties.h"
#include "tfrmreport.h"
#include "tnewplan.h"
#include "tfrmstartup.h"
#include "tqvoapp.h"
#include "planundo.h"
#include "ttablesmgr.h"
#include "utils.h"
#include "windowhelpers.h"
#include "workcopy.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// Tree rows at least 20 pixels high; a label the tree is too narrow to show whole has it in
// its tooltip.
class TreeItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the style's own hint and only raises its height: a row the style sizes at 16 pixels
    // becomes 20, and one at 24 stays 24. The width is left alone, so the ResizeToContents column
    // still follows the widest label.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), 20));
        return s;
    }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        // Only tooltip requests are handled here; other help events, and calls without a view,
        // keep the base class's behaviour.
        if (event->type() != QEvent::ToolTip || !view)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem opt = option;
        // initStyleOption fills the copy with this index's text, font and decoration, so the text
        // rectangle and the measured width below match what the view paints for that row.
        initStyleOption(&opt, index);
        // The cell is as wide as the widest label; this label ends where its text does.
        const QRect text = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
        const int advance = opt.fontMetrics.horizontalAdvance(opt.text);
        // A label counts as cut in three cases: it is wider than its text rectangle, it starts
        // left of the viewport because the tree is scrolled sideways, or it ends past the
        // viewport's right edge. Example: text left at 40, advance 150 and a viewport 170 wide
        // give 40 + 150 = 190 > 170, so the tooltip is shown.
        const bool cut = advance > text.width() || text.left() < 0 || text.left() + advance > view->viewport()->width();
        // An empty label never gets a tooltip, and hiding removes a tooltip left over from another
        // row as the pointer moves on.
        if (cut && !opt.text.isEmpty())
            QToolTip::showText(event->globalPos(), opt.text, view->viewport(), view->visualRect(index));
        else
            QToolTip::hideText();
        // True in both branches: the event counts as handled whether a tooltip was shown or
        // hidden.
        return true;
    }
};

// Default help-bar text while no plan is open; the constructor and DropPlan set it.
const QString OpenHint = QStringLiteral("Abra un archivo existente o cree uno nuevo para comenzar a trabajar con el programa.");
// updateActions switches the print action's tooltip and status tip between this text and
// NoPrinterHint.
const QString PrintHint = QStringLiteral("Imprimir informe");
const QString NoPrinterHint = QStringLiteral("No hay ninguna impresora instalada");
// What the file commands say after a save; it stops being true with the next change.
const QString SavedStatus = QStringLiteral("Plan guardado");
// Minimum window width, and also the room the panel side must keep beside the tree in
// acceptTreeWidth and fitTreeWidth.
constexpr int MinWidth = 797;
// Tree width when the user has not chosen one. A stored width equal to it is read as not chosen,
// so the tree can still widen to fit its labels.
constexpr int DefaultNavBarWidth = 230;
} // namespace

TfrmMain::TfrmMain(TQvoApp &app, QWidget *parent)
    : QMainWindow(parent), m_app(app), m_cfg(QStringLiteral("Qvo"), QStringLiteral("Veltaro"), true)
{
    // The object name is part of the settings keys used by restorePosition and savePosition, so it
    // is set before restorePosition runs at the end of the constructor.
    setObjectName(QStringLiteral("frmMain"));
    setMinimumSize(MinWidth, 550);
    m_cfg.MaximizeForm = true;
    // Defaults for two local settings: the welcome screen is shown and no last file is known. Any
    // other name gets an invalid QVariant.
    m_cfg.OnDefaultLocal = [](const QString &name) -> QVariant {
        if (name == QLatin1String("ShowStartupForm"))
            return true;
        if (name == QLatin1String("LastFilename"))
            return QString();
        return {};
    };
    m_app.SetConfig(&m_cfg);
    // This window receives the application's messages until the destructor hands the sink back,
    // which it does only while the sink is still this window.
    m_app.SetMessageSink(this);
    m_app.SetTitle(QStringLiteral("Qvo Veltaro"));
    // Each call builds a new about box; its document links open through the application, as the
    // main window's own links do.
    m_app.SetAboutFormClass([this](QWidget *parent) -> std::unique_ptr<QDialog> {
        auto box = std::make_unique<TfrmAbout1>(m_app.Title(), &m_cfg, parent);
        box->openDocument = [this](const QString &address) { return m_app.OpenDocument(address); };
        return box;
    });
    m_excHnd = std::make_unique<TExceptionHnd>(m_app);
    m_excHnd->ProgramID = m_app.ProgramId();
    m_excHnd->ProgramName = m_app.Title();
    m_updateChecker = std::make_unique<TCheckVersion>(m_app, this);
    // Installing goes through close(), so the plan question in closeEvent comes first, and a
    // refused close means RunInstaller is not reached on that path.
    m_updateChecker->OnInstall = [this] { close(); };

    // The shared context starts with the message service, this window as status sink, and the link
    // and document callbacks; attach() adds the plan objects and the tree callbacks.
    m_ctx.messages = &m_app.GetMessages();
    m_ctx.status = this;
    m_ctx.linkUrl = [this](const QString &key) { return m_app.GetLinkUrl(key); };
    m_ctx.openDocument = [this](const QString &address) { return m_app.OpenDocument(address); };

    // The order matters. Menus and toolbars add actions looked up by name, and that lookup returns
    // null before createActions has run. createToolBars finds the toolbar submenu that createMenus
    // made, and the start page in createWorkspace reuses actNew and actOpen.
    createActions();
    createMenus();
    createToolBars();
    createWorkspace();
    createStatusBar();
    LoadQuickHelp(FindProgramFile(QStringLiteral("AyudaRapida.dat")));
    // At most five recent files are kept, the same cap that AddRecentFile applies.
    m_recentFiles = m_cfg.ReadList(QStringLiteral("RecentFiles")).mid(0, 5);
    rebuildRecentMenu();
    SetHelpText(OpenHint);
    UpdateCaption();
    restorePosition();
    // The filter sees key events of every widget in the application, for the keypad decimal key
    // handled in eventFilter; the destructor removes it first.
    qApp->installEventFilter(this);
    // No plan is attached yet, so planOpen is false and every plan command starts disabled.
    updateActions();
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
    // Set before anything is torn down, so AddRecentFile skips the menu rebuild and the
    // destroyed-panel handler schedules no return to the default node.
    m_shuttingDown = true;
    // The shown panel is hidden and forgotten before the tree that hands out panels is destroyed,
    // so m_currentPanel never points into a freed tree.
    if (m_currentPanel)
        m_currentPanel->HidePanel();
    m_currentPanel = nullptr;
    // Teardown runs in the opposite order to attach(): the tree, built with a context that points
    // at the tables manager and m_cc, goes before them.
    m_tree.reset();
    m_tables.reset();
    m_cc.reset();
    if (m_app.MessageSink() == this)
        m_app.SetMessageSink(nullptr);
}

void TfrmMain::attach(Tdtm *dtm, TfrmFile *file)
{
    m_dtm = dtm;
    m_file = file;
    m_ctx.dtm = dtm;
    // Both helpers are built on the same data module; this window owns them through unique_ptr and
    // the context only gets raw pointers.
    m_cc = std::make_unique<Tcc>(*dtm);
    m_ctx.cc = m_cc.get();
    m_tables = std::make_unique<TTablesMgr>(*dtm);
    m_tables->attachFileCommands(*file);
    // The tables manager's long operations show the wait cursor through setBusy, so its busy calls
    // must come in pairs.
    m_tables->setBusy = [this](bool busy) { setBusy(busy); };
    m_ctx.tables = m_tables.get();
    m_ctx.openHelp = [this](int topic) { openHelpTopic(topic); };
    // The tree is created once the context holds the data module, m_cc, the tables manager and
    // openHelp; the chapter callbacks below are set afterwards.
    m_tree = std::make_unique<TLeftPanel>(m_treeView, m_ctx);
    m_ctx.editChapters = [this] { editChapters(); };
    // Each tree callback checks m_tree, so a call while the tree is gone returns an empty list or
    // null instead of failing.
    m_ctx.chapterIds = [this] { return m_tree ? m_tree->ChapterIds() : QList<int>(); };
    m_ctx.chapterPanel = [this](int chapterId) -> TEmptyPanel * {
        TNodeInfo *r = m_tree ? m_tree->ChapterRecord(chapterId) : nullptr;
        return r ? r->GetPanel() : nullptr;
    };
    // Showing a chapter does nothing when the id is unknown, when its panel is already on show, or
    // when the shown panel refuses to be left.
    m_ctx.showChapter = [this](int chapterId) {
        TNodeInfo *r = m_tree ? m_tree->ChapterRecord(chapterId) : nullptr;
        if (!r || (m_currentPanel && r->Panel() == m_currentPanel))
            return;
        // As a selection in the tree: the panel on show must allow leaving.
        if (m_currentPanel && !m_currentPanel->CanLeave())
            return;
        ShowNode(r);
    };
    m_ctx.showDataPanel = [this](int tag) {
        TNodeInfo *r = m_tree ? m_tree->DataRecord(tag) : nullptr;
        if (!r || (m_currentPanel && r->Panel() == m_currentPanel))
            return;
        if (m_currentPanel && !m_currentPanel->CanLeave())
            return;
        ShowNode(r);
    };
    // A change of the modified flag refreshes the save command and the caption. Only the status
    // left by a save turns into "Plan modificado", so other status texts stay as they are.
    connect(dtm, &Tdtm::modifiedChanged, this, [this] {
        updateActions();
        UpdateCaption();
        if (m_dtm->Modified() && m_lastStatus == SavedStatus)
            SetStatusText(QStringLiteral("Plan modificado"));
    });
    // History changes refresh only the undo and redo commands.
    connect(dtm, &Tdtm::historyChanged, this, &TfrmMain::updateUndoActions);
    updateActions();
}

// Creates an action owned by this window and files it under its object name, the key used by
// action() and every later lookup. A second action with the same name would take the first one's
// place in the lookup.
QAction *TfrmMain::makeAction(const QString &name, const QString &caption, const QString &hint, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    a->setStatusTip(hint);
    // Without a hint the tooltip is the caption without its accelerator mark: "Cor&tar" shows
    // "Cortar".
    a->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    m_actions.insert(name, a);
    return a;
}

QAction *TfrmMain::action(const QString &name) const
{
    // Null for a name never made. The callers in this file use the result at once, so the name
    // must match one given to makeAction.
    return m_actions.value(name);
}

void TfrmMain::createActions()
{
    QStyle *st = style();
    makeAction(QStringLiteral("actNew"), QStringLiteral("&Nuevo"), QStringLiteral("Crea un Veltaro nuevo"), QKeySequence(Qt::CTRL | Qt::Key_U))
        ->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    makeAction(QStringLiteral("actOpen"), QStringLiteral("&Abrir..."), QStringLiteral("Abrir un Veltaro"), QKeySequence(Qt::CTRL | Qt::Key_A))
        ->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    QAction *save = makeAction(QStringLiteral("actSave"), QStringLiteral("&Guardar"), QStringLiteral("Guarda el Veltaro actual"));
    save->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    // Ctrl+G is the Spanish habit, Ctrl+S the one of most other programs on Linux: both save.
    save->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence(Qt::CTRL | Qt::Key_S)});
    makeAction(QStringLiteral("actSaveAs"), QStringLiteral("G&uardar como..."), QStringLiteral("Guarda el plan actual con un nombre distinto"));
    makeAction(QStringLiteral("actClose"), QStringLiteral("&Cerrar"), QStringLiteral("Cierra el Veltaro abierto"));
    makeAction(QStringLiteral("actProperties"), QStringLiteral("&Propiedades"), QStringLiteral("Modifica las propiedades del plan y la empresa"))
        ->setIcon(ImageList::icon(4));
    makeAction(QStringLiteral("actPreview"), QStringLiteral("&Vista preliminar"), QStringLiteral("Vista preliminar del informe"))
        ->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    makeAction(QStringLiteral("actPrint"), QStringLiteral("&Imprimir"), PrintHint, QKeySequence(Qt::CTRL | Qt::Key_P))
        ->setIcon(ImageList::icon(3));
    makeAction(QStringLiteral("ExportPDF"), QStringLiteral("P&DF"), QStringLiteral("Exportar informe a PDF"));
    makeAction(QStringLiteral("ExportWord"), QStringLiteral("&Word"), QStringLiteral("Exportar informe a Word"));
    makeAction(QStringLiteral("actPowerPoint"), QStringLiteral("&PowerPoint"), QStringLiteral("Exportar el plan a Microsoft PowerPoint"));
    makeAction(QStringLiteral("actHelp"), QStringLiteral("A&yuda"), QStringLiteral("Ayuda en línea"), QKeySequence(Qt::Key_F1))
        ->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
    makeAction(QStringLiteral("actOptions"), QStringLiteral("&Opciones"), QStringLiteral("Opciones del programa"));
    // Ctrl+Z and Ctrl+Y stay with a focused editor that takes them (a cell being typed into, a
    // chapter's text): it keeps its own undo.
    makeAction(QStringLiteral("actUndo"), QStringLiteral("&Deshacer"), QStringLiteral("Deshace el último cambio del plan"),
               QKeySequence(Qt::CTRL | Qt::Key_Z))
        ->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    makeAction(QStringLiteral("actRedo"), QStringLiteral("&Rehacer"), QStringLiteral("Vuelve a hacer el último cambio deshecho"))
        ->setIcon(st->standardIcon(QStyle::SP_ArrowForward));
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
    action(QStringLiteral("actRedo"))->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The icon text is fixed to the bare verb, so the toolbar buttons keep a short label while
    // updateUndoActions lengthens the menu text with the step's name.
    for (const char *n : {"actUndo", "actRedo"})
        action(QString::fromLatin1(n))->setIconText(QString::fromLatin1(n) == QLatin1String("actUndo") ? QStringLiteral("Deshacer")
                                                                                                   : QStringLiteral("Rehacer"));
    // No hint: the status tip is empty and the tooltip is the caption without '&'.
    makeAction(QStringLiteral("actCut"), QStringLiteral("Cor&tar"), QString(), QKeySequence(Qt::CTRL | Qt::Key_X));
    makeAction(QStringLiteral("actCopy"), QStringLiteral("&Copiar"), QString(), QKeySequence(Qt::CTRL | Qt::Key_C));
    makeAction(QStringLiteral("actPaste"), QStringLiteral("&Pegar"), QString(), QKeySequence(Qt::CTRL | Qt::Key_V));
    makeAction(QStringLiteral("actExit"), QStringLiteral("&Salir"), QStringLiteral("Salir"));
    makeAction(QStringLiteral("actWelcome"), QStringLiteral("&Pantalla de bienvenida"), QStringLiteral("Muestra la pantalla de bienvenida"));
    makeAction(QStringLiteral("actCheckUpdate"), QStringLiteral("&Comprobar si existe una actualización"),
               QStringLiteral("Comprueba si existe una versión nueva del programa"));
    makeAction(QStringLiteral("actHelpIndex"), QStringLiteral("&Índice de la ayuda"), QStringLiteral("Índice de la ayuda"));
    makeAction(QStringLiteral("actVisitQvo"), QStringLiteral("&Visitar Qvo en Internet"), QStringLiteral("Visitar Qvo en Internet"));
    makeAction(QStringLiteral("actSupport"), QStringLiteral("&Soporte técnico"), QStringLiteral("Soporte técnico"));
    makeAction(QStringLiteral("actAbout"), QStringLiteral("&Acerca de..."), QStringLiteral("Acerca de Qvo Veltaro"));
    // The cut, copy and paste shortcuts belong to the focused editor; the actions only offer them
    // in the menu.
    for (const char *n : {"actCut", "actCopy", "actPaste"})
        action(QString::fromLatin1(n))->setShortcutContext(Qt::WidgetShortcut);

    connect(action(QStringLiteral("actNew")), &QAction::triggered, this, &TfrmMain::actNewExecute);
    connect(action(QStringLiteral("actOpen")), &QAction::triggered, this, &TfrmMain::actOpenExecute);
    connect(action(QStringLiteral("actSave")), &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(action(QStringLiteral("actSaveAs")), &QAction::triggered, this, [this] { actSaveAsExecute(); });
    connect(action(QStringLiteral("actClose")), &QAction::triggered, this, &TfrmMain::actCloseExecute);
    connect(action(QStringLiteral("actHelp")), &QAction::triggered, this, &TfrmMain::actHelpExecute);
    connect(action(QStringLiteral("actHelpIndex")), &QAction::triggered, this, [this] { openHelpTopic(0); });
    connect(action(QStringLiteral("actOptions")), &QAction::triggered, this, &TfrmMain::actOptionsExecute);
    connect(action(QStringLiteral("actProperties")), &QAction::triggered, this, &TfrmMain::actPropertiesExecute);
    // Leaving goes through close(), so closeEvent can still keep the program open when the plan
    // question is cancelled.
    connect(action(QStringLiteral("actExit")), &QAction::triggered, this, &QWidget::close);
    connect(action(QStringLiteral("actUndo")), &QAction::triggered, this, &TfrmMain::actUndoExecute);
    connect(action(QStringLiteral("actRedo")), &QAction::triggered, this, &TfrmMain::actRedoExecute);
    connect(action(QStringLiteral("actCut")), &QAction::triggered, this, [this] { editClipboard("cut"); });
    connect(action(QStringLiteral("actCopy")), &QAction::triggered, this, [this] { editClipboard("copy"); });
    connect(action(QStringLiteral("actPaste")), &QAction::triggered, this, [this] { editClipboard("paste"); });
    connect(action(QStringLiteral("actPreview")), &QAction::triggered, this, &TfrmMain::actPreviewExecute);
    connect(action(QStringLiteral("actPrint")), &QAction::triggered, this, &TfrmMain::actPrintExecute);
    connect(action(QStringLiteral("ExportPDF")), &QAction::triggered, this, &TfrmMain::ExportPDFExecute);
    connect(action(QStringLiteral("ExportWord")), &QAction::triggered, this, &TfrmMain::ExportWordExecute);
    connect(action(QStringLiteral("actPowerPoint")), &QAction::triggered, this, &TfrmMain::actPowerPointExecute);
    connect(action(QStringLiteral("actWelcome")), &QAction::triggered, this, &TfrmMain::ShowWelcome);
    connect(action(QStringLiteral("actCheckUpdate")), &QAction::triggered, this, [this] { m_updateChecker->CheckNow(); });
    connect(action(QStringLiteral("actVisitQvo")), &QAction::triggered, this, [this] { m_app.OpenLink(QStringLiteral("qvo")); });
    connect(action(QStringLiteral("actSupport")), &QAction::triggered, this, [this] { m_app.OpenLink(QStringLiteral("soporte")); });
    connect(action(QStringLiteral("actAbout")), &QAction::triggered, this, [this] { m_app.ShowAbout(this); });
}

void TfrmMain::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("Menú"));
    QMenu *file = bar->addMenu(QStringLiteral("&Archivo"));
    file->addAction(action(QStringLiteral("actNew")));
    file->addAction(action(QStringLiteral("actOpen")));
    // rebuildRecentMenu fills this submenu, which sits between Open and Save.
    m_recentMenu = file->addMenu(QStringLiteral("A&brir reciente"));
    file->addAction(action(QStringLiteral("actSave")));
    file->addAction(action(QStringLiteral("actSaveAs")));
    file->addAction(action(QStringLiteral("actClose")));
    QMenu *exp = file->addMenu(QStringLiteral("&Exportar"));
    exp->addAction(action(QStringLiteral("ExportPDF")));
    exp->addAction(action(QStringLiteral("ExportWord")));
    exp->addAction(action(QStringLiteral("actPowerPoint")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("actPreview")));
    file->addAction(action(QStringLiteral("actPrint")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("actExit")));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edición"));
    edit->addAction(action(QStringLiteral("actUndo")));
    edit->addAction(action(QStringLiteral("actRedo")));
    edit->addSeparator();
    edit->addAction(action(QStringLiteral("actCut")));
    edit->addAction(action(QStringLiteral("actCopy")));
    edit->addAction(action(QStringLiteral("actPaste")));

    QMenu *view = bar->addMenu(QStringLiteral("&Ver"));
    view->addAction(action(QStringLiteral("actWelcome")));
    QMenu *bars = view->addMenu(QStringLiteral("&Barras de herramientas"));
    // createToolBars looks this submenu up by its object name to add the toolbar toggles.
    bars->setObjectName(QStringLiteral("menuBars"));

    QMenu *tools = bar->addMenu(QStringLiteral("&Herramientas"));
    tools->addAction(action(QStringLiteral("actCheckUpdate")));
    tools->addAction(action(QStringLiteral("actOptions")));

    QMenu *help = bar->addMenu(QStringLiteral("&?"));
    help->addAction(action(QStringLiteral("actHelp")));
    help->addAction(action(QStringLiteral("actHelpIndex")));
    help->addSeparator();
    help->addAction(action(QStringLiteral("actVisitQvo")));
    help->addAction(action(QStringLiteral("actSupport")));
    help->addSeparator();
    help->addAction(action(QStringLiteral("actAbout")));
    // The recent-file menu is enabled again each time it opens.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { m_recentMenu->setEnabled(true); });
}

void TfrmMain::createToolBars()
{
    m_mainBar = addToolBar(QStringLiteral("Principal"));
    m_mainBar->setObjectName(QStringLiteral("Principal"));
    m_mainBar->setIconSize(QSize(16, 16));
    m_mainBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_mainBar->addAction(action(QStringLiteral("actOpen")));
    m_mainBar->addAction(action(QStringLiteral("actSave")));
    m_mainBar->addAction(action(QStringLiteral("actUndo")));
    m_mainBar->addAction(action(QStringLiteral("actRedo")));
    m_mainBar->addAction(action(QStringLiteral("actPreview")));
    m_mainBar->addAction(action(QStringLiteral("actPrint")));
    m_mainBar->addSeparator();
    m_mainBar->addAction(action(QStringLiteral("actProperties")));
    m_mainBar->addAction(action(QStringLiteral("actHelp")));

    // The break puts the help bar on a row of its own below the main toolbar.
    addToolBarBreak();
    m_helpBar = addToolBar(QStringLiteral("Ayuda"));
    m_helpBar->setObjectName(QStringLiteral("Ayuda"));
    auto *box = new QWidget(m_helpBar);
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(6, 3, 6, 3);
    m_helpIcon = new QLabel(box);
    m_helpLabel = new QLabel(box);
    m_helpLabel->setWordWrap(false);
    // An ignored horizontal policy keeps a long hint from widening the window: the label is
    // clipped, and its tooltip carries the full text.
    m_helpLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lay->addWidget(m_helpIcon);
    lay->addWidget(m_helpLabel, 1);
    // Auto-fill lets the Window colour that ShowMessage puts into the palette paint the box's
    // background.
    box->setAutoFillBackground(true);
    box->setObjectName(QStringLiteral("helpBarBox"));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_helpBar->addWidget(box);

    // The submenu exists only after createMenus. The toggle actions come from the toolbars
    // themselves and are only renamed here.
    QMenu *bars = menuBar()->findChild<QMenu *>(QStringLiteral("menuBars"));
    QAction *principal = m_mainBar->toggleViewAction();
    principal->setText(QStringLiteral("P&rincipal"));
    QAction *ayuda = m_helpBar->toggleViewAction();
    ayuda->setText(QStringLiteral("&Ayuda"));
    bars->addAction(principal);
    bars->addAction(ayuda);
}

void TfrmMain::createWorkspace()
{
    // The central widget holds two alternatives: the main panel with the tree and panel host,
    // shown while a plan is open, and the start page otherwise. TakeOverPlan and DropPlan swap
    // them.
    m_central = new QWidget(this);
    auto *outer = new QVBoxLayout(m_central);
    outer->setContentsMargins(0, 0, 0, 0);
    m_mainPanel = new QWidget(m_central);
    m_mainPanel->setObjectName(QStringLiteral("MainPanel"));
    auto *lay = new QHBoxLayout(m_mainPanel);
    lay->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, m_mainPanel);
    // Neither side can be dragged to zero width; onSplitterMoved enforces the tighter limits.
    m_splitter->setChildrenCollapsible(false);
    m_treeView = new QTreeWidget(m_splitter);
    m_treeView->setObjectName(QStringLiteral("TreeView"));
    m_treeView->setHeaderHidden(true);
    m_treeView->setIndentation(10);
    m_treeView->setRootIsDecorated(true);
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_treeView->setUniformRowHeights(true);
    m_treeView->setIconSize(QSize(16, 16));
    m_treeView->setMouseTracking(true);
    m_treeView->setMinimumWidth(101);
    // The delegate is parented to the tree, which owns it.
    m_treeView->setItemDelegate(new TreeItemDelegate(m_treeView));
    // Labels are shown whole: the column is as wide as the widest of them, and a tree narrower
    // than that scrolls sideways.
    m_treeView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_treeView->header()->setStretchLastSection(false);
    m_treeView->setTextElideMode(Qt::ElideNone);
    // The tree stays disabled until a plan is open; updateActions and TakeOverPlan enable it.
    m_treeView->setEnabled(false);
    // ShowNode passes this host to each record's ShowPanel.
    m_panelHost = new QWidget(m_splitter);
    m_panelHost->setObjectName(QStringLiteral("PanelHost"));
    auto *hostLay = new QVBoxLayout(m_panelHost);
    hostLay->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(m_treeView);
    m_splitter->addWidget(m_panelHost);
    // When the window is resized, only the panel side grows or shrinks; the tree keeps its width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    lay->addWidget(m_splitter);
    outer->addWidget(m_mainPanel);
    m_mainPanel->setVisible(false);

    // While no plan is open: the two ways to start.
    m_startPage = new QWidget(m_central);
    auto *start = new QVBoxLayout(m_startPage);
    start->addStretch(2);
    auto *title = new QLabel(QStringLiteral("<h2>Qvo Veltaro</h2><p>Abra un archivo existente o cree uno nuevo para "
                                            "comenzar a trabajar con el programa.</p>"),
                             m_startPage);
    title->setAlignment(Qt::AlignCenter);
    start->addWidget(title);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const char *name : {"actNew", "actOpen"}) {
        auto *b = new QToolButton(m_startPage);
        b->setDefaultAction(action(QString::fromLatin1(name)));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(32, 32));
        b->setMinimumWidth(120);
        b->setAutoRaise(true);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    start->addLayout(buttons);
    start->addStretch(3);
    outer->addWidget(m_startPage);
    setCentralWidget(m_central);

    // Earlier versions stored the default width as if the user had chosen it.
    m_treeWidth = m_cfg.ReadUser(QStringLiteral("NavBarWidth"), DefaultNavBarWidth).toInt();
    // A stored width counts as the user's own only if it is above 100 and differs from the
    // default. Stored 300 is kept as chosen; 230 is not chosen; 80, or no stored value, falls back
    // to 230 and is not chosen.
    m_treeWidthChosen = m_treeWidth > 100 && m_treeWidth != DefaultNavBarWidth;
    if (m_treeWidth <= 100)
        m_treeWidth = DefaultNavBarWidth;
    // The second size only sets a proportion; the splitter shares out its real width in the ratio
    // given.
    m_splitter->setSizes({m_treeWidth, 1000});
    connect(m_splitter, &QSplitter::splitterMoved, this, &TfrmMain::onSplitterMoved);
    // Changes of the current tree item drive panel switching, and manual drags of the splitter go
    // to onSplitterMoved.
    connect(m_treeView, &QTreeWidget::currentItemChanged, this, &TfrmMain::onTreeCurrentChanged);
}

void TfrmMain::createStatusBar()
{
    m_status = new QLabel(QStringLiteral("Bienvenido"), this);
    m_status->setObjectName(QStringLiteral("StatusText"));
    m_progress = new QProgressBar(this);
    m_progress->setFixedWidth(120);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(14);
    // After the bar reaches 100 percent, this timer empties it 700 ms later; SetProgress starts
    // and stops it.
    m_progressReset = new QTimer(this);
    m_progressReset->setSingleShot(true);
    m_progressReset->setInterval(700);
    connect(m_progressReset, &QTimer::timeout, this, [this] { m_progress->setValue(0); });
    m_spare = new QLabel(this);
    m_spare->setFixedWidth(100);
    m_keyboard = new QLabel(QStringLiteral("INS"), this);
    // The keyboard label reserves the width of that sample text, so changing its content does not
    // resize the status bar.
    m_keyboard->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral(" MAY NUM SCRL SOB ")));
    m_keyboard->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_spare);
    statusBar()->addPermanentWidget(m_keyboard);
}

// False before attach() and while the attached file has no plan open.
bool TfrmMain::planOpen() const
{
    return m_file && m_file->IsOpen();
}

void TfrmMain::updateActions()
{
    const bool open = planOpen();
    const bool modified = open && m_dtm && m_dtm->Modified();
    action(QStringLiteral("actClose"))->setEnabled(open);
    action(QStringLiteral("actSaveAs"))->setEnabled(open);
    // Save needs an open plan that is modified; Save As, Close and the other plan commands only
    // need an open plan.
    action(QStringLiteral("actSave"))->setEnabled(modified);
    action(QStringLiteral("actProperties"))->setEnabled(open);
    // The preview shows the pages as the PDF has them and needs no printer; printing does, and
    // says so where the user looks for the reason.
    action(QStringLiteral("actPreview"))->setEnabled(open);
    // printerAvailable caches its answer for a few seconds, so frequent calls to updateActions do
    // not query the print system each time.
    const bool printer = open && printerAvailable();
    QAction *print = action(QStringLiteral("actPrint"));
    print->setEnabled(printer);
    const QString printHint = open && !printer ? NoPrinterHint : PrintHint;
    print->setToolTip(printHint);
    print->setStatusTip(printHint);
    for (const char *n : {"ExportPDF", "ExportWord", "actPowerPoint"})
        action(QString::fromLatin1(n))->setEnabled(open);
    m_treeView->setEnabled(open);
    // The recent-file menu stays usable with or without a plan.
    m_recentMenu->setEnabled(true);
    updateUndoActions();
}

void TfrmMain::updateUndoActions()
{
    PlanUndo *undo = planOpen() && m_dtm ? &m_dtm->undoRedo() : nullptr;
    // One row per command, holding its verb, whether it can run and the step's name. The name is
    // read only when a history exists.
    const struct { const char *action; const char *verb; bool can; QString name; } items[] = {
        {"actUndo", "&Deshacer", undo && undo->canUndo(), undo ? undo->undoName() : QString()},
        {"actRedo", "&Rehacer", undo && undo->canRedo(), undo ? undo->redoName() : QString()},
    };
    for (const auto &i : items) {
        QAction *a = action(QString::fromLatin1(i.action));
        // With a step, the text is the verb plus the name: "&Deshacer" and a step named "Ventas"
        // give "&Deshacer Ventas" and the tooltip "Deshacer Ventas". Without a step, the bare verb
        // is shown and the command is disabled.
        const QString text = QString::fromUtf8(i.verb) + (i.can ? QLatin1Char(' ') + i.name : QString());
        a->setEnabled(i.can);
        a->setText(text);
        a->setToolTip(QString(text).remove(QLatin1Char('&')));
    }
}

void TfrmMain::actUndoExecute()
{
    undoOrRedo(true);
}

void TfrmMain::actRedoExecute()
{
    undoOrRedo(false);
}

void TfrmMain::undoOrRedo(bool backwards)
{
    // The steps run in this order: settle pending edits, ask the shown panel to let go, store
    // chapter texts in the plan, then move the history. Any check that fails leaves the plan and
    // the history untouched.
    if (!planOpen())
        return;
    // What is being typed is part of the plan before a step is taken back or done again.
    bool settled = false;
    // settled stays false unless settlePendingEdits runs to its end and agrees, so a failed settle
    // stops the step.
    runGuarded(*m_ctx.messages, [&] { settled = settlePendingEdits(*m_dtm); });
    if (!settled || (m_currentPanel && !m_currentPanel->CanLeave()))
        return;
    // Chapter texts still in their editors go into the plan before the history moves.
    m_tree->SaveChapterTexts();
    PlanUndo &undo = m_dtm->undoRedo();
    // Checked only after settling; with nothing to take back or redo, no wait cursor appears.
    if (backwards ? !undo.canUndo() : !undo.canRedo())
        return;
    // Each exit below restores the wait cursor once: on normal return, after a Refusal, or before
    // any other exception goes on to the caller.
    setBusy(true);
    try {
        backwards ? undo.undo() : undo.redo();
    } catch (const Refusal &e) {
        setBusy(false);
        // The history is gone with it: a box, not only the help bar.
        m_ctx.messages->WarnBox(backwards ? QStringLiteral("No se puede deshacer") : QStringLiteral("No se puede rehacer"), e.message());
        return;
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
}

// The menu is rebuilt from m_recentFiles. Entries "&1 name" to "&5 name" show the file's base
// name, with the full path in the status tip and tooltip, and each entry's lambda holds its own
// path.
void TfrmMain::rebuildRecentMenu()
{
    m_recentMenu->clear();
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        const QString path = m_recentFiles.at(i);
        QAction *a = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(FileBaseName(path)));
        a->setStatusTip(path);
        a->setToolTip(path);
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    // An empty list still gets one disabled entry, so the submenu never opens blank.
    if (m_recentFiles.isEmpty())
        m_recentMenu->addAction(QStringLiteral("(vacío)"))->setEnabled(false);
}

void TfrmMain::AddRecentFile(const QString &path)
{
    // Empty paths and Defecto.dat, in any letter case, are never listed.
    if (path.isEmpty() || QFileInfo(path).fileName().compare(QStringLiteral("Defecto.dat"), Qt::CaseInsensitive) == 0)
        return;
    // Paths are stored absolute, so a relative and an absolute name of the same file become one
    // entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    m_cfg.WriteUser(QStringLiteral("LastFilename"), full);
    // Remove, prepend, then trim to five. Adding C to [A, B, C, D, E] gives [C, A, B, D, E];
    // adding F gives [F, A, B, C, D].
    m_recentFiles.removeAll(full);
    m_recentFiles.prepend(full);
    while (m_recentFiles.size() > 5)
        m_recentFiles.removeLast();
    // Kept at once: a program that is killed later still remembers it.
    m_cfg.WriteList(QStringLiteral("RecentFiles"), m_recentFiles);
    m_cfg.sync();
    // While shutting down, the menu is not rebuilt, but the stored list is still updated.
    if (!m_shuttingDown)
        rebuildRecentMenu();
}

// The loaded table is what ShowQuickHelp indexes.
void TfrmMain::LoadQuickHelp(const QString &path)
{
    m_quickHelp = TQvoApp::LoadQuickHelp(path);
}

// Status display.

void TfrmMain::SetReady()
{
    SetStatusText(QStringLiteral("Listo"));
    SetProgress(0);
}

void TfrmMain::SetProgress(int percent)
{
    // The bar shows the clamped value, but the reset timer uses the raw one. 150 shows 100 and
    // starts the timer; -5 shows 0 and stops it, so a pending reset cannot empty a new operation's
    // bar.
    m_progress->setValue(std::clamp(percent, 0, 100));
    // A finished operation shows its full bar for a moment, then the bar empties.
    if (percent >= 100)
        m_progressReset->start();
    else
        m_progressReset->stop();
}

void TfrmMain::SetStatus(int percent, const QString &text)
{
    SetStatusText(text);
    SetProgress(percent);
}

void TfrmMain::SetStatusText(const QString &text)
{
    // An empty text shows "Listo". m_lastStatus keeps what was set, both for restoring after a
    // status tip and for the "Plan guardado" check in attach().
    m_lastStatus = text.isEmpty() ? QStringLiteral("Listo") : text;
    m_status->setText(m_lastStatus);
    // Repainted at once, so the text appears even while a long operation blocks the event loop.
    m_status->repaint();
}

// The label's current text, which may be a status tip on show rather than m_lastStatus.
QString TfrmMain::statusText() const
{
    return m_status->text();
}

int TfrmMain::progress() const
{
    return m_progress->value();
}

// Help bar.

void TfrmMain::ShowMessage(const QString &text)
{
    // A message beeps, replaces the help text, uses the tooltip colours and shows the help bar
    // even if the user hid it. ClearMessage undoes all of this except the visibility.
    QApplication::beep();
    // Line breaks become spaces so the message fits the single-line label: "a\r\nb" shows as "a
    // b".
    m_helpLabel->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    m_helpLabel->setToolTip(m_helpLabel->text());
    m_helpIcon->setPixmap(ImageList::icon(50).pixmap(16, 16));
    QWidget *box = m_helpLabel->parentWidget();
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    box->setPalette(pal);
    m_helpBar->setVisible(true);
    m_messageShown = true;
}

void TfrmMain::ClearMessage()
{
    // Only a shown message is cleared; plain help text is left as it is.
    if (!m_messageShown)
        return;
    m_helpLabel->setText(m_helpText);
    m_helpLabel->setToolTip(m_helpText);
    m_helpIcon->setPixmap(ImageList::icon(38).pixmap(16, 16));
    m_helpLabel->parentWidget()->setPalette(QPalette());
    m_messageShown = false;
}

void TfrmMain::SetHelpText(const QString &text)
{
    // Cleared first, so the message palette and flag are gone before the new text is set.
    ClearMessage();
    m_helpText = text;
    m_helpLabel->setText(text);
    m_helpLabel->setToolTip(text);
    m_helpIcon->setPixmap(ImageList::icon(38).pixmap(16, 16));
}

QString TfrmMain::helpBarText() const
{
    return m_helpLabel->text();
}

void TfrmMain::ShowQuickHelp(int index)
{
    // Index 0 empties the help text without reading the table. Negative or too large indexes
    // change nothing: with 10 entries, index 10 leaves the previous help in place.
    if (index == 0)
        SetHelpText(QString());
    else if (index > 0 && index < m_quickHelp.size())
        SetHelpText(m_quickHelp.at(index));
}

// Plan state.

void TfrmMain::UpdateCaption(const QString &planName)
{
    // Caption rules: an empty name gives the bare title; "Defecto" in any case gives "Sin título -
    // " before the title; any other name gives "name - title".
    const QString title = m_app.Title();
    if (planName.isEmpty())
        setWindowTitle(title);
    else if (planName.compare(QStringLiteral("Defecto"), Qt::CaseInsensitive) == 0)
        setWindowTitle(QStringLiteral("Sin título - ") + title);
    else
        setWindowTitle(planName + QStringLiteral(" - ") + title);
    setWindowModified(false);
}

void TfrmMain::UpdateCaption()
{
    // No plan gives the bare title. A plan without a file name is passed as "Defecto", so it shows
    // as untitled.
    if (!planOpen()) {
        UpdateCaption(QString());
        return;
    }
    const QString name = m_file->FileName().isEmpty() ? QStringLiteral("Defecto") : m_file->GetPlanName();
    UpdateCaption(name);
}

void TfrmMain::TakeOverPlan()
{
    // The caption, the tree and its width come first; then the start page gives way to the
    // workspace.
    UpdateCaption(m_file->GetPlanName());
    m_tree->BuildTree();
    fitTreeWidth();
    m_startPage->setVisible(false);
    m_mainPanel->setVisible(true);
    m_treeView->setEnabled(true);
    // The plan is marked unmodified at the end of the take-over, so it starts with the save
    // command disabled.
    m_dtm->SetModified(false);
    // The default node, if there is one, is shown right away.
    if (TNodeInfo *def = m_tree->DefaultNode())
        ShowNode(def);
    updateActions();
}

void TfrmMain::DropPlan(const QString &path)
{
    // An open find dialog is closed first, since it works on the plan that is going away.
    if (TfrmBuscar *find = TfrmBuscar::current())
        find->close();
    if (m_currentPanel)
        m_currentPanel->HidePanel();
    m_currentPanel = nullptr;
    // The tree is emptied only after its shown panel has been hidden and forgotten.
    if (m_tree)
        m_tree->ClearTree();
    // A plan with a path enters the recent list as it closes.
    if (!path.isEmpty())
        AddRecentFile(path);
    SetHelpText(OpenHint);
    SetStatusText(QStringLiteral("Plan cerrado"));
    m_mainPanel->setVisible(false);
    m_startPage->setVisible(true);
    m_treeView->setEnabled(false);
    UpdateCaption(QString());
    updateActions();
}

bool TfrmMain::CanClosePlan()
{
    // True means the plan may go: nothing is open, nothing is modified after settling, or the user
    // answered No or saved successfully.
    if (!planOpen())
        return true;
    bool settled = false;
    runGuarded(*m_ctx.messages, [&] { settled = settlePendingEdits(*m_dtm); });
    if (!settled)
        return false;
    // A panel that refuses to be left keeps the plan open.
    if (m_currentPanel && !m_currentPanel->CanLeave())
        return false;
    // Chapters the find dialog changed keep their edits in their editors until now.
    m_tree->SaveChapterTexts();
    // Checked only after the edits and chapter texts have reached the plan, so typing not yet
    // stored still counts as a change.
    if (!m_dtm->Modified())
        return true;
    switch (m_ctx.messages->AskYesNoCancel(QStringLiteral("Cerrar"), QStringLiteral("El Veltaro ha sido modificado"),
                                           QStringLiteral("¿Desea guardar los cambios?"))) {
    case Answer::Yes:
        // A save that fails or is cancelled keeps the plan open: nothing is lost.
        return saveGuarded([this] { return m_file->SavePlan(); });
    case Answer::No:
        return true;
    // Cancel, or any answer other than Yes or No, keeps the plan open.
    default:
        return false;
    }
}

bool TfrmMain::saveGuarded(const std::function<bool()> &save)
{
    // Runs a save and turns Error and std::exception into an error box and a false result; other
    // exception types reach the caller.
    bool saved = false;
    try {
        saved = save();
    } catch (const Error &e) {
        m_ctx.messages->ErrorBox(QStringLiteral("No se ha podido guardar el plan"), e.message());
    } catch (const std::exception &e) {
        m_ctx.messages->ErrorBox(QStringLiteral("No se ha podido guardar el plan"), QString::fromLocal8Bit(e.what()));
    }
    // One override-cursor level is popped whatever the outcome, and the commands are refreshed for
    // the new modified state.
    QApplication::restoreOverrideCursor();
    updateActions();
    return saved;
}

void TfrmMain::OpenRecent(const QString &path)
{
    // Nothing happens without an attached file, or when the current plan may not close.
    if (!m_file || !CanClosePlan())
        return;
    runGuarded(*m_ctx.messages, [&] { m_file->OpenFile(path); });
    updateActions();
}

void TfrmMain::actNewExecute()
{
    if (!m_file || !CanClosePlan())
        return;
    bool created = false;
    runGuarded(*m_ctx.messages, [&] {
        // The current plan is closed before a new one is created, and the new plan is captioned as
        // untitled.
        m_file->ClosePlan();
        UpdateCaption(QString());
        // created is true only when NewPlan reports success, and the wizard depends on it.
        created = m_file->NewPlan();
        if (created)
            UpdateCaption(QStringLiteral("Defecto"));
    });
    updateActions();
    // The wizard runs unless the ShowWizard setting is false; a missing setting counts as true.
    if (created && m_cfg.ReadUser(QStringLiteral("ShowWizard"), true).toBool()) {
        runGuarded(*m_ctx.messages, [&] { ShowNewPlanWizard(m_ctx, this); });
        updateActions();
    }
}

void TfrmMain::actPropertiesExecute()
{
    if (!planOpen())
        return;
    // Properties settles pending edits first but, unlike the file commands, does not ask the shown
    // panel to be left.
    bool settled = false;
    runGuarded(*m_ctx.messages, [&] { settled = settlePendingEdits(*m_dtm); });
    if (!settled)
        return;
    runGuarded(*m_ctx.messages, [&] {
        TfrmProperties dlg(m_ctx, this);
        dlg.exec();
    });
    updateActions();
}

void TfrmMain::actOpenExecute()
{
    if (!m_file || !CanClosePlan())
        return;
    runGuarded(*m_ctx.messages, [&] { m_file->OpenWithDialog(); });
    updateActions();
}

bool TfrmMain::actSaveExecute()
{
    if (!planOpen())
        return false;
    // Settling is called directly here, not through runGuarded. A panel that refuses to be left
    // stops the save, which then returns false.
    if (!settlePendingEdits(*m_dtm) || (m_currentPanel && !m_currentPanel->CanLeave()))
        return false;
    m_tree->SaveChapterTexts();
    // The caption is refreshed with the plan name only after a successful save.
    const bool saved = saveGuarded([this] { return m_file->SavePlan(); });
    if (saved)
        UpdateCaption(m_file->GetPlanName());
    return saved;
}

bool TfrmMain::actSaveAsExecute()
{
    if (!planOpen())
        return false;
    if (!settlePendingEdits(*m_dtm) || (m_currentPanel && !m_currentPanel->CanLeave()))
        return false;
    m_tree->SaveChapterTexts();
    const bool saved = saveGuarded([this] { return m_file->SavePlanAs(); });
    // Refreshed whatever the outcome, from the file name the file component now holds; a cancelled
    // dialog leaves the caption as it was.
    UpdateCaption();
    return saved;
}

void TfrmMain::actCloseExecute()
{
    if (!m_file || !CanClosePlan())
        return;
    runGuarded(*m_ctx.messages, [&] { m_file->ClosePlan(); });
    UpdateCaption(QString());
    updateActions();
}

void TfrmMain::actOptionsExecute()
{
    TfrmOptions dlg(m_cfg, this);
    dlg.exec();
}

bool TfrmMain::printerAvailable()
{
    // A printerInstalled callback, when set, answers instead of the print system, and its answer
    // is not cached.
    if (printerInstalled)
        return printerInstalled();
    // Asking the print system takes a moment: the answer is kept for a few seconds.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The cached answer is reused for up to five seconds: asked at 0 s, reused at 4 s and at 5 s,
    // asked again at 6 s.
    if (!m_printerKnown || m_printerChecked.secsTo(now) > 5) {
        m_hasPrinter = !QPrinterInfo::availablePrinterNames().isEmpty();
        m_printerKnown = true;
        m_printerChecked = now;
    }
    return m_hasPrinter;
}

std::unique_ptr<TfrmReport> TfrmMain::PrepareReport()
{
    // Returns null when no plan is open, pending edits cannot be settled, or the shown panel
    // refuses to be left; callers then do nothing.
    if (!planOpen())
        return nullptr;
    bool settled = false;
    runGuarded(*m_ctx.messages, [&] { settled = settlePendingEdits(*m_dtm); });
    if (!settled)
        return nullptr;
    if (m_currentPanel && !m_currentPanel->CanLeave())
        return nullptr;
    auto report = std::make_unique<TfrmReport>(m_ctx, this, m_app.Title());
    // The report asks about printers through this window's cached check.
    report->printerInstalled = [this] { return printerAvailable(); };
    // The hook can inspect or adjust every report before it is used.
    if (reportHook)
        reportHook(*report);
    return report;
}

void TfrmMain::runReport(const QString &actionName, const std::function<void(TfrmReport &)> &command)
{
    QAction *a = action(actionName);
    // The action is disabled while its report runs, so a second trigger cannot start another.
    // updateActions at the end sets it back according to plan and printer state.
    a->setEnabled(false);
    std::unique_ptr<TfrmReport> report = PrepareReport();
    if (report)
        runGuarded(*m_ctx.messages, [&] { command(*report); });
    // The report is destroyed before the cursor and commands are restored.
    report.reset();
    QApplication::restoreOverrideCursor();
    updateActions();
}

void TfrmMain::actPreviewExecute()
{
    runReport(QStringLiteral("actPreview"), [](TfrmReport &r) { r.ShowPreview(); });
}

void TfrmMain::actPrintExecute()
{
    // Printing builds the report first; preview and the exports call only their own method.
    runReport(QStringLiteral("actPrint"), [](TfrmReport &r) {
        r.BuildReport();
        r.PrintReport();
    });
}

void TfrmMain::ExportPDFExecute()
{
    runReport(QStringLiteral("ExportPDF"), [](TfrmReport &r) { r.ExportPDF(); });
}

void TfrmMain::ExportWordExecute()
{
    runReport(QStringLiteral("ExportWord"), [](TfrmReport &r) { r.ExportRTF(); });
}

void TfrmMain::actPowerPointExecute()
{
    // PowerPoint export needs the tables manager as well as an open plan.
    if (!planOpen() || !m_tables)
        return;
    bool settled = false;
    runGuarded(*m_ctx.messages, [&] { settled = settlePendingEdits(*m_dtm); });
    if (!settled || (m_currentPanel && !m_currentPanel->CanLeave()))
        return;
    runGuarded(*m_ctx.messages, [&] {
        TfrmPowerPoint dialog(m_ctx, this);
        // With powerPointHook set, the hook receives the dialog instead of the dialog being
        // executed.
        if (powerPointHook)
            powerPointHook(dialog);
        else
            dialog.exec();
    });
    updateActions();
}

void TfrmMain::editChapters()
{
    if (!planOpen())
        return;
    // The chapter id of the node whose panel is on show, or 0 when none is found.
    const int shownChapter = [this] {
        for (TNodeInfo *r : m_tree->NodeRecords())
            if (r->Panel() && r->Panel() == m_currentPanel)
                return r->ChapterId;
        return 0;
    }();
    // A chapter the dialog deletes takes its text along; the others keep theirs.
    m_tree->SaveChapterTexts();
    // Only a change of chapter structure rebuilds the chapter nodes; otherwise the panel on show
    // stays.
    bool changed = false;
    runGuarded(*m_ctx.messages, [&] {
        TfrmChapters dlg(m_ctx, this);
        dlg.exec();
        changed = dlg.structureChanged();
    });
    if (!changed)
        return;
    // The chapter panels are about to go: the one on show is dropped first.
    if (m_currentPanel)
        m_currentPanel->HidePanel();
    m_currentPanel = nullptr;
    m_tree->RebuildChapterNodes();
    TNodeInfo *next = m_tree->DefaultNode();
    // The chapter that was on show is shown again if it still exists, otherwise the default node.
    // With chapter 7 on show, deleting chapter 3 keeps 7; deleting 7 falls back to the default.
    for (TNodeInfo *r : m_tree->NodeRecords())
        if (r->Kind == NodeKind::Chapter && r->ChapterId == shownChapter && shownChapter)
            next = r;
    if (next)
        ShowNode(next);
}

// Help.

QString TfrmMain::HelpPageOf(int context, bool fallBackToIndex)
{
    // Help pages are looked up in this order: the topic's own page, the shared chapter page for
    // topics 5401 to 5499, then the index.
    QString page;
    if (context > 0)
        page = FindProgramFile(QStringLiteral("help/%1.html").arg(context));
    // Every chapter topic without a page of its own shares the page on writing the plan.
    if (page.isEmpty() && context > 5400 && context < 5500)
        page = FindProgramFile(QStringLiteral("help/5401.html"));
    // The index stands in for topics 0 and below, or for any topic when fallBackToIndex is true.
    // Topic 5412 without its own page gets 5401.html; topic 300 without a page gets the index only
    // with the fallback, otherwise an empty result.
    if (page.isEmpty() && (context <= 0 || fallBackToIndex))
        page = FindProgramFile(QStringLiteral("help/index.html"));
    return page;
}

void TfrmMain::openHelpTopic(int context)
{
    // With the fallback on, an empty result means even the index is missing.
    const QString page = HelpPageOf(context, true);
    if (page.isEmpty()) {
        m_ctx.messages->WarnBox(QStringLiteral("No disponible"), QStringLiteral("No se ha encontrado la ayuda del programa."));
        return;
    }
    // Without a browser on the desktop the page is shown in the program's own help window.
    const bool browser = m_app.openDocumentHook || DesktopCanOpenHtml();
    // The browser is tried only when a hook is set or the desktop can open HTML. If opening fails,
    // the page still goes to the program's own window.
    if (browser && m_app.OpenDocument(page))
        return;
    // The help window is created once, parented to this window, and reused for later topics.
    if (!m_helpViewer)
        m_helpViewer = new THelpViewer(this);
    m_helpViewer->showPage(page);
    SetStatusText(QStringLiteral("No se ha podido abrir un navegador: la ayuda se muestra en una ventana del programa."));
}

void TfrmMain::actHelpExecute()
{
    // F1 uses the help context of the shown panel, or the index when no panel is shown.
    openHelpTopic(m_currentPanel ? m_currentPanel->HelpContext() : 0);
}

void TfrmMain::editClipboard(const char *slot)
{
    // The focused editor does it, or the nearest window part around it that can (a report
    // panel copies its table or chart); elsewhere the command does nothing.
    const QByteArray signature = QByteArray(slot) + "()";
    // Walks from the focused widget up through its parents and invokes the first one whose
    // meta-object has a method with that exact signature, such as copy() on a focused QLineEdit.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            runGuarded(*m_ctx.messages, [w, slot] { QMetaObject::invokeMethod(w, slot); });
            return;
        }
        // The walk stops at the window boundary, so focus inside a dialog never reaches this
        // window's panels.
        if (w->isWindow())
            return;
    }
}

// Tree and panels.

void TfrmMain::onTreeCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // Changes caused by selectTreeItem, and changes arriving before a tree exists, are ignored.
    if (m_reverting || !current || !m_tree)
        return;
    TNodeInfo *record = TLeftPanel::recordOf(current);
    bool allowed = record && record->isSelectable();
    // Moving from the shown panel to another node asks that panel's CanLeave; the check is skipped
    // while ShowNode itself is running.
    if (allowed && m_currentPanel && current != previous && !m_showingNode) {
        TNodeInfo *shown = nullptr;
        for (TNodeInfo *r : m_tree->NodeRecords())
            if (r->Panel() == m_currentPanel)
                shown = r;
        if (shown != record)
            allowed = m_currentPanel->CanLeave();
    }
    if (!allowed) {
        // Walking the tree with the keyboard steps over headings and blank lines; otherwise the
        // selection stays where it was.
        QTreeWidgetItem *target = previous;
        // Only a keyboard move onto a heading or blank row, with no mouse button down and a
        // previous item, steps on to the next selectable row.
        if (record && !record->isSelectable() && QApplication::mouseButtons() == Qt::NoButton && previous) {
            // The direction follows the screen positions of the two rows: moving down searches
            // below, moving up searches above. If no selectable row is found, the selection
            // returns to previous.
            const bool down = m_treeView->visualItemRect(current).top() > m_treeView->visualItemRect(previous).top();
            for (QTreeWidgetItem *it = current; it; it = down ? m_treeView->itemBelow(it) : m_treeView->itemAbove(it)) {
                TNodeInfo *r = TLeftPanel::recordOf(it);
                if (r && r->isSelectable()) {
                    target = it;
                    break;
                }
            }
        }
        selectTreeItem(target);
        // A mouse press moves the current item first and selects the pressed row afterwards:
        // once the press has been handled, the highlight goes back to the node on show too.
        QTimer::singleShot(0, this, [this, target] {
            // Reapplied only if the tree is still built and the current item has not moved again
            // in the meantime.
            if (m_tree && m_tree->isBuilt() && m_treeView->currentItem() == target)
                selectTreeItem(target);
        });
        // Skipping a heading towards a real node shows that node on the next turn.
        if (target != previous)
            QTimer::singleShot(0, this, &TfrmMain::showSelectedNode);
        return;
    }
    // The panel switch waits one event-loop turn, so the tree first finishes its own handling of
    // the change.
    QTimer::singleShot(0, this, &TfrmMain::showSelectedNode);
}

void TfrmMain::showSelectedNode()
{
    if (!m_tree)
        return;
    // Reads the current item at the time of the call, so several quick changes end in one switch
    // to the last row; a node already on show is not shown again.
    TNodeInfo *record = TLeftPanel::recordOf(m_treeView->currentItem());
    if (record && record->isSelectable() && (!m_currentPanel || record->Panel() != m_currentPanel))
        ShowNode(record);
}

void TfrmMain::ShowNode(TNodeInfo *record)
{
    // A call made during another ShowNode, or with no record, is ignored.
    if (m_showingNode || !record)
        return;
    m_showingNode = true;
    // Redrawing is held off while the old panel is hidden and the new one placed, and resumed
    // after both.
    SuspendRedraw(m_central);
    if (m_currentPanel)
        m_currentPanel->HidePanel();
    m_currentPanel = nullptr;
    // The destroyed handler tied to the previous panel is dropped before a new panel can be
    // connected.
    disconnect(m_panelGone);
    try {
        // A failure reported as Error or std::exception leaves no panel on show, marks the record
        // as failed and reports the failure in a box.
        m_currentPanel = record->ShowPanel(m_panelHost);
        ShowQuickHelp(record->GetQuickHelp());
    } catch (const Error &e) {
        m_currentPanel = nullptr;
        record->MarkFailed();
        m_ctx.messages->ErrorBox(QStringLiteral("No se puede mostrar el panel"), e.message());
    } catch (const std::exception &e) {
        m_currentPanel = nullptr;
        record->MarkFailed();
        m_ctx.messages->ErrorBox(QStringLiteral("No se puede mostrar el panel"), QString::fromLocal8Bit(e.what()));
    }
    // A record now of kind Failed loses its selectable flag, so neither mouse nor keyboard can
    // land on it again.
    if (!m_currentPanel && record->Kind == NodeKind::Failed) {
        if (QTreeWidgetItem *item = m_tree->itemOf(record))
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    }
    ResumeRedraw(m_central);
    m_showingNode = false;
    if (m_currentPanel) {
        // A panel on show can go with its node (the year nodes follow the plan's years): the
        // workspace then returns to the default node.
        m_panelGone = connect(m_currentPanel, &QObject::destroyed, this, [this] {
            // Only outside shutdown and with a built tree; the deferred call lets the destruction
            // finish first.
            if (!m_shuttingDown && m_tree && m_tree->isBuilt())
                QTimer::singleShot(0, this, [this] {
                    // Checked again on the next turn: if another panel has been shown by then,
                    // nothing happens.
                    if (!m_currentPanel && m_tree && m_tree->isBuilt() && m_tree->DefaultNode())
                        ShowNode(m_tree->DefaultNode());
                });
        });
    }
    // The tree highlight follows the record even when ShowNode was called from elsewhere, such as
    // showChapter in the context.
    QTreeWidgetItem *item = m_tree->itemOf(record);
    if (item && (m_treeView->currentItem() != item || m_treeView->selectedItems() != QList<QTreeWidgetItem *>{item}))
        selectTreeItem(item);
}

void TfrmMain::selectTreeItem(QTreeWidgetItem *item)
{
    // m_reverting makes onTreeCurrentChanged ignore the change this call causes; ClearAndSelect
    // leaves only that row selected.
    m_reverting = true;
    m_treeView->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    m_reverting = false;
}

void TfrmMain::ShowWelcome()
{
    // The splash would stand in front of the screen.
    m_app.CloseSplash();
    // The sample plan is offered only when a data folder is known.
    const QString sample = QDir(m_app.GetDataFolder()).filePath(QStringLiteral("Qvo Moda.vtx"));
    TfrmStartUp welcome(m_cfg, m_app.GetDataFolder().isEmpty() ? QString() : sample, this);
    welcome.onVideo = [this] { m_app.OpenLink(QStringLiteral("video")); };
    welcome.exec();
    // New and Open go through their actions, which ask about the open plan first. The last file
    // and the sample open through OpenRecent, and a dismissed screen does nothing.
    switch (welcome.chosen()) {
    case TfrmStartUp::Command::NewPlan:
        action(QStringLiteral("actNew"))->trigger();
        break;
    case TfrmStartUp::Command::Open:
        action(QStringLiteral("actOpen"))->trigger();
        break;
    case TfrmStartUp::Command::OpenLast:
    case TfrmStartUp::Command::OpenSample:
        OpenRecent(welcome.chosenPath());
        break;
    default:
        break;
    }
}

bool TfrmMain::acceptTreeWidth(int width) const
{
    // Example with a 1200-pixel window: widths 101 to 402 pass, because 1200 - 403 = 797 is not
    // more than MinWidth.
    return width > 100 && this->width() - width > MinWidth;
}

void TfrmMain::fitTreeWidth()
{
    // A width the user chose stays; otherwise the tree is as wide as its labels need, as far
    // as the panels keep their room.
    if (m_treeWidthChosen)
        return;
    // Called through the base class, where sizeHintForColumn is public; the tree's own override
    // still runs.
    const int labels = static_cast<const QAbstractItemView *>(m_treeView)->sizeHintForColumn(0);
    // The labels' width plus both frame edges, the width of a vertical scrollbar and 4 pixels of
    // margin.
    const int needed = labels + 2 * m_treeView->frameWidth()
                       + m_treeView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // Never below the default, and never so wide that less than MinWidth + 1 is left for the
    // panels. In a 1200-pixel window, labels needing 442 get 402, and labels needing 202 get 230.
    const int width = std::min(std::max(DefaultNavBarWidth, needed), this->width() - MinWidth - 1);
    if (!acceptTreeWidth(width) || width == m_splitter->sizes().value(0))
        return;
    // The splitter's total stays the same; the panel side gives or takes the difference.
    const int total = m_splitter->sizes().value(0) + m_splitter->sizes().value(1);
    m_treeWidth = width;
    m_splitter->setSizes({width, std::max(0, total - width)});
}

void TfrmMain::onSplitterMoved()
{
    const int w = m_splitter->sizes().value(0);
    // An accepted drag becomes the user's choice: it is saved on exit and stops fitTreeWidth from
    // resizing the tree.
    if (acceptTreeWidth(w)) {
        m_treeWidth = w;
        m_treeWidthChosen = true;
        return;
    }
    const int total = m_splitter->sizes().value(0) + m_splitter->sizes().value(1);
    // A rejected drag snaps back to the last accepted width, with the splitter's signals blocked
    // and the total kept.
    const QSignalBlocker block(m_splitter);
    m_splitter->setSizes({m_treeWidth, std::max(0, total - m_treeWidth)});
}

// Files.

QString TfrmMain::askOpenFileName()
{
    if (openDialogHook)
        return openDialogHook();
    // Starts in the folder of the most recent file, or in the documents folder when there is none.
    const QString dir = m_recentFiles.isEmpty() ? GetDocumentsFolder() : QFileInfo(m_recentFiles.first()).absolutePath();
    return AskOpenFileName(this, QStringLiteral("Abrir"), dir, QStringLiteral("Veltaro (*.vtx)"));
}

QString TfrmMain::askSaveFileName(const QString &current)
{
    if (saveDialogHook)
        return saveDialogHook(current);
    // Without a current name, the dialog proposes "Sin título.vtx" in the documents folder.
    const QString start = current.isEmpty() ? QDir(GetDocumentsFolder()).filePath(QStringLiteral("Sin título.vtx")) : current;
    return AskSaveFileName(this, QStringLiteral("Guardar como"), start, QStringLiteral("Veltaro (*.vtx)"));
}

void TfrmMain::setBusy(bool busy)
{
    // Override cursors stack, so each setBusy(true) needs its own setBusy(false).
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmMain::processEvents()
{
    // User input stays queued, so clicks and keys during a long operation are handled only after
    // it ends.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Window life.

void TfrmMain::restorePosition()
{
    QSettings &s = m_cfg.userSettings();
    const QString key = QStringLiteral("Forms/") + objectName();
    // Stored geometry is used when a left position exists; otherwise, on first run, the window
    // takes the screen's work area.
    if (s.contains(key + QStringLiteral("Left-int"))) {
        setGeometry(s.value(key + QStringLiteral("Left-int")).toInt(), s.value(key + QStringLiteral("Top-int")).toInt(),
                    s.value(key + QStringLiteral("Width-int")).toInt(), s.value(key + QStringLiteral("Height-int")).toInt());
        if (s.value(key + QStringLiteral("Maximized-bol")).toBool())
            setWindowState(windowState() | Qt::WindowMaximized);
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // First run: the whole work area of the screen.
        const QRect area = screen->availableGeometry();
        setGeometry(area);
    }
    // Read again outside the branch because savePosition writes only the maximized flag for a
    // maximized window. A program always closed maximized therefore has no geometry keys and still
    // opens maximized.
    if (s.value(QStringLiteral("Forms/") + objectName() + QStringLiteral("Maximized-bol")).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);

    // Toolbar layout; a new program version starts from the designed layout.
    const QString version = m_cfg.ReadUser(QStringLiteral("Version"), QString()).toString();
    // The toolbar layout is restored only when the stored version equals the running one;
    // otherwise the new version is recorded and the built layout stays.
    if (version == GetProgramVersion())
        restoreState(s.value(QStringLiteral("Bars/State")).toByteArray());
    else
        m_cfg.WriteUser(QStringLiteral("Version"), GetProgramVersion());
    // The menu bar is shown whatever the restored state says.
    menuBar()->setVisible(true);
}

void TfrmMain::savePosition()
{
    QSettings &s = m_cfg.userSettings();
    const QString key = QStringLiteral("Forms/") + objectName();
    // A maximized window keeps the normal geometry stored the last time, which restorePosition
    // applies before maximizing.
    if (isMaximized()) {
        s.setValue(key + QStringLiteral("Maximized-bol"), true);
    } else {
        const QRect g = geometry();
        s.setValue(key + QStringLiteral("Left-int"), g.x());
        s.setValue(key + QStringLiteral("Top-int"), g.y());
        s.setValue(key + QStringLiteral("Width-int"), g.width());
        s.setValue(key + QStringLiteral("Height-int"), g.height());
        s.setValue(key + QStringLiteral("Maximized-bol"), false);
    }
    // Toolbar positions and visibility are stored on every save.
    s.setValue(QStringLiteral("Bars/State"), saveState());
}

void TfrmMain::saveSettings()
{
    m_cfg.WriteList(QStringLiteral("RecentFiles"), m_recentFiles);
    // Only a width the user chose is stored, so a tree with no chosen width keeps fitting its
    // labels on the next start.
    if (m_treeWidthChosen)
        m_cfg.WriteUser(QStringLiteral("NavBarWidth"), m_treeWidth);
    savePosition();
    m_cfg.sync();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // If the user does not let the plan go, the window stays open.
    if (!CanClosePlan()) {
        event->ignore();
        return;
    }
    // The opinion dialog is offered only when offerOpinion is set, no installer is waiting and the
    // NoShowOpinion setting is not true.
    if (offerOpinion && !m_updateChecker->InstallerReady && !m_cfg.ReadUser(QStringLiteral("NoShowOpinion"), false).toBool()) {
        TfrmOpinion opinion(m_app, m_app.ProgramId(), &m_cfg, this);
        opinion.exec();
    }
    // Set before the plan is closed, so work done while closing skips the recent-menu rebuild and
    // the return to the default node.
    m_shuttingDown = true;
    // Settings are written before the plan is closed.
    saveSettings();
    // The plan's question has been answered: close it while the window can still show it.
    if (planOpen())
        runGuarded(*m_ctx.messages, [&] { m_file->ClosePlan(); });
    // The installer runs last, after the plan has been closed.
    m_updateChecker->RunInstaller();
    event->accept();
}

bool TfrmMain::OfferRecovery()
{
    // Each abandoned work copy in the temporary folder is offered in turn.
    const QList<WorkCopy> copies = findAbandonedWorkCopies(GetTempFolder());
    if (copies.isEmpty())
        return false;
    m_app.CloseSplash();
    for (const WorkCopy &copy : copies) {
        // The copy is named by its plan file, else by its plan name, else as "sin nombre".
        const QString name = !copy.planPath.isEmpty() ? QFileInfo(copy.planPath).fileName()
                             : !copy.planName.isEmpty() ? copy.planName
                                                        : QStringLiteral("sin nombre");
        const QString when = QLocale().toString(copy.changed, QStringLiteral("dd/MM/yyyy HH:mm"));
        if (m_ctx.messages->AskYesNo(
                QStringLiteral("Recuperar plan"),
                QStringLiteral("Se ha encontrado una copia de trabajo del plan «%1» con cambios sin guardar.").arg(name),
                QStringLiteral("El programa terminó sin cerrar el plan (%1). ¿Desea recuperar los cambios? "
                               "Si responde No, la copia de trabajo se descartará.")
                    .arg(when))) {
            // A successful recovery cancels the startup file, the new plan and the welcome screen,
            // and leaves any remaining copies unasked. A failed recovery moves on to the next copy
            // and keeps the copy that failed.
            if (m_file->RecoverWorkCopy(copy)) {
                m_startupFile.clear();
                m_startNew = false;
                showWelcomeAtStart = false;
                return true;
            }
        } else {
            // Answering No discards that copy.
            discardWorkCopy(copy);
        }
    }
    return false;
}

void TfrmMain::firstActivation()
{
    // Cleared first because both changeEvent and the first Show can lead here, and the work must
    // run only once.
    m_firstActivation = false;
    m_app.CloseSplash();
    // A screen less than 750 pixels high gets a warning.
    if (QScreen *screen = this->screen(); screen && screen->geometry().height() < 750)
        m_ctx.messages->MessageBoxText(QStringLiteral("Su resolución de pantalla actual es menor de 1024 × 768 píxeles. Recuerde "
                                                      "que en esta resolución no podrá acceder correctamente a algunas opciones "
                                                      "del programa."),
                                       QStringLiteral("Atención"), BoxIcon::Warning);
    // A startup file takes precedence over a requested new plan, and startupFinished is emitted in
    // every case.
    if (!m_startupFile.isEmpty())
        OpenRecent(m_startupFile);
    else if (m_startNew)
        actNewExecute();
    Q_EMIT startupFinished();
}

void TfrmMain::changeEvent(QEvent *event)
{
    // Deferred until the activation has been handled. The flag is checked again because the first
    // Show may have run the work in between.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstActivation)
        QTimer::singleShot(0, this, [this] {
            if (m_firstActivation)
                firstActivation();
        });
    QMainWindow::changeEvent(event);
}

bool TfrmMain::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip: {
        // Hints go to the status text, with line breaks shown as " - ".
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // An empty tip, as when the pointer leaves a menu entry, brings back the last status.
        // Returning true keeps QMainWindow from showing the tip in the status bar itself.
        m_status->setText(tip.isEmpty() ? m_lastStatus : QString(tip).replace(QLatin1Char('\r'), QStringLiteral(" - ")));
        return true;
    }
    case QEvent::Show:
        // Only the first Show schedules the start-up work, one event-loop turn later. That work is
        // the update checker, then the welcome screen when no file or new plan is requested and
        // ShowStartupForm allows it.
        if (m_firstShow) {
            m_firstShow = false;
            QTimer::singleShot(0, this, [this] {
                m_updateChecker->Start(&m_cfg);
                if (showWelcomeAtStart && m_startupFile.isEmpty() && !m_startNew
                    && m_cfg.ReadUser(QStringLiteral("ShowStartupForm"), true).toBool())
                    ShowWelcome();
                // Window systems that never activate a window (headless displays) still get the
                // first activation's work once the window is up.
                if (m_firstActivation)
                    firstActivation();
            });
        }
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The keypad's decimal key types the decimal separator of the plan's locale.
        if (ke->key() == Qt::Key_Period && (ke->modifiers() & Qt::KeypadModifier) && m_dtm) {
            // Only a comma separator is rewritten; with a point separator, or before a data module
            // is attached, the key passes through unchanged.
            const QString sep = variantLocale(m_dtm->country()).decimalPoint();
            if (sep == QLatin1String(",")) {
                // The replacement keeps the original type, modifiers, repeat flag and count, with
                // a comma as its text. Both press and release are replaced, and the original event
                // is swallowed.
                QKeyEvent comma(ke->type(), Qt::Key_Comma, ke->modifiers(), sep, ke->isAutoRepeat(), ushort(ke->count()));
                QCoreApplication::sendEvent(watched, &comma);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace veltaro
