/*
 * Holds the open plan's database connection and one table object per schema table, and ties them
 * to the change notices, data rules and undo that the constructor builds. Connect closes any open
 * plan, opens the working copy and reads its stored format; outside the Mexico variant it carries
 * a 3.0 to 3.3 file through each upgrade step. It then adds the optional columns, checks the
 * schema and opens the tables in a fixed order. Only after that is the module marked connected,
 * the lookup indexes made, recording and the change tracker started, afterConnect fired and the
 * history cleared; Disconnect undoes this in reverse. Row changes reach the rest of the program
 * through after-commit actions: DataChanged marks the plan modified and ResultsChanged fires
 * invalidateTables.
 */
#include "tdtm.h"

#include "changenotices.h"
#include "datarules.h"
#include "glossary.h"
#include "planperiod.h"
#include "planundo.h"
#include "tdatachange.h"
#include "tfontmanager.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace veltaro {

namespace {

// Table and field names carry accents and spaces ("EvoluciónPrecio"), so every name spliced into
// SQL text goes through the database's identifier quoting.
QString q(const QString &identifier)
{
    return Database::quoted(identifier);
}

} // namespace

Tdtm::Tdtm(Country country, TUserMessages &messages, QObject *parent)
    : QObject(parent), m_context(country), m_messages(messages)
{
    // One table object per schema definition, owned here; the lookups below find them again by
    // name through the context.
    for (const TableDef &def : planSchema())
        m_tables.push_back(std::make_unique<PlanTable>(m_context, def, this));
    auto t = [this](const char *name) { return m_context.table(QString::fromUtf8(name)); };
    tblEmpresa = t("Empresa");
    tblProducto = t("Producto");
    tblSegmento = t("Segmento");
    tblCanal = t("Canal");
    tblZona = t("Zona");
    tblPrecio = t("Precio");
    tblCoste = t("Coste");
    tblEvolucionPrecio = t("EvoluciónPrecio");
    tblVenta = t("Venta");
    tblEvolucionVenta = t("EvoluciónVenta");
    tblGrupoGasto = t("GrupoGasto");
    tblGasto = t("Gasto");
    tblPeriodicidad = t("Periodicidad");
    tblEvolucionGasto = t("EvoluciónGasto");
    tblFinanciacion = t("Financiación");
    tblTipoFinanciacion = t("TipoFinanciación");
    tblInversion = t("Inversión");
    tblTipoInversion = t("TipoInversión");
    tblDepartamento = t("Departamento");
    tblPosicion = t("Posición");
    tblPersonal = t("Personal");
    tblEvolPersonal = t("EvoluciónPersonal");
    tblCapitulo = t("Capítulo");
    tblTableType = t("TableType");
    tblFont = t("Font");
    tblChartType = t("ChartType");
    tblVersion = t("Versión");

    // Only the captions of these five fields change for Mexico; their stored names stay the same
    // in both variants.
    if (country == Country::MX) {
        tblInversion->field(QStringLiteral("Amortización")).setLabel(term(Term::Depreciation, country));
        tblPosicion->field(QStringLiteral("SSEmpresa")).setLabel(term(Term::EmployerContribution, country));
        tblPosicion->field(QStringLiteral("IRPF")).setLabel(term(Term::Withholding, country));
        tblEmpresa->field(QStringLiteral("ImpuestoSociedad")).setLabel(term(Term::CorporateTax, country));
        tblEmpresa->field(QStringLiteral("BeneficioRepartir")).setLabel(term(Term::ProfitToDistribute, country));
    }
    // The context is handed the notices, and its commit and history callbacks forward to them and
    // to historyChanged. The rules and undo are built last, once the tables and notices exist.
    m_notices = std::make_unique<ChangeNotices>(m_context, m_messages);
    m_context.setNotices(m_notices.get());
    m_context.onCommitted = [this](const ChangeSummary &summary) { m_notices->noteCommitted(summary); };
    m_context.onHistoryChanged = [this] { Q_EMIT historyChanged(); };
    m_rules = std::make_unique<DataRules>(*this);
    m_undo = std::make_unique<PlanUndo>(*this);
}

