/*
 * Tests the update checker against two fake services. A plain HTTP one answers the version query,
 * and an HTTPS one, using a loopback certificate, serves the installer and its .sha256 file. Each
 * test builds a checker with a fixed clock, replaces its dialog with a recording function, and
 * drives either Start, the periodic check, or CheckNow, the manual one. initTestCase points the
 * XDG config folders into a temporary home and trusts the certificate; init gives each test fresh
 * services, application and config, and cleanup discards them.
 */
#include "fakeservice.h"
#include "folders.h"
#include "tcheckversion.h"
#include "tconfig.h"
#include "testplan.h"
#include "tqvoapp.h"
#include "utils.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// A shell script repeated 2000 times, 76000 bytes in all, whose size the download checks compare
// with the progress bar's maximum and value.
const QByteArray Installer = QByteArray("#!/bin/sh\necho instalando Veltaro 2.0\n").repeated(2000);

QByteArray sha256Hex(const QByteArray &data)
{
    // A lower-case hex digest, the form sha256sum prints.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// What a run of the update dialog showed and did.
struct DialogRun
{
    // Number of times the dialog function was called.
    int shown = 0;
    QString caption;
    QString result;
    bool downloadEnabled = false;
    bool autoCheckVisible = false;
    bool autoCheck = false;
    QString suggested;
    int progressMax = 0;
    int progressValue = 0;
    // Whether both the download and close buttons were enabled again after the transfer.
    bool buttonsBack = false;
};

} // namespace

class TestCheckVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void autoCheck_data();
    void autoCheck();
    void autoCheckTurnedOffAsksNothing();
    void checkNowWithoutServiceSaysErrorAlConectar();
    void checkNowWhenUpToDateShowsTheProgramsVersion();
    void availableVersionOffersTheDownload();
    void download_data();
    void download();
    void declinedInstallationIsNeverStarted();
    void installerChangedAfterItsCheckIsNotStarted();
    void checksumHelpers_data();
    void checksumHelpers();

private:
    // The checker of a program whose service is the plain fake service.
    std::unique_ptr<TCheckVersion> checker();
    void offerVersion(const QString &base, const QString &fileName = QStringLiteral("veltaro-2.0.deb"));
    // A dialog run that downloads into `target` when `download` is set, and records what it saw.
    std::function<int(TfrmCheckVersion &)> recordingRun(DialogRun &run, const QString &target = {});

    QTemporaryDir m_home;
    LoopbackCertificate m_cert;
    FakeService *m_service = nullptr;
    FakeService *m_files = nullptr;
    std::unique_ptr<TQvoApp> m_app;
    std::unique_ptr<TConfig> m_config;
    RecordingMessages m_rec;
    QStringList m_opened;
    QDateTime m_now;
};

void TestCheckVersion::initTestCase()
{
    // Points user and machine settings into the temporary home, so values written by the tests do
    // not reach the real configuration folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("user"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_home.filePath(QStringLiteral("machine"))));
    QVERIFY2(m_cert.make(m_home.path()), "openssl could not make a test certificate");
    m_cert.trust();
    // A fixed instant that every checker's clock returns, so the day arithmetic in autoCheck is
    // exact.
    m_now = QDateTime(QDate(2031, 3, 15), QTime(10, 30));
}

void TestCheckVersion::init()
{
    // Removes the machine settings file, so a stored check date or auto-check flag from an earlier
    // test cannot carry over.
    QFile::remove(m_home.filePath(QStringLiteral("machine/Qvo/Veltaro/MainData.ini")));
    m_service = new FakeService(this);
    QVERIFY(m_service->start());
    m_files = new FakeService(this);
    m_files->useTls(m_cert.certificate, m_cert.key);
    QVERIFY(m_files->start());
    // Default files for tests that only need a good installer; download overwrites them per row.
    m_files->files.insert("/veltaro-2.0.deb", {200, Installer, false});
    m_files->files.insert("/veltaro-2.0.deb.sha256", {200, sha256Hex(Installer) + "  veltaro-2.0.deb\n", false});
    m_rec.reset();
    m_opened.clear();
    m_app = std::make_unique<TQvoApp>();
    m_app->GetMessages().setBoxes(&m_rec);
    m_app->openDocumentHook = [this](const QString &a) {
        m_opened << a;
        return true;
    };
    ServiceSettings s;
    s.address = m_service->serviceUrl();
    // Short timeouts keep the failing and hanging cases quick.
    s.connectTimeoutMs = 500;
    s.versionTimeoutMs = 500;
    m_app->setServiceSettings(s);
    m_config = std::make_unique<TConfig>();
}

