/*
 * Implements the plan-reading commands new, info, tables, table and check. Each one parses its own
 * argument list, sends misuse to usage() with status Usage, and otherwise opens a Session on the
 * plan. A Session builds the data module, then the file commands bound to the windowless
 * CliFileUi, and only when asked the tables manager attached to those file commands. Its
 * destructor closes the plan and tears them down in the reverse order. Results go to the given
 * stream and errors to standard error; commands return Ok or Failed, and check returns a
 * CheckStatus.
 */
#include "clicommands.h"

#include "country.h"
#include "tablecatalogue.h"
#include "tableexport.h"
#include "tdiagnostico.h"
#include "tconfig.h"
#include "utils.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace veltaro::cli {

namespace {

// Encodes the text as UTF-8 before printing, so accented messages reach stderr as UTF-8 bytes;
// every call ends the line with a newline.
void err(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace

// Shared by table and export, both when an id does not parse as a number and when the catalogue
// has no entry for it; catalogueIdRanges() supplies the valid ranges.
QString unknownTableText(const QString &idText)
{
    return QStringLiteral("No existe la tabla %1: los números de tabla van %2.").arg(idText, catalogueIdRanges());
}

// A text counts as a failure only when it begins with the case-sensitive prefix "Error"; it is
// trimmed before printing.
void CliFileUi::setStatusText(const QString &text)
{
    // Only failures are worth printing; progress texts would be noise in scripts.
    if (text.startsWith(QLatin1String("Error")))
        err(text.trimmed());
}

// withTables defaults to false, so new and info run without a tables manager, while tables, table,
// check and the exports pass true.
Session::Session(bool withTables)
{
    // The config serves only to produce the plan password handed to the file commands.
    TConfig config;
    // The data module is built first because the file commands and the tables manager are both
    // constructed from a reference to it; messages and ui are members declared earlier, so they
    // already exist here.
    dtm = std::make_unique<Tdtm>(buildCountry(), messages);
    file = std::make_unique<TfrmFile>(*dtm, ui, planPassword(config));
    if (withTables) {
        tables = std::make_unique<TTablesMgr>(*dtm);
        // Attached during construction, before open() can load any plan.
        tables->attachFileCommands(*file);
    }
}

Session::~Session()
{
    // The plan closes (freeing its tables) before the manager, the file commands and the data
    // module go, in that order.
    try {
        // A destructor must not let an exception out, since that would end the program, so any
        // std::exception from closing is swallowed here.
        file->ClosePlan();
    } catch (const std::exception &) {
        // Nothing of a plan that was only read needs saving.
    }
    // Member destruction would also run tables, file, dtm; resetting them here ends all three
    // before ui, messages and boxes, which they were built with, are destroyed.
    tables.reset();
    file.reset();
    dtm.reset();
}

// The commands return Failed on a false result (check returns CheckUnreadable) and print nothing
// more themselves.
bool Session::open(const QString &path)
{
    return file->OpenFile(path);
}

// %1 is filled with catalogueIdRanges(), so the ID line lists the same ranges the catalogue checks
// against.
QString usageText()
{
    return QStringLiteral(
        "Uso: veltaro-cli ORDEN ...\n"
        "  new SALIDA.vtx                         crea un plan nuevo a partir de la plantilla\n"
        "  info PLAN.vtx [--json]                 formato, empresa, periodo y filas de cada tabla\n"
        "  tables PLAN.vtx [--json]               las tablas de resultados del plan\n"
        "  table PLAN.vtx ID [--key K] [--json|--csv]\n"
        "                                         una tabla de resultados, fila a fila\n"
        "  check PLAN.vtx [--json]                el diagnóstico del plan: termina con 0 si nada lo bloquea,\n"
        "                                         1 si algo lo bloquea y 2 si no se puede leer o calcular\n"
        "  export PLAN.vtx --xlsx SALIDA.xlsx --table ID [--key K]\n"
        "                                         una tabla en una hoja de cálculo\n"
        "  export PLAN.vtx --chart ID (--svg SALIDA.svg | --png SALIDA.png | --pptx SALIDA.pptx [--picture])\n"
        "                                         el gráfico de una tabla\n"
        "  export PLAN.vtx [--pdf SALIDA.pdf] [--rtf SALIDA.rtf] [--pptx SALIDA.pptx --all]\n"
        "                                         el plan completo: el informe en PDF o RTF, la presentación\n"
        "ID es el número de una tabla de resultados (van %1); \"tables\" las muestra.")
        .arg(catalogueIdRanges());
}

// Prints the reason, if there is one, then the full usage, both to stderr, and returns Usage (2)
// so callers can return its value directly.
int usage(const QString &why)
{
    if (!why.isEmpty())
        err(why);
    err(usageText());
    return Usage;
}

// Takes exactly one argument. A name without an extension gets .vtx, so "plan" becomes "plan.vtx",
// while "plan.old" keeps its suffix.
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
    // SavePlanAs asks the UI for a file name and CliFileUi answers with saveName, so setting it
    // first sends the save to the absolute target path.
    s.ui.saveName = QFileInfo(target).absoluteFilePath();
    try {
        // A false result gives Failed with nothing printed here; an Error thrown by the save has
        // its message printed.
        if (!s.file->SavePlanAs())
            return Failed;
    } catch (const Error &e) {
        err(e.message());
        return Failed;
    }
    return Ok;
}

namespace {

// The arguments "PLAN [--json]" of a command: 0, or the usage status after saying what is wrong.
int planAndJson(const QStringList &args, const QString &command, QString &path, bool &json)
{
    // --json may appear anywhere and more than once. The first other argument is the plan and any
    // later one is refused. path and json are only ever set, never cleared, so callers pass them
    // empty and false.
    for (const QString &a : args) {
        if (a == QLatin1String("--json"))
            json = true;
        else if (path.isEmpty())
            path = a;
        else
            return usage(QStringLiteral("Argumento de más: %1").arg(a));
    }
    // Success returns 0 while Usage is 2, so callers can test the result with if (const int bad =
    // ...).
    if (path.isEmpty())
        return usage(QStringLiteral("%1 necesita un plan.").arg(command));
    return 0;
}

} // namespace

int cmdInfo(const QStringList &args, QTextStream &out)
{
    bool json = false;
    QString path;
    if (const int bad = planAndJson(args, QStringLiteral("info"), path, json))
        return bad;
    Session s;
    if (!s.open(path))
        return Failed;
    Tdtm &dm = *s.dtm;
    // Company fields are looked up by name in tblEmpresa; mes is a month number that the text form
    // turns into a name with MonthNameEs.
    PlanTable &empresa = *dm.tblEmpresa;
    const QString company = empresa.field(QStringLiteral("Nombre")).asString();
    const int mes = empresa.field(QStringLiteral("Mes")).asInt();
    const int ano = empresa.field(QStringLiteral("Año")).asInt();
    const int years = empresa.field(QStringLiteral("AñosPlan")).asInt();

    // The JSON form keeps the start month as a number, while the text form names it; both list the
    // row count of every table in dm.tables().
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
        // toJson yields UTF-8 bytes, which are decoded back to a QString for the stream.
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

int cmdTables(const QStringList &args, QTextStream &out)
{
    bool json = false;
    QString path;
    if (const int bad = planAndJson(args, QStringLiteral("tables"), path, json))
        return bad;
    Session s(true);
    if (!s.open(path))
        return Failed;
    // The listing comes from the tables manager, so this command needs Session(true).
    out << (json ? TableListToJson(*s.tables) : TableListToText(*s.tables));
    return Ok;
}

int cmdTable(const QStringList &args, QTextStream &out)
{
    enum class Form { Text, Json, Csv } form = Form::Text;
    QString path;
    QString idText;
    QString keyText;
    // Arguments may come in any order: "p.vtx 12 --key 3 --csv" gives path p.vtx, id 12, key 3 and
    // CSV output.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--json") || a == QLatin1String("--csv")) {
            // A second format flag is refused even when it repeats the first, since form is no
            // longer Text by then.
            if (form != Form::Text)
                return usage(QStringLiteral("Elija --json o --csv, no ambos."));
            form = a == QLatin1String("--json") ? Form::Json : Form::Csv;
        } else if (a == QLatin1String("--key")) {
            // --key as the last argument has no value; otherwise it takes the next argument,
            // whatever that looks like.
            if (i + 1 >= args.size())
                return usage(QStringLiteral("--key necesita un número."));
            keyText = args.at(++i);
        } else if (path.isEmpty()) {
            path = a;
        } else if (idText.isEmpty()) {
            idText = a;
        } else {
            return usage(QStringLiteral("Argumento de más: %1").arg(a));
        }
    }
    if (path.isEmpty() || idText.isEmpty())
        return usage(QStringLiteral("table necesita un plan y el número de una tabla."));
    bool okId = false;
    const int id = idText.toInt(&okId);
    // The id is checked against the catalogue before the plan is opened, so an unknown id is a
    // usage error and costs no file read.
    if (!okId || !catalogueEntry(id))
        return usage(unknownTableText(idText));
    // okKey starts true so that an absent key passes; the key of 0 then goes unused, because
    // GetTable is chosen whenever keyText is empty.
    bool okKey = true;
    const int key = keyText.isEmpty() ? 0 : keyText.toInt(&okKey);
    if (!okKey)
        return usage(QStringLiteral("La clave %1 no es un número.").arg(keyText));

