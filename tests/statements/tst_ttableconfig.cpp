#include "statementstest.h"
#include "tablecatalogue.h"
#include "ttableconfig.h"

using namespace veltaro;
using namespace veltaro::test;

class TestTTableConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheTemplateRecord();
    void missingRowGetsDefaults();
    void settersMarkChanged();
    void fontsSurviveSaveAndReopen();
    void copyFrom();
    void rowGoneIsWrittenAgain();
    void sharedBySchedules();
    void everyTableOfTheCatalogueHasItsRecord();
};

void TestTTableConfig::loadsTheTemplateRecord()
{
    PlanFixture f;
    TTableConfig c(f.dtm(), 7);
    QCOMPARE(c.Color(), qint32(0xFFFFFF));
    QCOMPARE(c.ColorTotal(), qint32(0xEED7BD));
    QCOMPARE(c.ColorBorders(), qint32(0xA6A6A6));
    QVERIFY(c.Borders());
    QVERIFY(c.ShowTitle());
    QCOMPARE(c.Font().name, QStringLiteral("Arial"));
    QCOMPARE(c.Font().size, 8);
    QVERIFY(!c.Font().bold);
    // The header and total lines have a font row of their own.
    QVERIFY(c.FontTotal().bold);
    QVERIFY(c.FontSubtotal().bold);
    QVERIFY(!c.Dirty());
}

void TestTTableConfig::missingRowGetsDefaults()
{
    PlanFixture f;
    f.exec(QStringLiteral("DELETE FROM TableType WHERE IdTableType = ?"), {9});
    f.reread();
    f.dtm().SetModified(false);
    TTableConfig c(f.dtm(), 9);
    // Reading the formatting writes nothing: the plan stays unmodified until the user changes it.
    QVERIFY(!f.dtm().tblTableType->rowByKey(9));
    QVERIFY(!f.dtm().Modified());
    QCOMPARE(c.Color(), qint32(-16777192));
    QCOMPARE(c.ColorTotal(), qint32(16764057));
    QCOMPARE(c.ColorSubtotal(), qint32(16777164));
    QCOMPARE(c.ColorBorders(), qint32(12632256));
    QVERIFY(c.Borders());
    QVERIFY(c.AutoWidth());
    QVERIFY(!c.ShowTitle());
    QCOMPARE(c.Font().size, 8);
    // Without font rows the line fonts are the general one.
    QCOMPARE(c.FontTotal(), c.Font());
    // The first change, once saved, writes the row with the defaults and the change.
    c.setColorTotal(0x00FF00);
    QVERIFY(f.dtm().Modified());
    c.ApplyIfDirty();
    QVERIFY(f.dtm().tblTableType->rowByKey(9));
    TTableConfig again(f.dtm(), 9);
    QCOMPARE(again.ColorTotal(), qint32(0x00FF00));
    QCOMPARE(again.Color(), qint32(-16777192));
    QVERIFY(again.Borders());
    QCOMPARE(again.Font().size, 8);
}

void TestTTableConfig::settersMarkChanged()
{
    PlanFixture f;
    f.dtm().SetModified(false);
    TTableConfig c(f.dtm(), 8);
    c.setColorTotal(0x00FF00);
    QVERIFY(c.Dirty());
    QVERIFY(f.dtm().Modified());
    QVERIFY(c.TakeChanged());
    QVERIFY(!c.TakeChanged());
    c.ApplyIfDirty();
    QVERIFY(!c.Dirty());
    TTableConfig again(f.dtm(), 8);
    QCOMPARE(again.ColorTotal(), qint32(0x00FF00));
}

void TestTTableConfig::fontsSurviveSaveAndReopen()
{
    PlanFixture f;
    TestPlan &plan = f.plan();
    const QString path = plan.path(QStringLiteral("formato.vtx"));
    {
        TTablesMgr mgr(f.dtm());
        mgr.attachFileCommands(*plan.file);
        mgr.CreateTables();
        TTableConfig &c = mgr.GetTable(8, false)->GetConfig();
        FontDescription total = c.FontTotal();
        total.bold = false;
        total.italic = true;
        c.setFontTotal(total);
        FontDescription general = c.Font();
        general.name = QStringLiteral("Liberation Serif");
        general.size = 10;
        c.setFont(general);
        plan.ui.saveName = path;
        QVERIFY(plan.file->SavePlanAs());
        QVERIFY(!c.Dirty());
        plan.file->ClosePlan();
    }
    QVERIFY(plan.file->OpenFile(path));
    TTableConfig c(f.dtm(), 8);
    QVERIFY(!c.FontTotal().bold);
    QVERIFY(c.FontTotal().italic);
    QCOMPARE(c.Font().name, QStringLiteral("Liberation Serif"));
    QCOMPARE(c.Font().size, 10);
    // Another table's fonts are its own.
    TTableConfig other(f.dtm(), 7);
    QVERIFY(other.FontTotal().bold);
}

void TestTTableConfig::copyFrom()
{
    PlanFixture f;
    TTableConfig a(f.dtm(), 5);
    a.setColor(0x123456);
    a.setShowTitle(false);
    FontDescription big = a.FontSubtotal();
    big.size = 14;
    a.setFontSubtotal(big);
    TTableConfig b(f.dtm(), 6);
    QVERIFY(!b.Dirty());
    b.CopyFrom(a);
    QVERIFY(b.Dirty());
    QCOMPARE(b.Color(), qint32(0x123456));
    QVERIFY(!b.ShowTitle());
    QCOMPARE(b.FontSubtotal().size, 14);
}

void TestTTableConfig::rowGoneIsWrittenAgain()
{
    PlanFixture f;
    TTableConfig c(f.dtm(), 12);
    c.setBorders(false);
    f.exec(QStringLiteral("DELETE FROM TableType WHERE IdTableType = ?"), {12});
    f.reread();
    c.ApplyIfDirty();
    // The user's change is not lost: the row is written again, with it.
    QVERIFY(f.dtm().tblTableType->rowByKey(12));
    QVERIFY(!TTableConfig(f.dtm(), 12).Borders());
}

void TestTTableConfig::sharedBySchedules()
{
    PlanFixture f;
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("A"), .importe = M("1000"), .mes = 1, .plazo = 10});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("B"), .importe = M("1000"), .mes = 1, .plazo = 10});
    Tables tables(f);
    TResultTable *a = tables.mgr.GetTableByKey(28, 1);
    TResultTable *b = tables.mgr.GetTableByKey(28, 2);
    QVERIFY(a && b && a != b);
    QCOMPARE(&a->GetConfig(), &b->GetConfig());
    QCOMPARE(a->GetConfig().Id(), 28);
}

// A new plan carries the formatting record of every table of the catalogue, caption shown and
// header and total lines in bold like the others. The tables added after the first ones had
// none: they got the bare defaults on first use, and a chapter printed them without caption.
void TestTTableConfig::everyTableOfTheCatalogueHasItsRecord()
{
    PlanFixture f;
    for (const TableCatalogueEntry &e : tableCatalogue()) {
        QVERIFY2(f.dtm().tblTableType->rowByKey(e.id), qPrintable(QString::number(e.id)));
        TTableConfig c(f.dtm(), e.id);
        QVERIFY2(c.ShowTitle(), qPrintable(QString::number(e.id)));
        QVERIFY2(c.FontTotal().bold, qPrintable(QString::number(e.id)));
    }
}

QTEST_GUILESS_MAIN(TestTTableConfig)
#include "tst_ttableconfig.moc"
