// Writes the texts shipped with one country's build (help pages, quick help) from their common
// source, with the country's accounting words and passages filled in, and the values each field
// accepts ("{{rango:Precio.IVA}}") as the data rules state them. Used by the build; not
// installed.
//
//   veltaro-fillwords --country ES|MX SOURCE OUT [SOURCE OUT ...]

#include "glossary.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

using namespace veltaro;

namespace {

// What a field accepts, in the words that follow "debe ser" (the words of its refusals);
// empty for a field that is not in the plan.
QString acceptedValuesOf(const QString &tableDotField, Country country)
{
    const qsizetype dot = tableDotField.indexOf(QLatin1Char('.'));
    const TableDef *table = dot > 0 ? findTableDef(tableDotField.left(dot)) : nullptr;
    const int index = table ? table->fieldIndex(tableDotField.mid(dot + 1)) : -1;
    if (index < 0)
        return {};
    return acceptedValues(table->fields.at(index), country);
}

bool fill(const QString &source, const QString &out, Country country)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no se puede leer %s\n", qPrintable(source));
        return false;
    }
    QStringList problems;
    const auto ranges = [country](const QString &kind, const QString &argument) {
        return kind == QLatin1String("rango") ? acceptedValuesOf(argument, country) : QString();
    };
    const QString text = fillGlossaryText(QString::fromUtf8(in.readAll()), country, &problems, ranges);
    if (!problems.isEmpty()) {
        for (const QString &p : std::as_const(problems))
            std::fprintf(stderr, "%s: %s\n", qPrintable(source), qPrintable(p));
        return false;
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(out));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 4 || args.at(0) != QLatin1String("--country") || args.size() % 2 != 0
        || (args.at(1) != QLatin1String("ES") && args.at(1) != QLatin1String("MX"))) {
        std::fprintf(stderr, "uso: veltaro-fillwords --country ES|MX FUENTE SALIDA [FUENTE SALIDA...]\n");
        return 2;
    }
    const Country country = countryFromCode(args.at(1));
    bool ok = true;
    for (qsizetype i = 2; i + 1 < args.size(); i += 2)
        ok = fill(args.at(i), args.at(i + 1), country) && ok;
    return ok ? 0 : 1;
}
