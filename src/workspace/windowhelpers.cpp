/*
 * Provides two helpers that pause and resume a window's painting, and the open and save file
 * dialogs. Both dialogs go through one function, which picks the starting folder, preselects the
 * file named in start and widens the columns of Qt's own dialog.
 */
#include "windowhelpers.h"
#include "folders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QWidget>

namespace veltaro {

void SuspendRedraw(QWidget *window)
{
    // A null window is ignored by both helpers.
    if (window)
        window->setUpdatesEnabled(false);
}

void ResumeRedraw(QWidget *window)
{
    if (!window)
        return;
    window->setUpdatesEnabled(true);
    // Paints skipped while updates were off are not replayed, so one full repaint is requested.
    window->update();
}

namespace {

QString runFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                      QFileDialog::AcceptMode mode)
{
    const QFileInfo info(start);
    // A start that is a folder is used as it is; otherwise its parent folder is used.
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (start.isEmpty() || !QFileInfo(folder).isDir())
        folder = GetDocumentsFolder();
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(mode);
    // Opening requires an existing file, while saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The file part of start is preselected, for example the current name when saving.
    if (!start.isEmpty() && !info.isDir())
        dialog.selectFile(info.fileName());
    dialog.resize(860, 480);
    // Qt's own dialog (there is no desktop dialog) starts with columns too narrow for a size,
    // a type or a date.
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const int widths[] = {330, 90, 150, 130};
        for (int c = 0; c < 4; ++c)
            view->header()->resizeSection(c, widths[c]);
    }
    // A cancel, or an accept with no selection, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return runFileDialog(parent, caption, start, filter, QFileDialog::AcceptOpen);
}

QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return runFileDialog(parent, caption, start, filter, QFileDialog::AcceptSave);
}

} // namespace veltaro
