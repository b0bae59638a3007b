/*
 * Tests the handler that turns errors escaping the event loop into a report dialog, along with the
 * dialog's pages and the machine report that goes into each report. Each test builds a Fixture
 * that points an application object at recording message sinks and gives the handler stub hooks
 * for machine facts, program end and the dialog run. A Thrower then makes an action throw inside a
 * synchronously sent event. The runDialog hook takes the place of the modal run: it records what
 * the dialog showed, clicks its buttons and returns the dialog result. The terminate test reruns
 * this executable as a child process, because an exception crossing a noexcept frame ends the
 * whole process; main checks for that flag before any test runs.
 */
#include "country.h"
#include "errors.h"
#include "fakeservice.h"
#include "machinereport.h"
#include "tapplication.h"
#include "testplan.h"
#include "texceptionhnd.h"
#include "tfrmexcreport.h"
#include "tqvoapp.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// An object whose handler of the user event runs what the test gives it: the way a command
// of the program fails inside the event loop.
class Thrower : public QObject
{
public:
    // Work that the next User event runs. When it is empty, the event is only counted.
    std::function<void()> action;
    // Counted before the action runs, so an action that throws still counts. After one failing
    // command and one normal command the count is 2.
    int handled = 0;
    bool event(QEvent *e) override
    {
        // Only QEvent::User is taken here. Every other event goes to QObject, so timers and
        // deletion still work on this object.
        if (e->type() == QEvent::User) {
            ++handled;
            if (action)
                action();
            // Reached only when the action returned without throwing.
            return true;
        }
        return QObject::event(e);
    }
};

// sendEvent calls event() at once, not through the queue. An exception from the action therefore
// leaves through Qt's event delivery before fail returns, in the same way a failing command would.
void fail(Thrower &t, std::function<void()> action)
{
    t.action = std::move(action);
    // A stack event is enough here because sendEvent does not take ownership, unlike postEvent.
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&t, &e);
}

// What a run of the report dialog showed.
struct Shown
{
    // Number of dialog runs. Tests expect 0 for errors that bypass the report, and 1 or 2
    // otherwise.
    int times = 0;
    QString className;
    QString message;
    QString caption;
    // Enabled state of the send button at the moment the hook ran. It is false when ProgramID is
    // 0.
    bool canSend = false;
    // Uses isVisibleTo rather than isVisible, because the hook records before the dialog is ever
    // shown.
    bool canContinue = false;
    QString name;
    QString email;
};

// Members are initialised in declaration order, so app must be declared before the handler that
// binds to it.
struct Fixture
{
    TQvoApp app;
    RecordingMessages rec;
    TExceptionHnd handler{app};
    Shown shown;
    Thrower thrower;
    Fixture()
    {
        // Both the box sink and the display sink go to rec. Warnings, the terminate question and
        // help bar text therefore collect in rec.boxes and rec.helpBar instead of appearing on
        // screen.
        app.GetMessages().setBoxes(&rec);
        app.GetMessages().setDisplay(&rec);
        // Default settings have no service address, so any send fails at once without touching the
        // network.
        app.setServiceSettings(ServiceSettings{});
        // Fixed facts keep reports deterministic. sendingTheReport expects exactly this line at
        // the end of the posted report.
        handler.machineFacts = [] { return QStringList{QStringLiteral("Nombre del equipo: prueba")}; };
        // Any path that would end the program fails the test. terminateAsksFirst replaces this
        // hook with a counter.
        handler.endProgram = [] { QFAIL("the program was ended"); };
    }
    // Records the dialog, then closes it with "Continuar".
    void continueAfterShowing()
    {
        // The dialog's result comes from the real Continue click, so the handler sees the same
        // result a user would produce.
        handler.runDialog = [this](TfrmExcReport &d) {
            record(d);
            QTest::mouseClick(d.continueButton(), Qt::LeftButton);
            return d.result();
        };
    }
    void record(TfrmExcReport &d)
    {
        ++shown.times;
        shown.className = d.classLabel()->text();
        shown.message = d.messageLabel()->text();
        shown.caption = d.windowTitle();
        shown.canSend = d.sendButton()->isEnabled();
        shown.canContinue = d.continueButton()->isVisibleTo(&d);
        shown.name = d.nameBox()->text();
        shown.email = d.emailBox()->text();
    }
};

} // namespace

class TestCrashReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void escapedErrorShowsTheReport_data();
    void escapedErrorShowsTheReport();
    void errorsFromTimersAndSlotsAreCaught();
    void refusalGoesToTheHelpBar();
    void invalidValueShowsTheWarning();
    void silentAbortShowsNothing();
    void programIdZeroDisablesSending();
    void dialogPages();
    void sendingTheReport();
    void secondReportOffersTheNameAndEmailTypedBefore();
    void terminateAsksFirst_data();
    void terminateAsksFirst();
    void errorWhileReportingGetsAPlainBox();
    void machineFacts();
    void unreadableMachineFactsSayNoDetectado();
    void terminateReportsAndRemovesTheWorkingCopy();

private:
    QTemporaryDir m_home;
};

// Points both XDG configuration locations into the temporary folder. Any settings the code under
// test reads or writes then stay out of the user's real configuration and start empty.
void TestCrashReport::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("user"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_home.filePath(QStringLiteral("machine"))));
}

void TestCrashReport::escapedErrorShowsTheReport_data()
{
    // kind selects what the test body throws: 0 a program error, 1 a std exception, 2 a bare int.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("message");
    QTest::newRow("an error of the program") << 0 << "veltaro::DatabaseError" << "No se ha podido leer la tabla Producto.";
    QTest::newRow("a standard exception") << 1 << "std::runtime_error" << "vector demasiado largo";
    // For a thrown value that is not an exception, the class label reads the type name "int" and
    // the message falls back to a generic text.
    QTest::newRow("anything thrown") << 2 << "int" << "Error desconocido.";
}

void TestCrashReport::escapedErrorShowsTheReport()
{
    QFETCH(int, kind);
    Fixture f;
    f.continueAfterShowing();
    // state shows that work done before the throw survives. The failing action moves it from 1 to
    // 2, it is still 2 after Continue, and the next command sets it to 3.
    int state = 1;
    fail(f.thrower, [&] {
        state = 2;
        if (kind == 0)
            throw DatabaseError(QStringLiteral("No se ha podido leer la tabla Producto."), QStringLiteral("no such table"));
        if (kind == 1)
            throw std::runtime_error("vector demasiado largo");
        throw 42;
    });
    // Exactly one dialog run for each escaped error.
    QCOMPARE(f.shown.times, 1);
    QTEST(f.shown.className, "className");
    QTEST(f.shown.message, "message");
    QCOMPARE(f.shown.caption, QStringLiteral("Error"));
    QVERIFY(f.shown.canSend);
    QVERIFY(f.shown.canContinue);
    // "Continuar": the program goes on with its state as it was when the error happened.
    QCOMPARE(state, 2);
    // A command sent after Continue still runs and is counted, so the object and the event
    // delivery kept working.
    fail(f.thrower, [&] { state = 3; });
    QCOMPARE(state, 3);
    QCOMPARE(f.thrower.handled, 2);
    // Continue alone sends nothing, so no report is recorded as sent.
    QVERIFY(!f.handler.reportedBefore());
}

void TestCrashReport::errorsFromTimersAndSlotsAreCaught()
{
    Fixture f;
    f.continueAfterShowing();
    // Here the throw comes from a timer callback run by the event loop, not from sendEvent.
    // QTRY_COMPARE spins the loop until the dialog is recorded or its default timeout passes.
    QTimer::singleShot(0, &f.thrower, [] { throw Error(QStringLiteral("Fallo en un temporizador")); });
    QTRY_COMPARE(f.shown.times, 1);
    QCOMPARE(f.shown.message, QStringLiteral("Fallo en un temporizador"));
}

