#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace veltaro {

// Program settings (not plan data) per user and per machine, kept in INI files under the XDG
// configuration folders. A value is stored under its name with a suffix telling its type
// ("-int", "-str", "-cur", "-dat", "-bol") inside a section named after the program's
// major.minor version, so a new version starts from its defaults.
class TConfig
{
public:
    using DefaultFn = std::function<QVariant(const QString &name)>;

    TConfig(QString company = QStringLiteral("Qvo"), QString product = QStringLiteral("Veltaro"),
            bool useAppVersion = true);
    ~TConfig();

    QString Company() const { return m_company; }
    QString Product() const { return m_product; }
    bool UseAppVersion() const { return m_useAppVersion; }
    bool SaveFormPosition = true;
    bool MaximizeForm = false;
    // INI file for per-user values; relative names are taken from the program folder.
    void setLocalIniFile(const QString &file);
    QString LocalIniFile() const { return m_localIniFile; }
    DefaultFn OnDefault;
    DefaultFn OnDefaultLocal;

    // "\Software\Qvo\Veltaro\1.0".
    QString GetKeyPath() const;
    // The INI section of single values: the version, or "main".
    QString section() const;

    void WriteUser(const QString &name, const QVariant &value);
    QVariant ReadUser(const QString &name, const QVariant &defaultValue = {}) const;
    void WriteMachine(const QString &name, const QVariant &value);
    QVariant ReadMachine(const QString &name, const QVariant &defaultValue = {}) const;
    // A plain value without suffix from the machine settings.
    QString ReadMachineString(const QString &name, const QString &defaultValue = {}) const;

    void WriteList(const QString &name, const QStringList &list, bool perUser = true);
    QStringList ReadList(const QString &name, bool perUser = true) const;

    QString userFile() const;
    QString machineFile() const;
    // The per-user store, for window layouts kept under the settings path ("Forms", "Bars").
    QSettings &userSettings() const;
    void sync();

    // The suffix a value of this type is stored with; empty for types that are not written.
    static QString suffixFor(const QVariant &value);

private:
    QVariant read(QSettings &s, const QString &name) const;
    void write(QSettings &s, const QString &name, const QVariant &value);

    QString m_company;
    QString m_product;
    bool m_useAppVersion;
    QString m_localIniFile;
    mutable std::unique_ptr<QSettings> m_user;
    mutable std::unique_ptr<QSettings> m_machine;
};

// The default of the "PlanPassword" machine setting, also used when the build writes the
// template and the sample plan.
QString defaultPlanPassword();
// The password of plan files: the machine setting "PlanPassword", with the historical default.
QString planPassword(const TConfig &config);

} // namespace veltaro
