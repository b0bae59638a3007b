#pragma once

#include <QColor>
#include <QIcon>

namespace veltaro {

// The shared image list: the pictures that the tree, the toolbars and the help bar name by
// number. They are drawn by the program itself, so any size stays sharp.
class ImageList
{
public:
    static QIcon icon(int index);
    // Colour of plan year y (1–5) in month pickers: item images 23 … 27.
    static QColor yearColor(int year);
};

} // namespace veltaro
