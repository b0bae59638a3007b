/*
 * Drives the welcome screen, the about boxes, the glow label and the main window's start and close
 * sequences against a temporary home. initTestCase points the configuration and data environment
 * variables into that home and copies a sample plan there. init wipes the user and machine folders
 * before every case, so settings written by one case do not reach the next. Modal windows are
 * handled through onNextModal, which polls for the active modal widget and acts from inside its
 * event loop. Program assembles application, main window, data module and file form, recording
 * message boxes and documents opened through the hook.
 */
#include "fakeservice.h"
#include "tbrowserpanel.h"
#include "tcheckversion.h"
#include "testplan.h"
#include "tfrmabout.h"
#include "tfrmmain.h"
#include "tfrmopinion.h"
#include "tfrmstartup.h"
#include "tglowlabel.h"
#include "tqvoapp.h"
#include "utils.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace veltaro;
using namespace veltaro::test;

using Command = TfrmStartUp::Command;

namespace {

// Runs `action` on the next modal window that opens, from inside its event loop, for as long
// as `owner` lives.
void onNextModal(QObject &owner, std::function<void(QWidget *)> action)
{
    // The timer is parented to owner. When owner is destroyed, the polling ends even if no modal
    // window ever opened.
    auto *timer = new QTimer(&owner);
    timer->setInterval(10);
    // The timer and the action are captured by value, so the lambda does not depend on the
    // caller's frame.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // activeModalWidget() stays null until a modal window is shown, so the 10 ms timer just
        // keeps polling until one is.
        if (QWidget *w = QApplication::activeModalWidget()) {
            // The timer is stopped and scheduled for deletion before the action runs. The action
            // therefore runs at most once, even if it opens another modal or spins an event loop.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}

// Whether some pixel is in the strong blue of the commands' titles.
bool hasAccentBlue(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts only when its blue exceeds its red by more than 60. Greys have
            // near-equal channels and never pass. For example, (120,120,120) gives 0.
            if (c.blue() - c.red() > 60)
                return true;
        }
    return false;
}

void clickLabel(QLabel *label)
{
    // The click lands at the centre of the label's rectangle.
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
}

// A plain machine value, as the installation writes "Partner" and "PartnerLogo".
void writePlainMachineValue(const TConfig &config, const QString &name, const QString &value)
{
    // The folder of the machine file is created first. The key is stored as the config's section,
    // a slash, and the name.
    QDir().mkpath(QFileInfo(config.machineFile()).absolutePath());
    QSettings s(config.machineFile(), QSettings::IniFormat);
    s.setValue(config.section() + QLatin1Char('/') + name, value);
}

// The program as started, with recording boxes and settings of this test.
struct Program
{
    RecordingMessages rec;
    QStringList opened;
    std::unique_ptr<TQvoApp> app;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<Tdtm> dtm;
    std::unique_ptr<TfrmFile> file;
    Program()
    {
        app = std::make_unique<TQvoApp>();
        // Message boxes go to rec, so no real dialog interrupts a case.
        app->GetMessages().setBoxes(&rec);
        // Opened documents are recorded, and the hook reports success for each.
        app->openDocumentHook = [this](const QString &a) {
            opened << a;
            return true;
        };
        main = std::make_unique<TfrmMain>(*app);
        // A new plan starts without the wizard here; the wizard has tests of its own.
        main->config().WriteUser(QStringLiteral("ShowWizard"), false);
        dtm = std::make_unique<Tdtm>(Country::ES, app->GetMessages());
        // The file form takes the data module and the main window by reference, so both must
        // outlive it.
        file = std::make_unique<TfrmFile>(*dtm, *main, defaultPlanPassword());
        file->setTemplatePath(TestPlan::templatePath());
        main->attach(dtm.get(), file.get());
        main->resize(1200, 800);
    }
    // The plan is closed while every part still exists. Then the main window goes first, since it
    // was attached to the file form and data module, and the application goes last.
    ~Program()
    {
        file->ClosePlan();
        main.reset();
        file.reset();
        dtm.reset();
        app.reset();
    }
};

} // namespace

class TestWelcome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void openLast_data();
    void openLast();
    void sampleNeedsTheSamplePlan();
    void commandsCloseTheScreen_data();
    void commandsCloseTheScreen();
    void videoKeepsTheScreenOpen();
    void closingStoresTheCheckBox_data();
    void closingStoresTheCheckBox();
    void partnerLogo();
    void aboutVersionLine_data();
    void aboutVersionLine();
    void aboutBox();
    void glowLabel();
    void startShowsTheWelcomeScreen_data();
    void startShowsTheWelcomeScreen();
    void welcomeOpensTheSamplePlan();
    void menusReachTheServiceAndTheWindows();
    void linksResolveThroughTheService();
    void closingOffersTheOpinion_data();
    void closingOffersTheOpinion();

private:
    // The temporary home holds the user and machine configuration folders and the shared data
    // folder. m_sample is the copied sample plan inside that data folder.
    QTemporaryDir m_home;
    QString m_sample;
};

