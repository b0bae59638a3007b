/*
 * Builds a presentation package in memory and zips it. TPptxPresentation collects slides, each
 * with a layout number and its placeholder texts plus a list of text boxes, charts, pictures and
 * tables. parts() turns them into the package's XML parts, relationship files, embedded chart
 * workbooks and PNG images, with the content-type list first. Slides are addressed from 1. Chart,
 * picture, shape and relationship numbers are handed out while the slides are walked, so each
 * reference is written in step with the part or relation it names. save() then writes every part
 * as a deflated zip entry.
 */
#include "pptxwriter.h"

#include "exportfile.h"
#include "xlsxjob.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace veltaro {

namespace {

const QString NsA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString NsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString NsP = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
const QString NsC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/chart");
const QString RelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString Header = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
// These namespace declarations are shared by the master, the layouts, the slides and the
// presentation, presProps and viewProps parts, so each of their root elements can use the a:, r:
// and p: prefixes.
const QString PmlNamespaces = QStringLiteral(" xmlns:a=\"%1\" xmlns:r=\"%2\" xmlns:p=\"%3\"").arg(NsA, NsR, NsP);

// Text for XML: escaped, without the control characters XML cannot hold.
QString esc(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            // Characters below 0x20 other than tab are dropped, and that includes line feeds and
            // carriage returns. Callers that keep line breaks split the text first and turn each
            // line into its own paragraph or a:br.
            if (ch.unicode() >= 0x20 || ch == QLatin1Char('\t'))
                out += ch;
        }
    }
    return out;
}

qint64 emu(qreal points)
{
    // A point is 12700 EMU. The 720-point slide width is 720 × 12700 = 9144000, the cx that
    // presentation.xml writes.
    return qRound64(points * 12700);
}

QString xfrm(const QString &tag, const QRectF &r)
{
    // The tag is "a:xfrm" inside a shape's or picture's spPr and "p:xfrm" on a graphic frame. The
    // rectangle is given in points and written in EMU.
    return QStringLiteral("<%1><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></%1>")
        .arg(tag)
        .arg(emu(r.x()))
        .arg(emu(r.y()))
        .arg(emu(r.width()))
        .arg(emu(r.height()));
}

QString hex(const QColor &c)
{
    // QColor::name() gives "#rrggbb". Dropping the "#" and upper-casing gives the six hex digits
    // srgbClr expects, such as "1F3864". Any alpha is lost.
    return c.name().mid(1).toUpper();
}

QString number(double v)
{
    // Up to 15 significant digits in 'g' notation, so 0.125 stays "0.125" and very large or small
    // figures take an exponent.
    return QString::number(v, 'g', 15);
}

QString relationships(const QList<std::pair<QString, QString>> &rels)
{
    // Relations are numbered rId1, rId2… in list order. Callers rely on this when they take
    // rels.size() right after appending a relation as that relation's id.
    QString x = Header + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (int i = 0; i < rels.size(); ++i)
        x += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2\" Target=\"%3\"/>")
                 .arg(i + 1)
                 .arg(rels.at(i).first.startsWith(QLatin1String("http")) ? rels.at(i).first : RelBase + rels.at(i).first,
                      rels.at(i).second);
    return x + QStringLiteral("</Relationships>");
}

QString paragraphs(const QString &text, int size, const QString &align, bool bold = false)
{
    QString x;
    // "\r\n" is folded first so that it makes one break rather than two. Then every remaining \r
    // or \n starts a new paragraph. An empty text still yields one empty line, so the result is
    // never empty.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QRegularExpression(QStringLiteral("[\r\n]")));
    for (const QString &line : lines) {
        x += QStringLiteral("<a:p><a:pPr algn=\"%1\"/>").arg(align);
        // sz is in hundredths of a point, so a 20-point text is written as sz="2000". Bold is used
        // for the header row of tables.
        const QString rPr = QStringLiteral("lang=\"es-ES\" sz=\"%1\"%2 dirty=\"0\"").arg(size * 100).arg(bold ? QStringLiteral(" b=\"1\"") : QString());
        // An empty line gets no run, only endParaRPr, which keeps the empty paragraph at the given
        // size.
        if (!line.isEmpty())
            x += QStringLiteral("<a:r><a:rPr %1/><a:t>%2</a:t></a:r>").arg(rPr, esc(line));
        x += QStringLiteral("<a:endParaRPr %1/></a:p>").arg(rPr);
    }
    return x;
}

QString runXml(const TPptxRun &run, int size)
{
    // Every run carries the same es-ES language and size. Only the styles that are switched on are
    // written.
    QString rPr = QStringLiteral("lang=\"es-ES\" sz=\"%1\"").arg(size * 100);
    if (run.bold)
        rPr += QStringLiteral(" b=\"1\"");
    if (run.italic)
        rPr += QStringLiteral(" i=\"1\"");
    if (run.underline)
        rPr += QStringLiteral(" u=\"sng\"");
    if (run.strikeOut)
        rPr += QStringLiteral(" strike=\"sngStrike\"");
    rPr += QStringLiteral(" dirty=\"0\"");
    // An invalid colour writes no fill, so the run keeps the colour it inherits from the
    // placeholder or master styles.
    const QString fill = run.color.isValid() ? QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>").arg(hex(run.color)) : QString();
    const QString props = fill.isEmpty() ? QStringLiteral("<a:rPr %1/>").arg(rPr) : QStringLiteral("<a:rPr %1>%2</a:rPr>").arg(rPr, fill);
    QString x;
    const QStringList lines = run.text.split(QLatin1Char('\n'));
    // Line breaks inside a run become a:br with the run's properties. For example, "a\nb" gives a
    // run "a", a break and a run "b", and an empty segment adds no run.
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            x += QStringLiteral("<a:br>%1</a:br>").arg(props);
        if (!lines.at(i).isEmpty())
            x += QStringLiteral("<a:r>%1<a:t>%2</a:t></a:r>").arg(props, esc(lines.at(i)));
    }
    return x;
}

