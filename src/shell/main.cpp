#include "tdtm.h"
#include "tfrmfile.h"
#include "tfrmmain.h"
#include "tqvoapp.h"
#include "country.h"
#include "spanishtexts.h"
#include "tapplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace veltaro;

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    UseSpanishSystemDates(buildCountry());
    TApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Qvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Veltaro"));
    // The installed menu entry and icons are named "veltaro" (none when run from the build tree).
    QGuiApplication::setDesktopFileName(QStringLiteral("veltaro"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("veltaro")));
    QLocale::setDefault(variantLocale(buildCountry()));

    TQvoApp qvo(QStringLiteral("Qvo Veltaro"));
    qvo.ShowSplash();
    InstallSpanishQtTexts(app);
    app.processEvents();

    const QStringList args = app.arguments();
    int code = 0;
    {
        auto main = std::make_unique<TfrmMain>(qvo);
        auto dtm = std::make_unique<Tdtm>(buildCountry(), qvo.GetMessages());
        auto file = std::make_unique<TfrmFile>(*dtm, *main, planPassword(main->config()));
        main->attach(dtm.get(), file.get());
        if (args.size() > 1 && args.at(1) == QLatin1String("--nuevo"))
            main->setStartWithNewPlan(true);
        else if (args.size() > 1)
            main->setStartupFile(args.at(1));
        // A scripted timing run: how long until the window is usable (with the plan open), then
        // the program closes as the user would.
        if (qEnvironmentVariableIsSet("VELTARO_STARTUP_TIMING")) {
            main->showWelcomeAtStart = false;
            main->offerOpinion = false;
            QObject::connect(main.get(), &TfrmMain::startupFinished, &app, [&] {
                std::fprintf(stderr, "veltaro: ventana lista en %lld ms\n", static_cast<long long>(clock.elapsed()));
                QTimer::singleShot(0, main.get(), &QWidget::close);
            });
        }
        // A plan left open by a program that ended without closing it comes first.
        if (!qEnvironmentVariableIsSet("VELTARO_STARTUP_TIMING"))
            main->OfferRecovery();
        main->show();
        code = app.exec();
        // The file commands tell the window when a plan closes: a plan still open (the event
        // loop ended some other way than by closing the window) is closed while the window
        // is there.
        if (file->IsOpen())
            file->ClosePlan();
        main.reset();
        file.reset();
        dtm.reset();
    }
    // No working database outlives the program, whatever way the window went.
    removeAllWorkFolders();
    return code;
}
