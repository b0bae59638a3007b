#pragma once

#include "usermessages.h"

class QMessageBox;

namespace veltaro {

// The program's boxes on Qt: caption as window title, main text, detail below it, the icon and
// the buttons of the box kind, owned by the active window.
class QtMessageBoxes : public IMessageBoxes
{
public:
    Answer TaskMessage(const QString &caption, const QString &main, BoxButtons buttons, BoxIcon icon,
                       const QString &detail) override;

    // The least width of a box, so that a sentence reads on a few lines.
    static constexpr int MinimumWidth = 440;
    // Fills the box as TaskMessage shows it.
    static void Prepare(QMessageBox &box, const QString &caption, const QString &main, BoxButtons buttons, BoxIcon icon,
                        const QString &detail);
};

} // namespace veltaro
