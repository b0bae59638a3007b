// The sample plan's written report and presentation as an office suite reads them: LibreOffice
// converts the RTF file and the presentation to PDF, and their text is read back. One
// conversion each, since every run of the office suite takes a while.

#include "documentreaders.h"
#include "presentationexport.h"
#include "reportdocument.h"
#include "reportexport.h"
#include "testplan.h"
#include "ttablesmgr.h"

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
    if (officeProgram().isEmpty())
        QSKIP("LibreOffice (libreoffice-writer-nogui, libreoffice-impress-nogui) is not installed");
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
