// The teacher's own boxes: a box file (*.vbox, UTF-8) holds a few lines of Lua 5.4 returning
// one table {code, name, description, inputs, outputs, level, rule, tasks}. Each box runs in its
// own sandboxed Lua state inside the box host, a fenced process of its own (box_host.h): text
// chunks only, a whitelisted environment, an instruction budget and a memory cap per call, all
// boxes together within one ceiling, and a wall-clock deadline on every call after which the
// host is stopped. Plain C++, no Qt: the program, vornax-box, the tests and the fuzz target all
// reach the boxes through this header.
//
// Texts: inputs and outputs are Windows-1251 bytes, as everywhere in the engine; names,
// descriptions and problems are UTF-8 (they come from the file and go to the teacher's screen or
// terminal, never into a protocol).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boxes/runtime_boxes.h"
#include "teacherboxes/box_limits.h"
#include "teacherboxes/host_protocol.h"

namespace vornax {

// One problem with a box file, for the teacher. `line` is 0 when the problem has no line.
struct BoxProblem {
  std::filesystem::path file;
  int line = 0;
  std::string text;  // Russian, UTF-8

  // "file:line: text" (or "file: text").
  std::string Format() const;
};

// What one call of a box gave. On a failure of the box itself (an error in its rule, a limit, an
// output outside Windows-1251) `problem` says why and the outputs concerned are "не могу".
struct BoxReply {
  std::array<bool, 3> ne{};    // "не понимаю" on input k
  std::array<bool, 2> nmog{};  // "не могу" on output k
  std::array<std::string, 2> out;
  std::optional<BoxProblem> problem;
};

// One task of hypothesis checking drawn by a box.
struct BoxTask {
  std::array<std::string, 3> in;    // Windows-1251
  std::array<std::string, 3> lang;  // "Rus" / "Lat" for each input the box has
  std::optional<BoxProblem> problem;
};

// A loaded teacher's box. Any thread may call; calls of all boxes go to the host one at a time,
// and each blocks its caller at most its deadline (never call from the window's thread).
// Draws (tasks, and rules that call built-in boxes which draw) come from the calling thread's
// Random, which the call advances as a built-in generator would.
class TeacherBox : public RuntimeBox {
 public:
  ~TeacherBox() override;
  TeacherBox(const TeacherBox&) = delete;
  TeacherBox& operator=(const TeacherBox&) = delete;

  const std::string& Code() const override { return code_; }
  const std::string& Name() const override { return name_; }       // UTF-8
  const std::string& Description() const { return description_; }  // UTF-8
  const std::filesystem::path& File() const { return file_; }
  int Inputs() const { return inputs_; }
  int Outputs() const { return outputs_; }
  int Level() const { return level_; }
  // True when the tasks are a fixed list, false when a function draws them.
  bool ListedTasks() const;
  // The listed tasks (Windows-1251); empty for a tasks function.
  std::vector<std::array<std::string, 3>> Tasks() const;

  // Runs the rule on Windows-1251 inputs.
  BoxReply Call(const std::array<std::string, 3>& in,
                std::chrono::milliseconds deadline = kCheckCallDeadline);
  // Draws one task (from the calling thread's Random, for a function or a list).
  BoxTask DrawTask(std::chrono::milliseconds deadline = kCheckCallDeadline);

  // Why the box was left out of this session after kBoxStrikes stopped calls; empty while in.
  std::string OutOfSession() const;

  // RuntimeBox: the same through the flags of a built-in box.
  void Rule(bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1, bool& NmogOut2,
            std::string& Out1, std::string& Out2, const std::string& In1, const std::string& In2,
            const std::string& In3) override;
  void Test(std::string& In1, std::string& In2, std::string& In3, std::string& Lang1,
            std::string& Lang2, std::string& Lang3) override;

  struct State;  // the host's side

