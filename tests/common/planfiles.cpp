/*
 * Builds plan archives on disk for tests. writePlanFile extracts the template database into a
 * temporary folder, lets the caller edit it, then packs it into an archive under the given entry
 * name and password. writeRawArchive packs arbitrary bytes the same way. downgradeTo30 rewrites an
 * open database into the older file format.
 */
#include "planfiles.h"

#include "planarchive.h"
#include "sqlitedb.h"
#include "testplan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace veltaro::test {

QString writePlanFile(const QString &path, const std::function<void(Database &)> &edit,
                      const QString &entryName, const QString &password)
{
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("plan.mdb"));
    // An empty result means the template could not be extracted, so the test stops instead of
    // running on no data.
    if (PlanArchive::extractDatabase(TestPlan::templatePath(), defaultPlanPassword(), db).isEmpty())
        qFatal("cannot read the template");
    {
        // Scoped so the database is closed before the file is packed into the archive.
        Database d;
        d.open(db);
        if (edit)
            edit(d);
        d.close();
    }
    // Any file already at path is removed before the new archive is written there.
    QFile::remove(path);
    PlanArchive::writeArchive(path, db, entryName, password);
    return path;
}

void writeRawArchive(const QString &path, const QString &entryName, const QByteArray &content,
                     const QString &password)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("content"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    f.close();
    QFile::remove(path);
    PlanArchive::writeArchive(path, file, entryName, password);
}

void downgradeTo30(Database &db)
{
    const char *const drops[][2] = {
        {"Empresa", "Líneas"}, {"Empresa", "AñosPlan"}, {"Empresa", "PersonalAnual"},
        {"Empresa", "DecimalesUnidades"}, {"Empresa", "DecimalesMoneda"}, {"Empresa", "SimboloMoneda"},
        {"Empresa", "DevMensualIVA"}, {"Gasto", "Mes"}, {"Personal", "Año"}, {"Posición", "SSEmpresa"},
        {"Posición", "IRPF"}, {"Producto", "EnImportes"}, {"TableType", "ShowTitle"}, {"TableType", "IdFont"},
        {"TableType", "IdFontTotal"}, {"TableType", "IdFontSubtotal"}, {"ChartType", "Theme"}};
    // Each pair is a table then a column; both are double-quoted, since several names hold
    // accented letters.
    for (const auto &d : drops)
        db.exec(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(QString::fromUtf8(d[0]), QString::fromUtf8(d[1])));
    // Restores the three old investment kinds, the old name of group 1, the two old tables and the
    // "3.0" version stamps.
    db.exec(QStringLiteral(
        "DELETE FROM \"TipoInversión\";"
        "INSERT INTO \"TipoInversión\" (\"IdTipoInversión\", \"Nombre\") VALUES "
        "(1, 'Inmovilizado material'), (2, 'Inmovilizado inmaterial'), (3, 'Inversiones financieras');"
        "UPDATE \"GrupoGasto\" SET \"Nombre\" = 'Gastos de establecimiento' WHERE \"IdGrupoGasto\" = 1;"
        "CREATE TABLE \"EvoluciónSueldo\" (\"Año\" INTEGER, \"Porcentaje\" REAL);"
        "CREATE TABLE \"TableDesign\" (\"Id\" INTEGER);"
        "UPDATE \"Versión\" SET \"Archivo\" = '3.0', \"Programa\" = '3.0.0.12'"));
}

} // namespace veltaro::test
