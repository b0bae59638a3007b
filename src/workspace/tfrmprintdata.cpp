/*
 * Shows a data panel's printable content in a print preview and prints it. The constructor sets up
 * a high-resolution printer with 15 mm margins, two toolbars and the preview widget. rebuild()
 * then has the PrintDataDocument fill the QTextDocument and asks the preview to update. The
 * preview calls paint() whenever it needs pages, and paint() lays the document out at the
 * printer's page size. Every change of colour, font or page setup goes through rebuild(). Every
 * zoom or page step ends in updatePageControls(), which keeps the status text and the enabled
 * state of the arrows and zoom actions in step with the preview.
 */
#include "tfrmprintdata.h"
#include "tdatapanel.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {
// A 16×16 swatch filled with the colour, so each colour action's icon shows the choice in force.
QIcon colourIcon(const QColor &c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return QIcon(pm);
}
} // namespace

TfrmPrintData::TfrmPrintData(WorkspaceContext &ctx, const QString &caption, int tag, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_content(*ctx.dtm, caption, tag),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Qvo Veltaro - ") + caption);
    // With a parent, the preview takes the whole geometry of the parent's top-level window;
    // without one it opens at 1000×750.
    if (parent) {
        QWidget *top = parent->window();
        setGeometry(top->geometry());
    } else {
        resize(1000, 750);
    }
    // The wait cursor spans the first layout of the document and is restored only at the end of
    // the constructor, so no step in between may return early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The content chooses the orientation before the preview exists, so the first layout already
    // uses it.
    m_printer->setPageOrientation(m_content.orientation());
    m_printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    // The preview never renders the document on its own: each time it needs pages it emits
    // paintRequested with its printer, and paint() draws into it.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &TfrmPrintData::paint);
    // Keeps the status line and buttons right after preview changes that do not pass through this
    // class's slots.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &TfrmPrintData::updatePageControls);

    auto *tb = new QToolBar(QStringLiteral("Vista preliminar"), this);
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle *st = style();
    m_zoomIn = tb->addAction(QStringLiteral("Ampliar"), this, &TfrmPrintData::zoomIn);
    m_zoomIn->setShortcut(QKeySequence::ZoomIn);
    m_zoomOut = tb->addAction(QStringLiteral("Reducir"), this, &TfrmPrintData::zoomOut);
    m_zoomOut->setShortcut(QKeySequence::ZoomOut);
    QAction *close = tb->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Cerrar"), this, &QDialog::reject);
    Q_UNUSED(close);
    m_print = tb->addAction(QStringLiteral("Imprimir"), this, &TfrmPrintData::printExecute);
    m_print->setShortcut(QKeySequence::Print);
    // The preview needs no printer; printing does, and says why it cannot.
    if (!TDataPanel::hasPrinter()) {
        m_print->setEnabled(false);
        m_print->setToolTip(QStringLiteral("No hay ninguna impresora instalada"));
        m_print->setStatusTip(m_print->toolTip());
    }
    tb->addSeparator();
    tb->addAction(QStringLiteral("Ancho de página"), m_preview, &QPrintPreviewWidget::fitToWidth);
    tb->addAction(QStringLiteral("Página completa"), m_preview, &QPrintPreviewWidget::fitInView);
    tb->addAction(QStringLiteral("Configurar impresión"), this, &TfrmPrintData::pageSetupExecute);
    tb->addSeparator();
    m_prev = tb->addAction(st->standardIcon(QStyle::SP_ArrowLeft), QStringLiteral("Página anterior"), this, &TfrmPrintData::previousPage);
    m_prev->setShortcut(Qt::Key_PageUp);
    m_next = tb->addAction(st->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Página siguiente"), this, &TfrmPrintData::nextPage);
    m_next->setShortcut(Qt::Key_PageDown);
    // Colours and font on a row of their own, so that nothing is hidden in a narrow window.
    auto *look = new QToolBar(QStringLiteral("Aspecto"), this);
    look->setIconSize(QSize(16, 16));
    look->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *titles = look->addAction(colourIcon(m_content.titleColor), QStringLiteral("Títulos"));
    titles->setToolTip(QStringLiteral("Color para los títulos"));
    // Cancelling the colour dialog returns an invalid colour, which leaves both the icon and the
    // content unchanged.
    connect(titles, &QAction::triggered, this, [this, titles] {
        const QColor c = QColorDialog::getColor(m_content.titleColor, this, QStringLiteral("Color para los títulos"));
        if (c.isValid()) {
            titles->setIcon(colourIcon(c));
            setTitleColor(c);
        }
    });
    QAction *texts = look->addAction(colourIcon(m_content.textColor), QStringLiteral("Textos"));
    texts->setToolTip(QStringLiteral("Color para el resto del texto"));
    connect(texts, &QAction::triggered, this, [this, texts] {
        const QColor c = QColorDialog::getColor(m_content.textColor, this, QStringLiteral("Color para el resto del texto"));
        if (c.isValid()) {
            texts->setIcon(colourIcon(c));
            setTextColor(c);
        }
    });
    m_fonts = new QFontComboBox(this);
    m_fonts->setToolTip(QStringLiteral("Fuente para el texto"));
    m_fonts->setCurrentFont(m_content.font);
    m_fonts->setMaximumWidth(200);
    look->addWidget(new QLabel(QStringLiteral(" Fuente: "), this));
    look->addWidget(m_fonts);
    // Only the family comes from the combo box; the point size stays that of the current font, so
    // choosing a face never changes the text size.
    connect(m_fonts, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        QFont font = f;
        font.setPointSize(m_content.font.pointSize());
        setTextFont(font);
    });

    m_status = new QLabel(this);
    m_status->setContentsMargins(6, 2, 6, 2);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(tb);
    lay->addWidget(look);
    lay->addWidget(m_preview, 1);
    lay->addWidget(m_status);

    // The document is filled before fitting and choosing page 1, so the preview already has pages
    // to fit and to show.
    rebuild();
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->fitInView();
    m_preview->setCurrentPage(1);
    updatePageControls();
    QApplication::restoreOverrideCursor();
}