Tdtm::~Tdtm()
{
    // Members are destroyed in reverse order, so the notices go before the context: the context's
    // pointer to them is cleared after the last disconnect so that it never points at a destroyed
    // object.
    Disconnect();
    m_context.setNotices(nullptr);
}

QString Tdtm::acceptedFileVersion() const
{
    return currentFileVersion(country() == Country::MX);
}

void Tdtm::execSql(const QString &sql, const QVariantList &params)
{
    // While a plan is open its changes are recorded per transaction: one of its own makes a
    // statement run outside any a change that undo knows of.
    std::optional<Transaction> tx;
    // During the opening check m_connected is still false, so upgrade statements run bare; that
    // lets upgrade30to31 wrap rebuildTable in its own BEGIN and COMMIT.
    if (m_connected)
        tx.emplace(m_context);
    Statement s = database().prepare(sql);
    s.bindAll(params);
    s.run();
    if (tx)
        tx->commit();
}

// Prepared and bound but not run: the caller steps it, and no transaction is opened.
Statement Tdtm::query(const QString &sql, const QVariantList &params)
{
    Statement s = database().prepare(sql);
    s.bindAll(params);
    return s;
}

void Tdtm::SetModified(bool modified)
{
    // Saving again while already unmodified still moves the saved point in the history to the
    // current step; the signal fires only when the flag flips.
    if (!modified)
        m_context.history().markSaved();
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

int Tdtm::AnosPlan() const
{
    // 0 when Empresa is not open, so loops over plan years run zero times before a plan is
    // connected.
    return tblEmpresa->isOpen() ? tblEmpresa->field(QStringLiteral("AñosPlan")).asInt() : 0;
}

QString Tdtm::VentasPor() const
{
    return tblEmpresa->isOpen() ? tblEmpresa->field(QStringLiteral("VentasPor")).asString().trimmed() : QString();
}

bool Tdtm::PersonalAnual() const
{
    return tblEmpresa->isOpen() && tblEmpresa->field(QStringLiteral("PersonalAnual")).asBool();
}

PlanCalendar Tdtm::Calendar() const
{
    PlanCalendar cal;
    if (!tblEmpresa->isOpen())
        return cal;
    cal.mes = tblEmpresa->field(QStringLiteral("Mes")).asInt();
    // A month outside 1 to 12 (0 or 13, say) becomes 1; the year and the number of years are taken
    // as stored.
    if (cal.mes < 1 || cal.mes > 12)
        cal.mes = 1;
    cal.ano = tblEmpresa->field(QStringLiteral("Año")).asInt();
    cal.years = AnosPlan();
    return cal;
}

QString Tdtm::PriceDimension() const
{
    if (!tblEmpresa->isOpen() || tblEmpresa->isEmpty())
        return {};
    // Trimmed first, so a padded "C " still maps to Canal; any other letter, or no Empresa row,
    // gives no dimension.
    const QString p = tblEmpresa->field(QStringLiteral("PreciosPor")).asString().trimmed();
    if (p == QLatin1String("C"))
        return QStringLiteral("Canal");
    if (p == QLatin1String("S"))
        return QStringLiteral("Segmento");
    if (p == QLatin1String("Z"))
        return QStringLiteral("Zona");
    return {};
}

QString Tdtm::PriceDimensionCaption() const
{
    const QString d = PriceDimension();
    // The stored word is compared untranslated; only the returned caption goes through tr.
    if (d == QLatin1String("Canal"))
        return tr("Canal");
    if (d == QLatin1String("Segmento"))
        return tr("Segmento");
    if (d == QLatin1String("Zona"))
        return tr("Zona");
    return {};
}

void Tdtm::AddTableListener(PlanTable &table, const TListener &listener)
{
    m_notices->AddTableListener(table, listener);
}

void Tdtm::AddFieldListener(Field &field, const TListener &listener)
{
    m_notices->AddFieldListener(field, listener);
}

void Tdtm::AddCommitListener(const TListener &listener)
{
    m_notices->AddCommitListener(listener);
}

void Tdtm::AddFieldRule(Field &field, const TListener &rule)
{
    m_notices->AddFieldRule(field, rule);
}

void Tdtm::RemoveListeners(const TListener &listener)
{
    m_notices->RemoveListeners(listener);
}

void Tdtm::RemoveListenersOf(const void *owner)
{
    m_notices->RemoveListenersOf(owner);
}

int Tdtm::listenerCount(const PlanTable &table) const
{
    return m_notices->listenerCount(table);
}

int Tdtm::listenerCount(const Field &field) const
{
    return m_notices->listenerCount(field);
}

int Tdtm::ruleCount(const Field &field) const
{
    return m_notices->ruleCount(field);
}

void Tdtm::ClearHistory()
{
    m_context.history().clear();
    Q_EMIT historyChanged();
}

void Tdtm::MarkUnrecordedChange()
{
    m_context.history().forgetSaved();
    SetModified(true);
}

void Tdtm::DeleteWhere(PlanTable &table, const QString &condition, const QVariantList &params)
{
    Transaction tx(m_context);
    QList<qint64> rowids;
    {
        // The rowids are read before the delete, because after it the rows can no longer be found
        // to tell the table object which ones went.
        Statement s = database().cached(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(q(table.name()), condition));
        s.bindAll(params);
        while (s.step())
            rowids << s.int64(0);
    }
    // Nothing matched: the empty transaction is committed and the table object is left
    // unrefreshed.
    if (rowids.isEmpty()) {
        tx.commit();
        return;
    }
    Statement del = database().cached(QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(table.name()), condition));
    del.bindAll(params);
    del.run();
    // Many rows at once are read again faster as a whole.
    if (rowids.size() > 256)
        table.refresh();
    else
        table.refreshRows(rowids);
    tx.commit();
}

