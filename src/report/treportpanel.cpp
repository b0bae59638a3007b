/*
 * Shows a fixed list of the plan's result tables as tabs, each drawn as a table or a chart in a
 * stacked view, with formatting, printing, copying and export commands. RebuildTabs turns the ids
 * into tabs and records when it ran. ensureCalculated recalculates the figures and rebuilds the
 * tabs only when the manager's last refresh is newer than that time. Selecting a tab sets
 * m_current (id and key) and redraws it. Table commands change the table's TTableConfig and then
 * call afterFormatChange. Chart commands change m_settings and then store them through saveChart.
 * Every command runs through guarded, and Excel and PowerPoint exports keep adding to the same
 * file for as long as its modification time is the one left by the last save.
 */
#include "treportpanel.h"

#include "exportnames.h"
#include "ttableview.h"
#include "folders.h"
#include "windowhelpers.h"

#include "chartbuilder.h"
#include "chartthemes.h"
#include "documentprint.h"
#include "exportfile.h"
#include "imagelist.h"
#include "planstyle.h"
#include "pptxexport.h"
#include "tablecatalogue.h"
#include "tablerenderer.h"
#include "tchartview.h"
#include "tfrmconfigchart.h"
#include "ttableconfig.h"
#include "ttablesmgr.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLegend>
#include <QMenu>
#include <QMimeData>
#include <QTextDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// True only for catalogue entries of the loan or depreciation schedule kinds; an id with no
// catalogue entry is not a schedule. A schedule id can stand for several tables, told apart by
// their key.
bool isSchedule(int id)
{
    const TableCatalogueEntry *e = catalogueEntry(id);
    return e && (e->kind == TableKind::LoanSchedule || e->kind == TableKind::DepreciationSchedule);
}

// A file's state as we left it: a spreadsheet or presentation edited (or removed) since is the
// user's and is never written over; the next export starts a new one.
QDateTime stampOf(const QString &path)
{
    // A missing file gives a null time. That never equals a stamp taken right after a save, so a
    // removed file also starts a new export.
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

QString documentsFolder()
{
    return GetDocumentsFolder();
}

} // namespace

// The order of `tables` is the order of the tabs. The stack holds three views: m_text for "Sin
// datos", m_tableView and m_chartView. The dialog hooks set below are plain std::function members,
// and each command checks that its hook is set before calling it.
TReportPanel::TReportPanel(WorkspaceContext &ctx, QList<int> tables, QString caption)
    : TEmptyPanel(ctx), m_ids(std::move(tables))
{
    setCaption(caption);
    m_tabBar = new QTabBar(contentArea());
    m_tabBar->setExpanding(false);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setFocusPolicy(Qt::NoFocus);
    m_stack = new QStackedWidget(contentArea());
    m_text = new QTextBrowser(m_stack);
    m_text->setReadOnly(true);
    m_text->setOpenLinks(false);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->document()->setDocumentMargin(16);
    // Tables on screen are an item view that paints only the cells in sight; the rich-text
    // rendering is for printing, copying and the files.
    m_tableView = new TTableView(m_stack);
    m_chartView = new TChartView(m_stack);
    m_stack->addWidget(m_text);
    m_stack->addWidget(m_tableView);
    m_stack->addWidget(m_chartView);
    auto *lay = new QVBoxLayout(contentArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_tabBar);
    lay->addWidget(m_stack, 1);
    SetLastControl(m_text);

    buildReportBar();
    buildChartBar();
    buildContextMenu();
    // m_building is raised whenever the code itself adds, removes or selects tabs. Those calls
    // emit currentChanged, and without the flag they would re-enter selectTab halfway through a
    // rebuild.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_building && index >= 0)
            selectTab(index);
    });

    askSaveFile = [this](const QString &suggested, const QString &filter) {
        return AskSaveFileName(this, QStringLiteral("Exportar"), suggested, filter);
    };
    askPictureFile = [this] {
        return AskOpenFileName(this, QStringLiteral("Imagen de fondo"), documentsFolder(),
                                            QStringLiteral("Imágenes (*.bmp *.jpg *.jpeg *.png *.gif *.ico *.tif *.tiff);;"
                                                           "Todos los archivos (*)"));
    };
    // An invalid colour from the dialog means it was cancelled, which becomes nullopt.
    askColor = [this](const QColor &current, const QString &title) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this, title);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    askFont = [this](const QFont &current, const QString &title) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, this, title);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    askPrint = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    askView3D = [this](TChartSettings &settings, const std::function<void()> &apply) {
        TfrmConfigChart dialog(settings, apply, this);
        dialog.openHelp = context().openHelp;
        return dialog.exec() == QDialog::Accepted;
    };
    updateToolbars();
    updateActions();
}

TReportPanel::~TReportPanel()
{
    // Listeners are removed only when Initialize added them.
    if (m_listening && context().dtm)
        context().dtm->RemoveListeners(TListener::of<&TReportPanel::planChanged>(this));
}

// The tooltip drops the mnemonic marks, e.g. "&Imprimir" becomes "Imprimir", and chooseColor
// reuses that tooltip as its dialog title. Each action is stored in m_actions under its object
// name so that action(name) finds it; a repeated name would replace the earlier entry in the hash.
QAction *TReportPanel::makeAction(const QString &name, const QString &caption, ReportIcon icon, bool checkable)
{
    auto *a = new QAction(reportIcon(icon), caption, this);
    a->setObjectName(name);
    a->setToolTip(QString(caption).remove(QLatin1Char('&')));
    a->setStatusTip(a->toolTip());
    a->setCheckable(checkable);
    m_actions.insert(name, a);
    return a;
}

