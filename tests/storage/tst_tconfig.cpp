/*
 * Checks that TConfig stores typed settings in a user file and a machine file, both placed through
 * XDG variables that init points at a fresh folder for each test. Each value is stored under its
 * name plus a type suffix inside a section, which by default carries the short program version. A
 * read picks the suffix, then falls back to a given default or the OnDefaultLocal callback, and
 * returns an invalid QVariant when nothing applies. String lists, the plan password setting and a
 * machine file that cannot be written are covered too.
 */
#include "money.h"
#include "tconfig.h"
#include "utils.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

using namespace veltaro;

class TestTConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void keyPath();
    void typedValuesRoundTrip_data();
    void typedValuesRoundTrip();
    void readOrderPrefersInteger();
    void defaults();
    void stringLists();
    void versionSectionSeparatesVersions();
    void unwritableMachineFileDropsSilently();
    void planPasswordSetting();

private:
    QTemporaryDir m_home;
};

void TestTConfig::init()
{
    QVERIFY(m_home.isValid());
    // The counter gives each test function its own folder, so settings written by one test are
    // never seen by the next.
    static int n = 0;
    const QString base = m_home.filePath(QString::number(++n));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/user")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base + QStringLiteral("/machine")));
    // With test mode off, QStandardPaths resolves from the variables above rather than from its
    // own test locations.
    QStandardPaths::setTestModeEnabled(false);
}

void TestTConfig::keyPath()
{
    TConfig c;
    QCOMPARE(c.GetKeyPath(), QStringLiteral("\\Software\\Qvo\\Veltaro\\") + GetProgramVersionShort());
    // With false the key path drops the version and the section is "main".
    TConfig plain(QStringLiteral("Qvo"), QStringLiteral("Veltaro"), false);
    QCOMPARE(plain.GetKeyPath(), QStringLiteral("\\Software\\Qvo\\Veltaro"));
    QCOMPARE(plain.section(), QStringLiteral("main"));
    QVERIFY(c.userFile().endsWith(QLatin1String("/user/Qvo/Veltaro/MainData.ini")));
    QVERIFY(c.machineFile().endsWith(QLatin1String("/machine/Qvo/Veltaro/MainData.ini")));
}

void TestTConfig::typedValuesRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("bool") << QVariant(true) << "-bol";
    QTest::newRow("false") << QVariant(false) << "-bol";
    QTest::newRow("int") << QVariant(165) << "-int";
    QTest::newRow("text") << QVariant(QStringLiteral("Mi plan.vtx")) << "-str";
    QTest::newRow("money") << QVariant::fromValue(Money::fromRaw(12345678)) << "-cur";
    QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 12, 5), QTime(10, 30))) << "-dat";
}

void TestTConfig::typedValuesRoundTrip()
{
    QFETCH(QVariant, value);
    QFETCH(QString, suffix);
    QCOMPARE(TConfig::suffixFor(value), suffix);
    {
        TConfig c;
        c.WriteUser(QStringLiteral("Valor"), value);
        c.WriteMachine(QStringLiteral("Valor"), value);
    }
    TConfig c;
    const QVariant user = c.ReadUser(QStringLiteral("Valor"));
    const QVariant machine = c.ReadMachine(QStringLiteral("Valor"));
    // The type must survive too: a bool read back as text would fail here.
    QCOMPARE(user.metaType(), value.metaType());
    QCOMPARE(user, value);
    QCOMPARE(machine, value);
}

void TestTConfig::readOrderPrefersInteger()
{
    TConfig c;
    c.WriteUser(QStringLiteral("Doble"), QStringLiteral("texto"));
    c.WriteUser(QStringLiteral("Doble"), 7);
    // Both values exist; "-int" is looked for before "-str".
    QCOMPARE(c.ReadUser(QStringLiteral("Doble")), QVariant(7));
    // Stored keys take the form section/name-suffix, so removing the integer key exposes the
    // string one.
    c.userSettings().remove(c.section() + QStringLiteral("/Doble-int"));
    QCOMPARE(c.ReadUser(QStringLiteral("Doble")), QVariant(QStringLiteral("texto")));
}

void TestTConfig::defaults()
{
    TConfig c;
    c.OnDefaultLocal = [](const QString &name) {
        if (name == QLatin1String("ShowStartupForm"))
            return QVariant(true);
        if (name == QLatin1String("LastFilename"))
            return QVariant(QString());
        return QVariant();
    };
    QCOMPARE(c.ReadUser(QStringLiteral("ShowStartupForm")), QVariant(true));
    // An explicit default argument wins over the callback's value.
    QCOMPARE(c.ReadUser(QStringLiteral("ShowStartupForm"), false), QVariant(false));
    QVERIFY(!c.ReadUser(QStringLiteral("Desconocido")).isValid());
    QVERIFY(!c.ReadMachine(QStringLiteral("Desconocido")).isValid());
}

void TestTConfig::stringLists()
{
    const QStringList recent = {QStringLiteral("/a/uno.vtx"), QStringLiteral("/b/dos.vtx"), QStringLiteral("/c/tres.vtx")};
    TConfig c;
    c.WriteList(QStringLiteral("RecentFiles"), recent);
    QCOMPARE(c.ReadList(QStringLiteral("RecentFiles")), recent);
    c.WriteList(QStringLiteral("RecentFiles"), recent.mid(0, 1));
    // The shorter write must leave no trace of entries 1 and 2 of the earlier list.
    QCOMPARE(c.ReadList(QStringLiteral("RecentFiles")), recent.mid(0, 1));
    c.WriteList(QStringLiteral("RecentFiles"), recent);
    // Reading stops at the first missing entry.
    c.userSettings().remove(c.section() + QStringLiteral("/StringLists/RecentFiles/0"));
    QVERIFY(c.ReadList(QStringLiteral("RecentFiles")).isEmpty());
}

void TestTConfig::versionSectionSeparatesVersions()
{
    TConfig versioned;
    versioned.WriteUser(QStringLiteral("NavBarWidth"), 200);
    TConfig other(QStringLiteral("Qvo"), QStringLiteral("Veltaro"), false);
    // Without the version in its section this instance reads "main", where the versioned value was
    // never written.
    QVERIFY(!other.ReadUser(QStringLiteral("NavBarWidth")).isValid());
    QCOMPARE(versioned.ReadUser(QStringLiteral("NavBarWidth")), QVariant(200));
}

void TestTConfig::unwritableMachineFileDropsSilently()
{
    // The machine folder's place is taken by a file: nothing can be written there.
    const QString machine = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // The fresh per-test folder does not exist yet, so its parent is made before the blocking
    // file.
    QDir().mkpath(QFileInfo(machine).absolutePath());
    QFile blocker(machine);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TConfig c;
    c.WriteMachine(QStringLiteral("AutoCheckForUpdates"), false);
    // The write is dropped without an error, and the read returns the given default.
    QCOMPARE(c.ReadMachine(QStringLiteral("AutoCheckForUpdates"), true), QVariant(true));
}

void TestTConfig::planPasswordSetting()
{
    TConfig c;
    // With no machine value the plan password is the default one; a machine value replaces it.
    QCOMPARE(planPassword(c), defaultPlanPassword());
    c.WriteMachine(QStringLiteral("PlanPassword"), QStringLiteral("otra"));
    QCOMPARE(planPassword(c), QStringLiteral("otra"));
}

QTEST_GUILESS_MAIN(TestTConfig)
#include "tst_tconfig.moc"
