#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace veltaro {

class TConfig;

// The general About box "Acerca de": product, version, web and support links, a legal notice
// and "Aceptar". The program's own box derives from it and fills it in.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    QLabel *productLabel() const { return m_product; }
    QLabel *versionLabel() const { return m_version; }
    QLabel *webLabel() const { return m_web; }
    QLabel *supportLabel() const { return m_support; }
    QPlainTextEdit *notice() const { return m_notice; }

    // Opens an address; tests replace it.
    std::function<bool(const QString &)> openDocument;

protected:
    void setWebAddress(const QString &address);
    void setSupportAddress(const QString &email);
    void setPicture(const QPixmap &picture);

private:
    void open(const QString &address);

    QLabel *m_picture = nullptr;
    QLabel *m_product = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_web = nullptr;
    QLabel *m_support = nullptr;
    QPlainTextEdit *m_notice = nullptr;
};

// "Acerca de…": Qvo Veltaro, its version and country ("para" the partner who distributes it,
// when the machine setting "Partner" names one), the maker's web site and support address.
class TfrmAbout1 : public TfrmAbout
{
    Q_OBJECT

public:
    TfrmAbout1(const QString &title, const TConfig *config, QWidget *parent = nullptr);

    // "Versión 1.0.0.0/ES", followed by " para " and the partner when there is one.
    static QString versionLine(const QString &partner);
    static QString webAddress();
    static QString supportAddress();
    static QString legalNotice();
};

} // namespace veltaro
