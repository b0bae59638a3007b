/*
 * Tests for the plan file object: creating a new plan, saving with a backup, opening and refusing
 * damaged or foreign archives, closing, and keeping the files on disk intact when a save fails.
 * Each test builds a TestPlan fixture that bundles the file object (file), the data module (dtm),
 * a recording UI (ui) and the recorded message boxes (rec). ui.saveName holds the answer of the
 * save dialog. Each failed open is checked against exactly one box with caption, main text and
 * detail. Some tests shell out to veltaro-cli, unzip and sqlite3, and others mount a tmpfs; they
 * are skipped where that is not possible.
 */
#include "planarchive.h"
#include "planfiles.h"
#include "sqlitedb.h"
#include "testplan.h"
#include "utils.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sys/mount.h>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Reads the whole file, or gives an empty array if it cannot be opened. A missing file then
// compares unequal to a copy taken while it existed.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small tmpfs of our own; the test is skipped where the machine does not allow mounting.
class SmallDisk
{
public:
    // Creates the mount point and then mounts a fresh tmpfs with the given options, such as
    // "size=256k". Mounting needs privileges, so on most accounts m_ok stays false and the caller
    // skips.
    explicit SmallDisk(const QString &path, const char *options) : m_path(path)
    {
        QDir().mkpath(path);
        m_ok = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options) == 0;
    }
    // Lazy detach lets the unmount go through even while something still holds a file open.
    // Everything written on the tmpfs goes with it.
    ~SmallDisk()
    {
        if (m_ok)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool ok() const { return m_ok; }
    // Remounts the same mount point read-only in place. Existing files stay readable, but any
    // write or create fails.
    bool remountReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    // Kept so the destructor and remountReadOnly act on the same mount point.
    QString m_path;
    bool m_ok = false;
};

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows for the test
// of the same name.
class TestTfrmFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newPlanIsUnnamedAndStartsNextYear();
    void saveAsCancelledKeepsPlanOpenAndUnnamed();
    void saveTwiceLeavesOneBackupWithPreviousVersion();
    void roundTripWithStandardTools();
    void currentRowsKeptAcrossSave();
    void closeRemovesWorkingFolder();
    void badFiles_data();
    void badFiles();
    void missingFile();
    void legacyJetDatabase();
    void entryNamesAreNeverPaths_data();
    void entryNamesAreNeverPaths();
    void refusedFormats_data();
    void refusedFormats();
    void missingTableOrColumn_data();
    void missingTableOrColumn();
    void yearZeroFilledIn();
    void openingRecordsOnlyTheProgramVersion();
    void failedSaveToMissingFolderKeepsEverything();
    void failedSaveOnFullDiskKeepsEverything();
    void failedSaveOnReadOnlyDiskKeepsEverything();
    void planName_data();
    void planName();
};

// A new plan is open but has no file name. Its year is next calendar year, it counts as
// unmodified, it has taken over the UI once, and it carries file format 3.4.
void TestTfrmFile::newPlanIsUnnamedAndStartsNextYear()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    QVERIFY(p.file->IsOpen());
    QVERIFY(p.file->FileName().isEmpty());
    QCOMPARE(p.dtm->tblEmpresa->field(QStringLiteral("Año")).asInt(), QDate::currentDate().year() + 1);
    QVERIFY(!p.dtm->Modified());
    QCOMPARE(p.ui.takeOvers, 1);
    QCOMPARE(p.dtm->tblVersion->field(QStringLiteral("Archivo")).asString(), QStringLiteral("3.4"));
}

void TestTfrmFile::saveAsCancelledKeepsPlanOpenAndUnnamed()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    // An empty saveName plays a cancelled save dialog: SavePlan returns false, the plan stays
    // open, and nothing is written to the folder.
    p.ui.saveName.clear();
    QVERIFY(!p.file->SavePlan());
    QVERIFY(p.file->IsOpen());
    QVERIFY(p.file->FileName().isEmpty());
    QVERIFY(QDir(p.dir()).entryList(QDir::Files).isEmpty());
}

