#pragma once

#include "workspacecontext.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QToolBar;
class QVBoxLayout;

namespace veltaro {

// Base of every workspace panel: created once for its tree node, shown inside the workspace
// while its node is selected, hidden (and detached) when another node is, and kept until the
// tree is cleared. It remembers the control that had the focus, so showing it again returns
// there, and it carries its own toolbars.
class TEmptyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TEmptyPanel(WorkspaceContext &ctx);
    ~TEmptyPanel() override;

    // One-time setup before the first show; overrides call the base.
    virtual void Initialize();
    virtual QString GetCaption() const { return m_caption; }
    // Shows the panel inside the host area.
    virtual void ShowIn(QWidget *host);
    // May the user leave this panel now.
    virtual bool CanLeave() { return true; }
    virtual void HidePanel();

    bool Initialized() const { return m_initialized; }
    void setCaption(const QString &caption) { m_caption = caption; }
    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int index) { m_imageIndex = index; }
    int QuickHelp() const { return m_quickHelp; }
    void setQuickHelp(int index) { m_quickHelp = index; }
    int HelpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }
    QDateTime LastUpdate() const { return m_lastUpdate; }
    void setLastUpdate(const QDateTime &t) { m_lastUpdate = t; }
    QWidget *LastControl() const { return m_lastControl; }
    void SetLastControl(QWidget *control) { m_lastControl = control; }
    const QList<QToolBar *> &ToolBars() const { return m_toolBars; }

    // A toolbar in the panel's dock strip, at the current row (the next row when asked).
    QToolBar *AddToolBar(const QString &caption, bool newRow);

protected:
    WorkspaceContext &context() const { return m_ctx; }
    // Where derived panels put their controls (below the toolbars).
    QWidget *contentArea() const { return m_content; }

private:
    void onFocusChanged(QWidget *old, QWidget *now);

    WorkspaceContext &m_ctx;
    bool m_initialized = false;
    QString m_caption;
    int m_imageIndex = -1;
    int m_quickHelp = 0;
    int m_helpContext = 0;
    int m_toolBarRow = 0;
    QDateTime m_lastUpdate;
    QPointer<QWidget> m_lastControl;
    QList<QToolBar *> m_toolBars;
    QVBoxLayout *m_dock;
    QList<QHBoxLayout *> m_dockRows;
    QWidget *m_content;
    QMetaObject::Connection m_focusWatch;
};

} // namespace veltaro
