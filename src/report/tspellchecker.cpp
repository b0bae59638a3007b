/*
 * Wraps a Hunspell dictionary with a user word list, a session ignore list, rule-based skips and a
 * cache of answers. instance looks for the country's dictionary, and then Spain's, in the user's
 * folder, the program's files and the system Hunspell and MySpell folders, keeping one checker per
 * country. A word passes the rules, the ignore set and the cache before it reaches Hunspell, and
 * it is encoded in the dictionary's own charset. words splits text into the tokens worth checking.
 * Options are written back to the user configuration only by checkers that instance made.
 */
#include "tspellchecker.h"

#include "folders.h"
#include "tconfig.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <map>

namespace veltaro {

namespace {

// Words once checked are remembered: a chapter repeats most of its words.
constexpr int CacheLimit = 50000;

QString dictionaryCode(Country country)
{
    // Mexico maps to es_MX; every other country maps to es_ES.
    return country == Country::MX ? QStringLiteral("es_MX") : QStringLiteral("es_ES");
}

// The dictionary of the variant, or the Spanish of Spain when the variant's is missing.
QString findDictionary(Country country)
{
    // The country's own code is tried first, then es_ES as a fallback; for Spain it is tried only
    // once.
    QStringList codes{dictionaryCode(country)};
    if (country != Country::ES)
        codes << dictionaryCode(Country::ES);
    for (const QString &code : codes) {
        const QString file = code + QStringLiteral(".dic");
        const QStringList candidates{
            QDir(GetUserAppDataFolder()).filePath(QStringLiteral("Ortografia/") + file),
            FindProgramFile(file),
            QStringLiteral("/usr/share/hunspell/") + file,
            QStringLiteral("/usr/share/myspell/") + file,
        };
        for (const QString &c : candidates)
            if (!c.isEmpty() && QFileInfo::exists(c) && QFileInfo::exists(c.chopped(4) + QStringLiteral(".aff")))
                return c;
    }
    // Empty when nothing was found; the checker then has no Hunspell and accepts every word.
    return {};
}

bool isLatin1(const char *encoding)
{
    const QByteArray e = QByteArray(encoding).toUpper();
    // Latin-1 and Latin-9 in either spelling, case-insensitively; any other encoding is treated as
    // UTF-8.
    return e == "ISO8859-1" || e == "ISO-8859-1" || e == "ISO8859-15" || e == "ISO-8859-15";
}

} // namespace

TSpellChecker &TSpellChecker::instance(Country country)
{
    // Each country's checker is made on its first request and lives until exit, so returned
    // references stay valid.
    static std::map<Country, std::unique_ptr<TSpellChecker>> checkers;
    auto &checker = checkers[country];
    if (!checker) {
        const QString dic = findDictionary(country);
        // With no dictionary found the affix path is empty as well.
        checker = std::make_unique<TSpellChecker>(dic.isEmpty() ? QString() : dic.chopped(4) + QStringLiteral(".aff"), dic,
                                                  QDir(GetUserAppDataFolder()).filePath(QStringLiteral("usuario.dic")));
        // Set before loadOptions so this checker saves later changes; loadOptions then replaces
        // the defaults with the stored values.
        checker->m_persistOptions = true;
        checker->loadOptions();
    }
    return *checker;
}

TSpellChecker::TSpellChecker(const QString &affixFile, const QString &dictionaryFile, const QString &userDictionary,
                             QObject *parent)
    : QObject(parent), m_dictionaryFile(dictionaryFile), m_userFile(userDictionary)
{
    // Hunspell is created only when both files exist; otherwise m_hunspell stays null.
    if (!affixFile.isEmpty() && QFileInfo::exists(affixFile) && QFileInfo::exists(dictionaryFile))
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(affixFile).constData(),
                                                QFile::encodeName(dictionaryFile).constData());
    // Loaded after Hunspell is created, so each user word is also added to the dictionary.
    loadUserDictionary();
}

TSpellChecker::~TSpellChecker() = default;

bool TSpellChecker::acceptedByRule(const QString &word) const
{
    if (word.isEmpty() || !word.at(0).isLetter())
        return true;
    const bool upper = word.toUpper() == word;
    // An all-caps word such as "IVA" is skipped by this option; a single capital letter is not.
    if (upper && word.size() > 1 && m_ignoreUppercase)
        return true;
    if (word.at(0).isUpper() && m_ignoreCapitalized)
        return true;
    return false;
}

bool TSpellChecker::isCorrect(const QString &word)
{
    // Without a dictionary every word counts as correct.
    if (!m_hunspell || acceptedByRule(word) || m_ignored.contains(word))
        return true;
    auto it = m_cache.constFind(word);
    if (it != m_cache.constEnd())
        return *it;
    const char *encoding = m_hunspell->get_dict_encoding().c_str();
    const std::string bytes = isLatin1(encoding) ? word.toLatin1().toStdString() : word.toUtf8().toStdString();
    const bool right = m_hunspell->spell(bytes);
    // Past the limit the whole cache is emptied before the new answer is stored; no single entries
    // are evicted.
    if (m_cache.size() > CacheLimit)
        m_cache.clear();
    m_cache.insert(word, right);
    return right;
}

