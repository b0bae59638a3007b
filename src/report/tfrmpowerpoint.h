#pragma once

#include "presentationexport.h"
#include "workspacecontext.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGridLayout;
class QListWidget;
class QMenu;

namespace veltaro {

// "Exportar a PowerPoint": three check lists (the result tables offered as tables, those offered
// as charts, the chapters), "Exportar los gráficos como imágenes", and the export of what is
// ticked as a presentation file that is then opened with the desktop's application (or the
// status bar says where it is). Nothing is ticked when the dialog opens; a right click on a list
// offers "Seleccionar todos" and "Seleccionar ninguno".
class TfrmPowerPoint : public QDialog
{
    Q_OBJECT

public:
    TfrmPowerPoint(WorkspaceContext &ctx, QWidget *parent = nullptr);

    QListWidget *tablesList() const { return m_tables; }
    QListWidget *chartsList() const { return m_charts; }
    QListWidget *chaptersList() const { return m_chapters; }
    QCheckBox *picturesBox() const { return m_pictures; }
    // What is ticked.
    PresentationChoice choice() const;
    // Ticks or unticks every entry of a list.
    static void setAllChecked(QListWidget *list, bool checked);

    // "Aceptar": asks for the file, writes the presentation and opens it. False when cancelled
    // or when it failed (the error is shown).
    bool ExportPresentation();

    // The save dialog, replaceable by tests (empty when cancelled).
    std::function<QString(const QString &suggested, const QString &filter)> askSaveFile;

private:
    QListWidget *addList(const QString &caption, QWidget *parent, QGridLayout *grid, int column);
    void fill();

    WorkspaceContext &m_ctx;
    QListWidget *m_tables;
    QListWidget *m_charts;
    QListWidget *m_chapters;
    QCheckBox *m_pictures;
    QMenu *m_menu;
    QListWidget *m_menuList = nullptr;
};

} // namespace veltaro
