#pragma once

#include "workspacecontext.h"

#include <QDialog>

class QPushButton;

namespace veltaro {

class TDataGrid;

// "Mantenimiento de capítulos del informe": the outline of the written plan with its numbers and
// titles. Titles are edited in place; a chapter or sub-chapter is inserted before the current
// one (which moves down with its followers) and deleted with its sub-chapters (the followers
// move up). There is no command that moves a chapter.
class TfrmChapters : public QDialog
{
    Q_OBJECT

public:
    TfrmChapters(WorkspaceContext &ctx, QWidget *parent = nullptr);
    ~TfrmChapters() override;

    // An insert or a delete took place: the tree's chapter nodes must be rebuilt.
    bool structureChanged() const { return m_changed; }
    TDataGrid *grid() const { return m_grid; }
    QPushButton *insertButton() const { return m_insert; }

    void InsertExecute();
    // Deletes after asking; `ask` false skips the question (tests, and callers that asked).
    void DeleteExecute(bool ask = true);

    // The level of a chapter record: 3 with a sub-sub-chapter number, 2 with a sub-chapter
    // number, else 1.
    static int level(const PlanTable &capitulo);

    void done(int result) override;

private:
    void updateButtons();

    WorkspaceContext &m_ctx;
    PlanTable &m_table;
    TDataGrid *m_grid;
    QPushButton *m_insert;
    QPushButton *m_delete;
    bool m_changed = false;
};

} // namespace veltaro