void Tdtm::DeleteSalesOfPrice()
{
    if (const PlanRow *row = tblPrecio->currentRow())
        m_rules->deleteSalesOf(*row);
}

bool Tdtm::EnsureEvolutionRows(PlanTable &evolution, qint64 parent, const QString &parentField)
{
    // The rules return the rowids they inserted; only those are read into the table object, and an
    // empty list means every year already had its row.
    const QList<qint64> added = m_rules->addMissingEvolutionRows(evolution, parent, parentField);
    evolution.refreshRows(added);
    return !added.isEmpty();
}

int Tdtm::ForEachRow(PlanTable &table, const std::function<bool(PlanTable &)> &fn)
{
    // The saved position restores the current row when it goes out of scope, also when fn throws.
    SavedPosition keep(table);
    int count = 0;
    table.first();
    while (!table.eof()) {
        // The row on which fn returns false is counted: stopping on the third row gives 3, and an
        // empty table gives 0.
        ++count;
        if (!fn(table))
            break;
        table.next();
    }
    return count;
}

void Tdtm::RebuildFinanceTables()
{
    // The list's address is the key of the after-commit action, and the action fires
    // rebuildFinanceTables after the commit.
    m_context.afterCommit(&rebuildFinanceTables, [this] { rebuildFinanceTables.fire(); });
}

bool Tdtm::HasGrants()
{
    Statement s = database().cached(QStringLiteral("SELECT \"Importe\" FROM \"Financiación\" WHERE \"IdTipoFinanciación\" = ?"));
    // IdTipoFinanciación 3 is the grant kind; any one such row makes the result true, whatever its
    // Importe.
    s.bind(1, 3);
    return s.step();
}

bool Tdtm::LoadPictureFromBlob(const Field &blob, const QString &extension, IPicture &picture)
{
    const QByteArray bytes = blob.asBytes();
    QString ext = extension.trimmed();
    // ".png" and "png" both become "png" before the check.
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // The extension comes from the plan file: only a plain extension may name the file.
    static const QRegularExpression plainExtension(QStringLiteral("^[A-Za-z0-9]{1,4}$"));
    // Empty when no database is open, so the picture is cleared rather than written to a relative
    // path.
    const QString folder = database().isOpen() ? QFileInfo(database().path()).absolutePath() : QString();
    if (bytes.isEmpty() || !plainExtension.match(ext).hasMatch() || folder.isEmpty()) {
        picture.clear();
        return false;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("Picture.") + ext);
    QFile file(path);
    // A failed open or a short write removes whatever was written and reports false.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        file.close();
        QFile::remove(path);
        picture.clear();
        return false;
    }
    file.close();
    const bool loaded = picture.loadFromFile(path);
    // The file is removed whether or not the picture loaded, so it never outlives the call.
    QFile::remove(path);
    if (!loaded)
        picture.clear();
    return loaded;
}

