// The written plan as one document: cover, chapters, index and list of figures, page bands,
// and the PDF, RTF and presentation files made from it, read back with real readers.

#include "documentreaders.h"
#include "exportfile.h"
#include "fixedtable.h"
#include "presentationexport.h"
#include "rendereditems.h"
#include "reportdocument.h"
#include "reportexport.h"
#include "rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// One chapter row as a case states it: the three numbering levels, the title, and the body as raw
// bytes. The body is usually HTML, but any bytes may be passed, as unreadableChapterWarns does.
struct Chapter
{
    // Zero in sub and subSub marks a higher level. For example, {1, 0, 0} is headed "1" and {1, 1,
    // 0} is headed "1.1", as the heading texts checked in chaptersStartTheirPages show.
    int chapter;
    int sub;
    int subSub;
    QString title;
    QByteArray text;
};

// A plan of the template with its tables, whose chapters and report settings a case states.
struct ReportFixture : TablesFixture
{
    // Replaces every chapter of the plan with the given ones. Ids are numbered from 1 in list
    // order, so the list order is the insertion order. An empty list leaves the plan with no
    // chapters, which planWithoutChapters relies on.
    void setChapters(const QList<Chapter> &chapters)
    {
        // Clears the chapter table first, so the case's chapters never mix with ones already in
        // the plan.
        plan.exec(QStringLiteral("DELETE FROM \"Capítulo\""));
        int id = 1;
        for (const Chapter &c : chapters)
            plan.insert(QStringLiteral("Capítulo"), {{QStringLiteral("IdCapítulo"), id++},
                                                    {QStringLiteral("Capítulo"), c.chapter},
                                                    {QStringLiteral("SubCapítulo"), c.sub},
                                                    {QStringLiteral("SubSubCapítulo"), c.subSub},
                                                    {QStringLiteral("Título"), c.title},
                                                    {QStringLiteral("TextoRVF"), c.text}});
        // The rows were written by direct SQL, so the plan is reread before build reads it through
        // plan.dtm(). set does the same after setCompany.
        plan.reread();
    }
    // Writes only the listed report settings, as field/value pairs, and leaves the rest as they
    // were. Each case lists just the switches and texts it checks.
    void set(std::initializer_list<QPair<QString, QVariant>> fields)
    {
        plan.setCompany(fields);
        plan.reread();
    }
    // Every call makes a fresh document on A4 from the current plan and tables manager. This lets
    // landscapeMovesTheRightTab build the same fixture twice and compare the portrait and
    // landscape layouts.
    std::unique_ptr<TReportDocument> build(QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        auto r = std::make_unique<TReportDocument>(plan.dtm(), mgr);
        r->build(QPageSize(QPageSize::A4), orientation);
        return r;
    }
};

// Builds count HTML paragraphs, each tagged "word N" and long enough to fill a line, so large
// counts push later headings onto later pages. A count of 0 gives empty bytes.
QByteArray paragraphs(int count, const QString &word)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<p>%1 %2: texto de relleno que ocupa una línea entera del capítulo para que pase de página.</p>")
                    .arg(word)
                    .arg(i + 1);
    return html.toUtf8();
}

// Collects the text of every block in document order, empty blocks included. Cases index into this
// list, so an empty separator paragraph counts as an entry, as at the sub-chapter check.
QStringList blockTexts(const QTextDocument &doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts;
}

// Encodes a solid-colour PNG of exactly width × height pixels. The logo cases compare the shown
// size against these pixel sizes.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The image items of the document with their sizes.
QList<QSizeF> imageSizes(const QTextDocument &doc)
{
    // Walks every fragment of every block and records the width and height stated in each image
    // character format. These are the layout sizes given to the images, not the sizes of the
    // encoded pictures.
    QList<QSizeF> sizes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                sizes << QSizeF(f.width(), f.height());
            }
    return sizes;
}

// A table of the given number of display rows: the header, the body rows and the block's totals.
std::unique_ptr<FixedTable> tallTable(TTablesMgr &mgr, int displayRows)
{
    // The header and the block's total take two display rows, so body rows = displayRows − 2. For
    // example, 26 gives 24 body rows with values i and 2·i; 2 or fewer gives none.
    QList<FixedRow> rows;
    for (int i = 0; i < displayRows - 2; ++i)
        rows << FixedRow{QStringLiteral("Fila %1").arg(i + 1), {CellValue::number(i), CellValue::number(2 * i)}, QStringLiteral("#,##0")};
    // The table is built with id 9, so tallTablesWarn can put it in place of the manager's table
    // with that id and choose it by that id.
    return std::make_unique<FixedTable>(mgr, 9, QStringLiteral("Tabla alta"), QStringList{QStringLiteral("2027"), QStringLiteral("2028")},
                                        QList<FixedLine>{{QStringLiteral("Total"), rows}});
}

// Looks up the part named ppt/slides/slideN.xml, with slides counted from 1, and returns it as
// UTF-8 text. A slide that does not exist gives an empty string, so contains() checks on it fail
// instead of crashing.
QString slideXml(const TPptxPresentation &p, int slide)
{
    for (const auto &part : p.parts())
        if (part.first == QStringLiteral("ppt/slides/slide%1.xml").arg(slide))
            return QString::fromUtf8(part.second);
    return QString();
}

} // namespace

