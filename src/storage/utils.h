#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace veltaro {

// Small text helpers shared by every subsystem.
QString LeftStr(const QString &text, int n);
QString RightStr(const QString &text, int n);
// The n-th part (from 1) of text between delimiters; two delimiters in a row enclose an empty part.
QString GetToken(const QString &text, int n, QChar delimiter);
// Replaces the lower-case accented vowels by plain ones; capitals and "ñ" stay.
QString StripAccents(const QString &text);
// Object-name form of a plan name: accents and "ñ" dropped ("AñosPlan" gives "AnosPlan").
QString plainName(const QString &text);
// "Enero" … "Diciembre"; 0 gives the current month.
QString MonthNameEs(int month);
bool IsValidEmail(const QString &text);
// The file name without folders, cut before its first ".".
QString FileBaseName(const QString &path);
// Replaces "," by the thousands separator and "." by the decimal separator of the locale.
QString LocalizeNumberText(const QString &text, const QLocale &locale);
QString LocalizeNumberText(const QString &text);
// A percentage in a sentence: up to two decimals, a decimal comma, no grouping ("1000 %",
// "-12,5 %").
QString percentText(double value);
// Items in a sentence: "2027", "2027 y 2028", "2027, 2028 y 2029".
QString spokenList(const QStringList &items);

// "1.0.0.0": major, minor, release and build of the program.
QString GetProgramVersion();
// "1.0": major and minor (part of the settings path).
QString GetProgramVersionShort();

} // namespace veltaro