void TestWelcome::initTestCase()
{
    // Both XDG variables are redirected into m_home, so user and machine settings read through
    // QSettings land there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("user"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_home.filePath(QStringLiteral("machine"))));
    // The shared data folder of this test, with its own sample plan.
    QDir().mkpath(m_home.filePath(QStringLiteral("datos")));
    m_sample = m_home.filePath(QStringLiteral("datos/Qvo Moda.vtx"));
    QVERIFY(QFile::copy(TestPlan::templatePath(), m_sample));
    qputenv("VELTARO_DATA_DIR", QFile::encodeName(m_home.filePath(QStringLiteral("datos"))));
}

void TestWelcome::init()
{
    // Removing both folders gives each case an empty configuration, for example a ticked "show at
    // start" box and no partner.
    QDir(m_home.filePath(QStringLiteral("user"))).removeRecursively();
    QDir(m_home.filePath(QStringLiteral("machine"))).removeRecursively();
}

void TestWelcome::openLast_data()
{
    QTest::addColumn<QString>("lastFile");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("title");
    // Row one has no LastFilename at all. Row two stores a path whose file no longer exists. Row
    // three stores an existing file, whose expected title keeps only the part before the first
    // dot.
    QTest::newRow("never opened") << "" << false << false << "Abrir último Plan guardado";
    QTest::newRow("deleted since") << "borrado.vtx" << false << false << "Abrir último Plan guardado";
    QTest::newRow("exists") << "Mi tienda.v2.vtx" << true << true << "Abrir Mi tienda";
}

void TestWelcome::openLast()
{
    QFETCH(QString, lastFile);
    QFETCH(bool, create);
    QFETCH(bool, enabled);
    QFETCH(QString, title);
    TConfig config;
    const QString path = lastFile.isEmpty() ? QString() : m_home.filePath(lastFile);
    // QFile::copy fails when the target exists, and a leftover file would make "deleted since"
    // find one. Removing it first avoids both.
    if (!path.isEmpty())
        QFile::remove(path);
    if (create)
        QVERIFY(QFile::copy(TestPlan::templatePath(), path));
    if (!path.isEmpty())
        config.WriteUser(QStringLiteral("LastFilename"), path);
    // The local default for LastFilename is an empty string, so only the user value can name a
    // file. Other names get no default here.
    config.OnDefaultLocal = [](const QString &name) -> QVariant {
        return name == QLatin1String("LastFilename") ? QVariant(QString()) : QVariant();
    };
    TfrmStartUp w(config, m_sample);
    QCOMPARE(w.windowTitle(), QStringLiteral("Bienvenido"));
    QCOMPARE(w.button(Command::OpenLast)->isEnabled(), enabled);
    QCOMPARE(w.titleLabel(Command::OpenLast)->isEnabled(), enabled);
    QCOMPARE(w.titleLabel(Command::OpenLast)->text(), title);
    QCOMPARE(w.detailLabel(Command::OpenLast)->text(), QStringLiteral("Abre el último archivo con el que ha estado trabajando"));
    w.show();
    // A disabled command looks it: its title is grey, not in the blue of the others (it used
    // to look as usable as they do).
    QCOMPARE(hasAccentBlue(w.titleLabel(Command::OpenLast)->grab().toImage()), enabled);
    QVERIFY(hasAccentBlue(w.titleLabel(Command::NewPlan)->grab().toImage()));
    // A disabled command does nothing when its label is clicked.
    clickLabel(w.titleLabel(Command::OpenLast));
    // A click on a disabled title leaves chosen() at None. An enabled one picks the command and
    // its path.
    QCOMPARE(w.chosen(), enabled ? Command::OpenLast : Command::None);
    if (enabled)
        QCOMPARE(w.chosenPath(), path);
}

