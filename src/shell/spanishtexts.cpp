#include "spanishtexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace veltaro {

namespace {

// Texts of Qt 6 that Debian's Spanish translation of Qt does not carry yet (the file icon
// provider got its own context in Qt 6: the dialog's "Tipo" column said "Folder").
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> fileIcons{
            {"Folder", QStringLiteral("Carpeta")},
            {"Drive", QStringLiteral("Unidad")},
            {"Shortcut", QStringLiteral("Acceso directo")},
            {"Unknown", QStringLiteral("Desconocido")},
            {"File", QStringLiteral("Archivo")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0 || qstrcmp(context, "QFileIconProvider") == 0)
            return fileIcons.value(QByteArray(sourceText));
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void InstallSpanishQtTexts(QCoreApplication &app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_es", "qt_es"}) {
        auto *t = new QTranslator(&app);
        if (t->load(QString::fromLatin1(name), dir))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
    // Installed last, asked first: it answers only the texts the others lack.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
}

void UseSpanishSystemDates(Country country)
{
    // Qt reads the system's locale from these variables; LC_ALL would override the one we set.
    const QByteArray spanish = country == Country::MX ? QByteArrayLiteral("es_MX.UTF-8") : QByteArrayLiteral("es_ES.UTF-8");
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        qputenv("LANG", qgetenv("LC_ALL"));
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", spanish);
}

} // namespace veltaro
