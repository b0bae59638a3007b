#pragma once

#include "reportdocument.h"
#include "workspacecontext.h"

#include <QDialog>
#include <QHash>
#include <QPrinter>

#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QToolBar;

namespace veltaro {

// The written plan as one document for one command of the main window: it assembles the
// report (BuildReport), shows it in the "Vista preliminar" window (ShowPreview), prints it
// (PrintReport) or writes it as a PDF or RTF file (ExportPDF, ExportRTF). The pages are laid
// out for the window's printer; a change of printer, paper or orientation lays them out again.
class TfrmReport : public QDialog
{
    Q_OBJECT

public:
    TfrmReport(WorkspaceContext &ctx, QWidget *mainWindow, const QString &appTitle = QStringLiteral("Qvo Veltaro"));
    ~TfrmReport() override;

    // Assembles and lays out the report (busy cursor, status and progress in the main window,
    // reset even when it fails). The warnings of the first assembly (a chapter whose text
    // cannot be read, a logo that cannot be read, a plan without chapters) are shown once.
    void BuildReport();
    // BuildReport, then the preview window, modally.
    void ShowPreview();
    // The print dialog and the printing; false when nothing was printed.
    bool PrintReport();
    // The save dialog and the file; nothing when cancelled; failures in an error box.
    void ExportPDF();
    void ExportRTF();

    TReportDocument &report() { return m_report; }
    QPrinter &printer() { return m_printer; }
    QPrintPreviewWidget *preview() const { return m_preview; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    int zoom() const { return m_zoom; }
    int currentPage() const;
    QString pageStatus() const;
    QString zoomStatus() const;
    QString statusText() const;

    // Preview commands.
    void zoomOut();
    void zoomIn();
    void setZoom(int percent);
    void fitWidth();
    void fitPage();
    void goToPage(int page);
    void pageSetup();

    // Dialogs and the desktop, replaceable by tests. askPrint shows the print dialog for that
    // many pages (false when cancelled); askPageSetup the printer set-up (false when cancelled);
    // askSaveFile a save dialog (empty when cancelled).
    std::function<bool(QPrinter &printer, int pageCount)> askPrint;
    std::function<bool(QPrinter &printer)> askPageSetup;
    std::function<QString(const QString &suggested, const QString &filter)> askSaveFile;
    // Whether a printer is installed.
    std::function<bool()> printerInstalled;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPreview(const QString &appTitle);
    QAction *addAction(QToolBar *bar, const QString &name, const QString &caption, const QIcon &icon,
                       void (TfrmReport::*slot)());
    void updatePreviewStatus();
    void setStatus(const QString &text);
    void showWarnings();
    void printPages(QPrinter &printer);
    QString askFile(const QString &extension, const QString &filter);

    WorkspaceContext &m_ctx;
    QWidget *m_mainWindow;
    TReportDocument m_report;
    QPrinter m_printer;
    QString m_appTitle;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QHash<QString, QAction *> m_actions;
    int m_zoom = 100;
    bool m_warningsShown = false;
};

} // namespace veltaro
