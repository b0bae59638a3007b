#pragma once

#include "usermessages.h"

namespace veltaro {

// The program's boxes on Qt: caption as window title, main text, detail below it, the icon and
// the buttons of the box kind, owned by the active window.
class QtMessageBoxes : public IMessageBoxes
{
public:
    Answer TaskMessage(const QString &caption, const QString &main, BoxButtons buttons, BoxIcon icon,
                       const QString &detail) override;
};

} // namespace veltaro
