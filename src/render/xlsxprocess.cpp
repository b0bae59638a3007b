/*
 * Writes a job by running the separate veltaro-xlsx program. It is looked for beside the running
 * program, then in the libexec folder. It is started with the target path as its only argument and
 * receives the job's bytes on standard input. Failing to find, start or finish it, or a nonzero
 * exit code, becomes an ExportError.
 */
#include "xlsxjob.h"

#include "exportfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace veltaro {

namespace {

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, the folder comes from the Linux /proc link to the running
    // executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// The writing program: beside the running program (the build tree, and the command-line tool
// installed next to it), else in the installed libexec folder.
QString writerProgram()
{
    const QString folder = programFolder();
    const QStringList candidates = {
        QDir(folder).filePath(QStringLiteral("veltaro-xlsx")),
        QDir::cleanPath(folder + QStringLiteral("/../" VELTARO_LIBEXEC_SUBDIR "/veltaro-xlsx")),
    };
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

} // namespace

void writeXlsx(const XlsxJob &job, const QString &path)
{
    const QString program = writerProgram();
    if (program.isEmpty())
        throw ExportError(QStringLiteral("No se puede escribir la hoja de cálculo: falta el programa veltaro-xlsx, "
                                         "que se instala con Veltaro."));
    QProcess writer;
    writer.setProgram(program);
    writer.setArguments({path});
    writer.start();
    // Each wait is bounded: 30 s to start and 120 s to finish. After that the writer is killed and
    // given 5 s to exit.
    if (!writer.waitForStarted(30000))
        throw ExportError(QStringLiteral("No se puede escribir la hoja de cálculo: %1").arg(writer.errorString()));
    writer.write(toBytes(job));
    writer.closeWriteChannel();
    if (!writer.waitForFinished(120000)) {
        writer.kill();
        writer.waitForFinished(5000);
        throw ExportError(QStringLiteral("No se ha podido escribir la hoja de cálculo: el programa que la escribe no ha terminado."));
    }
    // Standard error is read before the status checks, so a nonzero exit can report the writer's
    // own reason.
    const QString reason = QString::fromUtf8(writer.readAllStandardError()).trimmed();
    if (writer.exitStatus() != QProcess::NormalExit)
        throw ExportError(QStringLiteral("No se ha podido escribir la hoja de cálculo: el programa que la escribe se ha interrumpido."));
    if (writer.exitCode() != 0)
        throw ExportError(reason.isEmpty() ? QStringLiteral("No se ha podido escribir la hoja de cálculo.") : reason);
}

} // namespace veltaro
