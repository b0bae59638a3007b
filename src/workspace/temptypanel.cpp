/*
 * Panel base that keeps a column of toolbar rows above a content widget and moves itself in and
 * out of a host widget. AddToolBar grows the dock one row at a time and keeps a trailing stretch
 * in each row, so toolbars pack to the left. ShowIn initializes on the first show, joins the
 * host's layout, gives focus back to the last remembered control and starts tracking application
 * focus changes. HidePanel stops the tracking and detaches the panel, which stays without a parent
 * until the next show.
 */
#include "temptypanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace veltaro {

TEmptyPanel::TEmptyPanel(WorkspaceContext &ctx)
    : QWidget(nullptr), m_ctx(ctx), m_lastUpdate(QDate(1970, 6, 22), QTime(0, 0))
{
    // Starts hidden and without a parent; ShowIn gives it one.
    setVisible(false);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_dock = new QVBoxLayout;
    m_dock->setSpacing(0);
    lay->addLayout(m_dock);
    m_content = new QWidget(this);
    lay->addWidget(m_content, 1);
}

TEmptyPanel::~TEmptyPanel()
{
    disconnect(m_focusWatch);
    // Whatever the panel listened to in the plan, it hears no more.
    if (m_ctx.dtm)
        m_ctx.dtm->RemoveListenersOf(this);
}

void TEmptyPanel::Initialize()
{
    m_initialized = true;
}

QToolBar *TEmptyPanel::AddToolBar(const QString &caption, bool newRow)
{
    if (newRow)
        ++m_toolBarRow;
    // Adds every missing row up to the current one; with no rows and row index 1, two rows are
    // created.
    while (m_dockRows.size() <= m_toolBarRow) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addStretch(1);
        m_dock->addLayout(row);
        m_dockRows << row;
    }
    auto *tb = new QToolBar(caption, this);
    tb->setObjectName(caption);
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QHBoxLayout *row = m_dockRows.at(m_toolBarRow);
    // Inserted before the last item, the stretch, so toolbars line up on the left in the order
    // they were added.
    row->insertWidget(row->count() - 1, tb);
    m_toolBars << tb;
    return tb;
}

void TEmptyPanel::ShowIn(QWidget *host)
{
    if (!m_initialized)
        Initialize();
    for (QToolBar *tb : m_toolBars)
        tb->setVisible(true);
    setParent(host);
    // A host without a layout still parents the panel, but nothing sizes it.
    if (host->layout())
        host->layout()->addWidget(this);
    setVisible(true);
    // Focus goes back only to a remembered control that still exists (the QPointer clears on
    // deletion), is visible in the panel and accepts focus.
    if (m_lastControl && m_lastControl->isVisibleTo(this) && m_lastControl->focusPolicy() != Qt::NoFocus)
        m_lastControl->setFocus();
    // Dropping the previous connection first keeps repeated shows from stacking several of them.
    disconnect(m_focusWatch);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &TEmptyPanel::onFocusChanged);
}

void TEmptyPanel::HidePanel()
{
    disconnect(m_focusWatch);
    setVisible(false);
    for (QToolBar *tb : m_toolBars)
        tb->setVisible(false);
    // Taken out of the host's layout before unparenting, so the layout keeps no entry for it.
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->removeWidget(this);
    setParent(nullptr);
}

void TEmptyPanel::onFocusChanged(QWidget *, QWidget *now)
{
    // Focus outside the panel, or no focus at all, leaves the remembered control as it was.
    if (!now || !isAncestorOf(now))
        return;
    // A cell editor lives only while a cell is edited: the grid it belongs to is remembered.
    for (QWidget *w = now; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(w)) {
            now = w;
            break;
        }
    }
    m_lastControl = now;
}

} // namespace veltaro
