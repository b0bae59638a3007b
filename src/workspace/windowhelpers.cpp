#include "windowhelpers.h"

#include <QWidget>

namespace veltaro {

void SuspendRedraw(QWidget *window)
{
    if (window)
        window->setUpdatesEnabled(false);
}

void ResumeRedraw(QWidget *window)
{
    if (!window)
        return;
    window->setUpdatesEnabled(true);
    window->update();
}

} // namespace veltaro