// The actions form one exclusive group. Each captures its own value, and triggering it calls apply
// with that value under guarded. All of them go on the chart bar.
QActionGroup *TReportPanel::addChoices(std::initializer_list<Choice> choices, const std::function<void(int)> &apply)
{
    auto *group = new QActionGroup(this);
    for (const Choice &c : choices) {
        QAction *a = makeAction(QString::fromLatin1(c.name), QString::fromUtf8(c.caption), c.icon, true);
        group->addAction(a);
        const int value = c.value;
        connect(a, &QAction::triggered, this, [this, apply, value] { guarded([&] { apply(value); }); });
        m_chartBar->addAction(a);
    }
    return group;
}

void TReportPanel::buildReportBar()
{
    m_reportBar = AddToolBar(QStringLiteral("Informes"), false);
    m_reportBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto *fonts = new QMenu(QStringLiteral("Fuentes"), this);
    // Object names become "actFont" followed by the line kind's number; chooseFont receives the
    // same kind.
    const std::pair<const char *, int> fontItems[] = {{"General", NormalLine}, {"Encabezado y total", TotalLine}, {"Subtotales", SubtotalLine}};
    for (const auto &[caption, kind] : fontItems) {
        QAction *a = fonts->addAction(QString::fromUtf8(caption));
        a->setObjectName(QStringLiteral("actFont%1").arg(kind));
        m_actions.insert(a->objectName(), a);
        const int k = kind;
        connect(a, &QAction::triggered, this, [this, k] { guarded([&] { chooseFont(k); }); });
    }
    QAction *fontsAction = makeAction(QStringLiteral("actFonts"), QStringLiteral("Fuentes"), ReportIcon::Fonts);
    fontsAction->setMenu(fonts);
    m_reportBar->addAction(fontsAction);
    // An instant popup opens the menu on a plain click, since the Fuentes action itself has no
    // handler.
    if (auto *b = qobject_cast<QToolButton *>(m_reportBar->widgetForAction(fontsAction)))
        b->setPopupMode(QToolButton::InstantPopup);

    // Each field name is both the suffix of the action name ("act" + field) and the selector
    // passed to chooseColor. chooseColor looks the action up again by that name to use its tooltip
    // as the dialog title.
    const std::pair<const char *, const char *> colours[] = {
        {"Color", "Color de fondo"},
        {"ColorTotal", "Color de fondo de las líneas de encabezado y total"},
        {"ColorSubtotal", "Color de fondo de las líneas de subtotal"}};
    for (const auto &[field, caption] : colours) {
        const QString which = QString::fromLatin1(field);
        QAction *a = makeAction(QStringLiteral("act") + which, QString::fromUtf8(caption), ReportIcon::Fill);
        connect(a, &QAction::triggered, this, [this, which] { guarded([&] { chooseColor(which); }); });
        m_reportBar->addAction(a);
    }
    m_reportBar->addSeparator();
    QAction *grid = makeAction(QStringLiteral("actGridLines"), QStringLiteral("Rejilla"), ReportIcon::Grid, true);
    connect(grid, &QAction::triggered, this, [this](bool on) { guarded([&] { setBorders(on); }); });
    m_reportBar->addAction(grid);
    QAction *gridColour = makeAction(QStringLiteral("actColorBorders"), QStringLiteral("Color de la rejilla"), ReportIcon::GridColor);
    // Named "actColorBorders" so that chooseColor's lookup of "act" + "ColorBorders" finds this
    // action.
    connect(gridColour, &QAction::triggered, this, [this] { guarded([&] { chooseColor(QStringLiteral("ColorBorders")); }); });
    m_reportBar->addAction(gridColour);
    m_reportBar->addSeparator();
    QAction *title = makeAction(QStringLiteral("actTitle"), QStringLiteral("Título"), ReportIcon::Title, true);
    connect(title, &QAction::triggered, this, [this](bool on) { guarded([&] { setShowTitle(on); }); });
    m_reportBar->addAction(title);
    QAction *fixed = makeAction(QStringLiteral("actFixedWidth"), QStringLiteral("Ancho fijo"), ReportIcon::FixedWidth, true);
    connect(fixed, &QAction::triggered, this, [this](bool on) { guarded([&] { setFixedWidth(on); }); });
    m_reportBar->addAction(fixed);
    m_reportBar->addSeparator();
    QAction *all = makeAction(QStringLiteral("actAllSame"), QStringLiteral("Todas igual"), ReportIcon::AllSame);
    connect(all, &QAction::triggered, this, [this] { guarded([&] { applyToAllTables(); }); });
    m_reportBar->addAction(all);
    QAction *print = makeAction(QStringLiteral("actPrint"), QStringLiteral("Imprimir"), ReportIcon::Print);
    connect(print, &QAction::triggered, this, [this] { guarded([&] { this->print(); }); });
    m_reportBar->addAction(print);
    QAction *excel = makeAction(QStringLiteral("actExcel"), QStringLiteral("Exportar a Excel"), ReportIcon::Excel);
    connect(excel, &QAction::triggered, this, [this] { guarded([&] { exportExcel(); }); });
    m_reportBar->addAction(excel);
}

