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

// Writes the assembled report as an RTF file: the page bands (or the plan's header and footer)
// as the word processor's header and footer with the page number as a field, and the page
// numbers of the index and the list of figures as references to bookmarks at the headings,
// tables and charts, which the word processor works out for its own pages. Written safely,
// like the PDF.
void exportReportRtf(const TReportDocument &report, const QString &path);

// Adds the document information to a PDF file as an incremental update (a new information
// dictionary, cross-reference section and trailer appended to the file), which every reader
// honours. False when the file is not a PDF whose trailer can be read.
bool addPdfInfo(QByteArray &pdf, const PdfInfo &info);

} // namespace veltaro
