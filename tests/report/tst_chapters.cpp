/*
 * Tests the chapter dialog's insert and delete commands on a chapter table of up to three levels,
 * checking how the records are renumbered afterwards. ChapterFixture fills a new plan's chapter
 * table from a text outline. It also selects the current record by title and reads the table back
 * as the displayed number followed by the title. The dialog acts on whichever record is current.
 * Confirmation boxes are answered through the plan's recorder.
 */
#include "datagrid.h"
#include "testplan.h"
#include "tfrmchapters.h"

#include <QPushButton>
#include <QTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// The chapter table replaced by a small outline: "2.1 Mercado" is sub-chapter 1 of chapter 2.
struct ChapterFixture
{
    TestPlan plan;
    WorkspaceContext ctx;
    PlanTable &cap;
    // The comma operator creates the new plan first, so that tblCapitulo exists before cap is
    // bound to it.
    explicit ChapterFixture(const QStringList &outline) : cap(*(plan.newPlan(), plan.dtm->tblCapitulo))
    {
        ctx.dtm = plan.dtm.get();
        ctx.messages = &plan.messages;
        // Clears the rows the new plan starts with, so that the outline alone decides the table's
        // contents.
        while (!cap.isEmpty()) {
            cap.first();
            cap.remove();
        }
        for (const QString &line : outline) {
            // The number before the first space is split at the dots; for "2.1 Mercado" this gives
            // {"2","1"}, so the chapter is 2, the sub-chapter 1 and the sub-sub-chapter defaults
            // to 0.
            const QStringList n = line.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('.'));
            cap.append();
            cap.field(QStringLiteral("Capítulo")).setValue(n.value(0).toInt());
            cap.field(QStringLiteral("SubCapítulo")).setValue(n.value(1, QStringLiteral("0")).toInt());
            cap.field(QStringLiteral("SubSubCapítulo")).setValue(n.value(2, QStringLiteral("0")).toInt());
            cap.field(QStringLiteral("Título")).setValue(line.section(QLatin1Char(' '), 1));
            cap.post();
        }
    }
    // Reads the CapituloTexto and Título fields in record order, so the expected lists must match
    // the table's order and its displayed numbering.
    QStringList outline() const
    {
        QStringList l;
        for (int i = 0; i < cap.recordCount(); ++i)
            l << cap.valueAt(i, cap.field(QStringLiteral("CapituloTexto")).index()).toString() + QLatin1Char(' ')
                     + cap.valueAt(i, cap.field(QStringLiteral("Título")).index()).toString();
        return l;
    }
    // Locates the record by title, so titles within one outline must be unique.
    void select(const QString &title)
    {
        QVERIFY(cap.locate(QStringLiteral("Título"), title));
    }
};

} // namespace

class TestChapters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insert_data();
    void insert();
    void remove_data();
    void remove();
    void insertIsDisabledOnSubSubChapters();
    void deleteAsksFirst();
};

void TestChapters::insert_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("after");
    // Inserting before chapter 2 gives the new record number 2, and chapter 2 moves to 3 together
    // with its sub-chapters, which become 3.1 and 3.2; later chapters also shift up by one.
    QTest::newRow("before chapter 2 of 1-4")
        << QStringList{"1 Uno", "2 Dos", "2.1 DosUno", "2.2 DosDos", "3 Tres", "4 Cuatro"} << "Dos"
        << QStringList{"1 Uno", "2 (Nuevo capítulo)", "3 Dos", "3.1 DosUno", "3.2 DosDos", "4 Tres", "5 Cuatro"};
    // At sub-chapter level only the siblings from 2.2 on and their children shift, so 2.2.1
    // becomes 2.3.1, while chapter 3 keeps its number.
    QTest::newRow("before sub-chapter 2.2")
        << QStringList{"1 Uno", "2 Dos", "2.1 DosUno", "2.2 DosDos", "2.2.1 Detalle", "2.3 DosTres", "3 Tres"} << "DosDos"
        << QStringList{"1 Uno", "2 Dos", "2.1 DosUno", "2.2 (Nuevo capítulo)", "2.3 DosDos", "2.3.1 Detalle", "2.4 DosTres", "3 Tres"};
    QTest::newRow("before the last chapter")
        << QStringList{"1 Uno", "2 Dos"} << "Dos" << QStringList{"1 Uno", "2 (Nuevo capítulo)", "3 Dos"};
}

