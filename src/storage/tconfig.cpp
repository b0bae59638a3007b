/*
 * Reads and writes program settings through QSettings INI files. The per-user file is opened on
 * first use by userSettings and the per-machine file on first machine access; both are cached in
 * mutable members so that const readers can create them. Single values go to
 * "<section>/<name><suffix>", with the suffix picked by suffixFor from the QVariant type, and
 * lists go to "<section>/StringLists/<name>/<i>". A missing value falls back to the caller's
 * default, then to OnDefaultLocal for user values or OnDefault for machine values.
 */
#include "tconfig.h"

#include "folders.h"
#include "money.h"
#include "utils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace veltaro {

TConfig::TConfig(QString company, QString product, bool useAppVersion)
    : m_company(std::move(company)), m_product(std::move(product)), m_useAppVersion(useAppVersion)
{
}

TConfig::~TConfig()
{
    sync();
}

void TConfig::setLocalIniFile(const QString &file)
{
    m_localIniFile = file;
    // Dropping the cached store makes the next userSettings() open the new file.
    m_user.reset();
}

QString TConfig::GetKeyPath() const
{
    // Example: company "A", product "B" and short version "1.0" give "\Software\A\B\1.0".
    QString path = QStringLiteral("\\Software\\") + m_company + QLatin1Char('\\') + m_product;
    if (m_useAppVersion)
        path += QLatin1Char('\\') + GetProgramVersionShort();
    return path;
}

QString TConfig::section() const
{
    return m_useAppVersion ? GetProgramVersionShort() : QStringLiteral("main");
}

QString TConfig::userFile() const
{
    if (!m_localIniFile.isEmpty()) {
        // A name with a slash is used as given; a bare file name is placed in the program folder.
        if (QFileInfo(m_localIniFile).isAbsolute() || m_localIniFile.contains(QLatin1Char('/')))
            return m_localIniFile;
        return QDir(GetProgramFolder()).filePath(m_localIniFile);
    }
    return QDir(GetUserConfigFolder()).filePath(QStringLiteral("MainData.ini"));
}

QString TConfig::machineFile() const
{
    return QDir(GetCommonConfigFolder()).filePath(QStringLiteral("MainData.ini"));
}

QSettings &TConfig::userSettings() const
{
    if (!m_user) {
        // The folder is created before the QSettings object so that a later sync can write the
        // file.
        QDir().mkpath(QFileInfo(userFile()).absolutePath());
        m_user = std::make_unique<QSettings>(userFile(), QSettings::IniFormat);
    }
    return *m_user;
}

void TConfig::sync()
{
    if (m_user)
        m_user->sync();
    if (m_machine)
        m_machine->sync();
}

QString TConfig::suffixFor(const QVariant &value)
{
    // Money is checked before the switch because its type id matches none of the cases below.
    if (value.metaType() == QMetaType::fromType<Money>())
        return QStringLiteral("-cur");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::LongLong:
        return QStringLiteral("-int");
    case QMetaType::QString:
        return QStringLiteral("-str");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return QStringLiteral("-dat");
    case QMetaType::Bool:
        return QStringLiteral("-bol");
    // Other types, such as double or lists, get no suffix, and write then stores nothing for them.
    default:
        return {};
    }
}

void TConfig::write(QSettings &s, const QString &name, const QVariant &value)
{
    const QString suffix = suffixFor(value);
    if (suffix.isEmpty())
        return;
    // Example: section "1.0", name "Top" and an int give the key "1.0/Top-int".
    const QString key = section() + QLatin1Char('/') + name + suffix;
    if (suffix == QLatin1String("-cur"))
        s.setValue(key, value.value<Money>().toString());
    else if (suffix == QLatin1String("-dat"))
        s.setValue(key, value.toDateTime().toString(Qt::ISODateWithMs));
    else if (suffix == QLatin1String("-bol"))
        s.setValue(key, value.toBool());
    else if (suffix == QLatin1String("-int"))
        s.setValue(key, value.toLongLong());
    else
        s.setValue(key, value.toString());
}

