#pragma once

#include "tconfigmanager.h"
#include "tfontmanager.h"

namespace veltaro {

// The formatting of one kind of result table (one table id; all loan schedules share id 28 and
// all depreciation schedules id 30), kept in its TableType row with the fonts of its header and
// total lines and of its subtotal lines in Font rows: whether the caption is shown above the
// table, the grid and its colour, the background colours of normal, subtotal and header/total
// lines, the general font and the two line fonts, and whether columns take their widths from
// the content. Colours are 32-bit values as the plan stores them: 0x00BBGGRR, or a system colour
// 0xFF0000nn. Fonts are plain descriptions: the windows turn them into real fonts.
//
// Renderers read it through the getters; the formatting dialogs change it through the setters
// (each marks the record changed and the plan modified); the plan writes it when it is saved.
class TTableConfig : public TConfigManager
{
public:
    // Loads the record of the table id; the defaults when the plan has no TableType row for it
    // (nothing is written until the record is saved).
    TTableConfig(Tdtm &dtm, int tableId);

    void Load() override;
    // Writes the record into its TableType row, appended when the plan has none yet (and the line
    // fonts into their Font rows).
    void Save() override;
    // "Todas igual": takes the other record's colours, borders, widths, caption and fonts.
    void CopyFrom(const TTableConfig &other);

    bool ShowTitle() const { return m_showTitle; }
    bool Borders() const { return m_borders; }
    qint32 Color() const { return m_color; }
    const FontDescription &Font() const { return m_font; }
    bool AutoWidth() const { return m_autoWidth; }
    qint32 ColorSubtotal() const { return m_colorSubtotal; }
    qint32 ColorBorders() const { return m_colorBorders; }
    qint32 ColorTotal() const { return m_colorTotal; }
    const FontDescription &FontTotal() const { return m_fontTotal; }
    const FontDescription &FontSubtotal() const { return m_fontSubtotal; }

    void setShowTitle(bool on);
    void setBorders(bool on);
    void setColor(qint32 color);
    void setFont(const FontDescription &font);
    void setAutoWidth(bool on);
    void setColorSubtotal(qint32 color);
    void setColorBorders(qint32 color);
    void setColorTotal(qint32 color);
    void setFontTotal(const FontDescription &font);
    void setFontSubtotal(const FontDescription &font);

    // Values of a new TableType row.
    static constexpr qint32 DefaultColor = -16777192;       // 0xFF000018, the tooltip background
    static constexpr qint32 DefaultColorTotal = 16764057;   // 0xFFCC99, light blue
    static constexpr qint32 DefaultColorSubtotal = 16777164; // 0xFFFFCC, pale cyan
    static constexpr qint32 DefaultColorBorders = 12632256; // 0xC0C0C0, silver

private:
    void appendDefaultRow();
    void loadDefaults();
    FontDescription lineFont(const QVariant &idFont) const;

    bool m_showTitle = false;
    bool m_borders = true;
    qint32 m_color = DefaultColor;
    FontDescription m_font;
    bool m_autoWidth = true;
    qint32 m_colorSubtotal = DefaultColorSubtotal;
    qint32 m_colorBorders = DefaultColorBorders;
    qint32 m_colorTotal = DefaultColorTotal;
    FontDescription m_fontTotal;
    FontDescription m_fontSubtotal;
};

} // namespace veltaro