void Tdtm::DataChanged(PlanTable &table)
{
    // &m_modified keys the action, and SetModified(true) runs only after the commit, so a
    // rolled-back post leaves the flag as it was.
    m_context.afterCommit(&m_modified, [this] { SetModified(true); });
    ResultsChanged(table);
}

void Tdtm::ResultsChanged(PlanTable &table)
{
    // Formatting, chapters and the version do not enter any calculation.
    if (&table == tblChartType || &table == tblTableType || &table == tblCapitulo || &table == tblVersion
        || &table == tblFont)
        return;
    m_context.afterCommit(&invalidateTables, [this] { invalidateTables.fire(); });
}

void Tdtm::PostPendingEdits()
{
    for (PlanTable *t : tables()) {
        if (!t->isEditing())
            continue;
        // A failing post keeps its table in edit state; the rest of the tables are still posted.
        try {
            t->post();
        } catch (const std::exception &) {
            // The rules have shown why; the table stays in edit state and the others are tried.
        }
    }
}

bool Tdtm::NoPendingEdits() const
{
    for (PlanTable *t : tables())
        if (t->isEditing())
            return false;
    return true;
}

bool Tdtm::Connect(const QString &path)
{
    // Any plan already open is closed first, with its hooks and tracker, before the new path is
    // opened.
    Disconnect();
    database().open(path);
    // The working database is a private copy: every change reaches the plan file only through a
    // save, and after a crash the copy is offered back. It need not wait for the disk on every
    // post (a power cut may lose the last changes, never the plan file), but its rollback
    // journal is a file, so that a program killed in the middle of a commit leaves a copy that
    // opens with that commit undone.
    database().exec(QStringLiteral("PRAGMA synchronous=OFF; PRAGMA journal_mode=TRUNCATE"));
    try {
        if (!checkAndUpgrade()) {
            database().close();
            return false;
        }
    } catch (...) {
        // The tables opened so far are closed before the database, then the error goes on to the
        // caller.
        for (PlanTable *t : tables())
            t->close();
        database().close();
        throw;
    }
    // Set before the indexes are made, so from here on execSql wraps each statement in a
    // transaction.
    m_connected = true;
    createLookupIndexes();
    // Formatting of the result tables is kept by the tables manager until the plan is saved:
    // undo does not take it back.
    m_context.startRecording({QStringLiteral("TableType"), QStringLiteral("ChartType")});
    // The tracker and font store must exist before afterConnect fires, since the hooks are
    // promised both.
    startTracking();
    afterConnect.fire(*this);
    // What the opening itself changed is not the user's to undo.
    ClearHistory();
    SetModified(false);
    return true;
}

// The rules look rows up by their parent on every post; without these each lookup would read
// the whole table. Harmless in files that already have them.
void Tdtm::createLookupIndexes()
{
    // Each entry is index name, table and the already-quoted column list that goes into the
    // statement as is.
    static const char *const indexes[][3] = {
        {"ixEvoluciónPrecioIdPrecio", "EvoluciónPrecio", "\"IdPrecio\", \"Año\""},
        {"ixEvoluciónVentaIdVenta", "EvoluciónVenta", "\"IdVenta\", \"Año\""},
        {"ixEvoluciónGastoIdGasto", "EvoluciónGasto", "\"IdGasto\", \"Año\""},
        {"ixEvoluciónPersonalIdDepartamento", "EvoluciónPersonal", "\"IdDepartamento\", \"Año\""},
        {"ixVentaIdProducto", "Venta", "\"IdProducto\", \"Año\""},
        {"ixPersonalIdPosición", "Personal", "\"IdPosición\", \"Año\""},
        {"ixCosteIdPrecio", "Coste", "\"IdPrecio\""},
    };
    // IF NOT EXISTS leaves an index that an earlier opening made untouched.
    for (const auto &ix : indexes)
        execSql(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                    .arg(q(QString::fromUtf8(ix[0])), q(QString::fromUtf8(ix[1])), QString::fromUtf8(ix[2])));
}

