/*
 * Builds the presentation export dialog. It fills three checkable lists: tables and charts from
 * the tables manager, each item carrying the table's id and key in item roles, and chapters from
 * the outline, each carrying the chapter id. One shared context menu ticks or unticks whichever
 * list was right-clicked. "Aceptar" runs ExportPresentation under runGuarded and closes only when
 * it returns true. ExportPresentation asks for a file through askSaveFile, turns the ticked items
 * into a PresentationChoice with choice(), builds and saves the presentation while reporting
 * progress to the status display, then tries to open the file.
 */
#include "tfrmpowerpoint.h"

#include "errors.h"
#include "exportnames.h"
#include "reportdocument.h"
#include "tresulttable.h"
#include "ttablesmgr.h"
#include "windowhelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace veltaro {

namespace {

// Item data roles: IdRole holds the table or chapter id and KeyRole the table key, which is 0 for
// chapters; checkedKeys reads both back as a pair.
constexpr int IdRole = Qt::UserRole;
constexpr int KeyRole = Qt::UserRole + 1;

void addItem(QListWidget *list, const QString &text, int id, int key = 0)
{
    // Passing the list as parent appends the item. Every item starts unticked. Its tooltip drops
    // the leading blanks that indent chapter captions.
    auto *item = new QListWidgetItem(text, list);
    item->setToolTip(text.trimmed());
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(IdRole, id);
    item->setData(KeyRole, key);
}

// Returns (id, key) for each ticked item in list order, or an empty list when nothing is ticked.
QList<QPair<int, int>> checkedKeys(const QListWidget *list)
{
    QList<QPair<int, int>> keys;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            keys << qMakePair(list->item(i)->data(IdRole).toInt(), list->item(i)->data(KeyRole).toInt());
    return keys;
}

} // namespace

