/*
 * A modal page wizard: a title band with a drawn back arrow and a glowing title, a content column
 * showing the active page's caption over a stack of pages and a message line, and Next and Cancel
 * buttons. Pages are added with addPage; on the first show the dialog jumps to m_startPage,
 * clamped to the pages that exist. Next and Back first ask CanLeavePage for the active page;
 * activatePage then switches the stack, updates the caption line, calls PageShown, emits
 * pageActivated and focuses the page's first tab stop. On the last page Next carries the finish
 * caption and calls FinishWizard before accepting; any other ending calls CancelWizard through
 * done.
 */
#include "tfrmaerowizard.h"
#include "tglowlabel.h"
#include "tmessageline.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// The back arrow: a round button with an arrow pointing left, in its normal, highlighted and
// disabled colours.
QPixmap backArrow(const QColor &ring, const QColor &fill, const QColor &arrow)
{
    // Drawn at twice the logical size with a device pixel ratio of 2, so the 30 by 30 icon stays
    // sharp on high-density screens.
    const qreal ratio = 2;
    QPixmap pm(QSize(30, 30) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A vertical gradient across the circle, from a lighter tint at the top to the plain fill at
    // the bottom.
    QLinearGradient g(0, 2, 0, 28);
    g.setColorAt(0, fill.lighter(135));
    g.setColorAt(1, fill);
    p.setPen(QPen(ring, 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 26, 26));
    QPainterPath path;
    // Arrow outline: tip at (8,15) on the left, head back to x 15, shaft 5 units high from x 15 to
    // 22; closing the path returns to the tip.
    path.moveTo(8, 15);
    path.lineTo(15, 8);
    path.lineTo(15, 12.5);
    path.lineTo(22, 12.5);
    path.lineTo(22, 17.5);
    path.lineTo(15, 17.5);
    path.lineTo(15, 22);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    p.drawPath(path);
    return pm;
}

QIcon backIcon()
{
    QIcon icon;
    // Normal, Active and Disabled variants, so the button can show a grey arrow while going back
    // is not possible.
    icon.addPixmap(backArrow(QColor(0x1c, 0x4e, 0x9c), QColor(0x2f, 0x6c, 0xc8), Qt::white), QIcon::Normal);
    icon.addPixmap(backArrow(QColor(0x1f, 0x6a, 0xd8), QColor(0x4a, 0x92, 0xf0), Qt::white), QIcon::Active);
    icon.addPixmap(backArrow(QColor(0xa8, 0xa8, 0xa8), QColor(0xd8, 0xd8, 0xd8), QColor(0xf4, 0xf4, 0xf4)), QIcon::Disabled);
    return icon;
}

// The colour of the main instruction of a wizard page: red 0, green 51, blue 153.
const QColor InstructionColor(0, 51, 153);

} // namespace

