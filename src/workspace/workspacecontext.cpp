#include "workspacecontext.h"

namespace veltaro {

bool settlePendingEdits(Tdtm &dtm)
{
    for (PlanTable *t : dtm.tables())
        if (t->isEditing() && !t->isModified())
            t->cancel();
    dtm.PostPendingEdits();
    return dtm.NoPendingEdits();
}

bool runGuarded(TUserMessages &messages, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const SilentAbort &) {
    } catch (const Refusal &e) {
        messages.Warn(e.message());
    } catch (const DatabaseError &e) {
        messages.Warn(e.message());
    } catch (const Error &e) {
        messages.ErrorBox(QStringLiteral("Error"), e.message());
    } catch (const std::exception &e) {
        messages.ErrorBox(QStringLiteral("Error"), QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace veltaro

namespace veltaro {

PlanCalendar planCalendar(const Tdtm &dtm)
{
    return planCalendar(dtm.tblEmpresa);
}

PlanCalendar planCalendar(const PlanTable *e)
{
    PlanCalendar cal;
    if (!e || !e->isOpen() || e->isEmpty())
        return cal;
    cal.mes = std::clamp(e->field(QStringLiteral("Mes")).asInt(), 1, 12);
    cal.ano = e->field(QStringLiteral("Año")).asInt();
    cal.years = std::clamp(e->field(QStringLiteral("AñosPlan")).asInt(), 1, 5);
    return cal;
}

} // namespace veltaro