TfrmPrintData::~TfrmPrintData() = default;

void TfrmPrintData::rebuild()
{
    m_content.fill(m_doc);
    // The page size is the printer's printable area in points, so the text wraps at the width the
    // preview and the printed pages use.
    m_doc.setPageSize(m_printer->pageRect(QPrinter::Point).size());
    m_preview->updatePreview();
}

void TfrmPrintData::paint(QPrinter *printer)
{
    // The size is read again from the printer passed in, since a page setup may have changed paper
    // or orientation after the last rebuild.
    m_doc.setPageSize(printer->pageRect(QPrinter::Point).size());
    m_doc.print(printer);
}

int TfrmPrintData::pageCount() const
{
    return m_preview->pageCount();
}

int TfrmPrintData::currentPage() const
{
    return m_preview->currentPage();
}

qreal TfrmPrintData::zoom() const
{
    return m_preview->zoomFactor();
}

QString TfrmPrintData::statusText() const
{
    return m_status->text();
}

void TfrmPrintData::updatePageControls()
{
    const int page = currentPage();
    const int count = pageCount();
    // For example "Página 2 de 5"; with a single page both arrows end up disabled.
    m_status->setText(QStringLiteral("Página %1 de %2").arg(page).arg(count));
    m_prev->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    // With steps of 0.1, these bounds keep the factor roughly between 0.1 and 5.0. From a factor
    // of 0.2 one step gives about 0.1, after which "Reducir" is disabled.
    m_zoomIn->setEnabled(zoom() <= 4.9);
    m_zoomOut->setEnabled(zoom() >= 0.2);
}

void TfrmPrintData::zoomIn()
{
    // The bound is checked again here because zoomIn is public and can be called without going
    // through the action.
    if (zoom() <= 4.9)
        m_preview->setZoomFactor(zoom() + 0.1);
    updatePageControls();
}

void TfrmPrintData::zoomOut()
{
    if (zoom() >= 0.2)
        m_preview->setZoomFactor(zoom() - 0.1);
    updatePageControls();
}

void TfrmPrintData::nextPage()
{
    // Stays on the last page instead of passing the page count; the controls are refreshed either
    // way.
    if (currentPage() < pageCount())
        m_preview->setCurrentPage(currentPage() + 1);
    updatePageControls();
}

void TfrmPrintData::previousPage()
{
    if (currentPage() > 1)
        m_preview->setCurrentPage(currentPage() - 1);
    updatePageControls();
}

void TfrmPrintData::setTitleColor(const QColor &c)
{
    m_content.titleColor = c;
    // Each change of look refills the whole document from the data and updates the preview.
    rebuild();
}

void TfrmPrintData::setTextColor(const QColor &c)
{
    m_content.textColor = c;
    rebuild();
}

void TfrmPrintData::setTextFont(const QFont &f)
{
    m_content.font = f;
    rebuild();
}

void TfrmPrintData::pageSetupExecute()
{
    // The dialog edits the printer itself; only on acceptance is the document laid out again, so
    // that it takes up the new paper and orientation.
    QPageSetupDialog dlg(m_printer.get(), this);
    if (dlg.exec() == QDialog::Accepted)
        rebuild();
}

void TfrmPrintData::printExecute()
{
    QPrintDialog dlg(m_printer.get(), this);
    // The range offered is 1 to the page count, and at least 1, so an empty preview still gives a
    // valid range.
    dlg.setMinMax(1, std::max(1, pageCount()));
    // Cancelling the print dialog keeps the preview open; only a print sent closes it with the OK
    // result.
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The print job is named after the company's title when the Empresa table is open and holds a
    // row; otherwise the printer keeps its previous document name.
    PlanTable *e = m_ctx.dtm->tblEmpresa;
    if (e->isOpen() && !e->isEmpty())
        m_printer->setDocName(e->field(QStringLiteral("Título")).asString());
    // QTextDocument::print honours the page range and copies chosen in the dialog.
    m_doc.print(m_printer.get());
    m_printer->setPageOrientation(QPageLayout::Portrait);
    accept();
}

} // namespace veltaro
