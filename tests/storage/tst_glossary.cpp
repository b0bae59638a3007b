/*
 * Tests the glossary that gives each accounting term its Spanish and Mexican wording, and the
 * filler that expands {{...}} placeholders in page text for one country. One slot checks the entry
 * table itself. The others check single words, filled text, the problems reported for placeholders
 * that cannot be filled, and that unknown placeholder kinds are handed to a caller-supplied
 * callback. fillGlossaryText returns the filled text and appends messages to the problems list
 * passed in, so each case checks both the output and the list.
 */
#include "glossary.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace veltaro;

class TestGlossary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTermHasBothWordsAndOneKey();
    void words_data();
    void words();
    void fill_data();
    void fill();
    void fillNamesWhatItCannotFill_data();
    void fillNamesWhatItCannotFill();
    void otherPlaceholdersAreAskedFor();
};

void TestGlossary::everyTermHasBothWordsAndOneKey()
{
    // Keys are lowercase letters and underscores, starting with a letter, as in margen_bruto. A
    // capital first letter written in a placeholder asks for a capitalised word (see the fill
    // rows), so the stored keys themselves stay lowercase.
    static const QRegularExpression keyShape(QStringLiteral("^[a-z][a-z_]*$"));
    // The only accepted articles are the four Spanish definite articles.
    static const QSet<QString> articles = {QStringLiteral("el"), QStringLiteral("la"), QStringLiteral("los"),
                                           QStringLiteral("las")};
    // Collects the keys already seen, so a duplicate fails at its second occurrence.
    QSet<QString> keys;
    for (const GlossaryEntry &e : glossaryEntries()) {
        // e.key is also the QVERIFY2 message, so a failure names the offending entry.
        const QString key = QString::fromLatin1(e.key);
        QVERIFY2(keyShape.match(key).hasMatch(), e.key);
        QVERIFY2(!keys.contains(key), e.key);
        keys.insert(key);
        // The words are trimmed first, so a word made only of whitespace also fails.
        QVERIFY2(!QString::fromUtf8(e.spain).trimmed().isEmpty() && !QString::fromUtf8(e.mexico).trimmed().isEmpty(), e.key);
        // An article is given for both countries or for neither.
        QCOMPARE(e.spainArticle == nullptr, e.mexicoArticle == nullptr);
        // The comparison above guarantees the Mexican article is set whenever the Spanish one is.
        if (e.spainArticle) {
            QVERIFY2(articles.contains(QString::fromUtf8(e.spainArticle)), e.key);
            QVERIFY2(articles.contains(QString::fromUtf8(e.mexicoArticle)), e.key);
        }
    }
}

// The words are expected exactly as term() returns them. Headings are stored capitalised, while
// entries meant for running text, as in the last row, are stored lowercase.
void TestGlossary::words_data()
{
    QTest::addColumn<Term>("term");
    QTest::addColumn<QString>("spain");
    QTest::addColumn<QString>("mexico");
    QTest::newRow("depreciation") << Term::Depreciations << QStringLiteral("Amortizaciones") << QStringLiteral("Depreciaciones");
    // Mexico may use an acronym where Spain uses a full name. The fill rows rely on this for
    // articles and capitals.
    QTest::newRow("social security") << Term::SocialSecurity << QStringLiteral("Seguridad Social") << QStringLiteral("IMSS");
    QTest::newRow("tax office") << Term::TaxOffice << QStringLiteral("Hacienda Pública") << QStringLiteral("SAT");
    QTest::newRow("inventories") << Term::Inventories << QStringLiteral("Existencias") << QStringLiteral("Inventarios");
    QTest::newRow("cost of sales") << Term::CostOfSales << QStringLiteral("Coste de ventas") << QStringLiteral("Costo de ventas");
    QTest::newRow("equity") << Term::Equity << QStringLiteral("Patrimonio neto") << QStringLiteral("Capital contable");
    QTest::newRow("suppliers") << Term::Suppliers << QStringLiteral("Acreedores comerciales") << QStringLiteral("Proveedores");
    QTest::newRow("corporate tax") << Term::CorporateTax << QStringLiteral("Impuesto de sociedades")
                                   << QStringLiteral("Impuesto sobre la renta");
    QTest::newRow("running text") << Term::DepreciationTable << QStringLiteral("cuadro de amortización")
                                  << QStringLiteral("tabla de depreciación");
}

