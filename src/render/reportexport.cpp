/*
 * Writes an assembled TReportDocument to disk as a PDF or an RTF file; every write goes through
 * writeFileSafely and a temporary path, and failures raise ExportError. The PDF path prints every
 * page with QPdfWriter, reads the finished file back and, when its trailer can be parsed, appends
 * an incremental update holding a document information dictionary. The RTF path turns the print
 * area into millimetre margins and builds the header and footer a word processor repeats: either
 * the automatic bands or the plan's own header and footer with a PAGE field. It then passes them
 * with the report's document to writeRtf.
 */
#include "reportexport.h"

#include "documentformat.h"
#include "exportfile.h"
#include "reportdocument.h"
#include "rtfwriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace veltaro {

namespace {

// A PDF text string: UTF-16 with its byte-order mark, in hexadecimal.
QByteArray pdfText(const QString &text)
{
    // Each QChar is one UTF-16 code unit, written high byte first after the big-endian mark, so
    // "A" becomes <FEFF0041>.
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar ch : text) {
        bytes += char(ch.unicode() >> 8);
        bytes += char(ch.unicode() & 0xFF);
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

QByteArray pdfDate(const QDateTime &when)
{
    // The offset is in minutes and is written as hours and minutes: UTC+2 gives 120 and "+02'00'",
    // and UTC-5:30 gives -330 and "-05'30'".
    const int offset = when.offsetFromUtc() / 60;
    QByteArray d = "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (offset == 0)
        return d + "Z)";
    d += offset > 0 ? '+' : '-';
    d += QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\'' + QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + "')";
    return d;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write or a failed flush counts as a failure, just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw ExportError(QStringLiteral("No se ha podido escribir «%1»: %2").arg(QFileInfo(path).fileName(), f.errorString()));
}

QFont bandFont(const TReportDocument &report)
{
    const QTextCharFormat style = report.style(ReportStyle::Bands);
    QFont f = style.font();
    // A point size of 0 means the style sets none, so the font keeps its own size.
    if (style.fontPointSize() > 0)
        f.setPointSizeF(style.fontPointSize());
    return f;
}

// An empty header or footer as wide as the print area, in the bands' style.
std::unique_ptr<QTextDocument> emptyBand(const TReportDocument &report)
{
    auto doc = std::make_unique<QTextDocument>();
    // With no margin and the print area's width, a right tab near that width puts the right-hand
    // text at the print area's right edge.
    doc->setDocumentMargin(0);
    doc->setDefaultFont(bandFont(report));
    doc->setTextWidth(report.printArea().width());
    return doc;
}

// Moves the cursor to a new paragraph at the end of the band (the first one of an empty band).
void addBandParagraph(QTextCursor &c, const QTextBlockFormat &format, const QTextCharFormat &chars)
{
    c.movePosition(QTextCursor::End);
    // A count of 1 or less means the band holds only its first, empty paragraph, which is reused
    // so the band does not open with a blank line.
    if (c.document()->characterCount() <= 1) {
        c.setBlockFormat(format);
        c.setBlockCharFormat(chars);
    } else {
        c.insertBlock(format, chars);
    }
}

// A line of a band: a text at the left edge of the print area and one at its right edge, or the
// page number there when `right` is none; `rule` is the edge that carries a rule, if any.
void addBandLine(QTextDocument &doc, const TReportDocument &report, const QString &left, const std::optional<QString> &right,
                 int rule)
{
    QTextCursor c(&doc);
    QTextBlockFormat line;
    // The stop sits one unit inside the text width so it stays within the line.
    line.setTabPositions({QTextOption::Tab(report.printArea().width() - 1, QTextOption::RightTab)});
    if (rule != 0)
        line.setProperty(RtfRuleProperty, rule);
    const QTextCharFormat style = report.style(ReportStyle::Bands);
    addBandParagraph(c, line, style);
    c.insertText(left + QLatin1Char('\t'), style);
    if (right) {
        c.insertText(*right, style);
        return;
    }
    // The word processor numbers the pages; the cover is page 1, as on paper.
    QTextCharFormat number = style;
    // The field text is 2 because the cover, page 1, carries no band.
    number.setProperty(RtfFieldProperty, QStringLiteral("PAGE"));
    c.insertText(QStringLiteral("2"), number);
}

// The header and footer a word processor repeats on every page but the cover: the automatic
// bands (title and company above, city and page number below) or the plan's own header and
// footer with the page number above the footer; the rules under the header and over the
// footer when the plan draws them.
std::pair<std::unique_ptr<QTextDocument>, std::unique_ptr<QTextDocument>> wordBands(const TReportDocument &report)
{
    const ReportSettings &s = report.settings();
    // The header's rule is drawn under it and the footer's rule over it.
    const int ruleBelow = s.rules ? int(Qt::BottomEdge) : 0;
    const int ruleAbove = s.rules ? int(Qt::TopEdge) : 0;
    auto header = emptyBand(report);
    auto footer = emptyBand(report);
    if (s.autoBands) {
        addBandLine(*header, report, s.title, s.name, ruleBelow);
        addBandLine(*footer, report, s.city, std::nullopt, ruleAbove);
        return {std::move(header), std::move(footer)};
    }
    // `own` only checks that the stored header can be read and is not empty; insertStoredFragment
    // copies the content.
    QTextDocument own;
    if (readDocument(s.header, own).ok() && !own.isEmpty()) {
        QTextCursor c(header.get());
        insertStoredFragment(c, s.header);
        // The rule is merged into the header's last paragraph so it lies under the whole header.
        if (ruleBelow != 0) {
            QTextBlockFormat rule;
            rule.setProperty(RtfRuleProperty, ruleBelow);
            c.movePosition(QTextCursor::End);
            c.mergeBlockFormat(rule);
        }
    } else if (ruleBelow != 0) {
        // When there is no usable header but rules are drawn, a line with empty texts carries the
        // rule. An empty QString, unlike nullopt, keeps the page number out.
        addBandLine(*header, report, {}, QString(), ruleBelow);
    } else {
        // With neither a header nor a rule, writeRtf is given a null header.
        header.reset();
    }
    // The footer always opens with the page-number line; the plan's footer, when readable and not
    // empty, follows it in a new paragraph.
    addBandLine(*footer, report, {}, std::nullopt, ruleAbove);
    if (readDocument(s.footer, own).ok() && !own.isEmpty()) {
        QTextCursor c(footer.get());
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        insertStoredFragment(c, s.footer);
    }
    return {std::move(header), std::move(footer)};
}

} // namespace

bool addPdfInfo(QByteArray &pdf, const PdfInfo &info)
{
    const qsizetype start = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    // The update chains to the last trailer, which must come before the last startxref.
    if (start < 0 || trailerAt < 0 || trailerAt > start)
        return false;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, start - trailerAt));
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression xrefRe(QStringLiteral("startxref\\s+(\\d+)"));
    const auto size = sizeRe.match(trailer);
    const auto root = rootRe.match(trailer);
    const auto xref = xrefRe.match(QString::fromLatin1(pdf.mid(start, 64)));
    if (!size.hasMatch() || !root.hasMatch() || !xref.hasMatch())
        return false;
    // /Size is one past the highest object number, so it is the next free number. For example,
    // /Size 12 puts the Info dictionary at object 12, and the new trailer says /Size 13.
    const int object = size.captured(1).toInt();
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype offset = pdf.size();
    pdf += QByteArray::number(object) + " 0 obj\n<<\n/Title " + pdfText(info.title) + "\n/Author " + pdfText(info.author)
           + "\n/Subject " + pdfText(info.subject) + "\n/Creator " + pdfText(info.creator) + "\n/Producer "
           + pdfText(info.creator) + "\n/CreationDate " + pdfDate(QDateTime::currentDateTime()) + "\n>>\nendobj\n";
    const qsizetype table = pdf.size();
    // The subsection holds only the new object. Its entry is the 10-digit byte offset, generation
    // 00000 and the in-use flag, ending in space and newline for the 20-byte entry length.
    pdf += "xref\n" + QByteArray::number(object) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // /Prev links to the previous cross-reference table, and /Root is copied, so readers still
    // find every earlier object.
    pdf += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.captured(1).toLatin1() + "\n/Info "
           + QByteArray::number(object) + " 0 R\n/Prev " + xref.captured(1).toLatin1() + "\n>>\nstartxref\n"
           + QByteArray::number(table) + "\n%%EOF\n";
    return true;
}

