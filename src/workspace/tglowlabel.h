#pragma once

#include <QLabel>

namespace veltaro {

// A text label that can glow, for the titles of the wizard windows ("Título del asistente").
// Setting `Glow` enlarges the label by `GlowSize` on every side (removing it shrinks it back).
// Where the label lies on a see-through part of its window the text is drawn with a soft halo
// of `GlowSize`, so it stays readable over whatever is behind; elsewhere it is plain text kept
// `GlowSize` away from the edges its alignment places it against.
class TGlowLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool Glow READ Glow WRITE setGlow)
    Q_PROPERTY(int GlowSize READ GlowSize WRITE setGlowSize)

public:
    explicit TGlowLabel(const QString &text = {}, QWidget *parent = nullptr);

    bool Glow() const { return m_glow; }
    void setGlow(bool on);
    int GlowSize() const { return m_glowSize; }
    void setGlowSize(int size);

    // The halo is drawn: glowing, over a see-through window.
    bool drawsHalo() const;
    // Where the text goes: inside the label, `GlowSize` from the edges while glowing.
    QRect textRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void grow(int by);

    bool m_glow = false;
    int m_glowSize = 10;
};

} // namespace veltaro