void TestGlossary::words()
{
    QFETCH(Term, term);
    QFETCH(QString, spain);
    QFETCH(QString, mexico);
    // The call is qualified because the local variable term from QFETCH hides the function name.
    QCOMPARE(veltaro::term(term, Country::ES), spain);
    QCOMPARE(veltaro::term(term, Country::MX), mexico);
}

void TestGlossary::fill_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const Country ES = Country::ES;
    const Country MX = Country::MX;
    // :min asks for the word in lowercase.
    QTest::newRow("word") << MX << QStringLiteral("Las {{amortizaciones:min}} del año") << QStringLiteral("Las depreciaciones del año");
    QTest::newRow("word as stored") << ES << QStringLiteral("«{{amortizaciones}}»") << QStringLiteral("«Amortizaciones»");
    QTest::newRow("capital first letter") << MX << QStringLiteral("{{Coste}} total") << QStringLiteral("Costo total");
    QTest::newRow("article, Spain") << ES << QStringLiteral("Sube {{margen_bruto:art}}.") << QStringLiteral("Sube el margen bruto.");
    // The same key gives "el margen bruto" in Spain and "la utilidad bruta" in Mexico, so the
    // article comes from each country's entry, not from the key.
    QTest::newRow("article of another gender") << MX << QStringLiteral("Sube {{margen_bruto:art}}.")
                                               << QStringLiteral("Sube la utilidad bruta.");
    QTest::newRow("article with a capital") << MX << QStringLiteral("{{Beneficio:art}} del año")
                                            << QStringLiteral("La utilidad del año");
    // With "el", a preceding "de" becomes "del" and a preceding "a" becomes "al". The next row
    // checks the same for "a".
    QTest::newRow("de el joins") << MX << QStringLiteral("las cifras de {{cuenta_resultados_texto:art}}")
                                 << QStringLiteral("las cifras del estado de resultados");
    QTest::newRow("a el joins") << MX << QStringLiteral("llevar a {{cuenta_resultados_texto:art}}")
                                << QStringLiteral("llevar al estado de resultados");
    QTest::newRow("de la stays") << ES << QStringLiteral("las cifras de {{cuenta_resultados_texto:art}}")
                                 << QStringLiteral("las cifras de la cuenta de resultados");
    // "puede" ends in "de" but is not the word "de", so no contraction happens.
    QTest::newRow("only a word ending in de") << MX << QStringLiteral("puede {{cuenta_resultados_texto:art}}")
                                              << QStringLiteral("puede el estado de resultados");
    // The article is lowercase, but a name or acronym after it keeps its capitals.
    QTest::newRow("a name keeps its capitals") << ES << QStringLiteral("a {{seguridad_social:art}}")
                                               << QStringLiteral("a la Seguridad Social");
    QTest::newRow("an acronym keeps its capitals") << MX << QStringLiteral("a {{seguridad_social:art}}")
                                                   << QStringLiteral("al IMSS");
    // Spain groups thousands with a dot, uses a decimal comma and puts a non-breaking space before
    // the euro sign. The decimals are kept as written: 1234.5 gives one decimal and 1234.50 gives
    // two.
    QTest::newRow("amount, Spain") << ES << QStringLiteral("{{importe:1234.5}}") << QStringLiteral("1.234,5\u00A0€");
    QTest::newRow("amount, Mexico") << MX << QStringLiteral("{{importe:1234.50}}") << QStringLiteral("$1,234.50");
    QTest::newRow("number") << MX << QStringLiteral("{{numero:-100000}}") << QStringLiteral("-100,000");
    QTest::newRow("percentage") << ES << QStringLiteral("{{porcentaje:8.90}}") << QStringLiteral("8,90 %");
    // A passage for the other country is dropped along with its contents.
    QTest::newRow("own passages")
        << MX << QStringLiteral("IVA{{#ES}} e IRPF{{/ES}}{{#MX}} e ISR{{/MX}}.") << QStringLiteral("IVA e ISR.");
    // The kept passage keeps its newlines verbatim, and the dropped one takes its newlines with
    // it, leaving "ab\nc\n".
    QTest::newRow("a passage over lines")
        << ES << QStringLiteral("a{{#MX}}\n<li>IMSS</li>\n{{/MX}}b{{#ES}}\nc\n{{/ES}}") << QStringLiteral("ab\nc\n");
    // Placeholders inside a kept passage are still filled.
    QTest::newRow("words inside a passage") << MX << QStringLiteral("{{#MX}}{{Existencias}}{{/MX}}{{#ES}}x{{/ES}}")
                                            << QStringLiteral("Inventarios");
    // Single braces are not placeholders and are returned untouched.
    QTest::newRow("plain text") << ES << QStringLiteral("{ sin llaves dobles }") << QStringLiteral("{ sin llaves dobles }");
}

