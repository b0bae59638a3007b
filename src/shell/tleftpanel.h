#pragma once

#include "multievent.h"
#include "tnodeinfo.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace veltaro {

// A tree node that owns its record: deleting the node frees the record and its panel.
class TNodeItem : public QTreeWidgetItem
{
public:
    TNodeItem(std::unique_ptr<TNodeInfo> info, const QString &caption, int imageIndex);
    TNodeInfo *info() const { return m_info.get(); }

private:
    std::unique_ptr<TNodeInfo> m_info;
};

// Builds and clears the navigation tree of the open plan: the data panels, the result tables by
// statement (with a node per plan year under sales and cash flow), the chapters of the written
// plan, the yearly planner and the online services. It follows the plan's number of years, its
// start month and year, and the chapter titles.
class TLeftPanel
{
public:
    TLeftPanel(QTreeWidget *tree, WorkspaceContext &ctx);
    ~TLeftPanel();
    TLeftPanel(const TLeftPanel &) = delete;
    TLeftPanel &operator=(const TLeftPanel &) = delete;

    void BuildTree();
    void ClearTree();
    TNodeInfo *DefaultNode() const;
    // Every live record, in the order they were created.
    const QList<TNodeInfo *> &NodeRecords() const { return m_records; }
    // The chapters of the tree in outline order (their IdCapítulo), and the record of one.
    QList<int> ChapterIds() const;
    TNodeInfo *ChapterRecord(int chapterId) const;
    // The record of the data panel of that tag (1 basic data … 7 funding); none outside.
    TNodeInfo *DataRecord(int tag) const;
    // Saves into the plan the edits of every chapter panel (the one on show, and those the find
    // dialog changed); false when the plan refused one (its text stays in its editor).
    bool SaveChapterTexts();
    // Deletes the chapter nodes (and their panels, after saving their texts) and adds them again.
    void RebuildChapterNodes();
    void RebuildYearNodes();
    void RefreshYearCaptions();
    void RenameChapterNode(const TNotifySender &sender);
    // Chapters come and go with the products, segments and channels they describe, and with
    // undo and redo: once a change is committed the outline is compared and, when it differs,
    // the chapter nodes are built again.
    void CheckChapterOutline();

    // The record of a tree item; null for an item without one.
    static TNodeInfo *recordOf(QTreeWidgetItem *item);
    QTreeWidgetItem *itemOf(const TNodeInfo *record) const;
    QTreeWidgetItem *salesNode() const { return m_sales; }
    QTreeWidgetItem *cashNode() const { return m_cash; }
    QTreeWidgetItem *chaptersRoot() const { return m_redaccion; }
    bool isBuilt() const { return m_built; }

private:
    TNodeItem *addNode(QTreeWidgetItem *parent, std::unique_ptr<TNodeInfo> info, const QString &caption, int imageIndex);
    TNodeItem *addGroup(const QString &caption, int imageIndex);
    TNodeItem *addPanelNode(QTreeWidgetItem *parent, std::unique_ptr<TEmptyPanel> panel, int quickHelp);
    TNodeItem *addReportNode(QTreeWidgetItem *parent, const QString &caption, QList<int> tables, int help, int quickHelp, int icon);
    void addYearNodes();
    void addChapterNodes();
    int readChapters(int position, QTreeWidgetItem *parent);
    void deleteChildren(QTreeWidgetItem *item);
    std::unique_ptr<TNodeInfo> record(NodeKind kind);
    // The chapters in tree order, as (IdCapítulo, level) pairs.
    QList<QPair<int, int>> chapterOutline() const;

    QTreeWidget *m_tree;
    WorkspaceContext &m_ctx;
    QList<TNodeInfo *> m_records;
    QTreeWidgetItem *m_datos = nullptr;
    QTreeWidgetItem *m_informes = nullptr;
    QTreeWidgetItem *m_redaccion = nullptr;
    QTreeWidgetItem *m_sales = nullptr;
    QTreeWidgetItem *m_cash = nullptr;
    TNodeInfo *m_default = nullptr;
    bool m_built = false;
    // Receives the chapter table's new readings while the tree is built.
    std::unique_ptr<QObject> m_chapterWatch;
    QList<QPair<int, int>> m_chapterOutline;
};

} // namespace veltaro