void TestCrashReport::refusalGoesToTheHelpBar()
{
    Fixture f;
    f.continueAfterShowing();
    // A Refusal is not a crash. Its text goes to the help bar and no dialog is shown.
    fail(f.thrower, [] { throw Refusal(QStringLiteral("El nombre no puede estar vacío.")); });
    QCOMPARE(f.shown.times, 0);
    QCOMPARE(f.rec.helpBar, QStringList{QStringLiteral("El nombre no puede estar vacío.")});
}

void TestCrashReport::invalidValueShowsTheWarning()
{
    Fixture f;
    f.continueAfterShowing();
    // The warning box shows fixed wording instead of the exception's own text. Main and detail are
    // joined so the check does not depend on how the wording is split between them.
    fail(f.thrower, [] { throw InvalidValue(QStringLiteral("«abc» no es un valor válido para Precio.")); });
    QCOMPARE(f.shown.times, 0);
    QCOMPARE(f.rec.boxes.size(), 1);
    QCOMPARE(f.rec.boxes.first().caption, QStringLiteral("Advertencia"));
    QCOMPARE(f.rec.boxes.first().main + f.rec.boxes.first().detail,
             QStringLiteral("El valor introducido en el campo no es correcto: corríjalo o pulse Esc para borrarlo."));
    QCOMPARE(f.rec.boxes.first().icon, BoxIcon::Warning);
}

void TestCrashReport::silentAbortShowsNothing()
{
    Fixture f;
    f.continueAfterShowing();
    // A SilentAbort ends the command without a dialog, a box or help bar text.
    fail(f.thrower, [] { throw SilentAbort(); });
    QCOMPARE(f.shown.times, 0);
    QVERIFY(f.rec.boxes.isEmpty());
    QVERIFY(f.rec.helpBar.isEmpty());
}

void TestCrashReport::programIdZeroDisablesSending()
{
    Fixture f;
    // The fixture keeps the default ID, which sendingTheReport sees posted as "3". Setting 0 still
    // shows the dialog but disables sending.
    f.handler.ProgramID = 0;
    f.continueAfterShowing();
    fail(f.thrower, [] { throw Error(QStringLiteral("Sin número de programa")); });
    QCOMPARE(f.shown.times, 1);
    QVERIFY(!f.shown.canSend);
}

void TestCrashReport::dialogPages()
{
    // Builds the dialog directly from a class name, a message and two flags. With both flags true,
    // the checks below expect an enabled send button and a visible terminate button.
    TfrmExcReport d(QStringLiteral("veltaro::Error"), QStringLiteral("Algo falló"), true, true);
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Error"));
    // A short message gives a first page 250 pixels high. The form page is 303 pixels high.
    QCOMPARE(d.height(), 250);
    QCOMPARE(d.classLabel()->palette().color(QPalette::WindowText), QColor(0x00, 0x5A, 0xCE));
    QCOMPARE(d.sendButton()->toolTip(), QStringLiteral("Debe estar conectado a Internet"));
    QVERIFY(d.continueButton()->isDefault());
    QVERIFY(d.terminateButton()->isVisible());
    // The first click on send only switches to the form page. The second click starts the send,
    // renames the window, disables the button and accepts the dialog.
    QTest::mouseClick(d.sendButton(), Qt::LeftButton);
    QVERIFY(d.onFormPage());
    QCOMPARE(d.windowTitle(), QStringLiteral("Formulario"));
    QCOMPARE(d.height(), 303);
    QVERIFY(!d.continueButton()->isVisible());
    QVERIFY(!d.terminateButton()->isVisible());
    QVERIFY(d.isVisible());
    QTest::mouseClick(d.sendButton(), Qt::LeftButton);
    QCOMPARE(d.windowTitle(), QStringLiteral("Enviando informe..."));
    QVERIFY(!d.sendButton()->isEnabled());
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // A long message makes the first page taller instead of cutting it.
    TfrmExcReport tall(QStringLiteral("std::runtime_error"), QStringLiteral("Una línea muy larga. ").repeated(60), true, true);
    tall.show();
    QVERIFY(tall.height() > 250);
}

