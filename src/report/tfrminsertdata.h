#pragma once

#include <QDialog>

class QChart;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTextBrowser;

namespace veltaro {

class TChartView;
class TResultTable;
class TTablesMgr;

// "Insertar tabla de datos" and "Insertar gráfico de datos": the result tables offered as
// tables (or as charts), in the tables manager's order, by their full caption, the first
// selected, with a preview of the selected one (the table drawn read-only, or its chart without
// legend). A double click accepts.
class TfrmInsertData : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Table, Chart };
    TfrmInsertData(TTablesMgr &tables, Kind kind, QWidget *parent = nullptr);

    // The tables listed, in order.
    const QList<TResultTable *> &choices() const { return m_choices; }
    QListWidget *list() const { return m_list; }
    // The table chosen; none without a selection.
    TResultTable *selected() const;
    QTextBrowser *tablePreview() const { return m_tablePreview; }
    QChart *chartPreview() const;

private:
    void preview();

    TTablesMgr &m_tables;
    Kind m_kind;
    QList<TResultTable *> m_choices;
    QListWidget *m_list;
    QTextBrowser *m_tablePreview = nullptr;
    TChartView *m_chartPreview = nullptr;
    QLabel *m_previewError;
};

} // namespace veltaro
