/*
 * Builds the navigation tree of the open plan out of TNodeInfo records, each owned by the
 * TNodeItem that shows it, so deleting an item frees its record and panel. TLeftPanel keeps a
 * non-owning list of live records, kept current by each record's onDestroyed callback, and
 * pointers to the group items that later rebuilds refill. BuildTree registers plan listeners so
 * that year nodes are rebuilt or renamed and chapter nodes renamed or rebuilt when the plan
 * changes, and ClearTree removes those listeners before emptying the tree. Chapter nodes are
 * nested from the flat chapter table by level, and a snapshot of (id, level) pairs decides whether
 * a table change needs a rebuild.
 */
#include "tleftpanel.h"
#include "country.h"
#include "glossary.h"
#include "imagelist.h"
#include "panelfactory.h"
#include "tablecatalogue.h"
#include "tbasicdatapanel.h"
#include "tplanningpanel.h"
#include "tricheditpanel.h"

#include <QTreeWidget>

namespace veltaro {

namespace {
// Item data role under which each TNodeItem keeps a non-owning pointer to its record, read back by
// recordOf.
constexpr int RecordRole = Qt::UserRole + 1;

// A nonzero SubSubCapítulo gives level 3, otherwise a nonzero SubCapítulo gives 2, otherwise 1; a
// row with SubCapítulo 4 and SubSubCapítulo 0 is level 2.
int chapterLevel(const PlanTable &t, const PlanRow &r)
{
    if (r.values.value(t.def().fieldIndex(QStringLiteral("SubSubCapítulo"))).toInt() != 0)
        return 3;
    if (r.values.value(t.def().fieldIndex(QStringLiteral("SubCapítulo"))).toInt() != 0)
        return 2;
    return 1;
}
} // namespace

TNodeItem::TNodeItem(std::unique_ptr<TNodeInfo> info, const QString &caption, int imageIndex)
    : m_info(std::move(info))
{
    setText(0, caption);
    if (imageIndex >= 0)
        setIcon(0, ImageList::icon(imageIndex));
    // The stored pointer stays valid for as long as this item lives, because the item holds the
    // unique_ptr to the same record.
    setData(0, RecordRole, QVariant::fromValue(static_cast<void *>(m_info.get())));
    // Group and failed records are made unselectable, so clicking a group caption or a separator
    // row selects nothing.
    if (!m_info->isSelectable())
        setFlags(flags() & ~Qt::ItemIsSelectable);
}

TLeftPanel::TLeftPanel(QTreeWidget *tree, WorkspaceContext &ctx) : m_tree(tree), m_ctx(ctx)
{
}

TLeftPanel::~TLeftPanel()
{
    // Clearing here removes the listeners and the signal connection that hold this object before
    // it goes.
    ClearTree();
}

TNodeInfo *TLeftPanel::recordOf(QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    // An item that has no RecordRole data yields a null pointer here rather than a dangling one.
    return static_cast<TNodeInfo *>(item->data(0, RecordRole).value<void *>());
}

QTreeWidgetItem *TLeftPanel::itemOf(const TNodeInfo *record) const
{
    // Linear walk over every item, depth first; null when the record is not in the tree.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (recordOf(*it) == record)
            return *it;
    return nullptr;
}

// The caller must pass the result to addNode so that an item owns it; until then it is already
// listed in m_records.
std::unique_ptr<TNodeInfo> TLeftPanel::record(NodeKind kind)
{
    auto info = std::make_unique<TNodeInfo>(m_ctx, kind);
    m_records << info.get();
    // When an item is deleted its record runs this, dropping itself from m_records and clearing
    // m_default if it was the default node.
    info->onDestroyed = [this](TNodeInfo *r) {
        m_records.removeOne(r);
        if (m_default == r)
            m_default = nullptr;
    };
    return info;
}

TNodeItem *TLeftPanel::addNode(QTreeWidgetItem *parent, std::unique_ptr<TNodeInfo> info, const QString &caption, int imageIndex)
{
    // Report and link panels are built later from this Caption, so it is set before the record
    // moves into the item.
    info->Caption = caption;
    auto *item = new TNodeItem(std::move(info), caption, imageIndex);
    // The tree or the parent item takes ownership of the new item.
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    return item;
}

TNodeItem *TLeftPanel::addGroup(const QString &caption, int imageIndex)
{
    // An empty caption with image -1 gives the blank separator rows BuildTree places between
    // groups.
    return addNode(nullptr, record(NodeKind::Group), caption, imageIndex);
}

TNodeItem *TLeftPanel::addPanelNode(QTreeWidgetItem *parent, std::unique_ptr<TEmptyPanel> panel, int quickHelp)
{
    auto info = record(NodeKind::Fixed);
    info->QuickHelp = quickHelp;
    // Help context, caption and icon are read before the panel is moved into the record, since the
    // local pointer is empty afterwards.
    info->HelpContext = panel->HelpContext();
    const QString caption = panel->GetCaption();
    const int icon = panel->ImageIndex();
    info->setPanel(std::move(panel));
    return addNode(parent, std::move(info), caption, icon);
}

TNodeItem *TLeftPanel::addReportNode(QTreeWidgetItem *parent, const QString &caption, QList<int> tables, int help,
                                     int quickHelp, int icon)
{
    // No panel is built here; GetPanel creates it on first show from Tables and Caption.
    auto info = record(NodeKind::Report);
    info->Tables = std::move(tables);
    info->HelpContext = help;
    info->QuickHelp = quickHelp;
    return addNode(parent, std::move(info), caption, icon);
}

void TLeftPanel::BuildTree()
{
    // Clearing first lets BuildTree run again for another plan without doubling nodes or
    // listeners.
    ClearTree();
    Tdtm &dtm = *m_ctx.dtm;
    // Painting is suspended while the many items are added and resumed further down.
    m_tree->setUpdatesEnabled(false);
    m_datos = addGroup(QStringLiteral("Datos"), 0);
    addGroup(QString(), -1);
    m_informes = addGroup(QStringLiteral("Informes"), 1);
    addGroup(QString(), -1);
    m_redaccion = addGroup(QStringLiteral("Redacción"), 65);

    TNodeItem *basic = addPanelNode(m_datos, std::make_unique<TBasicDataPanel>(m_ctx), 1);
    // The basic data node is both the default node and child 0 of the data group, which DataRecord
    // relies on.
    m_default = basic->info();
    // Tags 2 to 7 become children 1 to 6, so DataRecord(5) returns child 4.
    for (int tag = 2; tag <= 7; ++tag)
        addPanelNode(m_datos, createDataPanel(m_ctx, tag), tag);

    // Sales and cash flow nodes are kept because addYearNodes hangs one node per plan year under
    // each.
    m_sales = addReportNode(m_informes, QStringLiteral("Ventas"), {2, 3, 4}, 5201, 8, 6);
    // The country is captured once, so these captions follow the country the plan had at build
    // time.
    const auto word = [country = dtm.country()](Term t) { return term(t, country); };
    m_cash = addReportNode(m_informes, word(Term::CashFlow), {6}, 5202, 42, 11);
    addReportNode(m_informes, word(Term::IncomeStatement), {7, 12}, 5203, 43, 15);
    addReportNode(m_informes, word(Term::BalanceSheet), {8, 10, 11}, 5204, 44, 16);
    TNodeItem *inv = addReportNode(m_informes, QStringLiteral("Inversiones"), {9}, 5205, 39, 9);
    addReportNode(inv, word(Term::Depreciations), {30}, 5209, 53, 19);
    TNodeItem *fin = addReportNode(m_informes, QStringLiteral("Financiación"), {13}, 5206, 40, 10);
    // A loan's repayment is its amortización in both countries.
    addReportNode(fin, QStringLiteral("Amortizaciones"), {28}, 5209, 53, 19);
    addReportNode(m_informes, QStringLiteral("Valoración del Mercado"), {14}, 5207, 41, 17);
    addReportNode(m_informes, word(Term::RatioAnalysis), {15}, 5208, 50, 18);
    addReportNode(m_informes, QStringLiteral("Análisis de viabilidad"), {31, 32, 33, 34, 35}, 5210, 63, 18);
    // What a lender reads: the statements in the layout of the country's official models.
    addReportNode(m_informes, word(Term::AbridgedAccounts), {36, 37}, 5211, 64, 16);
    addReportNode(m_informes, word(Term::LenderRatios), {38}, 5212, 65, 18);
    addReportNode(m_informes, QStringLiteral("Diagnóstico del plan"), {39}, 5213, 66, 18);
    // Must run after m_sales and m_cash exist, since the year nodes are added under them.
    addYearNodes();

    addChapterNodes();

    addGroup(QString(), -1);
    addPanelNode(nullptr, std::make_unique<TPlanningPanel>(m_ctx), 52);

    // The online services group with its three link nodes exists only for plans whose country code
    // is ES.
    if (countryCode(dtm.country()) == QLatin1String("ES")) {
        addGroup(QString(), -1);
        TNodeItem *online = addGroup(QStringLiteral("Servicios en línea"), 41);
        const struct { const char *caption; const char *key; int icon; } links[] = {
            {"zodurIRI", "zoduriri", 41}, {"Emprendedores y parados", "eyp", 41}, {"Grupo en LinkedIn", "linkedin", 112}};
        for (const auto &l : links) {
            // Each link record carries only its key and caption; its panel is built on first show.
            auto info = record(NodeKind::Link);
            info->LinkKey = QString::fromUtf8(l.key);
            info->QuickHelp = 51;
            addNode(online, std::move(info), QString::fromUtf8(l.caption), l.icon);
        }
    }
    m_tree->setUpdatesEnabled(true);
    // Top-level items are expanded only once painting is back on.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        m_tree->topLevelItem(i)->setExpanded(true);

    // The number of years rebuilds the year nodes, month and year change only their captions, a
    // chapter title renames its node and any chapter table change triggers the outline check.
    dtm.AddFieldListener(dtm.tblEmpresa->field(QStringLiteral("AñosPlan")), TListener::of<&TLeftPanel::RebuildYearNodes>(this));
    dtm.AddFieldListener(dtm.tblEmpresa->field(QStringLiteral("Mes")), TListener::of<&TLeftPanel::RefreshYearCaptions>(this));
    dtm.AddFieldListener(dtm.tblEmpresa->field(QStringLiteral("Año")), TListener::of<&TLeftPanel::RefreshYearCaptions>(this));
    dtm.AddFieldListener(dtm.tblCapitulo->field(QStringLiteral("Título")), TListener::of<&TLeftPanel::RenameChapterNode>(this));
    dtm.AddTableListener(*dtm.tblCapitulo, TListener::of<&TLeftPanel::CheckChapterOutline>(this));
    // A new reading of the chapters outside any change (a committed change is told above).
    m_chapterWatch = std::make_unique<QObject>();
    QObject::connect(dtm.tblCapitulo, &PlanTable::rowsReset, m_chapterWatch.get(), [this] {
        if (!m_ctx.dtm->context().inTransaction())
            CheckChapterOutline();
    });
    if (m_ctx.cc)
        m_ctx.cc->ListenToPlan();
    // Set last, so CheckChapterOutline ignores every table notice raised while the tree is being
    // built.
    m_built = true;
}

void TLeftPanel::ClearTree()
{
    // Listeners are removed only when a build registered them, so ClearTree may run on an empty
    // panel.
    if (m_built) {
        if (m_ctx.cc)
            m_ctx.cc->StopListening();
        Tdtm &dtm = *m_ctx.dtm;
        dtm.RemoveListeners(TListener::of<&TLeftPanel::RebuildYearNodes>(this));
        dtm.RemoveListeners(TListener::of<&TLeftPanel::RefreshYearCaptions>(this));
        dtm.RemoveListeners(TListener::of<&TLeftPanel::RenameChapterNode>(this));
        dtm.RemoveListeners(TListener::of<&TLeftPanel::CheckChapterOutline>(this));
        m_chapterWatch.reset();
        m_built = false;
    }
    m_datos = m_informes = m_redaccion = m_sales = m_cash = nullptr;
    m_default = nullptr;
    // Deleting the items destroys each record and its panel, and their callbacks empty m_records.
    m_tree->clear();
    m_records.clear();
}

TNodeInfo *TLeftPanel::DefaultNode() const
{
    return m_default;
}

void TLeftPanel::deleteChildren(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Children are detached before deletion; each deleted TNodeItem frees its record and panel.
    const QList<QTreeWidgetItem *> children = item->takeChildren();
    qDeleteAll(children);
}

void TLeftPanel::addYearNodes()
{
    const PlanCalendar cal = planCalendar(*m_ctx.dtm);
    // The plan's years are held between 3 and 5: 2 years gives 3 nodes, 4 gives 4, 7 gives 5.
    const int years = std::max(3, std::min(cal.years, 5));
    for (int y = 1; y <= years; ++y) {
        auto sales = record(NodeKind::Report);
        sales->Tables = {monthlySalesUnitsId(y), monthlySalesMoneyId(y)};
        sales->QuickHelp = 8;
        sales->HelpContext = 5201;
        // Year panels are built now, unlike other report nodes, so the node caption can be taken
        // from the panel.
        auto salesPanel = createYearPanel(m_ctx, sales->Tables, y);
        salesPanel->setImageIndex(12);
        const QString salesCaption = salesPanel->GetCaption();
        sales->setPanel(std::move(salesPanel));
        addNode(m_sales, std::move(sales), salesCaption, 12);

        auto cash = record(NodeKind::Report);
        cash->Tables = {monthlyCashFlowId(y)};
        cash->QuickHelp = 42;
        cash->HelpContext = 5202;
        auto cashPanel = createYearPanel(m_ctx, cash->Tables, y);
        cashPanel->setImageIndex(12);
        const QString cashCaption = cashPanel->GetCaption();
        cash->setPanel(std::move(cashPanel));
        addNode(m_cash, std::move(cash), cashCaption, 12);
    }
}

void TLeftPanel::RebuildYearNodes()
{
    // Does nothing before BuildTree or after ClearTree, when the parent nodes are null.
    if (!m_sales || !m_cash)
        return;
    // Any year panel on show is destroyed with its node; TNodeInfo hides it first.
    deleteChildren(m_sales);
    deleteChildren(m_cash);
    addYearNodes();
}

void TLeftPanel::RefreshYearCaptions()
{
    // Only year nodes whose panel exists take the panel's fresh caption; the others keep their
    // text.
    for (QTreeWidgetItem *parent : {m_sales, m_cash}) {
        if (!parent)
            continue;
        for (int i = 0; i < parent->childCount(); ++i) {
            TNodeInfo *r = recordOf(parent->child(i));
            if (r && r->Panel())
                parent->child(i)->setText(0, r->Panel()->GetCaption());
        }
    }
}

void TLeftPanel::RenameChapterNode(const TNotifySender &sender)
{
    // Told after the commit: the chapter and its title come with the notice.
    const qint64 id = sender.key;
    const QString title = sender.value.toString();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        TNodeInfo *r = recordOf(*it);
        // Non-chapter records keep ChapterId 0, so a notice with id 0 is ignored; only the first
        // matching node is renamed.
        if (r && r->Kind != NodeKind::Group && r->ChapterId == id && id != 0) {
            (*it)->setText(0, title);
            r->Caption = title;
            return;
        }
    }
}