void TestGlossary::fill()
{
    QFETCH(Country, country);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QStringList problems;
    QCOMPARE(fillGlossaryText(text, country, &problems), expected);
    // A successful fill must also leave the problems list empty.
    QCOMPARE(problems, QStringList());
}

void TestGlossary::fillNamesWhatItCannotFill_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown key") << QStringLiteral("el {{costo}}") << QStringLiteral("{{costo}}");
    QTest::newRow("unknown form") << QStringLiteral("{{coste:plural}}") << QStringLiteral("{{coste:plural}}");
    QTest::newRow("no article") << QStringLiteral("{{amortiz:art}}") << QStringLiteral("{{amortiz:art}}");
    QTest::newRow("not a number") << QStringLiteral("{{importe:mil}}") << QStringLiteral("{{importe:mil}}");
    // An unclosed passage keeps its opening marker in the output.
    QTest::newRow("unclosed passage") << QStringLiteral("a {{#MX}}b") << QStringLiteral("{{#MX}}");
    // A closing marker for the other country does not close the passage.
    QTest::newRow("passage closed by the other country") << QStringLiteral("{{#MX}}b{{/ES}}") << QStringLiteral("{{#MX}}");
}

// The build refuses to ship a page with a word it could not fill: the text keeps the
// placeholder and the problem names it.
void TestGlossary::fillNamesWhatItCannotFill()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    QStringList problems;
    // Every row is filled for Mexico.
    const QString out = fillGlossaryText(text, Country::MX, &problems);
    QVERIFY2(out.contains(named), qPrintable(out));
    QVERIFY2(!problems.isEmpty() && problems.join(u'\n').contains(named), qPrintable(problems.join(u'\n')));
}

// The callback receives the kind in lowercase ("Rango" arrives as "rango") and the text after the
// colon. A non-empty answer replaces the placeholder, capitalised when the kind was written with a
// capital. An empty answer leaves the placeholder in place.
void TestGlossary::otherPlaceholdersAreAskedFor()
{
    QStringList asked;
    const auto other = [&asked](const QString &kind, const QString &argument) {
        asked << kind + QLatin1Char('|') + argument;
        return kind == QLatin1String("rango") ? QStringLiteral("un porcentaje entre 0 % y 100 %") : QString();
    };
    QStringList problems;
    QCOMPARE(fillGlossaryText(QStringLiteral("{{Rango:Precio.IVA}}; {{rango:Precio.IVA}}; {{otro:x}}"), Country::ES,
                              &problems, other),
             QStringLiteral("Un porcentaje entre 0 % y 100 %; un porcentaje entre 0 % y 100 %; {{otro:x}}"));
    // The callback runs once per occurrence, so the repeated placeholder is asked for twice.
    QCOMPARE(asked, QStringList({QStringLiteral("rango|Precio.IVA"), QStringLiteral("rango|Precio.IVA"),
                                 QStringLiteral("otro|x")}));
    // Only the unanswered {{otro:x}} counts as a problem.
    QCOMPARE(problems.size(), 1);
}

// QTEST_GUILESS_MAIN supplies main() without a GUI application. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestGlossary)
#include "tst_glossary.moc"
