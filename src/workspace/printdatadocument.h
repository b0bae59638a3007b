#pragma once

#include "tdtm.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>

class QTextDocument;

namespace veltaro {

// Builds the printed data list of a data panel: the panel's caption as heading, then the
// tables of the panel's tag, one row per record in the table's order, each cell the field's
// display text. Headings and subheadings take the titles colour, the rest the text colour.
class PrintDataDocument
{
public:
    PrintDataDocument(Tdtm &dtm, QString caption, int tag);

    QColor titleColor = Qt::black;
    QColor textColor = Qt::black;
    QFont font = QFont(QStringLiteral("Arial"), 9);

    // Landscape for the wide lists (prices, sales, staff, investments).
    QPageLayout::Orientation orientation() const;
    // The document as HTML.
    QString html() const;
    void fill(QTextDocument &doc) const;

private:
    void heading(QString &out, const QString &text, bool blankBefore) const;
    void dataTable(QString &out, const PlanTable &table, const QStringList &fields,
                   const std::function<bool(const PlanTable &, const PlanRow &)> &filter = {}) const;

    Tdtm &m_dtm;
    QString m_caption;
    int m_tag;
};

} // namespace veltaro
