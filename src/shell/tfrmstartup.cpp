/*
 * Builds the welcome dialog: a heading and an optional partner logo over a painted background, a
 * two-column grid of commands, and a bottom row with the show-at-start box and a close button.
 * Each command is an Item made of a tool button and two clickable labels, and all three call
 * Execute. The close button is added as an Item without labels so the same lookups find it.
 * Execute records the command and, for the last or sample plan, its path, then accepts; the caller
 * reads chosen() and chosenPath() afterwards. Video calls onVideo instead and leaves the screen
 * open. Every close goes through done, which stores "ShowStartupForm".
 */
#include "tfrmstartup.h"

#include "tconfig.h"
#include "utils.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {

const QString OpenLastTitle = QStringLiteral("Abrir último Plan guardado");
// Outline colour for the drawn icons and text colour for the command titles.
const QColor Accent(0x1a, 0x4f, 0x8b);
// A command that cannot be used is drawn grey, like a disabled button.
const QColor DisabledText(0x9a, 0xa0, 0xa6);

// A label that runs its command when clicked, like the button beside it.
class ClickLabel : public QLabel
{
public:
    ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent) { setCursor(Qt::PointingHandCursor); }
    // Left empty, a click on the label does nothing.
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Fires only when the left button is released inside the label, so pressing and dragging
        // off the label cancels. It never fires while the label is disabled, and the base handler
        // runs in every case.
        if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()) && onClick)
            onClick();
        QLabel::mouseReleaseEvent(event);
    }
};

// The pictures of the commands, drawn so they stay sharp at any size.
QIcon commandIcon(TfrmStartUp::Command command)
{
    // The pixmap is 80×80 pixels at device pixel ratio 2, so it paints in a 40×40 logical space.
    // Every coordinate below is in that space; a point at (26, 28), for example, lands at pixel
    // (52, 56).
    constexpr int S = 40;
    QPixmap pm(S * 2, S * 2);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor paper(0xfb, 0xfc, 0xfe);
    const QPen outline(Accent, 1.6);
    // A sheet with its top-right corner folded, from (25,4) to (32,11), filled with the given
    // colour. NewPlan, OpenLast and OpenSample draw it before their own marks.
    auto page = [&](QColor fold) {
        QPainterPath path;
        path.moveTo(9, 4);
        path.lineTo(25, 4);
        path.lineTo(32, 11);
        path.lineTo(32, 36);
        path.lineTo(9, 36);
        path.closeSubpath();
        p.setPen(outline);
        p.setBrush(paper);
        p.drawPath(path);
        p.setBrush(fold);
        p.drawPolygon(QPolygonF({QPointF(25, 4), QPointF(25, 11), QPointF(32, 11)}));
    };
    switch (command) {
    // A green plus on the lower right of the sheet.
    case TfrmStartUp::Command::NewPlan:
        page(QColor(0xd6, 0xe4, 0xf5));
        p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 22), QPointF(26, 34));
        p.drawLine(QPointF(20, 28), QPointF(32, 28));
        break;
    // A folder: a back part with a tab, and a lighter front flap drawn over it.
    case TfrmStartUp::Command::Open: {
        p.setPen(outline);
        p.setBrush(QColor(0xf2, 0xc1, 0x4e));
        QPainterPath back;
        back.moveTo(4, 10);
        back.lineTo(14, 10);
        back.lineTo(17, 13);
        back.lineTo(34, 13);
        back.lineTo(34, 33);
        back.lineTo(4, 33);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(0xf7, 0xd7, 0x7e));
        p.drawPolygon(QPolygonF({QPointF(4, 33), QPointF(9, 18), QPointF(38, 18), QPointF(34, 33)}));
        break;
    }
    // A clock face over the sheet, with two hands drawn from its centre.
    case TfrmStartUp::Command::OpenLast:
        page(QColor(0xd6, 0xe4, 0xf5));
        p.setPen(QPen(Accent, 1.6));
        p.setBrush(QColor(0xff, 0xff, 0xff));
        p.drawEllipse(QPointF(26, 28), 8, 8);
        p.setPen(QPen(Accent, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 28), QPointF(26, 23));
        p.drawLine(QPointF(26, 28), QPointF(30, 30));
        break;
    // Three bars of rising height standing on the same base line, y = 33.
    case TfrmStartUp::Command::OpenSample:
        page(QColor(0xd6, 0xe4, 0xf5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x7b, 0xd5));
        p.drawRect(QRectF(13, 25, 4, 8));
        p.setBrush(QColor(0x2e, 0x8b, 0x57));
        p.drawRect(QRectF(19, 19, 4, 14));
        p.setBrush(QColor(0xc8, 0x8a, 0x12));
        p.drawRect(QRectF(25, 14, 4, 19));
        break;
    // A white triangle on a red rounded rectangle.
    case TfrmStartUp::Command::Video:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd9, 0x30, 0x25));
        p.drawRoundedRect(QRectF(3, 8, 34, 24), 7, 7);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(16, 14), QPointF(27, 20), QPointF(16, 26)}));
        break;
    case TfrmStartUp::Command::Close:
    // None shares the close cross, so every enum value still gets an icon.
    case TfrmStartUp::Command::None:
        p.setPen(QPen(QColor(0x8a, 0x2c, 0x2c), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(28, 28));
        p.drawLine(QPointF(28, 12), QPointF(12, 28));
        break;
    }
    return QIcon(pm);
}

} // namespace

