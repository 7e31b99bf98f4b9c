// The journal reader on any bytes (a journal folder may hold anything): it never crashes, and
// whatever it accepts is a sound pair of protocols, rows in attempt order with one cell per
// column of the box's layout.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "journal.h"

using namespace vornax;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const JournalContents c = ReadJournal(bytes);
  if (c.status == JournalContents::Status::NotAJournal && c.problem.empty()) std::abort();
  if (c.status != JournalContents::Status::Journal) return 0;
  if (c.skipped < 0 || c.test.ColumnCount() != c.check.ColumnCount()) std::abort();
  for (const ProtocolTable* t : {&c.test, &c.check}) {
    for (int i = 1; i <= t->AttemptCount(); ++i) {
      const auto& row = t->rows[i - 1];
      if (static_cast<int>(row.size()) != t->ColumnCount() || row[0] != std::to_string(i))
        std::abort();
    }
  }
  return 0;
}
