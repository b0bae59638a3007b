#pragma once

#include <QDialog>

class QTextBrowser;

namespace veltaro {

// The program's own window for its help pages, used when the desktop has no browser to open
// them in. The bundled pages are plain HTML with relative links, which a text browser follows;
// addresses on the web are handed to the desktop.
class THelpViewer : public QDialog
{
    Q_OBJECT

public:
    explicit THelpViewer(QWidget *parent = nullptr);

    // Shows the page (a local HTML file) and brings the window to the front.
    void showPage(const QString &path);
    QString currentPage() const;
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};

// Whether the desktop can open an HTML page in a browser: xdg-open is installed and some
// program is registered for HTML pages (or the BROWSER variable names one).
bool DesktopCanOpenHtml();

} // namespace veltaro
