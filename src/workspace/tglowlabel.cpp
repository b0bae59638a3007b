/*
 * Draws a label that, while glowing, is larger by the glow size on every side and keeps its text
 * that far inside its edges. grow() moves the geometry in step with setGlow and setGlowSize. Both
 * size hints add twice the glow size so layouts leave that room. paintEvent draws halo rings only
 * when the window has a translucent background.
 */
#include "tglowlabel.h"

#include <QPainter>
#include <QStyle>

#include <cmath>

namespace veltaro {

TGlowLabel::TGlowLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void TGlowLabel::grow(int by)
{
    if (by == 0)
        return;
    // For example, turning the glow on with size 10 turns a 100×20 rectangle into 120×40; turning
    // it off reverses the change.
    setGeometry(geometry().adjusted(-by, -by, by, by));
    updateGeometry();
    update();
}

void TGlowLabel::setGlow(bool on)
{
    if (on == m_glow)
        return;
    m_glow = on;
    grow(on ? m_glowSize : -m_glowSize);
}

void TGlowLabel::setGlowSize(int size)
{
    // Negative sizes become 0. While glowing, the label grows by the difference only: going from
    // 10 to 4 shrinks it by 6 on each side.
    size = std::max(0, size);
    if (size == m_glowSize)
        return;
    const int change = size - m_glowSize;
    m_glowSize = size;
    if (m_glow)
        grow(change);
}

bool TGlowLabel::drawsHalo() const
{
    return m_glow && m_glowSize > 0 && window()->testAttribute(Qt::WA_TranslucentBackground);
}

QRect TGlowLabel::textRect() const
{
    const int g = m_glow ? m_glowSize : 0;
    return contentsRect().adjusted(g, g, -g, -g);
}

QSize TGlowLabel::sizeHint() const
{
    const int g = m_glow ? 2 * m_glowSize : 0;
    return QLabel::sizeHint() + QSize(g, g);
}

QSize TGlowLabel::minimumSizeHint() const
{
    const int g = m_glow ? 2 * m_glowSize : 0;
    return QLabel::minimumSizeHint() + QSize(g, g);
}

void TGlowLabel::paintEvent(QPaintEvent *event)
{
    // Labels that are not glowing, or that show a pixmap, keep QLabel's own painting.
    if (!m_glow || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    const QRect r = textRect();
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | (wordWrap() ? Qt::TextWordWrap : 0);
    if (drawsHalo()) {
        // A soft halo: the text in fading white rings around its place.
        const QColor halo(255, 255, 255);
        // Rings step down by a fifth of the glow size, at least 1; size 10 gives rings 10, 8, 6, 4
        // and 2. Each ring draws the text 12 times, every 30 degrees, with alpha rising from about
        // 0.05 on the outer ring to about 0.12 on the inner one.
        for (int ring = m_glowSize; ring > 0; ring -= std::max(1, m_glowSize / 5)) {
            QColor c = halo;
            c.setAlphaF(0.10 * (1.0 - double(ring) / (m_glowSize + 1)) + 0.04);
            p.setPen(c);
            for (int step = 0; step < 12; ++step) {
                const double a = step * M_PI / 6.0;
                p.drawText(r.translated(int(std::lround(ring * std::cos(a))), int(std::lround(ring * std::sin(a)))), flags, text());
            }
        }
    }
    // The text itself goes on last, over the halo, in the foreground colour of the enabled or
    // disabled palette group.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(r, flags, text());
}

} // namespace veltaro
