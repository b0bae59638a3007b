#pragma once

#include "country.h"
#include "plantable.h"
#include "tablecontext.h"
#include "usermessages.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace veltaro {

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
    // Every table object, in the order of the data module.
    const std::vector<PlanTable *> &tables() const { return m_context.tables(); }

    // The spare command and query objects: one-off SQL with bound parameters.
    void execSql(const QString &sql, const QVariantList &params = {});
    Statement query(const QString &sql, const QVariantList &params = {});

    // The plan has changes that are not saved.
    bool Modified() const { return m_modified; }
    void SetModified(bool modified);

    // The last opening upgraded a "3.3" file: yearly rows must be filled in.
    bool UpgradedFrom33() const { return m_upgradedFrom33; }

    // What the file said before this opening recorded its own version and upgraded it.
    QString storedFileVersion() const { return m_storedFileVersion; }
    QString storedProgramVersion() const { return m_storedProgramVersion; }

    // Stored format this data module accepts.
    QString acceptedFileVersion() const;

    // Hooks of the opening: after the tables are open (the change tracker and font store come
    // to life here; an upgraded "3.3" file gets its yearly rows), and before the connection
    // closes.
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

private:
    bool checkAndUpgrade();
    void upgrade30to31();
    void upgrade31to32();
    void upgrade32to33();
    void upgrade33to34();
    void setFileVersion(const QString &version);
    QString readFileVersion();
    void addColumn(const QString &table, const QString &field);
    void rebuildTable(const QString &table);
    void checkSchema();
    void applyVariantFormats();

    TableContext m_context;
    TUserMessages &m_messages;
    std::vector<std::unique_ptr<PlanTable>> m_tables;
    bool m_connected = false;
    bool m_modified = false;
    bool m_upgradedFrom33 = false;
    QString m_storedFileVersion;
    QString m_storedProgramVersion;
};

} // namespace veltaro
