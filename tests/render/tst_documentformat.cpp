#include "chartobject.h"
#include "documentformat.h"
#include "fixedtable.h"
#include "rendereditems.h"
#include "tablerenderer.h"
#include "ttextstyles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

using namespace veltaro;
using namespace veltaro::test;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage picture(QColor colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A chapter with every kind of content the editor makes.
void fillDocument(QTextDocument &doc, TablesFixture &tables, QString &jpegName)
{
    prepareDocument(doc);
    QTextCursor c(&doc);
    QTextBlockFormat heading;
    heading.setAlignment(Qt::AlignHCenter);
    heading.setTopMargin(12);
    heading.setHeadingLevel(1);
    QTextCharFormat big;
    big.setFontPointSize(18);
    big.setFontWeight(QFont::Bold);
    c.setBlockFormat(heading);
    c.insertText(QStringLiteral("Resumen ejecutivo"), big);

    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setLeftMargin(30);
    body.setTextIndent(10);
    c.insertBlock(body, QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setForeground(QColor(200, 10, 10));
    italic.setBackground(QColor(250, 250, 150));
    QTextCharFormat under;
    under.setFontUnderline(true);
    under.setFontFamilies({QStringLiteral("Liberation Serif")});
    under.setAnchor(true);
    under.setAnchorHref(QStringLiteral("https://example.org/plan"));
    c.insertText(QStringLiteral("Año de «apertura»: "), QTextCharFormat());
    c.insertText(QStringLiteral("cursiva roja"), italic);
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("enlace subrayado"), under);
    c.insertText(QStringLiteral(" ñ € ü 😀"), QTextCharFormat());

    // Two lists: bullets and numbers starting at 3.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    c.createList(bullets);
    c.insertText(QStringLiteral("Primero"));
    c.insertBlock();
    c.insertText(QStringLiteral("Segundo"));
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(2);
    numbers.setNumberSuffix(QStringLiteral(")"));
    c.createList(numbers);
    c.insertText(QStringLiteral("Tercero"));
    c.insertBlock();
    c.insertText(QStringLiteral("Cuarto"));

    // The user's own table: merged cells, a coloured cell, widths, a table inside a cell.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(3);
    tf.setHeaderRowCount(1);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 80), QTextLength(QTextLength::PercentageLength, 30),
                                  QTextLength()});
    QTextTable *own = c.insertTable(3, 3, tf);
    own->mergeCells(0, 0, 1, 3);
    own->mergeCells(1, 1, 2, 2);
    own->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Cabecera combinada"));
    QTextTableCell coloured = own->cellAt(1, 0);
    QTextTableCellFormat cf = coloured.format().toTableCellFormat();
    cf.setBackground(QColor(0xCC, 0xFF, 0xCC));
    cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    coloured.setFormat(cf);
    coloured.firstCursorPosition().insertText(QStringLiteral("Verde"));
    QTextCursor inner = own->cellAt(1, 1).firstCursorPosition();
    inner.insertText(QStringLiteral("Antes"));
    inner.insertBlock();
    QTextTable *nested = inner.insertTable(2, 2);
    nested->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("Anidada"));
    own->cellAt(2, 0).firstCursorPosition().insertText(QStringLiteral("Abajo"));
    c.setPosition(own->lastPosition() + 1);

    // Pictures: a PNG and a JPEG, one of them resized.
    const QByteArray png = encoded(picture(Qt::blue), "PNG");
    QTextImageFormat img;
    img.setName(addDocumentImage(doc, png, QImage::fromData(png)));
    img.setWidth(80);
    img.setHeight(40);
    c.insertText(QStringLiteral("Logotipo: "));
    c.insertImage(img);
    const QByteArray jpeg = encoded(picture(Qt::red), "JPEG");
    jpegName = addDocumentImage(doc, jpeg, QImage::fromData(jpeg));
    c.insertImage(jpegName);

    // The linked items: the income statement and its chart.
    c.insertBlock();
    TResultTable &income = tables.table(7);
    InsertTable(income, c);
    c.insertText(QStringLiteral("Gráfico: "));
    InsertChart(income, c);

    // A frame of text.
    c.insertBlock();
    QTextFrameFormat ff;
    ff.setBorder(2);
    ff.setPadding(4);
    ff.setBackground(QColor(240, 240, 255));
    QTextFrame *frame = c.insertFrame(ff);
    QTextCursor fc = frame->firstCursorPosition();
    fc.insertText(QStringLiteral("En un marco"));
    c.setPosition(frame->lastPosition() + 1);
    c.insertText(QStringLiteral("Fin."));
    doc.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Capítulo 1"));
}

