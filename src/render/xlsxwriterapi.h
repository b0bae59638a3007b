#pragma once

#include <xlsxwriter.h>

namespace veltaro {

// The functions of libxlsxwriter that the exports use, loaded at run time.
//
// libxlsxwriter writes its zip container with the system's minizip, whose functions bear the
// same names as those QuaZip (the plan files' zip library) carries inside itself, with other
// arguments. Linked into one program, one of the two would call the other's functions and
// crash. Loaded on its own, with its own symbols first (a deep bind), libxlsxwriter keeps its
// minizip and QuaZip keeps its own.
struct XlsxWriterApi
{
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_blank) worksheet_write_blank;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_pattern) format_set_pattern;
    decltype(&::format_set_bg_color) format_set_bg_color;
    decltype(&::format_set_border) format_set_border;
    decltype(&::format_set_border_color) format_set_border_color;
    decltype(&::lxw_strerror) lxw_strerror;
};

// The library's functions, loaded on first use; ExportError when the library cannot be found.
const XlsxWriterApi &xlsxWriter();

} // namespace veltaro
