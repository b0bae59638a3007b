#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <optional>

class QTcpSocket;

namespace veltaro::test {

struct HttpRequest
{
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    // The fields of a URL-encoded form body, in order.
    QList<QPair<QString, QString>> form() const;
    QString field(const QString &name) const;
};

struct HttpResponse
{
    int status = 200;
    QByteArray body;
    // Accept the request and never answer.
    bool hang = false;
};

// The maker's web service as the tests need it, on the loopback address: a plain GET of the
// service path answers the seed text; a form posted to it answers by its "function" field
// ("geturl", "comment", "error", "version"); any other GET serves `files`. Every reply can be
// replaced to fail, hang or answer wrongly. With a certificate it speaks HTTPS.
class FakeService : public QTcpServer
{
    Q_OBJECT

public:
    explicit FakeService(QObject *parent = nullptr);
    // HTTPS with this certificate and key.
    void useTls(const QSslCertificate &certificate, const QSslKey &key);
    bool start();

    QString baseUrl() const;
    QString serviceUrl() const { return baseUrl() + QStringLiteral("/receive.php"); }

    QByteArray seed = "semilla-7f3a";
    std::optional<HttpResponse> seedReply;      // replaces the seed's answer
    QMap<QString, HttpResponse> replies;        // by function
    QMap<QByteArray, HttpResponse> files;       // by path
    std::function<std::optional<HttpResponse>(const HttpRequest &)> override;

    QList<HttpRequest> requests;
    // The posted forms only, in order.
    QList<HttpRequest> posts() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom(QTcpSocket *socket);
    HttpResponse answer(const HttpRequest &request);

    std::optional<QSslCertificate> m_cert;
    QSslKey m_key;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};

// A certificate for 127.0.0.1 made with openssl, trusted by this process's TLS connections.
struct LoopbackCertificate
{
    QSslCertificate certificate;
    QSslKey key;
    bool make(const QString &folder);
    void trust() const;
};

} // namespace veltaro::test
