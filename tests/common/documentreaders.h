#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace veltaro::test {

// Real readers of the files Veltaro writes: poppler's pdfinfo and pdftotext, LibreOffice.

// Runs a program; its standard output, or a null string when it cannot be run or fails.
QString runReader(const QString &program, const QStringList &args, int timeoutMs = 120000);
// The fields pdfinfo prints ("Title", "Author", "Pages" …); empty when it cannot read the file.
QMap<QString, QString> pdfInfo(const QString &path);
// The text of one 1-based page, or of the whole file with page 0.
QString pdfText(const QString &path, int page = 0);
// The LibreOffice program, or empty when it is not installed.
QString officeProgram();
// Converts a document to PDF with LibreOffice (headless, a private profile) into the folder;
// the path of the PDF, or empty when the conversion failed.
QString convertToPdf(const QString &path, const QString &folder);
// The sample plan the build writes.
QString samplePlanPath();

} // namespace veltaro::test
