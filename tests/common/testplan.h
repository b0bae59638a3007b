#pragma once

#include "tdtm.h"
#include "tfrmfile.h"
#include "usermessages.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace veltaro::test {

// Message boxes and help bar of a test: every message is recorded; questions get the answer
// the test sets.
class RecordingMessages : public IMessageBoxes, public IMessageDisplay
{
public:
    struct Box
    {
        QString caption;
        QString main;
        QString detail;
        BoxIcon icon;
        BoxButtons buttons;
    };
    QList<Box> boxes;
    QStringList helpBar;   // texts shown with ShowMessage, in order
    int clears = 0;
    Answer answer = Answer::No;

    Answer TaskMessage(const QString &caption, const QString &main, BoxButtons buttons, BoxIcon icon,
                       const QString &detail) override;
    void ShowMessage(const QString &text) override { helpBar << text; }
    void ClearMessage() override { ++clears; }
    void reset();
};

// File dialogs and status of a test.
class RecordingFileUi : public IFileUi
{
public:
    QString openName;
    QString saveName;
    QStringList statusTexts;
    int takeOvers = 0;
    int drops = 0;
    QString askOpenFileName() override { return openName; }
    QString askSaveFileName(const QString &) override { return saveName; }
    void setStatusText(const QString &text) override { statusTexts << text; }
    void takeOverPlan() override { ++takeOvers; }
    void dropPlan() override { ++drops; }
};

// A plan open for a test: a data module and file commands over a new plan from the template,
// in a temporary folder. Refusals go to the recording help bar.
class TestPlan
{
public:
    explicit TestPlan(Country country = Country::ES, bool withHelpBar = true);
    ~TestPlan();

    // Opens a new plan from the template; false when it fails.
    bool newPlan();
    // Path of the template the tests use (the one the build generated).
    static QString templatePath();
    QString dir() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    RecordingMessages rec;
    TUserMessages messages{&rec};
    RecordingFileUi ui;
    std::unique_ptr<Tdtm> dtm;
    std::unique_ptr<TfrmFile> file;

private:
    QTemporaryDir m_dir;
};

// Every row of every plan table (Versión aside) as the database holds it, by rowid, one line
// per row: for comparing a whole plan before and after.
QString storedRows(Tdtm &dtm);
// The same rows as the table objects hold them in memory, in the same form: equal to
// storedRows when the table objects are up to date.
QString rowsInMemory(Tdtm &dtm);

// Gives the open plan's company a new name and posts it.
void setCompany(Tdtm &dm, const QString &name);
// The company name of the plan file at `path`, opened apart; "<no abre>" when it does not open.
QString companyIn(const QString &path);

} // namespace veltaro::test