void TReportPanel::buildChartBar()
{
    m_chartBar = AddToolBar(QStringLiteral("Gráfico"), true);
    m_chartBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto *themes = new QMenu(QStringLiteral("Paleta de colores"), this);
    m_themeGroup = new QActionGroup(this);
    // Theme actions are named "actTheme_" plus the theme's name; updateActions checks the current
    // one by building the same name.
    for (const TChartTheme &t : chartThemes()) {
        QAction *a = themes->addAction(t.caption);
        a->setCheckable(true);
        a->setObjectName(QStringLiteral("actTheme_") + t.name);
        m_themeGroup->addAction(a);
        m_actions.insert(a->objectName(), a);
        const QString name = t.name;
        connect(a, &QAction::triggered, this, [this, name] { guarded([&] { setTheme(name); }); });
    }
    QAction *palette = makeAction(QStringLiteral("actPalette"), QStringLiteral("Paleta de colores"), ReportIcon::Palette);
    palette->setMenu(themes);
    m_chartBar->addAction(palette);
    if (auto *b = qobject_cast<QToolButton *>(m_chartBar->widgetForAction(palette)))
        b->setPopupMode(QToolButton::InstantPopup);

    m_chartBar->addSeparator();
    m_kindGroup = addChoices({{"actBars", "Barras", ReportIcon::Bars, int(ChartKind::Bars)},
                              {"actHorizontalBars", "Barras horizontales", ReportIcon::HorizontalBars, int(ChartKind::HorizontalBars)},
                              {"actLines", "Líneas", ReportIcon::Lines, int(ChartKind::Lines)},
                              {"actArea", "Área", ReportIcon::Area, int(ChartKind::Areas)}},
                             [this](int v) { setChartKind(ChartKind(v)); });
    m_chartBar->addSeparator();
    m_styleGroup = addChoices({{"actNormal", "Normal", ReportIcon::Normal, int(BarArrangement::Normal)},
                               {"actSideBySide", "De lado", ReportIcon::SideBySide, int(BarArrangement::SideBySide)},
                               {"actStacked", "Apiladas", ReportIcon::Stacked, int(BarArrangement::Stacked)}},
                              [this](int v) { setBarStyle(BarArrangement(v)); });
    m_chartBar->addSeparator();
    m_shapeGroup = addChoices({{"actRectangles", "Rectángulos", ReportIcon::Rectangles, int(BarShape::Rectangles)},
                               {"actCylinders", "Cilindros", ReportIcon::Cylinders, int(BarShape::Cylinders)},
                               {"actPyramids", "Pirámides", ReportIcon::Pyramids, int(BarShape::Pyramids)},
                               {"actArrows", "Flechas", ReportIcon::Arrows, int(BarShape::Arrows)},
                               {"actGradient", "Degradado", ReportIcon::Gradient, int(BarShape::Gradient)}},
                              [this](int v) { setBarShape(BarShape(v)); });
    m_chartBar->addSeparator();
    QAction *view3D = makeAction(QStringLiteral("act3D"), QStringLiteral("Ver en 3D"), ReportIcon::View3D, true);
    connect(view3D, &QAction::triggered, this, [this](bool on) { guarded([&] { setThreeD(on); }); });
    m_chartBar->addAction(view3D);
    QAction *options = makeAction(QStringLiteral("act3DOptions"), QStringLiteral("Opciones 3D"), ReportIcon::Options3D);
    connect(options, &QAction::triggered, this, [this] { guarded([&] { edit3D(); }); });
    m_chartBar->addAction(options);
    m_chartBar->addSeparator();
    QAction *legend = makeAction(QStringLiteral("actLegend"), QStringLiteral("Leyenda"), ReportIcon::Legend);
    connect(legend, &QAction::triggered, this, [this] { guarded([&] { moveLegend(); }); });
    m_chartBar->addAction(legend);
    QAction *grid = makeAction(QStringLiteral("actDivisionLines"), QStringLiteral("Ver u ocultar las líneas de división"),
                               ReportIcon::DivisionLines, true);
    connect(grid, &QAction::triggered, this, [this](bool on) { guarded([&] { setGrid(on); }); });
    m_chartBar->addAction(grid);
    QAction *picture = makeAction(QStringLiteral("actBackground"), QStringLiteral("Incluye un bitmap como fondo del gráfico"),
                                  ReportIcon::Picture, true);
    connect(picture, &QAction::triggered, this, [this](bool on) { guarded([&] { setBackgroundPicture(on); }); });
    m_chartBar->addAction(picture);
    m_chartBar->addSeparator();
    QAction *print = makeAction(QStringLiteral("actChartPrint"), QStringLiteral("Imprimir"), ReportIcon::Print);
    connect(print, &QAction::triggered, this, [this] { guarded([&] { this->print(); }); });
    m_chartBar->addAction(print);
    QAction *ppt = makeAction(QStringLiteral("actPowerPoint"), QStringLiteral("Exportar a PowerPoint"), ReportIcon::PowerPoint);
    connect(ppt, &QAction::triggered, this, [this] { guarded([&] { exportPowerPoint(); }); });
    m_chartBar->addAction(ppt);
}

