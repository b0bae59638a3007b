#pragma once

#include "temptypanel.h"

#include <functional>

class QLabel;
class QMenu;

namespace veltaro {

class TRichEdit;
class TRichEditActions;
class TRichEditControl;
class TResultTable;
class TfrmSpellOptions;
class TfrmSpelling;
class TSpellChecker;
class TSpellHighlighter;
class TTablesMgr;

// The panel of a chapter of the written plan: a word processor for the chapter's text
// (Capítulo.TextoRVF) with the toolbars "Formato", "Párrafo", "Edición", "Miscelánea" and
// "Tabla", live spelling, and the tables and charts of the statements inserted as linked items
// that are drawn afresh when the figures or their formatting change.
//
// The text is loaded on first show and saved whenever the panel is left with changes (and, by
// the main window, before the plan is saved or closed and before the chapters are rebuilt).
// Every change of the user marks the plan modified. The linked items are drawn again on show
// when the tables were recalculated since the last drawing (else only when a formatting
// changed), and right away when the company changes while the chapter is on show.
class TRichEditPanel : public TEmptyPanel
{
    Q_OBJECT

public:
    TRichEditPanel(WorkspaceContext &ctx, int chapterId);
    ~TRichEditPanel() override;

    int chapterId() const { return m_chapterId; }
    void Initialize() override;
    // The chapter's title, or "Capítulo no encontrado" when its record is gone.
    QString GetCaption() const override;
    void ShowIn(QWidget *host) override;
    // Saves the text when it changed; leaving is always allowed.
    bool CanLeave() override;
    void HidePanel() override;

    // Loads the chapter's text into the editor (empty when the chapter is gone).
    void LoadText();
    // Saves the editor's text into the chapter when it holds changes; false when the plan
    // refused it (the message has been shown and the text stays in the editor).
    bool SaveText();
    // The editor holds changes that are not in the plan.
    bool isModified() const;

    // The chapter panel on show in the workspace; none when no chapter is shown.
    static TRichEditPanel *shownPanel();

    TRichEdit *editor() const { return m_editor; }
    TRichEditControl &control() const { return *m_control; }
    TRichEditActions &editActions() const { return *m_actions; }
    // An action of the panel or of its editing toolbars, by name.
    QAction *action(const QString &name) const;
    TSpellChecker &spellChecker() const { return m_checker; }
    TSpellHighlighter *highlighter() const { return m_highlighter; }
    // The line above the editor that says why a text could not be read.
    QLabel *messageBar() const { return m_message; }

    // Commands of the "Miscelánea" toolbar.
    void insertData();
    void insertChart();
    void openFind();
    void checkSpelling();
    void editChapters();
    void spellingOptions();
    // Draws the linked items again now (after a change of the company).
    void refreshLinkedItems();

    // The right-click menu at a point of the editor's viewport (built afresh each time).
    QMenu *contextMenuAt(const QPoint &pos);

    // Dialogs, replaceable by tests. The table chosen in "Insertar datos" or "Insertar
    // gráfico" (none when cancelled); the spelling check and its options.
    std::function<TResultTable *(TTablesMgr &tables, bool chart)> askLinkedTable;
    std::function<void(TfrmSpelling &dialog)> runSpellingDialog;
    std::function<void(TfrmSpellOptions &dialog)> runSpellOptions;

private:
    void buildToolBars();
    // Any committed change of the plan: the chapter on show draws its linked tables and charts
    // again when their figures may have changed.
    void planChanged();
    // A committed change of the chapters: an undo or redo of this chapter's stored text shows
    // in the editor.
    void chaptersChanged(const TNotifySender &sender);
    void showLoadMessage();
    // Runs a command of the user: a refusal goes to the help bar, any other error to a box.
    bool guarded(const std::function<void()> &command);
    QAction *makeAction(const QString &name, const QString &caption, const QString &hint, int icon);

    int m_chapterId;
    TSpellChecker &m_checker;
    TRichEdit *m_editor;
    TRichEditControl *m_control;
    TRichEditActions *m_actions;
    TSpellHighlighter *m_highlighter = nullptr;
    QLabel *m_message;
    QHash<QString, QAction *> m_own;
    bool m_listening = false;
    // True while the panel writes its own text into the plan.
    bool m_saving = false;
};

} // namespace veltaro
