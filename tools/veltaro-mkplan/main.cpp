// Writes a plan file (the template "Defecto.dat" or a sample plan) from the current schema and
// readable SQL sources holding its rows. Used by the build; not installed.
//
//   veltaro-mkplan --country ES|MX OUT SOURCE.sql [SOURCE.sql ...]

#include "planarchive.h"
#include "schema.h"
#include "sqlitedb.h"
#include "tconfig.h"
#include "tfrmfile.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace veltaro;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString country = QStringLiteral("ES");
    // The country option is optional and defaults to ES. Its value is not checked here: any code
    // other than "MX" gets the non-MX file version stamped at the end.
    if (args.size() >= 2 && args.at(0) == QLatin1String("--country")) {
        country = args.at(1);
        args = args.mid(2);
    }
    // After the optional country, the output path and at least one SQL source are required.
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: veltaro-mkplan [--country ES|MX] SALIDA FUENTE.sql...\n");
        return 2;
    }
    const QString out = args.takeFirst();
    QTemporaryDir dir;
    // The work database lives in a temporary folder that is deleted when the program ends. Its
    // stamped file name is also the name stored inside the archive.
    const QString dbPath = dir.filePath(TfrmFile::workFileStamp() + QStringLiteral(".mdb"));
    try {
        Database db;
        db.open(dbPath, true);
        // The schema, every source and the version row share one transaction. Any Error, or an
        // unreadable source, returns before COMMIT, so no plan file is written.
        db.exec(QStringLiteral("BEGIN"));
        for (const QString &sql : createSchemaSql())
            db.exec(sql);
        for (const QString &source : std::as_const(args)) {
            QFile f(source);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "no se puede leer %s\n", qPrintable(source));
                return 1;
            }
            // Each source is run as a single exec, in command-line order, after the schema so that
            // its tables exist.
            db.exec(QString::fromUtf8(f.readAll()));
        }
        Statement v = db.prepare(QStringLiteral("INSERT INTO \"Versión\" (\"Archivo\", \"Programa\") VALUES (?, ?)"));
        v.bind(1, currentFileVersion(country == QLatin1String("MX")));
        v.bind(2, GetProgramVersion());
        v.run();
        db.exec(QStringLiteral("COMMIT"));
        // VACUUM must follow COMMIT because SQLite refuses it inside a transaction. It compacts
        // the file before archiving.
        db.exec(QStringLiteral("VACUUM"));
        db.close();
        QFile::remove(out);
        PlanArchive::writeArchive(out, dbPath, QFileInfo(dbPath).fileName(), defaultPlanPassword());
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        // Database errors carry a second line of detail beyond the message.
        if (auto *d = dynamic_cast<const DatabaseError *>(&e))
            std::fprintf(stderr, "%s\n", qPrintable(d->detail()));
        return 1;
    }
    return 0;
}
