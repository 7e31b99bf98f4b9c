// A name a person typed (a student's name, a class) made into the name of a folder that every
// file server of a school takes: a Windows share, Samba, NFS, a local disk.
#pragma once

#include <string>

namespace vornax {

inline constexpr int kMaxFolderNameChars = 60;

// A student's name or a class as the student typed it, made into a folder name: spaces at
// both ends dropped, runs of spaces inside made one. `problem` is empty when the name can be
// used, otherwise a Russian sentence saying what is wrong with it (empty, a slash, a dot
// name, a control character, a character or a name a Windows share refuses — CON, NUL,
// COM1, … with or without an extension —, too long, not UTF-8).
struct FolderName {
  std::string name;
  std::string problem;
  bool Ok() const { return problem.empty(); }
};
// `what` names the field in the message ("Фамилия и имя", "Класс").
FolderName CheckFolderName(const std::string& typed, const std::string& what);

// `utf8` with its letters made small as a Windows or Samba server compares names (Latin, the
// Latin-1 letters and Cyrillic): two names with the same fold are one folder there.
std::string FoldCase(const std::string& utf8);

}  // namespace vornax
