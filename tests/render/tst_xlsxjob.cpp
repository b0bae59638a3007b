/*
 * Tests the job description for an Excel workbook: how formats are stored, how a job survives
 * toBytes and fromBytes unchanged, how fromBytes rejects damaged input, and how writeXlsx and the
 * separate veltaro-xlsx program report failures. Each test starts from the same sample job, or
 * from a copy of it with one field damaged. Writer errors are expected to arrive as an ExportError
 * whose message contains a Spanish sentence.
 */
#include "exportfile.h"
#include "xlsxjob.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace veltaro;

class TestXlsxJob : public QObject
{
    Q_OBJECT

private:
    // Builds one sheet with two registered formats, two column ranges and three cells, one of each
    // kind, so that every part of the encoding is exercised.
    static XlsxJob sample()
    {
        XlsxJob job;
        XlsxJob::Format money;
        money.numberFormat = QStringLiteral("#,##0\" €\"");
        money.background = 0xEEF2F7;
        money.border = 0x808080;
        XlsxJob::Format bold;
        bold.bold = true;
        XlsxJob::Sheet s;
        s.name = QStringLiteral("Cuenta de resultados1");
        // Column 0 on its own gets width 30, and columns 1 to 3 share width 12.5; the second value
        // is the last column of the range.
        s.columns << XlsxJob::Column{0, 0, 30} << XlsxJob::Column{1, 3, 12.5};
        // The blank cell still carries the money format, so a cell with no value must keep its
        // format through encoding.
        s.cells << XlsxJob::Cell{0, 0, XlsxJob::Kind::Text, 0, QStringLiteral("Cuenta de resultados — año 1"), job.format(bold)}
                << XlsxJob::Cell{2, 1, XlsxJob::Kind::Number, -1234.5678, {}, job.format(money)}
                << XlsxJob::Cell{2, 2, XlsxJob::Kind::Blank, 0, {}, job.format(money)};
        job.sheets << s;
        return job;
    }

private slots:
    void formatsAreShared()
    {
        XlsxJob job;
        XlsxJob::Format a;
        a.numberFormat = QStringLiteral("0");
        // The first distinct format registered gets index 0.
        QCOMPARE(job.format(a), 0);
        XlsxJob::Format b = a;
        b.background = 0xFFFFFF;
        // b differs from a only in background, so it becomes a new entry at index 1.
        QCOMPARE(job.format(b), 1);
        // Registering an equal format again returns the existing index instead of adding a
        // duplicate, which is why the table holds exactly 2 entries.
        QCOMPARE(job.format(a), 0);
        QCOMPARE(job.formats.size(), 2);
    }

    void roundTrip()
    {
        const XlsxJob job = sample();
        XlsxJob back;
        QString why;
        // The reason string is filled only on failure and is shown if the check fails.
        QVERIFY2(fromBytes(toBytes(job), back, &why), qPrintable(why));
        QCOMPARE(back.formats, job.formats);
        QCOMPARE(back.sheets.size(), 1);
        const XlsxJob::Sheet &s = back.sheets.first();
        QCOMPARE(s.name, job.sheets.first().name);
        QCOMPARE(s.columns.size(), 2);
        QCOMPARE(s.columns.at(1).last, quint16(3));
        QCOMPARE(s.cells.size(), 3);
        QCOMPARE(s.cells.at(0).text, QStringLiteral("Cuenta de resultados — año 1"));
        QCOMPARE(s.cells.at(1).number, -1234.5678);
        QCOMPARE(s.cells.at(2).kind, XlsxJob::Kind::Blank);
    }

    // The writing program trusts nothing it reads: damaged data is refused with a reason.
    void damagedDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each damaged row below starts from a valid encoding of the sample job, so only the named
        // defect can cause the refusal.
        const QByteArray good = toBytes(sample());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a job") << QByteArray("PK\x03\x04 hello");
        QTest::newRow("truncated") << good.left(good.size() - 3);
        QTest::newRow("trailing bytes") << good + QByteArray("xx");
        QByteArray version = good;
        // Overwrites byte 5 of the header with 9.
        version[5] = 9;
        QTest::newRow("other version") << version;
        // Keeps the first six bytes and follows them with 0xFFFFFFFF, a count far larger than the
        // data that follows.
        QByteArray huge = good.left(6);
        huge += QByteArray("\xff\xff\xff\xff", 4);
        QTest::newRow("huge count") << huge;
        XlsxJob badFormat = sample();
        // The sample registers only two formats, so index 7 refers to none.
        badFormat.sheets[0].cells[1].format = 7;
        QTest::newRow("missing format") << toBytes(badFormat);
        XlsxJob badColumn = sample();
        // The range now starts at column 5 and ends at column 2.
        badColumn.sheets[0].columns[1] = XlsxJob::Column{5, 2, 10};
        QTest::newRow("columns backwards") << toBytes(badColumn);
        XlsxJob badRow = sample();
        badRow.sheets[0].cells[1].row = 2000000;
        QTest::newRow("row beyond the sheet") << toBytes(badRow);
    }
    void damagedDataIsRefused()
    {
        QFETCH(QByteArray, bytes);
        XlsxJob job;
        QString why;
        QVERIFY(!fromBytes(bytes, job, &why));
        // A refusal must always come with a reason, never with an empty string.
        QVERIFY(!why.isEmpty());
    }

    void writesAWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos.xlsx"));
        writeXlsx(sample(), path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An xlsx workbook is a zip archive, so a written file must begin with "PK".
        QVERIFY(f.read(2) == "PK");
    }

    // Failures of the writer reach the caller as its Spanish sentence.
    void writerFailuresAreReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder missing") << "no-existe/datos.xlsx" << "No se ha podido";
        QTest::newRow("sheet name not allowed") << "datos.xlsx" << "La hoja «a:b» no se puede crear.";
    }
    void writerFailuresAreReported()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        XlsxJob job = sample();
        // Only the second row renames the sheet, because a colon is not allowed in a sheet name;
        // the first row fails because the folder inside the temporary directory does not exist.
        if (path == QLatin1String("datos.xlsx"))
            job.sheets[0].name = QStringLiteral("a:b");
        try {
            writeXlsx(job, dir.filePath(path));
            QFAIL("no error");
        } catch (const ExportError &e) {
            // contains is used because the first row's expected text is only the start of the
            // writer's sentence.
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void writerRefusesGarbageOnItsInput()
    {
        QTemporaryDir dir;
        QProcess p;
        // Runs the writer program placed next to the test executable, giving it the output path
        // and sending garbage on its standard input.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/veltaro-xlsx"), {dir.filePath(QStringLiteral("x.xlsx"))});
        QVERIFY(p.waitForStarted());
        p.write("nothing a spreadsheet is made of");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("no son una hoja de cálculo")));
        // A refused input must leave no partial workbook behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.xlsx"))));
    }
};

QTEST_GUILESS_MAIN(TestXlsxJob)
#include "tst_xlsxjob.moc"
