#pragma once

#include "testplan.h"
#include "tfrmmain.h"
#include "tqvoapp.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace veltaro::test {

// The program as started: application object, main window, data module and file commands,
// with recording boxes and settings of its own.
struct MainFixture
{
    QTemporaryDir dir;
    RecordingMessages rec;
    QStringList opened;
    std::unique_ptr<TQvoApp> app;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<Tdtm> dtm;
    std::unique_ptr<TfrmFile> file;

    explicit MainFixture(Country country = Country::ES)
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Qvo")).removeRecursively();
        app = std::make_unique<TQvoApp>();
        app->GetMessages().setBoxes(&rec);
        app->openDocumentHook = [this](const QString &a) {
            opened << a;
            return true;
        };
        main = std::make_unique<TfrmMain>(*app);
        // Shown windows get no welcome screen, and closing asks no opinion.
        main->showWelcomeAtStart = false;
        main->offerOpinion = false;
        dtm = std::make_unique<Tdtm>(country, app->GetMessages());
        file = std::make_unique<TfrmFile>(*dtm, *main, defaultPlanPassword());
        file->setTemplatePath(TestPlan::templatePath());
        main->attach(dtm.get(), file.get());
        main->resize(1200, 800);
        // The new-plan wizard is a modal window of its own; the tests that want it turn it on.
        main->config().WriteUser(QStringLiteral("ShowWizard"), false);
    }
    ~MainFixture()
    {
        file->ClosePlan();
        main.reset();
        file.reset();
        dtm.reset();
        app.reset();
    }
    QString planCopy(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile::copy(TestPlan::templatePath(), path);
        return path;
    }
    QTreeWidgetItem *node(const QString &caption) const
    {
        const QList<QTreeWidgetItem *> items = main->treeView()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    void modify()
    {
        PlanTable &e = *dtm->tblEmpresa;
        e.edit();
        e.field(QStringLiteral("Título")).setValue(QStringLiteral("Plan de prueba"));
        e.post();
    }
};


} // namespace veltaro::test
