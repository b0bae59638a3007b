/*
 * Builds the plan fixture that the file tests open plans through, and prints a whole plan as text
 * in two ways, from the database and from the in-memory tables, so a test can compare them.
 * TestPlan wires a recording message sink and a recording file UI into a data module and the file
 * commands built over it. RecordingMessages keeps every box and help-bar text for the test to
 * inspect. companyIn opens a second, independent TestPlan on a file, so reading a saved plan
 * leaves the caller's open plan alone.
 */
#include "testplan.h"

#include "schema.h"
#include "sqlitedb.h"
#include "tconfig.h"

#include <QDir>
#include <QtTest>

namespace veltaro::test {

Answer RecordingMessages::TaskMessage(const QString &caption, const QString &main, BoxButtons buttons,
                                      BoxIcon icon, const QString &detail)
{
    boxes << Box{caption, main, detail, icon, buttons};
    // A box with only an Ok button gets Ok whatever the test set; any other box gets answer, which
    // is No unless the test changed it.
    if (buttons == BoxButtons::Ok)
        return Answer::Ok;
    return answer;
}

// Clears what was recorded but keeps answer as the test set it.
void RecordingMessages::reset()
{
    boxes.clear();
    helpBar.clear();
    clears = 0;
}

TestPlan::TestPlan(Country country, bool withHelpBar)
{
    if (withHelpBar)
        messages.setDisplay(&rec);
    // dtm and file are built in the body, after rec, messages and ui already exist as members,
    // since both take them.
    dtm = std::make_unique<Tdtm>(country, messages);
    file = std::make_unique<TfrmFile>(*dtm, ui, defaultPlanPassword());
    file->setTemplatePath(templatePath());
}

TestPlan::~TestPlan()
{
    // file was built over *dtm, so it is released first, before the data module it was given.
    file.reset();
    dtm.reset();
}

QString TestPlan::templatePath()
{
    // When VELTARO_TEST_BIN is unset, the QDir of an empty path is the current directory, and the
    // result is the relative path Defecto.dat.
    const QString bin = qEnvironmentVariable("VELTARO_TEST_BIN");
    return QDir(bin).filePath(QStringLiteral("Defecto.dat"));
}

bool TestPlan::newPlan()
{
    return file->NewPlan();
}

QString storedRows(Tdtm &dtm)
{
    QString out;
    for (const TableDef &def : planSchema()) {
        if (def.name == QLatin1String("Versión"))
            continue;
        QStringList columns;
        for (const FieldDef &f : def.fields)
            columns << Database::quoted(f.name);
        // rowid comes first, so column 0 is the rowid and the fields follow at 1 to n; that is why
        // the inner loop runs up to fields.size() inclusive. A table of two fields prints a row as
        // 7|abc|∅.
        Statement s = dtm.query(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                    .arg(columns.join(QStringLiteral(", ")), Database::quoted(def.name)));
        out += def.name + QLatin1Char('\n');
        while (s.step()) {
            QStringList cells;
            for (int i = 0; i <= int(def.fields.size()); ++i)
                cells << (s.isNull(i) ? QStringLiteral("∅") : s.value(i).toString());
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

QString rowsInMemory(Tdtm &dtm)
{
    QString out;
    for (const TableDef &def : planSchema()) {
        if (def.name == QLatin1String("Versión"))
            continue;
        const PlanTable &t = *dtm.table(def.name);
        QList<const PlanRow *> rows;
        // Every row is taken by absolute position and then sorted by rowid, to match the ORDER BY
        // of storedRows.
        for (int i = 0; i < t.totalRowCount(); ++i)
            rows << t.rowAtAbsolute(i);
        std::sort(rows.begin(), rows.end(), [](const PlanRow *a, const PlanRow *b) { return a->rowid < b->rowid; });
        out += def.name + QLatin1Char('\n');
        for (const PlanRow *r : rows) {
            QStringList cells{QString::number(r->rowid)};
            for (int i = 0; i < int(def.fields.size()); ++i) {
                const QVariant &v = r->values.at(i);
                // Money prints as its raw integer and bools as 1 or 0, so each value reads in the
                // same form as storedRows prints it.
                if (v.isNull())
                    cells << QStringLiteral("∅");
                else if (v.metaType() == QMetaType::fromType<Money>())
                    cells << QString::number(v.value<Money>().raw());
                else if (v.typeId() == QMetaType::Bool)
                    cells << QString::number(v.toBool() ? 1 : 0);
                else
                    cells << v.toString();
            }
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

void setCompany(Tdtm &dm, const QString &name)
{
    // The steps run as edit, set, post, and the new name is only stored by post.
    dm.tblEmpresa->edit();
    dm.tblEmpresa->field(QStringLiteral("Nombre")).setValue(name);
    dm.tblEmpresa->post();
}

QString companyIn(const QString &path)
{
    // A fresh TestPlan, with its own data module and temporary folder, so the caller's plan stays
    // open and unchanged.
    TestPlan other;
    if (!other.file->OpenPlan(path))
        return QStringLiteral("<no abre>");
    return other.dtm->tblEmpresa->field(QStringLiteral("Nombre")).asString();
}

} // namespace veltaro::test