TfrmStartUp::TfrmStartUp(TConfig &config, QString samplePlanPath, QWidget *parent)
    : QDialog(parent), m_config(config), m_samplePath(std::move(samplePlanPath))
{
    setObjectName(QStringLiteral("frmStartUp"));
    setWindowTitle(QStringLiteral("Bienvenido"));
    // The background is left to paintEvent, which draws the welcome picture.
    setAttribute(Qt::WA_StyledBackground, false);
    m_background.load(QStringLiteral(":/images/welcome.jpg"));

    auto *heading = new QLabel(QStringLiteral("Bienvenido a Qvo Veltaro"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont hf = heading->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.8);
    hf.setBold(true);
    heading->setFont(hf);
    auto *subheading = new QLabel(QStringLiteral("El plan de empresa de su negocio, paso a paso"), this);
    QFont sf = subheading->font();
    sf.setPointSizeF(sf.pointSizeF() * 1.1);
    subheading->setFont(sf);
    // White text, because both labels sit on the background picture.
    for (QLabel *l : {heading, subheading}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
    }
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setFixedSize(180, 72);
    m_logo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The logo file comes from the machine settings. It is shown only when the path is set, names
    // an existing file and loads; otherwise it is hidden and the titles take the width.
    const QString logoFile = m_config.ReadMachineString(QStringLiteral("PartnerLogo"));
    QPixmap logo;
    if (!logoFile.isEmpty() && QFileInfo(logoFile).isFile() && logo.load(logoFile))
        m_logo->setPixmap(logo.scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_logo->hide();

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->addWidget(heading);
    titles->addWidget(subheading);
    header->addLayout(titles, 1);
    header->addWidget(m_logo);

    m_lastPath = m_config.ReadUser(QStringLiteral("LastFilename")).toString();
    // Both checks run once, here. A file that disappears while the screen is open is still
    // offered.
    const bool lastExists = !m_lastPath.isEmpty() && QFileInfo(m_lastPath).isFile();
    const bool sampleExists = !m_samplePath.isEmpty() && QFileInfo(m_samplePath).isFile();

    m_items << makeItem(Command::NewPlan, QStringLiteral("Nuevo Veltaro"), QStringLiteral("Cree su Veltaro con ayuda del asistente"));
    m_items << makeItem(Command::Open, QStringLiteral("Abrir Plan guardado"),
                        QStringLiteral("Seleccione el Plan sobre el que desea trabajar"));
    // When the last file exists, its base name goes in the title; otherwise the generic title is
    // used.
    m_items << makeItem(Command::OpenLast, lastExists ? QStringLiteral("Abrir ") + FileBaseName(m_lastPath) : OpenLastTitle,
                        QStringLiteral("Abre el último archivo con el que ha estado trabajando"));
    m_items << makeItem(Command::OpenSample, QStringLiteral("Abrir Plan de ejemplo"),
                        QStringLiteral("Visualice el Plan de demostración que le propone Qvo"));
    m_items << makeItem(Command::Video, QStringLiteral("Visite nuestro canal de YouTube"),
                        QStringLiteral("Vídeo demostrativo de cómo utilizar Qvo Veltaro"));
    for (Item &it : m_items) {
        // Only OpenLast and OpenSample can be disabled, when their file is missing. Execute checks
        // the button's state, so disabling it here also blocks direct calls.
        const bool enabled = it.command == Command::OpenLast ? lastExists : it.command == Command::OpenSample ? sampleExists : true;
        for (QWidget *w : {static_cast<QWidget *>(it.button), static_cast<QWidget *>(it.title), static_cast<QWidget *>(it.detail)}) {
            w->setEnabled(enabled);
            if (!enabled)
                w->setCursor(Qt::ArrowCursor);
        }
    }

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(18);
    // At this point m_items holds the five grid commands. Item i goes to row i/2 and column i%2,
    // so Video (i = 4) sits alone in row 2, column 0.
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &it = m_items.at(i);
        auto *cell = new QHBoxLayout;
        cell->setSpacing(10);
        cell->addWidget(it.button, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(it.title);
        texts->addWidget(it.detail);
        texts->addStretch(1);
        cell->addLayout(texts, 1);
        grid->addLayout(cell, i / 2, i % 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    m_showAtStart = new QCheckBox(QStringLiteral("Mostrar esta pantalla al iniciar el programa"), this);
    m_showAtStart->setObjectName(QStringLiteral("chkShowAtStart"));
    // Checked by default whatever is stored, so the screen stays on for the next start unless the
    // box is unchecked before closing.
    m_showAtStart->setChecked(true);
    auto *close = new QPushButton(commandIcon(Command::Close), QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setIconSize(QSize(16, 16));
    connect(close, &QPushButton::clicked, this, [this] { Execute(Command::Close); });
    // Added after the grid loop, so it is not placed in the grid, but button(Command::Close) still
    // finds it. Its two labels are null.
    m_items << Item{Command::Close, close, nullptr, nullptr};
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_showAtStart);
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(28, 20, 20, 14);
    lay->addLayout(header);
    lay->addSpacing(44);
    lay->addLayout(grid);
    lay->addStretch(1);
    lay->addLayout(bottom);
    setFixedSize(720, 470);
}

TfrmStartUp::Item TfrmStartUp::makeItem(Command command, const QString &title, const QString &detail)
{
    // The button and both labels are children of the dialog, and all three call Execute with the
    // same command. The Item returned holds only pointers to them.
    Item it;
    it.command = command;
    auto *button = new QToolButton(this);
    button->setIcon(commandIcon(command));
    button->setIconSize(QSize(40, 40));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, [this, command] { Execute(command); });
    auto *t = new ClickLabel(title, this);
    QFont tf = t->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.1);
    t->setFont(tf);
    QPalette tp = t->palette();
    tp.setColor(QPalette::WindowText, Accent);
    // The disabled colour is what makes an unavailable title look grey.
    tp.setColor(QPalette::Disabled, QPalette::WindowText, DisabledText);
    t->setPalette(tp);
    t->onClick = [this, command] { Execute(command); };
    auto *d = new ClickLabel(detail, this);
    d->setWordWrap(true);
    QPalette dp = d->palette();
    dp.setColor(QPalette::WindowText, QColor(0x44, 0x4c, 0x56));
    dp.setColor(QPalette::Disabled, QPalette::WindowText, DisabledText);
    d->setPalette(dp);
    d->onClick = [this, command] { Execute(command); };
    it.button = button;
    it.title = t;
    it.detail = d;
    return it;
}

const TfrmStartUp::Item *TfrmStartUp::item(Command command) const
{
    // A linear search that returns the first match. The pointer points into m_items and stays
    // valid only while the list is unchanged.
    for (const Item &it : m_items)
        if (it.command == command)
            return &it;
    return nullptr;
}

QAbstractButton *TfrmStartUp::button(Command command) const
{
    const Item *it = item(command);
    // Null for a command that has no item, such as None.
    return it ? it->button : nullptr;
}

QLabel *TfrmStartUp::titleLabel(Command command) const
{
    const Item *it = item(command);
    // For Close this is null as well, because its item has no labels.
    return it ? it->title : nullptr;
}

QLabel *TfrmStartUp::detailLabel(Command command) const
{
    const Item *it = item(command);
    return it ? it->detail : nullptr;
}

void TfrmStartUp::Execute(Command command)
{
    const QAbstractButton *b = button(command);
    // Commands without an item, such as None, and disabled items are ignored.
    if (!b || !b->isEnabled())
        return;
    // Video changes neither m_chosen nor the open state of the screen.
    if (command == Command::Video) {
        if (onVideo)
            onVideo();
        return;
    }
    m_chosen = command;
    // The other commands leave m_chosenPath as it was, empty unless set before.
    if (command == Command::OpenLast)
        m_chosenPath = m_lastPath;
    else if (command == Command::OpenSample)
        m_chosenPath = m_samplePath;
    // Hidden first; accept then goes through done, which stores the box's choice.
    hide();
    accept();
}

void TfrmStartUp::done(int result)
{
    // Whatever closes the screen, the box decides about the next start.
    m_config.WriteUser(QStringLiteral("ShowStartupForm"), m_showAtStart->isChecked());
    // Synced so that the choice is saved before the caller goes on to act on the command.
    m_config.sync();
    QDialog::done(result);
}

void TfrmStartUp::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // The picture is stretched to the whole dialog, 720×470, without keeping its proportions. If
    // it failed to load, the window colour fills the dialog instead.
    if (!m_background.isNull())
        p.drawPixmap(rect(), m_background);
    else
        p.fillRect(rect(), palette().window());
    QDialog::paintEvent(event);
}

} // namespace veltaro
