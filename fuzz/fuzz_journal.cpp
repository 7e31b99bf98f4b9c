// The journal reader on any bytes (a journal folder may hold anything): it never crashes, and
// whatever it accepts is a sound pair of protocols, rows in attempt order with one cell per
// column of the box's layout; read in pieces it says the same as read whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workbench/journal.h"

using namespace vornax;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const JournalContents c = ReadJournal(bytes);
  // Read in small pieces, as recovery reads a file, it says the same.
  JournalReader pieces(nullptr);
  for (size_t at = 0; at < bytes.size(); at += 7)
    pieces.Feed(std::string_view(bytes).substr(at, 7));
  const JournalContents& p = pieces.Finish();
  if (p.status != c.status || p.skipped != c.skipped || p.test.rows != c.test.rows ||
      p.check.rows != c.check.rows)
    std::abort();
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