void exportReportPdf(const TReportDocument &report, const QString &path, const PdfInfo &info)
{
    writeFileSafely(path, [&](const QString &temporary) {
        {
            QPdfWriter writer(temporary);
            writer.setTitle(info.title);
            writer.setCreator(info.creator);
            writer.setResolution(1200);
            writer.setPageLayout(report.pageLayout());
            if (!report.print(writer, TReportDocument::Target::Pdf))
                throw ExportError(QStringLiteral("No se ha podido escribir «%1».").arg(QFileInfo(path).fileName()));
        }
        QFile f(temporary);
        if (!f.open(QIODevice::ReadOnly))
            throw ExportError(QStringLiteral("No se ha podido escribir «%1».").arg(QFileInfo(path).fileName()));
        QByteArray pdf = f.readAll();
        f.close();
        if (pdf.isEmpty())
            throw ExportError(QStringLiteral("No se ha podido escribir «%1».").arg(QFileInfo(path).fileName()));
        // When the trailer cannot be parsed, the PDF is kept as printed, without the information
        // dictionary.
        if (addPdfInfo(pdf, info))
            writeBytes(temporary, pdf);
    });
}

void exportReportRtf(const TReportDocument &report, const QString &path)
{
    RtfPage page;
    page.paper = report.pageSize().size(QPageSize::Millimeter);
    page.landscape = report.orientation() == QPageLayout::Landscape;
    const QRectF area = report.printArea();
    const qreal u = TReportDocument::unitsPerMm();
    // Left and top margins are the print area's offsets; right and bottom are what the page leaves
    // beyond it. All are converted from layout units to millimetres.
    page.margins = QMarginsF(area.left() / u, area.top() / u, (report.pageSizeUnits().width() - area.right()) / u,
                             (report.pageSizeUnits().height() - area.bottom()) / u);
    const auto [header, footer] = wordBands(report);
    const QByteArray rtf = writeRtf(report.document(), page, RtfBands{header.get(), footer.get()});
    // The RTF is built in memory first, so a failure in writeRtf never touches the target file.
    writeFileSafely(path, [&](const QString &temporary) { writeBytes(temporary, rtf); });
}

} // namespace veltaro