TfrmAeroWizard::TfrmAeroWizard(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAeroWizard"));
    setWindowTitle(QStringLiteral("Título del asistente"));
    setModal(true);

    // The top band: back arrow and title, on the window's light face.
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("TitleBand"));
    auto *topLay = new QHBoxLayout(top);
    topLay->setContentsMargins(6, 2, 8, 0);
    topLay->setSpacing(6);
    m_back = new QToolButton(top);
    m_back->setObjectName(QStringLiteral("BackButton"));
    m_back->setIcon(backIcon());
    m_back->setIconSize(QSize(30, 30));
    m_back->setAutoRaise(true);
    m_back->setToolTip(QStringLiteral("Vuelve a la página anterior"));
    m_back->setStatusTip(QStringLiteral("Vuelve a la página anterior"));
    // The arrow never takes focus, so keyboard focus stays in the page; Alt+Left is the keyboard
    // route back.
    m_back->setFocusPolicy(Qt::NoFocus);
    // Enabled only once a page after the first is active.
    m_back->setEnabled(false);
    // The glowing title: on a window without a see-through frame the glow is the room kept
    // around the text, so the band's margins leave that room out.
    m_title = new TGlowLabel(QStringLiteral("Título del asistente"), top);
    m_title->setObjectName(QStringLiteral("TitleLabel"));
    m_title->setGlowSize(4);
    m_title->setGlow(true);
    QFont tf = m_title->font();
    // The title is 15% larger than the default font; the title line below is 30% larger.
    tf.setPointSizeF(tf.pointSizeF() * 1.15);
    m_title->setFont(tf);
    topLay->addWidget(m_back);
    topLay->addWidget(m_title, 1);

    // The content: the title line with the page's caption over the pages.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("ContentArea"));
    content->setAutoFillBackground(true);
    QPalette cp = content->palette();
    // The content area paints with the Base colour instead of the Window colour, which sets it
    // apart from the title band and the buttons.
    cp.setColor(QPalette::Window, cp.color(QPalette::Base));
    content->setPalette(cp);
    auto *contentLay = new QHBoxLayout(content);
    contentLay->setContentsMargins(0, 0, 0, 0);
    m_leftImage = new QLabel(content);
    m_leftImage->setFixedWidth(130);
    m_leftImage->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Hidden until setLeftImage gets a pixmap that is not null.
    m_leftImage->setVisible(false);
    contentLay->addWidget(m_leftImage);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(38, 14, 24, 10);
    column->setSpacing(10);
    m_titleLine = new QLabel(content);
    m_titleLine->setObjectName(QStringLiteral("TitleLine"));
    QFont lf = m_titleLine->font();
    lf.setPointSizeF(lf.pointSizeF() * 1.3);
    m_titleLine->setFont(lf);
    QPalette lp = m_titleLine->palette();
    lp.setColor(QPalette::WindowText, InstructionColor);
    m_titleLine->setPalette(lp);
    m_titleLine->setWordWrap(true);
    m_pages = new QStackedWidget(content);
    m_messages = new TMessageLine(content);
    column->addWidget(m_titleLine);
    column->addWidget(m_pages, 1);
    column->addWidget(m_messages);
    contentLay->addLayout(column, 1);

    // The command area.
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    m_next = new QPushButton(nextCaption(), this);
    m_next->setObjectName(QStringLiteral("NextButton"));
    // As the default button, Enter in a page presses Next.
    m_next->setDefault(true);
    m_next->setAutoDefault(true);
    m_next->setMinimumWidth(90);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    // Not auto-default, so focusing Cancel does not take Enter away from Next.
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumWidth(90);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 8, 12, 10);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    // The Next caption is kept so that Back and goToPage can put it back after the finish caption
    // was shown.
    m_nextCaption = m_next->text();
    // With fewer than two pages there is nowhere to go; addPage enables it once a second page
    // exists.
    m_next->setEnabled(false);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(top);
    lay->addWidget(content, 1);
    lay->addWidget(rule);
    lay->addLayout(buttons);

    connect(m_next, &QPushButton::clicked, this, &TfrmAeroWizard::Next);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_back, &QToolButton::clicked, this, &TfrmAeroWizard::Back);
    // As the browsers go back.
    auto *backKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    // Ignored while the arrow is disabled, so the shortcut obeys the same rule as the arrow.
    connect(backKey, &QShortcut::activated, this, [this] {
        if (m_back->isEnabled())
            Back();
    });
}

int TfrmAeroWizard::addPage(QWidget *page, const QString &caption)
{
    const int index = m_pages->addWidget(page);
    // Captions are kept by stack index; the page is added at the end, so its index is the count
    // minus one.
    m_captions.insert(index, caption);
    // The first page's caption is shown at once, before any page is activated.
    if (index == 0)
        m_titleLine->setText(caption);
    // Example: after the first page the count is 1 and Next stays disabled; the second page
    // enables it.
    m_next->setEnabled(m_pages->count() > 1);
    return index;
}