void TestCheckVersion::cleanup()
{
    m_config.reset();
    m_app.reset();
    // The services are deleted here rather than left to their parent, so each test gets new ports
    // and no leftover replies or recorded requests.
    delete m_service;
    delete m_files;
    m_service = m_files = nullptr;
}

std::unique_ptr<TCheckVersion> TestCheckVersion::checker()
{
    auto c = std::make_unique<TCheckVersion>(*m_app, nullptr);
    c->now = [this] { return m_now; };
    return c;
}

void TestCheckVersion::offerVersion(const QString &base, const QString &fileName)
{
    // The version reply has three CRLF-separated lines: version, base folder and file name.
    // availableVersionOffersTheDownload shows the Url becoming base + "/" + file name.
    m_service->replies.insert(QStringLiteral("version"), {200, ("2.0.0.1\r\n" + base + "/\r\n" + fileName).toUtf8(), false});
}

std::function<int(TfrmCheckVersion &)> TestCheckVersion::recordingRun(DialogRun &run, const QString &target)
{
    // run is captured by reference and must outlive the returned function; target is copied.
    return [&run, target](TfrmCheckVersion &dlg) {
        ++run.shown;
        run.caption = dlg.windowTitle();
        run.result = dlg.resultText();
        run.downloadEnabled = dlg.downloadButton()->isEnabled();
        QCheckBox *box = dlg.findChild<QCheckBox *>();
        run.autoCheckVisible = box && box->isVisibleTo(&dlg);
        run.autoCheck = box && box->isChecked();
        // The download is tried only when a target was given and the button is enabled.
        // saveDialogHook replaces the save dialog, recording the suggested path and answering with
        // target.
        if (!target.isEmpty() && run.downloadEnabled) {
            dlg.saveDialogHook = [&run, target](const QString &suggested) {
                run.suggested = suggested;
                return target;
            };
            QTest::mouseClick(dlg.downloadButton(), Qt::LeftButton);
            // These values are read straight after the click, so the test relies on the transfer
            // having finished by the time the click returns.
            run.result = dlg.resultText();
            run.progressMax = dlg.progressBar()->maximum();
            run.progressValue = dlg.progressBar()->value();
            run.buttonsBack = dlg.downloadButton()->isEnabled() && dlg.closeButton()->isEnabled();
        }
        // Unless the download completed, the dialog is rejected, so the checker receives a
        // finished result either way.
        if (!dlg.downloadCompleted())
            dlg.reject();
        return dlg.result();
    };
}

void TestCheckVersion::autoCheck_data()
{
    QTest::addColumn<double>("daysAgo");
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("dialogs");
    // Checks happen only after at least eight days: 7.9 asks nothing and 8.0 asks. A stored date
    // in the future also leads to a check.
    QTest::newRow("five days ago asks nothing") << 5.0 << true << 0 << 0;
    QTest::newRow("seven days and some hours is not eight") << 7.9 << true << 0 << 0;
    QTest::newRow("eight days, nothing new: no dialog") << 8.0 << false << 1 << 0;
    QTest::newRow("eight days, a new version: the dialog") << 8.0 << true << 1 << 1;
    QTest::newRow("a date ten days ahead (clock put back)") << -10.0 << false << 1 << 0;
}

void TestCheckVersion::autoCheck()
{
    QFETCH(double, daysAgo);
    QFETCH(bool, available);
    QFETCH(int, requests);
    QFETCH(int, dialogs);
    // For example, 7.9 days puts the last check 682560 seconds before m_now.
    const QDateTime last = m_now.addSecs(qint64(-daysAgo * 86400));
    m_config->WriteMachine(QStringLiteral("LastCheckedForUpdates"), last);
    if (available)
        offerVersion(m_files->baseUrl());
    auto c = checker();
    DialogRun run;
    c->runDialog = recordingRun(run);
    c->Start(m_config.get());
    QCOMPARE(m_service->posts().size(), requests);
    QCOMPARE(run.shown, dialogs);
    // A check stores its date even when nothing new came of it.
    const QDateTime stored = m_config->ReadMachine(QStringLiteral("LastCheckedForUpdates")).toDateTime();
    // The stored date moves to m_now only when a request went out; otherwise it keeps the value
    // written above.
    QCOMPARE(stored, requests ? m_now : last);
}