void TLeftPanel::addChapterNodes()
{
    PlanTable &t = *m_ctx.dtm->tblCapitulo;
    // The table's controls are disabled while rows are read and enabled again afterwards.
    t.disableControls();
    int i = 0;
    // readChapters returns where a shallower row ended its reading, so the loop resumes there
    // under the chapters root; rows 2, 2, 1 end the first call at the third row.
    while (i < t.recordCount())
        i = readChapters(i, m_redaccion);
    t.enableControls();
    // The snapshot taken here is what CheckChapterOutline compares against.
    m_chapterOutline = chapterOutline();
}

// One pair per row in table order; comparing lists detects added, removed, moved or re-levelled
// chapters, but not a new title, which RenameChapterNode handles.
QList<QPair<int, int>> TLeftPanel::chapterOutline() const
{
    const PlanTable &t = *m_ctx.dtm->tblCapitulo;
    const int idIdx = t.def().fieldIndex(QStringLiteral("IdCapítulo"));
    QList<QPair<int, int>> outline;
    outline.reserve(t.recordCount());
    for (int i = 0; i < t.recordCount(); ++i) {
        const PlanRow &r = *t.rowAt(i);
        outline.append({r.values.value(idIdx).toInt(), chapterLevel(t, r)});
    }
    return outline;
}

