// A program killed with a plan open leaves its working copy; the next start offers it back when
// it holds changes not saved, and a plan file is never left unreadable by a kill during a save.

#include "planundo.h"
#include "testplan.h"
#include "unreapedchild.h"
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

QString holderProgram()
{
    return QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("planholder"));
}

// The holder program, started on a plan with its working folder under `temp`.
class Holder
{
public:
    Holder(const QString &temp, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp);
        m_process.setProcessEnvironment(env);
        m_process.start(holderProgram(), args);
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

    // A working folder as older versions left it: a database and a note, no lock.
    void writeOlderFolder(qint64 pid, const QString &program)
    {
        const QString folder = QDir(m_temp).filePath(QStringLiteral("veltaro-antigua"));
        QVERIFY(QDir().mkpath(folder));
        QFile database(QDir(folder).filePath(QStringLiteral("20250101120000000.mdb")));
        QVERIFY(database.open(QIODevice::WriteOnly));
        database.write("SQLite format 3");
        QFile note(QDir(folder).filePath(QStringLiteral("copia-de-trabajo.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(QStringLiteral("proceso=%1\nprograma=%2\nplan=%3\nnombre=Antigua\nmodificado=1\n"
                                  "hora=2025-01-01T12:00:00\n")
                       .arg(pid)
                       .arg(program, m_plan)
                       .toUtf8());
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
        // A recovered plan starts without history: no undo leads back to the plan file, so a
        // change undone leaves it modified.
        QVERIFY(!p.dtm->undoRedo().canUndo());
        setCompany(*p.dtm, QStringLiteral("Otra vez"));
        p.dtm->undoRedo().undo();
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

    // A program killed under a parent that does not wait for its children stays a zombie: its
    // process number is still taken, yet its copy is offered at the very next start.
    void killedButNotReapedIsOffered()
    {
        UnreapedChild holder(holderProgram(), {QStringLiteral("edit"), m_plan, QStringLiteral("Cambiado")},
                             {{QStringLiteral("TMPDIR"), m_temp}});
        QVERIFY(holder.started());
        QCOMPARE(holder.line(), QStringLiteral("listo"));
        QVERIFY(findAbandonedWorkCopies(m_temp).isEmpty());
        holder.kill();
        QVERIFY(holder.isZombie());

        const QList<WorkCopy> copies = findAbandonedWorkCopies(m_temp);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().planName, QStringLiteral("Cambiado"));
        QVERIFY(copies.first().modified);
        // Looked for again (its stale lock is gone by now), it is still offered.
        QCOMPARE(findAbandonedWorkCopies(m_temp).size(), 1);
        QVERIFY(holder.isZombie());
        TestPlan p;
        QVERIFY(p.file->RecoverWorkCopy(copies.first()));
        QCOMPARE(p.dtm->tblEmpresa->field(QStringLiteral("Nombre")).asString(), QStringLiteral("Cambiado"));
    }

    // Copies that older versions left behind stay recoverable: the process number in their
    // note decides.
    void olderFolderIsJudgedByItsProcess_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<bool>("sameProgram");
        QTest::addColumn<bool>("offered");
        QTest::newRow("still running") << "running" << true << false;
        QTest::newRow("number reused by another program") << "running" << false << true;
        QTest::newRow("ended and waited for") << "gone" << true << true;
        QTest::newRow("ended, a zombie") << "zombie" << true << true;
    }

    void olderFolderIsJudgedByItsProcess()
    {
        QFETCH(QString, process);
        QFETCH(bool, sameProgram);
        QFETCH(bool, offered);
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        UnreapedChild child(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
        QVERIFY(child.started());
        qint64 pid = QCoreApplication::applicationPid();
        QString program = sameProgram ? self : QStringLiteral("/usr/bin/otro-programa");
        if (process != QLatin1String("running")) {
            pid = child.pid();
            program = sameProgram ? QStringLiteral("/usr/bin/sleep") : program;
            child.kill();
            if (process == QLatin1String("gone"))
                child.reap();
            QCOMPARE(child.isZombie(), process == QLatin1String("zombie"));
        }
        writeOlderFolder(pid, program);
        const QList<WorkCopy> copies = findAbandonedWorkCopies(m_temp);
        QCOMPARE(copies.size(), offered ? 1 : 0);
        if (offered) {
            QCOMPARE(copies.first().planName, QStringLiteral("Antigua"));
            QCOMPARE(copies.first().planPath, m_plan);
        }
        for (const QString &f : workFolders())
            QDir(QDir(m_temp).filePath(f)).removeRecursively();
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
