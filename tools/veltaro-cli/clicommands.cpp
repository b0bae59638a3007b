#include "clicommands.h"

#include "country.h"
#include "tconfig.h"
#include "utils.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace veltaro::cli {

namespace {

void err(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace

void CliFileUi::setStatusText(const QString &text)
{
    // Only failures are worth printing; progress texts would be noise in scripts.
    if (text.startsWith(QLatin1String("Error")))
        err(text.trimmed());
}

Session::Session()
{
    TConfig config;
    dtm = std::make_unique<Tdtm>(buildCountry(), messages);
    file = std::make_unique<TfrmFile>(*dtm, ui, planPassword(config));
}

Session::~Session()
{
    file.reset();
    dtm.reset();
}

bool Session::open(const QString &path)
{
    return file->OpenFile(path);
}

int usage(const QString &why)
{
    if (!why.isEmpty())
        err(why);
    err(QStringLiteral(
        "Uso: veltaro-cli ORDEN ...\n"
        "  new SALIDA.vtx                         crea un plan nuevo a partir de la plantilla\n"
        "  info PLAN.vtx [--json]                 formato, empresa, periodo y filas de cada tabla"));
    return Usage;
}

int cmdNew(const QStringList &args, QTextStream &)
{
    if (args.size() != 1)
        return usage(QStringLiteral("new necesita el nombre del plan que se va a crear."));
    QString target = args.at(0);
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".vtx");
    Session s;
    if (!s.file->NewPlan())
        return Failed;
    s.ui.saveName = QFileInfo(target).absoluteFilePath();
    try {
        if (!s.file->SavePlanAs())
            return Failed;
    } catch (const Error &e) {
        err(e.message());
        return Failed;
    }
    return Ok;
}

int cmdInfo(const QStringList &args, QTextStream &out)
{
    bool json = false;
    QString path;
    for (const QString &a : args) {
        if (a == QLatin1String("--json"))
            json = true;
        else if (path.isEmpty())
            path = a;
        else
            return usage(QStringLiteral("Argumento de más: %1").arg(a));
    }
    if (path.isEmpty())
        return usage(QStringLiteral("info necesita un plan."));
    Session s;
    if (!s.open(path))
        return Failed;
    Tdtm &dm = *s.dtm;
    PlanTable &empresa = *dm.tblEmpresa;
    const QString company = empresa.field(QStringLiteral("Nombre")).asString();
    const int mes = empresa.field(QStringLiteral("Mes")).asInt();
    const int ano = empresa.field(QStringLiteral("Año")).asInt();
    const int years = empresa.field(QStringLiteral("AñosPlan")).asInt();

    if (json) {
        QJsonObject o;
        o.insert(QStringLiteral("file"), QFileInfo(path).absoluteFilePath());
        o.insert(QStringLiteral("format"), dm.storedFileVersion());
        o.insert(QStringLiteral("program"), dm.storedProgramVersion());
        o.insert(QStringLiteral("company"), company);
        o.insert(QStringLiteral("startMonth"), mes);
        o.insert(QStringLiteral("startYear"), ano);
        o.insert(QStringLiteral("years"), years);
        QJsonObject tables;
        for (PlanTable *t : dm.tables())
            tables.insert(t->name(), t->totalRowCount());
        o.insert(QStringLiteral("tables"), tables);
        out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
        return Ok;
    }
    out << QStringLiteral("Archivo: %1\n").arg(QFileInfo(path).absoluteFilePath());
    out << QStringLiteral("Formato: %1\n").arg(dm.storedFileVersion());
    out << QStringLiteral("Programa: %1\n").arg(dm.storedProgramVersion());
    out << QStringLiteral("Empresa: %1\n").arg(company);
    out << QStringLiteral("Inicio: %1 %2\n").arg(MonthNameEs(mes)).arg(ano);
    out << QStringLiteral("Años del plan: %1\n").arg(years);
    out << QStringLiteral("Filas por tabla:\n");
    for (PlanTable *t : dm.tables())
        out << QStringLiteral("  %1: %2\n").arg(t->name()).arg(t->totalRowCount());
    return Ok;
}

} // namespace veltaro::cli
