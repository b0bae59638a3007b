// The sample plan's written report and presentation as an office suite reads them: LibreOffice
// converts the RTF file and the presentation to PDF, and their text is read back. One
// conversion each, since every run of the office suite takes a while.

#include "documentreaders.h"
#include "presentationexport.h"
#include "reportdocument.h"
#include "reportexport.h"
#include "testplan.h"
#include "ttablesmgr.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

class TestOfficeReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void reportInAWordProcessor();
    void presentationInAPresentationProgram();

private:
    std::unique_ptr<TestPlan> m_plan;
    std::unique_ptr<TTablesMgr> m_tables;
    QTemporaryDir m_dir;
};

void TestOfficeReaders::init()
{
    // scripts/install-deps.sh installs it: a missing office suite is a broken machine, not a
    // reason to let the checks of the files pass unseen.
    QVERIFY2(!officeProgram().isEmpty(), "LibreOffice (libreoffice-writer-nogui, libreoffice-impress-nogui) is not installed");
    m_plan = std::make_unique<TestPlan>();
    QVERIFY(m_plan->file->OpenFile(samplePlanPath()));
    m_tables = std::make_unique<TTablesMgr>(*m_plan->dtm);
    m_tables->CreateTables();
}

void TestOfficeReaders::cleanup()
{
    if (m_tables)
        m_tables->FreeTables();
    m_tables.reset();
    m_plan.reset();
}

void TestOfficeReaders::reportInAWordProcessor()
{
    TReportDocument report(*m_plan->dtm, *m_tables);
    report.build();
    const QString rtf = m_dir.filePath(QStringLiteral("informe.rtf"));
    exportReportRtf(report, rtf);
    const QString pdf = convertToPdf(rtf, m_dir.path());
    QVERIFY2(!pdf.isEmpty(), "LibreOffice could not convert the RTF file");
    const QString text = pdfText(pdf);
    for (const char *expected : {"Plan de empresa de Qvo Moda", "1 Resumen ejecutivo", "2.1 La idea de negocio",
                                 "9.3 Cuenta de resultados previsional", "Cuenta de Resultados", "Beneficio después de impuestos",
                                 "Previsiones de Ventas Anuales (en moneda)", "Préstamo ICO emprendedores", "INDICE DE CONTENIDOS"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The figures of the tables are there, in the variant's format.
    QVERIFY(text.contains(QStringLiteral("182.904 €")));
    // The pictures of the charts made it too.
    const QString images = runReader(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY2(images.split(QLatin1Char('\n')).size() - 3 >= report.charts().size(), qPrintable(images));

    // The word processor breaks pages its own way. The header and footer are on every page but
    // the cover, with the page's own number, and the index gives the pages the word processor
    // printed the chapters on (it used to give Veltaro's: 9 and 16 for chapters on pages 11 and 19).
    const int pages = pdfInfo(pdf).value(QStringLiteral("Pages")).toInt();
    QVERIFY(pages > 2);
    const ReportSettings &s = report.settings();
    QStringList pageTexts{QString()};
    for (int p = 1; p <= pages; ++p)
        pageTexts << pdfText(pdf, p);
    QVERIFY2(pageTexts.at(1).contains(s.author), qPrintable(pageTexts.at(1)));
    QVERIFY(!pageTexts.at(1).contains(s.city));
    for (int p = 2; p <= pages; ++p) {
        QStringList lines = pageTexts.at(p).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
        QVERIFY2(lines.first().contains(s.title) && lines.first().contains(s.name), qPrintable(QStringLiteral("%1: %2").arg(p).arg(lines.first())));
        QVERIFY2(lines.last().simplified() == s.city + QLatin1Char(' ') + QString::number(p),
                 qPrintable(QStringLiteral("%1: %2").arg(p).arg(lines.last())));
    }
    // Where each heading is printed: the first page with its number and title on a line.
    auto printedOn = [&](const QString &heading) {
        for (int p = 2; p <= pages; ++p)
            for (const QString &line : pageTexts.at(p).split(QLatin1Char('\n')))
                if (line.simplified() == heading)
                    return p;
        return 0;
    };
    int indexPage = 0;
    for (int p = pages; p > 1 && indexPage == 0; --p)
        if (pageTexts.at(p).contains(QStringLiteral("INDICE DE CONTENIDOS")))
            indexPage = p;
    QVERIFY(indexPage > 0);
    // The lines of the index and of the list of tables: caption, dot leaders, page number.
    QMap<QString, int> listed;
    QMap<QString, int> tables;
    QMap<QString, int> *section = &listed;
    static const QRegularExpression entry(QStringLiteral("^\\s*(.*?)\\s*\\.{3,}\\s*(\\d+)\\s*$"));
    for (int p = indexPage; p <= pages; ++p) {
        for (const QString &line : pageTexts.at(p).split(QLatin1Char('\n'))) {
            if (line.trimmed() == QLatin1String("TABLAS"))
                section = &tables;
            else if (line.trimmed() == QLatin1String("GRAFICOS"))
                section = nullptr;
            if (const auto m = entry.match(line); section && m.hasMatch() && !section->contains(m.captured(1)))
                section->insert(m.captured(1), m.captured(2).toInt());
        }
    }
    const QList<ChapterRecord> chapters = chaptersInOutlineOrder(*m_plan->dtm);
    QCOMPARE(chapters.size(), report.headings().size());
    for (int i = 0; i < chapters.size(); ++i) {
        const QString title = chapters.at(i).title;
        const int page = printedOn(chapters.at(i).number() + QLatin1Char(' ') + title);
        QVERIFY2(page > 0, qPrintable(title));
        QVERIFY2(listed.contains(title), qPrintable(title + QStringLiteral(" not in ") + QStringList(listed.keys()).join(QLatin1Char('|'))));
        QVERIFY2(listed.value(title) == page,
                 qPrintable(QStringLiteral("%1: listed at %2, printed on %3").arg(title).arg(listed.value(title)).arg(page)));
    }
    // Tables show their caption above them: on the page the list gives.
    QCOMPARE(tables.size(), report.tables().size());
    for (const ReportEntry &t : report.tables()) {
        const int page = tables.value(t.caption);
        QVERIFY2(page > 1 && page <= pages && pageTexts.at(page).contains(t.caption), qPrintable(t.caption));
    }
}

void TestOfficeReaders::presentationInAPresentationProgram()
{
    PresentationChoice choice;
    choice.tables = {qMakePair(7, 0), qMakePair(8, 0)};
    choice.charts = {qMakePair(6, 0)};
    choice.chapters = {1};
    const QString pptx = m_dir.filePath(QStringLiteral("presentacion.pptx"));
    buildPresentation(*m_plan->dtm, *m_tables, choice).save(pptx);
    const QString pdf = convertToPdf(pptx, m_dir.path());
    QVERIFY2(!pdf.isEmpty(), "LibreOffice could not convert the presentation");
    QCOMPARE(pdfInfo(pdf).value(QStringLiteral("Pages")).toInt(), 2 + 2 + 1 + 1);
    const QString text = pdfText(pdf);
    for (const char *expected : {"Plan de empresa de Qvo Moda", "Lucía Ferrer y Marcos Gil", "Cuenta de Resultados", "Balance de Situación",
                                 "Previsiones de Tesorería anuales", "Resumen ejecutivo", "Ruzafa"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

QTEST_MAIN(TestOfficeReaders)
#include "tst_officereaders.moc"
