// veltaro-xlsx: writes the spreadsheet described on standard input to the file named by its
// argument, with libxlsxwriter. The program and the command-line tool run it for every
// spreadsheet they export (see xlsxjob.h for why it is a program of its own).
//
// Exit status 0 when the file is written; otherwise the Spanish reason on standard error.

#include "xlsxjob.h"

#include <QFile>
#include <QList>

#include <xlsxwriter.h>

#include <cstdio>

using veltaro::XlsxJob;

namespace {

// Every failure in this program exits with status 2, after printing the message on its own line.
int fail(const QString &message)
{
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    return 2;
}

// The library's reasons, in the words of the rest of the program.
QString reason(lxw_error e)
{
    // Codes without a wording of their own keep their number and the library's text, e.g. "error 5
    // de la biblioteca libxlsxwriter (…)".
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("no hay memoria suficiente");
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("no se puede crear el archivo (compruebe la carpeta y sus permisos)");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("no se puede usar un archivo temporal (compruebe el espacio libre)");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("no se puede escribir el archivo (compruebe el espacio libre)");
    default: return QStringLiteral("error %1 de la biblioteca libxlsxwriter (%2)").arg(int(e)).arg(QString::fromUtf8(lxw_strerror(e)));
    }
}

// Owns the workbook so that every early return from main still closes it. close() clears the
// pointer so the destructor does not close it a second time.
class Book
{
public:
    explicit Book(const char *path) : m_book(workbook_new(path)) {}
    ~Book()
    {
        if (m_book)
            workbook_close(m_book);
    }
    lxw_workbook *get() const { return m_book; }
    lxw_error close()
    {
        // Closing is what writes the file, so write failures only surface here.
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        return e;
    }

private:
    lxw_workbook *m_book;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return fail(QStringLiteral("Uso: veltaro-xlsx SALIDA.xlsx < datos"));
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(QStringLiteral("No se ha podido escribir la hoja de cálculo: no se pueden leer los datos."));
    XlsxJob job;
    QString why;
    // fromBytes fills the job from the whole of standard input. On refusal it puts the reason in
    // why.
    if (!veltaro::fromBytes(input.readAll(), job, &why))
        return fail(QStringLiteral("No se ha podido escribir la hoja de cálculo: %1.").arg(why));

    Book book(argv[1]);
    if (!book.get())
        return fail(QStringLiteral("No se ha podido crear la hoja de cálculo."));
    // Formats are added in job order, so a cell's format number is its position in this list.
    QList<lxw_format *> formats;
    for (const XlsxJob::Format &f : job.formats) {
        lxw_format *format = workbook_add_format(book.get());
        if (!f.numberFormat.isEmpty())
            format_set_num_format(format, f.numberFormat.toUtf8().constData());
        if (f.bold)
            format_set_bold(format);
        if (f.background) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            // The job's colour value is passed to the library as is.
            format_set_bg_color(format, lxw_color_t(*f.background));
        }
        if (f.border) {
            format_set_border(format, LXW_BORDER_THIN);
            format_set_border_color(format, lxw_color_t(*f.border));
        }
        formats << format;
    }
    for (const XlsxJob::Sheet &s : job.sheets) {
        // The library returns null when it refuses a sheet name. Book then closes the workbook
        // already built.
        lxw_worksheet *ws = workbook_add_worksheet(book.get(), s.name.toUtf8().constData());
        if (!ws)
            return fail(QStringLiteral("La hoja «%1» no se puede crear.").arg(s.name));
        for (const XlsxJob::Column &c : s.columns)
            worksheet_set_column(ws, c.first, c.last, c.width, nullptr);
        for (const XlsxJob::Cell &c : s.cells) {
            // A negative format number leaves the cell with the library's default format.
            lxw_format *f = c.format >= 0 ? formats.at(c.format) : nullptr;
            switch (c.kind) {
            case XlsxJob::Kind::Number: worksheet_write_number(ws, c.row, c.col, c.number, f); break;
            case XlsxJob::Kind::Text: worksheet_write_string(ws, c.row, c.col, c.text.toUtf8().constData(), f); break;
            case XlsxJob::Kind::Blank: worksheet_write_blank(ws, c.row, c.col, f); break;
            }
        }
    }
    // Only a successful close gives exit status 0. Its error is translated by reason().
    const lxw_error e = book.close();
    if (e != LXW_NO_ERROR)
        return fail(QStringLiteral("No se ha podido escribir la hoja de cálculo: %1.").arg(reason(e)));
    return 0;
}
