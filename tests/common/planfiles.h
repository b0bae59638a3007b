#pragma once

#include "tconfig.h"

#include <QString>

#include <functional>

namespace veltaro {
class Database;
}

namespace veltaro::test {

// Writes a plan file whose database is the build's template changed by edit (any SQL on the
// template's database). entryName is the archive entry's name; password the archive's.
QString writePlanFile(const QString &path, const std::function<void(Database &)> &edit,
                      const QString &entryName = QStringLiteral("20270101000000000.mdb"),
                      const QString &password = defaultPlanPassword());

// Writes a zip archive holding one entry with the given bytes (not necessarily a database).
void writeRawArchive(const QString &path, const QString &entryName, const QByteArray &content,
                     const QString &password = defaultPlanPassword());

// Turns a plan database of the current format into one of format "3.0": the columns and
// tables added since are dropped, the old kinds of investment (1 material, 2 intangible,
// 3 financial) are back, and two tables that "3.2" drops are present.
void downgradeTo30(Database &db);

} // namespace veltaro::test