QString alignOf(Qt::Alignment a)
{
    // The tests go in order, so a flag set that includes HCenter is centred even if other flags
    // are set. Anything without centre, right or justify is left-aligned.
    if (a & Qt::AlignHCenter)
        return QStringLiteral("ctr");
    if (a & Qt::AlignRight)
        return QStringLiteral("r");
    if (a & Qt::AlignJustify)
        return QStringLiteral("just");
    return QStringLiteral("l");
}

// Formatted paragraphs: each with its alignment, its bullet or number hanging in the indent.
QString richParagraphs(const QList<TPptxParagraph> &paragraphs, int size)
{
    QString x;
    for (const TPptxParagraph &p : paragraphs) {
        QString attributes = QStringLiteral("algn=\"%1\"").arg(alignOf(p.alignment));
        QString marker;
        if (p.marker != TPptxParagraph::Marker::None) {
            // A marked paragraph's left margin grows by 22.5 points per level, and its first line
            // hangs 18 points back so the marker sits in that space. At level 0 this is marL
            // 285750 and indent -228600 EMU.
            const qreal left = 22.5 * (p.level + 1);
            // lvl is kept within 0–8, the range of DrawingML list levels.
            attributes = QStringLiteral("marL=\"%1\" lvl=\"%2\" indent=\"%3\" ").arg(emu(left)).arg(std::clamp(p.level, 0, 8)).arg(-emu(18))
                         + attributes;
            if (p.marker == TPptxParagraph::Marker::Bullet) {
                // An empty bullet text falls back to U+2022.
                marker = QStringLiteral("<a:buFont typeface=\"Arial\"/><a:buChar char=\"%1\"/>")
                             .arg(esc(p.bullet.isEmpty() ? QString(QChar(0x2022)) : p.bullet));
            } else {
                // Without a numbering scheme "arabicPeriod" is used. startAt is written only above
                // 1, since numbering otherwise starts at 1.
                marker = QStringLiteral("<a:buFont typeface=\"+mj-lt\"/><a:buAutoNum type=\"%1\"%2/>")
                             .arg(p.numbering.isEmpty() ? QStringLiteral("arabicPeriod") : p.numbering,
                                  p.startAt > 1 ? QStringLiteral(" startAt=\"%1\"").arg(p.startAt) : QString());
            }
        } else if (p.indent > 0) {
            // A plain indent is only applied to paragraphs without a marker, and it has no hanging
            // first line.
            attributes = QStringLiteral("marL=\"%1\" ").arg(emu(p.indent)) + attributes;
        }
        x += marker.isEmpty() ? QStringLiteral("<a:p><a:pPr %1/>").arg(attributes) : QStringLiteral("<a:p><a:pPr %1>%2</a:pPr>").arg(attributes, marker);
        for (const TPptxRun &run : p.runs)
            x += runXml(run, size);
        // The closing endParaRPr gives the size to empty paragraphs and to the paragraph mark.
        x += QStringLiteral("<a:endParaRPr lang=\"es-ES\" sz=\"%1\" dirty=\"0\"/></a:p>").arg(size * 100);
    }
    return x;
}

QString groupShapeStart()
{
    // Every shape tree must start with its group's properties. The group takes id 1, which is why
    // the shapes of a slide are numbered from 2.
    return QStringLiteral("<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                          "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
                          "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>");
}

// A placeholder of a layout or slide: `type` ctrTitle, subTitle, title or body.
QString placeholder(int id, const QString &type, const QString &name, const QRectF *rect, const QString &body)
{
    QString x = QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"%2\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr>"
                               "<p:nvPr><p:ph type=\"%3\"%4/></p:nvPr></p:nvSpPr>")
                    .arg(id)
                    .arg(esc(name), type, type == QLatin1String("body") ? QStringLiteral(" idx=\"1\"") : QString());
    // Without a rectangle the spPr stays empty, and the placeholder takes its position from the
    // layout or master.
    x += rect ? QStringLiteral("<p:spPr>") + xfrm(QStringLiteral("a:xfrm"), *rect) + QStringLiteral("</p:spPr>") : QStringLiteral("<p:spPr/>");
    // A text body needs at least one paragraph, so an empty body is written as a single empty
    // es-ES paragraph.
    x += QStringLiteral("<p:txBody><a:bodyPr/><a:lstStyle/>") + (body.isEmpty() ? QStringLiteral("<a:p><a:endParaRPr lang=\"es-ES\"/></a:p>") : body)
         + QStringLiteral("</p:txBody></p:sp>");
    return x;
}

// These boxes are in points on the 720 × 540 slide. Title and body leave 36 points on each side
// (36 + 648 + 36 = 720).
const QRectF TitleBox(36, 21.6, 648, 90);
const QRectF BodyBox(36, 126, 648, 356.4);
// These two boxes are used only by the title-slide layout.
const QRectF CenterTitleBox(54, 167.8, 612, 115.8);
const QRectF SubtitleBox(108, 306, 504, 138);

QString themeXml()
{
    const QStringList accents = {QStringLiteral("1F3864"), QStringLiteral("C55A11"), QStringLiteral("548235"),
                                 QStringLiteral("7F7F7F"), QStringLiteral("BF9000"), QStringLiteral("2E75B6")};
    QString x = Header + QStringLiteral("<a:theme xmlns:a=\"%1\" name=\"Veltaro\"><a:themeElements><a:clrScheme name=\"Veltaro\">"
                                        "<a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
                                        "<a:dk2><a:srgbClr val=\"1F3864\"/></a:dk2><a:lt2><a:srgbClr val=\"E7E6E6\"/></a:lt2>")
                             .arg(NsA);
    for (int i = 0; i < accents.size(); ++i)
        x += QStringLiteral("<a:accent%1><a:srgbClr val=\"%2\"/></a:accent%1>").arg(i + 1).arg(accents.at(i));
    x += QStringLiteral("<a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink><a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink></a:clrScheme>"
                        "<a:fontScheme name=\"Veltaro\">"
                        "<a:majorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont>"
                        "<a:minorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont>"
                        "</a:fontScheme><a:fmtScheme name=\"Veltaro\"><a:fillStyleLst>");
    const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    // Each style list of the format scheme holds three entries: three phClr fills here, then three
    // lines, three empty effects and three background fills.
    x += fill + fill + fill + QStringLiteral("</a:fillStyleLst><a:lnStyleLst>");
    // The three line widths are 6350, 12700 and 19050 EMU, that is 0.5, 1 and 1.5 points.
    for (int w : {6350, 12700, 19050})
        x += QStringLiteral("<a:ln w=\"%1\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">%2<a:prstDash val=\"solid\"/></a:ln>").arg(w).arg(fill);
    x += QStringLiteral("</a:lnStyleLst><a:effectStyleLst>");
    for (int i = 0; i < 3; ++i)
        x += QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>");
    x += QStringLiteral("</a:effectStyleLst><a:bgFillStyleLst>") + fill + fill + fill
         + QStringLiteral("</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>");
    return x;
}

