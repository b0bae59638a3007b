// Saving fails at each of its steps: the plan file and its backup are as they were, nothing is
// left beside them, and the plan stays open with its changes, ready to be saved again.

#include "errors.h"
#include "savefaults.h"
#include "testplan.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// An unreadable or missing file gives an empty array, so a plan or backup that does not exist yet
// still compares equal before and after the failed save.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the save report a fault at the given step only; the destructor clears the hook, so the
// retry at the end of the test runs without faults.
struct FaultGuard
{
    explicit FaultGuard(SaveStep failing)
    {
        setSaveFaultHook([failing](SaveStep step) { return step == failing; });
    }
    ~FaultGuard() { setSaveFaultHook({}); }
};

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedStepKeepsFiles_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("earlierSaves");
        const QList<std::pair<const char *, SaveStep>> steps = {
            {"creating the temporary file", SaveStep::CreateTemporary},
            {"writing", SaveStep::Write},
            {"flushing", SaveStep::Flush},
            {"renaming to .bak", SaveStep::RenameBackup},
            {"renaming into place", SaveStep::RenameIntoPlace},
        };
        for (const auto &[name, step] : steps)
            for (int saves : {0, 1, 2}) {
                // Five steps times three counts of earlier saves, less this pairing, give 14 rows.
                if (step == SaveStep::RenameBackup && saves == 0)
                    continue;  // a first save has nothing to back up
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 earlier saves").arg(QLatin1String(name)).arg(saves)))
                    << int(step) << saves;
            }
    }

    void failedStepKeepsFiles()
    {
        QFETCH(int, step);
        QFETCH(int, earlierSaves);
        TestPlan p;
        QVERIFY(p.newPlan());
        const QString path = p.path(QStringLiteral("plan.vtx"));
        p.ui.saveName = path;
        // Each earlier save stores a different company name, so the contents of the plan and its
        // backup show which save wrote them.
        for (int i = 1; i <= earlierSaves; ++i) {
            setCompany(*p.dtm, QStringLiteral("Guardado %1").arg(i));
            QVERIFY(p.file->SavePlanAs());
        }
        const QByteArray plan = fileBytes(path);
        const QByteArray backup = fileBytes(path + QStringLiteral(".bak"));
        // QDir::Hidden also lists dot-files, so a temporary file left behind under a hidden name
        // would make the two listings differ.
        QStringList before = QDir(p.dir()).entryList(QDir::Files | QDir::Hidden);

        setCompany(*p.dtm, QStringLiteral("Sin guardar"));
        {
            FaultGuard fault{SaveStep(step)};
            // A plan never saved has no file name, so its save goes through SavePlanAs with the
            // name set on p.ui.
            QVERIFY_THROWS_EXCEPTION(FileError, earlierSaves ? p.file->SavePlan() : p.file->SavePlanAs());
        }
        QCOMPARE(fileBytes(path), plan);
        QCOMPARE(fileBytes(path + QStringLiteral(".bak")), backup);
        QCOMPARE(QDir(p.dir()).entryList(QDir::Files | QDir::Hidden), before);
        QVERIFY(p.file->IsOpen());
        QVERIFY(p.dtm->Modified());
        // A failed first save must not take on the target name.
        QCOMPARE(p.file->FileName(), earlierSaves ? path : QString());
        if (earlierSaves)
            QCOMPARE(companyIn(path), QStringLiteral("Guardado %1").arg(earlierSaves));

        // Nothing is in the way of the next save.
        QVERIFY(p.file->SavePlanAs());
        // The retry writes the unsaved change into place, and after earlier saves the plan it
        // replaces becomes the backup.
        QCOMPARE(companyIn(path), QStringLiteral("Sin guardar"));
        if (earlierSaves)
            QCOMPARE(companyIn(path + QStringLiteral(".bak")), QStringLiteral("Guardado %1").arg(earlierSaves));
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
