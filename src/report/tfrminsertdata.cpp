/*
 * Builds the dialog for inserting a data table or chart. The constructor lists only those result
 * tables of the manager that offer the requested form. It keeps them in m_choices in the same
 * order as the list rows, so a row index picks its table. Changing the current row calls preview,
 * which draws the selected table into a read-only text browser or rebuilds its chart in the chart
 * view. A failure while drawing shows as a message under the preview and does not leave the slot.
 * The caller reads selected() after the dialog is accepted.
 */
#include "tfrminsertdata.h"

#include "chartbuilder.h"
#include "errors.h"
#include "tablerenderer.h"
#include "tchartview.h"
#include "ttablesmgr.h"

#include <QChart>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLegend>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace veltaro {

TfrmInsertData::TfrmInsertData(TTablesMgr &tables, Kind kind, QWidget *parent) : QDialog(parent), m_tables(tables), m_kind(kind)
{
    const bool chart = kind == Kind::Chart;
    setWindowTitle(chart ? QStringLiteral("Insertar gráfico de datos") : QStringLiteral("Insertar tabla de datos"));
    resize(1000, 580);
    m_list = new QListWidget(this);
    auto *caption = new QLabel(chart ? QStringLiteral("&Seleccione el gráfico a insertar en el texto")
                                     : QStringLiteral("&Seleccione la tabla que desee insertar en el texto"),
                               this);
    caption->setBuddy(m_list);
    for (int i = 0; i < tables.TableCount(); ++i) {
        TResultTable *t = tables.GetTableAt(i);
        // A table without the requested form is skipped in both the list and m_choices, so list
        // row i is always m_choices[i].
        if (chart ? !t->HasChart() : !t->HasTable())
            continue;
        m_choices << t;
        m_list->addItem(t->GetTitle(false));
    }
    auto *previewBox = new QWidget(this);
    auto *previewLay = new QVBoxLayout(previewBox);
    previewLay->setContentsMargins(0, 0, 0, 0);
    previewLay->addWidget(new QLabel(QStringLiteral("Vista previa"), previewBox));
    // Only one preview widget is created and the other pointer stays null; preview tells the kind
    // by which one exists.
    if (chart) {
        m_chartPreview = new TChartView(previewBox);
        m_chartPreview->chart()->legend()->hide();
        previewLay->addWidget(m_chartPreview, 1);
    } else {
        m_tablePreview = new QTextBrowser(previewBox);
        m_tablePreview->setReadOnly(true);
        previewLay->addWidget(m_tablePreview, 1);
    }
    m_previewError = new QLabel(previewBox);
    m_previewError->setWordWrap(true);
    m_previewError->hide();
    previewLay->addWidget(m_previewError);

    auto *left = new QWidget(this);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    leftLay->addWidget(caption);
    leftLay->addWidget(m_list, 1);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(previewBox);
    split->setStretchFactor(1, 2);
    // The captions are long ("Previsiones de Ventas Mensuales - Año 2027 (en unidades)"): the
    // list is as wide as its longest one, within reason.
    split->setSizes({std::clamp(m_list->sizeHintForColumn(0) + 30, 260, 420), 560});

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(split, 1);
    lay->addWidget(buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, &TfrmInsertData::preview);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // With nothing to insert, "Aceptar" stays disabled and no row becomes current, so selected()
    // returns null. Otherwise making row 0 current moves the row from -1 to 0, which emits
    // currentRowChanged and draws the first preview.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_choices.isEmpty());
    if (!m_choices.isEmpty())
        m_list->setCurrentRow(0);
}

TResultTable *TfrmInsertData::selected() const
{
    const int row = m_list->currentRow();
    // Returns null for no current row (-1) or for any row outside m_choices.
    return row >= 0 && row < m_choices.size() ? m_choices.at(row) : nullptr;
}

QChart *TfrmInsertData::chartPreview() const
{
    return m_chartPreview ? m_chartPreview->chart() : nullptr;
}

void TfrmInsertData::preview()
{
    TResultTable *t = selected();
    if (!t)
        return;
    // The previous error is hidden before each attempt, so a message only shows for the table now
    // selected.
    m_previewError->hide();
    try {
        if (m_tablePreview) {
            // The browser is cleared first because InsertTable writes at a cursor that sits at the
            // start of the document; afterwards the view is scrolled back to the top.
            m_tablePreview->clear();
            QTextCursor c(m_tablePreview->document());
            InsertTable(*t, c);
            m_tablePreview->moveCursor(QTextCursor::Start);
        } else {
            BuildChart(*t, *m_chartPreview->chart());
            // The legend is hidden again after every build, so each chart preview is drawn without
            // one.
            m_chartPreview->chart()->legend()->hide();
            m_chartPreview->fit();
        }
    } catch (const Error &e) {
        m_previewError->setText(e.message());
        m_previewError->show();
    } catch (const std::exception &e) {
        m_previewError->setText(QString::fromLocal8Bit(e.what()));
        m_previewError->show();
    }
}

} // namespace veltaro