void Tdtm::startTracking()
{
    m_dataChange = std::make_unique<TDataChange>(*this);
    m_fontManager = std::make_unique<TFontManager>(*this);
    if (m_upgradedFrom33) {
        // Files written before the evolution tables were kept complete get every year.
        m_dataChange->FillYearlyRows();
        // Walks the absolute rows, so rows a filter hides are included; the upkeep runs after
        // FillYearlyRows so that each expense's rows are trimmed back to what it needs.
        for (int i = 0; i < tblGasto->totalRowCount(); ++i)
            m_rules->expenseUpkeep(tblGasto->rowAtAbsolute(i)->rowid);
    }
}

void Tdtm::stopTracking()
{
    // Released in the reverse of their creation order.
    m_fontManager.reset();
    m_dataChange.reset();
}

void Tdtm::Disconnect()
{
    // With no database open there is nothing to close, and a second call does nothing.
    if (!database().isOpen())
        return;
    if (m_connected) {
        // The hooks run while the tracker and font store still exist.
        beforeDisconnect.fire(*this);
        stopTracking();
    }
    m_connected = false;
    m_context.stopRecording();
    m_context.dropNotices();
    // Table objects are closed before the database they read from.
    for (PlanTable *t : tables())
        t->close();
    database().close();
}

QString Tdtm::refusedFormatText(const QString &archivo) const
{
    // The program versions may well be equal: what differs is the plan's format or variant.
    const bool mexico = country() == Country::MX;
    const QString here = mexico ? QStringLiteral("México") : QStringLiteral("España");
    const QString there = mexico ? QStringLiteral("España") : QStringLiteral("México");
    // A file that carries the other variant's current format is named as such, telling the user
    // which variant opens it.
    if (archivo == currentFileVersion(!mexico))
        return QStringLiteral("El plan es de la versión para %1 (formato %2) y este programa es la versión para %3 "
                              "(formato %4). Ábralo con la versión para %1.")
            .arg(there, archivo, here, acceptedFileVersion());
    // The program version is named only when the file recorded one.
    const QString saved = m_storedProgramVersion.isEmpty()
        ? QString()
        : QStringLiteral(", guardado con la versión %1 del programa").arg(m_storedProgramVersion);
    return QStringLiteral("El plan tiene el formato %1%2, y este programa (versión %3 para %4) abre planes del formato %5.")
        .arg(archivo.isEmpty() ? QStringLiteral("desconocido") : archivo, saved, GetProgramVersion(), here,
             acceptedFileVersion());
}

QString Tdtm::readFileVersion()
{
    // A file without a Versión table is refused as not a plan by throwing; a table with no rows
    // gives an empty version.
    if (!database().tableExists(QStringLiteral("Versión")))
        throw DatabaseError(QStringLiteral("El archivo no es un plan válido: falta la tabla Versión."));
    Statement s = database().prepare(QStringLiteral("SELECT \"Archivo\" FROM \"Versión\" LIMIT 1"));
    return s.step() ? s.text(0) : QString();
}

void Tdtm::setFileVersion(const QString &version)
{
    execSql(QStringLiteral("UPDATE \"Versión\" SET \"Archivo\" = ?"), {version});
}