// QtTest runs these slots in declaration order. Each _data slot supplies the rows for the slot of
// the same name that follows it.
class TestReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void chaptersStartTheirPages();
    void listsFollowTheSwitches_data();
    void listsFollowTheSwitches();
    void pdfIndexPointsAtTheRightPages();
    void logoOnTheCover_data();
    void logoOnTheCover();
    void coverAndBands_data();
    void coverAndBands();
    void headerAndFooterDocuments();
    void unreadableChapterWarns();
    void planWithoutChapters();
    void wideTablesFitThePage();
    void landscapeMovesTheRightTab();
    void failedPdfLeavesNothing();
    void rtfStructure();
    void rtfBandsAndReferences_data();
    void rtfBandsAndReferences();
    void coverCarriesTheAuthor_data();
    void coverCarriesTheAuthor();
    void presentationWithNothingTicked();
    void presentationTablesInManagerOrder();
    void tallTablesWarn_data();
    void tallTablesWarn();
    void chapterSlides();
    void chapterSlideFormatting_data();
    void chapterSlideFormatting();
};

void TestReport::initTestCase()
{
    // Stops the whole run before any case if pdftotext is not found on the path, since the PDF
    // cases read text back from exported files.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "poppler-utils is needed");
}

void TestReport::chaptersStartTheirPages()
{
    ReportFixture f;
    f.setChapters({{1, 0, 0, QStringLiteral("Uno"), "<p>Texto uno.</p>"},
                   {1, 1, 0, QStringLiteral("Uno uno"), "<p>Texto uno uno.</p>"},
                   {1, 2, 0, QStringLiteral("Uno dos"), "<p>Texto uno dos.</p>"},
                   {2, 0, 0, QStringLiteral("Dos"), "<p>Texto dos.</p>"}});
    // Chapter 1 and its two sub-chapters share page 2, so four headings give the page list {2, 2,
    // 2, 3} checked below.
    const auto r = f.build();
    QCOMPARE(r->headings().size(), 4);
    QList<int> pages;
    for (const ReportEntry &e : r->headings())
        pages << e.page;
    // The cover is page 1; chapter 2 opens a page of its own, sub-chapters follow their text.
    QCOMPARE(pages, (QList<int>{2, 2, 2, 3}));
    // A sub-chapter's caption starts with a tab, which indents it in the index.
    // pdfIndexPointsAtTheRightPages trims it before comparing.
    QCOMPARE(r->headings().at(1).caption, QStringLiteral("\tUno uno"));
    const QStringList texts = blockTexts(r->document());
    // In the body a heading reads as number plus title. The block before "1.1 Uno uno" is empty
    // and the one before that is chapter 1's text, so a sub-chapter follows one blank paragraph,
    // not a page break.
    const int sub = int(texts.indexOf(QStringLiteral("1.1 Uno uno")));
    QVERIFY(sub > 0);
    QCOMPARE(texts.at(sub - 1), QString());
    QCOMPARE(texts.at(sub - 2), QStringLiteral("Texto uno."));
    QVERIFY(texts.contains(QStringLiteral("2 Dos")));
    // Well-formed chapters with no logo or other problem must build without any warning.
    QVERIFY(r->warnings().isEmpty());
}

