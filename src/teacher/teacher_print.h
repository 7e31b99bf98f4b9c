// The class table on paper: a page per class (more when it is long or wide), its name and the
// date on top; text at 10 pt whatever the printer's resolution, the table as wide as the page:
// landscape when a class's boxes do not fit upright, and split into groups of boxes (each with
// the students' names again) when they fit neither way.
#pragma once

#include <QDate>
#include <QString>

#include "classroom/class_table.h"

class QPrinter;

namespace vornax {

// Prints `table` on `printer` (its page size; orientation and margins are chosen here). Returns
// an empty text, or why nothing was printed (Russian).
QString PrintClassTable(const classroom::ClassTable& table, QPrinter& printer,
                        const QDate& date = QDate::currentDate());

}  // namespace vornax
