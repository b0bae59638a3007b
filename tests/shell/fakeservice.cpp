/*
 * A small HTTP/1.1 server on the loopback address that tests use in place of a real web service.
 * incomingConnection wraps each accepted descriptor in a plain or TLS socket. readFrom gathers
 * that socket's bytes in m_buffers until a whole request has arrived, records it in requests and
 * asks answer for a reply, which goes out with Connection: close before the socket is
 * disconnected. useTls has to be called before clients connect, because both incomingConnection
 * and baseUrl look at m_cert when they run.
 */
#include "fakeservice.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

namespace veltaro::test {

// Splits the body on '&' and skips empty pieces; a piece with no '=' becomes a name with an empty
// value. '+' is turned into a space before percent-decoding, so an encoded %2B still comes out as
// '+'. For example, "a=1+2&&b" gives ("a", "1 2") and ("b", "").
QList<QPair<QString, QString>> HttpRequest::form() const
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
    }
    return fields;
}

// Returns the first field with this name. A missing field and an empty one both give an empty
// string.
QString HttpRequest::field(const QString &name) const
{
    for (const auto &f : form())
        if (f.first == name)
            return f.second;
    return {};
}

FakeService::FakeService(QObject *parent) : QTcpServer(parent)
{
}

void FakeService::useTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_cert = certificate;
    m_key = key;
}

bool FakeService::start()
{
    // Port 0 lets the system pick a free port, which serverPort() then reports for baseUrl.
    return listen(QHostAddress::LocalHost, 0);
}

QString FakeService::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_cert ? QStringLiteral("https") : QStringLiteral("http")).arg(serverPort());
}

QList<HttpRequest> FakeService::posts() const
{
    QList<HttpRequest> out;
    for (const HttpRequest &r : requests)
        if (r.method == "POST")
            out << r;
    return out;
}

void FakeService::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_cert) {
        auto *ssl = new QSslSocket(this);
        // If the descriptor cannot be adopted, the socket is deleted and the connection is dropped
        // without an answer.
        if (!ssl->setSocketDescriptor(descriptor)) {
            delete ssl;
            return;
        }
        ssl->setLocalCertificate(*m_cert);
        ssl->setPrivateKey(m_key);
        // Starts the TLS handshake as the server; QSslSocket then emits readyRead only for
        // decrypted data, so readFrom works the same for both kinds of socket.
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
    }
    // Sockets are children of the server. On disconnect the pending buffer is dropped and the
    // socket is deleted later, because it may still be inside one of its own signals.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_buffers.remove(socket);
        socket->deleteLater();
    });
}

void FakeService::readFrom(QTcpSocket *socket)
{
    // operator[] creates an empty buffer the first time a socket sends data.
    QByteArray &buf = m_buffers[socket];
    buf += socket->readAll();
    const qsizetype end = buf.indexOf("\r\n\r\n");
    // Headers are not complete yet; the bytes stay buffered for the next readyRead.
    if (end < 0)
        return;
    HttpRequest req;
    // Splitting on '\n' and trimming each line also strips the '\r' of CRLF line ends.
    const QList<QByteArray> lines = buf.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray l = lines.at(i).trimmed();
        const qsizetype colon = l.indexOf(':');
        if (colon > 0)
            req.headers.insert(l.left(colon).trimmed().toLower(), l.mid(colon + 1).trimmed());
    }
    // A missing Content-Length counts as 0. For example, with headers ending at 100 and a length
    // of 20, at least 124 bytes must be buffered before the request is handled.
    const qsizetype length = req.headers.value("content-length", "0").toLongLong();
    if (buf.size() < end + 4 + length)
        return;
    req.body = buf.mid(end + 4, length);
    // The buffer is cleared after one request; each connection gets a single reply, since the
    // socket is closed afterwards.
    buf.clear();
    requests << req;
    const HttpResponse resp = answer(req);
    // A hanging reply is still recorded in requests, but nothing is written and the socket stays
    // open, so the client runs into its own timeout.
    if (resp.hang)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + (resp.status < 400 ? " OK" : " Error") + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Length: " + QByteArray::number(resp.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += resp.body;
    socket->write(out);
    socket->disconnectFromHost();
}

HttpResponse FakeService::answer(const HttpRequest &req)
{
    // A test's override is asked first; when it returns nullopt, the built-in answers below apply.
    if (override)
        if (std::optional<HttpResponse> r = override(req))
            return *r;
    // The query string is dropped before the path is matched.
    const QByteArray path = req.path.split('?').value(0);
    if (path == "/receive.php") {
        if (req.method == "GET")
            return seedReply ? *seedReply : HttpResponse{200, seed, false};
        const QString function = req.field(QStringLiteral("function"));
        // Replies stored by function take precedence over the built-in ones. Any function that
        // neither covers gets a 400.
        if (replies.contains(function))
            return replies.value(function);
        if (function == QLatin1String("geturl"))
            return {200, "https://www.veltaro.es/" + req.field(QStringLiteral("name")).toUtf8(), false};
        if (function == QLatin1String("comment") || function == QLatin1String("error"))
            return {200, "OK", false};
        if (function == QLatin1String("version"))
            return {200, "", false};
        return {400, "ERROR", false};
    }
    if (files.contains(path))
        return files.value(path);
    return {404, "No encontrado", false};
}

bool LoopbackCertificate::make(const QString &folder)
{
    const QString keyFile = QDir(folder).filePath(QStringLiteral("key.pem"));
    const QString certFile = QDir(folder).filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certFile,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return false;
    QFile k(keyFile);
    QFile c(certFile);
    if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly))
        return false;
    key = QSslKey(k.readAll(), QSsl::Rsa);
    const QList<QSslCertificate> certs = QSslCertificate::fromData(c.readAll());
    if (certs.isEmpty() || key.isNull())
        return false;
    certificate = certs.first();
    return true;
}

// Adds the certificate to the process-wide default TLS configuration, so connections made
// afterwards with the default configuration accept the loopback server.
void LoopbackCertificate::trust() const
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(conf);
}

} // namespace veltaro::test
