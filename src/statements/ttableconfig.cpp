/*
 * Reads and writes the formatting record of one table id, kept in the plan's TableType rows. The
 * constructor loads it at once. Load copies each column into the members, using the default
 * constants for null colours. Each setter stores a value and calls MarkChanged. Save finds the
 * row, appending one with default values when there is none, writes every member and posts; on any
 * exception it cancels the edit and rethrows. The total and subtotal fonts are not columns of the
 * row: they are stored as ids in IdFontTotal and IdFontSubtotal, read through lineFont and written
 * through the font manager.
 */
#include "ttableconfig.h"

#include "tdtm.h"

namespace veltaro {

namespace {

// Finds the column by name on every call and reads it from the given row rather than from the
// table's current position.
QVariant valueOf(const PlanTable &t, const PlanRow &row, const char *field)
{
    return t.valueOfRow(row, t.field(QString::fromLatin1(field)).index());
}

// A null column gives the fallback. Any other value is read as 64-bit and cut to 32 bits, so the
// stored 0xFF000018 comes back as the negative DefaultColor.
qint32 colourOr(const QVariant &v, qint32 fallback)
{
    return v.isNull() ? fallback : qint32(v.toLongLong());
}

} // namespace

TTableConfig::TTableConfig(Tdtm &dtm, int tableId) : TConfigManager(dtm, tableId)
{
    Load();
}

// Only Save calls this, and only when rowByKey finds no row. Save then overwrites most columns, so
// the values set here last only in IdTableType and StrikeOut, which Save never writes.
void TTableConfig::appendDefaultRow()
{
    PlanTable &t = *m_dtm.tblTableType;
    // keep is created before append, so it is destroyed after the post or the cancel on either
    // path.
    SavedPosition keep(t);
    t.append();
    try {
        t.field(QStringLiteral("IdTableType")).setValue(Id());
        t.field(QStringLiteral("Color")).setValue(DefaultColor);
        t.field(QStringLiteral("ColorTotal")).setValue(DefaultColorTotal);
        t.field(QStringLiteral("ColorSubtotal")).setValue(DefaultColorSubtotal);
        t.field(QStringLiteral("ColorText")).setValue(0);
        t.field(QStringLiteral("Borders")).setValue(true);
        t.field(QStringLiteral("ColorBorders")).setValue(DefaultColorBorders);
        t.field(QStringLiteral("Font")).setValue(QStringLiteral("Arial"));
        t.field(QStringLiteral("Size")).setValue(8);
        // StrikeOut has no member in this class; in this file it is set only here.
        for (const char *flag : {"Bold", "Italic", "Underline", "StrikeOut"})
            t.field(QString::fromLatin1(flag)).setValue(false);
        t.field(QStringLiteral("AutoWidth")).setValue(true);
        t.post();
    } catch (...) {
        if (t.isEditing())
            t.cancel();
        throw;
    }
}

// Holds the same values appendDefaultRow writes, but only in memory, so the plan is untouched. All
// three fonts start equal to the general font: Arial 8 with colour 0 and no styles.
void TTableConfig::loadDefaults()
{
    m_showTitle = false;
    m_borders = true;
    m_color = DefaultColor;
    m_colorTotal = DefaultColorTotal;
    m_colorSubtotal = DefaultColorSubtotal;
    m_colorBorders = DefaultColorBorders;
    m_autoWidth = true;
    FontDescription general;
    general.name = QStringLiteral("Arial");
    general.size = 8;
    general.color = 0;
    general.bold = general.italic = general.underline = false;
    m_font = general;
    m_fontTotal = general;
    m_fontSubtotal = general;
}

// Starts from m_font, so Load must set the general font first. A null or zero id, or no font
// manager, gives a plain copy of the general font; otherwise LoadFont is given that copy to fill
// from the Font row with that id.
FontDescription TTableConfig::lineFont(const QVariant &idFont) const
{
    FontDescription font = m_font;
    if (!idFont.isNull() && idFont.toLongLong() != 0 && m_dtm.FontManager())
        m_dtm.FontManager()->LoadFont(int(idFont.toLongLong()), font);
    return font;
}

void TTableConfig::Load()
{
    const PlanTable &t = *m_dtm.tblTableType;
    const PlanRow *row = t.rowByKey(Id());
    if (!row) {
        // A table the plan has never formatted (one added after the plan was written) shows with
        // the defaults; its row is written when the user changes something and saves, so looking
        // at a table never changes the plan.
        loadDefaults();
        return;
    }
    // Booleans have no fallback: a null column becomes false through toBool. A null Borders or
    // AutoWidth therefore reads as off, although both default to on.
    m_showTitle = valueOf(t, *row, "ShowTitle").toBool();
    m_color = colourOr(valueOf(t, *row, "Color"), DefaultColor);
    m_colorTotal = colourOr(valueOf(t, *row, "ColorTotal"), DefaultColorTotal);
    m_colorSubtotal = colourOr(valueOf(t, *row, "ColorSubtotal"), DefaultColorSubtotal);
    m_colorBorders = colourOr(valueOf(t, *row, "ColorBorders"), DefaultColorBorders);
    m_borders = valueOf(t, *row, "Borders").toBool();
    m_autoWidth = valueOf(t, *row, "AutoWidth").toBool();

    // general starts as a default-constructed FontDescription, so a null Font or Size column keeps
    // that type's default rather than Arial 8.
    FontDescription general;
    const QVariant face = valueOf(t, *row, "Font");
    if (!face.isNull())
        general.name = face.toString();
    const QVariant size = valueOf(t, *row, "Size");
    if (!size.isNull())
        general.size = size.toInt();
    general.color = colourOr(valueOf(t, *row, "ColorText"), 0);
    general.bold = valueOf(t, *row, "Bold").toBool();
    general.italic = valueOf(t, *row, "Italic").toBool();
    general.underline = valueOf(t, *row, "Underline").toBool();
    // Assigned before the two line fonts because lineFont copies m_font.
    m_font = general;
    m_fontTotal = lineFont(valueOf(t, *row, "IdFontTotal"));
    m_fontSubtotal = lineFont(valueOf(t, *row, "IdFontSubtotal"));
}

void TTableConfig::Save()
{
    PlanTable &t = *m_dtm.tblTableType;
    TFontManager *fonts = m_dtm.FontManager();
    // Without a font manager Save returns before touching the table, so the plan keeps whatever
    // record it had.
    if (!fonts)
        return;
    if (!t.rowByKey(Id()))
        appendDefaultRow();
    SavedPosition keep(t);
    // keep holds the table's position for the rest of the method, and the row is found again by
    // key before edit. If locateKey fails, nothing is written.
    if (!t.locateKey(Id()))
        return;
    t.edit();
    try {
        t.field(QStringLiteral("ShowTitle")).setValue(m_showTitle);
        t.field(QStringLiteral("Color")).setValue(m_color);
        t.field(QStringLiteral("ColorTotal")).setValue(m_colorTotal);
        t.field(QStringLiteral("ColorSubtotal")).setValue(m_colorSubtotal);
        t.field(QStringLiteral("ColorBorders")).setValue(m_colorBorders);
        t.field(QStringLiteral("Borders")).setValue(m_borders);
        t.field(QStringLiteral("AutoWidth")).setValue(m_autoWidth);
        t.field(QStringLiteral("Font")).setValue(m_font.name);
        t.field(QStringLiteral("Size")).setValue(m_font.size);
        t.field(QStringLiteral("ColorText")).setValue(m_font.color);
        t.field(QStringLiteral("Bold")).setValue(m_font.bold);
        t.field(QStringLiteral("Italic")).setValue(m_font.italic);
        t.field(QStringLiteral("Underline")).setValue(m_font.underline);
        // The line fonts go through the font manager into the id columns, not into this row's font
        // columns.
        fonts->SaveFontToField(t.field(QStringLiteral("IdFontTotal")), m_fontTotal);
        fonts->SaveFontToField(t.field(QStringLiteral("IdFontSubtotal")), m_fontSubtotal);
        t.post();
    } catch (...) {
        if (t.isEditing())
            t.cancel();
        throw;
    }
}

void TTableConfig::CopyFrom(const TTableConfig &other)
{
    setColor(other.Color());
    setColorTotal(other.ColorTotal());
    setColorSubtotal(other.ColorSubtotal());
    setBorders(other.Borders());
    setColorBorders(other.ColorBorders());
    setAutoWidth(other.AutoWidth());
    setShowTitle(other.ShowTitle());
    setFont(other.Font());
    setFontTotal(other.FontTotal());
    setFontSubtotal(other.FontSubtotal());
}

void TTableConfig::setShowTitle(bool on)
{
    m_showTitle = on;
    MarkChanged();
}

void TTableConfig::setBorders(bool on)
{
    m_borders = on;
    MarkChanged();
}

void TTableConfig::setColor(qint32 color)
{
    m_color = color;
    MarkChanged();
}

void TTableConfig::setFont(const FontDescription &font)
{
    m_font = font;
    MarkChanged();
}

void TTableConfig::setAutoWidth(bool on)
{
    m_autoWidth = on;
    MarkChanged();
}

void TTableConfig::setColorSubtotal(qint32 color)
{
    m_colorSubtotal = color;
    MarkChanged();
}

void TTableConfig::setColorBorders(qint32 color)
{
    m_colorBorders = color;
    MarkChanged();
}

void TTableConfig::setColorTotal(qint32 color)
{
    m_colorTotal = color;
    MarkChanged();
}

void TTableConfig::setFontTotal(const FontDescription &font)
{
    m_fontTotal = font;
    MarkChanged();
}

void TTableConfig::setFontSubtotal(const FontDescription &font)
{
    m_fontSubtotal = font;
    MarkChanged();
}

} // namespace veltaro