QString masterXml()
{
    QString x = Header + QStringLiteral("<p:sldMaster%1><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg><p:spTree>")
                             .arg(PmlNamespaces);
    x += groupShapeStart();
    // The master places its title and body at TitleBox and BodyBox. Layout 2's placeholders have
    // no rectangle of their own and so fall back to these.
    x += placeholder(2, QStringLiteral("title"), QStringLiteral("Título"), &TitleBox, {});
    x += placeholder(3, QStringLiteral("body"), QStringLiteral("Texto"), &BodyBox, {});
    // The three layout ids point to rId1–rId3. parts() writes the master's relations in that
    // order, layouts 1, 2 and 3 first and the theme as rId4.
    x += QStringLiteral("</p:spTree></p:cSld>"
                        "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
                        "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
                        "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/><p:sldLayoutId id=\"2147483650\" r:id=\"rId2\"/>"
                        "<p:sldLayoutId id=\"2147483651\" r:id=\"rId3\"/></p:sldLayoutIdLst>"
                        "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"3600\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
                        "<a:latin typeface=\"+mj-lt\"/></a:defRPr></a:lvl1pPr></p:titleStyle>"
                        "<p:bodyStyle><a:lvl1pPr marL=\"0\" indent=\"0\"><a:buNone/><a:defRPr sz=\"2000\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
                        "<a:latin typeface=\"+mn-lt\"/></a:defRPr></a:lvl1pPr></p:bodyStyle>"
                        "<p:otherStyle><a:lvl1pPr><a:defRPr sz=\"1800\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:defRPr></a:lvl1pPr></p:otherStyle>"
                        "</p:txStyles></p:sldMaster>");
    return x;
}

