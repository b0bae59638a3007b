#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace veltaro {

struct WorkspaceContext;

// "Buscar": find and replace in the chapters. One modeless dialog serves every chapter panel;
// it is made on first use and forgotten when it closes. It walks the chapters of the navigation
// tree in outline order and keeps a position, the chapter it works on (when it opens, the
// chapter on show). Searches always run forwards, with the whole-word and match-case options of
// the page in use; a match is selected and its chapter shown in the workspace.
//
// "&Buscar" starts at the beginning of the first chapter (with "&En todos los capítulos") or of
// the chapter on show; "B&uscar siguiente" goes on from the caret; across chapters the search
// goes on in the next ones from their beginning. "Reemplazar" replaces the match and finds the
// next; "Reemplazar todos" replaces every match in the chapter, or in every chapter, and tells
// how many. Text replaced in chapters that are not on show stays in their editors until it is
// saved with the plan.
class TfrmBuscar : public QDialog
{
    Q_OBJECT

public:
    // Opens the dialog of the program (making it when there is none) on the chapter on show.
    static TfrmBuscar &open(WorkspaceContext &ctx, int chapterOnShow, QWidget *parent);
    // The dialog of the program; none when it is closed.
    static TfrmBuscar *current();

    TfrmBuscar(WorkspaceContext &ctx, QWidget *parent = nullptr);
    ~TfrmBuscar() override;

    int position() const { return m_position; }
    void setPosition(int chapterId) { m_position = chapterId; }

    // The commands of the buttons; true when a match was found.
    bool Find();
    bool FindNext();
    bool Replace();
    // The number of replacements.
    int ReplaceAll();

    // The pages and their controls: page 0 "Buscar", page 1 "Reemplazar".
    QTabWidget *pages() const { return m_pages; }
    void setPage(int page);
    QLineEdit *searchText(int page) const { return m_text[page]; }
    QLineEdit *replaceText() const { return m_replace; }
    QCheckBox *wholeWords(int page) const { return m_whole[page]; }
    QCheckBox *matchCase(int page) const { return m_case[page]; }
    QCheckBox *allChapters(int page) const { return m_all[page]; }
    QPushButton *findButton(int page) const { return m_find[page]; }
    QPushButton *findNextButton(int page) const { return m_next[page]; }
    QPushButton *replaceButton() const { return m_replaceOne; }
    QPushButton *replaceAllButton() const { return m_replaceAll; }

private:
    int page() const;
    QTextDocument::FindFlags flags() const;
    QString text() const;
    bool inAllChapters() const;
    QTextEdit *editorOf(int chapterId) const;
    int shownChapter() const;
    // Searches one chapter from its start or from its caret; selects the match.
    bool searchChapter(int chapterId, bool fromCaret);
    // Searches from the position on; the first chapter from its caret when continuing.
    bool search(bool continuing);
    void setFound(bool found);
    void syncPages(int from);
    void updateButtons();

    WorkspaceContext &m_ctx;
    int m_position = 0;
    bool m_found = false;
    bool m_syncing = false;
    QTabWidget *m_pages;
    QLineEdit *m_text[2];
    QCheckBox *m_whole[2];
    QCheckBox *m_case[2];
    QCheckBox *m_all[2];
    QPushButton *m_find[2];
    QPushButton *m_next[2];
    QLineEdit *m_replace;
    QPushButton *m_replaceOne;
    QPushButton *m_replaceAll;
    bool m_replaceAllUsed = false;
};

} // namespace veltaro