void TestReport::listsFollowTheSwitches_data()
{
    QTest::addColumn<bool>("index");
    QTest::addColumn<bool>("figures");
    QTest::newRow("both") << true << true;
    QTest::newRow("index only") << true << false;
    QTest::newRow("figures only") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestReport::listsFollowTheSwitches()
{
    QFETCH(bool, index);
    QFETCH(bool, figures);
    ReportFixture f;
    // Chapter 1 embeds one table and one chart through image references, so both lists have
    // exactly one entry each whatever the switches are.
    f.setChapters({{1, 0, 0, QStringLiteral("Cuentas"), "<p>Las cuentas.</p><img src=\"veltaro:Tabla7\"><p></p><img src=\"veltaro:Grafico7\">"},
                   {2, 0, 0, QStringLiteral("Cierre"), "<p>Fin del plan.</p>"}});
    f.set({{QStringLiteral("Indice"), index}, {QStringLiteral("Figuras"), figures}});
    const auto r = f.build();
    const QStringList texts = blockTexts(r->document());
    QCOMPARE(texts.contains(QStringLiteral("INDICE DE CONTENIDOS")), index);
    QCOMPARE(texts.contains(QStringLiteral("INDICE DE FIGURAS")), figures);
    QCOMPARE(r->tables().size(), 1);
    QCOMPARE(r->tables().first().caption, QStringLiteral("Cuenta de Resultados"));
    // The table sits in chapter 1, which starts on page 2 because the cover is page 1.
    QCOMPARE(r->tables().first().page, 2);
    QCOMPARE(r->charts().size(), 1);
    // The page of the last heading, "Cierre". Both the index line and the final page count are
    // worked from it.
    const int last = r->headings().at(1).page;
    if (index)
        QVERIFY(texts.contains(QStringLiteral("Cierre\t%1").arg(last)));
    if (figures) {
        QVERIFY(texts.contains(QStringLiteral("TABLAS")));
        QVERIFY(texts.contains(QStringLiteral("GRAFICOS")));
        QVERIFY(texts.contains(QStringLiteral("Cuenta de Resultados\t%1").arg(r->charts().first().page)));
    }
    // Without either list the document ends with the last chapter.
    QString lastText;
    // Scans backwards for the last non-empty block, skipping trailing empty paragraphs, so a
    // trailing blank does not hide the document's real end.
    for (auto it = texts.crbegin(); it != texts.crend() && lastText.isEmpty(); ++it)
        lastText = *it;
    if (!index && !figures)
        QCOMPARE(lastText, QStringLiteral("Fin del plan."));
    // The lists' own pages come after everything they list.
    QCOMPARE(r->pageCount(), last + (index ? 1 : 0) + (figures ? 1 : 0));
}

void TestReport::pdfIndexPointsAtTheRightPages()
{
    ReportFixture f;
    // Thirty and forty filler paragraphs push chapter 1.1 and later chapters onto separate pages,
    // so the index has several distinct page numbers to check.
    f.setChapters({{1, 0, 0, QStringLiteral("Resumen"), paragraphs(30, QStringLiteral("Resumen"))},
                   {1, 1, 0, QStringLiteral("Detalle"), paragraphs(40, QStringLiteral("Detalle"))},
                   {2, 0, 0, QStringLiteral("Mercado"), paragraphs(10, QStringLiteral("Mercado"))},
                   {3, 0, 0, QStringLiteral("Finanzas"), "<p>Cuenta prevista:</p><img src=\"veltaro:Tabla7\">"}});
    f.set({{QStringLiteral("Título"), QStringLiteral("Plan de Ñandú Café")},
           {QStringLiteral("Autor"), QStringLiteral("Lucía Ferrer")},
           {QStringLiteral("Descripción"), QStringLiteral("Cafetería de especialidad")}});
    const auto r = f.build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    // Exports with the title, author and description taken from the report's own settings plus a
    // creator string. pdfInfo then reads those metadata fields back from the file.
    exportReportPdf(*r, path, PdfInfo{r->settings().title, r->settings().author, r->settings().description, QStringLiteral("Qvo Veltaro")});
    const QMap<QString, QString> info = pdfInfo(path);
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Plan de Ñandú Café"));
    QCOMPARE(info.value(QStringLiteral("Author")), QStringLiteral("Lucía Ferrer"));
    QCOMPARE(info.value(QStringLiteral("Subject")), QStringLiteral("Cafetería de especialidad"));
    QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Qvo Veltaro"));
    QCOMPARE(info.value(QStringLiteral("Pages")).toInt(), r->pageCount());
    // A4 is about 595 × 842 points, so a portrait page-size line starts with 595.
    QVERIFY(info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("595")));
    QVERIFY(pdfText(path, 1).contains(QStringLiteral("Lucía Ferrer")));
    // Every heading is printed on the page the index gives it, and the index says so.
    QString indexPage;
    // Searches from the last page down to page 2 for the page that holds the index title. Page 1
    // is the cover and is never searched.
    for (int p = r->pageCount(); p > 1 && indexPage.isEmpty(); --p)
        if (const QString text = pdfText(path, p); text.contains(QStringLiteral("INDICE DE CONTENIDOS")))
            indexPage = text;
    QVERIFY(!indexPage.isEmpty());
    QStringList indexLines;
    for (QString line : indexPage.split(QLatin1Char('\n')))
        indexLines << line.remove(QLatin1Char('.')).simplified();
    // Paired with headings() by position, so this relies on exactly four headings in document
    // order: 1, 1.1, 2, 3.
    const QStringList numbers{QStringLiteral("1 "), QStringLiteral("1.1 "), QStringLiteral("2 "), QStringLiteral("3 ")};
    for (int i = 0; i < r->headings().size(); ++i) {
        const ReportEntry &e = r->headings().at(i);
        const QString title = e.caption.trimmed();
        // The heading must be printed as its number followed by its title on the very page its
        // entry records.
        QVERIFY2(pdfText(path, e.page).contains(numbers.at(i) + title), qPrintable(title));
        QVERIFY2(indexLines.contains(title + QLatin1Char(' ') + QString::number(e.page)), qPrintable(indexLines.join(QLatin1Char('|'))));
    }
    QVERIFY(r->headings().at(1).page > r->headings().at(0).page);
    QVERIFY(pdfText(path, r->tables().first().page).contains(QStringLiteral("Cuenta de Resultados")));
}

void TestReport::logoOnTheCover_data()
{
    QTest::addColumn<QByteArray>("logo");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QSizeF>("shown");
    QTest::addColumn<bool>("warned");
    // 1000×400 is shown at 500×200: half size, ratio 2.5 kept. The 300×120 logo is shown unscaled.
    QTest::newRow("wide logo is scaled") << png(1000, 400) << ".png" << QSizeF(500, 200) << false;
    QTest::newRow("small logo as it is") << png(300, 120) << ".png" << QSizeF(300, 120) << false;
    // Without an extension the logo is left out silently. Unreadable bytes with an extension are
    // left out too, but with a warning.
    QTest::newRow("no extension: left out") << png(300, 120) << "" << QSizeF() << false;
    QTest::newRow("unreadable: left out") << QByteArray("no es una imagen") << ".jpg" << QSizeF() << true;
}

void TestReport::logoOnTheCover()
{
    QFETCH(QByteArray, logo);
    QFETCH(QString, extension);
    QFETCH(QSizeF, shown);
    QFETCH(bool, warned);
    ReportFixture f;
    f.set({{QStringLiteral("Logotipo"), logo}, {QStringLiteral("LogotipoExt"), extension}});
    const auto r = f.build();
    const QList<QSizeF> sizes = imageSizes(r->document());
    if (shown.isValid()) {
        QCOMPARE(sizes, QList<QSizeF>{shown});
        // The single image must be laid out on page 1, the cover, where the document begins.
        QCOMPARE(r->pageOfPosition(r->document().begin().position()), 1);
    } else {
        QVERIFY(sizes.isEmpty());
    }
    // The warning is found by the word "logotipo" anywhere in the joined warnings.
    QCOMPARE(r->warnings().join(QLatin1Char('\n')).contains(QStringLiteral("logotipo")), warned);
}

void TestReport::coverAndBands_data()
{
    QTest::addColumn<bool>("autoBands");
    QTest::addColumn<bool>("rules");
    QTest::newRow("automatic bands, rules") << true << true;
    QTest::newRow("automatic bands only") << true << false;
    QTest::newRow("page number only") << false << false;
}

