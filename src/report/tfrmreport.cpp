/*
 * Shows the plan's report in a print-preview window with page and zoom commands, and prints it or
 * exports it to PDF or RTF. BuildReport lays the report out for the printer's current paper size
 * and orientation. ShowPreview, PrintReport and both exports build it first when it is not built
 * yet, and a change of printer or paper in a dialog builds it again. The preview draws through
 * printPages, and updatePreviewStatus keeps the navigation and zoom commands and the page and zoom
 * labels in step with the preview. The print, page-setup and save-file dialogs and the printer
 * check are replaceable function members set in the constructor. Messages go to the window's own
 * status line and to the main window's status display, which BusyGuard resets.
 */
#include "tfrmreport.h"

#include "errors.h"
#include "exportfile.h"
#include "exportnames.h"
#include "reportexport.h"
#include "reporticons.h"
#include "ttablesmgr.h"
#include "windowhelpers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace veltaro {

namespace {

// Zoom bounds in percent, enforced by setZoom; zoomOut and zoomIn stop one step of 10 short of
// them.
constexpr int MinZoom = 10;
constexpr int MaxZoom = 500;

// Restores the cursor and the main window's status when an operation ends, also by an error.
class BusyGuard
{
public:
    // The override cursor set here is restored only by the destructor, so every return or
    // exception after construction restores it; a null status display is allowed.
    explicit BusyGuard(IStatusDisplay *status) : m_status(status) { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyGuard()
    {
        QApplication::restoreOverrideCursor();
        // Unless keepStatus was called, the main status goes back to ready, so a final message set
        // just before leaving survives only with keepStatus.
        if (m_status && !m_keepStatus)
            m_status->SetReady();
    }
    void keepStatus() { m_keepStatus = true; }

private:
    IStatusDisplay *m_status;
    bool m_keepStatus = false;
};

// Only orientation and paper size are compared, not margins; either difference means the report
// must be laid out again.
bool samePage(const QPageLayout &a, const QPageLayout &b)
{
    return a.orientation() == b.orientation() && a.pageSize().isEquivalentTo(b.pageSize());
}

} // namespace

TfrmReport::TfrmReport(WorkspaceContext &ctx, QWidget *mainWindow, const QString &appTitle)
    : QDialog(mainWindow), m_ctx(ctx), m_mainWindow(mainWindow), m_report(*ctx.dtm, *ctx.tables),
      m_printer(QPrinter::HighResolution), m_appTitle(appTitle)
{
    setObjectName(QStringLiteral("frmReport"));
    // Full page with zero margins puts the printer's origin at the sheet's corner; BuildReport and
    // PrintReport set both again because the page-setup and print dialogs can change them.
    m_printer.setFullPage(true);
    // With no printer installed, A4 is set explicitly as the paper.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0));

    // The parent is the main window while the preview is hidden, since PrintReport can run without
    // it. The range is at least 1 to 1, so a report with no pages still gives the dialog a valid
    // range; true only on acceptance, with the choices left in the printer.
    askPrint = [this](QPrinter &printer, int pages) {
        QPrintDialog dialog(&printer, isVisible() ? static_cast<QWidget *>(this) : m_mainWindow);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, std::max(1, pages));
        dialog.setFromTo(1, std::max(1, pages));
        return dialog.exec() == QDialog::Accepted;
    };
    askPageSetup = [this](QPrinter &printer) {
        QPageSetupDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Configurar impresión"));
        return dialog.exec() == QDialog::Accepted;
    };
    askSaveFile = [this](const QString &suggested, const QString &filter) {
        return AskSaveFileName(isVisible() ? static_cast<QWidget *>(this) : m_mainWindow, QStringLiteral("Exportar"), suggested, filter);
    };
    printerInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };

    // Build progress goes to the main status display only when one exists.
    m_report.progress = [this](int percent) {
        if (m_ctx.status)
            m_ctx.status->SetProgress(percent);
    };
    createPreview(appTitle);
}

TfrmReport::~TfrmReport() = default;

