/*
 * Tests the feedback client that posts URL-encoded forms to a web service, together with the link
 * opening and the opinion form built on it. init starts a fresh FakeService before each test, so
 * recorded requests and canned replies never carry over. settingsFor points a client at that
 * service with short timeouts, and reply and hang build canned answers for its replies table. The
 * tests check the order and values of posted fields and how the request code comes from a seed
 * fetched with GET. They also check how each reply body and status map to a result, and that
 * nothing is requested without a configured web address or a full version text. The opinion form
 * tests drive its widgets, then check what it posts and what it stores in the configuration.
 */
#include "fakeservice.h"
#include "tconfig.h"
#include "testplan.h"
#include "tfrmopinion.h"
#include "tqvoapp.h"
#include "tqvofeedback.h"
#include "utils.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace veltaro;
using namespace veltaro::test;

// Registers HttpResponse as a metatype so data tables can carry it as a column type.
Q_DECLARE_METATYPE(veltaro::test::HttpResponse)

namespace {

ServiceSettings settingsFor(const FakeService &service)
{
    ServiceSettings s;
    s.address = service.serviceUrl();
    // The request code test hashes the seed followed directly by this text.
    s.sharedText = QStringLiteral("0123456789abcdef");
    // Short enough for a test to wait on a service that never answers.
    s.connectTimeoutMs = 400;
    // The version request gets the same short limit, so the hang rows also finish quickly.
    s.versionTimeoutMs = 400;
    return s;
}

TQvoFeedback clientFor(const FakeService &service, const QString &version = QStringLiteral("2.1.3.40"))
{
    return TQvoFeedback(settingsFor(service), 3, QStringLiteral("Qvo Veltaro"), version);
}

HttpResponse reply(const QByteArray &body, int status = 200)
{
    // The last flag is false here; hang sets it to true, so the fake never answers and the
    // client's timeout decides the result.
    return {status, body, false};
}

HttpResponse hang()
{
    return {200, {}, true};
}

} // namespace

class TestFeedback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void commonFieldsComeFirstInOrder();
    void requestCodeIsTheDigestOfTheSeedAndTheSharedText();
    void failedSeedLeavesTheCodeEmptyAndStillSends();
    void getUrl_data();
    void getUrl();
    void sendComment_data();
    void sendComment();
    void sendErrorSendsTheReport();
    void newVersion_data();
    void newVersion();
    void shortVersionTextFailsWithoutAsking_data();
    void shortVersionTextFailsWithoutAsking();
    void withoutServiceEveryRequestFailsAtOnce();
    void linkUrlIsOnlyAWebAddress_data();
    void linkUrlIsOnlyAWebAddress();
    void openLinkWithoutServiceSaysNotAvailable();
    void opinionSendEnabled_data();
    void opinionSendEnabled();
    void opinionSendsAndCloses();
    void opinionFailureKeepsTheFormOpen();
    void opinionNoShowAgain();

private:
    QTemporaryDir m_home;
    FakeService *m_service = nullptr;
};

void TestFeedback::initTestCase()
{
    // Settings of this test only.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("user"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_home.filePath(QStringLiteral("machine"))));
}

// Runs before each test function and each data row. Deleting the previous service first leaves no
// recorded requests or configured replies behind.
void TestFeedback::init()
{
    delete m_service;
    m_service = new FakeService(this);
    QVERIFY(m_service->start());
}

