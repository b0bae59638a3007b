#pragma once

#include "money.h"
#include "tdatapanel.h"

#include <QHash>

class QActionGroup;
class QLabel;
class QTabWidget;

namespace veltaro {

// "Precios y stock": one price row per product, or per product and member of the dimension
// prices are analysed by (segments, channels or zones), with purchase and sale price, VAT,
// initial stock and payment, collection and storage periods; under the current price its extra
// unit costs and the yearly evolution of its sale price and gross margin. It also chooses the
// dimension itself: changing it deletes every price and sale, after asking.
class TProductsPanel : public TDataPanel
{
    Q_OBJECT

public:
    explicit TProductsPanel(WorkspaceContext &ctx);

    void Initialize() override;
    void ShowIn(QWidget *host) override;
    void ExpandAll() override;
    void CollapseAll() override;

    // "G" generic, "S" segments, "C" channels, "Z" zones.
    QChar PriceAnalysis() const { return m_letter; }
    // Shows the member column of the letter and checks its action; when the letter differs from
    // the plan's, every price and sale is deleted (with their cascades) and the plan takes the
    // letter. Then the missing price rows are created. All or nothing.
    void SetPriceAnalysis(QChar letter);
    // Gives every product its price rows: one, or one per member of the dimension, reusing a
    // product's row that has no member yet.
    void GenerateCombinations();
    // The sum of the extra unit costs of a price row.
    Money CostsOfRow(qint64 idPrecio) const;

    // What the user does with an analysis action: asks before switching.
    void AnalysisChosen(QChar letter);

    TDataGrid *pricesGrid() const { return m_prices; }
    TDataGrid *costsGrid() const { return m_costs; }
    TDataGrid *evolutionGrid() const { return m_evolution; }
    QTabWidget *details() const { return m_details; }
    QAction *Generate() const { return m_generate; }
    QAction *analysisAction(QChar letter) const;

private:
    QList<GridColumn> priceColumns();
    void updateDetailCaption();
    void costsChanged();
    Money costOf(const PlanTable &prices, int position) const;

    QChar m_letter = QLatin1Char('G');
    TDataGrid *m_prices;
    TDataGrid *m_costs;
    TDataGrid *m_evolution;
    QTabWidget *m_details;
    QLabel *m_detailCaption;
    QAction *m_generate;
    QAction *m_generic;
    QAction *m_segment;
    QAction *m_channel;
    QAction *m_area;
    QActionGroup *m_analysis;
    // Sum of the extra costs by price, worked out again after any change of the costs.
    mutable QHash<qint64, Money> m_costSums;
    mutable bool m_costSumsStale = true;
};

} // namespace veltaro