void TReportPanel::buildContextMenu()
{
    QAction *copy = makeAction(QStringLiteral("actCopy"), QStringLiteral("Copiar"), ReportIcon::Copy);
    copy->setShortcut(QKeySequence::Copy);
    // Added to the panel itself with a widget-with-children context, so Ctrl+C copies only while
    // focus is inside the panel.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { guarded([&] { this->copy(); }); });
    m_contextMenu = new QMenu(this);
    m_contextMenu->addAction(copy);
    const std::pair<const char *, const char *> items[] = {
        {"ctxPrint", "&Imprimir"}, {"ctxExcel", "Exportar a &Excel"}, {"ctxPowerPoint", "Exportar a &PowerPoint"}};
    for (const auto &[name, caption] : items) {
        QAction *a = m_contextMenu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        m_actions.insert(a->objectName(), a);
    }
    connect(action(QStringLiteral("ctxPrint")), &QAction::triggered, this, [this] { guarded([&] { print(); }); });
    connect(action(QStringLiteral("ctxExcel")), &QAction::triggered, this, [this] { guarded([&] { exportExcel(); }); });
    connect(action(QStringLiteral("ctxPowerPoint")), &QAction::triggered, this, [this] { guarded([&] { exportPowerPoint(); }); });
    // All three views pop up the same menu. updateActions runs first so that its entries are
    // enabled for the tab on show.
    for (QWidget *view : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_tableView), static_cast<QWidget *>(m_chartView)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            updateActions();
            m_contextMenu->popup(view->mapToGlobal(at));
        });
    }
}

// Without a message sink the command runs directly, and anything it throws reaches the caller.
void TReportPanel::guarded(const std::function<void()> &command)
{
    if (context().messages)
        runGuarded(*context().messages, command);
    else
        command();
}

void TReportPanel::Initialize()
{
    TEmptyPanel::Initialize();
    // m_listening keeps a second Initialize from registering the commit listener twice.
    if (context().dtm && !m_listening) {
        context().dtm->AddCommitListener(TListener::of<&TReportPanel::planChanged>(this));
        m_listening = true;
    }
}

// False when there is no manager or it has no tables. Stale figures are refreshed, and the tabs
// are rebuilt only when that refresh, or an earlier one, is newer than the last rebuild.
bool TReportPanel::ensureCalculated()
{
    TTablesMgr *mgr = context().tables;
    if (!mgr || mgr->TableCount() == 0)
        return false;
    if (!mgr->Calculated())
        mgr->Refresh();
    if (mgr->LastRefresh() > LastUpdate())
        RebuildTabs();
    return true;
}

void TReportPanel::ShowIn(QWidget *host)
{
    TEmptyPanel::ShowIn(host);
    guarded([&] {
        // With nothing to show, the tabs are cleared here under m_building, and drawCurrentView
        // then shows "Sin datos".
        if (!ensureCalculated()) {
            m_building = true;
            while (m_tabBar->count() > 0)
                m_tabBar->removeTab(0);
            m_building = false;
            m_tabs.clear();
            m_current.reset();
        }
        drawCurrentView();
    });
    updateToolbars();
    updateActions();
}

// No tabs shows "Sin datos"; tabs without a selection select the first one; otherwise the current
// tab is drawn again.
void TReportPanel::drawCurrentView()
{
    if (m_tabs.isEmpty())
        showNoData();
    else if (!m_current)
        selectTab(0);
    else
        redraw();
}

void TReportPanel::HidePanel()
{
    TEmptyPanel::HidePanel();
}

void TReportPanel::planChanged()
{
    TTablesMgr *mgr = context().tables;
    // A change that leaves the figures as they were (a chapter's text, a format) redraws nothing.
    if (isHidden() || (mgr && mgr->Calculated() && mgr->LastRefresh() <= LastUpdate()))
        return;
    guarded([&] {
        if (ensureCalculated())
            drawCurrentView();
    });
    updateToolbars();
    updateActions();
}

void TReportPanel::RebuildTabs()
{
    TTablesMgr *mgr = context().tables;
    // Both are read before the tabs are cleared, because currentIsChart reads m_tabs and the tab
    // bar.
    const std::optional<std::pair<int, int>> previous = m_current;
    const bool previousChart = currentIsChart();
    m_building = true;
    while (m_tabBar->count() > 0)
        m_tabBar->removeTab(0);
    m_tabs.clear();
    if (mgr) {
        for (int id : m_ids) {
            // A schedule gets one tab for each table in the manager with that id, keyed by the
            // table's own key. Any other id gets a table tab and then a chart tab, both with key
            // 0, when the table has them.
            if (isSchedule(id)) {
                for (int i = 0; i < mgr->TableCount(); ++i) {
                    TResultTable *t = mgr->GetTableAt(i);
                    if (t->Id() == id) {
                        m_tabs << ShowInfo{id, t->Key(), false};
                        m_tabBar->addTab(ImageList::icon(13), t->GetTitle(true));
                    }
                }
                continue;
            }
            TResultTable *t = mgr->GetTable(id, true);
            if (!t)
                continue;
            if (t->HasTable()) {
                m_tabs << ShowInfo{id, 0, false};
                m_tabBar->addTab(ImageList::icon(13), t->GetTitle(true));
            }
            if (t->HasChart()) {
                m_tabs << ShowInfo{id, 0, true};
                m_tabBar->addTab(ImageList::icon(51), t->GetTitle(true));
            }
        }
    }
    // The time compared with the manager's LastRefresh in ensureCalculated and planChanged.
    setLastUpdate(QDateTime::currentDateTime());
    // The current table stays current when it is still among the tabs.
    m_current.reset();
    int keep = -1;
    // The first tab matching id and key is taken, and a later match replaces it only when its
    // chart flag equals the previous one. Example: id 5 has a table tab at 2 and a chart tab at 3.
    // If the chart was current, keep goes 2 then 3; if the table was current, it stays at 2. With
    // no match m_current stays empty, and drawCurrentView then selects tab 0.
    for (int i = 0; previous && i < m_tabs.size(); ++i) {
        const ShowInfo &s = m_tabs.at(i);
        if (s.id == previous->first && s.key == previous->second && (keep < 0 || s.isChart == previousChart))
            keep = i;
    }
    if (keep >= 0) {
        m_current = previous;
        m_tabBar->setCurrentIndex(keep);
    }
    m_tabBar->setVisible(!m_tabs.isEmpty());
    m_building = false;
}

