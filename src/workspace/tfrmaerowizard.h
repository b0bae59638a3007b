#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace veltaro {

class TGlowLabel;
class TMessageLine;

// The general wizard window: a sequence of pages, one on show at a time, with the active
// page's caption in a title line above it, the wizard's title at the top beside a back arrow,
// and the buttons "&Siguiente" and "Cancelar" at the bottom. On the last page the next button
// reads "&Finalizar" and finishes the wizard; going back restores its caption. A wizard of one
// page cannot go forward.
//
// Derived wizards add their pages, decide whether a page may be left (CanLeavePage) and do the
// work of finishing (FinishWizard) and of cancelling (CancelWizard: every way of closing the
// window other than finishing).
class TfrmAeroWizard : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAeroWizard(QWidget *parent = nullptr);

    // Appends a page; its caption is shown in the title line while it is active.
    int addPage(QWidget *page, const QString &caption);
    int pageCount() const;
    int activePage() const;
    QWidget *page(int index) const;
    QString pageCaption(int index) const;

    // The glowing title at the top ("Título del asistente" until a wizard sets its own).
    void setTitle(const QString &title);
    QString title() const;
    // An optional picture on the left of the pages.
    void setLeftImage(const QPixmap &picture);

    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }
    QToolButton *backButton() const { return m_back; }
    QString titleLineText() const;
    // The help bar of the wizard: refusals of the data rules while it is open.
    TMessageLine *messageLine() const { return m_messages; }

    // The next button: leaves the active page when it may be left, for the next page or, on
    // the last page, to finish.
    void Next();
    // The back arrow: leaves the active page, when it may be left, for the previous one.
    void Back();

    // Makes any page the active one, with the buttons as if the user had walked there.
    void goToPage(int index);
    // The page the wizard opens on (the first unless set).
    void setStartPage(int index) { m_startPage = index; }

    // May the wizard leave this page (forward or back).
    virtual bool CanLeavePage(int page);
    // The window closes without finishing.
    virtual void CancelWizard() = 0;
    // The user pressed "&Finalizar" (the window closes with the OK result afterwards).
    virtual void FinishWizard() = 0;

    static QString nextCaption() { return QStringLiteral("&Siguiente"); }
    static QString finishCaption() { return QStringLiteral("&Finalizar"); }

Q_SIGNALS:
    void pageActivated(int index);

public Q_SLOTS:
    void done(int result) override;

protected:
    // Told when a page becomes the active one, before it takes the focus.
    virtual void PageShown(int index);
    void showEvent(QShowEvent *event) override;
    // Makes a page the active one: title line, the page's first control focused.
    void activatePage(int index);
    // Gives the focus to the first control of the page that takes it.
    static void focusFirstControl(QWidget *page);

private:
    TGlowLabel *m_title;
    QToolButton *m_back;
    QLabel *m_leftImage;
    QLabel *m_titleLine;
    QStackedWidget *m_pages;
    TMessageLine *m_messages;
    QPushButton *m_next;
    QPushButton *m_cancel;
    QStringList m_captions;
    // The next button's own caption, given back when the wizard leaves the last page.
    QString m_nextCaption;
    bool m_shown = false;
    int m_startPage = 0;
};

} // namespace veltaro
