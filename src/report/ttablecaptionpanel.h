#pragma once

#include "temptypanel.h"

class QLabel;

namespace veltaro {

// Shows which result tables a report node holds, by their captions, read-only. It stands where
// the view of the tables and their charts goes.
class TTableCaptionPanel : public TEmptyPanel
{
    Q_OBJECT

public:
    // `year` > 0: the node of that plan year, captioned "Año …".
    TTableCaptionPanel(WorkspaceContext &ctx, QList<int> tables, QString caption, int year);

    QString GetCaption() const override;
    void ShowIn(QWidget *host) override;
    const QList<int> &tables() const { return m_tables; }
    QString text() const;

private:
    void refresh();

    QList<int> m_tables;
    int m_year;
    QLabel *m_label;
};

} // namespace veltaro