// -1 whenever nothing is selected, even if the tab bar reports a current index.
int TReportPanel::currentTab() const
{
    return m_current ? m_tabBar->currentIndex() : -1;
}

bool TReportPanel::currentIsChart() const
{
    const int i = currentTab();
    return i >= 0 && i < m_tabs.size() && m_tabs.at(i).isChart;
}

TResultTable *TReportPanel::currentTable() const
{
    TTablesMgr *mgr = context().tables;
    if (!mgr || !m_current)
        return nullptr;
    // Schedules are found by id and key, since one id stands for several tables; other tables by
    // id alone.
    return isSchedule(m_current->first) ? mgr->GetTableByKey(m_current->first, m_current->second)
                                        : mgr->GetTable(m_current->first, true);
}

QChart *TReportPanel::chart() const
{
    return m_chartView->chart();
}

TTableConfig *TReportPanel::currentConfig() const
{
    TResultTable *t = currentTable();
    return t ? &t->GetConfig() : nullptr;
}

// Out-of-range indexes are ignored. m_current is set before redraw, because currentTable and
// currentIsChart read it.
void TReportPanel::selectTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_building = true;
    m_tabBar->setCurrentIndex(index);
    m_building = false;
    m_current = std::pair(m_tabs.at(index).id, m_tabs.at(index).key);
    guarded([&] { redraw(); });
    updateToolbars();
    updateActions();
}

void TReportPanel::redraw()
{
    TResultTable *t = currentTable();
    if (!t) {
        showNoData();
        return;
    }
    if (currentIsChart())
        drawChart(*t);
    else
        drawTable(*t);
}

void TReportPanel::showNoData()
{
    m_text->clear();
    m_text->setPlainText(QStringLiteral("Sin datos"));
    m_stack->setCurrentWidget(m_text);
}

void TReportPanel::drawTable(TResultTable &table)
{
    table.Calculated();
    // A table without lines (a new plan's sales) says so, as its chart does.
    if (table.BlockCount() == 0) {
        showNoData();
        return;
    }
    m_tableView->showTable(table);
    m_stack->setCurrentWidget(m_tableView);
    // A schedule's tab, added with GetTitle(true), takes GetTitle(false) once the table is drawn.
    if (isSchedule(table.Id()))
        m_tabBar->setTabText(m_tabBar->currentIndex(), table.GetTitle(false));
}

void TReportPanel::drawChart(TResultTable &table)
{
    // A chart the plan has never shaped shows with the defaults; showing it writes nothing.
    m_settings = ChartSettingsOf(table);
    rebuildChart();
    m_stack->setCurrentWidget(m_chartView);
}

void TReportPanel::rebuildChart()
{
    TResultTable *t = currentTable();
    if (!t)
        return;
    t->Calculated();
    // Draws into the view's existing chart object and then fits the view to it; there is nothing
    // to draw without a current table.
    BuildChart(t->ChartData(), t->GetTitle(false), t->Manager().formats().locale, m_settings, *chart());
    m_chartView->fit();
}

void TReportPanel::updateToolbars()
{
    // A hidden panel keeps its toolbars hidden.
    if (isHidden())
        return;
    // At most one of the two bars is visible: the report bar for a table tab, the chart bar for a
    // chart tab.
    const bool any = m_current.has_value() && !m_tabs.isEmpty();
    m_reportBar->setVisible(any && !currentIsChart());
    m_chartBar->setVisible(any && currentIsChart());
}