void TestWelcome::sampleNeedsTheSamplePlan()
{
    TConfig config;
    TfrmStartUp with(config, m_sample);
    QVERIFY(with.button(Command::OpenSample)->isEnabled());
    // A sample path that does not exist disables both the sample button and its detail label.
    TfrmStartUp without(config, m_home.filePath(QStringLiteral("datos/no-existe.vtx")));
    QVERIFY(!without.button(Command::OpenSample)->isEnabled());
    QVERIFY(!without.detailLabel(Command::OpenSample)->isEnabled());
    // The rest are always there.
    for (Command c : {Command::NewPlan, Command::Open, Command::Video, Command::Close})
        QVERIFY(without.button(c)->isEnabled());
    QCOMPARE(without.titleLabel(Command::NewPlan)->text(), QStringLiteral("Nuevo Veltaro"));
    QCOMPARE(without.detailLabel(Command::NewPlan)->text(), QStringLiteral("Cree su Veltaro con ayuda del asistente"));
    QCOMPARE(without.titleLabel(Command::Open)->text(), QStringLiteral("Abrir Plan guardado"));
    QCOMPARE(without.titleLabel(Command::Video)->text(), QStringLiteral("Visite nuestro canal de YouTube"));
    QCOMPARE(without.button(Command::Close)->text(), QStringLiteral("Cerrar"));
    // With no stored value, the "show at start" box starts ticked.
    QVERIFY(without.showAtStartBox()->isChecked());
    QCOMPARE(without.showAtStartBox()->text(), QStringLiteral("Mostrar esta pantalla al iniciar el programa"));
}

void TestWelcome::commandsCloseTheScreen_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("how");  // 0 button, 1 title label, 2 detail label
    QTest::newRow("new plan, button") << int(Command::NewPlan) << 0;
    QTest::newRow("new plan, title") << int(Command::NewPlan) << 1;
    QTest::newRow("open, detail") << int(Command::Open) << 2;
    QTest::newRow("sample, title") << int(Command::OpenSample) << 1;
    QTest::newRow("close") << int(Command::Close) << 0;
}

void TestWelcome::commandsCloseTheScreen()
{
    QFETCH(int, command);
    QFETCH(int, how);
    TConfig config;
    TfrmStartUp w(config, m_sample);
    w.show();
    const Command c = Command(command);
    if (how == 0)
        QTest::mouseClick(w.button(c), Qt::LeftButton);
    else
        clickLabel(how == 1 ? w.titleLabel(c) : w.detailLabel(c));
    QCOMPARE(w.chosen(), c);
    QVERIFY(!w.isVisible());
    // Every command here, Close included, accepts the dialog after recording the choice.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    if (c == Command::OpenSample)
        QCOMPARE(w.chosenPath(), m_sample);
}

void TestWelcome::videoKeepsTheScreenOpen()
{
    TConfig config;
    TfrmStartUp w(config, m_sample);
    int videos = 0;
    // Both the detail label and the button call onVideo. Two clicks give 2, and the screen stays
    // open with nothing chosen.
    w.onVideo = [&] { ++videos; };
    w.show();
    clickLabel(w.detailLabel(Command::Video));
    QTest::mouseClick(w.button(Command::Video), Qt::LeftButton);
    QCOMPARE(videos, 2);
    QVERIFY(w.isVisible());
    QCOMPARE(w.chosen(), Command::None);
}

void TestWelcome::closingStoresTheCheckBox_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("unticked, Cerrar") << false << false;
    QTest::newRow("unticked, the window's close box") << false << true;
    QTest::newRow("ticked") << true << false;
}

void TestWelcome::closingStoresTheCheckBox()
{
    QFETCH(bool, ticked);
    QFETCH(bool, byCloseBox);
    TConfig config;
    TfrmStartUp w(config, m_sample);
    w.show();
    // The box starts ticked, so one click unticks it for the unticked rows.
    if (!ticked)
        QTest::mouseClick(w.showAtStartBox(), Qt::LeftButton);
    QCOMPARE(w.showAtStartBox()->isChecked(), ticked);
    if (byCloseBox)
        w.close();
    else
        QTest::mouseClick(w.button(Command::Close), Qt::LeftButton);
    // The default passed is the opposite of the expected value, so a value that was never written
    // makes the comparison fail.
    QCOMPARE(TConfig().ReadUser(QStringLiteral("ShowStartupForm"), !ticked), QVariant(ticked));
}

