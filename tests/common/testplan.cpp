#include "testplan.h"

#include "tconfig.h"

#include <QDir>
#include <QtTest>

namespace veltaro::test {

Answer RecordingMessages::TaskMessage(const QString &caption, const QString &main, BoxButtons buttons,
                                      BoxIcon icon, const QString &detail)
{
    boxes << Box{caption, main, detail, icon, buttons};
    if (buttons == BoxButtons::Ok)
        return Answer::Ok;
    return answer;
}

void RecordingMessages::reset()
{
    boxes.clear();
    helpBar.clear();
    clears = 0;
}

TestPlan::TestPlan(Country country, bool withHelpBar)
{
    if (withHelpBar)
        messages.setDisplay(&rec);
    dtm = std::make_unique<Tdtm>(country, messages);
    file = std::make_unique<TfrmFile>(*dtm, ui, defaultPlanPassword());
    file->setTemplatePath(templatePath());
}

TestPlan::~TestPlan()
{
    file.reset();
    dtm.reset();
}

QString TestPlan::templatePath()
{
    const QString bin = qEnvironmentVariable("VELTARO_TEST_BIN");
    return QDir(bin).filePath(QStringLiteral("Defecto.dat"));
}

bool TestPlan::newPlan()
{
    return file->NewPlan();
}

void setCompany(Tdtm &dm, const QString &name)
{
    dm.tblEmpresa->edit();
    dm.tblEmpresa->field(QStringLiteral("Nombre")).setValue(name);
    dm.tblEmpresa->post();
}

QString companyIn(const QString &path)
{
    TestPlan other;
    if (!other.file->OpenPlan(path))
        return QStringLiteral("<no abre>");
    return other.dtm->tblEmpresa->field(QStringLiteral("Nombre")).asString();
}

} // namespace veltaro::test