void TReportPanel::updateActions()
{
    const bool any = m_current.has_value() && !m_tabs.isEmpty();
    const bool isChart = any && currentIsChart();
    const bool isTable = any && !isChart;
    // A chart without series disables the whole chart bar and the PowerPoint export.
    const bool series = isChart && chartHasSeries(*chart());
    action(QStringLiteral("actExcel"))->setEnabled(isTable);
    action(QStringLiteral("ctxExcel"))->setEnabled(isTable);
    action(QStringLiteral("actPowerPoint"))->setEnabled(series);
    action(QStringLiteral("ctxPowerPoint"))->setEnabled(series);
    for (const char *n : {"actPrint", "actChartPrint", "ctxPrint", "actCopy"})
        action(QString::fromLatin1(n))->setEnabled(any);
    m_chartBar->setEnabled(series);
    TTableConfig *cfg = nullptr;
    try {
        cfg = isTable ? currentConfig() : nullptr;
    } catch (const Error &) {
        // Figures that cannot be calculated leave the buttons as they are; drawing the table
        // has already said why in the help bar.
    }
    if (cfg) {
        action(QStringLiteral("actGridLines"))->setChecked(cfg->Borders());
        action(QStringLiteral("actTitle"))->setChecked(cfg->ShowTitle());
        action(QStringLiteral("actFixedWidth"))->setChecked(!cfg->AutoWidth());
        action(QStringLiteral("actColor"))->setIcon(reportIcon(ReportIcon::Fill, planColor(cfg->Color())));
        action(QStringLiteral("actColorTotal"))->setIcon(reportIcon(ReportIcon::Fill, planColor(cfg->ColorTotal())));
        action(QStringLiteral("actColorSubtotal"))->setIcon(reportIcon(ReportIcon::Fill, planColor(cfg->ColorSubtotal())));
        action(QStringLiteral("actColorBorders"))->setIcon(reportIcon(ReportIcon::GridColor, planColor(cfg->ColorBorders())));
    }
    if (!isChart)
        return;
    const TChartSettings &s = m_settings;
    const bool bars = s.chartType == ChartKind::Bars || s.chartType == ChartKind::HorizontalBars;
    // Every kind action is unchecked first, so a pie chart, which has no action, shows none
    // checked.
    for (QAction *a : m_kindGroup->actions())
        a->setChecked(false);
    switch (s.chartType) {
    case ChartKind::HorizontalBars: action(QStringLiteral("actHorizontalBars"))->setChecked(true); break;
    case ChartKind::Lines: action(QStringLiteral("actLines"))->setChecked(true); break;
    case ChartKind::Areas: action(QStringLiteral("actArea"))->setChecked(true); break;
    case ChartKind::Bars: action(QStringLiteral("actBars"))->setChecked(true); break;
    case ChartKind::Pie: break;
    }
    // Any arrangement other than side by side or stacked shows as Normal.
    const char *style = s.barStyle == BarArrangement::SideBySide ? "actSideBySide" : s.barStyle == BarArrangement::Stacked ? "actStacked" : "actNormal";
    action(QString::fromLatin1(style))->setChecked(true);
    const char *shape = "actRectangles";
    switch (s.barType) {
    case BarShape::Cylinders: shape = "actCylinders"; break;
    case BarShape::Pyramids: shape = "actPyramids"; break;
    case BarShape::Arrows: shape = "actArrows"; break;
    case BarShape::Gradient: shape = "actGradient"; break;
    case BarShape::Rectangles: break;
    }
    action(QString::fromLatin1(shape))->setChecked(true);
    // Arrangement and shape apply only to bar charts; for lines and areas the groups stay
    // disabled.
    m_styleGroup->setEnabled(bars);
    m_shapeGroup->setEnabled(bars);
    action(QStringLiteral("act3D"))->setChecked(s.threeD);
    action(QStringLiteral("act3DOptions"))->setEnabled(s.threeD);
    action(QStringLiteral("actLegend"))->setEnabled(chart()->legend()->isVisible());
    action(QStringLiteral("actDivisionLines"))->setChecked(s.grid);
    action(QStringLiteral("actBackground"))->setChecked(s.hasBackImage());
    // A theme name with no matching action is skipped.
    if (QAction *theme = action(QStringLiteral("actTheme_") + chartTheme(s.theme).name))
        theme->setChecked(true);
}

// Every table format command ends here: the table is drawn with its new config and the buttons
// follow it.
void TReportPanel::afterFormatChange()
{
    redraw();
    updateActions();
}

void TReportPanel::chooseFont(int lineKind)
{
    TTableConfig *cfg = currentConfig();
    if (!cfg || !askFont)
        return;
    // TotalLine and SubtotalLine pick their own fonts; any other kind edits the general font.
    const FontDescription current = lineKind == TotalLine ? cfg->FontTotal() : lineKind == SubtotalLine ? cfg->FontSubtotal() : cfg->Font();
    const QString title = lineKind == TotalLine ? QStringLiteral("Encabezado y total")
                          : lineKind == SubtotalLine ? QStringLiteral("Subtotales") : QStringLiteral("General");
    const std::optional<QFont> chosen = askFont(planFont(current), title);
    if (!chosen)
        return;
    // The font dialog has no colour, so the line keeps its current colour. A choice equal to the
    // current font changes and redraws nothing.
    const FontDescription font = toFontDescription(*chosen, planColor(current.color));
    if (font == current)
        return;
    if (lineKind == TotalLine)
        cfg->setFontTotal(font);
    else if (lineKind == SubtotalLine)
        cfg->setFontSubtotal(font);
    else
        cfg->setFont(font);
    afterFormatChange();
}

void TReportPanel::chooseColor(const QString &which)
{
    TTableConfig *cfg = currentConfig();
    if (!cfg || !askColor)
        return;
    // "ColorTotal", "ColorSubtotal" and "ColorBorders" pick their own colours; any other value
    // edits the general background colour. `which` must match an "act" action name, because the
    // title is read from it.
    const qint32 current = which == QLatin1String("ColorTotal") ? cfg->ColorTotal()
                           : which == QLatin1String("ColorSubtotal") ? cfg->ColorSubtotal()
                           : which == QLatin1String("ColorBorders") ? cfg->ColorBorders() : cfg->Color();
    const QString title = action(QStringLiteral("act") + which)->toolTip();
    const std::optional<QColor> chosen = askColor(planColor(current), title);
    // Choosing the colour already set changes nothing.
    if (!chosen || planColor(current) == chosen->toRgb())
        return;
    const qint32 colour = toPlanColor(*chosen);
    if (which == QLatin1String("ColorTotal"))
        cfg->setColorTotal(colour);
    else if (which == QLatin1String("ColorSubtotal"))
        cfg->setColorSubtotal(colour);
    else if (which == QLatin1String("ColorBorders"))
        cfg->setColorBorders(colour);
    else
        cfg->setColor(colour);
    afterFormatChange();
}