void TestCrashReport::sendingTheReport()
{
    // A local fake HTTP service. Its recorded posts show what the handler actually sent.
    FakeService service;
    QVERIFY(service.start());
    Fixture f;
    ServiceSettings s;
    s.address = service.serviceUrl();
    // A 2000 ms connect limit bounds the wait if the fake service never accepts.
    s.connectTimeoutMs = 2000;
    f.app.setServiceSettings(s);
    f.handler.ProgramName = QStringLiteral("Qvo Veltaro");
    f.handler.AditionalText = QStringList{QStringLiteral("Plan: Qvo Moda.vtx")};
    // The hook plays the user: click send to reach the form, fill in name, email and description,
    // then click send again so the report goes out before the dialog returns.
    f.handler.runDialog = [&](TfrmExcReport &d) {
        f.record(d);
        QTest::mouseClick(d.sendButton(), Qt::LeftButton);
        d.nameBox()->setText(QStringLiteral("Ana Ruiz"));
        d.emailBox()->setText(QStringLiteral("ana@correo.es"));
        d.descriptionBox()->setPlainText(QStringLiteral("Guardaba el plan"));
        QTest::mouseClick(d.sendButton(), Qt::LeftButton);
        return d.result();
    };
    fail(f.thrower, [] { throw FileError(QStringLiteral("No se ha podido escribir el archivo.")); });
    const QList<HttpRequest> posts = service.posts();
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().field(QStringLiteral("function")), QStringLiteral("error"));
    QCOMPARE(posts.first().field(QStringLiteral("programID")), QStringLiteral("3"));
    QCOMPARE(posts.first().field(QStringLiteral("user")), QStringLiteral("Ana Ruiz"));
    QCOMPARE(posts.first().field(QStringLiteral("email")), QStringLiteral("ana@correo.es"));
    QCOMPARE(posts.first().field(QStringLiteral("comment")), QStringLiteral("Guardaba el plan"));
    // The report field is joined with CR LF: class name, message, a blank line, the additional
    // text lines, a blank line, then the machine facts from the fixture hook.
    QCOMPARE(posts.first().field(QStringLiteral("report")).split(QStringLiteral("\r\n")),
             QStringList({"veltaro::FileError", "No se ha podido escribir el archivo.", "", "Plan: Qvo Moda.vtx", "",
                          "Nombre del equipo: prueba"}));
    // The user agent carries the program name set above, followed by its version.
    QVERIFY(posts.first().headers.value("user-agent").startsWith("TQvoFeedback/1.0 (Qvo Veltaro "));
    QVERIFY(f.handler.lastSendResult());
    QVERIFY(f.handler.reportedBefore());
    // Whatever override cursor the handler set while sending must be gone once it returns.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestCrashReport::secondReportOffersTheNameAndEmailTypedBefore()
{
    Fixture f;
    // run counts dialog runs. The first run types a name and email and sends; the second only
    // records and continues.
    int run = 0;
    f.handler.runDialog = [&](TfrmExcReport &d) {
        f.record(d);
        if (++run == 1) {
            QTest::mouseClick(d.sendButton(), Qt::LeftButton);
            d.nameBox()->setText(QStringLiteral("Ana Ruiz"));
            d.emailBox()->setText(QStringLiteral("ana@correo.es"));
            QTest::mouseClick(d.sendButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(d.continueButton(), Qt::LeftButton);
        }
        return d.result();
    };
    fail(f.thrower, [] { throw Error(QStringLiteral("Primero")); });
    // The first dialog starts with an empty name, because the configuration folder is fresh and
    // nothing was typed before.
    QCOMPARE(f.shown.name, QString());
    // The service is not configured: sending fails, silently, and the user is not told.
    QVERIFY(!f.handler.lastSendResult());
    QVERIFY(f.rec.boxes.isEmpty());
    // The second dialog comes prefilled with what was typed in the first run, even though that
    // send failed.
    fail(f.thrower, [] { throw Error(QStringLiteral("Segundo")); });
    QCOMPARE(f.shown.times, 2);
    QCOMPARE(f.shown.name, QStringLiteral("Ana Ruiz"));
    QCOMPARE(f.shown.email, QStringLiteral("ana@correo.es"));
}

void TestCrashReport::terminateAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ended");
    // The data table holds ints, so each Answer is cast to int here and back to Answer where it is
    // used.
    QTest::newRow("no keeps the dialog") << int(Answer::No) << false;
    QTest::newRow("yes ends the program") << int(Answer::Yes) << true;
}