// The name given without extension gets ".vtx" appended. The first save makes no backup; each
// later save moves the previous file to ".bak". After saving "Primera", "Segunda" and "Tercera",
// the backup therefore holds "Segunda".
void TestTfrmFile::saveTwiceLeavesOneBackupWithPreviousVersion()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    const QString path = p.path(QStringLiteral("Mi plan.vtx"));
    p.ui.saveName = p.path(QStringLiteral("Mi plan"));
    setCompany(*p.dtm, QStringLiteral("Primera"));
    QVERIFY(p.file->SavePlan());
    QCOMPARE(p.file->FileName(), path);
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    QVERIFY(!p.dtm->Modified());

    setCompany(*p.dtm, QStringLiteral("Segunda"));
    QVERIFY(p.file->SavePlan());
    setCompany(*p.dtm, QStringLiteral("Tercera"));
    QVERIFY(p.file->SavePlan());
    QCOMPARE(companyIn(path), QStringLiteral("Tercera"));
    QCOMPARE(companyIn(path + QStringLiteral(".bak")), QStringLiteral("Segunda"));
    // Hidden entries are listed too, so a leftover temporary file would make the comparison fail.
    QStringList files = QDir(p.dir()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, QStringList({"Mi plan.vtx", "Mi plan.vtx.bak"}));
    QCOMPARE(p.ui.statusTexts.last(), QStringLiteral("Plan guardado"));
}

// The command-line tool creates a plan, and standard tools read it back. unzip with the default
// password must yield exactly one ".mdb" entry. sqlite3 must report, for every table in
// planSchema, the same column names in the same order.
void TestTfrmFile::roundTripWithStandardTools()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("unzip or sqlite3 missing");
    TestPlan p;
    const QString path = p.path(QStringLiteral("plan.vtx"));
    QProcess cli;
    // VELTARO_TEST_BIN names the folder that holds the veltaro-cli binary.
    cli.start(QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("veltaro-cli")), {QStringLiteral("new"), path});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);

    const QString out = p.path(QStringLiteral("x"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-P"), defaultPlanPassword(), QStringLiteral("-d"), out, path});
    QVERIFY(unzip.waitForFinished());
    QCOMPARE(unzip.exitCode(), 0);
    const QStringList entries = QDir(out).entryList(QDir::Files);
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().endsWith(QLatin1String(".mdb")));
    QCOMPARE(entries.first().size(), 21); // 17-digit stamp and ".mdb"

    for (const TableDef &t : planSchema()) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {QDir(out).filePath(entries.first()),
                                                 QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t.name)});
        QVERIFY(sqlite.waitForFinished());
        // sqlite3 prints one column name per line; SkipEmptyParts drops the empty piece after the
        // final newline.
        QStringList columns = QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList expected;
        for (const FieldDef &f : t.fields)
            expected << f.name;
        QCOMPARE(columns, expected);
    }
}

// Saving must not move the tables off their current rows: keys 16 and 7 are still current
// afterwards.
void TestTfrmFile::currentRowsKeptAcrossSave()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    p.ui.saveName = p.path(QStringLiteral("a.vtx"));
    QVERIFY(p.dtm->tblCapitulo->locateKey(16));
    QVERIFY(p.dtm->tblPeriodicidad->locateKey(7));
    QVERIFY(p.file->SavePlan());
    QCOMPARE(p.dtm->tblCapitulo->currentKey(), qint64(16));
    QCOMPARE(p.dtm->tblPeriodicidad->currentKey(), qint64(7));
}

