// The teacher's box maker: a box described by its shape, name and rule (a table, a chain of
// boxes, a ready rule or Lua typed in) is written out as a readable .vbox text with Russian
// comments, tried and checked through the box host exactly as `vornax-box check-box` does, and
// saved into the class folder's "ящики" or the teacher's own box folder. A file it made can be
// opened in it again; any other box file (or one edited by hand) opens as Lua text.
// Plain C++, no Qt: the teacher's window shows this state and forwards its events.
//
// Texts here are UTF-8 (what the teacher types); the host's calls take Windows-1251 and are
// converted at this edge.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/durable_file.h"
#include "teacherboxes/box_patterns.h"
#include "teacherboxes/teacher_boxes.h"

namespace vornax {

// The way the rule is given.
enum class RuleWay { Table, Chain, Pattern, Lua };

// Where the tasks of hypothesis checking come from.
enum class TaskWay { TableInputs, Typed, Generator };

using TaskInputs = std::array<std::string, 3>;  // UTF-8; unused inputs empty

struct TableRow {
  TaskInputs in;
  std::array<std::string, 2> out;
};

// Everything the maker's form holds.
struct MadeBox {
  int inputs = 1, outputs = 1, level = 1;
  std::string code, name, description;

  RuleWay way = RuleWay::Table;
  std::vector<TableRow> table;
  std::vector<std::string> chain;  // box codes, first to last
  std::string pattern;             // BoxPattern::id
  std::vector<std::string> patternValues;
  std::string lua;  // RuleWay::Lua: the whole file as typed

  TaskWay tasks = TaskWay::TableInputs;
  std::vector<TaskInputs> typedTasks;
};

// The next free code of the group (inputs, outputs, level): the first of the teacher's numbers
// 50..99 that neither a box of the registry (built-in or installed teacher's box) nor `taken`
// (e.g. the codes of the files in the folder the box goes to) holds. Empty when all are taken.
std::string NextFreeCode(int inputs, int outputs, int level,
                         const std::vector<std::string>& taken = {});

// A file name for a box named `name`: Russian letters spelled in Latin ones, spaces as "_",
// nothing but a-z, 0-9, "_" and "-", at most 40 characters, never a name Windows keeps for a
// device, never hidden; "yashchik_<code>" when nothing of the name is left. Ends in ".vbox".
std::string BoxFileName(const std::string& name, const std::string& code);
// True for a name BoxFileName could give: a plain name in one folder, safe on Windows too.
bool IsSafeBoxFileName(const std::string& fileName);

// Why the chain so far cannot take `code` next (Russian), or empty: an unknown code, a
// teacher's box (the sandbox chains only built-in boxes), a box whose inputs do not match the
// previous box's outputs, or a chain already at its longest.
std::string ChainAppendProblem(const std::vector<std::string>& chain, const std::string& code);

// The typed task list: one task a line, inputs separated by ";" (spaces around them dropped);
// empty lines skipped. A line with a wrong number of inputs is a problem with its line.
std::vector<TaskInputs> ParseTaskList(const std::string& text, int inputs,
                                      std::vector<std::string>& problems);
std::string TaskListText(const std::vector<TaskInputs>& tasks, int inputs);

// Why the form cannot make a box yet: each reason in Russian. Empty when it can.
std::vector<std::string> MadeBoxProblems(const MadeBox& box);

// The .vbox text of the box (for RuleWay::Lua the text as typed). Call when MadeBoxProblems is
// empty; the maker's own records follow the table as comments, so that ReadMadeBox can open
// the form again.
std::string MadeBoxText(const MadeBox& box);

// A box file's text opened in the maker: the form as the maker wrote it, or, for any other text
// (and a maker's text edited by hand), RuleWay::Lua with the text as it is; `byMaker` says which.
struct OpenedBox {
  MadeBox box;
  bool byMaker = false;
};
OpenedBox ReadMadeBox(const std::string& text);

// The box loaded from `text` through the host (what "Попробовать" and the check run on), or
// nullptr with its problems (a Lua syntax error with its line).
std::shared_ptr<TeacherBox> TryMadeText(const std::string& text, const std::string& fileName,
                                        std::vector<BoxProblem>& problems);

// The answer of `box` to inputs typed in UTF-8, as the teacher reads it: the outputs joined by
// " | ", "не понимаю (вход 1)", "не могу (выход 2)", or the problem of the call.
std::string TryAnswer(TeacherBox& box, const TaskInputs& in);

// `count` tasks drawn by `box`, each with its answer: "кот → ток".
std::vector<std::string> TryTasks(TeacherBox& box, int count);

// The check of `check-box` on this text: "годен", or every problem with its line.
BoxCheck CheckMadeText(const std::string& text, const std::string& fileName);

// The line of the first problem with one (0 when none has): where the editor marks it.
int FirstProblemLine(const std::vector<BoxProblem>& problems);

// Where a box is saved.
std::filesystem::path ClassBoxFolder(const std::filesystem::path& classFolder);  // …/ящики
std::filesystem::path OwnBoxFolder(const std::filesystem::path& userDataDir);    // …/vornax/boxes

// The codes the *.vbox files of `folder` give literally (code = "11150"): for NextFreeCode.
std::vector<std::string> FolderBoxCodes(const std::filesystem::path& folder);

// Saving: into `folder` only, under `fileName` (IsSafeBoxFileName). Without `replace` an existing
// file is never overwritten: `existing` then says whose it is. A file of that folder holding
// another box with the same code is always refused (both would be left out at the next start).
struct SaveOutcome {
  SaveResult result;
  bool exists = false;  // the file is there and `replace` was not given
  std::string existing;  // Russian: "файл x.vbox уже есть (ящик 11150 «Перевёртыш»)"
};
SaveOutcome SaveMadeBox(const std::filesystem::path& folder, const std::string& fileName,
                        const std::string& code, const std::string& text, bool replace);

}  // namespace vornax
