#pragma once

#include <QColor>
#include <QIcon>

namespace veltaro {

// The pictures of the chapter editor's toolbars, drawn by the program so that any size is sharp.
enum class EditorIcon {
    Bold, Italic, Underline, TextColor, Highlight, FontDialog,
    AlignLeft, AlignCenter, AlignRight, AlignJustify, Numbering, Bullets, IndentLess, IndentMore, ParagraphDialog,
    Cut, Copy, Paste, Undo, Redo,
    Picture, Symbol, InsertData, InsertChart, Find, Spelling, Chapters,
    InsertTable, RowAbove, RowBelow, DeleteRows, ColumnLeft, ColumnRight, DeleteColumns, MergeCells, SplitCells,
    GridLines, TableProperties, DeleteTable
};

// The icon; the colour icons show `swatch` under their letter.
QIcon editorIcon(EditorIcon which, const QColor &swatch = {});

} // namespace veltaro
