#pragma once

#include <QTextEdit>

#include <functional>

class QMenu;
class QToolButton;
class QTextTable;

namespace veltaro {

// The word processor of the written plan (chapters, page header and footer): rich text with
// pictures, tables of the user's own and the linked tables and charts of the statements.
//
// Copying and pasting inside the program keeps everything, linked items and pictures included
// (the clipboard carries the selection in Veltaro's document format besides HTML and text);
// a picture on the clipboard is pasted as a picture. The editor takes the shortcuts of its
// formatting actions before the window does (Ctrl+U underlines here, it does not start a new
// plan). When the caret is on a linked table or chart, a small marker beside it offers
// "&Eliminar". Tables without borders can show their grid as dotted lines.
class TRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TRichEdit(QWidget *parent = nullptr);

    // The clipboard format of Veltaro documents.
    static QString mimeType();

    // Actions whose shortcuts the editor takes while it has the focus.
    void addEditorShortcut(QAction *action);

    bool showGridLines() const { return m_gridLines; }
    void setShowGridLines(bool on);

    // Inserts a picture at the caret from its encoded bytes; wider pictures are shown at the
    // width of a page. False with the reason, in Spanish, when the bytes are no picture or the
    // picture is too large.
    bool insertPicture(const QByteArray &bytes, QString *error);

    // The linked item at the caret: the table the caret is in, or the chart right after or
    // before it. Empty name when there is none.
    struct LinkedAtCaret
    {
        QString name;
        QTextTable *table = nullptr;
        int chartPosition = -1;
    };
    LinkedAtCaret linkedAtCaret() const;
    // Deletes the linked item at the caret; false when there is none.
    bool deleteLinkedAtCaret();
    // The marker shown beside a linked item (hidden when the caret is elsewhere).
    QToolButton *linkedMarker() const { return m_marker; }

    // The position of the picture or chart character at the caret (after it, else before it);
    // -1 when there is none.
    int pictureAtCaret() const;

    // Builds the right-click menu; without it the standard one is shown.
    std::function<void(QContextMenuEvent *event)> contextMenuHook;
    // A double click on a picture or chart (its position).
    std::function<void(int position)> pictureDoubleClicked;

    static constexpr int MaxPictureBytes = 20 * 1024 * 1024;
    static constexpr int MaxPictureSide = 10000;
    // The width of a page's text: pictures are not shown wider.
    static constexpr int PageTextWidth = 600;

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QAction *editorAction(const QKeyEvent *e) const;
    void updateMarker();
    void drawGridLines(QPainter &painter, QTextTable &table);

    QList<QAction *> m_shortcuts;
    bool m_gridLines = true;
    QToolButton *m_marker;
    QMenu *m_markerMenu;
};

} // namespace veltaro
