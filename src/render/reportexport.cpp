#include "reportexport.h"

#include "exportfile.h"
#include "reportdocument.h"
#include "rtfwriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

namespace veltaro {

namespace {

// A PDF text string: UTF-16 with its byte-order mark, in hexadecimal.
QByteArray pdfText(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar ch : text) {
        bytes += char(ch.unicode() >> 8);
        bytes += char(ch.unicode() & 0xFF);
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

QByteArray pdfDate(const QDateTime &when)
{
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
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw ExportError(QStringLiteral("No se ha podido escribir «%1»: %2").arg(QFileInfo(path).fileName(), f.errorString()));
}

} // namespace

bool addPdfInfo(QByteArray &pdf, const PdfInfo &info)
{
    const qsizetype start = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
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
    const int object = size.captured(1).toInt();
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype offset = pdf.size();
    pdf += QByteArray::number(object) + " 0 obj\n<<\n/Title " + pdfText(info.title) + "\n/Author " + pdfText(info.author)
           + "\n/Subject " + pdfText(info.subject) + "\n/Creator " + pdfText(info.creator) + "\n/Producer "
           + pdfText(info.creator) + "\n/CreationDate " + pdfDate(QDateTime::currentDateTime()) + "\n>>\nendobj\n";
    const qsizetype table = pdf.size();
    pdf += "xref\n" + QByteArray::number(object) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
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
    page.margins = QMarginsF(area.left() / u, area.top() / u, (report.pageSizeUnits().width() - area.right()) / u,
                             (report.pageSizeUnits().height() - area.bottom()) / u);
    const QByteArray rtf = writeRtf(report.document(), page);
    writeFileSafely(path, [&](const QString &temporary) { writeBytes(temporary, rtf); });
}

} // namespace veltaro
