// A program that holds a plan open for the recovery tests, to be killed by them:
//   planholder edit PLAN NAME   opens PLAN, renames the company NAME (posted, not saved), says
//                               "listo" and waits;
//   planholder hold PLAN        opens PLAN, says "listo" and waits;
//   planholder saves PLAN       opens PLAN and saves it again and again with a new company
//                               name each time, saying each name once it is saved.
// The working folder goes under $TMPDIR, where the test looks for it.

#include "testplan.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

using namespace veltaro;
using namespace veltaro::test;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 64;
    TestPlan plan;
    if (!plan.file->OpenFile(args.at(2)))
        return 1;
    if (args.at(1) == QLatin1String("hold") || (args.at(1) == QLatin1String("edit") && args.size() == 4)) {
        if (args.size() == 4)
            setCompany(*plan.dtm, args.at(3));
        std::puts("listo");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    }
    if (args.at(1) == QLatin1String("saves")) {
        for (int round = 1;; ++round) {
            const QString name = QStringLiteral("Vuelta %1").arg(round);
            setCompany(*plan.dtm, name);
            plan.file->SavePlan();
            std::puts(name.toUtf8().constData());
            std::fflush(stdout);
        }
    }
    return 64;
}
