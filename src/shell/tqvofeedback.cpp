/*
 * Talks to the web service: ServiceSettings holds its address and shared text, read from machine
 * settings unless given directly. A TQvoFeedback request starts with begin, which clears earlier
 * parameters and adds the common ones, then adds its own and calls send. send fetches the address
 * with GET, derives code3 from that reply and the shared text, and posts the form. The link,
 * comment, error and version requests each follow that order with their own timeout, so one object
 * can make several requests in turn.
 */
#include "tqvofeedback.h"

#include "country.h"
#include "httpclient.h"
#include "tconfig.h"
#include "utils.h"

#include <QCryptographicHash>
#include <QUrl>

namespace veltaro {

bool ServiceSettings::configured() const
{
    // Usable only when the trimmed address is an absolute http or https URL with a host.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

ServiceSettings ServiceSettings::fromConfig(const TConfig *config)
{
    ServiceSettings s;
    if (config) {
        s.address = config->ReadMachine(QStringLiteral("WebServiceUrl"), QString()).toString().trimmed();
        s.sharedText = config->ReadMachine(QStringLiteral("WebServiceKey"), QString()).toString();
    }
    return s;
}

TQvoFeedback::TQvoFeedback(ServiceSettings service, int programId, QString appTitle, QString versionText)
    : m_service(std::move(service)), m_programId(programId), m_appTitle(std::move(appTitle)),
      m_versionText(versionText.isEmpty() ? GetProgramVersion() : std::move(versionText))
{
}

QString TQvoFeedback::userAgent() const
{
    return QStringLiteral("TQvoFeedback/1.0 (%1 %2)").arg(m_appTitle, m_versionText);
}

QString TQvoFeedback::requestCode(const QByteArray &reply, const QString &sharedText)
{
    // Hex MD5 of the GET reply body followed by the UTF-8 shared text.
    return QString::fromLatin1(QCryptographicHash::hash(reply + sharedText.toUtf8(), QCryptographicHash::Md5).toHex());
}

QStringList TQvoFeedback::replyLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Text a\r\nb\r\n gives a and b: one trailing empty entry is dropped and each line loses a
    // final carriage return.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

void TQvoFeedback::add(const QString &name, const QString &value)
{
    m_params << name + QLatin1Char('=') + value;
}

bool TQvoFeedback::begin(const QString &function)
{
    m_params.clear();
    const QStringList parts = m_versionText.split(QLatin1Char('.'));
    if (parts.size() < 4 || !m_service.configured())
        return false;
    add(QStringLiteral("function"), function);
    add(QStringLiteral("programID"), QString::number(m_programId));
    add(QStringLiteral("major"), parts.at(0));
    add(QStringLiteral("minor"), parts.at(1));
    add(QStringLiteral("release"), parts.at(2));
    add(QStringLiteral("build"), parts.at(3));
    // Filled in by send(), once the service has answered the GET.
    add(QStringLiteral("code3"), QString());
    add(QStringLiteral("lang"), GetCountry());
    return true;
}

std::optional<QString> TQvoFeedback::send(int timeoutMs)
{
    // The busy cursor lasts for both requests.
    const BusyCursor busy;
    const QUrl url(m_service.address);
    HttpClient http(userAgent().toUtf8(), timeoutMs);
    // A failed GET leaves the code empty; the request still goes.
    const HttpReply seed = http.get(url);
    const QString code = seed.ok ? requestCode(seed.body, m_service.sharedText) : QString();
    // Replaces the placeholder added by begin; without begin there is none to replace.
    for (QString &p : m_params)
        if (p.startsWith(QLatin1String("code3=")))
            p = QStringLiteral("code3=") + code;
    const HttpReply reply = http.post(url, encodeForm(m_params));
    // A failed POST gives no value; callers turn it into an empty URL, false or a failed version
    // check.
    if (!reply.ok)
        return std::nullopt;
    return QString::fromUtf8(reply.body);
}

QString TQvoFeedback::GetUrl(const QString &linkName)
{
    if (!begin(QStringLiteral("geturl")))
        return {};
    add(QStringLiteral("name"), linkName);
    return send(m_service.connectTimeoutMs).value_or(QString());
}

bool TQvoFeedback::SendComment(const QString &email, const QString &comment)
{
    if (!begin(QStringLiteral("comment")))
        return false;
    add(QStringLiteral("email"), email);
    add(QStringLiteral("comment"), comment);
    // Only a reply body of exactly OK counts as success; no reply compares unequal.
    return send(m_service.connectTimeoutMs) == QStringLiteral("OK");
}

bool TQvoFeedback::SendError(const QString &user, const QString &email, const QString &report, const QString &comment)
{
    if (!begin(QStringLiteral("error")))
        return false;
    add(QStringLiteral("user"), user);
    add(QStringLiteral("email"), email);
    add(QStringLiteral("comment"), comment);
    add(QStringLiteral("report"), report);
    return send(m_service.connectTimeoutMs) == QStringLiteral("OK");
}

TNewVersion TQvoFeedback::GetNewVersion()
{
    TNewVersion v;
    // A request that cannot start is reported as failed, unlike a reply that simply names no
    // version.
    if (!begin(QStringLiteral("version"))) {
        v.Failed = true;
        return v;
    }
    const std::optional<QString> reply = send(m_service.versionTimeoutMs);
    if (!reply) {
        v.Failed = true;
        return v;
    }
    // Exactly three lines name a version; anything else means there is none.
    const QStringList lines = replyLines(*reply);
    // Lines V, B and F give Version V, Url B followed by F, and FileName F.
    if (lines.size() == 3) {
        v.Version = lines.at(0);
        v.Url = lines.at(1) + lines.at(2);
        v.FileName = lines.at(2);
    }
    return v;
}

} // namespace veltaro