void TestCrashReport::terminateAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, ended);
    Fixture f;
    int ends = 0;
    f.handler.endProgram = [&] { ++ends; };
    // rec answers the confirmation box with this row's answer.
    f.rec.answer = Answer(answer);
    bool stillOpen = false;
    // The dialog is shown so that isVisible is meaningful after clicking terminate. It is then
    // rejected so the run ends in both rows.
    f.handler.runDialog = [&](TfrmExcReport &d) {
        d.show();
        QTest::mouseClick(d.terminateButton(), Qt::LeftButton);
        stillOpen = d.isVisible();
        d.reject();
        return d.result();
    };
    fail(f.thrower, [] { throw Error(QStringLiteral("Grave")); });
    QCOMPARE(f.rec.boxes.size(), 1);
    QCOMPARE(f.rec.boxes.first().caption, QStringLiteral("Terminar aplicación"));
    QCOMPARE(f.rec.boxes.first().main, QStringLiteral("¿Está seguro?"));
    QCOMPARE(f.rec.boxes.first().detail, QStringLiteral("Si cierra la aplicación ahora, perderá los datos no guardados."));
    // Yes calls endProgram exactly once; No never calls it.
    QCOMPARE(ends, ended ? 1 : 0);
    if (!ended)
        QVERIFY(stillOpen);
}

void TestCrashReport::errorWhileReportingGetsAPlainBox()
{
    Fixture f;
    // A second Thrower whose failure happens while the report dialog is still running, that is,
    // while the handler is already reporting an error.
    Thrower inner;
    f.handler.runDialog = [&](TfrmExcReport &d) {
        f.record(d);
        // This nested error does not open a second report. It comes out as a plain Error box with
        // the inner message as its detail.
        fail(inner, [] { throw Error(QStringLiteral("Fallo dentro del informe")); });
        d.reject();
        return d.result();
    };
    fail(f.thrower, [] { throw Error(QStringLiteral("Fallo original")); });
    QCOMPARE(f.shown.times, 1);
    QCOMPARE(f.rec.boxes.size(), 1);
    QCOMPARE(f.rec.boxes.first().caption, QStringLiteral("Error"));
    QCOMPARE(f.rec.boxes.first().detail, QStringLiteral("Fallo dentro del informe"));
    // The handler is back in charge afterwards.
    f.continueAfterShowing();
    fail(f.thrower, [] { throw Error(QStringLiteral("Otro")); });
    QCOMPARE(f.shown.times, 2);
}