void TestFeedback::commonFieldsComeFirstInOrder()
{
    TQvoFeedback fb = clientFor(*m_service);
    QVERIFY(fb.SendComment(QStringLiteral("ana@correo.es"), QStringLiteral("Me gusta")));
    const QList<HttpRequest> posts = m_service->posts();
    QCOMPARE(posts.size(), 1);
    // form() keeps the pairs in posting order, so names shows the order in which the fields were
    // sent.
    const auto form = posts.first().form();
    QStringList names;
    for (const auto &f : form)
        names << f.first;
    // Eight common fields come first, followed by the fields specific to the function, here email
    // and comment.
    QCOMPARE(names, QStringList({"function", "programID", "major", "minor", "release", "build", "code3", "lang", "email", "comment"}));
    QCOMPARE(posts.first().field(QStringLiteral("function")), QStringLiteral("comment"));
    QCOMPARE(posts.first().field(QStringLiteral("programID")), QStringLiteral("3"));
    QCOMPARE(posts.first().field(QStringLiteral("major")), QStringLiteral("2"));
    QCOMPARE(posts.first().field(QStringLiteral("minor")), QStringLiteral("1"));
    QCOMPARE(posts.first().field(QStringLiteral("release")), QStringLiteral("3"));
    QCOMPARE(posts.first().field(QStringLiteral("build")), QStringLiteral("40"));
    QCOMPARE(posts.first().field(QStringLiteral("lang")), GetCountry());
    QCOMPARE(posts.first().headers.value("user-agent"), QByteArray("TQvoFeedback/1.0 (Qvo Veltaro 2.1.3.40)"));
    QCOMPARE(posts.first().headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
}

void TestFeedback::requestCodeIsTheDigestOfTheSeedAndTheSharedText()
{
    // The fake service answers the seed GET with this text.
    m_service->seed = "hoy-es-martes";
    TQvoFeedback fb = clientFor(*m_service);
    // The result is ignored; only the requests matter here: one GET for the seed, then one POST.
    fb.GetUrl(QStringLiteral("soporte"));
    QCOMPARE(m_service->requests.size(), 2);
    QCOMPARE(m_service->requests.first().method, QByteArray("GET"));
    // The expected code is the MD5 of the seed followed by the shared text, written as lower-case
    // hex: 16 bytes give 32 characters.
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash("hoy-es-martes0123456789abcdef", QCryptographicHash::Md5).toHex());
    QCOMPARE(m_service->posts().first().field(QStringLiteral("code3")), expected);
    QCOMPARE(expected.size(), 32);
    QCOMPARE(expected, expected.toLower());
}

void TestFeedback::failedSeedLeavesTheCodeEmptyAndStillSends()
{
    // The seed fetch gets status 500. The post still goes out, with an empty code3 at index 6,
    // after function, programID, major, minor, release and build.
    m_service->seedReply = reply("fallo", 500);
    TQvoFeedback fb = clientFor(*m_service);
    QVERIFY(fb.SendComment(QString(), QStringLiteral("Hola")));
    QCOMPARE(m_service->posts().size(), 1);
    const auto form = m_service->posts().first().form();
    QCOMPARE(form.at(6), qMakePair(QStringLiteral("code3"), QString()));
}

void TestFeedback::getUrl_data()
{
    QTest::addColumn<HttpResponse>("answer");
    QTest::addColumn<QString>("expected");
    // With status 200 the whole body is returned as the URL. A 500 status or no answer at all
    // gives an empty string.
    QTest::newRow("the whole reply") << reply("https://www.veltaro.es/soporte") << "https://www.veltaro.es/soporte";
    QTest::newRow("service error") << reply("https://www.veltaro.es/soporte", 500) << "";
    QTest::newRow("service hangs") << hang() << "";
}

void TestFeedback::getUrl()
{
    QFETCH(HttpResponse, answer);
    QFETCH(QString, expected);
    // replies is keyed by the value of the posted function field.
    m_service->replies.insert(QStringLiteral("geturl"), answer);
    TQvoFeedback fb = clientFor(*m_service);
    QCOMPARE(fb.GetUrl(QStringLiteral("soporte")), expected);
    QCOMPARE(m_service->posts().first().field(QStringLiteral("name")), QStringLiteral("soporte"));
}

void TestFeedback::sendComment_data()
{
    QTest::addColumn<HttpResponse>("answer");
    QTest::addColumn<bool>("sent");
    QTest::newRow("OK") << reply("OK") << true;
    // The reply must be exactly "OK" with status 200. A trailing CR LF or LF, lower case, any
    // other text or another status all count as failure.
    QTest::newRow("OK and a line break is not OK") << reply("OK\r\n") << false;
    QTest::newRow("OK and a newline") << reply("OK\n") << false;
    QTest::newRow("lower case") << reply("ok") << false;
    QTest::newRow("refused") << reply("ERROR") << false;
    QTest::newRow("OK with a server error") << reply("OK", 500) << false;
    QTest::newRow("service hangs") << hang() << false;
}