int TfrmAeroWizard::pageCount() const
{
    return m_pages->count();
}

int TfrmAeroWizard::activePage() const
{
    return m_pages->currentIndex();
}

QWidget *TfrmAeroWizard::page(int index) const
{
    return m_pages->widget(index);
}

QString TfrmAeroWizard::pageCaption(int index) const
{
    // An index without a caption gives an empty string.
    return m_captions.value(index);
}

void TfrmAeroWizard::setTitle(const QString &title)
{
    m_title->setText(title);
    // The glowing title and the window title always change together here.
    setWindowTitle(title);
}

QString TfrmAeroWizard::title() const
{
    return m_title->text();
}

void TfrmAeroWizard::setLeftImage(const QPixmap &picture)
{
    m_leftImage->setPixmap(picture);
    // A null pixmap hides the column and gives its 130 pixels back to the pages.
    m_leftImage->setVisible(!picture.isNull());
}

QString TfrmAeroWizard::titleLineText() const
{
    return m_titleLine->text();
}

bool TfrmAeroWizard::CanLeavePage(int)
{
    // By default every page may be left; subclasses override this to check a page's input.
    return true;
}

void TfrmAeroWizard::PageShown(int)
{
}

void TfrmAeroWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Acts only on the first show that has pages; with no pages the jump waits for a later show,
    // and showing again keeps the current page.
    if (m_shown || m_pages->count() == 0)
        return;
    m_shown = true;
    // Example: m_startPage 5 with 3 pages goes to page 2, and -1 goes to page 0.
    goToPage(std::clamp(m_startPage, 0, m_pages->count() - 1));
}

void TfrmAeroWizard::goToPage(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    activatePage(index);
    m_back->setEnabled(index > 0);
    // The finish caption appears only on a last page that is not the first; with 3 pages, index 2
    // shows it and indexes 0 and 1 show the next caption.
    m_next->setText(index == pageCount() - 1 && index > 0 ? finishCaption() : m_nextCaption);
}

void TfrmAeroWizard::activatePage(int index)
{
    m_pages->setCurrentIndex(index);
    m_titleLine->setText(pageCaption(index));
    // PageShown runs before pageActivated is emitted and before focus moves, and both already see
    // the new page as current.
    PageShown(index);
    Q_EMIT pageActivated(index);
    focusFirstControl(m_pages->currentWidget());
}

void TfrmAeroWizard::focusFirstControl(QWidget *page)
{
    if (!page)
        return;
    // The window's tab order decides which control comes first.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TfrmAeroWizard::Next()
{
    const int active = activePage();
    if (active < 0 || !CanLeavePage(active))
        return;
    // The button's caption decides between advancing and finishing, so goToPage, Next and Back
    // keep it in step with the active page.
    if (m_next->text() != finishCaption()) {
        // Stops at the last page if the caption still reads next.
        if (active + 1 >= pageCount())
            return;
        activatePage(active + 1);
        if (activePage() == pageCount() - 1)
            m_next->setText(finishCaption());
        m_back->setEnabled(true);
    } else {
        // FinishWizard runs before the dialog closes as accepted, and done then skips
        // CancelWizard.
        FinishWizard();
        done(QDialog::Accepted);
    }
}

void TfrmAeroWizard::Back()
{
    const int active = activePage();
    // On the first page, or with no pages, Back does nothing; CanLeavePage is asked on the way
    // back as well.
    if (active <= 0 || !CanLeavePage(active))
        return;
    activatePage(active - 1);
    m_back->setEnabled(activePage() > 0);
    // Going back never lands on the last page, so the next caption always returns.
    m_next->setText(m_nextCaption);
}

void TfrmAeroWizard::done(int result)
{
    // Cancel, Escape, closing the window and any other result that is not Accepted all call
    // CancelWizard before the dialog closes.
    if (result != QDialog::Accepted)
        CancelWizard();
    QDialog::done(result);
}

} // namespace veltaro