// What a reader of the document sees, independently of the stored format: Qt's own HTML of
// it, and the things HTML does not say.
struct Observed
{
    QString html;
    QStringList linked;
    QStringList styles;
    QList<QSizeF> chartSizes;
    int chartSvgBytes = 0;
    int lists = 0;

    bool operator==(const Observed &) const = default;
};

Observed observe(QTextDocument &doc)
{
    Observed o;
    o.html = doc.toHtml();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (QTextTable *t = QTextCursor(b).currentTable()) {
            const QString name = t->format().property(ItemNameProperty).toString();
            if (!name.isEmpty() && !o.linked.contains(name))
                o.linked << name;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.objectType() == ChartObjectType) {
                o.linked << f.property(ItemNameProperty).toString();
                o.chartSizes << f.property(ChartSizeProperty).toSizeF();
                o.chartSvgBytes += int(f.property(ChartSvgProperty).toByteArray().size());
            }
        }
        if (b.textList() && b.textList()->itemNumber(b) == 0)
            ++o.lists;
    }
    const TTextStyles &styles = TTextStyles::of(doc);
    for (const QString &n : styles.names())
        o.styles << n + QLatin1Char('=') + styles.style(n)->font().toString();
    return o;
}

} // namespace

class TestDocumentFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsEveryKindOfContent();
    void picturesKeepTheirBytes();
    void emptyValue_data();
    void emptyValue();
    void htmlIsReadAsHtml();
    void htmlLinkedItemsBecomeLinked();
    void htmlNeverReadsFiles();
    void whatWasReadIsWrittenAndReadBack_data();
    void whatWasReadIsWrittenAndReadBack();
    void spansDoNotMultiplyCells_data();
    void spansDoNotMultiplyCells();
    void deepTablesKeepTheirText_data();
    void deepTablesKeepTheirText();
    void unreadableValues_data();
    void unreadableValues();
    void everyTruncationIsSafe();
    void damagedBytesAreSafe();
    void deflatedPictureReadsBack();
    void laterVersionIsNotRead();
    void laterSectionsAreSkipped();
    void selectionCopiesLinkedItems();
};

void TestDocumentFormat::roundTripKeepsEveryKindOfContent()
{
    TablesFixture tables;
    QTextDocument doc;
    QString jpegName;
    fillDocument(doc, tables, jpegName);
    const QByteArray stored = writeDocument(doc);
    QVERIFY(isStoredDocument(stored));

    QTextDocument back;
    const DocumentReadResult r = readDocument(stored, back);
    QVERIFY2(r.ok(), qPrintable(r.message));
    const Observed before = observe(doc), after = observe(back);
    QCOMPARE(after.html, before.html);
    QCOMPARE(after.linked, (QStringList{QStringLiteral("Tabla7"), QStringLiteral("Grafico7")}));
    QCOMPARE(after.linked, before.linked);
    QCOMPARE(after.styles, before.styles);
    QCOMPARE(after.styles.size(), 3);
    QCOMPARE(after.chartSizes, before.chartSizes);
    QVERIFY(after.chartSvgBytes > 1000);
    QCOMPARE(after.chartSvgBytes, before.chartSvgBytes);
    QCOMPARE(after.lists, 2);
    QCOMPARE(back.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Capítulo 1"));
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    // Writing what was read gives the same bytes: nothing was lost or added on the way.
    QCOMPARE(writeDocument(back), stored);
    QVERIFY(!back.isModified());
}

void TestDocumentFormat::picturesKeepTheirBytes()
{
    TablesFixture tables;
    QTextDocument doc;
    QString jpegName;
    fillDocument(doc, tables, jpegName);
    QTextDocument back;
    QVERIFY(readDocument(writeDocument(doc), back).ok());
    const QVariant r = back.resource(QTextDocument::ImageResource, QUrl(jpegName));
    QCOMPARE(r.value<QImage>().size(), QSize(40, 20));
    // The JPEG is stored as the JPEG it was, not decoded and encoded again.
    QVERIFY(writeDocument(back).contains(encoded(picture(Qt::red), "JPEG")));
}

void TestDocumentFormat::emptyValue_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("null") << QByteArray();
    QTest::newRow("blank") << QByteArray(" \r\n ");
}