void TestWelcome::partnerLogo()
{
    TConfig config;
    {
        // The scope destroys the first screen before the machine file is written.
        TfrmStartUp w(config, m_sample);
        QVERIFY(!w.logo()->isVisibleTo(&w));
    }
    const QString logo = m_home.filePath(QStringLiteral("socio.png"));
    QPixmap pm(120, 40);
    pm.fill(Qt::darkGreen);
    QVERIFY(pm.save(logo));
    writePlainMachineValue(config, QStringLiteral("PartnerLogo"), logo);
    // A new TConfig is built after each write, so the window reads the machine file as it now
    // stands.
    TConfig fresh;
    TfrmStartUp w(fresh, m_sample);
    QVERIFY(w.logo()->isVisibleTo(&w));
    QVERIFY(!w.logo()->pixmap().isNull());
    // A name that is not a picture shows nothing.
    writePlainMachineValue(config, QStringLiteral("PartnerLogo"), m_home.filePath(QStringLiteral("no-existe.png")));
    TConfig again;
    TfrmStartUp gone(again, m_sample);
    QVERIFY(!gone.logo()->isVisibleTo(&gone));
}

void TestWelcome::aboutVersionLine_data()
{
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("line");
    // The version line is "Versión", the program version, a slash and the country. A partner adds
    // " para " and the partner's name.
    const QString base = QStringLiteral("Versión ") + GetProgramVersion() + QLatin1Char('/') + GetCountry();
    QTest::newRow("no partner") << "" << base;
    QTest::newRow("a partner") << "Asesoría Norte" << base + QStringLiteral(" para Asesoría Norte");
}

void TestWelcome::aboutVersionLine()
{
    QFETCH(QString, partner);
    QFETCH(QString, line);
    TConfig config;
    writePlainMachineValue(config, QStringLiteral("Partner"), partner);
    TConfig fresh;
    TfrmAbout1 box(QStringLiteral("Qvo Veltaro"), &fresh);
    QCOMPARE(box.versionLabel()->text(), line);
    QCOMPARE(TfrmAbout1::versionLine(partner), line);
}

void TestWelcome::aboutBox()
{
    // Passing no configuration must still build the box.
    TfrmAbout1 box(QStringLiteral("Qvo Veltaro"), nullptr);
    QCOMPARE(box.windowTitle(), QStringLiteral("Acerca de…"));
    QCOMPARE(box.productLabel()->text(), QStringLiteral("Qvo Veltaro"));
    QVERIFY(box.notice()->isReadOnly());
    QVERIFY(!box.notice()->toPlainText().isEmpty());
    QStringList opened;
    box.openDocument = [&](const QString &a) {
        opened << a;
        return true;
    };
    // The links' signals are emitted directly instead of clicking. Each emitted address must reach
    // the openDocument hook in order.
    Q_EMIT box.webLabel()->linkActivated(TfrmAbout1::webAddress());
    Q_EMIT box.supportLabel()->linkActivated(QStringLiteral("mailto:") + TfrmAbout1::supportAddress());
    QCOMPARE(opened, QStringList({TfrmAbout1::webAddress(), QStringLiteral("mailto:soporte@veltaro.es")}));
    QVERIFY(box.supportLabel()->text().contains(QStringLiteral("href=\"mailto:soporte@veltaro.es\"")));
    TfrmAbout general;
    QCOMPARE(general.windowTitle(), QStringLiteral("Acerca de"));
}

