// The program started after one was killed with a plan open and modified offers the changes
// back before anything else, also while the killed program is a zombie nobody waited for.

#include "mainfixture.h"
#include "unreapedchild.h"
#include "workcopy.h"

#include <QtTest>

#include <memory>

using namespace veltaro;
using namespace veltaro::test;

class TestRecoveryOffer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;

    // The killed program, kept a zombie until the test ends.
    std::unique_ptr<UnreapedChild> m_holder;

    // A plan file and a program killed while it held it open with its company renamed.
    QString leaveCopyBehind(MainFixture &f)
    {
        const QString plan = f.planCopy(QStringLiteral("Mi plan.vtx"));
        m_holder = std::make_unique<UnreapedChild>(
            QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("planholder")),
            QStringList{QStringLiteral("edit"), plan, QStringLiteral("Recuperada S.L.")});
        if (m_holder->line() != QLatin1String("listo"))
            return {};
        m_holder->kill();
        return m_holder->isZombie() ? plan : QString();
    }

private Q_SLOTS:
    void initTestCase() { qputenv("TMPDIR", QFile::encodeName(m_temp.path())); }
    void cleanup() { m_holder.reset(); }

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
        // The plan worked on is among the recent ones, also for the next start.
        QCOMPARE(f.main->RecentFiles().value(0), plan);
        QCOMPARE(f.main->config().ReadList(QStringLiteral("RecentFiles")).value(0), plan);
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
