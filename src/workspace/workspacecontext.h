#pragma once

#include "planperiod.h"
#include "tcc.h"
#include "tdtm.h"
#include "usermessages.h"

#include <QString>

#include <functional>

namespace veltaro {

class TTablesMgr;

// The main window's status bar as the panels and the tree builder see it.
class IStatusDisplay
{
public:
    virtual ~IStatusDisplay() = default;
    // Status text "Listo", progress 0.
    virtual void SetReady() = 0;
    // Progress bar position; values above 100 show 100.
    virtual void SetProgress(int percent) = 0;
    virtual void SetStatus(int percent, const QString &text) = 0;
    // Empty text shows "Listo".
    virtual void SetStatusText(const QString &text) = 0;
};

// What every workspace panel needs from the program around it. The main window fills it; tests
// fill it with recording stand-ins.
struct WorkspaceContext
{
    Tdtm *dtm = nullptr;
    // The common components: the shared month list (none in some tests).
    Tcc *cc = nullptr;
    TUserMessages *messages = nullptr;
    IStatusDisplay *status = nullptr;
    // Address of a named web link; empty when it cannot be obtained.
    std::function<QString(const QString &linkKey)> linkUrl;
    // Opens an address or a file with the desktop's default program; false when refused.
    std::function<bool(const QString &address)> openDocument;
    // Opens the chapter dialog of the written plan.
    std::function<void()> editChapters;
    // The result tables of the open plan (the main window's tables manager; none in some tests).
    TTablesMgr *tables = nullptr;
    // Opens a help topic by its number.
    std::function<void(int topic)> openHelp;
    // The chapters of the navigation tree in outline order (their IdCapítulo), the panel of one
    // (made when it has none yet; none when the chapter has no node), and showing one in the
    // workspace. The find dialog of the chapters walks them.
    std::function<QList<int>()> chapterIds;
    std::function<class TEmptyPanel *(int chapterId)> chapterPanel;
    std::function<void(int chapterId)> showChapter;
    // Shows the data panel of that tag (2 prices … 7 funding) as a selection in the tree would.
    std::function<void(int tag)> showDataPanel;
};

// Leaves every table in browse state where it can: an edit or a new row that changed nothing is
// cancelled (as leaving a row does), the others are posted (PostPendingEdits). True when no
// table is left editing.
bool settlePendingEdits(Tdtm &dtm);
// Runs a user command: a refusal goes to the help bar, any other error to an error box. False
// when the command failed.
bool runGuarded(TUserMessages &messages, const std::function<void()> &command);

} // namespace veltaro

namespace veltaro {
// The calendar of the open plan, from its `Empresa` row (defaults when there is none).
PlanCalendar planCalendar(const Tdtm &dtm);
PlanCalendar planCalendar(const PlanTable *empresa);
} // namespace veltaro
