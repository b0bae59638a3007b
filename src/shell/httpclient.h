#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;

namespace veltaro {

// What came back from one HTTP exchange. `ok` only for a complete 2xx reply.
struct HttpReply
{
    bool ok = false;
    int status = 0;
    QByteArray body;
    QUrl finalUrl;
    QString error;
};

// Blocking HTTP on the user-interface thread: the exchange runs in a local event loop that keeps
// user input waiting, so windows repaint while nothing else can start. A transfer that stays
// silent for longer than the time-out is abandoned (a server that accepts and never answers
// must not freeze the program).
class HttpClient
{
public:
    HttpClient(QByteArray userAgent, int timeoutMs);

    HttpReply get(const QUrl &url);
    // A URL-encoded form.
    HttpReply post(const QUrl &url, const QByteArray &form);
    // Streams the body of a GET into `out`; `progress`(received, total) follows the transfer
    // (total is -1 when the server announces no size). The body of the reply stays empty.
    HttpReply download(const QUrl &url, QIODevice &out, const std::function<void(qint64, qint64)> &progress = {});

    int timeoutMs() const { return m_timeoutMs; }

private:
    QNetworkRequest request(const QUrl &url) const;
    HttpReply wait(QNetworkReply *reply, QIODevice *out, const std::function<void(qint64, qint64)> &progress);

    QByteArray m_userAgent;
    int m_timeoutMs;
    QNetworkAccessManager m_nam;
};

// "name=value" pairs in order, each part percent-encoded, joined by "&".
QByteArray encodeForm(const QStringList &params);

// Sets the hourglass for as long as it lives.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_set = false;
};

} // namespace veltaro
