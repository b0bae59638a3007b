#pragma once

#include <QString>

class QWidget;

namespace veltaro {

// Stops a window from repainting while its contents are exchanged.
void SuspendRedraw(QWidget *window);
// Resumes repainting and repaints the window completely, children included.
void ResumeRedraw(QWidget *window);

// The program's file dialogs: a file to open or a name to save under; empty when cancelled. They
// start in the folder of `start` when it exists (else in the user's documents folder) and, where
// Qt draws the dialog itself, open wide enough to read the names, sizes and dates.
QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter);
QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter);

} // namespace veltaro
