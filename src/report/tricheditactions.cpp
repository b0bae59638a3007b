/*
 * Creates the formatting, paragraph, clipboard, picture and table actions for one TRichEdit, wires
 * them to it, and keeps their checked and enabled states in step with the caret. Each action is
 * created once by make and stored under its object name. The rest of the code reaches actions by
 * those names, and the fill*Bar methods place the same instances in several toolbars. Dialogs are
 * reached only through the ask* and showError function members set in the constructor, so they can
 * be replaced. syncToCaret runs on every caret or character-format change and ends in
 * updateTableActions. m_muted stops the font boxes from applying the values that syncToCaret shows
 * in them.
 */
#include "tricheditactions.h"

#include "chartbuilder.h"
#include "chartobject.h"
#include "editoricons.h"
#include "rendereditems.h"
#include "trichedit.h"
#include "tricheditdialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>

namespace veltaro {

namespace {

bool isLinkedTable(const QTextTable *t)
{
    // A table whose format name starts with Tabla is linked. A null table counts as not linked.
    return t && t->format().property(ItemNameProperty).toString().startsWith(QLatin1String("Tabla"));
}

// The blocks the cursor's selection touches (the caret's block without one).
QList<QTextBlock> selectedBlocks(const QTextCursor &c)
{
    // Walks forward from the block of the selection start to the block of the selection end,
    // inclusive. Without a selection, start and end coincide and one block results. The isValid
    // check stops the walk at the end of the document.
    QList<QTextBlock> blocks;
    const QTextDocument *doc = c.document();
    QTextBlock b = doc->findBlock(c.selectionStart());
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    for (; b.isValid(); b = b.next()) {
        blocks << b;
        if (b == last)
            break;
    }
    return blocks;
}

} // namespace

TRichEditActions::TRichEditActions(TRichEdit &editor, QObject *parent) : QObject(parent), m_editor(editor)
{
    // Each ask* member returns nullopt or an empty value when the user cancels, and callers return
    // early on that.
    askColor = [this](const QColor &current, const QString &title) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, &m_editor, title);
        // The colour dialog gives an invalid colour on cancel.
        return c.isValid() ? std::optional(c) : std::nullopt;
    };
    askFont = [this](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, &m_editor, QStringLiteral("Fuente"));
        return ok ? std::optional(f) : std::nullopt;
    };
    askParagraph = [this](const ParagraphSettings &current) { return askParagraphSettings(&m_editor, current); };
    askTableSize = [this] { return veltaro::askTableSize(&m_editor); };
    askTableSettings = [this](const TableSettings &current) { return veltaro::askTableSettings(&m_editor, current); };
    askPictureFile = [this] {
        QFileDialog dlg(&m_editor, QStringLiteral("Insertar imagen"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setNameFilters({QStringLiteral("Imágenes (*.bmp *.png *.jpg *.jpeg *.gif)"), QStringLiteral("Todos los archivos (*)")});
        dlg.setDefaultSuffix(QStringLiteral("bmp"));
        // Returns an empty path on cancel, which insertPicture treats as nothing chosen.
        return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
    };
    askSymbol = [this] { return veltaro::askSymbol(&m_editor); };
    askPictureSize = [this](const QSizeF &current, const QSizeF &natural) { return veltaro::askPictureSize(&m_editor, current, natural); };
    showError = [this](const QString &main, const QString &detail) {
        QMessageBox::warning(&m_editor, QStringLiteral("Veltaro"), main + QStringLiteral("\n\n") + detail);
    };
    // The actions must exist before connectEditor and syncToCaret look them up by name.
    createActions();
    connectEditor();
    syncToCaret();
}

TRichEditActions::~TRichEditActions()
{
    // Font boxes never put in a toolbar have no owner but us.
    if (m_fontName && !m_fontName->parent())
        delete m_fontName.data();
    if (m_fontSize && !m_fontSize->parent())
        delete m_fontSize.data();
}

QAction *TRichEditActions::make(const QString &name, const QString &hint, int icon, bool checkable)
{
    // The editing buttons show an icon and a hint, no caption.
    auto *a = new QAction(editorIcon(EditorIcon(icon)), hint, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setCheckable(checkable);
    // The editor takes these shortcuts itself (TRichEdit::addEditorShortcut); the buttons never
    // have the focus, so the actions do not compete with the window's.
    a->setShortcutContext(Qt::WidgetShortcut);
    m_actions.insert(name, a);
    return a;
}

void TRichEditActions::createActions()
{
    using I = EditorIcon;
    // This helper sets the keys, appends them to the tooltip and registers the action with the
    // editor, so the editor's ShortcutOverride handling takes those keys. Cut, copy and paste set
    // keys without registering, which leaves those keys to QTextEdit's own handling.
    auto shortcut = [this](QAction *a, const QKeySequence &keys) {
        a->setShortcut(keys);
        a->setToolTip(a->toolTip() + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        m_editor.addEditorShortcut(a);
    };

    // The font boxes are created without a parent. A toolbar takes ownership in fillFormatBar;
    // otherwise the destructor frees them.
    m_fontName = new QFontComboBox;
    m_fontName->setToolTip(QStringLiteral("Fuente"));
    m_fontName->setFocusPolicy(Qt::ClickFocus);
    m_fontSize = new QComboBox;
    m_fontSize->setEditable(true);
    m_fontSize->setToolTip(QStringLiteral("Tamaño de la fuente"));
    m_fontSize->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                          QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20")});
    // The box is editable, so typed sizes apply, but NoInsert keeps them out of the list.
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    m_fontSize->setMinimumContentsLength(3);
    // textActivated fires on a user's choice. The m_muted check also blocks any apply while
    // syncToCaret is filling in the boxes.
    connect(m_fontName, &QFontComboBox::textActivated, this, [this](const QString &family) {
        if (!m_muted)
            applyFontName(family);
    });
    connect(m_fontSize, &QComboBox::textActivated, this, [this](const QString &text) {
        if (!m_muted)
            applyFontSize(text);
    });

    QAction *bold = make(QStringLiteral("actBold"), QStringLiteral("Negrita"), int(I::Bold), true);
    shortcut(bold, QKeySequence(Qt::CTRL | Qt::Key_B));
    // triggered passes the new checked state, so the same action turns the property on and off.
    connect(bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(f);
    });
    QAction *italic = make(QStringLiteral("actItalic"), QStringLiteral("Cursiva"), int(I::Italic), true);
    shortcut(italic, QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        mergeFormat(f);
    });
    QAction *underline = make(QStringLiteral("actUnderline"), QStringLiteral("Subrayado"), int(I::Underline), true);
    shortcut(underline, QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        mergeFormat(f);
    });
    connect(make(QStringLiteral("actTextColor"), QStringLiteral("Color del texto"), int(I::TextColor)), &QAction::triggered, this,
            [this] { chooseColor(false); });
    connect(make(QStringLiteral("actTextBackground"), QStringLiteral("Color de fondo del texto"), int(I::Highlight)),
            &QAction::triggered, this, [this] { chooseColor(true); });
    connect(make(QStringLiteral("actFont"), QStringLiteral("Fuente"), int(I::FontDialog)), &QAction::triggered, this,
            &TRichEditActions::chooseFont);

    // A QActionGroup is exclusive by default, so at most one alignment stays checked.
    auto *alignments = new QActionGroup(this);
    const std::tuple<const char *, const char *, I, Qt::Alignment> aligns[] = {
        {"actAlignLeft", "Alinear a la izquierda", I::AlignLeft, Qt::AlignLeft},
        {"actAlignCenter", "Centrar", I::AlignCenter, Qt::AlignHCenter},
        {"actAlignRight", "Alinear a la derecha", I::AlignRight, Qt::AlignRight},
        {"actAlignJustify", "Justificar", I::AlignJustify, Qt::AlignJustify},
    };
    for (const auto &[name, hint, icon, alignment] : aligns) {
        QAction *a = make(QString::fromLatin1(name), QString::fromUtf8(hint), int(icon), true);
        alignments->addAction(a);
        // A plain copy that the lambda can capture, since lambdas cannot capture structured
        // bindings before C++20.
        const Qt::Alignment al = alignment;
        connect(a, &QAction::triggered, this, [this, al] { setAlignment(al); });
    }
    // Numbering and bullets both go through toggleList. Pressing a button on a list of its own
    // style removes the list.
    connect(make(QStringLiteral("actNumbering"), QStringLiteral("Numeración"), int(I::Numbering), true), &QAction::triggered, this,
            [this] { toggleList(QTextListFormat::ListDecimal); });
    connect(make(QStringLiteral("actBullets"), QStringLiteral("Viñetas"), int(I::Bullets), true), &QAction::triggered, this,
            [this] { toggleList(QTextListFormat::ListDisc); });
    connect(make(QStringLiteral("actIndentDec"), QStringLiteral("Disminuir sangría"), int(I::IndentLess)), &QAction::triggered,
            this, [this] { changeIndent(-1); });
    connect(make(QStringLiteral("actIndentInc"), QStringLiteral("Aumentar sangría"), int(I::IndentMore)), &QAction::triggered,
            this, [this] { changeIndent(1); });
    connect(make(QStringLiteral("actParagraph"), QStringLiteral("Párrafo"), int(I::ParagraphDialog)), &QAction::triggered, this,
            &TRichEditActions::editParagraph);

    QAction *cut = make(QStringLiteral("actCut"), QStringLiteral("Cortar"), int(I::Cut));
    cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(cut, &QAction::triggered, &m_editor, &QTextEdit::cut);
    QAction *copy = make(QStringLiteral("actCopy"), QStringLiteral("Copiar"), int(I::Copy));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, &m_editor, &QTextEdit::copy);
    QAction *paste = make(QStringLiteral("actPaste"), QStringLiteral("Pegar"), int(I::Paste));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(paste, &QAction::triggered, &m_editor, &QTextEdit::paste);
    QAction *undo = make(QStringLiteral("actUndo"), QStringLiteral("Deshacer"), int(I::Undo));
    shortcut(undo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo, &QAction::triggered, &m_editor, &QTextEdit::undo);
    QAction *redo = make(QStringLiteral("actRedo"), QStringLiteral("Rehacer"), int(I::Redo));
    shortcut(redo, QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(redo, &QAction::triggered, &m_editor, &QTextEdit::redo);
    QAction *all = make(QStringLiteral("actSelectAll"), QStringLiteral("Seleccionar todo"), int(I::Copy));
    shortcut(all, QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(all, &QAction::triggered, &m_editor, &QTextEdit::selectAll);

    connect(make(QStringLiteral("actInsertPicture"), QStringLiteral("Insertar imagen"), int(I::Picture)), &QAction::triggered, this,
            &TRichEditActions::insertPicture);
    connect(make(QStringLiteral("actInsertSymbol"), QStringLiteral("Insertar símbolo"), int(I::Symbol)), &QAction::triggered, this,
            &TRichEditActions::insertSymbol);
    connect(make(QStringLiteral("actPictureSize"), QStringLiteral("Tamaño de la imagen"), int(I::Picture)), &QAction::triggered, this,
            &TRichEditActions::resizePicture);

    connect(make(QStringLiteral("actInsertTable"), QStringLiteral("Insertar tabla"), int(I::InsertTable)), &QAction::triggered, this,
            [this] {
                if (const auto size = askTableSize())
                    insertTable(size->first, size->second);
            });
    // Each table command gets the top-left row and column of the selection or caret cell, plus the
    // spans. Inserting below uses row + rows, so a caret in a cell spanning rows 2 and 3 inserts
    // the new row at 4.
    connect(make(QStringLiteral("actInsertRowAbove"), QStringLiteral("Insertar fila encima"), int(I::RowAbove)), &QAction::triggered,
            this, [this] { tableCommand([](QTextTable &t, int row, int, int, int) { t.insertRows(row, 1); }); });
    connect(make(QStringLiteral("actInsertRowBelow"), QStringLiteral("Insertar fila debajo"), int(I::RowBelow)), &QAction::triggered,
            this, [this] { tableCommand([](QTextTable &t, int row, int, int rows, int) { t.insertRows(row + rows, 1); }); });
    connect(make(QStringLiteral("actDeleteRows"), QStringLiteral("Eliminar filas"), int(I::DeleteRows)), &QAction::triggered, this,
            [this] { tableCommand([](QTextTable &t, int row, int, int rows, int) { t.removeRows(row, rows); }); });
    connect(make(QStringLiteral("actInsertColumnLeft"), QStringLiteral("Insertar columna a la izquierda"), int(I::ColumnLeft)),
            &QAction::triggered, this, [this] { tableCommand([](QTextTable &t, int, int col, int, int) { t.insertColumns(col, 1); }); });
    connect(make(QStringLiteral("actInsertColumnRight"), QStringLiteral("Insertar columna a la derecha"), int(I::ColumnRight)),
            &QAction::triggered, this,
            [this] { tableCommand([](QTextTable &t, int, int col, int, int cols) { t.insertColumns(col + cols, 1); }); });
    connect(make(QStringLiteral("actDeleteColumns"), QStringLiteral("Eliminar columnas"), int(I::DeleteColumns)), &QAction::triggered,
            this, [this] { tableCommand([](QTextTable &t, int, int col, int, int cols) { t.removeColumns(col, cols); }); });
    connect(make(QStringLiteral("actMergeCells"), QStringLiteral("Combinar celdas"), int(I::MergeCells)), &QAction::triggered, this,
            [this] {
                QTextCursor c = m_editor.textCursor();
                // Merging needs a multi-cell selection and leaves linked tables alone.
                if (QTextTable *t = c.currentTable(); t && !isLinkedTable(t))
                    t->mergeCells(c);
                updateTableActions();
            });
    connect(make(QStringLiteral("actSplitCells"), QStringLiteral("Dividir celdas"), int(I::SplitCells)), &QAction::triggered, this,
            [this] {
                // Splits back to 1×1 from the spanning cell's own origin, because the row and
                // column passed in may point inside it.
                tableCommand([](QTextTable &t, int row, int col, int, int) {
                    const QTextTableCell cell = t.cellAt(row, col);
                    t.splitCell(cell.row(), cell.column(), 1, 1);
                });
            });
    QAction *grid = make(QStringLiteral("actGridLines"), QStringLiteral("Mostrar cuadrícula"), int(I::GridLines), true);
    grid->setChecked(m_editor.showGridLines());
    // Connected to toggled rather than triggered, so a setChecked from code also reaches the
    // editor.
    connect(grid, &QAction::toggled, &m_editor, &TRichEdit::setShowGridLines);
    connect(make(QStringLiteral("actTableProperties"), QStringLiteral("Propiedades de la tabla"), int(I::TableProperties)),
            &QAction::triggered, this, &TRichEditActions::editTable);
    connect(make(QStringLiteral("actDeleteTable"), QStringLiteral("Eliminar tabla"), int(I::DeleteTable)), &QAction::triggered, this,
            [this] {
                // Unlike the other table commands, this one also deletes linked tables. It selects
                // one position past each end to remove the whole table frame.
                QTextCursor c = m_editor.textCursor();
                QTextTable *t = c.currentTable();
                if (!t)
                    return;
                c.setPosition(t->firstPosition() - 1);
                c.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
                c.removeSelectedText();
                m_editor.setTextCursor(c);
            });
}

void TRichEditActions::connectEditor()
{
    connect(&m_editor, &QTextEdit::currentCharFormatChanged, this, &TRichEditActions::syncToCaret);
    connect(&m_editor, &QTextEdit::cursorPositionChanged, this, &TRichEditActions::syncToCaret);
    // copyAvailable reports whether a selection exists, which is what cut and copy need.
    connect(&m_editor, &QTextEdit::copyAvailable, action(QStringLiteral("actCut")), &QAction::setEnabled);
    connect(&m_editor, &QTextEdit::copyAvailable, action(QStringLiteral("actCopy")), &QAction::setEnabled);
    connect(&m_editor, &QTextEdit::undoAvailable, action(QStringLiteral("actUndo")), &QAction::setEnabled);
    connect(&m_editor, &QTextEdit::redoAvailable, action(QStringLiteral("actRedo")), &QAction::setEnabled);
    // The signals report only changes, so the current states are set once here.
    action(QStringLiteral("actCut"))->setEnabled(m_editor.textCursor().hasSelection());
    action(QStringLiteral("actCopy"))->setEnabled(m_editor.textCursor().hasSelection());
    action(QStringLiteral("actUndo"))->setEnabled(m_editor.document()->isUndoAvailable());
    action(QStringLiteral("actRedo"))->setEnabled(m_editor.document()->isRedoAvailable());
    // A load or a refresh replaces the undo history without telling the editor's signals.
    connect(m_editor.document(), &QTextDocument::undoAvailable, action(QStringLiteral("actUndo")), &QAction::setEnabled);
    connect(m_editor.document(), &QTextDocument::redoAvailable, action(QStringLiteral("actRedo")), &QAction::setEnabled);
}

void TRichEditActions::fillFormatBar(QToolBar &bar)
{
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    // addWidget reparents the font boxes to the toolbar, which hands their deletion to it.
    bar.addWidget(m_fontName);
    bar.addWidget(m_fontSize);
    for (const char *n : {"actBold", "actItalic", "actUnderline", "actTextColor", "actTextBackground"})
        bar.addAction(action(QString::fromLatin1(n)));
    bar.addSeparator();
    bar.addAction(action(QStringLiteral("actFont")));
}

void TRichEditActions::fillHeaderFooterBar(QToolBar &bar)
{
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    // These are the same action objects as in the other bars, so checked and enabled states show
    // alike everywhere.
    for (const char *n : {"actBold", "actItalic", "actUnderline"})
        bar.addAction(action(QString::fromLatin1(n)));
    bar.addSeparator();
    for (const char *n : {"actAlignCenter", "actAlignLeft", "actAlignRight"})
        bar.addAction(action(QString::fromLatin1(n)));
    bar.addSeparator();
    bar.addAction(action(QStringLiteral("actTextColor")));
}

void TRichEditActions::fillParagraphBar(QToolBar &bar)
{
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const char *n : {"actAlignLeft", "actAlignCenter", "actAlignRight", "actAlignJustify"})
        bar.addAction(action(QString::fromLatin1(n)));
    bar.addSeparator();
    for (const char *n : {"actNumbering", "actBullets", "actIndentDec", "actIndentInc"})
        bar.addAction(action(QString::fromLatin1(n)));
    bar.addSeparator();
    bar.addAction(action(QStringLiteral("actParagraph")));
}