void TestCheckVersion::autoCheckTurnedOffAsksNothing()
{
    // No date is stored in this test, so once auto-check is on, the very next Start sends a
    // request.
    m_config->WriteMachine(QStringLiteral("AutoCheckForUpdates"), false);
    auto c = checker();
    c->Start(m_config.get());
    QVERIFY(m_service->requests.isEmpty());

    // Never checked before: the first start asks.
    m_config->WriteMachine(QStringLiteral("AutoCheckForUpdates"), true);
    c->Start(m_config.get());
    QCOMPARE(m_service->posts().size(), 1);
}

void TestCheckVersion::checkNowWithoutServiceSaysErrorAlConectar()
{
    // Empty service settings leave no address to reach, so the connection fails. The caption still
    // reads as up to date while the result says the connection failed.
    m_app->setServiceSettings(ServiceSettings{});
    auto c = checker();
    c->Config = m_config.get();
    DialogRun run;
    c->runDialog = recordingRun(run);
    c->CheckNow();
    QCOMPARE(run.shown, 1);
    QCOMPARE(run.caption, QStringLiteral("Su versión está actualizada"));
    QCOMPARE(run.result, QStringLiteral("Error al conectar"));
    QVERIFY(!run.downloadEnabled);
    QVERIFY(c->ConnectFailed);
    // The busy cursor must be restored even when connecting fails.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestCheckVersion::checkNowWhenUpToDateShowsTheProgramsVersion()
{
    // An empty version answer means no newer version, so the result shows the program's own
    // version.
    m_service->replies.insert(QStringLiteral("version"), {200, "", false});
    auto c = checker();
    DialogRun run;
    c->runDialog = recordingRun(run);
    c->CheckNow();
    QCOMPARE(run.caption, QStringLiteral("Su versión está actualizada"));
    QCOMPARE(run.result, GetProgramVersion());
    QVERIFY(!c->ConnectFailed);
    QVERIFY(!c->Available);
    // Without settings the periodic check box is not offered.
    QVERIFY(!run.autoCheckVisible);
}

void TestCheckVersion::availableVersionOffersTheDownload()
{
    offerVersion(m_files->baseUrl());
    m_config->WriteMachine(QStringLiteral("AutoCheckForUpdates"), true);
    auto c = checker();
    c->Config = m_config.get();
    DialogRun run;
    // This run unchecks the periodic-check box and rejects, to show the box's state is saved even
    // when the dialog is cancelled.
    c->runDialog = [&](TfrmCheckVersion &dlg) {
        run.caption = dlg.windowTitle();
        run.result = dlg.resultText();
        run.downloadEnabled = dlg.downloadButton()->isEnabled();
        QCheckBox *box = dlg.findChild<QCheckBox *>();
        run.autoCheckVisible = box->isVisibleTo(&dlg);
        run.autoCheck = box->isChecked();
        box->setChecked(false);
        dlg.reject();
        return int(QDialog::Rejected);
    };
    c->CheckNow();
    QVERIFY(c->Available);
    QCOMPARE(c->NewVersion.Url, m_files->baseUrl() + QStringLiteral("/veltaro-2.0.deb"));
    QCOMPARE(run.caption, QStringLiteral("Actualizaciones"));
    QCOMPARE(run.result, QStringLiteral("2.0.0.1"));
    QVERIFY(run.downloadEnabled);
    QVERIFY(run.autoCheckVisible);
    QVERIFY(run.autoCheck);
    // The box is stored when the dialog closes.
    QCOMPARE(m_config->ReadMachine(QStringLiteral("AutoCheckForUpdates")), QVariant(false));
    // Nothing was downloaded, so no installer is ready and no prompt was shown.
    QVERIFY(!c->InstallerReady);
    QVERIFY(m_rec.boxes.isEmpty());
}

void TestCheckVersion::download_data()
{
    QTest::addColumn<QByteArray>("checksumFile");
    QTest::addColumn<int>("checksumStatus");
    QTest::addColumn<int>("installerStatus");
    QTest::addColumn<bool>("installerHangs");
    QTest::addColumn<bool>("plainHttp");
    QTest::addColumn<bool>("completed");
    // A download completes only when the installer arrives and a digest fetched over HTTPS matches
    // it.
    const QByteArray good = sha256Hex(Installer);
    // Rows are checksum text, checksum status, installer status, installer hang, plain HTTP and
    // the expected completion.
    QTest::newRow("checksum matches") << good + "  veltaro-2.0.deb\n" << 200 << 200 << false << false << true;
    // A bare digest in upper case is accepted too.
    QTest::newRow("checksum alone, upper case") << good.toUpper() << 200 << 200 << false << false << true;
    QTest::newRow("checksum does not match") << sha256Hex("otro instalador") + "  veltaro-2.0.deb\n" << 200 << 200 << false << false << false;
    QTest::newRow("no checksum published") << QByteArray("No encontrado") << 404 << 200 << false << false << false;
    QTest::newRow("checksum file without a digest") << QByteArray("pendiente de publicar") << 200 << 200 << false << false << false;
    QTest::newRow("installer missing") << good << 200 << 404 << false << false << false;
    QTest::newRow("installer transfer hangs") << good << 200 << 200 << true << false << false;
    // The installer over plain HTTP: its checksum is still fetched over HTTPS, which that
    // server does not speak.
    QTest::newRow("checksum only over plain http") << good << 200 << 200 << false << true << false;
}

void TestCheckVersion::download()
{
    QFETCH(QByteArray, checksumFile);
    QFETCH(int, checksumStatus);
    QFETCH(int, installerStatus);
    QFETCH(bool, installerHangs);
    QFETCH(bool, plainHttp);
    QFETCH(bool, completed);
    FakeService *host = m_files;
    // With plainHttp the version points at m_service, which serves both files but has no TLS, so
    // the HTTPS checksum fetch fails.
    if (plainHttp) {
        host = m_service;
        m_service->files.insert("/veltaro-2.0.deb", {200, Installer, false});
        m_service->files.insert("/veltaro-2.0.deb.sha256", {200, checksumFile, false});
    }
    m_files->files.insert("/veltaro-2.0.deb", {installerStatus, Installer, installerHangs});
    m_files->files.insert("/veltaro-2.0.deb.sha256", {checksumStatus, checksumFile, false});
    offerVersion(host->baseUrl());
    const QString target = m_home.filePath(QStringLiteral("descarga.deb"));
    QFile::remove(target);
    auto c = checker();
    DialogRun run;
    c->runDialog = recordingRun(run, target);
    int installs = 0;
    // Counts calls to the install hook, which must run only after the user says yes.
    c->OnInstall = [&] { ++installs; };
    // The install prompt is answered Yes.
    m_rec.answer = Answer::Yes;
    c->CheckNow();

    QCOMPARE(run.shown, 1);
    QCOMPARE(run.suggested, QDir(GetDesktopFolder()).filePath(QStringLiteral("veltaro-2.0.deb")));
    QVERIFY(!QGuiApplication::overrideCursor());
    // Both buttons come back after the transfer, whatever its outcome.
    QVERIFY(run.buttonsBack);
    if (!completed) {
        QCOMPARE(run.result, QStringLiteral("ERROR"));
        QVERIFY(!c->InstallerReady);
        QVERIFY(m_rec.boxes.isEmpty());
        QCOMPARE(installs, 0);
        // What could not be shown to be the published installer is not left behind.
        if (installerStatus == 200 && !installerHangs)
            QVERIFY(!QFile::exists(target));
        QVERIFY(!c->RunInstaller());
        QVERIFY(m_opened.isEmpty());
        return;
    }
    // The progress bar ends full, at the installer's byte size.
    QCOMPARE(run.progressMax, int(Installer.size()));
    QCOMPARE(run.progressValue, int(Installer.size()));
    QCOMPARE(m_rec.boxes.size(), 1);
    QCOMPARE(m_rec.boxes.first().caption, QStringLiteral("Instalar actualización"));
    QCOMPARE(m_rec.boxes.first().main, QStringLiteral("¿Desea instalar la actualización que acaba de descargar?"));
    QCOMPARE(m_rec.boxes.first().detail, QStringLiteral("El programa se cerrará y deberá guardar su trabajo."));
    QCOMPARE(installs, 1);
    QVERIFY(c->InstallerReady);
    QCOMPARE(c->InstallerPath, target);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), Installer);
    // RunInstaller opens the saved file through openDocumentHook.
    QVERIFY(c->RunInstaller());
    QCOMPARE(m_opened, QStringList{target});
    // Started once.
    QVERIFY(!c->RunInstaller());
}