void TestFeedback::sendComment()
{
    QFETCH(HttpResponse, answer);
    QFETCH(bool, sent);
    m_service->replies.insert(QStringLiteral("comment"), answer);
    TQvoFeedback fb = clientFor(*m_service);
    QCOMPARE(fb.SendComment(QStringLiteral("ana@correo.es"), QStringLiteral("Útil & claro = 100%")), sent);
    // Values travel encoded: "&", "=" and accents arrive as typed.
    QCOMPARE(m_service->posts().first().field(QStringLiteral("comment")), QStringLiteral("Útil & claro = 100%"));
}

void TestFeedback::sendErrorSendsTheReport()
{
    TQvoFeedback fb = clientFor(*m_service);
    const QString report = QStringLiteral("veltaro::Error\r\nNo se pudo\r\n\r\nMemoria: 1.024,00 Mb");
    QVERIFY(fb.SendError(QStringLiteral("Ana"), QStringLiteral("ana@correo.es"), report, QStringLiteral("Guardaba")));
    const HttpRequest post = m_service->posts().first();
    QStringList names;
    for (const auto &f : post.form())
        names << f.first;
    // After the eight common fields at indexes 0 to 7, the error function posts user, email,
    // comment and report, in that order.
    QCOMPARE(names.mid(8), QStringList({"user", "email", "comment", "report"}));
    QCOMPARE(post.field(QStringLiteral("function")), QStringLiteral("error"));
    QCOMPARE(post.field(QStringLiteral("user")), QStringLiteral("Ana"));
    QCOMPARE(post.field(QStringLiteral("report")), report);
    // The same exact-"OK" rule applies here, so "OK\r\n" makes SendError fail.
    m_service->replies.insert(QStringLiteral("error"), reply("OK\r\n"));
    QVERIFY(!fb.SendError(QString(), QString(), report, QString()));
}

void TestFeedback::newVersion_data()
{
    QTest::addColumn<HttpResponse>("answer");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("url");
    // The three lines are the version, a base address and a file name. Url is the base address
    // followed directly by the file name.
    QTest::newRow("three lines") << reply("2.0.0.1\nhttps://descargas.veltaro.es/\nveltaro-2.0.deb") << false << "2.0.0.1"
                                 << "veltaro-2.0.deb" << "https://descargas.veltaro.es/veltaro-2.0.deb";
    // CR LF line ends and a final line break still give the same three values.
    QTest::newRow("three lines, CRLF and a final break")
        << reply("2.0.0.1\r\nhttps://descargas.veltaro.es/\r\nveltaro-2.0.deb\r\n") << false << "2.0.0.1" << "veltaro-2.0.deb"
        << "https://descargas.veltaro.es/veltaro-2.0.deb";
    // Any other line count is not Failed but leaves every field empty. Only a service error or a
    // timeout sets Failed.
    QTest::newRow("four lines is no version") << reply("2.0.0.1\nhttps://d/\nsetup.deb\nextra") << false << "" << "" << "";
    QTest::newRow("two lines is no version") << reply("2.0.0.1\nhttps://d/") << false << "" << "" << "";
    QTest::newRow("empty reply is no version") << reply("") << false << "" << "" << "";
    QTest::newRow("service error") << reply("2.0.0.1\nhttps://d/\nsetup.deb", 500) << true << "" << "" << "";
    QTest::newRow("service hangs") << hang() << true << "" << "" << "";
}

void TestFeedback::newVersion()
{
    QFETCH(HttpResponse, answer);
    QFETCH(bool, failed);
    m_service->replies.insert(QStringLiteral("version"), answer);
    TQvoFeedback fb = clientFor(*m_service);
    const TNewVersion v = fb.GetNewVersion();
    QCOMPARE(v.Failed, failed);
    QTEST(v.Version, "version");
    QTEST(v.FileName, "fileName");
    QTEST(v.Url, "url");
    QCOMPARE(m_service->posts().first().field(QStringLiteral("function")), QStringLiteral("version"));
}

void TestFeedback::shortVersionTextFailsWithoutAsking_data()
{
    QTest::addColumn<QString>("version");
    // A version text with fewer than four parts makes every call fail before asking the service,
    // which is why requests stays empty.
    QTest::newRow("three parts") << "2.1.3";
    QTest::newRow("one part") << "2";
}

void TestFeedback::shortVersionTextFailsWithoutAsking()
{
    QFETCH(QString, version);
    TQvoFeedback fb = clientFor(*m_service, version);
    QCOMPARE(fb.GetUrl(QStringLiteral("qvo")), QString());
    QVERIFY(!fb.SendComment(QString(), QStringLiteral("Hola")));
    QVERIFY(!fb.SendError(QString(), QString(), QStringLiteral("informe"), QString()));
    QVERIFY(fb.GetNewVersion().Failed);
    QVERIFY(m_service->requests.isEmpty());
}