QString layoutXml(int layout)
{
    QString type;
    QString name;
    QString shapes;
    // Layout 1 is the title slide, 2 is title and text, and every other number is the blank
    // layout. parts() writes only layouts 1 to 3, so a slide's layout number must be one of these.
    switch (layout) {
    case 1:
        type = QStringLiteral("title");
        name = QStringLiteral("Diapositiva de título");
        shapes = placeholder(2, QStringLiteral("ctrTitle"), QStringLiteral("Título"), &CenterTitleBox, {})
                 + placeholder(3, QStringLiteral("subTitle"), QStringLiteral("Subtítulo"), &SubtitleBox, {});
        break;
    case 2:
        type = QStringLiteral("obj");
        name = QStringLiteral("Título y texto");
        shapes = placeholder(2, QStringLiteral("title"), QStringLiteral("Título"), nullptr, {})
                 + placeholder(3, QStringLiteral("body"), QStringLiteral("Texto"), nullptr, {});
        break;
    default:
        type = QStringLiteral("blank");
        name = QStringLiteral("En blanco");
        break;
    }
    return Header + QStringLiteral("<p:sldLayout%1 type=\"%2\" preserve=\"1\"><p:cSld name=\"%3\"><p:spTree>").arg(PmlNamespaces, type, name)
           + groupShapeStart() + shapes
           + QStringLiteral("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
}

QString txPr(int size)
{
    // Chart text style at a given size in points (sz in hundredths). It is not bold, and it is
    // used for axis labels, legend and pie labels.
    return QStringLiteral("<c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"%1\" b=\"0\"/></a:pPr>"
                          "<a:endParaRPr lang=\"es-ES\"/></a:p></c:txPr>")
        .arg(size * 100);
}

// The data-sheet cell reference of row r, column c (both from 1).
QString cellRef(int r, int c)
{
    QString col;
    // This builds the column letters in bijective base 26. For c = 27, n = 27 gives 'A' and then n
    // = 1 gives another 'A', so the column is "AA". For c = 1 the column is "A".
    for (int n = c; n > 0; n = (n - 1) / 26)
        col.prepend(QChar(u'A' + (n - 1) % 26));
    // The reference is absolute, so cellRef(1, 2) is "$B$1".
    return QStringLiteral("$%1$%2").arg(col).arg(r);
}

QString legendPos(LegendPosition p)
{
    switch (p) {
    case LegendPosition::Left: return QStringLiteral("l");
    case LegendPosition::Right: return QStringLiteral("r");
    case LegendPosition::Top: return QStringLiteral("t");
    // Bottom is the default for any position other than left, right or top.
    default: return QStringLiteral("b");
    }
}

QString barShape(BarShape shape)
{
    switch (shape) {
    case BarShape::Cylinders: return QStringLiteral("cylinder");
    case BarShape::Pyramids: return QStringLiteral("pyramid");
    // Any shape other than cylinders or pyramids is drawn as a box.
    default: return QStringLiteral("box");
    }
}

QString fill(const QColor &c)
{
    return QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>").arg(hex(c));
}

// The look of a series: lines as a plain stroke without point marks, bars and areas filled.
QString seriesLook(const TPptxChart &ch, const TPptxChart::Series &s)
{
    // A pie gets no series look because its slices are coloured one by one through dPt. An invalid
    // colour leaves the series to the chart's automatic colours.
    if (!s.color.isValid() || ch.type == ChartKind::Pie)
        return {};
    // 28575 EMU is a 2.25-point line. Round caps and joins, with no marker symbol, keep the line
    // plain.
    if (ch.type == ChartKind::Lines)
        return QStringLiteral("<c:spPr><a:ln w=\"28575\" cap=\"rnd\">%1<a:round/></a:ln></c:spPr><c:marker><c:symbol val=\"none\"/></c:marker>")
            .arg(fill(s.color));
    return QStringLiteral("<c:spPr>%1</c:spPr>").arg(fill(s.color));
}

// The labels of a pie's slices: the category names, as on screen.
QString pieLabels(const QString &format)
{
    // The number format goes with the labels even though only category names are shown. Labels sit
    // outside the slices with leader lines.
    return QStringLiteral("<c:dLbls><c:numFmt formatCode=\"%1\" sourceLinked=\"0\"/><c:spPr><a:noFill/><a:ln><a:noFill/></a:ln></c:spPr>%2"
                          "<c:dLblPos val=\"outEnd\"/><c:showLegendKey val=\"0\"/><c:showVal val=\"0\"/><c:showCatName val=\"1\"/>"
                          "<c:showSerName val=\"0\"/><c:showPercent val=\"0\"/><c:showBubbleSize val=\"0\"/><c:showLeaderLines val=\"1\"/>"
                          "</c:dLbls>")
        .arg(esc(format), txPr(10));
}

// A chart as the report panel draws it: flat lines, areas and pies; bars flat or, when the
// chart is set to 3-D, with depth seen straight on (right-angled axes, no perspective). The value
// axis and the data carry the number format of the table with the language that sets its
// separators.
QString chartXml(const TPptxChart &ch)
{
    const int points = int(ch.categories.size());
    const bool pie = ch.type == ChartKind::Pie;
    const bool horizontal = ch.type == ChartKind::HorizontalBars;
    const bool bars = ch.type == ChartKind::Bars || horizontal;
    const bool threeD = bars && ch.threeD;
    // Overlaid bars with depth stand one row behind the other, along a series axis.
    const bool seriesAxis = threeD && ch.arrangement == BarArrangement::Normal;
    const QString format = ch.numberFormat.isEmpty() ? QStringLiteral("General") : ch.numberFormat;
    QString x = Header + QStringLiteral("<c:chartSpace xmlns:c=\"%1\" xmlns:a=\"%2\" xmlns:r=\"%3\"><c:date1904 val=\"0\"/>"
                                        "<c:lang val=\"%4\"/><c:roundedCorners val=\"0\"/><c:chart><c:autoTitleDeleted val=\"1\"/>")
                             .arg(NsC, NsA, NsR, esc(ch.language));
    if (threeD)
        x += QStringLiteral("<c:view3D><c:rotX val=\"15\"/><c:rotY val=\"20\"/><c:rAngAx val=\"1\"/></c:view3D>");
    x += QStringLiteral("<c:plotArea><c:layout/>");
    // Stacked wins over everything else. Otherwise the result is "standard" with a series axis and
    // "clustered" in every other case.
    const QString grouping = ch.arrangement == BarArrangement::Stacked ? QStringLiteral("stacked")
                             : seriesAxis                                ? QStringLiteral("standard")
                                                                         : QStringLiteral("clustered");
    const QString barDir = horizontal ? QStringLiteral("bar") : QStringLiteral("col");
    QString element;
    switch (ch.type) {
    case ChartKind::Lines:
        element = QStringLiteral("c:lineChart");
        x += QStringLiteral("<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>");
        break;
    case ChartKind::Areas:
        element = QStringLiteral("c:areaChart");
        x += QStringLiteral("<c:areaChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>");
        break;
    case ChartKind::Pie:
        element = QStringLiteral("c:pieChart");
        x += QStringLiteral("<c:pieChart><c:varyColors val=\"1\"/>");
        break;
    default:
        element = threeD ? QStringLiteral("c:bar3DChart") : QStringLiteral("c:barChart");
        x += QStringLiteral("<%1><c:barDir val=\"%2\"/><c:grouping val=\"%3\"/><c:varyColors val=\"0\"/>").arg(element, barDir, grouping);
        break;
    }
    // Categories are read from row 1, starting in column B. With 3 categories the range is
    // Hoja1!$B$1:$D$1, which matches the layout chartWorkbook writes.
    const QString categoryRange = QStringLiteral("Hoja1!%1:%2").arg(cellRef(1, 2), cellRef(1, points + 1));
    for (int i = 0; i < ch.series.size(); ++i) {
        const TPptxChart::Series &s = ch.series.at(i);
        x += QStringLiteral("<c:ser><c:idx val=\"%1\"/><c:order val=\"%1\"/>").arg(i);
        x += QStringLiteral("<c:tx><c:strRef><c:f>Hoja1!%1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>%2</c:v></c:pt>"
                            "</c:strCache></c:strRef></c:tx>")
                 .arg(cellRef(i + 2, 1), esc(s.title));
        x += seriesLook(ch, s);
        if (bars)
            x += QStringLiteral("<c:invertIfNegative val=\"0\"/>");
        if (pie) {
            // One data point per category colours each slice, with a white 1.25-point edge (15875
            // EMU). Categories beyond the colour list keep their automatic colour.
            for (int k = 0; k < points && k < ch.pointColors.size(); ++k)
                x += QStringLiteral("<c:dPt><c:idx val=\"%1\"/><c:bubble3D val=\"0\"/><c:spPr>%2<a:ln w=\"15875\"><a:solidFill>"
                                    "<a:srgbClr val=\"FFFFFF\"/></a:solidFill></a:ln></c:spPr></c:dPt>")
                         .arg(k)
                         .arg(fill(ch.pointColors.at(k)));
            // Slice labels are shown only when the pie has a single series.
            if (ch.series.size() == 1)
                x += pieLabels(format);
        }
        // Every series repeats the same category cache, so the chart can be drawn without opening
        // its workbook.
        x += QStringLiteral("<c:cat><c:strRef><c:f>%1</c:f><c:strCache><c:ptCount val=\"%2\"/>").arg(categoryRange).arg(points);
        for (int k = 0; k < points; ++k)
            x += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(k).arg(esc(ch.categories.at(k)));
        x += QStringLiteral("</c:strCache></c:strRef></c:cat>");
        // The values of series i are on row i + 2 from column B. For example, series 0 with 3
        // categories reads Hoja1!$B$2:$D$2.
        x += QStringLiteral("<c:val><c:numRef><c:f>Hoja1!%1:%2</c:f><c:numCache><c:formatCode>%3</c:formatCode><c:ptCount val=\"%4\"/>")
                 .arg(cellRef(i + 2, 2), cellRef(i + 2, points + 1), esc(format))
                 .arg(points);
        // Empty values write no cached point while ptCount keeps the full count. Together with
        // dispBlanksAs "gap", this leaves a hole at that category.
        for (int k = 0; k < points && k < s.values.size(); ++k)
            if (s.values.at(k))
                x += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(k).arg(number(*s.values.at(k)));
        x += QStringLiteral("</c:numCache></c:numRef></c:val>");
        if (ch.type == ChartKind::Lines)
            x += QStringLiteral("<c:smooth val=\"0\"/>");
        x += QStringLiteral("</c:ser>");
    }
    // The ids only link each chart group to the axis elements written below. The series axis 1003
    // exists only for bars with depth that stand one behind the other.
    const QString axes = QStringLiteral("<c:axId val=\"1001\"/><c:axId val=\"1002\"/>") + (seriesAxis ? QStringLiteral("<c:axId val=\"1003\"/>") : QString());
    switch (ch.type) {
    // Markers are on for the line group, while each series turns its own symbol off in seriesLook.
    case ChartKind::Lines: x += QStringLiteral("<c:marker val=\"1\"/>") + axes; break;
    case ChartKind::Areas: x += axes; break;
    case ChartKind::Pie: x += QStringLiteral("<c:firstSliceAng val=\"0\"/>"); break;
    default:
        // Stacked bars get a narrower gap (60 against 100). Flat stacked bars also overlap by 100
        // so that the parts of each bar sit on one column.
        x += QStringLiteral("<c:gapWidth val=\"%1\"/>").arg(ch.arrangement == BarArrangement::Stacked ? 60 : 100);
        if (threeD)
            x += QStringLiteral("<c:gapDepth val=\"150\"/><c:shape val=\"%1\"/>").arg(barShape(ch.barShape));
        else if (ch.arrangement == BarArrangement::Stacked)
            x += QStringLiteral("<c:overlap val=\"100\"/>");
        x += axes;
        break;
    }
    x += QStringLiteral("</%1>").arg(element);
    // A pie has no axes, so axes and grid are written only for the other chart types.
    if (!pie) {
        const QString grid = ch.grid ? QStringLiteral("<c:majorGridlines><c:spPr><a:ln w=\"6350\"><a:solidFill><a:srgbClr val=\"D9D9D9\"/>"
                                                      "</a:solidFill></a:ln></c:spPr></c:majorGridlines>")
                                     : QString();
        // Horizontal bars put the category axis on the left and the value axis at the bottom.
        // tickLblPos "low" keeps the category labels at the lower edge even when values are
        // negative.
        x += QStringLiteral("<c:catAx><c:axId val=\"1001\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
                            "<c:axPos val=\"%1\"/><c:numFmt formatCode=\"General\" sourceLinked=\"0\"/><c:majorTickMark val=\"out\"/>"
                            "<c:minorTickMark val=\"none\"/><c:tickLblPos val=\"low\"/>%2<c:crossAx val=\"1002\"/><c:crosses val=\"autoZero\"/>"
                            "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/><c:noMultiLvlLbl val=\"0\"/></c:catAx>")
                 .arg(horizontal ? QStringLiteral("l") : QStringLiteral("b"), txPr(10));
        // The grid, when set, hangs on the value axis. Areas cross at the middle of the
        // categories, so they reach the edges of the plot. Bars and lines cross between
        // categories.
        x += QStringLiteral("<c:valAx><c:axId val=\"1002\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
                            "<c:axPos val=\"%1\"/>%2<c:numFmt formatCode=\"%3\" sourceLinked=\"0\"/><c:majorTickMark val=\"out\"/>"
                            "<c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>%4<c:crossAx val=\"1001\"/><c:crosses val=\"autoZero\"/>"
                            "<c:crossBetween val=\"%5\"/></c:valAx>")
                 .arg(horizontal ? QStringLiteral("b") : QStringLiteral("l"), grid, esc(format), txPr(10),
                      ch.type == ChartKind::Areas ? QStringLiteral("midCat") : QStringLiteral("between"));
        // The series axis is written but deleted, so the rows of bars keep their depth without
        // showing series labels.
        if (seriesAxis)
            x += QStringLiteral("<c:serAx><c:axId val=\"1003\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"1\"/>"
                                "<c:axPos val=\"b\"/><c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>"
                                "<c:crossAx val=\"1002\"/><c:crosses val=\"autoZero\"/></c:serAx>");
    }
    x += QStringLiteral("</c:plotArea>");
    if (ch.legend)
        x += QStringLiteral("<c:legend><c:legendPos val=\"%1\"/><c:overlay val=\"0\"/>").arg(legendPos(ch.legendPosition)) + txPr(10)
             + QStringLiteral("</c:legend>");
    // The externalData rId1 refers to the chart's own relations, whose only entry is the embedded
    // workbook written by parts().
    x += QStringLiteral("<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart>"
                        "<c:externalData r:id=\"rId1\"><c:autoUpdate val=\"0\"/></c:externalData></c:chartSpace>");
    return x;
}

// The chart's data sheet as a workbook: the categories along row 1 from column B, each series
// on its own row with its title in column A, as the chart refers to them.
QByteArray chartWorkbook(const TPptxChart &ch)
{
    // The workbook is written to disk by writeXlsx and read back. The temporary folder is removed
    // when dir goes out of scope, after the bytes have been read.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw ExportError(QStringLiteral("No se ha podido crear una carpeta temporal para el gráfico."));
    const QString path = dir.filePath(QStringLiteral("datos.xlsx"));
    XlsxJob job;
    XlsxJob::Sheet sheet;
    sheet.name = QStringLiteral("Hoja1");
    XlsxJob::Format numbers;
    numbers.numberFormat = ch.numberFormat;
    // A single format, holding the chart's number format, is shared by all value cells.
    const qint32 numberFormat = job.format(numbers);
    for (int k = 0; k < ch.categories.size(); ++k)
        sheet.cells << XlsxJob::Cell{0, quint16(k + 1), XlsxJob::Kind::Text, 0, ch.categories.at(k), -1};
    for (int i = 0; i < ch.series.size(); ++i) {
        const TPptxChart::Series &s = ch.series.at(i);
        sheet.cells << XlsxJob::Cell{quint32(i + 1), 0, XlsxJob::Kind::Text, 0, s.title, -1};
        // Empty values get no cell, so the sheet shows a blank where the chart shows a gap.
        for (int k = 0; k < s.values.size(); ++k)
            if (s.values.at(k))
                sheet.cells << XlsxJob::Cell{quint32(i + 1), quint16(k + 1), XlsxJob::Kind::Number, *s.values.at(k), {}, numberFormat};
    }
    sheet.columns << XlsxJob::Column{0, 0, 30};
    job.sheets << sheet;
    try {
        writeXlsx(job, path);
    } catch (const ExportError &e) {
        // The writer's own error is wrapped so the message says it concerns the chart data.
        throw ExportError(QStringLiteral("No se han podido escribir los datos del gráfico: %1").arg(e.message()));
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ExportError(QStringLiteral("No se han podido escribir los datos del gráfico."));
    return f.readAll();
}

QString tableXml(int id, const QPointF &topLeft, const QList<QList<TPptxTableCell>> &rows, const QList<qreal> &widths, int size)
{
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    // Each row is 1.9 times the text size. At 10 points a row is 19 points (241300 EMU), and the
    // frame's height is that times the number of rows.
    const qreal rowHeight = size * 1.9;
    QString x = QStringLiteral("<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"%1\" name=\"Tabla %1\"/><p:cNvGraphicFramePr>"
                               "<a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr>")
                    .arg(id);
    // The frame's width is the sum of the column widths. Rows carry no height of their own beyond
    // rowHeight.
    x += xfrm(QStringLiteral("p:xfrm"), QRectF(topLeft, QSizeF(total, rowHeight * rows.size())));
    x += QStringLiteral("<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl>"
                        "<a:tblPr firstRow=\"1\" bandRow=\"0\"/><a:tblGrid>");
    for (qreal w : widths)
        x += QStringLiteral("<a:gridCol w=\"%1\"/>").arg(emu(w));
    x += QStringLiteral("</a:tblGrid>");
    const QString line = QStringLiteral("<a:%1 w=\"6350\"><a:solidFill><a:srgbClr val=\"A6A6A6\"/></a:solidFill></a:%1>");
    for (int r = 0; r < rows.size(); ++r) {
        x += QStringLiteral("<a:tr h=\"%1\">").arg(emu(rowHeight));
        for (int c = 0; c < widths.size(); ++c) {
            // Columns come from widths. A short row is padded with empty cells, and cells past the
            // last width are not written.
            const TPptxTableCell cell = c < rows.at(r).size() ? rows.at(r).at(c) : TPptxTableCell{};
            // The first row is bold and marked as the header by firstRow="1". Cell margins are 3.6
            // points left and right (45720 EMU) and 1.8 points top and bottom (22860 EMU).
            x += QStringLiteral("<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>")
                 + paragraphs(cell.text, size, cell.rightAligned ? QStringLiteral("r") : QStringLiteral("l"), r == 0)
                 + QStringLiteral("</a:txBody><a:tcPr marL=\"45720\" marR=\"45720\" marT=\"22860\" marB=\"22860\">")
                 + line.arg(QStringLiteral("lnL")) + line.arg(QStringLiteral("lnR")) + line.arg(QStringLiteral("lnT"))
                 + line.arg(QStringLiteral("lnB")) + QStringLiteral("<a:noFill/></a:tcPr></a:tc>");
        }
        x += QStringLiteral("</a:tr>");
    }
    return x + QStringLiteral("</a:tbl></a:graphicData></a:graphic></p:graphicFrame>");
}

} // namespace

TPptxPresentation::Slide &TPptxPresentation::slide(int index)
{
    // Slides are numbered from 1, as insertSlide returns them.
    Q_ASSERT(index >= 1 && index <= m_slides.size());
    return m_slides[index - 1];
}

int TPptxPresentation::insertSlide(int position)
{
    // The position is kept within 1 to count + 1. With 3 slides, insertSlide(0) inserts at 1 and
    // insertSlide(10) appends as 4. Slides after the insertion point move up by one.
    const int at = std::clamp(position, 1, int(m_slides.size()) + 1);
    m_slides.insert(at - 1, Slide{});
    return at;
}

int TPptxPresentation::addTitleSlide(const QString &title, const QString &subtitle)
{
    const int s = insertSlide(slideCount() + 1);
    // The fields set are layout 1, title, subtitle and a body size of 0, which is unused by the
    // title layout.
    slide(s).placeholders = {1, title, subtitle, 0};
    return s;
}

int TPptxPresentation::addTitleAndTextSlide(const QString &title, const QString &text, int textSize)
{
    const int s = insertSlide(slideCount() + 1);
    // A textSize of 0 makes parts() write the body at 20 points.
    slide(s).placeholders = {2, title, text, textSize};
    return s;
}

QString TPptxParagraph::text() const
{
    QString t;
    // The runs are joined with nothing between them, so line breaks inside runs are kept as they
    // are.
    for (const TPptxRun &r : runs)
        t += r.text;
    return t;
}

void TPptxPresentation::addTextBox(int s, const QRectF &rect, const QString &text, int size, Qt::Alignment alignment)
{
    QList<TPptxParagraph> paragraphs;
    // Each line becomes its own paragraph with the given alignment and a single run in default
    // style, using the same line splitting as paragraphs().
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QRegularExpression(QStringLiteral("[\r\n]")));
    for (const QString &line : lines) {
        TPptxParagraph p;
        p.alignment = alignment;
        TPptxRun run;
        run.text = line;
        p.runs << run;
        paragraphs << p;
    }
    addTextBox(s, rect, paragraphs, size);
}