void TestCrashReport::machineFacts()
{
    // Builds a fake proc tree and version folder in a temporary directory, so machineReport reads
    // known files instead of the host's.
    QTemporaryDir root;
    // Parent folders are created first because QFile::open does not create them. QVERIFY inside
    // the lambda returns only from the lambda.
    auto write = [&](const QString &rel, const QByteArray &data) {
        QDir().mkpath(QFileInfo(root.filePath(rel)).absolutePath());
        QFile file(root.filePath(rel));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    // Two processors at 2400 and 800 MHz. The report is expected to read 2.4 GHz, which is 2400
    // divided by 1000.
    write(QStringLiteral("proc/cpuinfo"), "processor\t: 0\ncpu MHz\t\t: 2400.000\nprocessor\t: 1\ncpu MHz\t\t: 800.000\n");
    // 16384000 kB / 1024 = 16000 Mb total, and MemAvailable 8192000 kB / 1024 = 8000 Mb free.
    // MemFree is not the value shown as free.
    write(QStringLiteral("proc/meminfo"), "MemTotal:       16384000 kB\nMemFree:  100 kB\nMemAvailable:    8192000 kB\n");
    // Arguments are NUL-separated. The explicit lengths keep the embedded NULs, which a plain C
    // string literal would cut off. Only the base name of the first argument is expected in the
    // list, for example "/sbin/init" gives "init".
    write(QStringLiteral("proc/1/cmdline"), QByteArray("/sbin/init\0splash\0", 18));
    // An empty command line is left out of the process list.
    write(QStringLiteral("proc/2/cmdline"), QByteArray());  // a kernel thread
    write(QStringLiteral("proc/35/cmdline"), QByteArray("/usr/bin/veltaro\0Qvo Moda.vtx\0", 31));
    // The Word line is read from this version file and should show 7.4.
    write(QStringLiteral("office/versionrc"), "[Version]\nProductVersion=7.4\n");
    MachineSources src;
    src.procRoot = root.filePath(QStringLiteral("proc"));
    // This folder is never created, yet the speed line is still expected from cpuinfo.
    src.sysCpuRoot = root.filePath(QStringLiteral("sys"));
    src.officeFolders = {root.filePath(QStringLiteral("office"))};
    // With no programs to probe, only the folder's version file supplies the Word version.
    src.officePrograms = {};
    const QStringList lines = machineReport(src);
    const Country c = buildCountry();
    // Expected numbers are formatted with the same country and two decimals, so the test does not
    // depend on the decimal separator.
    QVERIFY(lines.contains(QStringLiteral("Velocidad de la CPU: %1 GHz").arg(formatNumber(2.4, c, 2))));
    QVERIFY(lines.contains(QStringLiteral("Memoria: %1 Mb (libre: %2 Mb)").arg(formatNumber(16000, c, 2), formatNumber(8000, c, 2))));
    QVERIFY(lines.contains(QStringLiteral("Versión de Word: 7.4")));
    // Exactly one line starts with "SQLite 3.", whatever minor version follows it.
    QVERIFY(lines.filter(QStringLiteral("Versión de ADO: SQLite 3.")).size() == 1);
    const qsizetype procs = lines.indexOf(QStringLiteral("Lista de procesos corriendo:"));
    // The process list is the last section. Everything after its heading is a process name, in
    // folder order 1 then 35, with folder 2 skipped.
    QCOMPARE(lines.mid(procs + 1), QStringList({"init", "veltaro"}));
    // A blank line separates the process list from the section before it.
    QCOMPARE(lines.at(procs - 1), QString());
    // The captions, in their order.
    QStringList captions;
    // The first eight lines have the form "caption: value"; the text before the first colon is the
    // caption.
    for (const QString &l : lines.mid(0, 8))
        captions << l.section(QLatin1Char(':'), 0, 0);
    QCOMPARE(captions, QStringList({"Nombre del equipo", "Velocidad de la CPU", "Sistema operativo", "Versión de ADO",
                                    "Versión de Word", "Memoria", "Disco duro", "Resolución pantalla"}));
    // After the eight captions comes a blank line, then the printers heading at index 9.
    QCOMPARE(lines.at(8), QString());
    QCOMPARE(lines.at(9), QStringLiteral("Impresoras instaladas:"));
}

void TestCrashReport::unreadableMachineFactsSayNoDetectado()
{
    MachineSources src;
    // Every source points to a missing path, so every reader fails.
    src.procRoot = m_home.filePath(QStringLiteral("no-existe"));
    src.sysCpuRoot = m_home.filePath(QStringLiteral("no-existe"));
    src.officeFolders = {m_home.filePath(QStringLiteral("no-existe"))};
    src.officePrograms = {};
    const QStringList lines = machineReport(src);
    QVERIFY(lines.contains(QStringLiteral("Velocidad de la CPU: No detectado")));
    QVERIFY(lines.contains(QStringLiteral("Memoria: No detectado")));
    QVERIFY(lines.contains(QStringLiteral("Versión de Word: No instalado")));
    // The process list falls back to a single "No detectado" line, which is then the last line of
    // the report.
    QCOMPARE(lines.last(), QStringLiteral("No detectado"));
}

void TestCrashReport::terminateReportsAndRemovesTheWorkingCopy()
{
    // The child writes here what its dialog showed. m_home outlives the child, so the file can be
    // read afterwards.
    const QString out = m_home.filePath(QStringLiteral("terminate.txt"));
    QProcess child;
    // Forwards the child's stderr so its messages appear in this test's output.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Reruns this same executable with the flag and the output path. main routes that call to
    // terminateChild.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--terminar"), out});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // The child must exit normally with EXIT_FAILURE. It must not die from the abort signal that
    // the default std::terminate raises.
    QCOMPARE(child.exitCode(), EXIT_FAILURE);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("std::logic_error"));
    QCOMPARE(lines.value(1), QStringLiteral("estado imposible"));
    // On this path the dialog hides Continue, because the program cannot go on.
    QCOMPARE(lines.value(2), QStringLiteral("sin Continuar"));
    const QString workFolder = lines.value(3);
    QVERIFY(!workFolder.isEmpty());
    // The plan's working folder must be gone after the end; its path is printed if it still
    // exists.
    QVERIFY2(!QFileInfo::exists(workFolder), qPrintable(workFolder));
}