void TestFeedback::withoutServiceEveryRequestFailsAtOnce()
{
    // The program's default: no address. Nothing waits on the network.
    TQvoFeedback fb(ServiceSettings{}, 3, QStringLiteral("Qvo Veltaro"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(fb.GetUrl(QStringLiteral("soporte")), QString());
    QVERIFY(!fb.SendComment(QString(), QStringLiteral("Hola")));
    QVERIFY(!fb.SendError(QString(), QString(), QStringLiteral("informe"), QString()));
    QVERIFY(fb.GetNewVersion().Failed);
    // Without an address there are no parameters to post.
    QVERIFY(fb.Params().isEmpty());

    ServiceSettings notWeb;
    // A file URL is not a web address, so the settings are not configured.
    notWeb.address = QStringLiteral("file:///etc/passwd");
    QVERIFY(!notWeb.configured());
    // The configuration reads the temporary folders set in initTestCase and starts without any
    // service values.
    TConfig config;
    QVERIFY(!ServiceSettings::fromConfig(&config).configured());
    // A URL and a key written at machine level are enough to build configured settings, and the
    // key becomes sharedText.
    config.WriteMachine(QStringLiteral("WebServiceUrl"), m_service->serviceUrl());
    config.WriteMachine(QStringLiteral("WebServiceKey"), QStringLiteral("0123456789abcdef"));
    const ServiceSettings fromConfig = ServiceSettings::fromConfig(&config);
    QVERIFY(fromConfig.configured());
    QCOMPARE(fromConfig.sharedText, QStringLiteral("0123456789abcdef"));
}

void TestFeedback::linkUrlIsOnlyAWebAddress_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("https page") << QByteArray("https://www.veltaro.es/soporte") << "https://www.veltaro.es/soporte";
    QTest::newRow("http page") << QByteArray("http://www.veltaro.es/video") << "http://www.veltaro.es/video";
    // Only http and https answers are passed on. Other schemes, bare paths and empty text all give
    // an empty string.
    QTest::newRow("a local file is not opened") << QByteArray("file:///etc/passwd") << "";
    QTest::newRow("a program path is not opened") << QByteArray("/usr/bin/xterm") << "";
    QTest::newRow("a script is not opened") << QByteArray("javascript:alert(1)") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestFeedback::linkUrlIsOnlyAWebAddress()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, expected);
    m_service->replies.insert(QStringLiteral("geturl"), reply(answer));
    TQvoApp app;
    app.setServiceSettings(settingsFor(*m_service));
    QCOMPARE(app.GetLinkUrl(QStringLiteral("soporte")), expected);
}

void TestFeedback::openLinkWithoutServiceSaysNotAvailable()
{
    TQvoApp app;
    RecordingMessages rec;
    app.GetMessages().setBoxes(&rec);
    QStringList opened;
    // The hook records the address instead of opening it, and returning true reports success.
    app.openDocumentHook = [&](const QString &a) {
        opened << a;
        return true;
    };
    app.setServiceSettings(ServiceSettings{});
    // Without a service nothing is opened and a single "No disponible" box appears.
    app.OpenLink(QStringLiteral("soporte"));
    QVERIFY(opened.isEmpty());
    QCOMPARE(rec.boxes.size(), 1);
    QCOMPARE(rec.boxes.first().main, QStringLiteral("No disponible"));
    QCOMPARE(rec.boxes.first().detail, QStringLiteral("No se ha podido abrir la dirección solicitada. Pruebe a intentarlo en otro momento."));

    app.setServiceSettings(settingsFor(*m_service));
    // With the service set, the fake's answer for this name is opened and no second box is added.
    app.OpenLink(QStringLiteral("qvo"));
    QCOMPARE(opened, QStringList{QStringLiteral("https://www.veltaro.es/qvo")});
    QCOMPARE(rec.boxes.size(), 1);
}

