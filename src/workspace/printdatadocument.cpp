/*
 * Turns the tables of one data panel into a single HTML string and loads it into a QTextDocument.
 * html() writes the body style and the caption, then switches on the panel's tag to choose which
 * tables and fields appear. Each chosen table goes through heading() and dataTable(), which append
 * to the same string in call order, so the printed order is the order of those calls. Rows are
 * read by absolute position, so printing never moves any table's current row. A tag with no case
 * prints the caption alone.
 */
#include "printdatadocument.h"

#include <QTextDocument>

namespace veltaro {

PrintDataDocument::PrintDataDocument(Tdtm &dtm, QString caption, int tag)
    : m_dtm(dtm), m_caption(std::move(caption)), m_tag(tag)
{
}

QPageLayout::Orientation PrintDataDocument::orientation() const
{
    // Only the tag decides the orientation; the tables actually printed for a tag are chosen
    // separately in html().
    switch (m_tag) {
    case 2:
    case 3:
    case 5:
    case 6:
        return QPageLayout::Landscape;
    default:
        return QPageLayout::Portrait;
    }
}

void PrintDataDocument::heading(QString &out, const QString &text, bool blankBefore) const
{
    // Every heading except the first one in a section gets an empty paragraph above it, which
    // separates it from the table before.
    if (blankBefore)
        out += QStringLiteral("<p>&nbsp;</p>");
    out += QStringLiteral("<p align=\"center\" style=\"color:%1; font-weight:bold;\">%2</p><p>&nbsp;</p>")
               .arg(titleColor.name(), text.toHtmlEscaped());
}

void PrintDataDocument::dataTable(QString &out, const PlanTable &table, const QStringList &fields,
                                  const std::function<bool(const PlanTable &, const PlanRow &)> &filter) const
{
    // A field name that the table does not have is dropped here. Header cells and data cells both
    // walk this same list, so columns stay aligned even when a name is missing.
    QList<Field *> list;
    for (const QString &name : fields)
        if (Field *f = table.findField(name))
            list << f;
    // Cells ask for room beyond their text: a padding of half a character height on each side.
    out += QStringLiteral("<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
                          "style=\"border-collapse:collapse; border-color:#000000;\"><tr>");
    for (Field *f : list)
        out += QStringLiteral("<th style=\"color:%1; padding-left:10px; padding-right:10px;\">%2</th>")
                   .arg(titleColor.name(), f->displayLabel().trimmed().toHtmlEscaped());
    out += QStringLiteral("</tr>");
    // The rows are read as stored, without moving the table's current row.
    for (int i = 0; i < table.totalRowCount(); ++i) {
        const PlanRow &row = *table.rowAtAbsolute(i);
        // An empty filter prints every stored row; case 5 passes a filter to keep one department's
        // rows.
        if (filter && !filter(table, row))
            continue;
        out += QStringLiteral("<tr>");
        for (Field *f : list) {
            // Numbers are right-aligned and text left-aligned, so the digits of amounts line up in
            // each column.
            const bool numeric = f->isNumeric();
            const QString text = f->displayText(table.valueOfRow(row, f->index()));
            out += QStringLiteral("<td align=\"%1\" style=\"color:%2; padding-left:10px; padding-right:10px;\">%3</td>")
                       .arg(numeric ? QStringLiteral("right") : QStringLiteral("left"), textColor.name(),
                            text.toHtmlEscaped());
        }
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table>");
}

QString PrintDataDocument::html() const
{
    // pointSize() is not positive when the font is sized in pixels, so 9 is used then, matching
    // the default font of the header.
    QString out = QStringLiteral("<html><body style=\"font-family:'%1'; font-size:%2pt; color:%3;\">")
                      .arg(font.family())
                      .arg(font.pointSize() > 0 ? font.pointSize() : 9)
                      .arg(textColor.name());
    // The caption is 4 points larger than the body: with the default 9pt font it prints at 13pt.
    out += QStringLiteral("<p align=\"center\" style=\"color:%1; font-weight:bold; font-size:%2pt;\">%3</p><p>&nbsp;</p>")
               .arg(titleColor.name())
               .arg((font.pointSize() > 0 ? font.pointSize() : 9) + 4)
               .arg(m_caption.toHtmlEscaped());
    // Field names Mes1 to Mes12, appended after the key columns of the sales and staff tables in
    // cases 3 and 5.
    const QStringList months = [] {
        QStringList l;
        for (int k = 1; k <= 12; ++k)
            l << QStringLiteral("Mes%1").arg(k);
        return l;
    }();
    switch (m_tag) {
    case 1:
        heading(out, QStringLiteral("SEGMENTOS"), false);
        dataTable(out, *m_dtm.tblSegmento, {QStringLiteral("Nombre"), QStringLiteral("Valor"), QStringLiteral("VarAnual")});
        heading(out, QStringLiteral("CANALES"), true);
        dataTable(out, *m_dtm.tblCanal, {QStringLiteral("Nombre")});
        heading(out, QStringLiteral("PRODUCTOS"), true);
        dataTable(out, *m_dtm.tblProducto, {QStringLiteral("Nombre"), QStringLiteral("Valor"), QStringLiteral("VarAnual")});
        heading(out, QStringLiteral("ZONAS"), true);
        dataTable(out, *m_dtm.tblZona, {QStringLiteral("Nombre")});
        break;
    case 2: {
        // The price dimension column and the heading are added only when PriceDimension() is
        // non-empty; then the column sits between Producto and Compra. Case 3 adds the same column
        // but no heading.
        const QString dim = m_dtm.PriceDimension();
        QStringList fields{QStringLiteral("Producto")};
        if (!dim.isEmpty()) {
            heading(out, QStringLiteral("Precios de compra y venta por %1").arg(dim), false);
            fields << dim;
        }
        fields << QStringLiteral("Compra") << QStringLiteral("Venta") << QStringLiteral("IVA")
               << QStringLiteral("StockInicial") << QStringLiteral("PeriodoPago") << QStringLiteral("PeriodoCobro")
               << QStringLiteral("PerMedAlmacen");
        dataTable(out, *m_dtm.tblPrecio, fields);
        break;
    }
    case 3: {
        QStringList fields{QStringLiteral("Producto")};
        if (const QString dim = m_dtm.PriceDimension(); !dim.isEmpty())
            fields << dim;
        dataTable(out, *m_dtm.tblVenta, fields + months);
        break;
    }
    case 4:
        dataTable(out, *m_dtm.tblGasto, {QStringLiteral("Nombre"), QStringLiteral("Grupo"), QStringLiteral("Importe"),
                                         QStringLiteral("IVA"), QStringLiteral("PlazoPago"), QStringLiteral("Periodicidad")});
        break;
    case 5: {
        const PlanTable &dep = *m_dtm.tblDepartamento;
        // The name index is looked up once for the department table. The filter looks up
        // IdDepartamento on each table it is given, because the three filtered tables each have
        // their own field layout.
        const int nameIdx = dep.def().fieldIndex(QStringLiteral("Nombre"));
        for (int i = 0; i < dep.totalRowCount(); ++i) {
            const PlanRow &d = *dep.rowAtAbsolute(i);
            const qint64 id = d.rowid;
            const auto ofDepartment = [id](const PlanTable &t, const PlanRow &r) {
                return r.values.value(t.def().fieldIndex(QStringLiteral("IdDepartamento"))).toLongLong() == id;
            };
            // The department heading has a blank line before it for every department after the
            // first, so the first section starts directly under the caption.
            heading(out, QStringLiteral("DEPARTAMENTO: %1").arg(d.values.value(nameIdx).toString()), i > 0);
            heading(out, QStringLiteral("Posiciones"), false);
            dataTable(out, *m_dtm.tblPosicion, {QStringLiteral("Nombre"), QStringLiteral("SueldoBruto")}, ofDepartment);
            heading(out, QStringLiteral("Evolución personal"), true);
            dataTable(out, *m_dtm.tblEvolPersonal, {QStringLiteral("Año"), QStringLiteral("Porcentaje")}, ofDepartment);
            heading(out, QStringLiteral("Personal mensual por posición"), true);
            dataTable(out, *m_dtm.tblPersonal, QStringList{QStringLiteral("Posición")} + months, ofDepartment);
        }
        break;
    }
    case 6:
        dataTable(out, *m_dtm.tblInversion,
                  {QStringLiteral("Concepto"), QStringLiteral("Importe"), QStringLiteral("IVA"), QStringLiteral("Amortización"),
                   QStringLiteral("Mes"), QStringLiteral("FormaPago"), QStringLiteral("TipoInversión"), QStringLiteral("Financiación")});
        break;
    case 7:
        dataTable(out, *m_dtm.tblFinanciacion,
                  {QStringLiteral("Concepto"), QStringLiteral("Tipo"), QStringLiteral("Importe"), QStringLiteral("Mes"),
                   QStringLiteral("Plazo"), QStringLiteral("Interés"), QStringLiteral("Cuota")});
        break;
    default:
        break;
    }
    out += QStringLiteral("</body></html>");
    return out;
}

void PrintDataDocument::fill(QTextDocument &doc) const
{
    // The default font is set before the HTML is loaded; the body style names the same family and
    // size, so both agree.
    doc.setDefaultFont(font);
    doc.setHtml(html());
}

} // namespace veltaro
