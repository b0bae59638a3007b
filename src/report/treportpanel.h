#pragma once

#include "chartsettings.h"
#include "pptxwriter.h"
#include "reporticons.h"
#include "temptypanel.h"
#include "xlsxexport.h"

#include <QDateTime>
#include <QFont>
#include <QHash>

#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QChart;
class QMenu;
class QPrinter;
class QStackedWidget;
class QTabBar;
class QTextBrowser;
class QToolBar;

namespace veltaro {

class TTableView;

class TChartView;
class TResultTable;
class TTableConfig;

// The view of a report node's result tables: one tab per table view and per chart view, the
// table drawn as a formatted rich-text table, the chart as a business chart. The toolbar
// "Informes" formats tables (fonts, colours, grid, caption, fixed widths, "Todas igual"), the
// toolbar "Gráfico" shapes charts (type, arrangement, bar shape, 3-D view, legend, division
// lines, background picture, colour theme); both print, and export to a spreadsheet or a
// presentation slide. Tabs are built again only after a recalculation of the tables.
//
// Tabs keep a table's id and key, never the table itself: the tables manager rebuilds its
// tables when the plan's loans or investments change.
class TReportPanel : public TEmptyPanel
{
    Q_OBJECT

public:
    TReportPanel(WorkspaceContext &ctx, QList<int> tables, QString caption);
    ~TReportPanel() override;

    void Initialize() override;
    void ShowIn(QWidget *host) override;
    void HidePanel() override;

    // One tab per view of the panel's tables, in order: every loan or depreciation schedule of
    // ids 28 and 30, otherwise a table view (when the table is offered as a table) and a chart
    // view (when it is offered as a chart).
    void RebuildTabs();
    void selectTab(int index);
    // Draws the current view again.
    void redraw();

    struct ShowInfo
    {
        int id = 0;
        int key = 0;
        bool isChart = false;
    };
    const QList<ShowInfo> &tabs() const { return m_tabs; }
    int currentTab() const;
    QTabBar *tabBar() const { return m_tabBar; }
    // "Sin datos" when the current view has nothing to show.
    QTextBrowser *textView() const { return m_text; }
    TTableView *tableView() const { return m_tableView; }
    TChartView *chartView() const { return m_chartView; }
    QChart *chart() const;
    QToolBar *reportBar() const { return m_reportBar; }
    QToolBar *chartBar() const { return m_chartBar; }
    // The panel's actions by name ("actPrint", "actBars", "actTheme_TWebTheme", …).
    QAction *action(const QString &name) const { return m_actions.value(name); }
    // The table of the current tab; none without tabs or when it is gone.
    TResultTable *currentTable() const;
    bool currentIsChart() const;
    const TChartSettings &chartSettings() const { return m_settings; }
    int slideCounter() const { return m_slideCounter; }
    const TXlsxWorkbook &workbook() const { return m_workbook; }

    // Commands of the toolbars.
    void chooseFont(int lineKind);
    void chooseColor(const QString &which);
    void setBorders(bool on);
    void setShowTitle(bool on);
    void setFixedWidth(bool on);
    void applyToAllTables();
    void setChartKind(ChartKind kind);
    void setBarStyle(BarArrangement style);
    void setBarShape(BarShape shape);
    void setThreeD(bool on);
    void edit3D();
    void moveLegend();
    void setGrid(bool on);
    void setBackgroundPicture(bool on);
    void setTheme(const QString &theme);
    void print();
    Q_INVOKABLE void copy();
    void exportExcel();
    void exportPowerPoint();

    // Dialogs, replaceable by tests. Each answers nothing when cancelled.
    std::function<QString(const QString &suggested, const QString &filter)> askSaveFile;
    std::function<QString()> askPictureFile;
    std::function<std::optional<QColor>(const QColor &current, const QString &title)> askColor;
    std::function<std::optional<QFont>(const QFont &current, const QString &title)> askFont;
    // Shows the print dialog on the printer; false when cancelled.
    std::function<bool(QPrinter &printer)> askPrint;
    // Shows the 3-D dialog on the settings (applying each change through the callback); true
    // when something changed.
    std::function<bool(TChartSettings &settings, const std::function<void()> &apply)> askView3D;

protected:
    QString yearCaption(int year) const;

private:
    // Opens an exported file with the desktop's application and says in the status bar where it is.
    void openExported(const QString &path);
    QAction *makeAction(const QString &name, const QString &caption, ReportIcon icon, bool checkable = false);
    // One choice of a group of mutually exclusive chart buttons, with the value it sets.
    struct Choice
    {
        const char *name;
        const char *caption;
        ReportIcon icon;
        int value;
    };
    // Adds the choices to the chart toolbar as one exclusive group; each applies its value.
    QActionGroup *addChoices(std::initializer_list<Choice> choices, const std::function<void(int)> &apply);
    void buildReportBar();
    void buildChartBar();
    void buildContextMenu();
    bool ensureCalculated();
    // "Sin datos" without tabs, the first tab when none is current, else the current view again.
    void drawCurrentView();
    void drawTable(TResultTable &table);
    void drawChart(TResultTable &table);
    void rebuildChart();
    void showNoData();
    void updateToolbars();
    void updateActions();
    void saveChart();
    void afterFormatChange();
    // Any committed change of the plan (an edit, an undo): the panel on show draws its tables
    // again when their figures may have changed.
    void planChanged();
    TTableConfig *currentConfig() const;
    // Runs a command of the user: failures go to the help bar or an error box.
    void guarded(const std::function<void()> &command);

    QList<int> m_ids;
    QList<ShowInfo> m_tabs;
    QTabBar *m_tabBar;
    QStackedWidget *m_stack;
    QTextBrowser *m_text;
    TTableView *m_tableView;
    TChartView *m_chartView;
    QToolBar *m_reportBar = nullptr;
    QToolBar *m_chartBar = nullptr;
    QMenu *m_contextMenu = nullptr;
    QHash<QString, QAction *> m_actions;
    QActionGroup *m_kindGroup = nullptr;
    QActionGroup *m_styleGroup = nullptr;
    QActionGroup *m_shapeGroup = nullptr;
    QActionGroup *m_themeGroup = nullptr;
    TChartSettings m_settings;
    std::optional<std::pair<int, int>> m_current;
    bool m_listening = false;
    bool m_building = false;

    // The spreadsheet and the presentation this panel exports to, and what they looked like
    // when written: a file changed or removed since starts a new one.
    TXlsxWorkbook m_workbook;
    QString m_workbookPath;
    QDateTime m_workbookStamp;
    TPptxPresentation m_presentation;
    QString m_presentationPath;
    QDateTime m_presentationStamp;
    int m_slideCounter = 1;
};

} // namespace veltaro