void TReportPanel::setBorders(bool on)
{
    if (TTableConfig *cfg = currentConfig()) {
        cfg->setBorders(on);
        afterFormatChange();
    }
}

void TReportPanel::setShowTitle(bool on)
{
    if (TTableConfig *cfg = currentConfig()) {
        cfg->setShowTitle(on);
        afterFormatChange();
    }
}

void TReportPanel::setFixedWidth(bool on)
{
    if (TTableConfig *cfg = currentConfig()) {
        cfg->setAutoWidth(!on);
        afterFormatChange();
    }
}

// Needs the message sink to ask first. The current config is copied into every other table in the
// manager, skipping itself by address.
void TReportPanel::applyToAllTables()
{
    TTableConfig *current = currentConfig();
    TTablesMgr *mgr = context().tables;
    if (!current || !mgr || !context().messages)
        return;
    if (!context().messages->AskYesNo(QStringLiteral("Formato tablas"),
                                      QStringLiteral("¿Está seguro de querer cambiar el formato a todas las tablas?"),
                                      QStringLiteral("Todas las tablas tendrán el mismo diseño y colores que la actual.")))
        return;
    for (int i = 0; i < mgr->TableCount(); ++i) {
        TTableConfig &cfg = mgr->GetTableAt(i)->GetConfig();
        if (&cfg != current)
            cfg.CopyFrom(*current);
    }
    afterFormatChange();
}

// Every chart setting command ends here: the chart is redrawn with m_settings, which are then
// written to the table and reflected in the buttons.
void TReportPanel::saveChart()
{
    TResultTable *t = currentTable();
    if (!t)
        return;
    rebuildChart();
    SaveChartSettings(*t, m_settings);
    updateActions();
}

void TReportPanel::setChartKind(ChartKind kind)
{
    m_settings.chartType = kind;
    saveChart();
}

void TReportPanel::setBarStyle(BarArrangement style)
{
    m_settings.barStyle = style;
    saveChart();
}

void TReportPanel::setBarShape(BarShape shape)
{
    m_settings.barType = shape;
    saveChart();
}

void TReportPanel::setThreeD(bool on)
{
    m_settings.threeD = on;
    saveChart();
}

// Works on a copy. The dialog's apply callback copies it into m_settings and redraws the chart.
// After the dialog m_settings takes the copy either way, but only an accepted dialog writes it to
// the table.
void TReportPanel::edit3D()
{
    if (!currentTable() || !askView3D)
        return;
    TChartSettings edited = m_settings;
    const bool changed = askView3D(edited, [this, &edited] {
        m_settings = edited;
        rebuildChart();
    });
    m_settings = edited;
    if (changed)
        saveChart();
    else
        rebuildChart();
}

void TReportPanel::moveLegend()
{
    // Cycles Bottom, Left, Top, Right and back to Bottom, one step per click.
    switch (m_settings.legend) {
    case LegendPosition::Bottom: m_settings.legend = LegendPosition::Left; break;
    case LegendPosition::Left: m_settings.legend = LegendPosition::Top; break;
    case LegendPosition::Top: m_settings.legend = LegendPosition::Right; break;
    case LegendPosition::Right: m_settings.legend = LegendPosition::Bottom; break;
    }
    saveChart();
}

void TReportPanel::setGrid(bool on)
{
    m_settings.grid = on;
    saveChart();
}

void TReportPanel::setBackgroundPicture(bool on)
{
    TResultTable *t = currentTable();
    if (!t)
        return;
    // Unchecking clears the stored picture and its extension and draws the chart without them.
    if (!on) {
        m_settings.backImage.clear();
        m_settings.backImageExt.clear();
        SaveChartBackground(*t, {}, {});
        rebuildChart();
        updateActions();
        return;
    }
    const QString path = askPictureFile ? askPictureFile() : QString();
    QFile file(path);
    // A cancelled or unreadable file keeps the old setting; updateActions sets the checkbox back
    // from it.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        updateActions();
        return;
    }
    const QByteArray bytes = file.readAll();
    QImage picture;
    if (!picture.loadFromData(bytes)) {
        updateActions();
        context().messages->ErrorBox(QStringLiteral("La imagen no se puede usar como fondo"),
                                     QStringLiteral("«%1» no es una imagen que el programa pueda leer.").arg(QFileInfo(path).fileName()));
        return;
    }
    // A dot plus the lower-cased suffix, cut to five characters. Examples: "Foto.JPEG" gives
    // ".jpeg" and "x.webpx" gives ".webp".
    const QString extension = (QLatin1Char('.') + QFileInfo(path).suffix().toLower()).left(5);
    SaveChartBackground(*t, bytes, extension);
    m_settings.backImage = bytes;
    m_settings.backImageExt = extension;
    rebuildChart();
    updateActions();
    // The picture is already kept and drawn; the warning only follows when either side is over
    // 1000 pixels.
    if (picture.width() > 1000 || picture.height() > 1000)
        context().messages->WarnBox(QStringLiteral("La imagen es demasiado grande y ralentizará el programa"),
                                    QStringLiteral("Se ha incluido, pero se recomienda reducirla a 1000 × 1000 píxeles como máximo."));
}

void TReportPanel::setTheme(const QString &theme)
{
    TResultTable *t = currentTable();
    if (!t)
        return;
    m_settings.theme = theme;
    rebuildChart();
    SaveChartTheme(*t, theme);
    updateActions();
}

