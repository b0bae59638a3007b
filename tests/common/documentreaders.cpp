/*
 * Wraps real external readers, namely poppler's pdfinfo and pdftotext and LibreOffice, so tests
 * check written files with real tools. Every program runs through runReader, which gives standard
 * output or a null string on failure. pdfInfo parses that output into fields, pdfText passes it
 * on, and convertToPdf finds LibreOffice, converts into a folder and checks that the PDF appeared.
 */
#include "documentreaders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace veltaro::test {

QString runReader(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    // A timeout, a crash or a non-zero exit all count as failure; the kill keeps a hung reader
    // from outliving the call, and the null result lets callers tell failure from empty output.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))), p.readAllStandardError().constData());
        p.kill();
        p.waitForFinished(5000);
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QMap<QString, QString> pdfInfo(const QString &path)
{
    QMap<QString, QString> fields;
    const QString out = runReader(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        // Only the first colon splits, so a value that holds colons stays whole; colon > 0 skips
        // lines with no key.
        const int colon = int(line.indexOf(QLatin1Char(':')));
        if (colon > 0)
            fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return fields;
}

QString pdfText(const QString &path, int page)
{
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-layout")};
    // Setting -f and -l to the same page limits the text to that one page; page 0 or less reads
    // every page.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return runReader(QStringLiteral("pdftotext"), args);
}

QString officeProgram()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString convertToPdf(const QString &path, const QString &folder)
{
    const QString office = officeProgram();
    if (office.isEmpty())
        return QString();
    // A profile of its own, so that a running LibreOffice of the user neither blocks nor
    // receives the conversion.
    QTemporaryDir profile;
    const QString out = runReader(office,
                                  {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                   QStringLiteral("--outdir"), folder, path},
                                  300000);
    // The PDF is named after the input's complete base name (report.odt gives report.pdf); a zero
    // exit alone is not taken as success without that file.
    const QString pdf = QDir(folder).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
    return out.isNull() || !QFileInfo::exists(pdf) ? QString() : pdf;
}

QString samplePlanPath()
{
    return QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx"));
}

} // namespace veltaro::test
