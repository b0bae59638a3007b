#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextBlock;
class QTextDocument;

namespace veltaro {

class Tdtm;
class TTablesMgr;

// What the plan's company record says about its written report: margins in millimetres, the
// switches for the index, the list of figures, the automatic page bands and their rules, the
// header and footer documents (used without the automatic bands), the logo and the texts of
// the cover and the bands.
struct ReportSettings
{
    int marginLeft = 25;
    int marginRight = 20;
    int marginTop = 20;
    int marginBottom = 20;
    bool index = true;
    bool figures = true;
    bool autoBands = true;
    bool rules = true;
    QByteArray header;
    QByteArray footer;
    QByteArray logo;
    QString logoExt;
    QString title;
    QString description;
    QString name;
    QString city;
    QString author;
    int month = 1;
    int year = 0;

    static ReportSettings read(const Tdtm &dtm);
};

// Marks of the report's own paragraphs: a heading (its index in headings()) and a line of the
// index or the list of figures, whose last tab is filled with dot leaders.
enum ReportBlockProperty {
    ReportHeadingProperty = QTextFormat::UserProperty + 200,
    ReportLeaderProperty = QTextFormat::UserProperty + 201,
};

// A chapter of the plan as the report reads it.
struct ChapterRecord
{
    int id = 0;
    int chapter = 0;
    int sub = 0;
    int subSub = 0;
    QString title;
    QByteArray text;

    // "2", "2.1", "2.1.3".
    QString number() const;
    // 1 chapter, 2 sub-chapter, 3 sub-sub-chapter.
    int level() const { return sub == 0 ? 1 : subSub == 0 ? 2 : 3; }
};
// Every chapter of the plan in outline order (chapter, sub-chapter, sub-sub-chapter).
QList<ChapterRecord> chaptersInOutlineOrder(const Tdtm &dtm);

// The seven text styles of the report, in the order of the Font rows 1 to 7 that shape them.
enum class ReportStyle { Body, Title, Subtitle1, Subtitle2, Index, Bands, Table };
inline constexpr int ReportStyleCount = 7;

// An entry of the index or of the list of figures: its text, where it stands in the document
// and the page it was printed on (1 is the cover); the bookmark that marks its place for word
// processors, whose index lines refer to it.
struct ReportEntry
{
    QString caption;
    int position = 0;
    int page = 0;
    int level = 0;   // headings: 1 chapter, 2 sub-chapter, 3 sub-sub-chapter
    QString bookmark;
};

// A text of the page bands, placed in page coordinates.
struct BandText
{
    QString text;
    QRectF rect;
    Qt::Alignment alignment;
};

// The whole written plan as one paginated document: a cover page (logo, title, description,
// author, month and year), every chapter in outline
// order under its numbered heading (top-level chapters start a page) with its linked tables
// and charts drawn afresh, then the index of contents and the list of figures with the pages
// their entries were printed on. Pages are drawn with the header and footer documents or the
// automatic bands (title, company, city, page number, rules) on every page but the cover.
//
// The layout is made once, in device-independent units (pixels at 96 dpi, design metrics),
// so that the preview, the printer and the PDF file break pages in the same places and the
// page numbers of the index hold on all of them. Tables, pictures and charts wider than the
// print area are drawn smaller to fit it: nothing is cut.
class TReportDocument
{
public:
    TReportDocument(Tdtm &dtm, TTablesMgr &tables);
    ~TReportDocument();
    TReportDocument(const TReportDocument &) = delete;
    TReportDocument &operator=(const TReportDocument &) = delete;

    // Called as assembly goes on (10 … 100).
    std::function<void(int percent)> progress;

    // Assembles and lays out the report for pages of that size and orientation (the margins
    // are the plan's). Chapters whose stored text cannot be read, a logo that cannot be read
    // and a plan without chapters leave warnings; errors of the calculations reach the caller.
    void build(const QPageSize &pageSize = QPageSize(QPageSize::A4),
               QPageLayout::Orientation orientation = QPageLayout::Portrait);
    bool isBuilt() const { return m_doc != nullptr; }