QVariant TConfig::read(QSettings &s, const QString &name) const
{
    const QString base = section() + QLatin1Char('/') + name;
    // If a name has values under several suffixes, the order decides which one is returned: -int
    // first, then -str, -cur, -dat and -bol.
    QVariant v = s.value(base + QStringLiteral("-int"));
    if (v.isValid())
        return QVariant(v.toInt());
    v = s.value(base + QStringLiteral("-str"));
    if (v.isValid())
        return QVariant(v.toString());
    v = s.value(base + QStringLiteral("-cur"));
    if (v.isValid()) {
        Money m;
        // A money text that does not parse gives an invalid QVariant, so the caller falls through
        // to its defaults.
        return Money::parse(v.toString(), &m) ? QVariant::fromValue(m) : QVariant();
    }
    v = s.value(base + QStringLiteral("-dat"));
    if (v.isValid())
        return QVariant(QDateTime::fromString(v.toString(), Qt::ISODateWithMs));
    v = s.value(base + QStringLiteral("-bol"));
    // Only the texts "true" and "1" count as true; any other stored text reads as false.
    if (v.isValid())
        return QVariant(v.toString() == QLatin1String("true") || v.toString() == QLatin1String("1"));
    return {};
}

void TConfig::WriteUser(const QString &name, const QVariant &value)
{
    write(userSettings(), name, value);
}

QVariant TConfig::ReadUser(const QString &name, const QVariant &defaultValue) const
{
    const QVariant v = const_cast<TConfig *>(this)->read(userSettings(), name);
    if (v.isValid())
        return v;
    // A valid default wins over the callback; pass an invalid QVariant to reach OnDefaultLocal.
    if (defaultValue.isValid())
        return defaultValue;
    return OnDefaultLocal ? OnDefaultLocal(name) : QVariant();
}

void TConfig::WriteMachine(const QString &name, const QVariant &value)
{
    QDir().mkpath(QFileInfo(machineFile()).absolutePath());
    if (!m_machine)
        m_machine = std::make_unique<QSettings>(machineFile(), QSettings::IniFormat);
    // A machine file that cannot be written drops the value silently.
    if (!m_machine->isWritable())
        return;
    write(*m_machine, name, value);
}

QVariant TConfig::ReadMachine(const QString &name, const QVariant &defaultValue) const
{
    if (!m_machine)
        m_machine = std::make_unique<QSettings>(machineFile(), QSettings::IniFormat);
    const QVariant v = read(*m_machine, name);
    if (v.isValid())
        return v;
    if (defaultValue.isValid())
        return defaultValue;
    return OnDefault ? OnDefault(name) : QVariant();
}

QString TConfig::ReadMachineString(const QString &name, const QString &defaultValue) const
{
    if (!m_machine)
        m_machine = std::make_unique<QSettings>(machineFile(), QSettings::IniFormat);
    // The key has no suffix, so values stored by WriteMachine, which always adds one, are not
    // found here.
    const QVariant v = m_machine->value(section() + QLatin1Char('/') + name);
    return v.isValid() ? v.toString() : defaultValue;
}

void TConfig::WriteList(const QString &name, const QStringList &list, bool perUser)
{
    QSettings *s = &userSettings();
    if (!perUser) {
        if (!m_machine)
            m_machine = std::make_unique<QSettings>(machineFile(), QSettings::IniFormat);
        if (!m_machine->isWritable())
            return;
        s = m_machine.get();
    }
    const QString group = section() + QStringLiteral("/StringLists/") + name;
    // The old group is removed first, so a shorter list leaves no old entries behind for ReadList
    // to pick up.
    s->remove(group);
    for (int i = 0; i < list.size(); ++i)
        s->setValue(group + QLatin1Char('/') + QString::number(i), list.at(i));
}

QStringList TConfig::ReadList(const QString &name, bool perUser) const
{
    QSettings *s = &userSettings();
    // Unlike WriteList, reading does not check whether the machine file is writable.
    if (!perUser) {
        if (!m_machine)
            m_machine = std::make_unique<QSettings>(machineFile(), QSettings::IniFormat);
        s = m_machine.get();
    }
    const QString group = section() + QStringLiteral("/StringLists/") + name;
    QStringList out;
    // Reading stops at the first missing index, so a list must be numbered from 0 without gaps;
    // with no entries the result is empty.
    for (int i = 0;; ++i) {
        const QVariant v = s->value(group + QLatin1Char('/') + QString::number(i));
        if (!v.isValid())
            break;
        out << v.toString();
    }
    return out;
}

QString defaultPlanPassword()
{
    return QStringLiteral("kq9216");
}

QString planPassword(const TConfig &config)
{
    // The default applies only when the machine file has no readable value under this name.
    return config.ReadMachine(QStringLiteral("PlanPassword"), defaultPlanPassword()).toString();
}

} // namespace veltaro