void TPptxPresentation::addTextBox(int s, const QRectF &rect, const QList<TPptxParagraph> &paragraphs, int size)
{
    slide(s).shapes << Shape(TextBox{rect, paragraphs, size});
}

void TPptxPresentation::addChart(int s, const QRectF &rect, const TPptxChart &chart)
{
    slide(s).shapes << Shape(Chart{rect, chart});
}

void TPptxPresentation::addPicture(int s, const QRectF &rect, const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded as PNG straight away. The slide keeps only those bytes, which parts()
    // stores as a media part.
    image.save(&buffer, "PNG");
    slide(s).shapes << Shape(Picture{rect, buffer.data()});
}

void TPptxPresentation::addTable(int s, const QPointF &topLeft, const QList<QList<TPptxTableCell>> &rows,
                                 const QList<qreal> &columnWidths, int size)
{
    slide(s).shapes << Shape(Table{topLeft, rows, columnWidths, size});
}

QList<std::pair<QString, QByteArray>> TPptxPresentation::parts() const
{
    QList<std::pair<QString, QByteArray>> out;
    QStringList overrides;
    // Part names have no leading slash, while the override entry adds one. Parts added without a
    // content type, and those appended to out directly, fall under the Default entries by
    // extension.
    auto add = [&](const QString &name, const QString &xml, const QString &contentType = {}) {
        out << std::pair(name, xml.toUtf8());
        if (!contentType.isEmpty())
            overrides << QStringLiteral("<Override PartName=\"/%1\" ContentType=\"application/vnd.openxmlformats-%2\"/>").arg(name, contentType);
    };

    // Charts and pictures are numbered across the whole presentation, so every chart, embedding
    // and image part name is unique.
    int charts = 0;
    int pictures = 0;
    QStringList slideIds;
    // These five relations take rId1–rId5. presentation.xml names the master as rId1, and the
    // slides follow from rId6.
    QList<std::pair<QString, QString>> presentationRels = {
        {QStringLiteral("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml")},
        {QStringLiteral("presProps"), QStringLiteral("presProps.xml")},
        {QStringLiteral("viewProps"), QStringLiteral("viewProps.xml")},
        {QStringLiteral("theme"), QStringLiteral("theme/theme1.xml")},
        {QStringLiteral("tableStyles"), QStringLiteral("tableStyles.xml")},
    };
    QList<std::pair<QString, QByteArray>> slideParts;
    for (int i = 0; i < m_slides.size(); ++i) {
        const Slide &sl = m_slides.at(i);
        const int n = i + 1;
        // The layout is always rId1 of a slide. Charts and pictures append their relations after
        // it, in shape order.
        QList<std::pair<QString, QString>> rels = {
            {QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout%1.xml").arg(sl.placeholders.layout)}};
        QString tree = groupShapeStart();
        int shapeId = 2;
        const Placeholders &ph = sl.placeholders;
        // Layout 1 fills a centred title at 36 points and a subtitle at 20. Layout 2 fills a
        // centred title at 32 and a left-aligned body at bodySize, or 20. Other layouts get no
        // placeholders.
        if (ph.layout == 1) {
            tree += placeholder(shapeId++, QStringLiteral("ctrTitle"), QStringLiteral("Título"), nullptr, paragraphs(ph.title, 36, QStringLiteral("ctr")));
            tree += placeholder(shapeId++, QStringLiteral("subTitle"), QStringLiteral("Subtítulo"), nullptr, paragraphs(ph.body, 20, QStringLiteral("ctr")));
        } else if (ph.layout == 2) {
            tree += placeholder(shapeId++, QStringLiteral("title"), QStringLiteral("Título"), nullptr, paragraphs(ph.title, 32, QStringLiteral("ctr")));
            tree += placeholder(shapeId++, QStringLiteral("body"), QStringLiteral("Texto"), nullptr,
                                paragraphs(ph.body, ph.bodySize > 0 ? ph.bodySize : 20, QStringLiteral("l")));
        }
        for (const Shape &shape : sl.shapes) {
            // Every shape, tables included, takes the next id after the placeholders, and each
            // shape's name repeats its id.
            const int id = shapeId++;
            if (const auto *t = std::get_if<TextBox>(&shape)) {
                tree += QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"Texto %1\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>").arg(id)
                        + xfrm(QStringLiteral("a:xfrm"), t->rect)
                        + QStringLiteral("<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>"
                                         "<p:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"><a:normAutofit/></a:bodyPr><a:lstStyle/>")
                        + richParagraphs(t->paragraphs, t->size) + QStringLiteral("</p:txBody></p:sp>");
            } else if (const auto *c = std::get_if<Chart>(&shape)) {
                ++charts;
                rels << std::pair(QStringLiteral("chart"), QStringLiteral("../charts/chart%1.xml").arg(charts));
                tree += QStringLiteral("<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"%1\" name=\"Gráfico %1\"/><p:cNvGraphicFramePr/><p:nvPr/>"
                                       "</p:nvGraphicFramePr>").arg(id)
                        + xfrm(QStringLiteral("p:xfrm"), c->rect)
                        + QStringLiteral("<a:graphic><a:graphicData uri=\"%1\"><c:chart xmlns:c=\"%1\" r:id=\"rId%2\"/></a:graphicData></a:graphic>"
                                         "</p:graphicFrame>").arg(NsC).arg(rels.size());
                add(QStringLiteral("ppt/charts/chart%1.xml").arg(charts), chartXml(c->chart),
                    QStringLiteral("officedocument.drawingml.chart+xml"));
                add(QStringLiteral("ppt/charts/_rels/chart%1.xml.rels").arg(charts),
                    relationships({{QStringLiteral("package"), QStringLiteral("../embeddings/Microsoft_Excel_Worksheet%1.xlsx").arg(charts)}}));
                // The workbook bytes are built here while parts are being listed. A failure to
                // write them throws ExportError out of parts(), and so out of save() before any
                // file is opened.
                out << std::pair(QStringLiteral("ppt/embeddings/Microsoft_Excel_Worksheet%1.xlsx").arg(charts), chartWorkbook(c->chart));
            } else if (const auto *p = std::get_if<Picture>(&shape)) {
                ++pictures;
                rels << std::pair(QStringLiteral("image"), QStringLiteral("../media/image%1.png").arg(pictures));
                tree += QStringLiteral("<p:pic><p:nvPicPr><p:cNvPr id=\"%1\" name=\"Imagen %1\"/><p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/>"
                                       "</p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=\"rId%2\"/><a:stretch><a:fillRect/>"
                                       "</a:stretch></p:blipFill><p:spPr>").arg(id).arg(rels.size())
                        + xfrm(QStringLiteral("a:xfrm"), p->rect) + QStringLiteral("<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>");
                out << std::pair(QStringLiteral("ppt/media/image%1.png").arg(pictures), p->png);
            } else if (const auto *t = std::get_if<Table>(&shape)) {
                tree += tableXml(id, t->topLeft, t->rows, t->widths, t->size);
            }
        }
        add(QStringLiteral("ppt/slides/slide%1.xml").arg(n),
            Header + QStringLiteral("<p:sld%1><p:cSld><p:spTree>").arg(PmlNamespaces) + tree
                + QStringLiteral("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>"),
            QStringLiteral("officedocument.presentationml.slide+xml"));
        add(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(n), relationships(rels));
        presentationRels << std::pair(QStringLiteral("slide"), QStringLiteral("slides/slide%1.xml").arg(n));
        // Slide ids start at 256 (255 + 1). Each sldId's r:id is the presentation relation
        // appended just above.
        slideIds << QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(255 + n).arg(presentationRels.size());
    }

    add(QStringLiteral("ppt/presentation.xml"),
        Header + QStringLiteral("<p:presentation%1 saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
                                "</p:sldMasterIdLst>").arg(PmlNamespaces)
            + (slideIds.isEmpty() ? QString() : QStringLiteral("<p:sldIdLst>") + slideIds.join(QString()) + QStringLiteral("</p:sldIdLst>"))
            + QStringLiteral("<p:sldSz cx=\"9144000\" cy=\"6858000\" type=\"screen4x3\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>"
                             "</p:presentation>"),
        QStringLiteral("officedocument.presentationml.presentation.main+xml"));
    add(QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(presentationRels));
    add(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), masterXml(), QStringLiteral("officedocument.presentationml.slideMaster+xml"));
    // The order matters: layouts 1 to 3 must be rId1–rId3, as the master's sldLayoutIdLst expects,
    // and the theme comes last.
    add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
        relationships({{QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")},
                       {QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout2.xml")},
                       {QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout3.xml")},
                       {QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml")}}));
    for (int l = 1; l <= 3; ++l) {
        add(QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(l), layoutXml(l),
            QStringLiteral("officedocument.presentationml.slideLayout+xml"));
        add(QStringLiteral("ppt/slideLayouts/_rels/slideLayout%1.xml.rels").arg(l),
            relationships({{QStringLiteral("slideMaster"), QStringLiteral("../slideMasters/slideMaster1.xml")}}));
    }
    add(QStringLiteral("ppt/theme/theme1.xml"), themeXml(), QStringLiteral("officedocument.theme+xml"));
    add(QStringLiteral("ppt/presProps.xml"), Header + QStringLiteral("<p:presentationPr%1/>").arg(PmlNamespaces),
        QStringLiteral("officedocument.presentationml.presProps+xml"));
    add(QStringLiteral("ppt/viewProps.xml"),
        Header + QStringLiteral("<p:viewPr%1><p:normalViewPr><p:restoredLeft sz=\"15620\"/><p:restoredTop sz=\"94660\"/></p:normalViewPr>"
                                "<p:gridSpacing cx=\"72008\" cy=\"72008\"/></p:viewPr>").arg(PmlNamespaces),
        QStringLiteral("officedocument.presentationml.viewProps+xml"));
    add(QStringLiteral("ppt/tableStyles.xml"),
        Header + QStringLiteral("<a:tblStyleLst xmlns:a=\"%1\" def=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"/>").arg(NsA),
        QStringLiteral("officedocument.presentationml.tableStyles+xml"));
    // One UTC timestamp serves as both the creation and the modification time.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    add(QStringLiteral("docProps/core.xml"),
        Header + QStringLiteral("<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                                "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator>Qvo Veltaro</dc:creator>"
                                "<dcterms:created xsi:type=\"dcterms:W3CDTF\">%1</dcterms:created>"
                                "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">%1</dcterms:modified></cp:coreProperties>").arg(now),
        QStringLiteral("package.core-properties+xml"));
    add(QStringLiteral("docProps/app.xml"),
        Header + QStringLiteral("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                                "<Application>Qvo Veltaro</Application><Slides>%1</Slides></Properties>").arg(m_slides.size()),
        QStringLiteral("officedocument.extended-properties+xml"));
    // The package relations are written without an override, since "rels" parts are covered by a
    // Default entry.
    out << std::pair(QStringLiteral("_rels/.rels"),
                     relationships({{QStringLiteral("officeDocument"), QStringLiteral("ppt/presentation.xml")},
                                    {QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                                     QStringLiteral("docProps/core.xml")},
                                    {QStringLiteral("extended-properties"), QStringLiteral("docProps/app.xml")}})
                         .toUtf8());
    const QString types = Header
                          + QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                           "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                                           "<Default Extension=\"xlsx\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\"/>")
                          + overrides.join(QString()) + QStringLiteral("</Types>");
    // The content types are built last because the overrides are only known once every part has
    // been added. They are put at the front so the list is the first entry of the archive.
    out.prepend(std::pair(QStringLiteral("[Content_Types].xml"), types.toUtf8()));
    return out;
}

void TPptxPresentation::save(const QString &path) const
{
    // All parts are built before the file is touched, so a failing chart workbook leaves the
    // destination as it was.
    const auto files = parts();
    // The archive is written to the temporary path that writeFileSafely hands to the callback. Any
    // ExportError thrown inside propagates out of save().
    writeFileSafely(path, [&](const QString &temporary) {
        QuaZip zip(temporary);
        if (!zip.open(QuaZip::mdCreate))
            throw ExportError(QStringLiteral("No se ha podido escribir la presentación."));
        for (const auto &[name, bytes] : files) {
            QuaZipFile entry(&zip);
            QuaZipNewInfo info(name);
            // Each entry is deflated at level 6. A failed open or a short write closes the archive
            // and stops with an error.
            if (!entry.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, 6) || entry.write(bytes) != bytes.size()) {
                zip.close();
                throw ExportError(QStringLiteral("No se ha podido escribir la presentación."));
            }
            entry.close();
        }
        zip.close();
        // Closing the archive can fail on its own, so the zip error is checked after close.
        if (zip.getZipError() != 0)
            throw ExportError(QStringLiteral("No se ha podido escribir la presentación."));
    });
}

} // namespace veltaro