 private:
  // Sends `request` for this box (loading it again into a new host first when needed) and
  // returns the reply, the caller's Random advanced as the host left it; nullopt with `problem`
  // when the box is out of the session or the host failed (a stop counts as a strike).
  std::optional<HostReply> Ask(HostRequest request, std::chrono::milliseconds deadline,
                               BoxProblem& problem);
  friend std::shared_ptr<TeacherBox> LoadBoxText(const std::string&, const std::filesystem::path&,
                                                 std::vector<BoxProblem>&);
  TeacherBox();
  std::string code_, name_, description_;
  std::filesystem::path file_;
  int inputs_ = 0, outputs_ = 0, level_ = 0;
  std::unique_ptr<State> state_;
};

// Loads one box from the UTF-8 text of a file (`file` names it in problems). On any problem the
// box is refused (nullptr) and each problem is added to `problems`.
std::shared_ptr<TeacherBox> LoadBoxText(const std::string& text, const std::filesystem::path& file,
                                        std::vector<BoxProblem>& problems);
std::shared_ptr<TeacherBox> LoadBoxFile(const std::filesystem::path& file,
                                        std::vector<BoxProblem>& problems);

// The boxes of several folders and the problems met on the way.
struct LoadedBoxes {
  std::vector<std::shared_ptr<TeacherBox>> boxes;  // by code
  std::vector<BoxProblem> problems;
};

// Loads every *.vbox file directly in each folder (a missing folder is no problem) and checks
// each box on kDrawnTasksAtLoad drawn tasks (or all listed ones): a box whose tasks fail or
// whose rule draws at random is left out with its problems, so no student meets it. Two files
// with one code in the same folder are both refused, each problem naming the other file. The
// folders are in order of precedence: a box of an earlier folder hides a box with the same code
// in a later folder (the hidden one is reported as a problem of its file).
LoadedBoxes LoadBoxFolders(const std::vector<std::filesystem::path>& folders);

// The folders searched, in order: the class folder's "ящики" (when a class folder is given),
// the user's own folder (`userDataDir`/vornax/boxes; the program passes the generic data
// location, ~/.local/share), then the installed sample boxes `installedDir` (when not empty).
std::vector<std::filesystem::path> BoxFolders(
    const std::optional<std::filesystem::path>& classFolder,
    const std::filesystem::path& userDataDir, const std::filesystem::path& installedDir);

// The installed box folder: "boxes" next to the program in a build tree, else
// <prefix>/share/vornax/boxes for a program in <prefix>/bin. Empty when neither exists.
std::filesystem::path InstalledBoxFolder(const std::filesystem::path& programDir);

// Registers the loaded boxes in the box registry, replacing those registered before: from then
// on IsBoxCode, FindBox, RunRule, RunTest, judging, the selection list, the journal and the
// protocol reader accept their codes as those of built-in boxes. Any thread may look them up
// meanwhile (SetRuntimeBoxes).
void InstallTeacherBoxes(const LoadedBoxes& loaded);

// The installed teacher's box with this code; nullptr for a built-in code or none.
std::shared_ptr<TeacherBox> FindTeacherBox(const std::string& code);

// The verdict of a check: fit ("годен") when the file loads and every listed task (or
// kDrawnTasksChecked drawn ones) runs through the rule without a problem.
struct BoxCheck {
  std::filesystem::path file;
  std::string code;  // empty when the file did not load
  bool fit = false;
  int tasksRun = 0;
  std::vector<BoxProblem> problems;
  // What keeps a box from the students: its tasks fail (they would see an empty task), or its
  // rule draws at random (a protocol's re-check would disagree with what they saw). A rule that
  // fails on its tasks is still offered: the student sees "не могу".
  bool tasksFail = false, ruleDraws = false;
};
// Draws from a generator of its own (seeded by the box's code) and leaves the caller's as it
// was; `tasks` limits the drawn tasks (listed ones are all run); the whole check ends after
// kCheckDeadline with a problem.
BoxCheck CheckBox(TeacherBox& box, int tasks = kDrawnTasksChecked);
BoxCheck CheckBoxFile(const std::filesystem::path& file);

// "годен", or one problem per line.
std::string FormatCheck(const BoxCheck& check);

}  // namespace vornax