void TestDocumentFormat::emptyValue()
{
    QFETCH(QByteArray, stored);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("antes"));
    const DocumentReadResult r = readDocument(stored, doc);
    QVERIFY(r.ok());
    QVERIFY(r.message.isEmpty());
    QVERIFY(doc.isEmpty());
}

void TestDocumentFormat::htmlIsReadAsHtml()
{
    QTextDocument doc;
    const QByteArray html = "<p>El resumen <b>ejecutivo</b> es lo primero.</p><p>Año 2027</p>";
    QVERIFY(readDocument(html, doc).ok());
    QCOMPARE(doc.toPlainText(), QStringLiteral("El resumen ejecutivo es lo primero.\nAño 2027"));
    QCOMPARE(doc.blockCount(), 2);
    // Stored again, it is the binary format.
    QTextDocument back;
    QVERIFY(readDocument(writeDocument(doc), back).ok());
    QCOMPARE(back.toHtml(), doc.toHtml());
}

void TestDocumentFormat::htmlLinkedItemsBecomeLinked()
{
    QTextDocument doc;
    const QByteArray html = "<p>Las inversiones:</p><p><img src=\"veltaro:Tabla9\"></p>"
                            "<p><img src=\"veltaro:Grafico7\" width=\"400\" height=\"250\"> y "
                            "<img src=\"veltaro:Grafico12\"><img src=\"veltaro:Nada\"></p>";
    QVERIFY(readDocument(html, doc).ok());
    QCOMPARE(findTableItems(doc, QStringLiteral("Tabla9")).size(), 1);
    const QList<int> charts = findChartItems(doc, QStringLiteral("Grafico7"));
    QCOMPARE(charts.size(), 1);
    QTextCursor c(&doc);
    c.setPosition(charts.first() + 1);
    QCOMPARE(c.charFormat().property(ChartSizeProperty).toSizeF(), QSizeF(400, 250));
    QCOMPARE(findChartItems(doc, QStringLiteral("Grafico12")).size(), 1);
    // A name that links nothing leaves nothing behind.
    QVERIFY(!doc.toHtml().contains(QLatin1String("veltaro:")));
}

void TestDocumentFormat::htmlNeverReadsFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secreto.png"));
    QVERIFY(picture(Qt::green).save(path));
    QTextDocument doc;
    QVERIFY(readDocument("<p><img src=\"file://" + path.toUtf8() + "\"></p>", doc).ok());
    // The picture's place stays empty, and saving does not take the file into the plan.
    const QByteArray stored = writeDocument(doc);
    QVERIFY(!stored.contains(encoded(picture(Qt::green), "PNG")));
    // What the layout asks for to draw the picture is nothing.
    QString name;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            name = it.fragment().charFormat().toImageFormat().name();
    QVERIFY(!name.isEmpty());
    QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl(name)).isValid());
}

namespace {

QByteArray be32(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

// A stored value with one text format holding one property (tag and payload as given) and an
// empty body.
QByteArray withProperty(int key, quint8 tag, const QByteArray &payload)
{
    const QByteArray format = be32(QTextFormat::CharFormat) + be32(1) + be32(quint32(key)) + char(tag) + be32(quint32(payload.size())) + payload;
    const QByteArray formats = be32(1) + be32(quint32(format.size())) + format;
    const QByteArray body = be32(0);
    return QByteArray("\x89VTD\r\n\x1a\n\x00\x01", 10) + char(1) + be32(quint32(formats.size())) + formats + char(6)
        + be32(quint32(body.size())) + body;
}

QByteArray deflated(const QByteArray &plain)
{
    // qCompress is zlib behind a four-byte length of its own.
    return qCompress(plain).mid(4);
}

} // namespace

// Whatever a chapter holds after reading (pasted HTML included) is saved in a form that reads
// back: a table wider than a thousand columns used to be written and then refused as damaged,
// losing the chapter (found by the fuzz target).
void TestDocumentFormat::whatWasReadIsWrittenAndReadBack_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("1500 columns") << QStringLiteral("<table><tr><td colspan=1500>x</td></tr></table>");
    QTest::newRow("ragged wide table")
        << QStringLiteral("<table border=0><tr><td>Ventas</td><td colspan=4201>1.500 €</td></tr><tr><td>Total</td></tr></table>");
}

