// Typing in a long chapter (twenty pages) with live spelling on: one key press is one
// character inserted into the editor, with the changed paragraph checked again and laid out.
// Also the first check of the whole chapter when it opens, and the spelling of a page.
#include "trichedit.h"
#include "tspellchecker.h"
#include "tspellhighlighter.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;

namespace {

// About 400 words a page.
QString longChapter(int pages)
{
    const QString paragraph = QStringLiteral(
        "El mercado de la moda de precio medio en el barrio ha crecido en los últimos años gracias a la llegada "
        "de familias jóvenes con empleo estable. La competencia directa se limita a dos tiendas de cadena y a "
        "un pequeño comercio independiente, ninguno de los cuales ofrece asesoramiento personal ni arreglos en "
        "el día. Nuestra propuesta combina prendas seleccionadas de marcas nacionales con un servicio cercano, "
        "una tienda online cuidada y un programa de fidelización sencillo que premia la compra repetida.\n");
    return paragraph.repeated(pages * 5);
}

TSpellChecker &checker()
{
    return TSpellChecker::instance(Country::ES);
}

void BM_TypeInLongChapter(benchmark::State &state)
{
    TRichEdit editor;
    editor.resize(900, 700);
    editor.setPlainText(longChapter(int(state.range(0))));
    TSpellHighlighter highlighter(editor.document(), checker());
    highlighter.rehighlight();
    QTextCursor c(editor.document());
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::PreviousBlock);
    c.movePosition(QTextCursor::PreviousBlock);
    editor.setTextCursor(c);
    editor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(editor.viewport(), Qt::Key_A);
        QApplication::processEvents();
    }
    state.counters["words"] = double(editor.toPlainText().split(QLatin1Char(' ')).size());
}
BENCHMARK(BM_TypeInLongChapter)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

// The first marking of a whole chapter, as when it opens (the checker already knows the words
// after the first round).
void BM_CheckWholeChapter(benchmark::State &state)
{
    QTextDocument doc;
    doc.setPlainText(longChapter(20));
    TSpellHighlighter highlighter(&doc, checker());
    for (auto _ : state)
        highlighter.rehighlight();
}
BENCHMARK(BM_CheckWholeChapter)->Unit(benchmark::kMillisecond);

// Checking the words of a page with words never seen before (the first time a chapter opens):
// a fresh checker each round, made outside the measured time.
void BM_SpellPageCold(benchmark::State &state)
{
    const QString page = longChapter(1);
    const auto words = TSpellChecker::words(page);
    const QString dic = checker().dictionaryFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<TSpellChecker>(dic.chopped(4) + QStringLiteral(".aff"), dic, QString());
        state.ResumeTiming();
        int wrong = 0;
        for (const auto &[start, length] : words)
            wrong += fresh->isCorrect(page.mid(start, length)) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = double(words.size());
}
BENCHMARK(BM_SpellPageCold)->Iterations(5)->Unit(benchmark::kMillisecond);

// Loading the Spanish dictionary: once per program, when the first chapter is shown.
void BM_LoadDictionary(benchmark::State &state)
{
    const QString dic = checker().dictionaryFile();
    for (auto _ : state) {
        TSpellChecker fresh(dic.chopped(4) + QStringLiteral(".aff"), dic, QString());
        benchmark::DoNotOptimize(fresh.isAvailable());
    }
}
BENCHMARK(BM_LoadDictionary)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (!checker().isAvailable()) {
        fprintf(stderr, "No Spanish dictionary (hunspell-es): nothing to measure.\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
