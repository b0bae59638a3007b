/*
 * Runs HTTP requests synchronously on top of the asynchronous network manager: get, post and
 * download each build a request with the client's user agent and transfer timeout, start it, and
 * hand the reply to wait. wait spins a local event loop until the reply finishes, collecting the
 * body or streaming it into a device, then fills an HttpReply and deletes the reply. encodeForm
 * builds the body that post sends, and BusyCursor shows a wait cursor for a scope.
 */
#include "httpclient.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIODevice>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace veltaro {

HttpClient::HttpClient(QByteArray userAgent, int timeoutMs) : m_userAgent(std::move(userAgent)), m_timeoutMs(timeoutMs)
{
}

QNetworkRequest HttpClient::request(const QUrl &url) const
{
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    req.setTransferTimeout(m_timeoutMs);
    // Redirects are followed, but never from HTTPS down to plain HTTP.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return req;
}

HttpReply HttpClient::get(const QUrl &url)
{
    return wait(m_nam.get(request(url)), nullptr, {});
}

HttpReply HttpClient::post(const QUrl &url, const QByteArray &form)
{
    QNetworkRequest req = request(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return wait(m_nam.post(req, form), nullptr, {});
}

HttpReply HttpClient::download(const QUrl &url, QIODevice &out, const std::function<void(qint64, qint64)> &progress)
{
    return wait(m_nam.get(request(url)), &out, progress);
}

HttpReply HttpClient::wait(QNetworkReply *reply, QIODevice *out, const std::function<void(qint64, qint64)> &progress)
{
    bool writeFailed = false;
    // Writes whatever has arrived; a short write marks the failure and aborts the reply so no more
    // data is fetched.
    auto drain = [&] {
        if (!out || writeFailed || !reply->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (!chunk.isEmpty() && out->write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (out)
        QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);
    if (progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) { progress(received, total); });
    // A reply that has already finished will not emit finished again, so waiting on it would block
    // forever.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    HttpReply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.finalUrl = reply->url();
    if (out)
        drain();
    else if (reply->isOpen())
        r.body = reply->readAll();
    // Success needs no transport error, a 2xx status and no failed write; e.g. a 304 counts as a
    // failure.
    r.ok = reply->error() == QNetworkReply::NoError && r.status >= 200 && r.status < 300 && !writeFailed;
    if (!r.ok)
        r.error = writeFailed ? (out ? out->errorString() : QString()) : reply->errorString();
    delete reply;
    return r;
}

QByteArray encodeForm(const QStringList &params)
{
    QByteArray form;
    for (const QString &p : params) {
        // Splits at the first '=' only; a parameter without '=' is sent with an empty value, "a"
        // becoming "a=".
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? p : p.left(eq);
        const QString value = eq < 0 ? QString() : p.mid(eq + 1);
        if (!form.isEmpty())
            form += '&';
        form += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return form;
}

BusyCursor::BusyCursor()
{
    // Only a GUI application has a cursor; m_set makes the destructor restore only what this
    // object set.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

BusyCursor::~BusyCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace veltaro