void TestWelcome::glowLabel()
{
    QWidget host;
    host.resize(400, 200);
    TGlowLabel label(QStringLiteral("Título del asistente"), &host);
    label.setGeometry(40, 40, 200, 30);
    QCOMPARE(label.GlowSize(), 10);
    QVERIFY(!label.Glow());
    const QSize plainHint = label.sizeHint();
    label.setGlow(true);
    // Turning the glow on grows the geometry by GlowSize on every side, keeping the text where it
    // was. For example, 40 - 10 = 30, 200 + 20 = 220 and 30 + 20 = 50.
    QCOMPARE(label.geometry(), QRect(30, 30, 220, 50));
    QCOMPARE(label.sizeHint(), plainHint + QSize(20, 20));
    QCOMPARE(label.textRect(), label.contentsRect().adjusted(10, 10, -10, -10));
    label.setGlowSize(4);
    // Changing the size while the glow is on re-spreads it around the original rectangle: 40 - 4 =
    // 36, 200 + 8 = 208, 30 + 8 = 38.
    QCOMPARE(label.geometry(), QRect(36, 36, 208, 38));
    label.setGlow(false);
    QCOMPARE(label.geometry(), QRect(40, 40, 200, 30));
    QCOMPARE(label.textRect(), label.contentsRect());
    label.setGlowSize(10);
    label.setGlow(true);
    // On an opaque parent no halo is drawn. Under a translucent background the same label draws
    // one.
    QVERIFY(!label.drawsHalo());
    QVERIFY(!label.grab().isNull());

    QWidget glass;
    glass.setAttribute(Qt::WA_TranslucentBackground);
    TGlowLabel title(QStringLiteral("Título del asistente"), &glass);
    title.setGlow(true);
    QVERIFY(title.drawsHalo());
    QVERIFY(!title.grab().isNull());
}

void TestWelcome::startShowsTheWelcomeScreen_data()
{
    QTest::addColumn<bool>("withPlan");
    QTest::addColumn<bool>("showStartupForm");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no plan: the welcome screen") << false << true << true;
    QTest::newRow("no plan, turned off") << false << false << false;
    QTest::newRow("a plan on the command line") << true << true << false;
}

void TestWelcome::startShowsTheWelcomeScreen()
{
    // guard owns the poll timer and is declared before p. It is therefore destroyed after the
    // program, at the end of the case.
    QObject guard;
    QFETCH(bool, withPlan);
    QFETCH(bool, showStartupForm);
    QFETCH(bool, shown);
    Program p;
    p.main->config().WriteUser(QStringLiteral("ShowStartupForm"), showStartupForm);
    const QString plan = m_home.filePath(QStringLiteral("arranque.vtx"));
    // A copy from an earlier case is removed first, because QFile::copy will not overwrite.
    QFile::remove(plan);
    QVERIFY(QFile::copy(TestPlan::templatePath(), plan));
    if (withPlan)
        p.main->setStartupFile(plan);
    QString seen;
    onNextModal(guard, [&](QWidget *w) {
        seen = w->objectName();
        w->close();
    });
    bool finished = false;
    // startupFinished marks the end of the start sequence. QTRY_VERIFY spins the event loop until
    // it fires, which lets the modal poll run meanwhile.
    connect(p.main.get(), &TfrmMain::startupFinished, this, [&] { finished = true; });
    p.main->show();
    QTRY_VERIFY(finished);
    // The welcome screen is recognised by its object name. No modal at all leaves seen empty.
    QCOMPARE(seen, shown ? QStringLiteral("frmStartUp") : QString());
    QCOMPARE(p.file->IsOpen(), withPlan);
    // No service configured: the update check asked nothing and showed nothing.
    QVERIFY(!p.main->updateChecker()->Available);
    QVERIFY(p.main->updateChecker()->ConnectFailed);
}

void TestWelcome::welcomeOpensTheSamplePlan()
{
    QObject guard;
    Program p;
    onNextModal(guard, [](QWidget *w) {
        auto *welcome = qobject_cast<TfrmStartUp *>(w);
        QVERIFY(welcome);
        QVERIFY(welcome->button(Command::OpenSample)->isEnabled());
        // Execute is called from inside the welcome screen's loop, just as a click on the sample
        // command would do.
        welcome->Execute(Command::OpenSample);
    });
    p.main->ShowWelcome();
    QVERIFY(p.file->IsOpen());
    QCOMPARE(p.main->windowTitle(), QStringLiteral("Qvo Moda - Qvo Veltaro"));

    // "Nuevo Veltaro" runs the main window's own command (asking about changes first).
    onNextModal(guard, [](QWidget *w) { qobject_cast<TfrmStartUp *>(w)->Execute(Command::NewPlan); });
    p.main->ShowWelcome();
    QVERIFY(p.file->IsOpen());
    QCOMPARE(p.main->windowTitle(), QStringLiteral("Sin título - Qvo Veltaro"));
}

