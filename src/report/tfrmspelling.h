#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace veltaro {

class TSpellChecker;

// The spelling check of a chapter ("Ortografía"): walks the text from the caret, selects each
// word the checker does not accept and offers its suggestions. "Omitir" goes on, "Omitir todas"
// ignores the word until the program ends, "Añadir al diccionario" adds it to the user's
// dictionary, "Cambiar" replaces it, "Cambiar todas" replaces it everywhere in the chapter.
// The linked tables of the statements are not checked.
class TfrmSpelling : public QDialog
{
    Q_OBJECT

public:
    TfrmSpelling(QTextEdit &editor, TSpellChecker &checker, QWidget *parent = nullptr);

    // Selects the next word that is not accepted, from the caret on; false when none is left.
    bool findNext();
    QString word() const { return m_word; }
    QLineEdit *replacement() const { return m_replacement; }
    QListWidget *suggestions() const { return m_suggestions; }

    void skip();
    void skipAll();
    void addToDictionary();
    void change();
    void changeAll();
    // Replacements made so far.
    int changes() const { return m_changes; }

private:
    // Shows the next word, or closes the dialog when the walk is over.
    void advance();

    QTextEdit &m_editor;
    TSpellChecker &m_checker;
    QString m_word;
    int m_start = -1;
    int m_changes = 0;
    QLabel *m_notFound;
    QLineEdit *m_replacement;
    QListWidget *m_suggestions;
};

// "Opciones de ortografía": live spelling, the capital rules and the user's dictionary.
class TfrmSpellOptions : public QDialog
{
    Q_OBJECT

public:
    TfrmSpellOptions(TSpellChecker &checker, QWidget *parent = nullptr);
    // Applies the choices to the checker (on OK).
    void apply();

private:
    TSpellChecker &m_checker;
    QCheckBox *m_live;
    QCheckBox *m_capitalized;
    QCheckBox *m_uppercase;
    QListWidget *m_words;
    QStringList m_removed;
};

// The next word the checker does not accept, at or after `from`, outside the linked tables:
// its start and length; start -1 when there is none.
std::pair<int, int> nextMisspelled(const QTextDocument &doc, TSpellChecker &checker, int from);

} // namespace veltaro
