#pragma once

#include "country.h"
#include "multievent.h"
#include "plantable.h"
#include "tablecontext.h"
#include "usermessages.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace veltaro {

class ChangeNotices;
class DataRules;
class PlanUndo;
class TDataChange;
class TFontManager;
struct PlanCalendar;

// A picture of the windows layer that LoadPictureFromBlob fills from a file (the core never
// draws): it is cleared, or loaded from a file that exists only during the call.
class IPicture
{
public:
    virtual ~IPicture() = default;
    virtual void clear() = 0;
    // False when the file holds no picture the windows layer can read.
    virtual bool loadFromFile(const QString &path) = 0;
};

// The data module: one connection to the plan database of the open plan and one table object
// per plan table, shared by the whole program. Opening runs the check and upgrade of the
// stored format; the data rules attach to the table objects' events.
class Tdtm : public QObject
{
    Q_OBJECT

public:
    Tdtm(Country country, TUserMessages &messages, QObject *parent = nullptr);
    ~Tdtm() override;

    Country country() const { return m_context.country(); }
    TUserMessages &messages() const { return m_messages; }
    TableContext &context() { return m_context; }
    Database &database() { return m_context.database(); }

    // Connects to a working database and runs the opening check: true when the stored format is
    // accepted (after any upgrade) and every table is open. A refused format shows its error
    // box and leaves the connection closed; a failing upgrade or a damaged database throws.
    bool Connect(const QString &path);
    void Disconnect();
    bool isConnected() const { return m_connected; }

    PlanTable *table(const QString &name) const { return m_context.table(name); }
    // The rules attached to the table objects.
    DataRules &rules() const { return *m_rules; }

    // Every table object, in the order of the data module.
    const std::vector<PlanTable *> &tables() const { return m_context.tables(); }

    // The spare command and query objects: one-off SQL with bound parameters.
    void execSql(const QString &sql, const QVariantList &params = {});
    Statement query(const QString &sql, const QVariantList &params = {});

    // The plan has changes that are not saved. Every post and delete sets it (DataChanged);
    // opening and saving clear it, and the history remembers that point: undoing or redoing
    // back to it clears it again. modifiedChanged tells when it flips.
    bool Modified() const { return m_modified; }
    void SetModified(bool modified);

    // A table's rows changed: after the commit, marks the plan modified and, unless the table
    // only holds formatting, chapters or the version (ChartType, TableType, Capítulo, Versión,
    // Font), tells invalidateTables once so that the result tables are calculated again.
    void DataChanged(PlanTable &table);
    // The result tables follow a change of the table's rows: invalidateTables is told once after
    // the commit, unless the table only holds formatting, chapters or the version.
    void ResultsChanged(PlanTable &table);
    // The tables manager connects its Invalidate here; told after the commit.
    CallbackList<> invalidateTables;

    // Posts every table object in edit or insert state; a failing post is left as it is (its
    // message has been shown) and the next table is tried.
    void PostPendingEdits();
    // True when no table object is in edit or insert state.
    bool NoPendingEdits() const;

    // Change listeners, typed by what they listen to (a table object or a field object); see
    // ChangeNotices. Views and caches are told after the change is committed (at the end of the
    // outermost transaction), never of a change that was rolled back, and may read the plan as
    // it now is: a table listener of every commit that inserted, updated or deleted rows of its
    // table, with their keys; a field listener of every commit that changed the field's value in
    // an existing row. Rules (AddFieldRule) run inside the post of Empresa or Capítulo, before
    // the row is written, when the field's new value differs from its old one; a rule may
    // change other rows, or refuse the post by warning and throwing SilentAbort (the row then
    // stays in edit state and nothing the post did remains).
    //
    // Whoever adds listeners removes them when it stops using the plan (RemoveListeners for
    // each callback, or RemoveListenersOf for all of an owner): a released owner must never
    // stay registered. A notice already queued for a removed listener is not delivered.
    ChangeNotices &notices() { return *m_notices; }
    void AddTableListener(PlanTable &table, const TListener &listener);
    void AddFieldListener(Field &field, const TListener &listener);
    // Told once after every commit that changed the plan (the statements may have changed).
    void AddCommitListener(const TListener &listener);
    void AddFieldRule(Field &field, const TListener &rule);
    void RemoveListeners(const TListener &listener);
    void RemoveListenersOf(const void *owner);
    int listenerCount(const PlanTable &table) const;
    int listenerCount(const Field &field) const;
    int ruleCount(const Field &field) const;