void TfrmReport::createPreview(const QString &appTitle)
{
    setWindowTitle(appTitle + QStringLiteral(" - Vista preliminar"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(QStringLiteral("Vista preliminar"), this);
    bar->setObjectName(QStringLiteral("barPreview"));
    // Text under the pictures: every command fits the width of a small main window.
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QStyle *st = style();
    addAction(bar, QStringLiteral("actFirst"), QStringLiteral("Primera página"), st->standardIcon(QStyle::SP_MediaSkipBackward), nullptr);
    addAction(bar, QStringLiteral("actPrior"), QStringLiteral("Página anterior"), st->standardIcon(QStyle::SP_ArrowBack), nullptr);
    addAction(bar, QStringLiteral("actNext"), QStringLiteral("Página siguiente"), st->standardIcon(QStyle::SP_ArrowForward), nullptr);
    addAction(bar, QStringLiteral("actLast"), QStringLiteral("Última página"), st->standardIcon(QStyle::SP_MediaSkipForward), nullptr);
    bar->addSeparator();
    addAction(bar, QStringLiteral("actZoomOut"), QStringLiteral("Reducir"), reportIcon(ReportIcon::ZoomOut), &TfrmReport::zoomOut);
    addAction(bar, QStringLiteral("actZoomIn"), QStringLiteral("Ampliar"), reportIcon(ReportIcon::ZoomIn), &TfrmReport::zoomIn);
    addAction(bar, QStringLiteral("actPageWidth"), QStringLiteral("Ancho de página"), reportIcon(ReportIcon::PageWidth),
              &TfrmReport::fitWidth);
    addAction(bar, QStringLiteral("actFullPage"), QStringLiteral("Página completa"), reportIcon(ReportIcon::FullPage),
              &TfrmReport::fitPage);
    bar->addSeparator();
    addAction(bar, QStringLiteral("actPageSetup"), QStringLiteral("Configurar impresión"),
              reportIcon(ReportIcon::PageSetup), &TfrmReport::pageSetup);
    addAction(bar, QStringLiteral("actPrint"), QStringLiteral("Imprimir"), reportIcon(ReportIcon::Print), nullptr);
    addAction(bar, QStringLiteral("actClose"), QStringLiteral("Cerrar"), st->standardIcon(QStyle::SP_DialogCloseButton), nullptr);
    // Every navigation command goes through goToPage, which clamps, so "Página anterior" on page 1
    // stays on page 1.
    connect(action(QStringLiteral("actFirst")), &QAction::triggered, this, [this] { goToPage(1); });
    connect(action(QStringLiteral("actPrior")), &QAction::triggered, this, [this] { goToPage(currentPage() - 1); });
    connect(action(QStringLiteral("actNext")), &QAction::triggered, this, [this] { goToPage(currentPage() + 1); });
    connect(action(QStringLiteral("actLast")), &QAction::triggered, this, [this] { goToPage(m_report.pageCount()); });
    // runGuarded turns an error from printing into a message; the window closes with accept only
    // after a successful print, so cancelling or having no printer leaves it open.
    connect(action(QStringLiteral("actPrint")), &QAction::triggered, this, [this] {
        bool printed = false;
        runGuarded(*m_ctx.messages, [&] { printed = PrintReport(); });
        if (printed)
            accept();
    });
    connect(action(QStringLiteral("actClose")), &QAction::triggered, this, &QDialog::reject);
    layout->addWidget(bar);

    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName(QStringLiteral("preview"));
    // Each refresh of the preview asks for the pages again through printPages.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) { printPages(*printer); });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &TfrmReport::updatePreviewStatus);
    // The filter on the graphics view's viewport lets eventFilter take wheel events before the
    // view scrolls.
    if (auto *view = m_preview->findChild<QGraphicsView *>())
        view->viewport()->installEventFilter(this);
    layout->addWidget(m_preview, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    m_pageLabel = new QLabel(status);
    m_zoomLabel = new QLabel(status);
    m_statusLabel = new QLabel(QStringLiteral("Listo"), status);
    // Widths fit the widest expected texts, so the status bar does not shift as pages and zoom
    // change.
    m_pageLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Página 999 de 999")) + 16);
    m_zoomLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Zoom 500%")) + 16);
    status->addWidget(m_pageLabel);
    status->addWidget(m_zoomLabel);
    status->addWidget(m_statusLabel, 1);
    layout->addWidget(status);

    // The window takes the main window's place and size.
    if (m_mainWindow) {
        resize(m_mainWindow->size());
        move(m_mainWindow->pos());
        if (m_mainWindow->isMaximized())
            setWindowState(Qt::WindowMaximized);
    }
}

// Actions are kept by object name for action(); a null slot means the caller connects the action
// itself.
QAction *TfrmReport::addAction(QToolBar *bar, const QString &name, const QString &caption, const QIcon &icon,
                               void (TfrmReport::*slot)())
{
    auto *a = new QAction(icon, caption, this);
    a->setObjectName(name);
    a->setToolTip(caption);
    bar->addAction(a);
    m_actions.insert(name, a);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    return a;
}

void TfrmReport::setStatus(const QString &text)
{
    // An empty text shows "Listo"; repaint draws at once, since long work runs without returning
    // to the event loop.
    m_statusLabel->setText(text.isEmpty() ? QStringLiteral("Listo") : text);
    m_statusLabel->repaint();
}

void TfrmReport::BuildReport()
{
    BusyGuard busy(m_ctx.status);
    if (m_ctx.status)
        m_ctx.status->SetStatus(10, QStringLiteral("Generando informe..."));
    if (isVisible())
        setStatus(QStringLiteral("Generando informe..."));
    // The layout follows the printer's current paper and orientation; on failure the window's
    // status is reset and the exception goes to the caller, while BusyGuard resets the cursor and
    // main status.
    const QPageLayout page = m_printer.pageLayout();
    try {
        m_report.build(page.pageSize(), page.orientation());
    } catch (...) {
        setStatus(QStringLiteral("Listo"));
        throw;
    }
    m_printer.setFullPage(true);
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    setStatus(QStringLiteral("Listo"));
    showWarnings();
}

void TfrmReport::showWarnings()
{
    // m_warningsShown is never cleared here, so later builds in the same window do not repeat the
    // warnings.
    if (m_warningsShown || m_report.warnings().isEmpty() || !m_ctx.messages)
        return;
    m_warningsShown = true;
    m_ctx.messages->WarnBox(QStringLiteral("El informe se ha generado con avisos"), m_report.warnings().join(QLatin1Char('\n')));
}

// A build error leaves before exec, so the window is never shown with an unbuilt report. The zoom
// starts at 100%.
void TfrmReport::ShowPreview()
{
    BuildReport();
    m_preview->updatePreview();
    setZoom(100);
    updatePreviewStatus();
    exec();
}

void TfrmReport::printPages(QPrinter &printer)
{
    // Before the first build, paint requests draw nothing and the preview stays empty.
    if (!m_report.isBuilt())
        return;
    m_report.print(printer);
}

int TfrmReport::currentPage() const
{
    return m_preview->currentPage();
}

QString TfrmReport::pageStatus() const
{
    // Shows at least page 1 even when the preview reports no current page.
    return QStringLiteral("Página %1 de %2").arg(std::max(1, currentPage())).arg(m_report.pageCount());
}

QString TfrmReport::zoomStatus() const
{
    return QStringLiteral("Zoom %1%").arg(m_zoom);
}

QString TfrmReport::statusText() const
{
    return m_statusLabel->text();
}

void TfrmReport::updatePreviewStatus()
{
    // In the fit modes the preview chooses the factor, so it is read back: a factor of 0.873 gives
    // 87. In custom zoom m_zoom keeps the value setZoom gave it.
    if (m_preview->zoomMode() != QPrintPreviewWidget::CustomZoom)
        m_zoom = int(std::lround(m_preview->zoomFactor() * 100));
    const int page = currentPage();
    const int pages = m_report.pageCount();
    action(QStringLiteral("actFirst"))->setEnabled(page > 1);
    action(QStringLiteral("actPrior"))->setEnabled(page > 1);
    action(QStringLiteral("actNext"))->setEnabled(page < pages);
    action(QStringLiteral("actLast"))->setEnabled(page < pages);
    // These thresholds match the guards in zoomOut and zoomIn, so a command is enabled exactly
    // when it can act.
    action(QStringLiteral("actZoomOut"))->setEnabled(m_zoom >= 20);
    action(QStringLiteral("actZoomIn"))->setEnabled(m_zoom <= 490);
    m_pageLabel->setText(pageStatus());
    m_zoomLabel->setText(zoomStatus());
}

void TfrmReport::setZoom(int percent)
{
    // Out-of-range values are clamped: 505 becomes 500 and 3 becomes 10.
    m_zoom = std::clamp(percent, MinZoom, MaxZoom);
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(m_zoom / 100.0);
    updatePreviewStatus();
}

void TfrmReport::zoomOut()
{
    if (m_zoom >= 20)
        setZoom(m_zoom - 10);
}

void TfrmReport::zoomIn()
{
    if (m_zoom <= 490)
        setZoom(m_zoom + 10);
}

void TfrmReport::fitWidth()
{
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    updatePreviewStatus();
}

void TfrmReport::fitPage()
{
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    updatePreviewStatus();
}

void TfrmReport::goToPage(int page)
{
    // The upper bound is at least 1, so a report with no pages goes to page 1 rather than to an
    // empty range.
    m_preview->setCurrentPage(std::clamp(page, 1, std::max(1, m_report.pageCount())));
    updatePreviewStatus();
}

void TfrmReport::pageSetup()
{
    // Cancelling the page setup leaves the report and the preview untouched.
    if (!askPageSetup || !askPageSetup(m_printer))
        return;
    runGuarded(*m_ctx.messages, [&] {
        BuildReport();
        m_preview->updatePreview();
        // Stays on the current page, or on the last page when the new layout has fewer; goToPage
        // clamps again.
        goToPage(std::min(currentPage(), m_report.pageCount()));
    });
}

bool TfrmReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // One notch is 120 units; integer division makes 240 give 2 and 60 give 0, and a zero
        // count falls through to the default handling.
        const int notches = wheel->angleDelta().y() / 120;
        if (notches == 0)
            return QDialog::eventFilter(watched, event);
        // Ctrl and the wheel zoom; the wheel alone scrolls a tenth of a page per notch.
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Ctrl with the wheel changes zoom by 10% per notch, clamped by setZoom.
            setZoom(m_zoom + 10 * notches);
            return true;
        }
        if (auto *view = m_preview->findChild<QGraphicsView *>()) {
            // A page height of 1123 at 100% zoom and 96 dpi gives 1123 pixels, so each notch
            // scrolls 112; the step is never below 10 pixels. A positive count scrolls up.
            const qreal pagePixels = m_report.pageSizeUnits().height() * m_zoom / 100.0 * logicalDpiY() / 96.0;
            QScrollBar *bar = view->verticalScrollBar();
            bar->setValue(bar->value() - notches * int(std::max<qreal>(10, pagePixels / 10)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false when there is no printer or the dialog is cancelled, and throws ExportError when
// sending fails.
bool TfrmReport::PrintReport()
{
    if (!m_report.isBuilt())
        BuildReport();
    if (printerInstalled && !printerInstalled()) {
        m_ctx.messages->ErrorBox(QStringLiteral("No se puede imprimir el informe"),
                                 QStringLiteral("No hay ninguna impresora instalada. Puede exportar el informe a PDF "
                                                "(Archivo > Exportar > PDF) e imprimirlo en otro equipo."));
        return false;
    }
    // Remembered to detect a printer or paper change made in the print dialog.
    const QString printerBefore = m_printer.printerName();
    const QPageLayout pageBefore = m_printer.pageLayout();
    if (!askPrint || !askPrint(m_printer, m_report.pageCount()))
        return false;
    // The layout depends on the paper and its orientation.
    if (m_printer.printerName() != printerBefore || !samePage(m_printer.pageLayout(), pageBefore)) {
        BuildReport();
        if (isVisible())
            m_preview->updatePreview();
    }
    int from = 1;
    int to = m_report.pageCount();
    // Only an explicit range with a positive start narrows the pages: with 12 pages, 3–20 prints
    // 3–12, and 5–2 prints page 5 alone.
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
        from = std::max(1, m_printer.fromPage());
        to = std::min(to, std::max(from, m_printer.toPage()));
    }
    m_printer.setDocName(m_report.settings().title);
    m_printer.setFullPage(true);
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    BusyGuard busy(m_ctx.status);
    const int total = to - from + 1;
    const bool visible = isVisible();
    if (visible)
        setStatus(QStringLiteral("Imprimiendo..."));
    else if (m_ctx.status)
        m_ctx.status->SetStatus(0, QStringLiteral("Imprimiendo..."));
    // The main status shows progress over the range: printing 3–12, page 7 gives 5 × 100 / 10 =
    // 50. processEvents excludes user input so only repaints and similar events run while
    // printing.
    const bool printed = m_report.print(m_printer, from, to, [&](int page) {
        const QString text = QStringLiteral("Imprimiendo página %1...").arg(page);
        if (visible)
            setStatus(text);
        else if (m_ctx.status)
            m_ctx.status->SetStatus((page - from + 1) * 100 / std::max(1, total), text);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!printed)
        throw ExportError(QStringLiteral("No se ha podido enviar el informe a la impresora «%1».").arg(m_printer.printerName()));
    if (visible)
        setStatus(QStringLiteral("Listo"));
    if (m_ctx.status) {
        // Keeps the final message from being reset to ready when BusyGuard ends.
        busy.keepStatus();
        m_ctx.status->SetStatus(0, QStringLiteral("Informe enviado a la impresora"));
    }
    return true;
}

QString TfrmReport::askFile(const QString &extension, const QString &filter)
{
    // The suggested name comes from the title stored in the data module, so it is available before
    // any build.
    const QString suggested = QDir(exportFolder(QString())).filePath(fileNameOf(ReportSettings::read(*m_ctx.dtm).title) + QLatin1Char('.') + extension);
    return withSuffix(askSaveFile ? askSaveFile(suggested, filter) : QString(), extension);
}

void TfrmReport::ExportPDF()
{
    // The file is asked for before building, so cancelling costs no build.
    const QString path = askFile(QStringLiteral("pdf"), QStringLiteral("Archivo PDF (*.pdf *.PDF)"));
    if (path.isEmpty())
        return;
    if (!m_report.isBuilt())
        BuildReport();
    BusyGuard busy(m_ctx.status);
    if (m_ctx.status)
        m_ctx.status->SetStatusText(QStringLiteral("Exportando a PDF..."));
    setStatus(QStringLiteral("Exportando a PDF..."));
    try {
        const ReportSettings &s = m_report.settings();
        // The PDF's document information comes from the built report's title, author and
        // description plus the application title.
        exportReportPdf(m_report, path, PdfInfo{s.title, s.author, s.description, m_appTitle});
    } catch (const Error &e) {
        setStatus(QStringLiteral("Listo"));
        m_ctx.messages->ErrorBox(QStringLiteral("No se ha podido generar el PDF"), e.message());
        return;
    }
    setStatus(QStringLiteral("Listo"));
    if (m_ctx.status) {
        busy.keepStatus();
        m_ctx.status->SetStatus(0, QStringLiteral("Informe exportado a %1").arg(QDir::toNativeSeparators(path)));
    }
}

void TfrmReport::ExportRTF()
{
    const QString path = askFile(QStringLiteral("rtf"), QStringLiteral("Texto enriquecido (*.rtf *.RTF)"));
    if (path.isEmpty())
        return;
    if (!m_report.isBuilt())
        BuildReport();
    bool written = false;
    {
        BusyGuard busy(m_ctx.status);
        if (m_ctx.status)
            m_ctx.status->SetStatusText(QStringLiteral("Exportando a RTF..."));
        try {
            exportReportRtf(m_report, path);
            written = true;
        } catch (const Error &e) {
            m_ctx.messages->ErrorBox(QStringLiteral("No se ha podido generar el documento RTF"), e.message());
        }
    }
    if (!written)
        return;
    // Without an openDocument function, or when it fails, the status says the file was exported
    // but not opened.
    const bool opened = m_ctx.openDocument && m_ctx.openDocument(path);
    if (m_ctx.status)
        m_ctx.status->SetStatus(0, opened ? QStringLiteral("Informe exportado a %1").arg(QDir::toNativeSeparators(path))
                                          : QStringLiteral("Informe exportado a %1 (no hay ninguna aplicación que abra este archivo)")
                                                .arg(QDir::toNativeSeparators(path)));
}

} // namespace veltaro
