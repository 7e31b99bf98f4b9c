// The views of a class's progress: its classes, boxes and students, one box's ways, one
// student's boxes. Built into the overview module too, which links no class model.
#include <set>

#include "classroom/class_progress.h"

namespace vornax::classroom {

// Answers each view by filtering the flat `ways` list, which is kept by class, then student, then
// box code. Classes and Students add a name only when it differs from the one before, so they
// depend on that order. Codes goes through a set, since a class's codes repeat across its
// students. Box and Student copy the matching ways and add up their counts. Boxes calls Box once
// per code, and each call scans every way.
std::vector<std::string> ClassProgress::Classes() const {
  std::vector<std::string> all;
  for (const Way& w : ways)
    if (all.empty() || all.back() != w.klass) all.push_back(w.klass);
  return all;
}

std::vector<std::string> ClassProgress::Codes(const std::string& klass) const {
  std::set<std::string> codes;
  for (const Way& w : ways)
    if (w.klass == klass) codes.insert(w.code);
  // The set yields the codes sorted and without repeats; a class with no ways gives an empty list.
  return {codes.begin(), codes.end()};
}

std::vector<std::string> ClassProgress::Students(const std::string& klass) const {
  std::vector<std::string> all;
  for (const Way& w : ways)
    if (w.klass == klass && (all.empty() || all.back() != w.student)) all.push_back(w.student);
  return all;
}

BoxProgress ClassProgress::Box(const std::string& klass, const std::string& code) const {
  // A class or code that matches no way leaves `students` at 0, so Share() returns 0.
  BoxProgress box;
  box.klass = klass;
  box.code = code;
  for (const Way& w : ways) {
    if (w.klass != klass || w.code != code) continue;
    box.ways.push_back(w);
    ++box.students;
    box.solved += w.solved ? 1 : 0;
    box.attempts += w.attempts;
    box.mismatches += w.mismatches;
  }
  return box;
}

std::vector<BoxProgress> ClassProgress::Boxes(const std::string& klass) const {
  std::vector<BoxProgress> all;
  for (const std::string& code : Codes(klass)) all.push_back(Box(klass, code));
  return all;
}

StudentProgress ClassProgress::Student(const std::string& klass, const std::string& student) const {
  StudentProgress s;
  s.klass = klass;
  s.student = student;
  for (const Way& w : ways) {
    if (w.klass != klass || w.student != student) continue;
    s.ways.push_back(w);
    s.solved += w.solved ? 1 : 0;
    s.attempts += w.attempts;
  }
  return s;
}

}  // namespace vornax::classroom