void TReportPanel::print()
{
    TResultTable *t = currentTable();
    if (!t || !askPrint)
        return;
    // Each print starts from a new printer with 20 mm margins, so earlier dialog choices are not
    // kept.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    printer.setDocName(t->GetTitle(false));
    printer.setCopyCount(1);
    // The monthly statements (a column per month) read better across the page; whatever the
    // orientation, a table wider than the page is printed smaller, never cut.
    if (!currentIsChart() && t->ColCount() > 8)
        printer.setPageOrientation(QPageLayout::Landscape);
    if (!askPrint(printer))
        return;
    if (currentIsChart())
        printChart(*chart(), printer);
    else
        printTable(*t, printer);
}

void TReportPanel::copy()
{
    if (!currentTable())
        return;
    // The table goes on the clipboard as HTML built from its rich-text rendering, plus the plain
    // texts of the on-screen model.
    if (!currentIsChart()) {
        // The formatted table for word processors and spreadsheets, its texts for plain editors.
        QTextDocument doc;
        QTextCursor cursor(&doc);
        InsertTable(*currentTable(), cursor);
        auto *data = new QMimeData;
        data->setHtml(doc.toHtml());
        data->setText(m_tableView->tableModel()->plainText());
        QApplication::clipboard()->setMimeData(data);
        return;
    }
    // A chart that has never been laid out has no size, so DocumentChartSize is used instead. The
    // bitmap is rendered at a factor of 2, and the same chart also goes on as SVG.
    const QSize size = chart()->size().isEmpty() ? DocumentChartSize : chart()->size().toSize();
    auto *data = new QMimeData;
    data->setImageData(chartImage(*chart(), size, 2));
    data->setData(QStringLiteral("image/svg+xml"), chartSvg(*chart(), size, currentTable()->GetTitle(false)));
    QApplication::clipboard()->setMimeData(data);
}

void TReportPanel::exportExcel()
{
    TResultTable *t = currentTable();
    if (!t || currentIsChart())
        return;
    // A new workbook when there is none yet, or the one written before was changed or removed.
    if (m_workbookPath.isEmpty() || stampOf(m_workbookPath) != m_workbookStamp) {
        const QString suggested = QDir(exportFolder(m_workbookPath)).filePath(fileNameOf(sheetBaseName(t->GetTitle(false))) + QStringLiteral(".xlsx"));
        const QString path = withSuffix(askSaveFile ? askSaveFile(suggested, QStringLiteral("Libro de Excel (*.xlsx)")) : QString(),
                                        QStringLiteral("xlsx"));
        if (path.isEmpty())
            return;
        m_workbook = TXlsxWorkbook();
        m_workbookPath = path;
    }
    // The table is added to a copy, which becomes the kept workbook only after a successful save,
    // so a failed save leaves neither the memory nor the stamp changed.
    TXlsxWorkbook next = m_workbook;
    next.addTable(*t);
    try {
        next.save(m_workbookPath);
    } catch (const ExportError &e) {
        context().messages->ErrorBox(QStringLiteral("No se ha podido exportar a Excel"), e.message());
        return;
    }
    m_workbook = next;
    m_workbookStamp = stampOf(m_workbookPath);
    openExported(m_workbookPath);
}

void TReportPanel::openExported(const QString &path)
{
    // Without an openDocument hook, or when opening fails, the status text says where the file
    // went.
    const bool opened = context().openDocument && context().openDocument(path);
    // Without an application for the file the user must still learn where it went.
    if (context().status)
        context().status->SetStatusText(opened ? QStringLiteral("Exportado a %1").arg(QDir::toNativeSeparators(path))
                                               : QStringLiteral("Exportado a %1 (no hay ninguna aplicación que abra este archivo)")
                                                     .arg(QDir::toNativeSeparators(path)));
}

void TReportPanel::exportPowerPoint()
{
    TResultTable *t = currentTable();
    if (!t || !currentIsChart())
        return;
    // A new presentation restarts slide numbering at 1. The counter moves on only after a
    // successful save, so a failed export reuses the same number next time.
    if (m_presentationPath.isEmpty() || stampOf(m_presentationPath) != m_presentationStamp) {
        const QString suggested = QDir(exportFolder(m_presentationPath)).filePath(fileNameOf(GetCaption()) + QStringLiteral(".pptx"));
        const QString path = withSuffix(askSaveFile ? askSaveFile(suggested, QStringLiteral("Presentación de PowerPoint (*.pptx)")) : QString(),
                                        QStringLiteral("pptx"));
        if (path.isEmpty())
            return;
        m_presentation = TPptxPresentation();
        m_presentationPath = path;
        m_slideCounter = 1;
    }
    TPptxPresentation next = m_presentation;
    AddChartSlide(next, m_slideCounter, *t);
    try {
        next.save(m_presentationPath);
    } catch (const ExportError &e) {
        context().messages->ErrorBox(QStringLiteral("No se ha podido exportar a PowerPoint"), e.message());
        return;
    }
    m_presentation = next;
    ++m_slideCounter;
    m_presentationStamp = stampOf(m_presentationPath);
    openExported(m_presentationPath);
}

// Needs context().dtm, which is dereferenced here without a check.
QString TReportPanel::yearCaption(int year) const
{
    return QStringLiteral("Año ") + YearLabel(year, planCalendar(*context().dtm));
}

} // namespace veltaro
