// Fuzz target: opening a plan file. The input is a plan file (a zip archive, when it starts
// with "PK") or the plan database itself, which the target puts in an archive as the program
// would find it; then everything opening does runs: the container, the database header, the
// opening check and upgrade, the tables manager's creation and a full recalculation of every
// table.

#include "folders.h"
#include "planarchive.h"
#include "tconfig.h"
#include "tdtm.h"
#include "tfrmfile.h"
#include "tresulttable.h"
#include "ttablesmgr.h"
#include "usermessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace veltaro;

namespace {

class QuietBoxes : public IMessageBoxes
{
public:
    Answer TaskMessage(const QString &, const QString &, BoxButtons buttons, BoxIcon, const QString &) override
    {
        return buttons == BoxButtons::Ok ? Answer::Ok : Answer::No;
    }
};

QCoreApplication *app()
{
    static int argc = 1;
    static char name[] = "fuzz_openplan";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *instance = new QCoreApplication(argc, argv);
    return instance;
}

} // namespace

// With VELTARO_FUZZ_SEEDS set to a folder, the seeds are written there first: the template and
// the sample plan as files, and their databases as they are inside.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    app();
    const QString seeds = qEnvironmentVariable("VELTARO_FUZZ_SEEDS");
    if (seeds.isEmpty())
        return 0;
    int n = 0;
    for (const QString &name : {QStringLiteral("Defecto.dat"), QStringLiteral("Qvo Moda.vtx")}) {
        const QString path = FindProgramFile(name);
        if (path.isEmpty())
            continue;
        ++n;
        QFile::copy(path, QDir(seeds).filePath(QStringLiteral("plan-%1.vtx").arg(n)));
        PlanArchive::extractDatabase(path, defaultPlanPassword(), QDir(seeds).filePath(QStringLiteral("database-%1").arg(n)));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    app();
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString plan = dir.filePath(QStringLiteral("plan.vtx"));
    const QString password = defaultPlanPassword();
    if (input.startsWith("PK")) {
        QFile f(plan);
        if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
            return 0;
    } else {
        const QString database = dir.filePath(QStringLiteral("20270101000000000.mdb"));
        {
            QFile f(database);
            if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
                return 0;
        }
        try {
            PlanArchive::writeArchive(plan, database, QStringLiteral("20270101000000000.mdb"), password);
        } catch (const std::exception &) {
            return 0;
        }
    }

    QuietBoxes boxes;
    TUserMessages messages(&boxes);
    IFileUi ui;
    Tdtm dtm(Country::ES, messages);
    TfrmFile file(dtm, ui, password);
    TTablesMgr tables(dtm);
    tables.attachFileCommands(file);
    if (file.OpenFile(plan)) {
        try {
            for (int k = 0; k < tables.TableCount(); ++k)
                if (TResultTable *t = tables.GetTableAt(k))
                    tables.EnsureCalculated(*t);
        } catch (const Error &) {
            // A plan refused with a message (amounts beyond the limits, for one) is a good outcome.
        }
        file.ClosePlan();
    }
    tables.detachFileCommands();
    return 0;
}
