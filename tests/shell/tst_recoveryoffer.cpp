// The program started after one was killed with a plan open and modified offers the changes
// back before anything else.

#include "mainfixture.h"
#include "workcopy.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace veltaro;
using namespace veltaro::test;

class TestRecoveryOffer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;

    // A plan file and a program killed while it held it open with its company renamed.
    QString leaveCopyBehind(MainFixture &f)
    {
        const QString plan = f.planCopy(QStringLiteral("Mi plan.vtx"));
        QProcess holder;
        holder.start(QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("planholder")),
                     {QStringLiteral("edit"), plan, QStringLiteral("Recuperada S.L.")});
        while (!holder.canReadLine() && holder.waitForReadyRead(30000)) {
        }
        if (holder.readLine().trimmed() != "listo")
            return {};
        ::kill(pid_t(holder.processId()), SIGKILL);
        holder.waitForFinished();
        return plan;
    }

private Q_SLOTS:
    void initTestCase() { qputenv("TMPDIR", QFile::encodeName(m_temp.path())); }

    void acceptedCopyIsOpenedModified()
    {
        MainFixture f;
        const QString plan = leaveCopyBehind(f);
        QVERIFY(!plan.isEmpty());
        f.rec.answer = Answer::Yes;
        f.main->setStartupFile(f.planCopy(QStringLiteral("otro.vtx")));
        QVERIFY(f.main->OfferRecovery());
        QCOMPARE(f.rec.boxes.size(), 1);
        QCOMPARE(f.rec.boxes.first().caption, QStringLiteral("Recuperar plan"));
        QCOMPARE(f.rec.boxes.first().main,
                 QStringLiteral("Se ha encontrado una copia de trabajo del plan «Mi plan.vtx» con cambios sin guardar."));
        QVERIFY(f.file->IsOpen());
        QCOMPARE(f.file->FileName(), plan);
        QCOMPARE(f.dtm->tblEmpresa->field(QStringLiteral("Nombre")).asString(), QStringLiteral("Recuperada S.L."));
        QVERIFY(f.dtm->Modified());
        QVERIFY(findAbandonedWorkCopies(m_temp.path()).isEmpty());
    }

    void declinedCopyIsDiscarded()
    {
        MainFixture f;
        QVERIFY(!leaveCopyBehind(f).isEmpty());
        f.rec.answer = Answer::No;
        QVERIFY(!f.main->OfferRecovery());
        QCOMPARE(f.rec.boxes.size(), 1);
        QVERIFY(!f.file->IsOpen());
        QVERIFY(findAbandonedWorkCopies(m_temp.path()).isEmpty());
        f.rec.reset();
        QVERIFY(!f.main->OfferRecovery());
        QVERIFY(f.rec.boxes.isEmpty());
    }
};

QTEST_MAIN(TestRecoveryOffer)
#include "tst_recoveryoffer.moc"
