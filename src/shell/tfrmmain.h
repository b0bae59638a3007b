#pragma once

#include "tconfig.h"
#include "tfrmfile.h"
#include "thelpviewer.h"
#include "tleftpanel.h"
#include "usermessages.h"
#include "workspacecontext.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace veltaro {

class TCheckVersion;
class TExceptionHnd;
class TQvoApp;
class TTablesMgr;
class TfrmReport;


// The program's main window: menus, the toolbar "Principal", the help bar, the navigation tree
// beside the workspace where the panel of the selected node is shown, and the status bar. It
// runs the plan file commands behind the question whether unsaved changes are to be saved,
// keeps the recent files, and shows status, progress and the refusals of the data rules.
class TfrmMain : public QMainWindow, public IStatusDisplay, public IMessageDisplay, public IFileUi
{
    Q_OBJECT

public:
    explicit TfrmMain(TQvoApp &app, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The plan's data module and file commands, created after the window.
    void attach(Tdtm *dtm, TfrmFile *file);
    // A plan to open at the first activation (the command line).
    void setStartupFile(const QString &path) { m_startupFile = path; }
    // Start with a new plan from the template (the command line's "--nuevo").
    void setStartWithNewPlan(bool on) { m_startNew = on; }
    // Offers the working copies that programs ended without closing left with changes not
    // saved (newest first); the first one accepted is opened instead of the plan the program
    // would start with, the ones declined are discarded. True when a plan was recovered.
    bool OfferRecovery();

    // IStatusDisplay
    void SetReady() override;
    void SetProgress(int percent) override;
    void SetStatus(int percent, const QString &text) override;
    void SetStatusText(const QString &text) override;
    // IMessageDisplay
    void ShowMessage(const QString &text) override;
    void ClearMessage() override;

    bool CanClosePlan();
    void OpenRecent(const QString &path);
    void TakeOverPlan();
    void DropPlan(const QString &path = {});
    void UpdateCaption(const QString &planName);
    void UpdateCaption();
    void ShowNode(TNodeInfo *record);
    // The welcome screen, modal; the command chosen on it runs after it closes.
    void ShowWelcome();
    void SetHelpText(const QString &text);
    void ShowQuickHelp(int index);
    void AddRecentFile(const QString &path);
    const QStringList &RecentFiles() const { return m_recentFiles; }
    void LoadQuickHelp(const QString &path);
    const QStringList &QuickHelpTexts() const { return m_quickHelp; }

    // File commands.
    void actNewExecute();
    void actOpenExecute();
    bool actSaveExecute();
    // "Deshacer" and "Rehacer" of the plan's last change (or last change undone).
    void actUndoExecute();
    void actRedoExecute();
    bool actSaveAsExecute();
    void actCloseExecute();
    void actHelpExecute();
    void actOptionsExecute();
    // The plan properties dialog over the open plan.
    void actPropertiesExecute();
    // Opens the chapter dialog; rebuilds the chapter nodes when chapters were added or deleted.
    void editChapters();
    // The written report: a report window for one command once pending edits are posted and the
    // panel on show may be left (a chapter saves its text); none otherwise.
    std::unique_ptr<TfrmReport> PrepareReport();
    void actPreviewExecute();
    void actPrintExecute();
    void ExportPDFExecute();
    void ExportWordExecute();
    void actPowerPointExecute();
    // Whether a printer is installed (asked again at most every few seconds); tests replace it.
    std::function<bool()> printerInstalled;
    // Called with every report window before its command runs (tests set its dialogs).
    std::function<void(TfrmReport &)> reportHook;
    // Called with the presentation dialog instead of showing it (tests).
    std::function<void(class TfrmPowerPoint &)> powerPointHook;

    TEmptyPanel *CurrentPanel() const { return m_currentPanel; }
    TLeftPanel *treeController() const { return m_tree.get(); }
    QTreeWidget *treeView() const { return m_treeView; }
    QWidget *workspace() const { return m_mainPanel; }
    QString helpBarText() const;
    bool messageShown() const { return m_messageShown; }
    QString statusText() const;
    int progress() const;
    TConfig &config() { return m_cfg; }
    TTablesMgr *tablesManager() const { return m_tables.get(); }
    WorkspaceContext &workspaceContext() { return m_ctx; }
    QAction *action(const QString &name) const;
    QMenu *recentMenu() const { return m_recentMenu; }
    // Accepts a new tree width only when it is above 100 and leaves the panel area at least
    // 798 pixels.
    bool acceptTreeWidth(int width) const;
    // Widens the tree to its longest label unless the user has chosen its width.
    void fitTreeWidth();

    // The help page of a topic (0: the table of contents); empty when there is none. Chapter
    // topics share one page; other topics without a page fall back to the contents only when
    // asked to.
    static QString HelpPageOf(int context, bool fallBackToIndex);
    // The program's own help window, once a page had to be shown without a browser.
    THelpViewer *helpViewer() const { return m_helpViewer; }
    TCheckVersion *updateChecker() const { return m_updateChecker.get(); }
    TExceptionHnd *exceptionHandler() const { return m_excHnd.get(); }
    // The welcome screen at a start without a plan and the opinion form at exit; scripted runs
    // and tests of other things turn them off.
    bool showWelcomeAtStart = true;
    bool offerOpinion = true;

    // Dialogs that tests replace.
    std::function<QString()> openDialogHook;
    std::function<QString(const QString &)> saveDialogHook;

    // IFileUi
    QString askOpenFileName() override;
    QString askSaveFileName(const QString &current) override;
    void setProgress(int percent) override { SetProgress(percent); }
    void setStatus(const QString &text, int percent) override { SetStatus(percent, text); }
    void setStatusText(const QString &text) override { SetStatusText(text); }
    void ready() override { SetReady(); }
    void setBusy(bool busy) override;
    void processEvents() override;
    void takeOverPlan() override { TakeOverPlan(); }
    void dropPlan() override { DropPlan(); }
    void refreshActions() override { updateActions(); }
    void addRecentDocument(const QString &path) override { AddRecentFile(path); }

Q_SIGNALS:
    // The first activation's work is done: the window is usable (with the plan of the command
    // line open, when there was one).
    void startupFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createWorkspace();
    void createStatusBar();
    QAction *makeAction(const QString &name, const QString &caption, const QString &hint,
                        const QKeySequence &shortcut = {});
    void updateActions();
    void updateUndoActions();
    void undoOrRedo(bool backwards);
    void rebuildRecentMenu();
    void onTreeCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void showSelectedNode();
    void onSplitterMoved();
    void firstActivation();
    void restorePosition();
    void savePosition();
    void saveSettings();
    bool planOpen() const;
    bool saveGuarded(const std::function<bool()> &save);
    void openHelpTopic(int context);
    void editClipboard(const char *slot);
    // Runs a report command with its action disabled; the report window goes afterwards.
    void runReport(const QString &actionName, const std::function<void(TfrmReport &)> &command);
    bool printerAvailable();

    TQvoApp &m_app;
    TConfig m_cfg;
    WorkspaceContext m_ctx;
    Tdtm *m_dtm = nullptr;
    TfrmFile *m_file = nullptr;
    std::unique_ptr<Tcc> m_cc;
    std::unique_ptr<TLeftPanel> m_tree;
    // The result tables of the open plan, created with the file commands.
    std::unique_ptr<TTablesMgr> m_tables;
    std::unique_ptr<TExceptionHnd> m_excHnd;
    std::unique_ptr<TCheckVersion> m_updateChecker;
    QPointer<TEmptyPanel> m_currentPanel;
    QMetaObject::Connection m_panelGone;
    QStringList m_quickHelp;
    QString m_helpText;
    bool m_messageShown = false;
    QStringList m_recentFiles;
    bool m_firstActivation = true;
    bool m_firstShow = true;
    bool m_showingNode = false;
    bool m_shuttingDown = false;
    bool m_reverting = false;
    QPointer<THelpViewer> m_helpViewer;
    // Makes the item current and the only selected one, without acting on the change.
    void selectTreeItem(QTreeWidgetItem *item);
    int m_treeWidth = 165;
    bool m_treeWidthChosen = false;
    QString m_startupFile;
    bool m_startNew = false;
    QString m_lastStatus = QStringLiteral("Bienvenido");
    bool m_printerKnown = false;
    bool m_hasPrinter = false;
    QDateTime m_printerChecked;

    QHash<QString, QAction *> m_actions;
    QMenu *m_recentMenu = nullptr;
    QToolBar *m_mainBar = nullptr;
    QToolBar *m_helpBar = nullptr;
    QLabel *m_helpIcon = nullptr;
    QLabel *m_helpLabel = nullptr;
    QWidget *m_central = nullptr;
    QWidget *m_mainPanel = nullptr;
    QWidget *m_startPage = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_treeView = nullptr;
    QWidget *m_panelHost = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_progressReset = nullptr;
    QLabel *m_spare = nullptr;
    QLabel *m_keyboard = nullptr;
};

} // namespace veltaro