    // Undo and redo of the changes of the plan since it was opened (see PlanUndo).
    PlanUndo &undoRedo() { return *m_undo; }
    // A change that undo cannot take back (the formatting of the result tables, which the
    // tables manager keeps until the plan is saved): marks the plan modified for good.
    void MarkUnrecordedChange();
    // Forgets every step (a plan just opened, created or recovered starts without history).
    void ClearHistory();

    // The last opening upgraded a "3.3" file: yearly rows must be filled in.
    bool UpgradedFrom33() const { return m_upgradedFrom33; }

    // State the rules carry from one event of a row operation to the next.
    // Orden for the row being inserted into Producto, Segmento, Canal or Zona.
    int NextOrder() const { return m_nextOrder; }
    // Año for the row being inserted into an evolution table.
    int NextYear() const { return m_nextYear; }
    // The Financiación row being posted is a new row.
    bool LoanInserted() const { return m_loanInserted; }
    // The Financiación row being deleted had instalments.
    bool DeletedLoan() const { return m_deletedLoan; }
    // The Posición row being posted is a new row.
    bool PositionInserted() const { return m_positionInserted; }

    // Plan settings as the rules read them: from the Empresa row, or from its edit buffer while
    // it is being posted (so a listener of AñosPlan sees the new number of years).
    int AnosPlan() const;
    QString VentasPor() const;
    bool PersonalAnual() const;
    PlanCalendar Calendar() const;

    // The dimension of prices and sales from Empresa.PreciosPor: "Canal", "Segmento", "Zona" or
    // empty for none. "Id" followed by it names the field of Precio and Venta that holds it.
    QString PriceDimension() const;
    // The same word as a caption.
    QString PriceDimensionCaption() const;

    // Deletes the rows of a table that meet the condition, then brings the table object up to
    // date. The condition is SQL written by the program ("\"IdGasto\" = ?"): every value goes in
    // params, bound, never into the text.
    void DeleteWhere(PlanTable &table, const QString &condition, const QVariantList &params = {});
    // Deletes the sales rows of the current Precio row: those of its product and, when prices
    // have a dimension, of its member of that dimension.
    void DeleteSalesOfPrice();
    // Gives a parent row its yearly evolution rows: the rows (parentField = parent, Año = y) for
    // each plan year y from 2 to AñosPlan that is missing, other fields at the database's
    // defaults. Rows are never removed here. True when rows were added.
    bool EnsureEvolutionRows(PlanTable &evolution, qint64 parent, const QString &parentField);
    // Walks the table's visible rows from the first, calling fn with the table on each row while
    // fn returns true; the current row and screen updates are restored afterwards, also after an
    // error. The number of rows walked.
    int ForEachRow(PlanTable &table, const std::function<bool(PlanTable &)> &fn);
    // Rebuilds the result tables so that the per-loan and per-investment tables follow the rows:
    // the tables manager connects its FreeTables, CreateTables and Refresh to rebuildFinanceTables,
    // which is told once after the commit.
    void RebuildFinanceTables();
    CallbackList<> rebuildFinanceTables;
    // True when the plan has any grant (Financiación of kind 3).
    bool HasGrants();
    // Loads a picture stored in a blob field (Empresa.Logotipo, ChartType.BackImage) with its
    // extension (LogotipoExt, BackImageExt): the bytes go to a file "Picture.<ext>" in the open
    // plan's private folder, the picture is loaded from it and the file removed. An empty blob,
    // an empty extension or one that is not a plain file extension clears the picture: false.
    bool LoadPictureFromBlob(const Field &blob, const QString &extension, IPicture &picture);