// The working copy sits in its own folder, and ClosePlan deletes both the copy and that folder. It
// also leaves no plan open and drops the UI exactly once.
void TestTfrmFile::closeRemovesWorkingFolder()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    const QString work = p.file->WorkFileName();
    const QFileInfo folder(QFileInfo(work).absolutePath());
    QVERIFY(QFile::exists(work));
    // Zero means none of the group-read, other-read or other-write bits are set on the working
    // folder.
    QCOMPARE(int(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)), 0);
    p.file->ClosePlan();
    QVERIFY(!QFile::exists(work));
    QVERIFY(!QFileInfo::exists(folder.absoluteFilePath()));
    QVERIFY(!p.file->IsOpen());
    QCOMPARE(p.ui.drops, 1);
}

void TestTfrmFile::badFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a zip") << "text";
    QTest::newRow("zip without a database entry") << "noentry";
    QTest::newRow("wrong password") << "password";
    QTest::newRow("damaged archive") << "truncated";
    QTest::newRow("entry that is not a database") << "notsqlite";
}

// Each kind writes a broken file while a new plan is open. The failed open must leave no plan
// open, no database connection and no working copy. rec.reset clears earlier boxes, so only boxes
// raised by OpenFile are counted.
void TestTfrmFile::badFiles()
{
    QFETCH(QString, kind);
    TestPlan p;
    QVERIFY(p.newPlan());
    const QString path = p.path(QStringLiteral("malo.vtx"));
    if (kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("esto no es un plan");
    } else if (kind == QLatin1String("noentry")) {
        writeRawArchive(path, QStringLiteral("leeme.txt"), "hola");
    } else if (kind == QLatin1String("password")) {
        // A valid plan whose archive uses the password "otra" instead of the default one.
        writePlanFile(path, {}, QStringLiteral("20270101000000000.mdb"), QStringLiteral("otra"));
    } else if (kind == QLatin1String("truncated")) {
        // A valid archive cut to the first half of its bytes.
        writePlanFile(path, {});
        QByteArray bytes = fileBytes(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(bytes.size() / 2));
    } else {
        // The entry is named like a database but holds 4096 'x' bytes, not a SQLite file.
        writeRawArchive(path, QStringLiteral("plan.mdb"), QByteArray(4096, 'x'));
    }
    p.rec.reset();
    QVERIFY(!p.file->OpenFile(path));
    QVERIFY(!p.file->IsOpen());
    QVERIFY(!p.dtm->isConnected());
    QCOMPARE(p.rec.boxes.size(), 1);
    QCOMPARE(p.rec.boxes.first().caption, QStringLiteral("Error"));
    QCOMPARE(p.rec.boxes.first().main, QStringLiteral("Archivo no válido"));
    QVERIFY(p.file->WorkFileName().isEmpty());
}

// With no plan open, a missing path gives one box whose detail is the path itself.
void TestTfrmFile::missingFile()
{
    TestPlan p;
    const QString path = p.path(QStringLiteral("no-existe.vtx"));
    QVERIFY(!p.file->OpenFile(path));
    QCOMPARE(p.rec.boxes.size(), 1);
    QCOMPARE(p.rec.boxes.first().main, QStringLiteral("Archivo no encontrado:"));
    QCOMPARE(p.rec.boxes.first().detail, path);
}

void TestTfrmFile::legacyJetDatabase()
{
    TestPlan p;
    const QString path = p.path(QStringLiteral("viejo.vtx"));
    // replace writes the 15 bytes of text at offset 4 and keeps the buffer at 4096 bytes. The
    // result is an ".mdb" entry that is not SQLite; it is refused with a message mentioning
    // "formato".
    QByteArray jet(4096, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    writeRawArchive(path, QStringLiteral("20050101000000000.mdb"), jet);
    QVERIFY(!p.file->OpenFile(path));
    QCOMPARE(p.rec.boxes.size(), 1);
    QCOMPARE(p.rec.boxes.first().caption, QStringLiteral("Error"));
    QVERIFY(p.rec.boxes.first().main.contains(QStringLiteral("formato")));
}

void TestTfrmFile::entryNamesAreNeverPaths_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("upper case extension") << "PLAN.MDB";
    QTest::newRow("parent folder") << "../../fuera.mdb";
    QTest::newRow("absolute path") << "/tmp/veltaro-absoluto.mdb";
}