void TestCheckVersion::declinedInstallationIsNeverStarted()
{
    offerVersion(m_files->baseUrl());
    const QString target = m_home.filePath(QStringLiteral("rechazada.deb"));
    auto c = checker();
    DialogRun run;
    c->runDialog = recordingRun(run, target);
    int installs = 0;
    c->OnInstall = [&] { ++installs; };
    // Answering No still shows the prompt once, but leaves nothing ready to run.
    m_rec.answer = Answer::No;
    c->CheckNow();
    QCOMPARE(m_rec.boxes.size(), 1);
    QVERIFY(!c->InstallerReady);
    QCOMPARE(installs, 0);
    QVERIFY(!c->RunInstaller());
    QVERIFY(m_opened.isEmpty());
}

void TestCheckVersion::installerChangedAfterItsCheckIsNotStarted()
{
    // The file name carries parent-folder steps; the override serves the installer and its digest
    // for any path ending in .deb or .sha256.
    offerVersion(m_files->baseUrl(), QStringLiteral("../../compartido/veltaro-2.0.deb"));
    m_files->override = [](const HttpRequest &r) -> std::optional<HttpResponse> {
        // The client normalises the dots away; whatever path arrives, serve the installer.
        if (r.path.endsWith(".deb"))
            return HttpResponse{200, Installer, false};
        if (r.path.endsWith(".sha256"))
            return HttpResponse{200, sha256Hex(Installer), false};
        return std::nullopt;
    };
    const QString target = m_home.filePath(QStringLiteral("cambiado.deb"));
    auto c = checker();
    DialogRun run;
    c->runDialog = recordingRun(run, target);
    c->OnInstall = [] {};
    m_rec.answer = Answer::Yes;
    c->CheckNow();
    // Only the file name of the service's answer is offered, never its folders.
    QCOMPARE(run.suggested, QDir(GetDesktopFolder()).filePath(QStringLiteral("veltaro-2.0.deb")));
    QVERIFY(c->InstallerReady);
    QFile f(target);
    // Appending changes the file after its digest was checked, and RunInstaller then refuses to
    // open it.
    QVERIFY(f.open(QIODevice::Append));
    f.write("\necho otra cosa\n");
    f.close();
    QVERIFY(!c->RunInstaller());
    QVERIFY(m_opened.isEmpty());
}