    // Long rule work (creating the sales of every price) shows the hourglass through setBusy and
    // lets the windows repaint through processEvents; both are optional.
    std::function<void(bool busy)> setBusy;
    std::function<void()> processEvents;

    // The change tracker and the font store: they exist while a plan is connected.
    TDataChange *DataChange() const { return m_dataChange.get(); }
    TFontManager *FontManager() const { return m_fontManager.get(); }

    // What the file said before this opening recorded its own version and upgraded it.
    QString storedFileVersion() const { return m_storedFileVersion; }
    QString storedProgramVersion() const { return m_storedProgramVersion; }

    // Stored format this data module accepts.
    QString acceptedFileVersion() const;

    // Hooks of the opening: after the tables are open, the change tracker and font store exist
    // and an upgraded "3.3" file has its yearly rows; and before the connection closes (the
    // tracker and the font store go right after).
    CallbackList<Tdtm &> afterConnect;
    CallbackList<Tdtm &> beforeDisconnect;

    PlanTable *tblEmpresa;
    PlanTable *tblProducto;
    PlanTable *tblSegmento;
    PlanTable *tblCanal;
    PlanTable *tblZona;
    PlanTable *tblPrecio;
    PlanTable *tblCoste;
    PlanTable *tblEvolucionPrecio;
    PlanTable *tblVenta;
    PlanTable *tblEvolucionVenta;
    PlanTable *tblGrupoGasto;
    PlanTable *tblGasto;
    PlanTable *tblPeriodicidad;
    PlanTable *tblEvolucionGasto;
    PlanTable *tblFinanciacion;
    PlanTable *tblTipoFinanciacion;
    PlanTable *tblInversion;
    PlanTable *tblTipoInversion;
    PlanTable *tblDepartamento;
    PlanTable *tblPosicion;
    PlanTable *tblPersonal;
    PlanTable *tblEvolPersonal;
    PlanTable *tblCapitulo;
    PlanTable *tblTableType;
    PlanTable *tblFont;
    PlanTable *tblChartType;
    PlanTable *tblVersion;

Q_SIGNALS:
    void modifiedChanged(bool modified);
    // Steps were added to the history, or undone, redone or forgotten.
    void historyChanged();

private:
    friend class DataRules;

    bool checkAndUpgrade();
    void createLookupIndexes();
    void startTracking();
    void stopTracking();
    void upgrade30to31();
    void upgrade31to32();
    void upgrade32to33();
    void upgrade33to34();
    void addOptionalColumns();
    void setFileVersion(const QString &version);
    QString readFileVersion();
    // Why a plan of that format cannot be opened, naming what differs.
    QString refusedFormatText(const QString &archivo) const;
    void addColumn(const QString &table, const QString &field);
    void rebuildTable(const QString &table);
    void checkSchema();
    void applyVariantFormats();

    TableContext m_context;
    TUserMessages &m_messages;
    std::vector<std::unique_ptr<PlanTable>> m_tables;
    std::unique_ptr<ChangeNotices> m_notices;
    std::unique_ptr<DataRules> m_rules;
    std::unique_ptr<PlanUndo> m_undo;
    bool m_connected = false;
    bool m_modified = false;
    bool m_upgradedFrom33 = false;
    int m_nextOrder = 1;
    int m_nextYear = 2;
    bool m_loanInserted = false;
    bool m_deletedLoan = false;
    bool m_positionInserted = false;
    std::unique_ptr<TDataChange> m_dataChange;
    std::unique_ptr<TFontManager> m_fontManager;
    QString m_storedFileVersion;
    QString m_storedProgramVersion;
};

} // namespace veltaro