    QTextDocument &document() const { return *m_doc; }
    const ReportSettings &settings() const { return m_settings; }
    QPageSize pageSize() const { return m_pageSize; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    // The page as the printer or the PDF writer must set it up: its size, orientation and no
    // margins (the margins are drawn by the report).
    QPageLayout pageLayout() const;
    int pageCount() const;
    // Page size and print area (the page inside the margins), in layout units.
    QSizeF pageSizeUnits() const { return m_page; }
    QRectF printArea() const { return m_printArea; }
    // The text style of that kind as the plan's Font rows set it.
    QTextCharFormat style(ReportStyle kind) const { return m_styles[int(kind)]; }

    const QList<ReportEntry> &headings() const { return m_headings; }
    const QList<ReportEntry> &tables() const { return m_tables; }
    const QList<ReportEntry> &charts() const { return m_charts; }
    QStringList warnings() const { return m_warnings; }

    // The 1-based page on which the text at that position of the document is printed.
    int pageOfPosition(int position) const;
    // The texts of the automatic bands of a 0-based page (none on the cover, nor when the
    // header and footer documents are used, except the page number).
    QList<BandText> bandTexts(int page) const;
    // The rules of a 0-based page: the top and bottom edges of the print area, when drawn.
    QList<QLineF> bandRules(int page) const;

    // Where pages go. The rules of the bands are drawn on paper and in the preview only: a PDF
    // file carries the band texts, the header and footer, without the rules.
    enum class Target { Paper, Pdf };

    // Draws one 0-based page; the painter works in layout units with the page's top-left
    // corner at the origin.
    void paintPage(QPainter &painter, int page, Target target = Target::Paper) const;
    // Prints the 1-based pages from … to on the device, whose page layout must be pageLayout()
    // (full page, no margins). `pageDone` is told each page number once it is drawn. False when
    // the device cannot be painted on.
    bool print(QPagedPaintDevice &device, int from, int to, const std::function<void(int page)> &pageDone = {},
               Target target = Target::Paper) const;
    bool print(QPagedPaintDevice &device, Target target = Target::Paper) const
    {
        return print(device, 1, pageCount(), {}, target);
    }

    // Units of the layout per millimetre.
    static qreal unitsPerMm();

private:
    void readStyles();
    void prepare();
    void addCover();
    void addChapters();
    void addIndex();
    void addFigures();
    void addListLines(const QList<ReportEntry> &entries);
    void addSectionTitle(const QString &text, ReportStyle style, bool newPage);
    void prepareBandDocuments();
    void numberPages(QList<ReportEntry> &entries) const;
    void findHeadingPositions();
    // Marks the place of every table and chart listed for the word processor's own page numbers.
    void markFigures();
    // Headings stay with their text, and tables shorter than a page are not split.
    void keepTogether();
    void drawLeaders(QPainter &painter, int page) const;
    void drawBandDocument(QPainter &painter, QTextDocument &doc, qreal top) const;
    qreal bandLineHeight() const;
    void reportProgress(int percent) const;

    Tdtm &m_dtm;
    TTablesMgr &m_tablesMgr;
    // The device the layout measures text on: 96 dots per inch, whatever the screen.
    QImage m_device;
    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<QTextDocument> m_headerDoc;
    std::unique_ptr<QTextDocument> m_footerDoc;
    ReportSettings m_settings;
    QTextCharFormat m_styles[ReportStyleCount];
    QPageSize m_pageSize{QPageSize::A4};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QSizeF m_page;
    QRectF m_printArea;
    QList<ReportEntry> m_headings;
    QList<ReportEntry> m_tables;
    QList<ReportEntry> m_charts;
    QList<int> m_indexLines;   // positions of the blocks that get dot leaders
    QStringList m_warnings;
};

} // namespace veltaro
