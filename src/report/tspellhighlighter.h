#pragma once

#include <QSyntaxHighlighter>

namespace veltaro {

class TSpellChecker;

// Live spelling: marks the words of a paragraph that the checker does not accept with a red
// wavy line. Only the paragraphs that change are checked again as the user types (and the
// checker remembers the words it has seen), so typing stays instant in a long chapter. The
// linked tables of the financial statements are not checked: their texts are the program's.
// The marks are drawn over the text and never change the document.
class TSpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    TSpellHighlighter(QTextDocument *doc, TSpellChecker &checker);

    // Checks again the paragraphs where the word appears (it was added or ignored).
    void recheckWord(const QString &word);
    // True when the word at that position of the document is marked.
    bool isMarked(int position) const;

protected:
    void highlightBlock(const QString &text) override;

private:
    TSpellChecker &m_checker;
};

// True when the paragraph belongs to a linked table of the statements.
bool inLinkedTable(const QTextBlock &block);

} // namespace veltaro