bool Tdtm::checkAndUpgrade()
{
    m_upgradedFrom33 = false;
    QString archivo = readFileVersion();
    // Kept as the file had it, before any upgrade below rewrites it.
    m_storedFileVersion = archivo;
    {
        Statement s = database().prepare(QStringLiteral("SELECT \"Programa\" FROM \"Versión\" LIMIT 1"));
        m_storedProgramVersion = s.step() ? s.text(0) : QString();
    }
    // The Mexico variant has no upgrade steps: its files must already be at the accepted format.
    if (country() != Country::MX) {
        // Each step runs only when the file is at its starting version, so a "3.0" file passes
        // through all four in one opening.
        if (archivo == QLatin1String("3.0")) {
            upgrade30to31();
            // Each step writes its new version into the file, so reading it again lets the next
            // step see it: a "3.1" file runs three steps and ends at "3.4".
            archivo = readFileVersion();
        }
        if (archivo == QLatin1String("3.1")) {
            upgrade31to32();
            archivo = readFileVersion();
        }
        if (archivo == QLatin1String("3.2")) {
            upgrade32to33();
            archivo = readFileVersion();
        }
        if (archivo == QLatin1String("3.3")) {
            upgrade33to34();
            archivo = readFileVersion();
        }
    }
    // Also reached after upgrades have already run on the working copy: the connection is then
    // closed by the caller.
    if (archivo != acceptedFileVersion()) {
        m_messages.ErrorBox(QStringLiteral("Versión de archivo VTX no válida."), refusedFormatText(archivo));
        return false;
    }
    // The optional columns are added before the schema check, so a plan that lacks only them is
    // not refused.
    addOptionalColumns();
    checkSchema();
    // The running program's version is written into the file on every accepted opening.
    execSql(QStringLiteral("UPDATE \"Versión\" SET \"Programa\" = ?"), {GetProgramVersion()});

    static const char *const openOrder[] = {
        "Empresa", "Capítulo", "TableType", "ChartType", "Font", "Producto", "Segmento", "Zona",
        "Canal", "Precio", "Coste", "EvoluciónPrecio", "Venta", "EvoluciónVenta", "GrupoGasto",
        "Gasto", "Periodicidad", "EvoluciónGasto", "Financiación", "TipoFinanciación", "Inversión",
        "Departamento", "Posición", "Personal", "EvoluciónPersonal",
        // Not part of the historical order, but lookups read them.
        "TipoInversión", "Versión"};
    // Tables open in this order; the last two are opened after the rest.
    for (const char *name : openOrder)
        table(QString::fromUtf8(name))->open();
    // Runs after the tables are open, on every opening, so each variant shows its own formats
    // whatever the file held.
    applyVariantFormats();
    return true;
}

void Tdtm::applyVariantFormats()
{
    const bool mexico = country() == Country::MX;
    for (const char *name : {"SSEmpresa", "IRPF"}) {
        Field &f = tblPosicion->field(QString::fromLatin1(name));
        // In Mexico a position's social security and withholding are amounts, not rates.
        f.setDisplayFormat(mexico ? QString() : QStringLiteral("##0.00%"));
        f.setShowAsMoney(mexico);
    }
}

void Tdtm::checkSchema()
{
    for (const TableDef &def : planSchema()) {
        // The first missing table or field throws, naming it; extra tables and columns in the file
        // are allowed.
        if (!database().tableExists(def.name))
            throw DatabaseError(QStringLiteral("El archivo no es un plan válido: falta la tabla %1.").arg(def.name));
        const QStringList columns = database().columnNames(def.name);
        for (const FieldDef &f : def.fields)
            if (!columns.contains(f.name))
                throw DatabaseError(QStringLiteral("El archivo no es un plan válido: falta el campo %1 de la tabla %2.")
                                        .arg(f.name, def.name));
    }
}

// Fields added to the format without changing its version: they may be empty, every reader
// takes empty as their default, and a program that does not know them leaves them alone. A
// plan written before they existed gets them, empty, when it is opened (the file itself
// changes only when the plan is saved).
void Tdtm::addOptionalColumns()
{
    static const char *const optional[][2] = {
        {"Empresa", "TasaDescuento"}, {"Empresa", "EscPesUnidades"}, {"Empresa", "EscPesPrecios"},
        {"Empresa", "EscPesCostes"}, {"Empresa", "EscPesPersonal"}, {"Empresa", "EscOptUnidades"},
        {"Empresa", "EscOptPrecios"}, {"Empresa", "EscOptCostes"}, {"Empresa", "EscOptPersonal"},
        {"Empresa", "CoberturaMínima"}, {"Empresa", "AportaciónMínima"}};
    for (const auto &column : optional) {
        const QString table = QString::fromUtf8(column[0]);
        const QString field = QString::fromUtf8(column[1]);
        // A missing table is skipped here and reported by checkSchema instead.
        if (database().tableExists(table) && !database().columnNames(table).contains(field))
            addColumn(table, field);
    }
}