void TestDocumentFormat::whatWasReadIsWrittenAndReadBack()
{
    QFETCH(QString, html);
    QTextDocument doc;
    QVERIFY(readDocument(html.toUtf8(), doc).ok());
    const QByteArray stored = writeDocument(doc);
    QTextDocument again;
    const DocumentReadResult result = readDocument(stored, again);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(writeDocument(again), stored);
}

// A cell spanning thousands of columns makes Qt fill every other row of its table with empty
// cells: a few bytes of pasted HTML asked for a table whose layout took seconds (found by the
// fuzz target). Such spans are narrowed; a table whose HTML holds its cells keeps its width, and
// no text is lost either way.
void TestDocumentFormat::spansDoNotMultiplyCells_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("columns");
    const QString rows = QStringLiteral("<tr><td>y</td></tr>").repeated(100);
    QTest::newRow("one wide row is kept") << QStringLiteral("<table><tr><td colspan=1500>x</td></tr></table>") << 1500;
    QTest::newRow("a title over real columns is kept")
        << QStringLiteral("<table><tr><td colspan=61>x</td></tr>") + QStringLiteral("<tr>%1</tr>").arg(QStringLiteral("<td>y</td>").repeated(61)).repeated(40)
               + QStringLiteral("</table>")
        << 61;
    QTest::newRow("a span over many short rows")
        << QStringLiteral("<table><tr><td colspan=1000>x</td></tr>") + rows + QStringLiteral("</table>") << 10;
    QTest::newRow("quoted, in capitals, beyond 1 000")
        << QStringLiteral("<TABLE><TR><TD COLSPAN = \"+4201\">x</TD></TR>") + rows + QStringLiteral("</TABLE>") << 10;
    // Five levels deep, a 2 × 1 000 table is laid out some 32 times over (found by fuzzing).
    QTest::newRow("a span deep in tables")
        << QStringLiteral("<table><tr><td>").repeated(5) + QStringLiteral("<table><tr><td colspan=1000>x</td></tr><tr><td>y</td></tr></table>")
               + QStringLiteral("</td></tr></table>").repeated(5)
        << 10;
    QTest::newRow("two spans in a row")
        << QStringLiteral("<table><tr><td colspan=900>x</td><td colspan='900'>x</td></tr>") + rows + QStringLiteral("</table>")
        << 20;
}

void TestDocumentFormat::spansDoNotMultiplyCells()
{
    QFETCH(QString, html);
    QFETCH(int, columns);
    QTextDocument doc;
    QVERIFY(readDocument(html.toUtf8(), doc).ok());
    // The widest table, wherever it is.
    int widest = 0;
    QList<QTextFrame *> frames{doc.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeLast();
        if (const auto *table = qobject_cast<QTextTable *>(frame))
            widest = std::max(widest, table->columns());
        frames += frame->childFrames();
    }
    QCOMPARE(widest, columns);
    QTextDocument unbounded;
    unbounded.setHtml(html);
    QCOMPARE(doc.toPlainText().remove(QRegularExpression(QStringLiteral("\\s"))),
             unbounded.toPlainText().remove(QRegularExpression(QStringLiteral("\\s"))));
}

namespace {

int deepestTable(QTextFrame *frame, int depth = 0)
{
    if (qobject_cast<QTextTable *>(frame))
        ++depth;
    int deepest = depth;
    for (QTextFrame *child : frame->childFrames())
        deepest = std::max(deepest, deepestTable(child, depth));
    return deepest;
}

// Tables nested `levels` deep, each cell holding a word and the next table.
QByteArray nestedTables(int levels)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (int i = 0; i < levels; ++i) {
        QTextTable *table = cursor.insertTable(1, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("n%1").arg(i));
        cursor = table->cellAt(0, 1).firstCursorPosition();
    }
    cursor.insertText(QStringLiteral("fondo"));
    return writeDocument(doc);
}

} // namespace

