#include "workspacecontext.h"

#include <QAbstractItemView>
#include <QApplication>

namespace veltaro {

namespace {

// A cell still being typed into is part of what the user entered: a view writes its editor
// when it takes the focus back, before the pending rows are posted or dropped.
void commitOpenCellEditor()
{
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // The focus inside the view's viewport is an open cell editor.
            if (focus != view && view->viewport()->isAncestorOf(focus))
                view->setFocus();
            return;
        }
    }
}

} // namespace

bool settlePendingEdits(Tdtm &dtm)
{
    commitOpenCellEditor();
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
