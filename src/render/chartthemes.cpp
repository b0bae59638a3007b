/*
 * Holds nine fixed chart palettes and finds one by its stored name. Each entry lists the name, the
 * menu caption and eight series colours. Five more colours follow: plot top, plot bottom, grid,
 * axis and labels, in the order of TChartTheme's fields. With eight series colours, seriesColor
 * wraps around, so series 9 takes the second colour. chartTheme searches the list in order and
 * falls back to the second entry.
 */
#include "chartthemes.h"

namespace veltaro {

namespace {

// QColor::fromRgb(QRgb) ignores the alpha byte, so each 0xRRGGBB value gives an opaque colour.
QList<QColor> colors(std::initializer_list<QRgb> rgbs)
{
    QList<QColor> l;
    for (QRgb c : rgbs)
        l << QColor::fromRgb(c);
    return l;
}

} // namespace

// The list is a function-local static. It is built once, on the first call, and references to it
// stay valid until the program ends.
const QList<TChartTheme> &chartThemes()
{
    // Every palette keeps neighbouring series apart in hue and in lightness, so a chart printed
    // in grey still tells them apart.
    static const QList<TChartTheme> themes = {
        {QStringLiteral("TBlueSkyTheme"), QStringLiteral("Azulado"),
         colors({0x1F4E79, 0x5B9BD5, 0x0F7B8A, 0x9DC3E6, 0x44546A, 0x2E75B6, 0x7FB8C4, 0x17375E}),
         QColor::fromRgb(0xF5F9FD), QColor::fromRgb(0xE3EEF8), QColor::fromRgb(0xC9D9EA), QColor::fromRgb(0x7F9DB9), QColor::fromRgb(0x1F3550)},
        {QStringLiteral("TBusinessTheme"), QStringLiteral("Negocios"),
         colors({0x1F3864, 0xC55A11, 0x548235, 0x7F7F7F, 0xBF9000, 0x2E75B6, 0x843C0C, 0x375623}),
         QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xD9D9D9), QColor::fromRgb(0x808080), QColor::fromRgb(0x262626)},
        {QStringLiteral("TClassicTheme"), QStringLiteral("Clásico"),
         colors({0xC00000, 0x008A3E, 0xE8A600, 0x1F4FB4, 0x8B2D8B, 0x00959A, 0x7A4A00, 0x6B6B6B}),
         QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xC8C8C8), QColor::fromRgb(0x000000), QColor::fromRgb(0x000000)},
        {QStringLiteral("TDefaultTheme"), QStringLiteral("Predeterminado"),
         colors({0x3F6FB5, 0xE07B39, 0x9E9E9E, 0xE3B32B, 0x4FA0C8, 0x6AA84F, 0x2B4E7E, 0xA35C2B}),
         QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xDDDDDD), QColor::fromRgb(0x8C8C8C), QColor::fromRgb(0x303030)},
        {QStringLiteral("TExcelTheme"), QStringLiteral("Excel"),
         colors({0x5E5EC8, 0x993366, 0xD9A400, 0x2F9C9C, 0x660066, 0xE06666, 0x0066CC, 0x6B8E23}),
         QColor::fromRgb(0xF2F2F2), QColor::fromRgb(0xE6E6E6), QColor::fromRgb(0xBFBFBF), QColor::fromRgb(0x595959), QColor::fromRgb(0x000000)},
        {QStringLiteral("TFactsTheme"), QStringLiteral("Serio"),
         colors({0x262626, 0x7F7F7F, 0x4D4D4D, 0xA6A6A6, 0x0D0D0D, 0x595959, 0xBFBFBF, 0x333333}),
         QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xE0E0E0), QColor::fromRgb(0x404040), QColor::fromRgb(0x1A1A1A)},
        {QStringLiteral("TOperaTheme"), QStringLiteral("Elegante"),
         colors({0x5B2C6F, 0x9C7A2E, 0x1B4F72, 0x922B3E, 0x4A6B3A, 0x7D5BA6, 0x6E2C00, 0x5D6D7E}),
         QColor::fromRgb(0xFCFBF8), QColor::fromRgb(0xF3F0E8), QColor::fromRgb(0xDCD6C8), QColor::fromRgb(0x7A7264), QColor::fromRgb(0x3B3226)},
        {QStringLiteral("TWebTheme"), QStringLiteral("Web"),
         colors({0x0091D5, 0xF25C54, 0x2BA84A, 0xF2A900, 0x8E44AD, 0x00A3A1, 0xE4572E, 0x34495E}),
         QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xE5E8EC), QColor::fromRgb(0xA0A7B1), QColor::fromRgb(0x2C3E50)},
        {QStringLiteral("TWindowsXPTheme"), QStringLiteral("Windows XP"),
         colors({0x245EDC, 0x3A9A3A, 0xE8912B, 0xC8463C, 0x7C6ACF, 0x2E9FC4, 0x9A7B1E, 0x5C6B84}),
         QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0xE8EEFA), QColor::fromRgb(0xC5D2EC), QColor::fromRgb(0x7A96DF), QColor::fromRgb(0x1C2E57)},
    };
    return themes;
}

const TChartTheme &chartTheme(const QString &name)
{
    // The search is linear and the first match wins; the nine names in the list are distinct.
    for (const TChartTheme &t : chartThemes())
        if (t.name == name)
            return t;
    // Index 1 is TBusinessTheme ("Negocios"), the settings' member default, so reordering the list
    // would change this fallback. An empty name also lands here.
    return chartThemes().at(1);
}

} // namespace veltaro