TfrmPowerPoint::TfrmPowerPoint(WorkspaceContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmPowerPoint"));
    setWindowTitle(QStringLiteral("Exportar a PowerPoint"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_tables = addList(QStringLiteral("&Tablas"), this, grid, 0);
    m_charts = addList(QStringLiteral("&Gráficos"), this, grid, 1);
    m_chapters = addList(QStringLiteral("&Capítulos"), this, grid, 2);
    layout->addLayout(grid, 1);
    m_pictures = new QCheckBox(QStringLiteral("Exportar los gráficos como imágenes"), this);
    layout->addWidget(m_pictures);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // If the export throws, runGuarded leaves done false and the dialog stays open; a cancelled
    // save dialog also gives false.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        bool done = false;
        runGuarded(*m_ctx.messages, [&] { done = ExportPresentation(); });
        if (done)
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    m_menu = new QMenu(this);
    // Both actions work on m_menuList, the list of the last right click. setAllChecked ignores a
    // null list, the case where no menu has been opened yet.
    m_menu->addAction(QStringLiteral("Seleccionar &todos"), this, [this] { setAllChecked(m_menuList, true); });
    m_menu->addAction(QStringLiteral("Seleccionar &ninguno"), this, [this] { setAllChecked(m_menuList, false); });

    // The default save dialog is parented to the dialog's parent when there is one, otherwise to
    // the dialog.
    askSaveFile = [this](const QString &suggested, const QString &filter) {
        return AskSaveFileName(parentWidget() ? parentWidget() : this, QStringLiteral("Exportar a PowerPoint"), suggested, filter);
    };
    // The lists are filled before the width is computed, because the width comes from their
    // longest caption.
    fill();
    // The table and chart lists get the width of their longest caption, as far as the screen
    // allows; chapters share what is left.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    int widest = 0;
    for (const QListWidget *list : {m_tables, m_charts})
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
    const int checkAndMargins = 60;
    // Without a screen, a 1280 by 800 area is assumed.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    // The two wide columns take 6 of the 8 stretch units, so the whole width is 8/3 of one column.
    // For example, a 300 px caption gives (300 + 60) * 8 / 3 = 960. The width is kept between 900
    // and nine tenths of the screen width, and is never below 900. The height is seven tenths of
    // the screen height, held between 480 and 560.
    const int width = std::clamp((widest + checkAndMargins) * 8 / 3, 900, std::max(900, screen.width() * 9 / 10));
    resize(width, std::min(560, std::max(480, screen.height() * 7 / 10)));
}

QListWidget *TfrmPowerPoint::addList(const QString &caption, QWidget *parent, QGridLayout *grid, int column)
{
    auto *label = new QLabel(caption, parent);
    auto *list = new QListWidget(parent);
    label->setBuddy(list);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QListWidget::customContextMenuRequested, this, [this, list](const QPoint &at) {
        // Records which list was clicked, so the shared menu's actions tick that list.
        m_menuList = list;
        m_menu->popup(list->viewport()->mapToGlobal(at));
    });
    // Captions that differ only at their end ("… (en unidades)", "… (en moneda)") must be read
    // whole: a caption wider than the list goes on on the next line, and its tooltip shows it.
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(label, 0, column);
    grid->addWidget(list, 1, column);
    return list;
}

void TfrmPowerPoint::fill()
{
    TTablesMgr &tables = *m_ctx.tables;
    // The tables are recalculated if they have not been calculated yet, before their flags and
    // titles are read.
    if (!tables.Calculated())
        tables.Refresh();
    for (int i = 0; i < tables.TableCount(); ++i) {
        const TResultTable *t = tables.GetTableAt(i);
        // A table can appear in both lists, once as a table and once as a chart, with the same id
        // and key.
        if (t->HasTable())
            addItem(m_tables, t->GetTitle(false), t->Id(), t->Key());
        if (t->HasChart())
            addItem(m_charts, t->GetTitle(false), t->Id(), t->Key());
    }
    for (const ChapterRecord &ch : chaptersInOutlineOrder(*m_ctx.dtm))
        addItem(m_chapters, QString(2 * (ch.level() - 1), QLatin1Char(' ')) + ch.number() + QLatin1Char(' ') + ch.title, ch.id);
}

void TfrmPowerPoint::setAllChecked(QListWidget *list, bool checked)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

PresentationChoice TfrmPowerPoint::choice() const
{
    PresentationChoice c;
    c.tables = checkedKeys(m_tables);
    c.charts = checkedKeys(m_charts);
    // Chapters are identified by id alone; the key in their pair is always 0 and is dropped.
    for (const auto &k : checkedKeys(m_chapters))
        c.chapters << k.first;
    c.chartsAsPictures = m_pictures->isChecked();
    return c;
}

bool TfrmPowerPoint::ExportPresentation()
{
    const QString title = ReportSettings::read(*m_ctx.dtm).title;
    // The suggested name is the report title turned into a file name with ".pptx", placed in the
    // export folder.
    const QString suggested = QDir(exportFolder(QString())).filePath(fileNameOf(title) + QStringLiteral(".pptx"));
    const QString path =
        withSuffix(askSaveFile ? askSaveFile(suggested, QStringLiteral("Presentación de PowerPoint (*.pptx)")) : QString(), QStringLiteral("pptx"));
    // An empty path comes from a missing askSaveFile or a cancelled save dialog; it returns false
    // before anything is built or written.
    if (path.isEmpty())
        return false;
    IStatusDisplay *status = m_ctx.status;
    // The steps are every result table plus every chapter, with a minimum of 1 so the percentage
    // never divides by zero. For example, 40 tables and 10 chapters give 50 steps, and the 25th
    // progress call shows 50.
    const int steps = std::max(1, m_ctx.tables->TableCount() + m_chapters->count());
    int done = 0;
    if (status)
        status->SetStatus(0, QStringLiteral("Exportando a PowerPoint..."));
    PresentationBuild callbacks;
    // The wait cursor is lifted while a warning box is up and set again afterwards, so the user
    // can answer the box with the normal cursor.
    callbacks.warn = [this](const QString &main, const QString &detail) {
        QApplication::restoreOverrideCursor();
        m_ctx.messages->WarnBox(main, detail);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    // Captures done, steps and status by reference, so it may only run while ExportPresentation is
    // still executing.
    callbacks.progress = [&] {
        if (status)
            status->SetProgress(++done * 100 / steps);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On every exit path the override cursor is restored and the status bar reset. Errors of the
    // program's type are reported and give false; any other exception is rethrown after this
    // cleanup.
    try {
        buildPresentation(*m_ctx.dtm, *m_ctx.tables, choice(), callbacks).save(path);
    } catch (const Error &e) {
        QApplication::restoreOverrideCursor();
        if (status)
            status->SetReady();
        m_ctx.messages->ErrorBox(QStringLiteral("No se ha podido generar la presentación"), e.message());
        return false;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        if (status)
            status->SetReady();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // openDocument is optional. A missing one or a failed open changes only the status message,
    // and the export still counts as done.
    const bool opened = m_ctx.openDocument && m_ctx.openDocument(path);
    if (status)
        status->SetStatus(0, opened ? QStringLiteral("Presentación exportada a %1").arg(QDir::toNativeSeparators(path))
                                    : QStringLiteral("Presentación exportada a %1 (no hay ninguna aplicación que abra este archivo)")
                                          .arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace veltaro
