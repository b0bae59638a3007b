#pragma once

#include <QByteArray>
#include <QString>

namespace veltaro {

class TReportDocument;

// The document information of a PDF file.
struct PdfInfo
{
    QString title;
    QString author;
    QString subject;
    QString creator;
};

// Writes the assembled report as a PDF file: the report's pages (size, orientation, margins),
// the band texts, header and footer (no rules), with text and charts as vector drawing, and the
// document information (title, author, subject, creator). Written safely: a failure leaves no file
// under the name and throws ExportError.
void exportReportPdf(const TReportDocument &report, const QString &path, const PdfInfo &info);

// Writes the assembled report as an RTF file (without the page bands, header or footer, which
// a word processor adds itself). Written safely, like the PDF.
void exportReportRtf(const TReportDocument &report, const QString &path);

// Adds the document information to a PDF file as an incremental update (a new information
// dictionary, cross-reference section and trailer appended to the file), which every reader
// honours. False when the file is not a PDF whose trailer can be read.
bool addPdfInfo(QByteArray &pdf, const PdfInfo &info);

} // namespace veltaro
