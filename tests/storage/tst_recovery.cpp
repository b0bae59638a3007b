// A program killed with a plan open leaves its working copy; the next start offers it back when
// it holds changes not saved, and a plan file is never left unreadable by a kill during a save.

#include "testplan.h"
#include "workcopy.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// The holder program, started on a plan with its working folder under `temp`.
class Holder
{
public:
    Holder(const QString &temp, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp);
        m_process.setProcessEnvironment(env);
        m_process.start(QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("planholder")), args);
    }
    ~Holder()
    {
        if (m_process.state() != QProcess::NotRunning)
            kill();
    }
    // The next line the holder says, or empty when it ended or said nothing in time.
    QString line(int msecs = 30000)
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(msecs))
                return {};
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_temp;
    QString m_plan;

    QStringList workFolders() const
    {
        return QDir(m_temp).entryList({QStringLiteral("veltaro-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void init()
    {
        m_temp = m_dir.filePath(QStringLiteral("tmp-%1").arg(QRandomGenerator::global()->generate()));
        QVERIFY(QDir().mkpath(m_temp));
        m_plan = m_dir.filePath(QStringLiteral("plan.vtx"));
        QFile::remove(m_plan);
        QFile::remove(m_plan + QStringLiteral(".bak"));
        TestPlan p;
        QVERIFY(p.newPlan());
        setCompany(*p.dtm, QStringLiteral("Original"));
        p.ui.saveName = m_plan;
        QVERIFY(p.file->SavePlanAs());
    }

    void killedWithChangesIsRecovered()
    {
        Holder holder(m_temp, {QStringLiteral("edit"), m_plan, QStringLiteral("Cambiado")});
        QCOMPARE(holder.line(), QStringLiteral("listo"));
        // While the program runs, its copy is its own.
        QVERIFY(findAbandonedWorkCopies(m_temp).isEmpty());
        QCOMPARE(workFolders().size(), 1);
        holder.kill();

        const QList<WorkCopy> copies = findAbandonedWorkCopies(m_temp);
        QCOMPARE(copies.size(), 1);
        const WorkCopy &copy = copies.first();
        QCOMPARE(copy.planPath, m_plan);
        QCOMPARE(copy.planName, QStringLiteral("Cambiado"));
        QVERIFY(copy.modified);

        TestPlan p;
        QVERIFY(p.file->RecoverWorkCopy(copy));
        QCOMPARE(p.dtm->tblEmpresa->field(QStringLiteral("Nombre")).asString(), QStringLiteral("Cambiado"));
        QVERIFY(p.dtm->Modified());
        QCOMPARE(p.file->FileName(), m_plan);
        QVERIFY(!QFileInfo::exists(copy.folder));
        // The plan file has not changed until the user saves.
        QCOMPARE(companyIn(m_plan), QStringLiteral("Original"));
        QVERIFY(p.file->SavePlan());
        QCOMPARE(companyIn(m_plan), QStringLiteral("Cambiado"));
        QCOMPARE(companyIn(m_plan + QStringLiteral(".bak")), QStringLiteral("Original"));
    }

    void declinedCopyIsDiscarded()
    {
        Holder holder(m_temp, {QStringLiteral("edit"), m_plan, QStringLiteral("Cambiado")});
        QCOMPARE(holder.line(), QStringLiteral("listo"));
        holder.kill();
        const QList<WorkCopy> copies = findAbandonedWorkCopies(m_temp);
        QCOMPARE(copies.size(), 1);
        discardWorkCopy(copies.first());
        QVERIFY(workFolders().isEmpty());
        QVERIFY(findAbandonedWorkCopies(m_temp).isEmpty());
        QCOMPARE(companyIn(m_plan), QStringLiteral("Original"));
    }

    void copyWithoutChangesIsRemovedSilently()
    {
        Holder holder(m_temp, {QStringLiteral("hold"), m_plan});
        QCOMPARE(holder.line(), QStringLiteral("listo"));
        holder.kill();
        QCOMPARE(workFolders().size(), 1);
        QVERIFY(findAbandonedWorkCopies(m_temp).isEmpty());
        QVERIFY(workFolders().isEmpty());
    }

    void closedPlanLeavesNothing()
    {
        qputenv("TMPDIR", m_temp.toLocal8Bit());
        {
            TestPlan p;
            QVERIFY(p.file->OpenPlan(m_plan));
            setCompany(*p.dtm, QStringLiteral("Cambiado"));
            QCOMPARE(workFolders().size(), 1);
            // The program's own copy is never offered to itself.
            QVERIFY(findAbandonedWorkCopies(m_temp).isEmpty());
            p.file->ClosePlan();
        }
        qunsetenv("TMPDIR");
        QVERIFY(workFolders().isEmpty());
    }

    // Killed at random moments while it saves over and over: the plan file always opens and
    // holds one of the saved versions, never an older one than the last one reported.
    void killedWhileSavingLeavesAPlan()
    {
        QRandomGenerator random(20261214);
        for (int round = 0; round < 12; ++round) {
            Holder holder(m_temp, {QStringLiteral("saves"), m_plan});
            const int waitFor = 1 + int(random.bounded(3));
            QString last;
            for (int i = 0; i < waitFor; ++i) {
                last = holder.line();
                QVERIFY2(!last.isEmpty(), "the holder stopped saving");
            }
            QTest::qSleep(int(random.bounded(40)));
            holder.kill();
            const QString saved = companyIn(m_plan);
            QVERIFY2(saved.startsWith(QStringLiteral("Vuelta ")), qPrintable(saved));
            QVERIFY2(saved.mid(7).toInt() >= last.mid(7).toInt(), qPrintable(saved + QStringLiteral(" < ") + last));
            for (const QString &f : workFolders())
                QDir(QDir(m_temp).filePath(f)).removeRecursively();
        }
    }
};

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
