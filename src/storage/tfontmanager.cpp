/*
 * Moves FontDescription values between the font table reached through the Tdtm. Reading finds a
 * row by key and copies its columns into a description the caller already holds. Writing either
 * edits the located row or appends a new one. Both save paths share WriteFontFields, which fills
 * the table's current row and so must run between edit or append and post.
 */
#include "tfontmanager.h"

#include "tdtm.h"

namespace veltaro {

bool TFontManager::ApplyFont(int idFont, FontDescription &font) const
{
    const PlanTable &t = *m_dtm.tblFont;
    const PlanRow *row = t.rowByKey(idFont);
    if (!row)
        return false;
    // Each column is looked up by name in the table definition on every call, so the column order
    // in the row does not matter.
    auto value = [&](const char *field) { return row->values.at(t.def().fieldIndex(QString::fromLatin1(field))); };
    // Name, Size and Color keep the description's current values when the column is null, while
    // the four style flags below are overwritten in any case.
    if (!value("Name").isNull())
        font.name = value("Name").toString();
    if (!value("Size").isNull())
        font.size = value("Size").toInt();
    // Read as 64-bit and then narrowed, so a stored system colour such as 0xFF000005 wraps to the
    // same bit pattern in the qint32.
    if (!value("Color").isNull())
        font.color = qint32(value("Color").toLongLong());
    font.bold = value("Bold").toBool();
    font.italic = value("Italic").toBool();
    font.underline = value("Underline").toBool();
    font.strikeOut = value("StrikeOut").toBool();
    return true;
}

FontDescription TFontManager::CreateFont(int idFont) const
{
    FontDescription font;
    // The result is ignored: with no row, the FontDescription defaults come back unchanged.
    ApplyFont(idFont, font);
    return font;
}

void TFontManager::WriteFontFields(const FontDescription &font)
{
    PlanTable &t = *m_dtm.tblFont;
    t.field(QStringLiteral("Name")).setValue(font.name);
    t.field(QStringLiteral("Size")).setValue(font.size);
    t.field(QStringLiteral("Color")).setValue(font.color);
    t.field(QStringLiteral("Bold")).setValue(font.bold);
    t.field(QStringLiteral("Italic")).setValue(font.italic);
    t.field(QStringLiteral("Underline")).setValue(font.underline);
    t.field(QStringLiteral("StrikeOut")).setValue(font.strikeOut);
}

void TFontManager::SaveFont(int idFont, const FontDescription &font)
{
    PlanTable &t = *m_dtm.tblFont;
    // An unknown id saves nothing and reports nothing.
    if (!t.locateKey(idFont))
        return;
    t.edit();
    WriteFontFields(font);
    t.post();
}

void TFontManager::SaveFontTo(Field &idField, const FontDescription &font)
{
    PlanTable &t = *m_dtm.tblFont;
    // A null field and an id with no row both lead to a new row; asInt64 is read only when the
    // field is not null.
    const bool found = !idField.isNull() && t.locateKey(idField.asInt64());
    if (found)
        t.edit();
    else
        t.append();
    WriteFontFields(font);
    t.post();
    if (!found)
        idField.setValue(int(t.currentKey()));
}

} // namespace veltaro
