/*
 * Small text helpers: cutting substrings and tokens, folding accents, Spanish month names, and
 * percentages and lists written for sentences. Also a loose e-mail check, base file names, number
 * separators swapped for a locale, and the program version built from build-time constants.
 */
#include "utils.h"

#include "buildinfo.h"
#include "country.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace veltaro {

QString LeftStr(const QString &text, int n)
{
    // A negative count is clamped to zero and gives an empty string.
    return text.left(qMax(0, n));
}

QString RightStr(const QString &text, int n)
{
    return text.right(qMax(0, n));
}

QString GetToken(const QString &text, int n, QChar delimiter)
{
    if (n < 1)
        return {};
    // split keeps empty parts, so GetToken("a;;c", 3, ';') gives "c" and n = 2 gives an empty
    // string. An n past the last part also gives an empty string.
    const QStringList parts = text.split(delimiter);
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

QString StripAccents(const QString &text)
{
    QString out = text;
    // Each listed code point becomes its plain letter; every other character passes unchanged.
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x00E0: case 0x00E1: c = QLatin1Char('a'); break;
        case 0x00E8: case 0x00E9: c = QLatin1Char('e'); break;
        case 0x00EC: case 0x00ED: c = QLatin1Char('i'); break;
        case 0x00F2: case 0x00F3: c = QLatin1Char('o'); break;
        case 0x00F9: case 0x00FA: case 0x00FB: case 0x00FC: c = QLatin1Char('u'); break;
        default: break;
        }
    }
    return out;
}

QString plainName(const QString &text)
{
    // Accents go first through StripAccents; this second pass maps the further code points that
    // StripAccents leaves.
    QString out = StripAccents(text);
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x00F1: c = QLatin1Char('n'); break;
        case 0x00D1: c = QLatin1Char('N'); break;
        case 0x00C1: c = QLatin1Char('A'); break;
        case 0x00C9: c = QLatin1Char('E'); break;
        case 0x00CD: c = QLatin1Char('I'); break;
        case 0x00D3: c = QLatin1Char('O'); break;
        case 0x00DA: case 0x00DC: c = QLatin1Char('U'); break;
        default: break;
        }
    }
    return out;
}

QString MonthNameEs(int month)
{
    static const char *const names[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
                                        "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre",
                                        "Diciembre"};
    // Zero selects the current month; any other value outside 1 to 12 gives an empty string.
    if (month == 0)
        month = QDate::currentDate().month();
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[month - 1]);
}

QString percentText(double value)
{
    QLocale spanish(QLocale::Spanish, QLocale::Spain);
    spanish.setNumberOptions(QLocale::OmitGroupSeparator);
    // Two fixed decimals are written, then a trailing decimal comma and zeros are cut. 12.5 gives
    // "12,50" and then "12,5 %"; 1000 gives "1000,00" and then "1000 %".
    return spanish.toString(value, 'f', 2).remove(QRegularExpression(QStringLiteral(",?0+$"))) + QStringLiteral(" %");
}

QString spokenList(const QStringList &items)
{
    // No items give an empty string, and one item gives itself.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + items.last();
}

bool IsValidEmail(const QString &text)
{
    return text.contains(QLatin1Char('@')) && text.contains(QLatin1Char('.')) && text.size() > 6;
}

QString FileBaseName(const QString &path)
{
    // Both separators count: plan names may come from either platform.
    QString name = path;
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    // The first dot counts, so "planes/plan.v2.mdb" gives "plan".
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

QString LocalizeNumberText(const QString &text, const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    QString out;
    out.reserve(text.size());
    // Each character is swapped in a single pass, so separators are never swapped back. With "."
    // for grouping and "," for decimals, "1,234.5" gives "1.234,5".
    for (QChar c : text) {
        if (c == QLatin1Char(','))
            out += group;
        else if (c == QLatin1Char('.'))
            out += decimal;
        else
            out += c;
    }
    return out;
}

QString LocalizeNumberText(const QString &text)
{
    // Uses the locale of the country the program was built for.
    return LocalizeNumberText(text, variantLocale(buildCountry()));
}

QString GetProgramVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(VELTARO_VERSION_MAJOR)
        .arg(VELTARO_VERSION_MINOR)
        .arg(VELTARO_VERSION_PATCH)
        .arg(VELTARO_VERSION_TWEAK);
}

QString GetProgramVersionShort()
{
    return QStringLiteral("%1.%2").arg(VELTARO_VERSION_MAJOR).arg(VELTARO_VERSION_MINOR);
}

} // namespace veltaro