namespace {

// A separate function, so that the throw has to pass through a noexcept frame on its way out.
void throwsLogicError()
{
    throw std::logic_error("estado imposible");
}

// An exception that reaches a noexcept boundary ends the program through std::terminate.
void throwsThroughNoexcept() noexcept
{
    // When the logic_error reaches this noexcept frame, std::terminate is called instead of
    // unwinding further.
    throwsLogicError();
}

// The child of terminateReportsAndRemovesTheWorkingCopy: a plan open, then an error that
// ends the program. The report dialog writes what it showed; the default end follows.
int terminateChild(int argc, char **argv)
{
    // The child uses a plain TApplication because it runs no tests. argv[2] exists thanks to
    // main's argc > 2 check.
    TApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[2]);
    TQvoApp qvo;
    RecordingMessages rec;
    qvo.GetMessages().setBoxes(&rec);
    qvo.setServiceSettings(ServiceSettings{});
    // Opening a new plan creates a working copy on disk. If that fails, the child exits with code
    // 3, which the parent rejects as the wrong exit code.
    TestPlan plan;
    if (!plan.newPlan())
        return 3;
    // The folder of the working file is taken before the error, so the parent can check afterwards
    // that it was removed.
    const QString workFolder = QFileInfo(plan.file->WorkFileName()).absolutePath();
    TExceptionHnd handler(qvo);
    // Empty facts keep the child's report short and quick.
    handler.machineFacts = [] { return QStringList(); };
    // Writes the class, the message, whether Continue is visible and the work folder, one per
    // line, matching the parent's reads at indexes 0 to 3. It returns Rejected without ever
    // showing the dialog.
    handler.runDialog = [&](TfrmExcReport &d) {
        QFile f(out);
        if (f.open(QIODevice::WriteOnly)) {
            f.write((d.classLabel()->text() + QLatin1Char('\n') + d.messageLabel()->text() + QLatin1Char('\n')).toUtf8());
            f.write(d.continueButton()->isVisibleTo(&d) ? "con Continuar\n" : "sin Continuar\n");
            f.write(workFolder.toUtf8() + '\n');
        }
        return int(QDialog::Rejected);
    };
    // A zero timer defers the throw into app.exec(), so it happens on the running event loop with
    // the handler already set up.
    QTimer::singleShot(0, [] { throwsThroughNoexcept(); });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before any application object exists, so the child can build its own. argc > 2
    // guarantees that argv[2] is present.
    if (argc > 2 && qstrcmp(argv[1], "--terminar") == 0)
        return terminateChild(argc, argv);
    TApplication app(argc, argv);
    TestCrashReport test;
    // Lets QFINDTESTDATA find files relative to this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashreport.moc"