    Session s(true);
    if (!s.open(path))
        return Failed;
    // Either lookup may return null, and that is reported below as the plan lacking the table.
    TResultTable *table = keyText.isEmpty() ? s.tables->GetTable(id, true) : s.tables->GetTableByKey(id, key);
    if (!table) {
        err(keyText.isEmpty() ? QStringLiteral("El plan no tiene la tabla %1.").arg(id)
                              : QStringLiteral("El plan no tiene la tabla %1 con la clave %2.").arg(id).arg(key));
        return Failed;
    }
    // The manager's locale formats values the same way for all three output forms.
    const QLocale &locale = s.tables->formats().locale;
    switch (form) {
    case Form::Json: out << TableToJson(*table, locale); break;
    case Form::Csv: out << TableToCsv(*table, locale); break;
    case Form::Text: out << TableToText(*table, locale); break;
    }
    return Ok;
}

int cmdCheck(const QStringList &args, QTextStream &out)
{
    bool json = false;
    QString path;
    if (const int bad = planAndJson(args, QStringLiteral("check"), path, json))
        return bad;
    Session s(true);
    // An unreadable plan maps to CheckUnreadable (2) rather than Failed (1), because for check a 1
    // means the plan is blocked.
    if (!s.open(path))
        return CheckUnreadable;
    const TDiagnostico *table = nullptr;
    try {
        // dynamic_cast yields null when the table is not a TDiagnostico, and that case is handled
        // together with a null from GetTable.
        table = dynamic_cast<TDiagnostico *>(s.tables->GetTable(39, true));
    } catch (const Error &e) {
        err(e.message());
        return CheckUnreadable;
    }
    if (!table) {
        err(QStringLiteral("No se ha podido calcular el diagnóstico del plan."));
        return CheckUnreadable;
    }
    const PlanDiagnosis &d = table->diagnosis();
    // The coverage and contribution settings read from the plan's database appear only in the JSON
    // output.
    const DiagnosisSettings settings = DiagnosisSettings::read(s.dtm->database());
    if (json) {
        QJsonArray findings;
        for (const Finding &f : d.findings) {
            QJsonObject o;
            o.insert(QStringLiteral("check"), checkKey(f.check));
            o.insert(QStringLiteral("severity"), severityName(f.severity));
            o.insert(QStringLiteral("title"), f.title);
            o.insert(QStringLiteral("text"), f.text);
            o.insert(QStringLiteral("change"), f.change);
            o.insert(QStringLiteral("panel"), dataPanelName(f.panel));
            findings.append(o);
        }
        QJsonObject o;
        o.insert(QStringLiteral("file"), QFileInfo(path).absoluteFilePath());
        o.insert(QStringLiteral("blocks"), d.blocks());
        o.insert(QStringLiteral("summary"), d.summary());
        o.insert(QStringLiteral("minCoverage"), settings.minCoverage);
        o.insert(QStringLiteral("minContribution"), settings.minContribution);
        o.insert(QStringLiteral("findings"), findings);
        out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
    } else {
        out << table->GetTitle() << QStringLiteral(": ") << QFileInfo(path).absoluteFilePath() << '\n';
        for (const Finding &f : d.findings) {
            out << QStringLiteral("[%1] %2\n  %3\n").arg(severityName(f.severity), f.title, f.text);
            // Findings with no change text show only their severity, title and text.
            if (f.change.isEmpty())
                continue;
            // The panel hint is added only when the finding names a panel.
            const QString where = f.panel == DataPanel::None ? QString() : QStringLiteral(" (en «%1»)").arg(dataPanelName(f.panel));
            out << QStringLiteral("  Qué cambiar%1: %2\n").arg(where, f.change);
        }
        out << d.summary() << '\n';
    }
    // The exit status depends only on d.blocks(), whichever output form was chosen.
    return d.blocks() ? CheckBlocked : CheckPassed;
}

} // namespace veltaro::cli
