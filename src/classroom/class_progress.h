// The class's way to the rule, in numbers for pictures: for every student and box the
// hypothesis answers in order (right or wrong), the answer that made "решено", the attempts the
// student needed; per box the class's share solved, per student their boxes side by side. Made
// from the class table and the files its walk already read and checked (no second walk).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classroom/class_table.h"

namespace vornax::classroom {

// One hypothesis answer, numbered from 1 over all of a box's hypothesis attempts of the student
// (sessions in order).
struct Verdict {
  int number = 0;
  bool right = false;
  bool operator==(const Verdict&) const = default;
};

// One student's way on one box.
struct Way {
  std::string klass, student, code;
  // In order. A session's file keeps its last 64 answers: the numbers show the gap before them.
  std::vector<Verdict> answers;
  int checking = 0;  // hypothesis answers in all: the numbers run from 1 to this
  int attempts = 0;  // testing and hypothesis attempts: what the student needed so far
  bool solved = false;
  // The hypothesis answer that completed the run of right answers making "решено" (the first
  // session that made it); 0 when the box is not solved.
  int solvedAt = 0;
  int mismatches = 0;
  bool operator==(const Way&) const = default;
};

// One box of one class: every student who worked on it, by name.
struct BoxProgress {
  std::string klass, code;
  std::vector<Way> ways;
  int students = 0, solved = 0, attempts = 0, mismatches = 0;
  // Solved among the students who worked on the box, 0..1 (0 when nobody did).
  double Share() const { return students > 0 ? static_cast<double>(solved) / students : 0.0; }
};

// One student: their boxes by code.
struct StudentProgress {
  std::string klass, student;
  std::vector<Way> ways;
  int solved = 0, attempts = 0;
};

struct ClassProgress {
  int solvedRun = 5;
  std::vector<Way> ways;  // by class, then student, then box code

  std::vector<std::string> Classes() const;
  std::vector<std::string> Codes(const std::string& klass) const;     // sorted
  std::vector<std::string> Students(const std::string& klass) const;  // sorted
  BoxProgress Box(const std::string& klass, const std::string& code) const;
  std::vector<BoxProgress> Boxes(const std::string& klass) const;  // all of the class's boxes
  StudentProgress Student(const std::string& klass, const std::string& student) const;
};

// The checked file at a path of the table's cells; nullptr when it is not known.
using SummaryLookup = std::function<const FileSummary*(const std::string& path)>;

// The progress of every class of `table`, its cells' files found through `summaryOf`.
ClassProgress ProgressOf(const ClassTable& table, const SummaryLookup& summaryOf);
// The same for a table that holds its files (ScanClass, BuildClassTable).
ClassProgress ProgressOf(const ClassTable& table);
// The same for the table of a class folder reader's last look, from the files it keeps.
ClassProgress ProgressOf(const ClassTable& table, const ClassFolderReader& reader);

}  // namespace vornax::classroom