void TLeftPanel::CheckChapterOutline()
{
    const PlanTable &t = *m_ctx.dtm->tblCapitulo;
    // A chapter being inserted is not part of the outline until it is posted.
    if (m_built && !t.isEditing() && chapterOutline() != m_chapterOutline)
        RebuildChapterNodes();
}

// Rows with levels 1, 2, 2, 1, 3 give A at the top, B and C under A, D at the top and E under D; a
// deeper row with no earlier node at this level goes under the parent.
int TLeftPanel::readChapters(int position, QTreeWidgetItem *parent)
{
    // Records of the starting level become nodes under the parent; a deeper record starts a
    // nested reading under the last node added; a shallower one ends this reading.
    const PlanTable &t = *m_ctx.dtm->tblCapitulo;
    // Requires position to be a valid row, since that row's level sets the level of this reading.
    const int level = chapterLevel(t, *t.rowAt(position));
    QTreeWidgetItem *last = nullptr;
    const int idIdx = t.def().fieldIndex(QStringLiteral("IdCapítulo"));
    const int titleIdx = t.def().fieldIndex(QStringLiteral("Título"));
    const int helpIdx = t.def().fieldIndex(QStringLiteral("AyudaRápida"));
    int i = position;
    while (i < t.recordCount()) {
        const PlanRow &r = *t.rowAt(i);
        const int lv = chapterLevel(t, r);
        if (lv == level) {
            auto info = record(NodeKind::Chapter);
            info->ChapterId = r.values.value(idIdx).toInt();
            info->QuickHelp = r.values.value(helpIdx).toInt();
            info->HelpContext = chapterHelpContext(info->ChapterId);
            last = addNode(parent, std::move(info), r.values.value(titleIdx).toString(), 3);
            ++i;
        } else if (lv > level) {
            // The nested call always consumes at least row i, because that row's level becomes the
            // nested level, so the loop always advances.
            i = readChapters(i, last ? last : parent);
        } else {
            return i;
        }
    }
    return i;
}

