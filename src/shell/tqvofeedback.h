#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace veltaro {

class TConfig;

// Where the maker's web service is and the text it shares with the program. Both are machine
// settings ("WebServiceUrl", "WebServiceKey"); without an address every request fails at once,
// without touching the network.
struct ServiceSettings
{
    QString address;
    QString sharedText;
    int connectTimeoutMs = 10000;
    int versionTimeoutMs = 5000;

    // An HTTP or HTTPS address is set.
    bool configured() const;
    static ServiceSettings fromConfig(const TConfig *config);
};

// The service's answer to "is there a newer version?".
struct TNewVersion
{
    QString Version;
    QString FileName;
    QString Url;
    bool Failed = false;
};

// The client of the maker's web service, made for one exchange: the address of a named link,
// the user's opinion, an error report, the newest version. Every request is a form posted to
// the service address with the common fields first, signed by a code made from what the same
// address answers to a plain GET; every reply is plain text. Requests block, with the
// hourglass, and fail softly: an empty address, false, or `Failed`.
class TQvoFeedback
{
public:
    TQvoFeedback(ServiceSettings service, int programId, QString appTitle, QString versionText = {});

    QString GetUrl(const QString &linkName);
    bool SendComment(const QString &email, const QString &comment);
    bool SendError(const QString &user, const QString &email, const QString &report, const QString &comment);
    TNewVersion GetNewVersion();

    int ProgramId() const { return m_programId; }
    QString VersionText() const { return m_versionText; }
    // The form fields of the last request, "name=value" in order.
    const QStringList &Params() const { return m_params; }
    QString userAgent() const;

    // MD5, in lower-case hex, of the service's reply followed by the shared text.
    static QString requestCode(const QByteArray &reply, const QString &sharedText);
    // The lines of a reply: a trailing line break ends the last line instead of starting one.
    static QStringList replyLines(const QString &text);

private:
    // Fills the common fields; false when no request can be made (no service, bad version).
    bool begin(const QString &function);
    void add(const QString &name, const QString &value);
    // Posts the form; the reply text, or nothing on any failure.
    std::optional<QString> send(int timeoutMs);

    ServiceSettings m_service;
    int m_programId;
    QString m_appTitle;
    QString m_versionText;
    QStringList m_params;
};

} // namespace veltaro
