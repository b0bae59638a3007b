// Fuzz target: reading a chapter's stored rich text (the binary document format or HTML), then
// writing it back and reading that again.

#include "documentformat.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace veltaro;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_richtext";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    // With VELTARO_FUZZ_SEEDS set to a folder, the seeds are written there first: a few chapters
    // in the stored binary format and as the HTML the template carries.
    const QString seeds = qEnvironmentVariable("VELTARO_FUZZ_SEEDS");
    if (!seeds.isEmpty()) {
        const QStringList html = {
            QStringLiteral("<p>Resumen <b>ejecutivo</b> del <i>plan</i>.</p>"),
            QStringLiteral("<h1>Mercado</h1><ul><li>Uno</li><li>Dos<ol><li>a</li></ol></li></ul>"),
            QStringLiteral("<table border=1><tr><td>Ventas</td><td align=right>1.500 €</td></tr>"
                           "<tr><td colspan=2>Total</td></tr></table><p style='color:#204080'>fin</p>"),
        };
        for (int i = 0; i < html.size(); ++i) {
            QTextDocument doc;
            doc.setHtml(html.at(i));
            for (const auto &[name, bytes] : {std::pair{QStringLiteral("html-%1"), html.at(i).toUtf8()},
                                               std::pair{QStringLiteral("document-%1"), writeDocument(doc)}}) {
                QFile f(QDir(seeds).filePath(name.arg(i + 1)));
                if (f.open(QIODevice::WriteOnly))
                    f.write(bytes);
            }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stored(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    const DocumentReadResult read = readDocument(stored, doc);
    if (!read.ok())
        return 0;
    // What was read is written losslessly and reads back.
    const QByteArray again = writeDocument(doc);
    QTextDocument second;
    const DocumentReadResult reread = readDocument(again, second);
    if (!reread.ok()) {
        std::fprintf(stderr, "written document does not read back: %s\n", reread.message.toUtf8().constData());
        std::abort();
    }
    return 0;
}