void TRichEditActions::fillEditBar(QToolBar &bar)
{
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const char *n : {"actCut", "actCopy", "actPaste"})
        bar.addAction(action(QString::fromLatin1(n)));
    bar.addSeparator();
    bar.addAction(action(QStringLiteral("actUndo")));
    bar.addAction(action(QStringLiteral("actRedo")));
}

void TRichEditActions::fillTableBar(QToolBar &bar)
{
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar.addAction(action(QStringLiteral("actInsertTable")));
    bar.addSeparator();
    for (const char *n : {"actInsertRowAbove", "actInsertRowBelow", "actDeleteRows", "actInsertColumnLeft", "actInsertColumnRight",
                          "actDeleteColumns", "actMergeCells", "actSplitCells"})
        bar.addAction(action(QString::fromLatin1(n)));
    bar.addSeparator();
    for (const char *n : {"actGridLines", "actTableProperties", "actDeleteTable"})
        bar.addAction(action(QString::fromLatin1(n)));
}

void TRichEditActions::mergeFormat(const QTextCharFormat &format)
{
    m_editor.mergeCurrentCharFormat(format);
    // Returns focus to the text so typing continues after a toolbar click.
    m_editor.setFocus();
}

void TRichEditActions::applyFontName(const QString &family)
{
    // An empty family is ignored rather than merged.
    if (family.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeFormat(f);
}

double TRichEditActions::parseFontSize(const QString &text)
{
    bool ok = false;
    QString t = text.trimmed();
    // Spanish number syntax is tried first, so 10,5 reads as 10.5, then the C locale, so 10.5 also
    // works. Unparsable, zero, negative or NaN input gives 10, and anything above 1000 is capped
    // at 1000.
    double size = QLocale(QLocale::Spanish).toDouble(t, &ok);
    if (!ok)
        size = t.toDouble(&ok);
    if (!ok || !(size > 0))
        return 10;
    return std::min(size, 1000.0);
}

void TRichEditActions::applyFontSize(const QString &text)
{
    QTextCharFormat f;
    f.setFontPointSize(parseFontSize(text));
    mergeFormat(f);
    // Resyncs so the box shows the size actually applied; typing abc shows 10 afterwards.
    syncToCaret();
}

void TRichEditActions::setAlignment(Qt::Alignment alignment)
{
    m_editor.setAlignment(alignment);
}

void TRichEditActions::toggleList(int style)
{
    QTextCursor c = m_editor.textCursor();
    // Everything happens in one edit block, so it is one undo step. There are three cases. The
    // same style again removes every selected block from its list. Another style restyles the
    // whole current list, all its items and not only the selection. With no list, a new list is
    // created one level indented.
    c.beginEditBlock();
    QTextList *list = c.currentList();
    if (list && list->format().style() == style) {
        // The same button again takes the paragraphs out of the list.
        for (const QTextBlock &b : selectedBlocks(c)) {
            if (QTextList *l = b.textList())
                l->remove(b);
            QTextCursor bc(b);
            QTextBlockFormat bf = bc.blockFormat();
            // Resets the block indent to 0 so the paragraph returns to the margin once it leaves
            // the list.
            bf.setIndent(0);
            bc.setBlockFormat(bf);
        }
    } else if (list) {
        QTextListFormat lf = list->format();
        lf.setStyle(QTextListFormat::Style(style));
        list->setFormat(lf);
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::Style(style));
        lf.setIndent(1);
        c.createList(lf);
    }
    c.endEditBlock();
    syncToCaret();
}