void TestWelcome::menusReachTheServiceAndTheWindows()
{
    QObject guard;
    Program p;
    // These commands are enabled even with no plan open.
    for (const char *name : {"actWelcome", "actCheckUpdate", "actAbout", "actVisitQvo", "actSupport"})
        QVERIFY2(p.main->action(QString::fromLatin1(name))->isEnabled(), name);

    QString seen;
    onNextModal(guard, [&](QWidget *w) {
        seen = w->objectName() + QLatin1Char('|') + w->windowTitle();
        w->close();
    });
    p.main->action(QStringLiteral("actAbout"))->trigger();
    QCOMPARE(seen, QStringLiteral("frmAbout1|Acerca de…"));

    QString result;
    // runDialog is replaced so the version dialog is never shown. Its result text is read and 0 is
    // returned.
    p.main->updateChecker()->runDialog = [&](TfrmCheckVersion &d) {
        result = d.resultText();
        return 0;
    };
    p.main->action(QStringLiteral("actCheckUpdate"))->trigger();
    // With no service configured, the check reports a connection error.
    QCOMPARE(result, QStringLiteral("Error al conectar"));

    // Without the service the links are not available.
    p.main->action(QStringLiteral("actSupport"))->trigger();
    QVERIFY(p.opened.isEmpty());
    QCOMPARE(p.rec.boxes.last().main, QStringLiteral("No disponible"));
}

void TestWelcome::linksResolveThroughTheService()
{
    FakeService service;
    QVERIFY(service.start());
    Program p;
    ServiceSettings s;
    s.address = service.serviceUrl();
    // The fake service runs locally, and a 2000 ms connect timeout bounds each request.
    s.connectTimeoutMs = 2000;
    p.app->setServiceSettings(s);
    p.main->action(QStringLiteral("actSupport"))->trigger();
    p.main->action(QStringLiteral("actVisitQvo"))->trigger();
    // The opened links follow the order of the triggers: support first, then the site.
    QCOMPARE(p.opened, QStringList({"https://www.veltaro.es/soporte", "https://www.veltaro.es/qvo"}));

    // The link nodes of the tree ask the same service.
    p.main->actNewExecute();
    const QList<QTreeWidgetItem *> items =
        p.main->treeView()->findItems(QStringLiteral("Grupo en LinkedIn"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(items.size(), 1);
    p.main->treeView()->setCurrentItem(items.first());
    // QTRY_VERIFY waits, because the browser panel may only become current after the event loop
    // runs.
    QTRY_VERIFY(qobject_cast<TBrowserPanel *>(p.main->CurrentPanel()));
    // The last request sent to the service names the link node that was selected.
    QCOMPARE(service.posts().last().field(QStringLiteral("name")), QStringLiteral("linkedin"));
    qobject_cast<TBrowserPanel *>(p.main->CurrentPanel())->OpenBrowserExecute();
    QCOMPARE(p.opened.last(), QStringLiteral("https://www.veltaro.es/linkedin"));
}

void TestWelcome::closingOffersTheOpinion_data()
{
    QTest::addColumn<bool>("noShowOpinion");
    QTest::addColumn<bool>("installerReady");
    QTest::addColumn<bool>("offered");
    QTest::newRow("offered") << false << false << true;
    QTest::newRow("not again") << true << false << false;
    QTest::newRow("an installer waits") << false << true << false;
}

void TestWelcome::closingOffersTheOpinion()
{
    QObject guard;
    QFETCH(bool, noShowOpinion);
    QFETCH(bool, installerReady);
    QFETCH(bool, offered);
    Program p;
    p.main->config().WriteUser(QStringLiteral("NoShowOpinion"), noShowOpinion);
    // A waiting installer suppresses the opinion window, as does the stored NoShowOpinion.
    p.main->updateChecker()->InstallerReady = installerReady;
    QString seen;
    onNextModal(guard, [&](QWidget *w) {
        seen = w->objectName() + QLatin1Char('|') + w->windowTitle();
        w->close();
    });
    // close() must be accepted. If the opinion window opens during it, the poll closes it from
    // inside its loop.
    QVERIFY(p.main->close());
    // The short wait gives a 10 ms poll tick the chance to run before the result is read.
    QTest::qWait(30);
    QCOMPARE(seen, offered ? QStringLiteral("frmOpinion|Opinión") : QString());
}

QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"