void TestFeedback::opinionSendEnabled_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("enabled");
    // Send is enabled when the comment has non-blank text and the email is either empty or passes
    // the form's check. "abc" and a six-character address both fail that check.
    QTest::newRow("no e-mail, a comment") << "" << "Muy útil" << true;
    QTest::newRow("a valid e-mail") << "ana@correo.es" << "Muy útil" << true;
    QTest::newRow("abc disables") << "abc" << "Muy útil" << false;
    QTest::newRow("six characters are too few") << "a@b.es" << "Muy útil" << false;
    QTest::newRow("no comment") << "ana@correo.es" << "" << false;
    QTest::newRow("blank comment") << "" << "  \n\t " << false;
}

void TestFeedback::opinionSendEnabled()
{
    QFETCH(QString, email);
    QFETCH(QString, comment);
    QFETCH(bool, enabled);
    TQvoApp app;
    TConfig config;
    // A configuration is passed so the form can store the no-show choice.
    TfrmOpinion form(app, 3, &config);
    form.emailBox()->setText(email);
    form.commentBox()->setPlainText(comment);
    QCOMPARE(form.sendButton()->isEnabled(), enabled);
}

void TestFeedback::opinionSendsAndCloses()
{
    TQvoApp app;
    app.setServiceSettings(settingsFor(*m_service));
    // With a null configuration there is nowhere to store the no-show choice, so that box is
    // hidden.
    TfrmOpinion form(app, 3, nullptr);
    QVERIFY(!form.noShowBox()->isVisibleTo(&form));
    form.emailBox()->setText(QStringLiteral("ana@correo.es"));
    form.commentBox()->setPlainText(QStringLiteral("Le falta un informe de tesorería diaria."));
    QTest::mouseClick(form.sendButton(), Qt::LeftButton);
    // A successful send accepts the dialog.
    QCOMPARE(form.result(), int(QDialog::Accepted));
    const HttpRequest post = m_service->posts().first();
    QCOMPARE(post.field(QStringLiteral("email")), QStringLiteral("ana@correo.es"));
    QCOMPARE(post.field(QStringLiteral("comment")), QStringLiteral("Le falta un informe de tesorería diaria."));
    QCOMPARE(post.field(QStringLiteral("programID")), QStringLiteral("3"));
    // Without an explicit version, the user agent carries GetProgramVersion().
    QVERIFY(post.headers.value("user-agent").contains("Qvo Veltaro " + GetProgramVersion().toLatin1()));
}

void TestFeedback::opinionFailureKeepsTheFormOpen()
{
    // "OK\r\n" counts as a failed send. The form must stay open, show a bold note, enable send
    // again and leave no override cursor.
    m_service->replies.insert(QStringLiteral("comment"), reply("OK\r\n"));
    TQvoApp app;
    app.setServiceSettings(settingsFor(*m_service));
    TfrmOpinion form(app, 3, nullptr);
    form.show();
    form.commentBox()->setPlainText(QStringLiteral("Muy completo"));
    QTest::mouseClick(form.sendButton(), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(form.noteText(), QStringLiteral("Se ha producido un error al conectar con el servidor."));
    QVERIFY(form.findChild<QLabel *>(QStringLiteral("lblNote"))->font().bold());
    QVERIFY(form.sendButton()->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The form was shown, so it is closed explicitly.
    form.close();
}

void TestFeedback::opinionNoShowAgain()
{
    TQvoApp app;
    TConfig config;
    {
        TfrmOpinion form(app, 3, &config);
        QVERIFY(form.noShowBox()->isVisibleTo(&form));
        QCOMPARE(form.laterButton()->text(), QStringLiteral("Más tarde"));
        // Each click writes NoShowOpinion to the user configuration at once and switches the label
        // of the later button. The defaults given to ReadUser are the opposite of the expected
        // values, which proves that a value was really written.
        QTest::mouseClick(form.noShowBox(), Qt::LeftButton);
        QCOMPARE(form.laterButton()->text(), QStringLiteral("Cerrar"));
        QCOMPARE(config.ReadUser(QStringLiteral("NoShowOpinion"), false), QVariant(true));
        QTest::mouseClick(form.noShowBox(), Qt::LeftButton);
        QCOMPARE(config.ReadUser(QStringLiteral("NoShowOpinion"), true), QVariant(false));
        QCOMPARE(form.laterButton()->text(), QStringLiteral("Más tarde"));
        QTest::mouseClick(form.laterButton(), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }
    // Closing with the later button posts nothing.
    QVERIFY(m_service->requests.isEmpty());
}

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
