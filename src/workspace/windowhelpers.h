#pragma once

class QWidget;

namespace veltaro {

// Stops a window from repainting while its contents are exchanged.
void SuspendRedraw(QWidget *window);
// Resumes repainting and repaints the window completely, children included.
void ResumeRedraw(QWidget *window);

} // namespace veltaro