void TRichEditActions::changeIndent(int steps)
{
    QTextCursor c = m_editor.textCursor();
    c.beginEditBlock();
    for (const QTextBlock &b : selectedBlocks(c)) {
        QTextCursor bc(b);
        QTextBlockFormat bf = b.blockFormat();
        // Moves the left margin by IndentStep per step, clamped to 0..MaxIndent. Decreasing a
        // paragraph already at 0 leaves it at 0.
        bf.setLeftMargin(std::clamp(bf.leftMargin() + steps * IndentStep, 0.0, double(MaxIndent)));
        bc.setBlockFormat(bf);
    }
    c.endEditBlock();
}

void TRichEditActions::chooseColor(bool background)
{
    const QTextCharFormat current = m_editor.currentCharFormat();
    const QColor now = background ? current.background().color() : current.foreground().color();
    const auto c = askColor(now, background ? QStringLiteral("Color de fondo del texto") : QStringLiteral("Color del texto"));
    if (!c)
        return;
    QTextCharFormat f;
    if (background)
        f.setBackground(*c);
    else
        f.setForeground(*c);
    mergeFormat(f);
    // Rebuilds the button icon with the chosen colour.
    action(background ? QStringLiteral("actTextBackground") : QStringLiteral("actTextColor"))
        ->setIcon(editorIcon(background ? EditorIcon::Highlight : EditorIcon::TextColor, *c));
}

