/*
 * Underlines the words of each paragraph that the shared TSpellChecker rejects, checking only the
 * word spans that TSpellChecker::words finds in the block's text. Two signal connections keep the
 * marks current: an accepted word rehighlights only the blocks containing it, and an options
 * change rehighlights the whole document. isMarked reads the spell underline back from a block's
 * layout formats, so it reports what highlightBlock last applied.
 */
#include "tspellhighlighter.h"

#include "rendereditems.h"
#include "tspellchecker.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

namespace veltaro {

bool inLinkedTable(const QTextBlock &block)
{
    // Walks from the block's innermost frame out through every parent, so a paragraph in a frame
    // nested inside a linked table still counts; a table qualifies when its ItemNameProperty
    // starts with "Tabla".
    for (QTextFrame *f = QTextCursor(block).currentFrame(); f; f = f->parentFrame())
        if (qobject_cast<QTextTable *>(f) && f->format().property(ItemNameProperty).toString().startsWith(QLatin1String("Tabla")))
            return true;
    return false;
}

TSpellHighlighter::TSpellHighlighter(QTextDocument *doc, TSpellChecker &checker)
    : QSyntaxHighlighter(doc), m_checker(checker)
{
    connect(&checker, &TSpellChecker::wordAccepted, this, &TSpellHighlighter::recheckWord);
    connect(&checker, &TSpellChecker::optionsChanged, this, &QSyntaxHighlighter::rehighlight);
}

void TSpellHighlighter::highlightBlock(const QString &text)
{
    // Returning before any setFormat leaves the block with no marks, so turning live spelling off
    // and rehighlighting clears the underlines already shown.
    if (!m_checker.liveSpelling() || !m_checker.isAvailable() || text.isEmpty() || inLinkedTable(currentBlock()))
        return;
    QTextCharFormat wrong;
    wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wrong.setUnderlineColor(Qt::red);
    for (const auto &[start, length] : TSpellChecker::words(text))
        if (!m_checker.isCorrect(text.mid(start, length)))
            setFormat(start, length, wrong);
}

void TSpellHighlighter::recheckWord(const QString &word)
{
    if (!document())
        return;
    // contains is a plain substring test, so blocks where the word only appears inside a longer
    // word are rehighlighted too; that costs time but changes no mark.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (b.text().contains(word))
            rehighlightBlock(b);
}

bool TSpellHighlighter::isMarked(int position) const
{
    if (!document())
        return false;
    const QTextBlock b = document()->findBlock(position);
    // The position is absolute in the document; subtracting the block start gives the offset the
    // format ranges use, e.g. a block at 120 and position 125 give offset 5.
    const int offset = position - b.position();
    for (const QTextLayout::FormatRange &r : b.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline && offset >= r.start && offset < r.start + r.length)
            return true;
    return false;
}

} // namespace veltaro
