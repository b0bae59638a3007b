/*
 * Drives a step-by-step spelling walk over a QTextEdit and edits the spell checker's options.
 * nextMisspelled scans the text blocks from a position, skipping linked tables, and returns the
 * first word the checker rejects. TfrmSpelling::findNext selects that word and fills the
 * suggestion list. Each button acts on the word and then calls advance, which moves on or closes
 * the dialog once nothing is left. All buttons share the walk position m_start and the current
 * word m_word. TfrmSpellOptions only collects the user's choices and writes them to the checker in
 * apply.
 */
#include "tfrmspelling.h"

#include "tspellchecker.h"
#include "tspellhighlighter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace veltaro {

// Starts in the block that holds `from` and drops that block's words that begin before it, so a
// walk resumed at a word's end does not revisit earlier words; later blocks are scanned whole.
// Example: a block at 100 with words at offsets 0 and 6 and from 104: the first word (100 < 104)
// is skipped and the second (106) is checked.
std::pair<int, int> nextMisspelled(const QTextDocument &doc, TSpellChecker &checker, int from)
{
    for (QTextBlock b = doc.findBlock(from); b.isValid(); b = b.next()) {
        if (inLinkedTable(b))
            continue;
        const QString text = b.text();
        for (const auto &[start, length] : TSpellChecker::words(text)) {
            if (b.position() + start < from)
                continue;
            if (!checker.isCorrect(text.mid(start, length)))
                return {b.position() + start, length};
        }
    }
    return {-1, 0};
}

