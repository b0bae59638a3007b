#pragma once

#include "temptypanel.h"

class QTextBrowser;

namespace veltaro {

// Shows a chapter's text read-only: the texts of the template and the sample plan are HTML.
class TChapterTextPanel : public TEmptyPanel
{
    Q_OBJECT

public:
    TChapterTextPanel(WorkspaceContext &ctx, int chapterId);

    int chapterId() const { return m_chapterId; }
    // The chapter's title, or "Not found!" when its record is gone.
    QString GetCaption() const override;
    void ShowIn(QWidget *host) override;
    QTextBrowser *browser() const { return m_browser; }

private:
    const PlanRow *chapterRow() const;
    void load();

    int m_chapterId;
    QTextBrowser *m_browser;
};

} // namespace veltaro
