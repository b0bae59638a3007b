#pragma once

#include "tfontmanager.h"

#include <QColor>
#include <QFont>

namespace veltaro {

// Colours and fonts as the plan stores them, turned into what Qt draws with and back.
//
// A stored colour is 0x00BBGGRR, or a system colour 0xFF0000nn whose index nn names one of the
// colours of the desktop the plans were first written on (24 is the tooltip background); those
// get the classic values of that desktop, so a plan looks the same on every machine.
QColor planColor(qint32 stored);
qint32 toPlanColor(const QColor &color);

// A font of the plan (face, points, colour, style) as a Qt font; its colour is planColor of
// the description's colour.
QFont planFont(const FontDescription &font);
// The description of a Qt font and a colour.
FontDescription toFontDescription(const QFont &font, const QColor &color);

} // namespace veltaro