QList<int> TLeftPanel::ChapterIds() const
{
    QList<int> ids;
    // Records are created in table order, which is also tree order, so the ids follow the outline.
    for (const TNodeInfo *r : m_records)
        if (r->Kind == NodeKind::Chapter)
            ids << r->ChapterId;
    return ids;
}

TNodeInfo *TLeftPanel::ChapterRecord(int chapterId) const
{
    for (TNodeInfo *r : m_records)
        if (r->Kind == NodeKind::Chapter && r->ChapterId == chapterId)
            return r;
    return nullptr;
}

TNodeInfo *TLeftPanel::DataRecord(int tag) const
{
    // The data group holds the basic data and then the panels of tags 2 to 7, in order.
    if (!m_datos || tag < 1 || tag > m_datos->childCount())
        return nullptr;
    // Tag 1 maps to child 0, the basic data panel; tags beyond the child count give null.
    return recordOf(m_datos->child(tag - 1));
}

bool TLeftPanel::SaveChapterTexts()
{
    bool saved = true;
    for (TNodeInfo *r : m_records)
        if (auto *chapter = dynamic_cast<TRichEditPanel *>(r->Panel()))
            saved = chapter->SaveText() && saved;
    return saved;
}

void TLeftPanel::RebuildChapterNodes()
{
    if (!m_redaccion)
        return;
    // The chapter panels go with their nodes: their texts are saved first.
    SaveChapterTexts();
    // Deleting the nodes destroys the chapter panels, hence the save just above.
    deleteChildren(m_redaccion);
    addChapterNodes();
    m_redaccion->setExpanded(true);
}

} // namespace veltaro
