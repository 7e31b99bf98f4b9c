/*
 * Turns a class table into one Way per class, student and box cell, read from each cell's protocol
 * summaries. The summaries are reached through a lookup passed in: a binary search over the
 * table's own files, or a ClassFolderReader. Answers and the solving attempt are numbered across
 * all of a cell's checking files taken in order, so later sessions continue the numbering.
 */
#include "classroom/class_progress.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace vornax::classroom {

namespace {

// The sessions of a cell as the class table tells them apart: by number, and outside the
// class layout by the file's own name.
std::pair<int, std::string> SessionOf(const FileSummary& f) {
  // A file outside the layout has session 0, so its stem keeps it from merging with other such
  // files.
  return {f.place.session,
          f.place.session > 0 ? std::string() : std::filesystem::path(f.path).stem().string()};
}

Way WayOf(const std::string& klass, const std::string& student, const Cell& cell, int solvedRun,
          const SummaryLookup& summaryOf) {
  Way way;
  way.klass = klass;
  way.student = student;
  way.code = cell.code;
  way.attempts = cell.Attempts();
  way.solved = cell.solved;
  way.mismatches = cell.mismatches;
  std::vector<const FileSummary*> files;
  for (const std::string& path : cell.files)
    if (const FileSummary* f = summaryOf(path); f && f->ok) files.push_back(f);
  // A session makes "решено" only when all its files agree with the box.
  std::map<std::pair<int, std::string>, bool> agrees;
  // Each session starts out agreeing; a single file with mismatches makes the whole session
  // disagree.
  for (const FileSummary* f : files) {
    auto [it, fresh] = agrees.try_emplace(SessionOf(*f), true);
    it->second = it->second && f->mismatchCount == 0;
  }
  int before = 0;  // hypothesis answers of the sessions before
  for (const FileSummary* f : files) {
    if (f->kind != ProtocolKind::Checking) continue;
    const int kept = static_cast<int>(f->lastVerdicts.size());
    for (int i = 0; i < kept; ++i)
      way.answers.push_back({before + f->attempts - kept + i + 1, f->lastVerdicts[i]});
    if (way.solvedAt == 0 && f->figures.finalRun >= solvedRun && agrees[SessionOf(*f)])
      way.solvedAt = before + f->attempts - f->figures.finalRun + solvedRun;
    before += f->attempts;
  }
  // checking holds the total attempts of every checking file taken.
  way.checking = before;
  return way;
}

}  // namespace

ClassProgress ProgressOf(const ClassTable& table, const SummaryLookup& summaryOf) {
  ClassProgress progress;
  progress.solvedRun = table.solvedRun;
  for (const ClassSheet& sheet : table.sheets)
    for (const StudentRow& row : sheet.rows)
      for (const Cell& cell : row.cells)
        progress.ways.push_back(WayOf(sheet.klass, row.student, cell, table.solvedRun, summaryOf));
  // The sort is stable, so ways with the same class, student and code keep the table's order.
  std::stable_sort(progress.ways.begin(), progress.ways.end(), [](const Way& a, const Way& b) {
    return std::tie(a.klass, a.student, a.code) < std::tie(b.klass, b.student, b.code);
  });
  return progress;
}

ClassProgress ProgressOf(const ClassTable& table) {
  // BuildClassTable keeps its files in path order.
  return ProgressOf(table, [&table](const std::string& path) -> const FileSummary* {
    const auto it =
        std::lower_bound(table.files.begin(), table.files.end(), path,
                         [](const FileSummary& f, const std::string& p) { return f.path < p; });
    // Returns null for a path not in the table, and WayOf then skips that file.
    return it != table.files.end() && it->path == path ? &*it : nullptr;
  });
}

ClassProgress ProgressOf(const ClassTable& table, const ClassFolderReader& reader) {
  return ProgressOf(table, [&reader](const std::string& path) { return reader.Summary(path); });
}

}  // namespace vornax::classroom
