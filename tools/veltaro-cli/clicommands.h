#pragma once

#include "tdtm.h"
#include "tfrmfile.h"
#include "ttablesmgr.h"
#include "usermessages.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

namespace veltaro::cli {

// Exit statuses of the tool.
enum Status { Ok = 0, Failed = 1, Usage = 2 };
// "check" answers with its own: nothing blocks the plan, something does, the plan could not be
// read or calculated.
enum CheckStatus { CheckPassed = 0, CheckBlocked = 1, CheckUnreadable = 2 };

// The file commands' dialogs and status for a program without windows: a save goes to the name
// given on the command line, failures are printed to standard error.
class CliFileUi : public IFileUi
{
public:
    QString saveName;
    QString askSaveFileName(const QString &) override { return saveName; }
    void setStatusText(const QString &text) override;
};

// An open plan for one command: the data module, the file commands and their sinks, and for
// the commands that read statements the tables manager.
struct Session
{
    StderrMessageBoxes boxes;
    TUserMessages messages{&boxes};
    CliFileUi ui;
    std::unique_ptr<Tdtm> dtm;
    std::unique_ptr<TfrmFile> file;
    std::unique_ptr<TTablesMgr> tables;

    explicit Session(bool withTables = false);
    ~Session();
    bool open(const QString &path);
};

int cmdNew(const QStringList &args, QTextStream &out);
int cmdInfo(const QStringList &args, QTextStream &out);
int cmdTables(const QStringList &args, QTextStream &out);
int cmdTable(const QStringList &args, QTextStream &out);
int cmdCheck(const QStringList &args, QTextStream &out);

// The refusal of a table id the catalogue does not have, with the ids it has.
QString unknownTableText(const QString &idText);

// The commands and their arguments, as "--help" prints them.
QString usageText();
int usage(const QString &why = {});

} // namespace veltaro::cli