// The entry name is reported as stored, and the plan inside it opens. Extraction must not write
// outside the working folder, whether the name is absolute or climbs through "..".
void TestTfrmFile::entryNamesAreNeverPaths()
{
    QFETCH(QString, entry);
    TestPlan p;
    const QString path = p.path(QStringLiteral("plan.vtx"));
    writePlanFile(path, [](Database &db) { db.exec(QStringLiteral("UPDATE Empresa SET Nombre = 'Entrada'")); }, entry);
    // Removing the absolute target first means its presence afterwards can only come from this
    // open.
    QFile::remove(QStringLiteral("/tmp/veltaro-absoluto.mdb"));
    QVERIFY(p.file->OpenFile(path));
    QCOMPARE(p.file->ExtractedName(), entry);
    QCOMPARE(p.dtm->tblEmpresa->field(QStringLiteral("Nombre")).asString(), QStringLiteral("Entrada"));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/veltaro-absoluto.mdb")));
    QVERIFY(!QFile::exists(QDir(p.dir()).filePath(QStringLiteral("../../fuera.mdb"))));
    QVERIFY(!QFile::exists(QDir(QFileInfo(p.file->WorkFileName()).absolutePath()).filePath(QStringLiteral("../fuera.mdb"))));
}

// Rows give the country of the running program, the "Archivo" format written into the plan, and
// the expected detail. Spain opens format 3.4 and Mexico opens 3.4.1. A format from the other
// country names that country instead of the program versions.
void TestTfrmFile::refusedFormats_data()
{
    QTest::addColumn<int>("country");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("detail");
    const QString program = GetProgramVersion();
    QTest::newRow("newer format") << int(Country::ES) << "3.5"
                                  << QStringLiteral("El plan tiene el formato 3.5, guardado con la versión 9.1.0.0 del "
                                                    "programa, y este programa (versión %1 para España) abre planes del "
                                                    "formato 3.4.").arg(program);
    // The program versions were the same, so naming them said nothing: the variant differs.
    QTest::newRow("Mexico file in Spain") << int(Country::ES) << "3.4.1"
                                          << QStringLiteral("El plan es de la versión para México (formato 3.4.1) y este "
                                                            "programa es la versión para España (formato 3.4). Ábralo con "
                                                            "la versión para México.");
    QTest::newRow("Spain file in Mexico") << int(Country::MX) << "3.4"
                                          << QStringLiteral("El plan es de la versión para España (formato 3.4) y este "
                                                            "programa es la versión para México (formato 3.4.1). Ábralo con "
                                                            "la versión para España.");
    QTest::newRow("old file in Mexico") << int(Country::MX) << "3.0"
                                        << QStringLiteral("El plan tiene el formato 3.0, guardado con la versión 9.1.0.0 del "
                                                          "programa, y este programa (versión %1 para México) abre planes del "
                                                          "formato 3.4.1.").arg(program);
}

void TestTfrmFile::refusedFormats()
{
    QFETCH(int, country);
    QFETCH(QString, archivo);
    QFETCH(QString, detail);
    TestPlan p{Country(country)};
    const QString path = p.path(QStringLiteral("plan.vtx"));
    writePlanFile(path, [&](Database &db) {
        Statement s = db.prepare(QStringLiteral("UPDATE \"Versión\" SET \"Archivo\" = ?, \"Programa\" = '9.1.0.0'"));
        s.bind(1, archivo);
        s.run();
    });
    // A refused open must leave the file byte for byte as it was. It must also leave the status
    // text with an empty reason after the prefix.
    const QByteArray before = fileBytes(path);
    QVERIFY(!p.file->OpenFile(path));
    QVERIFY(!p.dtm->isConnected());
    QCOMPARE(p.rec.boxes.size(), 1);
    QCOMPARE(p.rec.boxes.first().main, QStringLiteral("Versión de archivo VTX no válida."));
    QCOMPARE(p.rec.boxes.first().detail, detail);
    QCOMPARE(p.ui.statusTexts.last(), QStringLiteral("Error al abrir el plan: "));
    QCOMPARE(fileBytes(path), before);
}