void TestReport::coverAndBands()
{
    QFETCH(bool, autoBands);
    QFETCH(bool, rules);
    ReportFixture f;
    f.setChapters({{1, 0, 0, QStringLiteral("Uno"), "<p>Uno.</p>"}, {2, 0, 0, QStringLiteral("Dos"), "<p>Dos.</p>"}});
    f.set({{QStringLiteral("AutoEnc"), autoBands}, {QStringLiteral("Líneas"), rules}, {QStringLiteral("Título"), QStringLiteral("Plan Sol")},
           {QStringLiteral("Nombre"), QStringLiteral("Sol S.L.")}, {QStringLiteral("Ciudad"), QStringLiteral("Zaragoza")}});
    const auto r = f.build();
    // The cover carries no page number and none of the bands.
    QVERIFY(r->bandTexts(0).isEmpty());
    QVERIFY(r->bandRules(0).isEmpty());
    QStringList texts;
    // Band indexes count from 0 while printed numbers count from 1, so index 2 carries the page
    // number "3" and index 0 is the cover.
    for (const BandText &t : r->bandTexts(2))
        texts << t.text;
    // With automatic bands the title, company name and city come before the page number, in that
    // order. Without them only the number remains.
    const QStringList expected = autoBands ? QStringList{QStringLiteral("Plan Sol"), QStringLiteral("Sol S.L."), QStringLiteral("Zaragoza"), QStringLiteral("3")}
                                           : QStringList{QStringLiteral("3")};
    QCOMPARE(texts, expected);
    // The page number stands right-aligned just below the print area.
    const BandText number = r->bandTexts(2).last();
    QCOMPARE(number.alignment, Qt::AlignRight);
    QVERIFY(number.rect.top() >= r->printArea().bottom());
    // With rules on, page index 1 has two rules; the RTF case shows one under the header and one
    // over the footer.
    QCOMPARE(r->bandRules(1).size(), rules ? 2 : 0);
    // The rules go on paper and in the preview; the PDF file has none.
    auto ruleDrawn = [&](TReportDocument::Target target) {
        QImage page(r->pageSizeUnits().toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        r->paintPage(painter, 1, target);
        painter.end();
        const int x = int(r->printArea().center().x());
        const int y = int(std::lround(r->printArea().top()));
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(page.pixel(x, y + dy)) < 128)
                return true;
        return false;
    };
    // The rule shows in the paper target only when rules are switched on, and never in the PDF
    // target.
    QCOMPARE(ruleDrawn(TReportDocument::Target::Paper), rules);
    QVERIFY(!ruleDrawn(TReportDocument::Target::Pdf));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bandas.pdf"));
    exportReportPdf(*r, path, {});
    // The city belongs to the bands, so it never appears on the cover. It appears on page 2 only
    // when automatic bands are on.
    QVERIFY(!pdfText(path, 1).contains(QStringLiteral("Zaragoza")));
    QCOMPARE(pdfText(path, 2).contains(QStringLiteral("Zaragoza")), autoBands);
}

void TestReport::headerAndFooterDocuments()
{
    ReportFixture f;
    f.setChapters({{1, 0, 0, QStringLiteral("Uno"), "<p>Uno.</p>"}});
    // With automatic bands off, the report's own header and footer HTML fill the bands instead.
    f.set({{QStringLiteral("AutoEnc"), false},
           {QStringLiteral("Encabezado"), QByteArray("<p>Cabecera propia del plan</p>")},
           {QStringLiteral("Pie"), QByteArray("<p>Pie confidencial</p>")}});
    const auto r = f.build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cabecera.pdf"));
    exportReportPdf(*r, path, {});
    const QString cover = pdfText(path, 1);
    const QString second = pdfText(path, 2);
    QVERIFY(!cover.contains(QStringLiteral("Cabecera propia")));
    QVERIFY2(second.contains(QStringLiteral("Cabecera propia del plan")), qPrintable(second));
    QVERIFY(second.contains(QStringLiteral("Pie confidencial")));
    // The page number still prints on page 2 alongside the custom footer.
    QVERIFY(second.contains(QStringLiteral("2")));
}

void TestReport::unreadableChapterWarns()
{
    ReportFixture f;
    // Control bytes make the chapter body unreadable. The one warning expected names the chapter
    // by its title between « » quotes.
    f.setChapters({{1, 0, 0, QStringLiteral("Roto"), QByteArray("\x01\x02\x03 datos dañados")},
                   {2, 0, 0, QStringLiteral("Bien"), "<p>Se lee.</p>"}});
    const auto r = f.build();
    QCOMPARE(r->warnings().size(), 1);
    QVERIFY2(r->warnings().first().contains(QStringLiteral("«Roto»")), qPrintable(r->warnings().first()));
    // The heading stays; the text that cannot be read is left out, the rest is there.
    const QStringList texts = blockTexts(r->document());
    QVERIFY(texts.contains(QStringLiteral("1 Roto")));
    QVERIFY(texts.contains(QStringLiteral("Se lee.")));
}

void TestReport::planWithoutChapters()
{
    ReportFixture f;
    f.setChapters({});
    const auto r = f.build();
    // A plan with no chapters still gives the cover as its single page, and one warning.
    QCOMPARE(r->pageCount(), 1);
    QVERIFY(r->headings().isEmpty());
    QCOMPARE(r->warnings().size(), 1);
    QVERIFY(r->warnings().first().contains(QStringLiteral("no tiene capítulos")));
}