void Tdtm::addColumn(const QString &tableName, const QString &fieldName)
{
    // The table and field must be in the plan schema: both definitions are used without a check.
    const TableDef *def = findTableDef(tableName);
    const FieldDef *f = def->field(fieldName);
    execSql(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(q(tableName), columnDefinitionSql(*def, *f)));
}

// SQLite cannot change a column or a constraint in place: the table is created anew in its
// current form and the rows copied over.
void Tdtm::rebuildTable(const QString &tableName)
{
    const TableDef *def = findTableDef(tableName);
    const QStringList existing = database().columnNames(tableName);
    QStringList common;
    // Only columns in both the file and the definition are copied; new columns take their defaults
    // and columns no longer defined are dropped.
    for (const FieldDef &f : def->fields)
        if (existing.contains(f.name))
            common << q(f.name);
    // For example "TipoInversión" is built as "TipoInversión_nuevo", then renamed over the old
    // table once it is dropped.
    const QString tmp = tableName + QStringLiteral("_nuevo");
    QString create = createTableSql(*def);
    // The generated CREATE statement is retargeted by replacing its leading "CREATE TABLE <quoted
    // name>" text.
    create.replace(QStringLiteral("CREATE TABLE %1").arg(q(tableName)), QStringLiteral("CREATE TABLE %1").arg(q(tmp)));
    execSql(create);
    execSql(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(q(tmp), common.join(QStringLiteral(", ")), q(tableName)));
    execSql(QStringLiteral("DROP TABLE %1").arg(q(tableName)));
    execSql(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(tmp), q(tableName)));
}

void Tdtm::upgrade30to31()
{
    addColumn(QStringLiteral("Empresa"), QStringLiteral("Líneas"));
    addColumn(QStringLiteral("Empresa"), QStringLiteral("AñosPlan"));
    // Every existing plan gets five plan years and zero lines.
    execSql(QStringLiteral("UPDATE \"Empresa\" SET \"Líneas\" = 0, \"AñosPlan\" = 5"));

    // The kinds of investment lose their automatic numbering and the investments follow their
    // renumbering through the cascading foreign key.
    database().exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    try {
        database().exec(QStringLiteral("BEGIN"));
        rebuildTable(QStringLiteral("TipoInversión"));
        rebuildTable(QStringLiteral("Inversión"));
        database().exec(QStringLiteral("COMMIT"));
    } catch (...) {
        database().exec(QStringLiteral("ROLLBACK"));
        database().exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        throw;
    }
    database().exec(QStringLiteral("PRAGMA foreign_keys=ON"));

    // Each step moves a row to an id that is free at that moment. With old kinds 1=A, 2=B, 3=C: C
    // becomes 4, A becomes 3, B becomes 1, A moves on to 2, and a new 3 is inserted, so the result
    // is 1=B, 2=A, 3=new, 4=C.
    execSql(QStringLiteral("UPDATE \"TipoInversión\" SET \"IdTipoInversión\" = 4, \"Nombre\" = ? WHERE \"IdTipoInversión\" = 3"),
            {QStringLiteral("Inversiones financieras a L/P")});
    execSql(QStringLiteral("UPDATE \"TipoInversión\" SET \"IdTipoInversión\" = 3 WHERE \"IdTipoInversión\" = 1"));
    execSql(QStringLiteral("UPDATE \"TipoInversión\" SET \"IdTipoInversión\" = 1, \"Nombre\" = ? WHERE \"IdTipoInversión\" = 2"),
            {QStringLiteral("Inmovilizado intangible")});
    execSql(QStringLiteral("UPDATE \"TipoInversión\" SET \"IdTipoInversión\" = 2 WHERE \"IdTipoInversión\" = 3"));
    execSql(QStringLiteral("INSERT INTO \"TipoInversión\" (\"IdTipoInversión\", \"Nombre\") VALUES (3, ?)"),
            {QStringLiteral("Inversiones inmobiliarias")});

    Statement big = query(QStringLiteral("SELECT 1 FROM \"Inversión\" WHERE \"FormaPago\" > 12"));
    if (big.step()) {
        // The probe is reset, ending its read, before the update writes to the same table.
        big.reset();
        execSql(QStringLiteral("UPDATE \"Inversión\" SET \"FormaPago\" = 12 WHERE \"FormaPago\" > 12"));
        // The warning appears only when at least one investment had a payment form above 12.
        m_messages.MessageBoxText(
            QStringLiteral("Se ha reducido la forma de pago de algunas inversiones por motivos\r"
                           "de compatibilidad, compruebe que los datos son correctos en la\r"
                           "pantalla correspondiente."),
            QStringLiteral("Atención"), BoxIcon::Warning);
    }
    execSql(QStringLiteral("UPDATE \"GrupoGasto\" SET \"Nombre\" = ? WHERE \"IdGrupoGasto\" = 1"),
            {QStringLiteral("Gastos de constitución")});
    setFileVersion(QStringLiteral("3.1"));
}

