/*
 * Implements the tree node record: it keeps a node's help numbers and the data each kind needs,
 * owns the panel it shows and tells its owner when it is destroyed. Report, chapter and link
 * panels are made by the panel factory on the first GetPanel, while fixed nodes receive theirs
 * through setPanel.
 */
#include "tnodeinfo.h"
#include "panelfactory.h"

namespace veltaro {

TNodeInfo::TNodeInfo(WorkspaceContext &ctx, NodeKind kind) : Kind(kind), m_ctx(ctx)
{
}

TNodeInfo::~TNodeInfo()
{
    // The panel is hidden before it is freed, and onDestroyed runs last so the owner drops this
    // record.
    if (m_panel)
        m_panel->HidePanel();
    m_panel.reset();
    if (onDestroyed)
        onDestroyed(this);
}

void TNodeInfo::setPanel(std::unique_ptr<TEmptyPanel> panel)
{
    m_panel = std::move(panel);
    // A zero HelpContext leaves the panel's own help topic in place.
    if (m_panel && HelpContext)
        m_panel->setHelpContext(HelpContext);
}

TEmptyPanel *TNodeInfo::GetPanel()
{
    if (m_panel)
        return m_panel.get();
    switch (Kind) {
    case NodeKind::Report:
        m_panel = createReportPanel(m_ctx, Tables, Caption);
        break;
    case NodeKind::Chapter:
        m_panel = createChapterPanel(m_ctx, ChapterId);
        break;
    case NodeKind::Link:
        m_panel = createLinkPanel(m_ctx, LinkKey, Caption);
        break;
    default:
        m_ctx.messages->ErrorBox(QStringLiteral("No se puede crear el panel"),
                                 QStringLiteral("El tipo de panel especificado no se puede crear de forma automática."));
        return nullptr;
    }
    if (m_panel)
        m_panel->setHelpContext(HelpContext);
    return m_panel.get();
}

TEmptyPanel *TNodeInfo::ShowPanel(QWidget *host)
{
    if (Kind == NodeKind::Failed)
        return nullptr;
    TEmptyPanel *p = GetPanel();
    if (p)
        p->ShowIn(host);
    return p;
}

int TNodeInfo::GetQuickHelp() const
{
    if (m_panel && m_panel->QuickHelp() > 0)
        return m_panel->QuickHelp();
    return QuickHelp;
}

int chapterHelpContext(int id)
{
    // Ids 5 and 6 share one topic, ids 9, 10, 12, 13 and 32 to 999 share another, and any other id
    // gives 5400 plus the id, so id 7 gives 5407.
    if (id == 5 || id == 6)
        return 5404;
    if (id == 9 || id == 10 || id == 12 || id == 13 || (id >= 32 && id <= 999))
        return 5401;
    return 5400 + id;
}

} // namespace veltaro