void TestTfrmFile::missingTableOrColumn_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("table") << "DROP TABLE Zona" << "El archivo no es un plan válido: falta la tabla Zona.";
    QTest::newRow("column") << "ALTER TABLE Gasto DROP COLUMN PlazoPago"
                            << "El archivo no es un plan válido: falta el campo PlazoPago de la tabla Gasto.";
}

// A plan missing a table or a column is refused. The same message appears after the status prefix
// and as the box detail, and no working copy is kept.
void TestTfrmFile::missingTableOrColumn()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    TestPlan p;
    const QString path = p.path(QStringLiteral("plan.vtx"));
    writePlanFile(path, [&](Database &db) { db.exec(sql); });
    QVERIFY(!p.file->OpenFile(path));
    QVERIFY(!p.dtm->isConnected());
    QCOMPARE(p.ui.statusTexts.last(), QStringLiteral("Error al abrir el plan: ") + message);
    QCOMPARE(p.rec.boxes.last().detail, message);
    QVERIFY(p.file->WorkFileName().isEmpty());
}

// A stored year of 0 becomes the current calendar year on open, unlike a new plan, which starts
// next year.
void TestTfrmFile::yearZeroFilledIn()
{
    TestPlan p;
    const QString path = p.path(QStringLiteral("plan.vtx"));
    writePlanFile(path, [](Database &db) { db.exec(QStringLiteral("UPDATE Empresa SET \"Año\" = 0")); });
    QVERIFY(p.file->OpenFile(path));
    QCOMPARE(p.dtm->tblEmpresa->field(QStringLiteral("Año")).asInt(), QDate::currentDate().year());
    QCOMPARE(p.file->FileName(), path);
}

void TestTfrmFile::openingRecordsOnlyTheProgramVersion()
{
    TestPlan p;
    const QString path = p.path(QStringLiteral("plan.vtx"));
    writePlanFile(path, [](Database &db) {
        db.exec(QStringLiteral("UPDATE \"Versión\" SET \"Programa\" = '0.9.0.0'; UPDATE Empresa SET \"Año\" = 2030"));
    });
    QVERIFY(p.file->OpenFile(path));
    QCOMPARE(p.dtm->storedProgramVersion(), QStringLiteral("0.9.0.0"));
    QCOMPARE(p.dtm->tblVersion->field(QStringLiteral("Programa")).asString(), GetProgramVersion());
    QCOMPARE(p.dtm->tblVersion->field(QStringLiteral("Archivo")).asString(), QStringLiteral("3.4"));
    QVERIFY(!p.dtm->Modified());
    QVERIFY(!p.dtm->UpgradedFrom33());
}

// Saving into a folder that does not exist throws FileError. The plan stays open and unnamed, and
// its working copy is still there.
void TestTfrmFile::failedSaveToMissingFolderKeepsEverything()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    p.ui.saveName = p.path(QStringLiteral("no/existe/plan.vtx"));
    QVERIFY_THROWS_EXCEPTION(FileError, p.file->SavePlan());
    QVERIFY(p.file->FileName().isEmpty());
    QVERIFY(p.file->IsOpen());
    QVERIFY(QFile::exists(p.file->WorkFileName()));
}

