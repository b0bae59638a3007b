#pragma once

#include <QComboBox>
#include <QFontComboBox>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>

#include <functional>
#include <optional>

class QAction;
class QTextTable;
class QToolBar;

namespace veltaro {

class TRichEdit;
struct ParagraphSettings;
struct TableSettings;

// The editing commands of a TRichEdit, grouped as the toolbars show them: "Formato" (font name
// and size, bold, italic, underline, text and background colour, font dialog), "Párrafo"
// (alignment, numbering, bullets, indents, paragraph dialog), "Edición" (clipboard, undo, redo),
// "Tabla" (insert a table, rows and columns, merge and split cells, grid lines, table
// properties, delete the table), and the insertion of pictures and symbols. The buttons show
// icons and hints; the actions follow the caret (the combos show the font at the caret without
// applying it). The chapter panel shows all of them; the header and footer editors of the plan
// properties only the "Formato" bar.
//
// Dialogs go through the hooks, so tests can answer them.
class TRichEditActions : public QObject
{
    Q_OBJECT

public:
    TRichEditActions(TRichEdit &editor, QObject *parent = nullptr);
    ~TRichEditActions() override;

    TRichEdit &editor() const { return m_editor; }
    // An action by name ("actBold", "actAlignCenter", "actInsertRowAbove", …).
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QStringList actionNames() const { return m_actions.keys(); }
    QFontComboBox *fontCombo() const { return m_fontName; }
    QComboBox *sizeCombo() const { return m_fontSize; }

    // The toolbars' contents, in their order.
    void fillFormatBar(QToolBar &bar);
    void fillParagraphBar(QToolBar &bar);
    void fillEditBar(QToolBar &bar);
    void fillTableBar(QToolBar &bar);
    // The short "Formato" bar of the page header and footer: bold, italic, underline, the
    // alignments and the text colour.
    void fillHeaderFooterBar(QToolBar &bar);

    // Commands (also reached through the actions).
    void applyFontName(const QString &family);
    // A size typed as text that is not a number counts as 10.
    void applyFontSize(const QString &text);
    static double parseFontSize(const QString &text);
    void toggleList(int style);
    void changeIndent(int steps);
    void insertTable(int rows, int columns);
    void insertPicture();
    void insertSymbol();
    // The size dialog of the picture or chart at the caret; false when there is none.
    bool resizePicture();

    // Reflects the caret's format and place in the buttons and combos.
    void syncToCaret();

    // Dialogs, replaceable by tests; each answers nothing when cancelled.
    std::function<std::optional<QColor>(const QColor &current, const QString &title)> askColor;
    std::function<std::optional<QFont>(const QFont &current)> askFont;
    std::function<std::optional<ParagraphSettings>(const ParagraphSettings &current)> askParagraph;
    std::function<std::optional<std::pair<int, int>>()> askTableSize;
    std::function<std::optional<TableSettings>(const TableSettings &current)> askTableSettings;
    std::function<QString()> askPictureFile;
    std::function<QString()> askSymbol;
    std::function<std::optional<QSizeF>(const QSizeF &current, const QSizeF &natural)> askPictureSize;
    // Shows a refusal (a picture that cannot be inserted).
    std::function<void(const QString &main, const QString &detail)> showError;

    // Indents grow and shrink by this step, up to MaxIndent.
    static constexpr int IndentStep = 24;
    static constexpr int MaxIndent = 200;

private:
    QAction *make(const QString &name, const QString &hint, int icon, bool checkable = false);
    void createActions();
    void connectEditor();
    void mergeFormat(const QTextCharFormat &format);
    void setAlignment(Qt::Alignment alignment);
    void chooseColor(bool background);
    void chooseFont();
    void editParagraph();
    void editTable();
    void tableCommand(const std::function<void(QTextTable &, int row, int col, int rows, int cols)> &command);
    void updateTableActions();

    TRichEdit &m_editor;
    QHash<QString, QAction *> m_actions;
    // Owned by the toolbar they are put in; the header and footer bars take neither.
    QPointer<QFontComboBox> m_fontName;
    QPointer<QComboBox> m_fontSize;
    // Set while the combos are made to show the caret's font, so that showing applies nothing.
    bool m_muted = false;
};

} // namespace veltaro