void Tdtm::upgrade31to32()
{
    for (const char *f : {"PersonalAnual", "DecimalesUnidades", "DecimalesMoneda", "SimboloMoneda", "DevMensualIVA"})
        addColumn(QStringLiteral("Empresa"), QString::fromLatin1(f));
    execSql(QStringLiteral("UPDATE \"Empresa\" SET \"PersonalAnual\" = 0, \"DecimalesUnidades\" = 0, "
                           "\"DecimalesMoneda\" = 0, \"SimboloMoneda\" = 0, \"DevMensualIVA\" = 0"));
    addColumn(QStringLiteral("Gasto"), QStringLiteral("Mes"));
    execSql(QStringLiteral("UPDATE \"Gasto\" SET \"Mes\" = 1"));
    addColumn(QStringLiteral("Personal"), QStringLiteral("Año"));
    execSql(QStringLiteral("UPDATE \"Personal\" SET \"Año\" = 1"));
    // Tables of earlier versions; a failure of either ends these two drops and nothing else.
    try {
        execSql(QStringLiteral("DROP TABLE \"EvoluciónSueldo\""));
        execSql(QStringLiteral("DROP TABLE \"TableDesign\""));
    } catch (const DatabaseError &) {
    }
    setFileVersion(QStringLiteral("3.2"));
}

void Tdtm::upgrade32to33()
{
    addColumn(QStringLiteral("Posición"), QStringLiteral("SSEmpresa"));
    addColumn(QStringLiteral("Posición"), QStringLiteral("IRPF"));
    addColumn(QStringLiteral("Producto"), QStringLiteral("EnImportes"));
    execSql(QStringLiteral("UPDATE \"Producto\" SET \"EnImportes\" = 0"));
    setFileVersion(QStringLiteral("3.3"));
}

void Tdtm::upgrade33to34()
{
    for (const char *f : {"ShowTitle", "IdFont", "IdFontTotal", "IdFontSubtotal"})
        addColumn(QStringLiteral("TableType"), QString::fromLatin1(f));
    // Tables of existing plans keep showing their title.
    execSql(QStringLiteral("UPDATE \"TableType\" SET \"ShowTitle\" = 1"));
    addColumn(QStringLiteral("ChartType"), QStringLiteral("Theme"));
    execSql(QStringLiteral("UPDATE \"ChartType\" SET \"Theme\" = 'TDefaultTheme'"));
    // Read by startTracking once the plan is connected, which then fills in the yearly rows and
    // trims the expenses.
    m_upgradedFrom33 = true;
    setFileVersion(QStringLiteral("3.4"));
}

} // namespace veltaro