QStringList TSpellChecker::suggestions(const QString &word, int max)
{
    QStringList out;
    if (!m_hunspell)
        return out;
    const bool latin1 = isLatin1(m_hunspell->get_dict_encoding().c_str());
    const std::string bytes = latin1 ? word.toLatin1().toStdString() : word.toUtf8().toStdString();
    // Suggestions are decoded with the dictionary's encoding, and the loop stops once max entries
    // are collected.
    for (const std::string &s : m_hunspell->suggest(bytes)) {
        if (out.size() >= max)
            break;
        out << (latin1 ? QString::fromLatin1(s.data(), qsizetype(s.size())) : QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    return out;
}

void TSpellChecker::addToUserDictionary(const QString &word)
{
    const QString w = word.trimmed();
    if (w.isEmpty())
        return;
    // A repeated word does not rewrite the file.
    if (!m_userWords.contains(w)) {
        m_userWords << w;
        saveUserDictionary();
    }
    if (m_hunspell)
        m_hunspell->add(w.toUtf8().toStdString());
    // The cache is set to true so that a word already cached as wrong is accepted at once.
    m_cache.insert(w, true);
    Q_EMIT wordAccepted(w);
}

void TSpellChecker::removeFromUserDictionary(const QString &word)
{
    // removeAll returns how many were removed; zero means it was not a user word, and nothing else
    // changes.
    if (!m_userWords.removeAll(word))
        return;
    saveUserDictionary();
    if (m_hunspell)
        m_hunspell->remove(word.toUtf8().toStdString());
    m_cache.remove(word);
    Q_EMIT optionsChanged();
}

void TSpellChecker::ignoreAll(const QString &word)
{
    // The ignore set is never written to disk; it lasts as long as the checker.
    m_ignored.insert(word);
    Q_EMIT wordAccepted(word);
}

QList<std::pair<int, int>> TSpellChecker::words(const QString &text)
{
    static const QRegularExpression token(QStringLiteral("[\\p{L}\\p{M}\\p{Nd}_'’]+"));
    QList<std::pair<int, int>> out;
    // Runs of text without spaces: an address is left out as a whole.
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QStringView run = QStringView(text).sliced(i, end - i);
        const bool address = run.contains(QLatin1Char('@')) || run.contains(QLatin1String("://"))
            || run.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
        if (!address) {
            for (auto it = token.globalMatch(run); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                QStringView w = m.capturedView();
                qsizetype start = i + m.capturedStart();
                // Quotes around a word are not part of it.
                while (!w.isEmpty() && (w.front() == QLatin1Char('\'') || w.front() == QChar(0x2019))) {
                    w = w.sliced(1);
                    ++start;
                }
                while (!w.isEmpty() && (w.back() == QLatin1Char('\'') || w.back() == QChar(0x2019)))
                    w.chop(1);
                // Tokens that hold a digit or an underscore are dropped whole, so "abc2" is never
                // checked.
                const bool digits = std::any_of(w.begin(), w.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('_'); });
                if (!w.isEmpty() && !digits)
                    out << std::pair(int(start), int(w.size()));
            }
        }
        i = end;
    }
    return out;
}

void TSpellChecker::setLiveSpelling(bool on)
{
    // Setting the same value saves nothing and emits nothing; the same holds for the other two
    // setters.
    if (m_live == on)
        return;
    m_live = on;
    saveOptions();
    Q_EMIT optionsChanged();
}

void TSpellChecker::setIgnoreCapitalized(bool on)
{
    if (m_ignoreCapitalized == on)
        return;
    m_ignoreCapitalized = on;
    saveOptions();
    Q_EMIT optionsChanged();
}

void TSpellChecker::setIgnoreUppercase(bool on)
{
    if (m_ignoreUppercase == on)
        return;
    m_ignoreUppercase = on;
    saveOptions();
    Q_EMIT optionsChanged();
}

void TSpellChecker::loadUserDictionary()
{
    QFile f(m_userFile);
    if (m_userFile.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // One word per line; blank lines and repeated words are skipped.
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString w = line.trimmed();
        if (w.isEmpty() || m_userWords.contains(w))
            continue;
        m_userWords << w;
        if (m_hunspell)
            m_hunspell->add(w.toUtf8().toStdString());
    }
}

void TSpellChecker::saveUserDictionary() const
{
    if (m_userFile.isEmpty())
        return;
    // The folder is created first; QSaveFile replaces the file only on commit, so a failed write
    // leaves the old list in place.
    QDir().mkpath(QFileInfo(m_userFile).absolutePath());
    QSaveFile f(m_userFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    f.write((m_userWords.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    f.commit();
}

void TSpellChecker::loadOptions()
{
    TConfig cfg;
    // Each option defaults to on when it has never been stored.
    m_live = cfg.ReadUser(QStringLiteral("OrtografiaAlEscribir"), true).toBool();
    m_ignoreCapitalized = cfg.ReadUser(QStringLiteral("OrtografiaOmitirIniciales"), true).toBool();
    m_ignoreUppercase = cfg.ReadUser(QStringLiteral("OrtografiaOmitirMayusculas"), true).toBool();
}

void TSpellChecker::saveOptions() const
{
    // Checkers made directly, not through instance, never write to the configuration.
    if (!m_persistOptions)
        return;
    TConfig cfg;
    cfg.WriteUser(QStringLiteral("OrtografiaAlEscribir"), m_live);
    cfg.WriteUser(QStringLiteral("OrtografiaOmitirIniciales"), m_ignoreCapitalized);
    cfg.WriteUser(QStringLiteral("OrtografiaOmitirMayusculas"), m_ignoreUppercase);
    cfg.sync();
}

} // namespace veltaro
