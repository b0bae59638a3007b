#pragma once

#include "temptypanel.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace veltaro {

// What a node of the navigation tree opens.
enum class NodeKind : quint8 { Group = 0, Fixed = 1, Report = 2, Chapter = 3, Failed = 4, Link = 5 };

// The record of one tree node: its kind, quick help and help topic, and the workspace panel it
// shows, which it owns. Report, chapter and link nodes create their panel on first show.
class TNodeInfo
{
public:
    TNodeInfo(WorkspaceContext &ctx, NodeKind kind);
    ~TNodeInfo();
    TNodeInfo(const TNodeInfo &) = delete;
    TNodeInfo &operator=(const TNodeInfo &) = delete;

    NodeKind Kind = NodeKind::Group;
    int QuickHelp = 0;
    int HelpContext = 0;
    QString LinkKey;
    QList<int> Tables;
    int ChapterId = 0;
    // The node's caption when it was built (report panels show it).
    QString Caption;

    TEmptyPanel *Panel() const { return m_panel.get(); }
    // Takes over a panel created when the tree is built.
    void setPanel(std::unique_ptr<TEmptyPanel> panel);
    // The panel, created on first call for report, chapter and link nodes; none for the other
    // kinds (with an error box).
    TEmptyPanel *GetPanel();
    // Shows the panel inside the host; none for a failed node.
    TEmptyPanel *ShowPanel(QWidget *host);
    // The panel's own quick-help index when it has one, else the node's.
    int GetQuickHelp() const;
    void MarkFailed() { Kind = NodeKind::Failed; }
    bool isSelectable() const { return Kind != NodeKind::Group && Kind != NodeKind::Failed; }

    // Told when the record goes (the tree builder keeps a list of live records).
    std::function<void(TNodeInfo *)> onDestroyed;

private:
    WorkspaceContext &m_ctx;
    std::unique_ptr<TEmptyPanel> m_panel;
};

// Help topic of a chapter panel, from the chapter's identity.
int chapterHelpContext(int idCapitulo);

} // namespace veltaro