void TRichEditActions::chooseFont()
{
    const auto font = askFont(m_editor.currentCharFormat().font());
    if (!font)
        return;
    QTextCharFormat f;
    // FontPropertiesSpecifiedOnly copies only properties set explicitly on the dialog's font. The
    // setters that follow force family, size, weight, italic, underline and strike-out, so they
    // apply even when the font held them as defaults.
    f.setFont(*font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    f.setFontFamilies({font->family()});
    f.setFontPointSize(font->pointSizeF());
    f.setFontWeight(font->weight());
    f.setFontItalic(font->italic());
    f.setFontUnderline(font->underline());
    f.setFontStrikeOut(font->strikeOut());
    mergeFormat(f);
}

void TRichEditActions::editParagraph()
{
    const QTextBlockFormat bf = m_editor.textCursor().blockFormat();
    ParagraphSettings now;
    now.alignment = bf.alignment();
    now.leftIndent = bf.leftMargin();
    now.rightIndent = bf.rightMargin();
    now.firstLineIndent = bf.textIndent();
    now.spaceBefore = bf.topMargin();
    now.spaceAfter = bf.bottomMargin();
    // Line spacing is shown as a percentage. Proportional heights are read as they are, and any
    // other kind is shown as 100.
    now.lineSpacing = bf.lineHeightType() == QTextBlockFormat::ProportionalHeight ? qRound(bf.lineHeight()) : 100;
    const auto s = askParagraph(now);
    if (!s)
        return;
    QTextBlockFormat f;
    f.setAlignment(s->alignment);
    // The left indent is clamped to the same range as the indent buttons; the other values pass
    // through unchanged.
    f.setLeftMargin(std::clamp(s->leftIndent, 0.0, double(MaxIndent)));
    f.setRightMargin(s->rightIndent);
    f.setTextIndent(s->firstLineIndent);
    f.setTopMargin(s->spaceBefore);
    f.setBottomMargin(s->spaceAfter);
    f.setLineHeight(s->lineSpacing, QTextBlockFormat::ProportionalHeight);
    // mergeBlockFormat applies to every block the selection touches.
    m_editor.textCursor().mergeBlockFormat(f);
    syncToCaret();
}

void TRichEditActions::insertTable(int rows, int columns)
{
    QTextTableFormat tf;
    // New tables get a collapsed dark grey border of 1, padding 3 and full width.
    tf.setBorder(1);
    tf.setBorderBrush(Qt::darkGray);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellPadding(3);
    tf.setCellSpacing(0);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor c = m_editor.textCursor();
    // Rows are clamped to 1..500 and columns to 1..50, so a request for 0×80 gives 1×50.
    c.insertTable(std::clamp(rows, 1, 500), std::clamp(columns, 1, 50), tf);
    m_editor.setTextCursor(c);
    m_editor.setFocus();
}

void TRichEditActions::editTable()
{
    QTextTable *t = m_editor.textCursor().currentTable();
    // Linked tables cannot be edited here.
    if (!t || isLinkedTable(t))
        return;
    const QTextTableFormat tf = t->format();
    TableSettings now;
    now.border = tf.border();
    now.borderColor = tf.borderBrush().color();
    now.padding = tf.cellPadding();
    now.spacing = tf.cellSpacing();
    // Width is shown as a percentage only when it is stored as one. 0 stands for any other or
    // unset width, and writing 0 back clears the width.
    now.widthPercent = tf.width().type() == QTextLength::PercentageLength ? qRound(tf.width().rawValue()) : 0;
    now.alignment = tf.alignment() & Qt::AlignHorizontal_Mask;
    if (tf.background().style() != Qt::NoBrush)
        now.background = tf.background().color();
    const auto s = askTableSettings(now);
    if (!s)
        return;
    // Starts from the existing format so properties the dialog does not show survive.
    QTextTableFormat f = tf;
    f.setBorder(s->border);
    f.setBorderBrush(s->borderColor);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setCellPadding(s->padding);
    f.setCellSpacing(s->spacing);
    f.setWidth(s->widthPercent > 0 ? QTextLength(QTextLength::PercentageLength, s->widthPercent) : QTextLength());
    f.setAlignment(s->alignment);
    if (s->background.isValid())
        f.setBackground(s->background);
    else
        f.clearBackground();
    t->setFormat(f);
}

void TRichEditActions::tableCommand(const std::function<void(QTextTable &, int, int, int, int)> &command)
{
    QTextCursor c = m_editor.textCursor();
    QTextTable *t = c.currentTable();
    if (!t || isLinkedTable(t))
        return;
    int row = 0, rows = 1, col = 0, cols = 1;
    // With a multi-cell selection, the selection rectangle is used. Otherwise the caret cell and
    // its span are used: a cell at row 1, column 2 spanning 2 columns gives cols 2, so deleting
    // columns removes 2 and 3.
    if (c.hasComplexSelection()) {
        c.selectedTableCells(&row, &rows, &col, &cols);
    } else {
        const QTextTableCell cell = t->cellAt(c);
        row = cell.row();
        col = cell.column();
        rows = cell.rowSpan();
        cols = cell.columnSpan();
    }
    // The edit block makes the change one undo step.
    c.beginEditBlock();
    command(*t, row, col, rows, cols);
    c.endEditBlock();
    // Enabled states depend on spans and on the table's shape, which the command may have changed.
    updateTableActions();
}

void TRichEditActions::insertPicture()
{
    const QString path = askPictureFile();
    if (path.isEmpty())
        return;
    const QString failed = QStringLiteral("No se puede insertar la imagen");
    const QFileInfo info(path);
    // The file size is checked before reading, so an oversized file is never loaded. The editor
    // checks the bytes again.
    if (info.size() > TRichEdit::MaxPictureBytes) {
        showError(failed, QStringLiteral("La imagen ocupa %1 MB; el máximo es %2 MB.")
                              .arg(QLocale(QLocale::Spanish).toString(double(info.size()) / (1024 * 1024), 'f', 1))
                              .arg(TRichEdit::MaxPictureBytes / (1024 * 1024)));
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        showError(failed, QStringLiteral("No se puede leer el archivo %1.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    QString error;
    // The editor's reason is shown under a shared heading.
    if (!m_editor.insertPicture(f.readAll(), &error))
        showError(failed, error);
}

void TRichEditActions::insertSymbol()
{
    const QString symbol = askSymbol();
    if (!symbol.isEmpty())
        m_editor.insertPlainText(symbol);
}

bool TRichEditActions::resizePicture()
{
    const int at = m_editor.pictureAtCaret();
    // Returns false only when no picture is at the caret. A cancelled dialog still counts as
    // handled.
    if (at < 0)
        return false;
    QTextCursor c(m_editor.document());
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat f = c.charFormat();
    QSizeF current, natural;
    if (f.objectType() == ChartObjectType) {
        // A chart's natural size is DocumentChartSize. An unset or empty stored size falls back to
        // it.
        natural = QSizeF(DocumentChartSize);
        current = f.property(ChartSizeProperty).toSizeF();
        if (!current.isValid() || current.isEmpty())
            current = natural;
    } else {
        const QTextImageFormat img = f.toImageFormat();
        // An image's natural size comes from the document resource named by the format, with
        // 100×100 when that resource is missing. An unset width or height (0 or less) shows the
        // natural value.
        const QImage image =
            m_editor.document()->resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
        natural = image.isNull() ? QSizeF(100, 100) : QSizeF(image.size());
        current = QSizeF(img.width() > 0 ? img.width() : natural.width(), img.height() > 0 ? img.height() : natural.height());
    }
    const auto size = askPictureSize(current, natural);
    if (!size)
        return true;
    QTextCharFormat change;
    if (f.objectType() == ChartObjectType) {
        change.setProperty(ChartSizeProperty, *size);
    } else {
        change.setProperty(QTextFormat::ImageWidth, size->width());
        change.setProperty(QTextFormat::ImageHeight, size->height());
    }
    // Merging into the one-character selection changes only this object's size.
    c.mergeCharFormat(change);
    return true;
}

void TRichEditActions::syncToCaret()
{
    const QTextCharFormat f = m_editor.currentCharFormat();
    // Any weight from Bold upward checks the button.
    action(QStringLiteral("actBold"))->setChecked(f.fontWeight() >= QFont::Bold);
    action(QStringLiteral("actItalic"))->setChecked(f.fontItalic());
    action(QStringLiteral("actUnderline"))->setChecked(f.fontUnderline());
    // Showing the caret's font in the combos applies nothing.
    m_muted = true;
    const QFont font = f.font();
    m_fontName->setCurrentFont(font);
    // A format without its own point size falls back to the font's, and 0 or less leaves the box
    // empty. Sizes are written in Spanish format with up to 4 significant digits, so 10.5 shows as
    // 10,5.
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : font.pointSizeF();
    m_fontSize->setEditText(size > 0 ? QLocale(QLocale::Spanish).toString(size, 'g', 4) : QString());
    m_muted = false;

    const Qt::Alignment al = m_editor.alignment() & Qt::AlignHorizontal_Mask;
    // Left is also checked for leading alignment and for no horizontal alignment, which is the
    // default.
    action(QStringLiteral("actAlignLeft"))->setChecked(al == Qt::AlignLeft || al == Qt::AlignLeading || !al);
    action(QStringLiteral("actAlignCenter"))->setChecked(al == Qt::AlignHCenter);
    action(QStringLiteral("actAlignRight"))->setChecked(al == Qt::AlignRight || al == Qt::AlignTrailing);
    action(QStringLiteral("actAlignJustify"))->setChecked(al == Qt::AlignJustify);
    const QTextList *list = m_editor.textCursor().currentList();
    const int style = list ? list->format().style() : 0;
    // Bullets are the styles -1 to -3, numbers -4 and below.
    action(QStringLiteral("actNumbering"))->setChecked(list && style <= QTextListFormat::ListDecimal);
    action(QStringLiteral("actBullets"))->setChecked(list && style >= QTextListFormat::ListSquare && style < 0);
    // Picture size is enabled only when a picture or chart is at the caret.
    action(QStringLiteral("actPictureSize"))->setEnabled(m_editor.pictureAtCaret() >= 0);
    updateTableActions();
}

void TRichEditActions::updateTableActions()
{
    const QTextCursor c = m_editor.textCursor();
    QTextTable *t = c.currentTable();
    // The tables of the statements are drawn by the program: only their deletion is offered.
    const bool own = t && !isLinkedTable(t);
    for (const char *n : {"actInsertRowAbove", "actInsertRowBelow", "actDeleteRows", "actInsertColumnLeft", "actInsertColumnRight",
                          "actDeleteColumns", "actTableProperties"})
        action(QString::fromLatin1(n))->setEnabled(own);
    // Deletion is offered for any table, linked ones included.
    action(QStringLiteral("actDeleteTable"))->setEnabled(t != nullptr);
    action(QStringLiteral("actMergeCells"))->setEnabled(own && c.hasComplexSelection());
    bool merged = false;
    if (own) {
        const QTextTableCell cell = t->cellAt(c);
        // Split is offered only for an own-table cell that spans more than one row or column.
        merged = cell.isValid() && (cell.rowSpan() > 1 || cell.columnSpan() > 1);
    }
    action(QStringLiteral("actSplitCells"))->setEnabled(merged);
}

} // namespace veltaro
