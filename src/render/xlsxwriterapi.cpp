/*
 * Loads libxlsxwriter at run time and fills an XlsxWriterApi with its functions once per process.
 * xlsxWriter runs load under std::call_once and keeps either the table or the reason for the
 * failure; after a failure every call throws ExportError. The library object is static in load, so
 * it stays loaded while the pointers are in use.
 */
#include "xlsxwriterapi.h"

#include "exportfile.h"

#include <QLibrary>

#include <memory>
#include <mutex>

namespace veltaro {

namespace {

std::unique_ptr<XlsxWriterApi> load(QString &failure)
{
    static QLibrary library;
    // Names are tried in order: xlsxwriter with major version 4, then xlsxwriter without a
    // version, then libxlsxwriter. The first one that loads is used.
    const QList<std::pair<QString, int>> candidates = {
        {QStringLiteral("xlsxwriter"), 4}, {QStringLiteral("xlsxwriter"), -1}, {QStringLiteral("libxlsxwriter"), -1}};
    bool loaded = false;
    for (const auto &[name, version] : candidates) {
        if (version >= 0)
            library.setFileNameAndVersion(name, version);
        else
            library.setFileName(name);
        // The hint is set again before each attempt; the deep bind is what keeps the library's own
        // symbols first.
        library.setLoadHints(QLibrary::DeepBindHint);
        if (library.load()) {
            loaded = true;
            break;
        }
    }
    if (!loaded) {
        failure = library.errorString();
        return nullptr;
    }
    auto api = std::make_unique<XlsxWriterApi>();
    bool complete = true;
    auto resolve = [&](auto &fn, const char *name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(library.resolve(name));
        if (!fn) {
            complete = false;
            // Resolution goes on after a miss, and the failure names the last missing symbol; one
            // missing function leaves the whole table unused.
            failure = QString::fromLatin1(name);
        }
    };
    resolve(api->workbook_new, "workbook_new");
    resolve(api->workbook_add_worksheet, "workbook_add_worksheet");
    resolve(api->workbook_add_format, "workbook_add_format");
    resolve(api->workbook_close, "workbook_close");
    resolve(api->worksheet_write_number, "worksheet_write_number");
    resolve(api->worksheet_write_string, "worksheet_write_string");
    resolve(api->worksheet_write_blank, "worksheet_write_blank");
    resolve(api->worksheet_set_column, "worksheet_set_column");
    resolve(api->format_set_num_format, "format_set_num_format");
    resolve(api->format_set_bold, "format_set_bold");
    resolve(api->format_set_pattern, "format_set_pattern");
    resolve(api->format_set_bg_color, "format_set_bg_color");
    resolve(api->format_set_border, "format_set_border");
    resolve(api->format_set_border_color, "format_set_border_color");
    resolve(api->lxw_strerror, "lxw_strerror");
    return complete ? std::move(api) : nullptr;
}

} // namespace

const XlsxWriterApi &xlsxWriter()
{
    static std::once_flag once;
    static std::unique_ptr<XlsxWriterApi> api;
    static QString failure;
    std::call_once(once, [] { api = load(failure); });
    if (!api)
        throw ExportError(QStringLiteral("No se puede escribir la hoja de cálculo: falta la biblioteca libxlsxwriter (%1).").arg(failure));
    return *api;
}

} // namespace veltaro