void TestReport::wideTablesFitThePage()
{
    ReportFixture f;
    // Three products widen table 1 to the 14 columns checked below, more than fit the print area
    // at full size.
    f.addProducts(3);
    f.setChapters({{1, 0, 0, QStringLiteral("Ventas"), "<img src=\"veltaro:Tabla1\"><p></p><img src=\"veltaro:Grafico1\" width=\"900\" height=\"540\">"}});
    const auto r = f.build();
    QList<QTextTable *> tables = findTableItems(r->document(), QStringLiteral("Tabla1"));
    QCOMPARE(tables.size(), 1);
    QTextTable *t = tables.first();
    QCOMPARE(t->columns(), 14);
    const qreal width = r->document().documentLayout()->frameBoundingRect(t).width();
    // The half-unit allowance absorbs rounding in the table frame's laid-out width.
    QVERIFY2(width <= r->printArea().width() + 0.5, qPrintable(QString::number(width)));
    // Drawn smaller, not cut: every column keeps its text.
    QVERIFY(t->cellAt(1, 13).firstCursorPosition().block().text().length() > 0);
    // A chart wider than the page keeps its proportions at the page's width.
    const QList<int> charts = findChartItems(r->document(), QStringLiteral("Grafico1"));
    QCOMPARE(charts.size(), 1);
    QTextCursor c(&r->document());
    // QTextCursor reports the format of the character just before its position, so position + 1
    // reads the chart character's own format.
    c.setPosition(charts.first() + 1);
    const QSizeF size = c.charFormat().property(ChartSizeProperty).toSizeF();
    QVERIFY(qAbs(size.width() - r->printArea().width()) < 1);
    // The 900×540 request has height 0.6 × width. For example, scaled to a print width of 450, the
    // chart must be 270 high.
    QVERIFY(qAbs(size.height() - size.width() * 0.6) < 1);
}

void TestReport::landscapeMovesTheRightTab()
{
    ReportFixture f;
    f.setChapters({{1, 0, 0, QStringLiteral("Uno"), "<p>Uno.</p>"}});
    // Returns the last tab stop of the first block marked as a leader line, which is where page
    // numbers are right-aligned. It returns −1 when no such block exists.
    auto rightTab = [](const TReportDocument &r) {
        for (QTextBlock b = r.document().begin(); b.isValid(); b = b.next())
            if (b.blockFormat().boolProperty(ReportLeaderProperty))
                return b.blockFormat().tabPositions().last().position;
        return qreal(-1);
    };
    const auto portrait = f.build(QPageLayout::Portrait);
    const auto landscape = f.build(QPageLayout::Landscape);
    // The landscape tab must lie more than 200 units further right and within one unit of the
    // landscape print width.
    QVERIFY(rightTab(*landscape) > rightTab(*portrait) + 200);
    QVERIFY(qAbs(rightTab(*landscape) - landscape->printArea().width()) <= 1);
    QVERIFY(landscape->pageSizeUnits().width() > landscape->pageSizeUnits().height());
}

