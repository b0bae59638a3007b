#pragma once

#include <QString>

namespace veltaro {

class Field;
class Tdtm;

// A font as the plan stores it in a Font row; the windows layer turns it into a real font.
struct FontDescription
{
    QString name = QStringLiteral("Arial");
    int size = 10;
    // 0x00BBGGRR, or a system colour 0xFF0000nn.
    qint32 color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontDescription &) const = default;
};

// The font store: reads and writes Font rows (the document text kinds and the fonts of the
// result tables). One exists while a plan is connected. Font rows do not mark the plan modified
// by themselves: the formatting record or dialog that saves a font does.
class TFontManager
{
public:
    explicit TFontManager(Tdtm &dtm) : m_dtm(dtm) {}

    // When a Font row with that identity exists, gives the font its name, size, colour and
    // style; otherwise leaves it as it is. True when the row exists.
    bool ApplyFont(int idFont, FontDescription &font) const;
    bool LoadFont(int idFont, FontDescription &font) const { return ApplyFont(idFont, font); }
    // A default font, with the row's settings when it exists.
    FontDescription CreateFont(int idFont) const;
    // Writes the font into its existing row; nothing when there is none.
    void SaveFont(int idFont, const FontDescription &font);
    // Writes the font into the row whose identity the integer field holds, or into a new row
    // whose identity then goes into the field. The field's table must be in edit or insert
    // state; its caller posts it.
    void SaveFontTo(Field &idField, const FontDescription &font);
    void SaveFontToField(Field &idField, const FontDescription &font) { SaveFontTo(idField, font); }
    // Writes the font into the Font row being edited.
    void WriteFontFields(const FontDescription &font);

private:
    Tdtm &m_dtm;
};

} // namespace veltaro
