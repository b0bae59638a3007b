#pragma once

#include "country.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>

class Hunspell;

namespace veltaro {

// Spelling of the written plan: Hunspell with the Spanish dictionary of the country variant
// (es_ES or es_MX), the user's own dictionary and the words ignored until the program ends.
// Words that begin with a capital (names) or are written in capitals (acronyms) are accepted, as
// are words with digits and internet or mail addresses; both capital rules are options.
//
// The dictionary is looked for in the user's data folder ("Ortografia"), beside the program and
// in the system's Hunspell folder. The user dictionary is a text file of one word a line in the
// user's data folder; the options are user settings.
class TSpellChecker : public QObject
{
    Q_OBJECT

public:
    // The checker of the program for a country variant, made on first use (loading a dictionary
    // takes a moment).
    static TSpellChecker &instance(Country country);

    // A checker on the given dictionary files and user dictionary (tests give their own).
    TSpellChecker(const QString &affixFile, const QString &dictionaryFile, const QString &userDictionary,
                  QObject *parent = nullptr);
    ~TSpellChecker() override;

    // False when no dictionary could be loaded: nothing is marked.
    bool isAvailable() const { return m_hunspell != nullptr; }
    QString dictionaryFile() const { return m_dictionaryFile; }

    // True when the word is spelled right or is accepted by the rules above.
    bool isCorrect(const QString &word);
    // At most `max` suggestions, best first.
    QStringList suggestions(const QString &word, int max = 10);
    // The word goes into the user dictionary (kept on disk) and is correct from now on.
    void addToUserDictionary(const QString &word);
    void removeFromUserDictionary(const QString &word);
    QStringList userWords() const { return m_userWords; }
    // The word is accepted until the program ends.
    void ignoreAll(const QString &word);

    // The words to check in a paragraph: (start, length) of each, in order. Addresses and words
    // with digits are left out.
    static QList<std::pair<int, int>> words(const QString &text);

    // Options (user settings).
    bool liveSpelling() const { return m_live; }
    void setLiveSpelling(bool on);
    bool ignoreCapitalized() const { return m_ignoreCapitalized; }
    void setIgnoreCapitalized(bool on);
    bool ignoreUppercase() const { return m_ignoreUppercase; }
    void setIgnoreUppercase(bool on);

Q_SIGNALS:
    // A word became correct (added, ignored).
    void wordAccepted(const QString &word);
    // The options changed: every text is checked again.
    void optionsChanged();

private:
    bool acceptedByRule(const QString &word) const;
    void loadUserDictionary();
    void saveUserDictionary() const;
    void loadOptions();
    void saveOptions() const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_dictionaryFile;
    QString m_userFile;
    QStringList m_userWords;
    QSet<QString> m_ignored;
    QHash<QString, bool> m_cache;
    bool m_live = true;
    bool m_ignoreCapitalized = true;
    bool m_ignoreUppercase = true;
    bool m_persistOptions = false;
};

} // namespace veltaro
