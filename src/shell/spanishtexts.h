#pragma once

#include "country.h"

class QCoreApplication;

namespace veltaro {

// Qt's own windows (file dialogs, standard buttons) speak Spanish whatever the machine's
// language: the system's Spanish translations of Qt, plus the few texts they lack.
void InstallSpanishQtTexts(QCoreApplication &app);

// Dates that Qt formats with the system's locale (the file dialog's "Última modificación")
// follow the variant's language. Call before the application object is created.
void UseSpanishSystemDates(Country country);

} // namespace veltaro