TfrmSpelling::TfrmSpelling(QTextEdit &editor, TSpellChecker &checker, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_checker(checker)
{
    setWindowTitle(QStringLiteral("Ortografía"));
    m_notFound = new QLabel(this);
    m_replacement = new QLineEdit(this);
    m_suggestions = new QListWidget(this);
    // Picking a suggestion copies it into the replacement box, and a double-click replaces the
    // word with it at once.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_replacement, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { change(); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("No está en el diccionario:"), m_notFound);
    form->addRow(QStringLiteral("Cambiar &a:"), m_replacement);
    auto *suggestionsLabel = new QLabel(QStringLiteral("&Sugerencias:"), this);
    suggestionsLabel->setBuddy(m_suggestions);

    auto *buttons = new QVBoxLayout;
    auto button = [&](const QString &caption, void (TfrmSpelling::*slot)()) {
        auto *b = new QPushButton(caption, this);
        // Only Cambiar is the default button, so Enter replaces; with autoDefault off, a focused
        // button does not take Enter for itself.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("&Omitir"), &TfrmSpelling::skip);
    button(QStringLiteral("Omitir &todas"), &TfrmSpelling::skipAll);
    button(QStringLiteral("A&ñadir al diccionario"), &TfrmSpelling::addToDictionary);
    button(QStringLiteral("&Cambiar"), &TfrmSpelling::change)->setDefault(true);
    button(QStringLiteral("Cambiar t&odas"), &TfrmSpelling::changeAll);
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(suggestionsLabel);
    left->addWidget(m_suggestions, 1);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(buttons);
    resize(520, 320);
}

// Before the walk starts (m_start is -1) the search begins at the start of the caret's selection;
// after that it begins at m_start, which the buttons move. When nothing is found, m_word is
// emptied and m_start is left as it was.
bool TfrmSpelling::findNext()
{
    const QTextCursor caret = m_editor.textCursor();
    const int from = m_start >= 0 ? m_start : caret.selectionStart();
    const auto [start, length] = nextMisspelled(*m_editor.document(), m_checker, from);
    if (start < 0) {
        m_word.clear();
        return false;
    }
    QTextCursor c(m_editor.document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    m_editor.setTextCursor(c);
    m_editor.ensureCursorVisible();
    m_start = start;
    m_word = c.selectedText();
    m_notFound->setText(QStringLiteral("<b>%1</b>").arg(m_word.toHtmlEscaped()));
    m_suggestions->clear();
    const QStringList s = m_checker.suggestions(m_word);
    m_suggestions->addItems(s);
    // Set after the list is filled, so the box shows the first suggestion, or the word itself when
    // there are no suggestions.
    m_replacement->setText(s.value(0, m_word));
    if (!s.isEmpty())
        m_suggestions->setCurrentRow(0);
    return true;
}

// Accepting ends exec() with Accepted once no word is left; Cerrar rejects instead, so a caller
// can tell a finished walk from an interrupted one.
void TfrmSpelling::advance()
{
    if (!findNext())
        accept();
}

// Moving past the word makes nextMisspelled skip it, because only words starting at or after
// m_start are checked. Example: a word at 40 of length 5 resumes the walk at 45.
void TfrmSpelling::skip()
{
    m_start += int(m_word.size());
    advance();
}

// m_start is not moved, so the same word is found again only if the checker still rejects it after
// ignoreAll.
void TfrmSpelling::skipAll()
{
    m_checker.ignoreAll(m_word);
    advance();
}

// As with skipAll, the search restarts at the word itself.
void TfrmSpelling::addToDictionary()
{
    m_checker.addToUserDictionary(m_word);
    advance();
}

// Replaces exactly the range that findNext selected and resumes after the new text. Example: "ola"
// at 10 changed to "hola" leaves m_start at 14. The replacement is counted in m_changes.
void TfrmSpelling::change()
{
    const QString with = m_replacement->text();
    QTextCursor c(m_editor.document());
    c.setPosition(m_start);
    c.setPosition(m_start + int(m_word.size()), QTextCursor::KeepAnchor);
    c.insertText(with);
    ++m_changes;
    m_start += int(with.size());
    m_editor.setTextCursor(c);
    advance();
}

// Replaces every whole-word, case-sensitive occurrence in the whole document, not only those after
// the walk position, as one undo step through the outer edit block. Each find starts from the
// cursor left by the last match or insertion, so inserted text is not searched again, and matches
// in linked tables are passed over. The walk then continues from m_start, where the replaced text
// now begins.
void TfrmSpelling::changeAll()
{
    const QString word = m_word, with = m_replacement->text();
    QTextCursor edit(m_editor.document());
    edit.beginEditBlock();
    QTextCursor c(m_editor.document());
    while (true) {
        c = m_editor.document()->find(word, c, QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively);
        if (c.isNull())
            break;
        if (inLinkedTable(c.block()))
            continue;
        c.insertText(with);
        ++m_changes;
    }
    edit.endEditBlock();
    advance();
}

// The boxes start from the checker's current settings. The dictionary line shows the file in use
// or, when no dictionary is available, says that spelling is not checked.
TfrmSpellOptions::TfrmSpellOptions(TSpellChecker &checker, QWidget *parent) : QDialog(parent), m_checker(checker)
{
    setWindowTitle(QStringLiteral("Opciones de ortografía"));
    m_live = new QCheckBox(QStringLiteral("&Revisar la ortografía mientras se escribe"), this);
    m_live->setChecked(checker.liveSpelling());
    m_capitalized = new QCheckBox(QStringLiteral("Omitir las palabras que empiezan por &mayúscula"), this);
    m_capitalized->setChecked(checker.ignoreCapitalized());
    m_uppercase = new QCheckBox(QStringLiteral("Omitir las palabras escritas en ma&yúsculas"), this);
    m_uppercase->setChecked(checker.ignoreUppercase());
    auto *dictionary = new QLabel(this);
    dictionary->setWordWrap(true);
    dictionary->setText(checker.isAvailable()
                            ? QStringLiteral("Diccionario: %1").arg(checker.dictionaryFile())
                            : QStringLiteral("No se ha encontrado el diccionario de español: la ortografía no se revisa. "
                                             "Instale el diccionario de Hunspell (paquete hunspell-es)."));

    auto *group = new QGroupBox(QStringLiteral("Diccionario &personal"), this);
    m_words = new QListWidget(group);
    m_words->addItems(checker.userWords());
    auto *remove = new QPushButton(QStringLiteral("&Eliminar palabra"), group);
    // Only takes the word off the list and records it; the dictionary changes in apply, so Cancel
    // keeps the word.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem *item = m_words->currentItem()) {
            m_removed << item->text();
            delete item;
        }
    });
    auto *groupLay = new QVBoxLayout(group);
    groupLay->addWidget(m_words);
    groupLay->addWidget(remove, 0, Qt::AlignLeft);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_live);
    lay->addWidget(m_capitalized);
    lay->addWidget(m_uppercase);
    lay->addWidget(dictionary);
    lay->addWidget(group, 1);
    lay->addWidget(buttons);
}

// Removals go first, then the three switches; the OK handler calls this before accept.
void TfrmSpellOptions::apply()
{
    for (const QString &w : m_removed)
        m_checker.removeFromUserDictionary(w);
    m_checker.setIgnoreCapitalized(m_capitalized->isChecked());
    m_checker.setIgnoreUppercase(m_uppercase->isChecked());
    m_checker.setLiveSpelling(m_live->isChecked());
}

} // namespace veltaro