void TestCheckVersion::checksumHelpers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("digest");
    // The digest is the first 64 hex characters, followed by spaces or a tab, with upper case
    // turned into lower case. 63 characters, non-hex text and empty text give an empty result.
    const QByteArray d = sha256Hex("x");
    QTest::newRow("sha256sum line") << d + "  setup.deb\n" << d;
    QTest::newRow("tab separated") << d + "\tsetup.deb" << d;
    QTest::newRow("upper case") << d.toUpper() << d;
    QTest::newRow("too short") << d.left(63) << QByteArray();
    QTest::newRow("not hex") << QByteArray(64, 'g') << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestCheckVersion::checksumHelpers()
{
    QFETCH(QByteArray, text);
    QTEST(parseChecksum(text), "digest");
    // checksumUrl adds .sha256 and always uses https; a file URL gives an invalid result.
    QCOMPARE(checksumUrl(QStringLiteral("http://d.veltaro.es/a.deb")), QUrl(QStringLiteral("https://d.veltaro.es/a.deb.sha256")));
    QCOMPARE(checksumUrl(QStringLiteral("https://d.veltaro.es/a.deb")), QUrl(QStringLiteral("https://d.veltaro.es/a.deb.sha256")));
    QVERIFY(!checksumUrl(QStringLiteral("file:///tmp/a.deb")).isValid());
}

QTEST_MAIN(TestCheckVersion)
#include "tst_checkversion.moc"