// Laying out tables within tables takes about twice as long with each level: 300 bytes of HTML
// nesting twenty deep took minutes to open (found by the fuzz target). Deeper than six, a
// table's text stays as paragraphs where it stood, in both the HTML and the stored form.
void TestDocumentFormat::deepTablesKeepTheirText_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("depth");
    QString html;
    for (int i = 0; i < 20; ++i)
        html += QStringLiteral("<table><tr><td>n%1</td><td>").arg(i);
    html += QStringLiteral("fondo") + QStringLiteral("</td></tr></table>").repeated(20);
    QTest::newRow("HTML 20 deep") << html.toUtf8() << 20 << 6;
    QTest::newRow("stored 12 deep") << nestedTables(12) << 12 << 6;
    QTest::newRow("stored 7 deep") << nestedTables(7) << 7 << 6;
    QTest::newRow("stored 6 deep") << nestedTables(6) << 6 << 6;
    // Ten levels, most of them tables Qt makes of rows and cells found outside one.
    QFile found(qEnvironmentVariable("VELTARO_TEST_SRC") + QStringLiteral("/fuzz/regressions/richtext/nested-tables"));
    QVERIFY(found.open(QIODevice::ReadOnly));
    QTest::newRow("found by fuzzing") << found.readAll() << 0 << 6;
    QTest::newRow("stored 3 deep") << nestedTables(3) << 3 << 3;
}

void TestDocumentFormat::deepTablesKeepTheirText()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, levels);
    QFETCH(int, depth);
    QTextDocument doc;
    QVERIFY(readDocument(stored, doc).ok());
    QCOMPARE(deepestTable(doc.rootFrame()), depth);
    const QString text = doc.toPlainText();
    for (int i = 0; i < levels; ++i)
        QVERIFY2(text.contains(QStringLiteral("n%1").arg(i)), qPrintable(text));
    QVERIFY(levels == 0 || text.contains(QStringLiteral("fondo")));
    // What was read is written and reads back the same.
    const QByteArray again = writeDocument(doc);
    QTextDocument second;
    QVERIFY(readDocument(again, second).ok());
    QCOMPARE(writeDocument(second), again);
}

void TestDocumentFormat::unreadableValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("status");
    const auto damaged = int(DocumentReadResult::Status::Damaged);
    QByteArray header("\x89VTD\r\n\x1a\n\x00\x01", 10);
    QTest::newRow("plain text") << QByteArray("Esto no es un documento") << damaged;
    QTest::newRow("binary rubbish") << QByteArray("\x00\x01\x02\xff\xfe", 5) << damaged;
    QTest::newRow("signature only") << QByteArray(header.left(8)) << damaged;
    QTest::newRow("no body") << header << damaged;
    QTest::newRow("huge section length") << header + QByteArray("\x06\xff\xff\xff\xff", 5) << damaged;
    QTest::newRow("huge element count") << header + QByteArray("\x06\x00\x00\x00\x04\xff\xff\xff\xff", 9) << damaged;
    QTest::newRow("unknown element")
        << header + QByteArray("\x06\x00\x00\x00\x05\x00\x00\x00\x01\x09", 10) << damaged;
    // A table of 65536 × 65536 cells announced in a few bytes.
    QTest::newRow("huge table")
        << header + QByteArray("\x06\x00\x00\x00\x11\x00\x00\x00\x01\x02\xff\xff\xff\xff\x00\x01\x00\x00\x00\x01\x00\x00",
                               22)
        << damaged;
    const QByteArray svg(4000, 'a');
    // Chart pictures are stored deflated: a stated length that lies, or one far beyond what the
    // stored bytes can give, is damage and is never allocated.
    QTest::newRow("deflated length too long")
        << withProperty(ChartSvgProperty, 13, be32(quint32(svg.size() + 1)) + deflated(svg)) << damaged;
    QTest::newRow("deflated length too short")
        << withProperty(ChartSvgProperty, 13, be32(quint32(svg.size() - 1)) + deflated(svg)) << damaged;
    QTest::newRow("deflated bomb") << withProperty(ChartSvgProperty, 13, be32(0x7fffffff) + deflated(svg)) << damaged;
    QTest::newRow("deflated rubbish") << withProperty(ChartSvgProperty, 13, be32(100) + QByteArray("not zlib")) << damaged;
    QTest::newRow("version 0") << QByteArray("\x89VTD\r\n\x1a\n\x00\x00", 10) << int(DocumentReadResult::Status::TooNew);
}

void TestDocumentFormat::unreadableValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, status);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("antes"));
    const DocumentReadResult r = readDocument(stored, doc);
    QCOMPARE(int(r.status), status);
    QVERIFY(!r.message.isEmpty());
    QVERIFY(doc.isEmpty());
}

