#pragma once

#include "printdatadocument.h"
#include "workspacecontext.h"

#include <QDialog>
#include <QTextDocument>

#include <memory>

class QAction;
class QFontComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace veltaro {

// The data print preview of a data panel: the panel's lists laid out on pages (margins of
// 15 mm), with zoom, page navigation, colours and font of the text, and printing.
class TfrmPrintData : public QDialog
{
    Q_OBJECT

public:
    TfrmPrintData(WorkspaceContext &ctx, const QString &caption, int tag, QWidget *parent = nullptr);
    ~TfrmPrintData() override;

    int pageCount() const;
    int currentPage() const;
    QString statusText() const;
    QPrintPreviewWidget *preview() const { return m_preview; }
    QAction *printAction() const { return m_print; }
    const QTextDocument &document() const { return m_doc; }
    qreal zoom() const;

    void zoomIn();
    void zoomOut();
    void nextPage();
    void previousPage();
    void setTitleColor(const QColor &c);
    void setTextColor(const QColor &c);
    void setTextFont(const QFont &f);

private:
    void rebuild();
    void paint(QPrinter *printer);
    void updatePageControls();
    void printExecute();
    void pageSetupExecute();

    WorkspaceContext &m_ctx;
    PrintDataDocument m_content;
    QTextDocument m_doc;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview;
    QLabel *m_status;
    QAction *m_print;
    QAction *m_prev;
    QAction *m_next;
    QAction *m_zoomIn;
    QAction *m_zoomOut;
    QFontComboBox *m_fonts;
};

} // namespace veltaro