void TestChapters::insert()
{
    QFETCH(QStringList, before);
    QFETCH(QString, current);
    QFETCH(QStringList, after);
    ChapterFixture f(before);
    TfrmChapters dlg(f.ctx);
    f.select(current);
    dlg.InsertExecute();
    QCOMPARE(f.outline(), after);
    // Any insert must report that the structure changed.
    QVERIFY(dlg.structureChanged());
}

void TestChapters::remove_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("after");
    // Deleting 2.2 also removes its children 2.2.1 and 2.2.2, and the later siblings 2.3 and 2.4
    // move down to 2.2 and 2.3.
    QTest::newRow("sub-chapter 2.2 of 2.1-2.4")
        << QStringList{"1 Uno", "2 Dos", "2.1 A", "2.2 B", "2.2.1 B1", "2.2.2 B2", "2.3 C", "2.4 D", "3 Tres"} << "B"
        << QStringList{"1 Uno", "2 Dos", "2.1 A", "2.2 C", "2.3 D", "3 Tres"};
    QTest::newRow("chapter with sub-chapters")
        << QStringList{"1 Uno", "2 Dos", "2.1 A", "2.1.1 A1", "3 Tres", "3.1 T1"} << "Dos"
        << QStringList{"1 Uno", "2 Tres", "2.1 T1"};
    QTest::newRow("sub-sub-chapter")
        << QStringList{"1 Uno", "1.1 A", "1.1.1 X", "1.1.2 Y", "1.1.3 Z", "1.2 B"} << "Y"
        << QStringList{"1 Uno", "1.1 A", "1.1.1 X", "1.1.2 Z", "1.2 B"};
    QTest::newRow("the last record deletes nothing else")
        << QStringList{"1 Uno", "2 Dos", "2.1 A", "2.2 B"} << "B" << QStringList{"1 Uno", "2 Dos", "2.1 A"};
    // Deleting the last sub-chapter leaves its siblings and the next chapter unchanged.
    QTest::newRow("last sub-chapter of a chapter renumbers nothing")
        << QStringList{"1 Uno", "1.1 A", "1.2 B", "2 Dos"} << "B" << QStringList{"1 Uno", "1.1 A", "2 Dos"};
}

void TestChapters::remove()
{
    QFETCH(QStringList, before);
    QFETCH(QString, current);
    QFETCH(QStringList, after);
    ChapterFixture f(before);
    TfrmChapters dlg(f.ctx);
    f.select(current);
    // Passes false, unlike deleteAsksFirst, which uses the default argument and answers a recorded
    // question box.
    dlg.DeleteExecute(false);
    QCOMPARE(f.outline(), after);
}

void TestChapters::insertIsDisabledOnSubSubChapters()
{
    ChapterFixture f({"1 Uno", "1.1 A", "1.1.1 X"});
    TfrmChapters dlg(f.ctx);
    f.select(QStringLiteral("X"));
    QVERIFY(!dlg.insertButton()->isEnabled());
    // With the button disabled, the command itself must also leave the outline unchanged.
    dlg.InsertExecute();
    QCOMPARE(f.outline(), (QStringList{"1 Uno", "1.1 A", "1.1.1 X"}));
    f.select(QStringLiteral("A"));
    QVERIFY(dlg.insertButton()->isEnabled());
}

void TestChapters::deleteAsksFirst()
{
    ChapterFixture f({"1 Uno", "2 Dos"});
    TfrmChapters dlg(f.ctx);
    f.select(QStringLiteral("Uno"));
    // Answering No must leave both chapters and still record the box with its caption and
    // question.
    f.plan.rec.answer = Answer::No;
    dlg.DeleteExecute();
    QCOMPARE(f.outline().size(), 2);
    QCOMPARE(f.plan.rec.boxes.last().caption, QStringLiteral("Eliminar capítulo"));
    QCOMPARE(f.plan.rec.boxes.last().main, QStringLiteral("¿Está seguro?"));
    f.plan.rec.answer = Answer::Yes;
    dlg.DeleteExecute();
    // After Yes, Uno is gone and Dos is renumbered from 2 to 1.
    QCOMPARE(f.outline(), (QStringList{"1 Dos"}));
}

QTEST_MAIN(TestChapters)
#include "tst_chapters.moc"