// A value cut anywhere (a write that stopped halfway) reads as a whole document or as damage,
// never as a crash, and a damaged one leaves the document empty.
void TestDocumentFormat::everyTruncationIsSafe()
{
    TablesFixture tables;
    QTextDocument doc;
    QString jpegName;
    fillDocument(doc, tables, jpegName);
    const QByteArray stored = writeDocument(doc);
    int step = std::max<int>(1, int(stored.size() / 1500));
    for (qsizetype n = 0; n < stored.size(); n += step) {
        QTextDocument back;
        const DocumentReadResult r = readDocument(stored.left(n), back);
        if (!r.ok())
            QVERIFY2(back.isEmpty(), qPrintable(QString::number(n)));
    }
}

void TestDocumentFormat::damagedBytesAreSafe()
{
    TablesFixture tables;
    QTextDocument doc;
    QString jpegName;
    fillDocument(doc, tables, jpegName);
    const QByteArray stored = writeDocument(doc);
    QRandomGenerator random(20270101);
    for (int i = 0; i < 400; ++i) {
        QByteArray damaged = stored;
        const int changes = 1 + int(random.bounded(8));
        for (int k = 0; k < changes; ++k)
            damaged[10 + qsizetype(random.bounded(quint32(damaged.size() - 10)))] = char(random.bounded(256));
        QTextDocument back;
        const DocumentReadResult r = readDocument(damaged, back);
        if (!r.ok())
            QVERIFY(back.isEmpty());
        // Whatever was read can be laid out and written again.
        back.setTextWidth(600);
        back.size();
        writeDocument(back);
    }
}

// The deflated property reads back as it was written (the chart pictures of a chapter).
void TestDocumentFormat::deflatedPictureReadsBack()
{
    const QByteArray svg = QByteArray("<svg>") + QByteArray(5000, 'x') + "</svg>";
    QTextDocument back;
    QVERIFY(readDocument(withProperty(ChartSvgProperty, 13, be32(quint32(svg.size())) + deflated(svg)), back).ok());
    QTextDocument doc;
    registerChartObjects(doc);
    QTextCursor c(&doc);
    insertChartObject(c, QStringLiteral("Grafico7"), svg, QSizeF(500, 300));
    const QByteArray stored = writeDocument(doc);
    QVERIFY(stored.size() < svg.size());
    QTextDocument again;
    QVERIFY(readDocument(stored, again).ok());
    QTextCursor at(&again);
    at.setPosition(1);
    QCOMPARE(at.charFormat().property(ChartSvgProperty).toByteArray(), svg);
}

void TestDocumentFormat::laterVersionIsNotRead()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Hola"));
    QByteArray stored = writeDocument(doc);
    stored[8] = 0;
    stored[9] = 2;
    QTextDocument back;
    const DocumentReadResult r = readDocument(stored, back);
    QCOMPARE(r.status, DocumentReadResult::Status::TooNew);
    QVERIFY(r.message.contains(u"más reciente"));
    QVERIFY(back.isEmpty());
}

void TestDocumentFormat::laterSectionsAreSkipped()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Hola"));
    // A section a later release might add, before the others.
    QByteArray stored = writeDocument(doc);
    stored.insert(10, QByteArray("\x63\x00\x00\x00\x03xyz", 8));
    QTextDocument back;
    QVERIFY(readDocument(stored, back).ok());
    QCOMPARE(back.toPlainText(), QStringLiteral("Hola"));
}

void TestDocumentFormat::selectionCopiesLinkedItems()
{
    TablesFixture tables;
    QTextDocument doc;
    QString jpegName;
    fillDocument(doc, tables, jpegName);
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    const QByteArray copied = writeFragment(doc, all.selection());

    QTextDocument target;
    prepareDocument(target);
    QTextCursor at(&target);
    at.insertText(QStringLiteral("Pegado: "));
    QVERIFY(insertStoredFragment(at, copied));
    QCOMPARE(findTableItems(target, QStringLiteral("Tabla7")).size(), 1);
    QCOMPARE(findChartItems(target, QStringLiteral("Grafico7")).size(), 1);
    QVERIFY(!target.resource(QTextDocument::ImageResource, QUrl(jpegName)).value<QImage>().isNull());
    QCOMPARE(TTextStyles::of(target).names().size(), 3);
    QVERIFY(!insertStoredFragment(at, QByteArray("rubbish")));
}

QTEST_MAIN(TestDocumentFormat)
#include "tst_documentformat.moc"
