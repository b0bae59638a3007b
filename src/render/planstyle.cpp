#include "planstyle.h"

namespace veltaro {

namespace {

// The classic values of the system colours, by index.
QRgb systemColor(int index)
{
    switch (index) {
    case 0: return 0xC8C8C8;  // scroll bar
    case 1: return 0x000000;  // desktop
    case 2: return 0x99B4D1;  // active caption
    case 3: return 0xBFCDDB;  // inactive caption
    case 4: return 0xF0F0F0;  // menu
    case 5: return 0xFFFFFF;  // window
    case 6: return 0x646464;  // window frame
    case 7: return 0x000000;  // menu text
    case 8: return 0x000000;  // window text
    case 9: return 0x000000;  // caption text
    case 10: return 0xB4B4B4; // active border
    case 11: return 0xF4F7FC; // inactive border
    case 12: return 0xABABAB; // application workspace
    case 13: return 0x3399FF; // highlight
    case 14: return 0xFFFFFF; // highlight text
    case 15: return 0xF0F0F0; // button face
    case 16: return 0xA0A0A0; // button shadow
    case 17: return 0x6D6D6D; // grey text
    case 18: return 0x000000; // button text
    case 19: return 0x000000; // inactive caption text
    case 20: return 0xFFFFFF; // button highlight
    case 21: return 0x696969; // 3-D dark shadow
    case 22: return 0xE3E3E3; // 3-D light
    case 23: return 0x000000; // tooltip text
    case 24: return 0xFFFFE1; // tooltip background
    case 26: return 0x0066CC; // hot-tracked item
    case 27: return 0xB9D1EA; // gradient of the active caption
    case 28: return 0xD7E4F2; // gradient of the inactive caption
    case 29: return 0x3399FF; // menu highlight
    case 30: return 0xF0F0F0; // menu bar
    default: return 0xFFFFFF;
    }
}

} // namespace

QColor planColor(qint32 stored)
{
    const quint32 v = quint32(stored);
    if ((v & 0xFF000000u) == 0xFF000000u)
        return QColor::fromRgb(systemColor(int(v & 0xFFu)));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 toPlanColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

QFont planFont(const FontDescription &font)
{
    QFont f(font.name);
    f.setPointSizeF(font.size > 0 ? font.size : 8);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    return f;
}

FontDescription toFontDescription(const QFont &font, const QColor &color)
{
    FontDescription d;
    d.name = font.family();
    d.size = qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 8);
    d.color = toPlanColor(color);
    d.bold = font.bold();
    d.italic = font.italic();
    d.underline = font.underline();
    d.strikeOut = font.strikeOut();
    return d;
}

} // namespace veltaro