void TestReport::failedPdfLeavesNothing()
{
    ReportFixture f;
    const auto r = f.build();
    QTemporaryDir dir;
    // A missing parent folder makes both exporters throw ExportError, not fail silently.
    QVERIFY_THROWS_EXCEPTION(ExportError, exportReportPdf(*r, dir.filePath(QStringLiteral("no/existe/plan.pdf")), {}));
    QVERIFY_THROWS_EXCEPTION(ExportError, exportReportRtf(*r, dir.filePath(QStringLiteral("no/existe/plan.rtf"))));
    // A folder under the chosen name is not replaced, and nothing is left beside it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plan.pdf")));
    QVERIFY_THROWS_EXCEPTION(ExportError, exportReportPdf(*r, dir.filePath(QStringLiteral("plan.pdf")), {}));
    // The only entry left is the folder itself: no partial or temporary file, hidden or not, is
    // left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("plan.pdf")});
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("plan.pdf"))).isDir());
    const QString locked = dir.filePath(QStringLiteral("bloqueada"));
    QVERIFY(QDir().mkdir(locked));
    // The folder is made read-only and executable for its owner, so creating a file inside it
    // fails for a normal user.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(locked).isWritable())
        return; // the superuser writes everywhere
    QVERIFY_THROWS_EXCEPTION(ExportError, exportReportRtf(*r, locked + QStringLiteral("/plan.rtf")));
    // After the failed RTF export the locked folder holds no file, hidden ones included.
    QVERIFY(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestReport::rtfStructure()
{
    ReportFixture f;
    f.addProducts(1);
    f.setChapters({{1, 0, 0, QStringLiteral("Año de éxito"), "<p>Con «comillas» y llaves {}.</p><img src=\"veltaro:Tabla7\"><img src=\"veltaro:Grafico7\">"},
                   {2, 0, 0, QStringLiteral("Dos"), "<ul><li>Punto</li></ul>"}});
    const auto r = f.build();
    const QString rtf = QString::fromLatin1(writeRtf(r->document()));
    QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // Braces balance: the reader would otherwise drop the rest.
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        // A backslash escapes the next character, so \{ and \} are skipped and never change the
        // depth.
        if (rtf.at(i) == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        depth += rtf.at(i) == QLatin1Char('{') ? 1 : rtf.at(i) == QLatin1Char('}') ? -1 : 0;
        QVERIFY(depth >= 0);
    }
    QCOMPARE(depth, 0);
    QVERIFY(rtf.contains(QStringLiteral("A\\u241?o de \\u233?xito")));
    QVERIFY(rtf.contains(QStringLiteral("llaves \\{\\}")));
    // The RTF must hold a page break before a paragraph, dot leaders with a right tab, a level-0
    // outline heading, table cells and rows, and an embedded PNG.
    QVERIFY(rtf.contains(QStringLiteral("\\pagebb")));
    QVERIFY(rtf.contains(QStringLiteral("\\tldot\\tqr")));
    QVERIFY(rtf.contains(QStringLiteral("\\outlinelevel0")));
    QVERIFY(rtf.contains(QStringLiteral("\\cellx")));
    QVERIFY(rtf.contains(QStringLiteral("\\row")));
    QVERIFY(rtf.contains(QStringLiteral("\\pngblip")));
    QVERIFY(rtf.contains(QStringLiteral("Cuenta de Resultados")));
    // A list item is written as the bullet U+2022 (8226) followed by a tab.
    QVERIFY(rtf.contains(QStringLiteral("\\u8226?\\tab")));
}

void TestReport::rtfBandsAndReferences_data()
{
    QTest::addColumn<bool>("autoBands");
    QTest::addColumn<bool>("rules");
    QTest::addColumn<QStringList>("header");   // texts of the header group
    QTest::addColumn<QStringList>("footer");   // texts of the footer group
    // Each row lists the pieces that must appear in the page header group and in the footer group.
    // \brdrb and \brdrt are the rules below the header and above the footer.
    QTest::newRow("automatic bands with rules") << true << true << QStringList{QStringLiteral("Plan Sol\\tab"), QStringLiteral("Sol S.L."), QStringLiteral("\\brdrb")}
                                                 << QStringList{QStringLiteral("Zaragoza\\tab"), QStringLiteral("\\brdrt")};
    QTest::newRow("automatic bands without rules") << true << false << QStringList{QStringLiteral("Plan Sol\\tab")}
                                                    << QStringList{QStringLiteral("Zaragoza\\tab")};
    QTest::newRow("own header and footer") << false << false << QStringList{QStringLiteral("Cabecera propia")}
                                            << QStringList{QStringLiteral("Pie confidencial")};
}

void TestReport::rtfBandsAndReferences()
{
    QFETCH(bool, autoBands);
    QFETCH(bool, rules);
    QFETCH(QStringList, header);
    QFETCH(QStringList, footer);
    ReportFixture f;
    f.setChapters({{1, 0, 0, QStringLiteral("Cuentas"), "<p>Las cuentas.</p><img src=\"veltaro:Tabla7\"><p></p><img src=\"veltaro:Grafico7\">"},
                   {2, 0, 0, QStringLiteral("Cierre"), "<p>Fin del plan.</p>"}});
    f.set({{QStringLiteral("AutoEnc"), autoBands}, {QStringLiteral("Líneas"), rules}, {QStringLiteral("Título"), QStringLiteral("Plan Sol")},
           {QStringLiteral("Nombre"), QStringLiteral("Sol S.L.")}, {QStringLiteral("Ciudad"), QStringLiteral("Zaragoza")},
           {QStringLiteral("Encabezado"), QByteArray("<p>Cabecera propia</p>")}, {QStringLiteral("Pie"), QByteArray("<p>Pie confidencial</p>")}});
    const auto r = f.build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.rtf"));
    exportReportRtf(*r, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(file.readAll());
    // The group that begins with the control word, up to its closing brace.
    auto group = [&](const QString &start) {
        const qsizetype at = rtf.indexOf(start);
        if (at < 0)
            return QString();
        int depth = 0;
        for (qsizetype i = at; i < rtf.size(); ++i) {
            if (rtf.at(i) == QLatin1Char('\\')) {
                ++i;
                continue;
            }
            depth += rtf.at(i) == QLatin1Char('{') ? 1 : rtf.at(i) == QLatin1Char('}') ? -1 : 0;
            if (depth == 0)
                return rtf.mid(at, i - at + 1);
        }
        return QString();
    };
    // The cover has a header and footer of its own, empty.
    QVERIFY(rtf.contains(QStringLiteral("\\titlepg")));
    QCOMPARE(group(QStringLiteral("{\\headerf")), QStringLiteral("{\\headerf\\pard\\plain\\par}"));
    // The newline after \header keeps the search from matching \headerf.
    const QString head = group(QStringLiteral("{\\header\n"));
    const QString foot = group(QStringLiteral("{\\footer\n"));
    for (const QString &text : header)
        QVERIFY2(head.contains(text), qPrintable(text + QStringLiteral(" in ") + head));
    for (const QString &text : footer)
        QVERIFY2(foot.contains(text), qPrintable(text + QStringLiteral(" in ") + foot));
    QCOMPARE(head.contains(QStringLiteral("\\brdr")), rules);
    // The city belongs to the footer only, never to the header.
    QCOMPARE(head.contains(QStringLiteral("Zaragoza")), false);
    // The page number is the word processor's own, wherever the footer comes from.
    QVERIFY2(foot.contains(QStringLiteral("PAGE}}{\\fldrslt")), qPrintable(foot));
    // Every entry of the index and of the list of figures refers to a bookmark at its place,
    // with Veltaro's page as the shown result.
    QList<ReportEntry> entries = r->headings();
    entries << r->tables() << r->charts();
    // Two headings, one table and one chart make four entries.
    QCOMPARE(entries.size(), 4);
    for (const ReportEntry &e : entries) {
        QVERIFY(!e.bookmark.isEmpty());
        QVERIFY2(rtf.contains(QStringLiteral("{\\*\\bkmkstart %1}").arg(e.bookmark)), qPrintable(e.bookmark));
        QVERIFY2(rtf.contains(QStringLiteral("{\\*\\bkmkend %1}").arg(e.bookmark)), qPrintable(e.bookmark));
        // Each entry needs a PAGEREF field to its bookmark with the \h switch. Its shown result is
        // some non-space text, a space, then the page the report computed.
        QVERIFY2(rtf.contains(QRegularExpression(QStringLiteral("PAGEREF %1 \\\\\\\\h\\}\\}\\{\\\\fldrslt\\{[^ ]* %2\\}\\}")
                                                    .arg(e.bookmark).arg(e.page))),
                 qPrintable(e.bookmark));
    }
    // The bookmark of a heading stands in the heading's paragraph.
    QVERIFY(rtf.contains(QRegularExpression(QStringLiteral("\\{\\\\\\*\\\\bkmkstart _Capitulo2\\}\\{\\\\\\*\\\\bkmkend _Capitulo2\\}\\{[^}]*2 Cierre\\}"))));
}

void TestReport::coverCarriesTheAuthor_data()
{
    QTest::addColumn<QString>("author");
    QTest::newRow("author") << QStringLiteral("Lucía Ferrer");
    QTest::newRow("no author") << QString();
}

void TestReport::coverCarriesTheAuthor()
{
    QFETCH(QString, author);
    ReportFixture f;
    f.setChapters({{1, 0, 0, QStringLiteral("Uno"), "<p>Uno.</p>"}});
    f.set({{QStringLiteral("Título"), QStringLiteral("Plan Sol")}, {QStringLiteral("Descripción"), QStringLiteral("Placas solares")},
           {QStringLiteral("Autor"), author}, {QStringLiteral("Mes"), 3}, {QStringLiteral("Año"), 2027}});
    const auto r = f.build();
    // Title, description, author and date, in that order, all on the cover.
    QStringList cover;
    // Collects the non-empty blocks while they lie on page 1, stopping at the first block on a
    // later page.
    for (QTextBlock b = r->document().begin(); b.isValid() && r->pageOfPosition(b.position()) == 1; b = b.next())
        if (!b.text().isEmpty())
            cover << b.text();
    QStringList expected{QStringLiteral("Plan Sol"), QStringLiteral("Placas solares")};
    if (!author.isEmpty())
        expected << author;
    // Month 3 with year 2027 is shown as "Marzo 2027".
    expected << QStringLiteral("Marzo 2027");
    QCOMPARE(cover, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.rtf"));
    exportReportRtf(*r, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (!author.isEmpty())
        QVERIFY(file.readAll().contains("Luc\\u237?a Ferrer"));
}

void TestReport::presentationWithNothingTicked()
{
    ReportFixture f;
    f.set({{QStringLiteral("Título"), QStringLiteral("Plan Sol")}, {QStringLiteral("Autor"), QStringLiteral("Ana Ruiz")},
           {QStringLiteral("Nombre"), QStringLiteral("Sol S.L.")}, {QStringLiteral("Descripción"), QStringLiteral("Placas solares")}});
    const TPptxPresentation p = buildPresentation(f.plan.dtm(), f.mgr, {});
    // With nothing chosen only two slides are made: the first with title and author, the second
    // with the company name.
    QCOMPARE(p.slideCount(), 2);
    QVERIFY(slideXml(p, 1).contains(QStringLiteral("Plan Sol")));
    QVERIFY(slideXml(p, 1).contains(QStringLiteral("Ana Ruiz")));
    QVERIFY(slideXml(p, 2).contains(QStringLiteral("Sol S.L.")));
    // DrawingML sizes are in hundredths of a point, so sz="1800" is 18 pt.
    QVERIFY(slideXml(p, 2).contains(QStringLiteral("sz=\"1800\"")));
}

void TestReport::presentationTablesInManagerOrder()
{
    ReportFixture f;
    f.addProducts(1);
    f.setChapters({{1, 0, 0, QStringLiteral("Capítulo final"), "<p>Texto.</p>"}});
    PresentationChoice choice;
    // Ticked in another order: the slides follow the tables manager's.
    choice.tables = {qMakePair(9, 0), qMakePair(8, 0), qMakePair(7, 0)};
    choice.chapters = {1};
    const TPptxPresentation p = buildPresentation(f.plan.dtm(), f.mgr, choice);
    // Two fixed slides, three table slides and one chapter slide make six.
    QCOMPARE(p.slideCount(), 6);
    QVERIFY(slideXml(p, 3).contains(QStringLiteral("Cuenta de Resultados")));
    QVERIFY(slideXml(p, 4).contains(QStringLiteral("Balance de Situación")));
    QVERIFY(slideXml(p, 5).contains(QStringLiteral("Inversiones")));
    QVERIFY(slideXml(p, 6).contains(QStringLiteral("Capítulo final")));
    QVERIFY(slideXml(p, 3).contains(QStringLiteral("<a:tbl>")));
}

void TestReport::tallTablesWarn_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("exported");
    QTest::newRow("25 rows fit") << 25 << true;
    QTest::newRow("26 rows are too many") << 26 << false;
}

void TestReport::tallTablesWarn()
{
    QFETCH(int, rows);
    QFETCH(bool, exported);
    ReportFixture f;
    // Refreshes the manager so its tables can be searched by id before the tall table replaces the
    // one with id 9.
    f.mgr.Refresh();
    int index = -1;
    for (int i = 0; i < f.mgr.TableCount(); ++i)
        if (f.mgr.GetTableAt(i)->Id() == 9)
            index = i;
    QVERIFY(index >= 0);
    f.mgr.SetTableAt(index, tallTable(f.mgr, rows));
    f.mgr.GetTableAt(index)->Calculate();
    // After Calculate the row count equals the display rows asked for: header, body rows and
    // total.
    QCOMPARE(f.mgr.GetTableAt(index)->RowCount(), rows);
    PresentationChoice choice;
    choice.tables = {qMakePair(9, 0)};
    QStringList warnings;
    PresentationBuild callbacks;
    // Each warning is stored as "main|detail", so one string comparison checks both parts.
    callbacks.warn = [&](const QString &main, const QString &detail) { warnings << main + QLatin1Char('|') + detail; };
    const TPptxPresentation p = buildPresentation(f.plan.dtm(), f.mgr, choice, callbacks);
    // The table still gets its own slide (2 + 1) with its title, but without a table element when
    // it has too many rows.
    QCOMPARE(p.slideCount(), 3);
    const QString slide = slideXml(p, 3);
    QVERIFY(slide.contains(QStringLiteral("Tabla alta")));
    QCOMPARE(slide.contains(QStringLiteral("<a:tbl>")), exported);
    QCOMPARE(warnings, exported ? QStringList() : QStringList{QStringLiteral("Tabla alta|La tabla no se puede exportar por ser demasiado alta")});
}

void TestReport::chapterSlides()
{
    ReportFixture f;
    f.setChapters({{1, 0, 0, QStringLiteral("Solo tabla"), "<img src=\"veltaro:Tabla7\">"},
                   {2, 0, 0, QStringLiteral("Vacío"), ""},
                   {3, 0, 0, QStringLiteral("Con texto"), "<p>Primera línea.</p><img src=\"veltaro:Grafico7\"><p>Segunda línea.</p>"}});
    // Only the third field, chapters, is filled, choosing chapters 1 to 3. Two fixed slides plus
    // chapters 1 and 3 give four slides.
    const TPptxPresentation p = buildPresentation(f.plan.dtm(), f.mgr, PresentationChoice{{}, {}, {1, 2, 3}, false});
    // The empty chapter gives no slide; the one with only a table gives an empty text box.
    QCOMPARE(p.slideCount(), 4);
    QVERIFY(slideXml(p, 3).contains(QStringLiteral("Solo tabla")));
    QVERIFY(!slideXml(p, 3).contains(QStringLiteral("Cuenta")));
    QVERIFY(slideXml(p, 4).contains(QStringLiteral("Primera línea.")));
    QVERIFY(slideXml(p, 4).contains(QStringLiteral("Segunda línea.")));
    QVERIFY(slideXml(p, 4).contains(QStringLiteral("algn=\"just\"")));
    // A chapter holding only a table gives a value with no paragraphs. Empty bytes give no value
    // at all, and so no slide.
    const auto onlyTable = chapterSlideParagraphs("<img src=\"veltaro:Tabla7\">");
    QVERIFY(onlyTable.has_value());
    QVERIFY(onlyTable->isEmpty());
    QVERIFY(!chapterSlideParagraphs(QByteArray()).has_value());
}

void TestReport::chapterSlideFormatting_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QStringList>("xml");   // pieces the slide's text box must hold
    // Each piece pins a run's attribute together with its text, so an attribute on the wrong run
    // fails to match.
    QTest::newRow("bold, italic, underlined runs")
        << QByteArray("<p>Normal <b>fuerte</b> <i>cursiva</i> <u>subrayado</u></p>")
        << QStringList{QStringLiteral("dirty=\"0\"/><a:t>Normal </a:t>"), QStringLiteral("b=\"1\" dirty=\"0\"/><a:t>fuerte</a:t>"),
                       QStringLiteral("i=\"1\" dirty=\"0\"/><a:t>cursiva</a:t>"), QStringLiteral("u=\"sng\" dirty=\"0\"/><a:t>subrayado</a:t>")};
    QTest::newRow("bullets")
        << QByteArray("<ul><li>Pan</li><li>Bollería</li></ul>")
        << QStringList{QStringLiteral("<a:buFont typeface=\"Arial\"/><a:buChar char=\"\u2022\"/></a:pPr><a:r><a:rPr lang=\"es-ES\" sz=\"1400\" dirty=\"0\"/><a:t>Pan</a:t>"),
                       QStringLiteral("<a:t>Bollería</a:t>")};
    QTest::newRow("numbered list, second level")
        << QByteArray("<ol><li>Uno</li><li>Dos<ol type=\"a\"><li>Dos a</li></ol></li></ol>")
        << QStringList{QStringLiteral("<a:buAutoNum type=\"arabicPeriod\"/></a:pPr><a:r><a:rPr lang=\"es-ES\" sz=\"1400\" dirty=\"0\"/><a:t>Uno</a:t>"),
                       QStringLiteral("lvl=\"1\""), QStringLiteral("<a:buAutoNum type=\"alphaLcPeriod\"/>")};
    // Explicit centre and right alignment are kept, and a paragraph without an alignment is
    // justified.
    QTest::newRow("alignment kept, unaligned text justified")
        << QByteArray("<p align=\"center\">Centrado</p><p align=\"right\">Derecha</p><p>Sin alinear</p>")
        << QStringList{QStringLiteral("algn=\"ctr\"/><a:r><a:rPr lang=\"es-ES\" sz=\"1400\" dirty=\"0\"/><a:t>Centrado</a:t>"),
                       QStringLiteral("algn=\"r\"/><a:r><a:rPr lang=\"es-ES\" sz=\"1400\" dirty=\"0\"/><a:t>Derecha</a:t>"),
                       QStringLiteral("algn=\"just\"/><a:r><a:rPr lang=\"es-ES\" sz=\"1400\" dirty=\"0\"/><a:t>Sin alinear</a:t>")};
    QTest::newRow("line break inside a paragraph")
        << QByteArray("<p>Primera<br>segunda</p>")
        << QStringList{QStringLiteral("<a:t>Primera</a:t></a:r><a:br><a:rPr lang=\"es-ES\" sz=\"1400\" dirty=\"0\"/></a:br><a:r>")};
}

void TestReport::chapterSlideFormatting()
{
    QFETCH(QByteArray, html);
    QFETCH(QStringList, xml);
    ReportFixture f;
    f.setChapters({{1, 0, 0, QStringLiteral("Formato"), html}});
    const TPptxPresentation p = buildPresentation(f.plan.dtm(), f.mgr, PresentationChoice{{}, {}, {1}, false});
    // Two fixed slides plus the single chapter make three.
    QCOMPARE(p.slideCount(), 3);
    const QString slide = slideXml(p, 3);
    for (const QString &piece : xml)
        QVERIFY2(slide.contains(piece), qPrintable(piece + QStringLiteral("\n") + slide));
}

// QTEST_MAIN supplies main() for this class. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