// Two saves on a 256 KiB tmpfs leave a plan file and a backup. The disk is then filled and the
// plan grown. The failing save must throw FileError, leave both files byte-identical, leave no
// stray file behind, and keep the plan open under the same name.
void TestTfrmFile::failedSaveOnFullDiskKeepsEverything()
{
    TestPlan p;
    const QString mountPoint = p.path(QStringLiteral("disco"));
    SmallDisk disk(mountPoint, "size=256k");
    if (!disk.ok())
        QSKIP("a small disk cannot be mounted here");
    QVERIFY(p.newPlan());
    const QString path = QDir(mountPoint).filePath(QStringLiteral("plan.vtx"));
    p.ui.saveName = path;
    setCompany(*p.dtm, QStringLiteral("Uno"));
    QVERIFY(p.file->SavePlan());
    setCompany(*p.dtm, QStringLiteral("Dos"));
    QVERIFY(p.file->SavePlan());
    const QByteArray plan = fileBytes(path);
    const QByteArray backup = fileBytes(path + QStringLiteral(".bak"));

    // Fill the disk, then make the plan much bigger than what is left.
    {
        QFile filler(QDir(mountPoint).filePath(QStringLiteral("relleno")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'r');
        // Appends 1 KiB blocks until a write comes up short or a flush fails. The closing brace of
        // the scope then closes the filler.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // 300000 bytes of mixed values go into the logo, so the next archive cannot fit in what is
    // left of the disk.
    QByteArray noise;
    for (int i = 0; i < 300000; ++i)
        noise.append(char((i * 7919u) ^ (i >> 3)));
    p.dtm->tblEmpresa->edit();
    p.dtm->tblEmpresa->field(QStringLiteral("Logotipo")).setValue(noise);
    p.dtm->tblEmpresa->post();
    QVERIFY_THROWS_EXCEPTION(FileError, p.file->SavePlan());
    QCOMPARE(fileBytes(path), plan);
    QCOMPARE(fileBytes(path + QStringLiteral(".bak")), backup);
    QStringList files = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, QStringList({"plan.vtx", "plan.vtx.bak", "relleno"}));
    QVERIFY(p.file->IsOpen());
    QCOMPARE(p.file->FileName(), path);
}

// Two saves create the plan and its backup before the disk is remounted read-only. The failing
// save throws, both files stay byte-identical, and the plan stays open.
void TestTfrmFile::failedSaveOnReadOnlyDiskKeepsEverything()
{
    TestPlan p;
    const QString mountPoint = p.path(QStringLiteral("disco"));
    SmallDisk disk(mountPoint, "size=1m");
    if (!disk.ok())
        QSKIP("a small disk cannot be mounted here");
    QVERIFY(p.newPlan());
    const QString path = QDir(mountPoint).filePath(QStringLiteral("plan.vtx"));
    p.ui.saveName = path;
    QVERIFY(p.file->SavePlan());
    QVERIFY(p.file->SavePlan());
    const QByteArray plan = fileBytes(path);
    const QByteArray backup = fileBytes(path + QStringLiteral(".bak"));
    QVERIFY(disk.remountReadOnly());
    setCompany(*p.dtm, QStringLiteral("Cambio"));
    QVERIFY_THROWS_EXCEPTION(FileError, p.file->SavePlan());
    QCOMPARE(fileBytes(path), plan);
    QCOMPARE(fileBytes(path + QStringLiteral(".bak")), backup);
    QVERIFY(p.file->IsOpen());
}

// The plan name is the file name up to its first dot, so "Mi.plan.vtx" gives "Mi".
void TestTfrmFile::planName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("ordinary") << "/home/ana/Tienda.vtx" << "Tienda";
    QTest::newRow("points") << "/home/ana/Mi.plan.vtx" << "Mi";
}

void TestTfrmFile::planName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    TestPlan p;
    QVERIFY(p.newPlan());
    // Only the file name part is used, so "/home/ana/Tienda.vtx" is saved as "Tienda.vtx" in the
    // test's own folder.
    p.ui.saveName = p.path(QFileInfo(path).fileName());
    QVERIFY(p.file->SavePlan());
    QCOMPARE(p.file->GetPlanName(), name);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestTfrmFile)
#include "tst_tfrmfile.moc"
