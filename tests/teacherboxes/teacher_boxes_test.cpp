// The teacher's boxes: the sample files answer as their comments say, hostile files are refused
// or stopped with a clear reason, and a loaded box is reached through the registry exactly as a
// built-in one.
#include "teacherboxes/teacher_boxes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "box_util.h"
#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/random.h"
#include "boxes/registry.h"
#include "boxes/selection_list.h"
#include "machine.h"
#include "teacherboxes/box_host.h"
#include "teacherboxes/host_protocol.h"
#include "teacherboxes/lua_messages.h"
#include "workbench/journal.h"
#include "workbench/judge.h"

namespace vornax {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

// The folder of sample box files, named by VORNAX_SAMPLE_BOXES; the sample cases, the folder test,
// the registry fixture and both random tests all load from it, so a change to a sample file's
// code, tasks or answers shows up in several tests at once.
const fs::path kSamples = VORNAX_SAMPLE_BOXES;

// A fresh temporary folder, removed at the end; the working folder moves into it so that a box
// which managed to write a file would leave it there for the test to see.
class TempFolder : public test::TempFolder {
 public:
  // old_ is filled after the base has made the folder. The working folder moves only when a folder
  // was made, since an empty path() means creation failed and the test will skip.
  TempFolder() : test::TempFolder("vornax-boxes-"), old_(fs::current_path()) {
    if (!path().empty()) fs::current_path(path());
  }
  // This destructor runs before the base one that removes the folder, so the working folder has
  // already left it when it goes. The program is not left standing in a deleted folder.
  ~TempFolder() { fs::current_path(old_); }
  // Makes sub and any missing parents first, so a file can go into a nested folder such as "one"
  // or "boxes" in a single call. It writes in binary so the bytes of the text reach the file
  // unchanged, and it returns the full path for the loader.
  fs::path Write(const std::string& name, const std::string& text, const fs::path& sub = {}) {
    fs::create_directories(path() / sub);
    const fs::path file = path() / sub / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Every file and folder under the temporary folder, each relative to it and sorted, so the
  // result does not depend on the order the directory is walked in. A box that created "owned" in
  // the working folder would add an entry here.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(path()))
      names.push_back(fs::relative(e.path(), path()).string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  // The working folder from before the move, restored by the destructor.
  fs::path old_;
};

// Joins each problem's formatted text, one per line, for assertion messages. An empty list gives
// an empty string.
std::string Problems(const std::vector<BoxProblem>& problems) {
  std::string text;
  for (const auto& p : problems) text += p.Format() + "\n";
  return text;
}

// A one-input, one-output box around `rule` (Lua text of a function).
std::string OneToOne(const std::string& rule, const std::string& extra = "") {
  return "return {\n  code = \"11190\", name = \"Проба\", inputs = 1, outputs = 1, level = 1,\n"
         "  rule = " +
         rule + ",\n  tasks = { {\"кот\"} },\n" + extra + "}\n";
}

// --- the sample boxes ---------------------------------------------------------------------------

struct SampleCase {
  // The sample file's name inside kSamples.
  const char* file;
  // At most three inputs; they are passed through W one by one before the call.
  std::vector<std::string> in;  // UTF-8
  // Outputs and all refusal marks, compared as one value.
  test::Answer want;
};

// Each SampleCase below runs as its own test.
class SampleBoxes : public testing::TestWithParam<SampleCase> {};

// Loads one sample file, calls its rule once and compares both outputs and all five marks
// together. A wrong mark fails the case even when the outputs match.
TEST_P(SampleBoxes, AnswerAsTheirCommentsSay) {
  const SampleCase& c = GetParam();
  std::vector<BoxProblem> problems;
  auto box = LoadBoxFile(kSamples / c.file, problems);
  ASSERT_TRUE(box) << Problems(problems);
  // The call always takes three inputs; those the case does not give stay empty.
  std::array<std::string, 3> in;
  for (size_t k = 0; k < c.in.size(); ++k) in[k] = W(c.in[k]);
  const BoxReply r = box->Call(in);
  // The message after << is built only when the expectation fails, so Format is reached only when
  // a problem is present.
  EXPECT_FALSE(r.problem) << r.problem->Format();
  // Filled by position: the two outputs through U, then the three "не понимаю" marks and the two
  // "не могу" marks, in the order test::Answer declares them.
  const test::Answer got{U(r.out[0]), U(r.out[1]), r.ne[0], r.ne[1], r.ne[2], r.nmog[0], r.nmog[1]};
  EXPECT_EQ(got, c.want);
}

// Outputs only, with the marks left at their defaults. The second output defaults to empty for
// one-output boxes.
test::Answer Out(std::string a, std::string b = "") {
  return {std::move(a), std::move(b)};
}
// A refusal with empty outputs. Ne(false, true) marks only input 2, as in the «007» case, where
// the first input is fine.
test::Answer Ne(bool n1, bool n2 = false) {
  test::Answer a;
  a.ne1 = n1;
  a.ne2 = n2;
  return a;
}
// "Не могу" on output 1 and/or 2, with empty outputs.
test::Answer Nmog(bool m1, bool m2 = false) {
  test::Answer a;
  a.nm1 = m1;
  a.nm2 = m2;
  return a;
}

// Both answers and refusals for each sample: «Кот» is refused by slovar while «пёс» is not, so
// that box tells capitals apart. slozhenie refuses «007» on input 2 alone, and «1000000» + «1»
// gives "не могу" rather than a refusal of the input.
INSTANTIATE_TEST_SUITE_P(
    Samples, SampleBoxes,
    testing::Values(
        SampleCase{"perevyortysh.vbox", {"кот"}, Out("ток")},
        SampleCase{"perevyortysh.vbox", {"Ёжик"}, Out("кижЁ")},
        SampleCase{"perevyortysh.vbox", {""}, Ne(true)},
        SampleCase{"slovar.vbox", {"пёс"}, Out("dog")},
        SampleCase{"slovar.vbox", {"волк"}, Ne(true)}, SampleCase{"slovar.vbox", {"Кот"}, Ne(true)},
        SampleCase{"dvazhdy_sdvig.vbox", {"молоко"}, Out("комоло")},
        SampleCase{"dvazhdy_sdvig.vbox", {"я"}, Nmog(true)},
        SampleCase{"dvazhdy_sdvig.vbox", {""}, Ne(true)},
        SampleCase{"slozhenie.vbox", {"2", "3"}, Out("5")},
        SampleCase{"slozhenie.vbox", {"-5", "12"}, Out("7")},
        SampleCase{"slozhenie.vbox", {"семь", "3"}, Ne(true)},
        SampleCase{"slozhenie.vbox", {"3", "007"}, Ne(false, true)},
        SampleCase{"slozhenie.vbox", {"x", "y"}, Ne(true, true)},
        SampleCase{"slozhenie.vbox", {"1000000", "1"}, Nmog(true)},
        SampleCase{"kraya.vbox", {"мама"}, Out("М", "А")},
        SampleCase{"kraya.vbox", {"ёж"}, Out("Ё", "Ж")}, SampleCase{"kraya.vbox", {"я"}, Ne(true)},
        SampleCase{"shifr.vbox", {"яблоко"}, Out("авмплп")},
        SampleCase{"shifr.vbox", {"Ёж"}, Out("Жз")}, SampleCase{"shifr.vbox", {"cat"}, Ne(true)}));

// The sample folder must load with no problem, hold exactly six boxes, and each must pass its own
// check, running at least one task. Name and description must not be empty.
TEST(SampleFolder, EveryBoxIsFitAndTheSixKindsAreThere) {
  const LoadedBoxes loaded = LoadBoxFolders({kSamples});
  EXPECT_TRUE(loaded.problems.empty()) << Problems(loaded.problems);
  ASSERT_EQ(loaded.boxes.size(), 6u);
  int listed = 0, twoInputs = 0, twoOutputs = 0;
  for (const auto& box : loaded.boxes) {
    const BoxCheck check = CheckBox(*box);
    EXPECT_TRUE(check.fit) << FormatCheck(check);
    EXPECT_GT(check.tasksRun, 0) << box->Code();
    EXPECT_FALSE(box->Name().empty());
    EXPECT_FALSE(box->Description().empty());
    // Each bool adds 0 or 1 to its count.
    listed += box->ListedTasks();
    twoInputs += box->Inputs() == 2;
    twoOutputs += box->Outputs() == 2;
  }
  // The counts pin the samples' variety: five list their tasks, one box has two inputs and one has
  // two outputs. Adding or changing a sample file breaks these numbers.
  EXPECT_EQ(listed, 5);  // and one draws its tasks with a function
  EXPECT_EQ(twoInputs, 1);
  EXPECT_EQ(twoOutputs, 1);
}

// --- hostile and broken files -------------------------------------------------------------------

struct BadCase {
  // Used as the test's name suffix through the lambda at the end of the instantiation.
  const char* name;
  // The whole file text written as bad.vbox.
  std::string text;
  // Looked for in the formatted check and, for a box that loads, in the problem of its first call.
  const char* expect;  // in the check's problems
  // Whether LoadBoxFile must return a box; if it does, calling it must give "не могу" with the
  // same reason.
  bool loads;          // loaded, so the student meets it and sees "не могу"
  // Zero leaves the line unchecked.
  int line = 0;        // the line the problem names, when it has one
};

// Each BadCase below runs as its own test, named after the case.
class BadFiles : public testing::TestWithParam<BadCase> {};

// Writes the file into a temporary working folder, checks it, then loads it. The final listing
// works because relative writes from a rule, such as «owned», would land in that same folder.
TEST_P(BadFiles, AreRefusedOrStoppedWithAClearReasonAndWriteNothing) {
  const BadCase& c = GetParam();
  // This is the local TempFolder, which also moves the working folder, not test::TempFolder.
  TempFolder dir;
  // Without a folder the test cannot tell whether a box wrote anything, so it skips with the
  // reason given.
  if (dir.path().empty()) GTEST_SKIP() << dir.why();
  const fs::path file = dir.Write("bad.vbox", c.text);
  // The check must refuse the file whether or not it loads: a file that loads still fails when its
  // tasks run through the rule.
  const BoxCheck check = CheckBoxFile(file);
  EXPECT_FALSE(check.fit);
  ASSERT_FALSE(check.problems.empty());
  const std::string shown = FormatCheck(check);
  EXPECT_NE(shown.find(c.expect), std::string::npos) << shown;
  // The line is compared only for the first problem, as the one an editor would mark.
  if (c.line > 0) {
    EXPECT_EQ(check.problems[0].line, c.line) << shown;
  }

  std::vector<BoxProblem> problems;
  auto box = LoadBoxFile(file, problems);
  // Whether loading succeeds separates runtime failures, met by students as "не могу", from files
  // refused outright.
  EXPECT_EQ(box != nullptr, c.loads) << Problems(problems);
  // Only boxes that loaded are called: the first call must be stopped with empty output and the
  // expected reason.
  if (box) {
    const BoxReply r = box->Call({W("кот"), "", ""});
    EXPECT_TRUE(r.nmog[0]);
    EXPECT_TRUE(r.out[0].empty());
    ASSERT_TRUE(r.problem);
    EXPECT_NE(r.problem->Format().find(c.expect), std::string::npos) << r.problem->Format();
    // The box stays usable: the next call is stopped the same way, not left half-run.
    EXPECT_TRUE(box->Call({W("кот"), "", ""}).nmog[0]);
  }
  // The only entry left is the file the test wrote, so no hostile rule managed to create a file in
  // the working folder.
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"bad.vbox"});
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, BadFiles,
    testing::Values(
        BadCase{"endless_loop", OneToOne("function(a) while true do end end"), "слишком долго",
                true, 3},
        BadCase{"loop_hidden_in_pcall",
                OneToOne("function(a) while true do pcall(function() while true do end end) end "
                         "end"),
                "слишком долго", true},
        BadCase{"endless_recursion",
                OneToOne("function(a) local function f(n) return 1 + f(n) end return f(1) end"),
                "памяти", true},
        BadCase{"loop_in_a_metamethod",
                OneToOne("function(a) return tostring(setmetatable({}, {__tostring = function() "
                         "while true do end end})) end"),
                "слишком долго", true},
        BadCase{"recursion_through_c",
                OneToOne("function(a) local function g(s) return (s:gsub('.', g)) end return g(a) "
                         "end"),
                "переполнение стека", true},
        BadCase{"endless_allocation",
                OneToOne("function(a) local t = {} while true do t[#t + 1] = a .. #t end end"),
                "памяти", true},
        BadCase{"doubling_text", OneToOne("function(a) while true do a = a .. a end end"), "памяти",
                true},
        BadCase{"os_execute", OneToOne("function(a) os.execute('touch owned') return a end"),
                "«os» недоступно", true, 3},
        BadCase{"io_open",
                OneToOne("function(a) local f = io.open('owned', 'w') f:write(a) return a end"),
                "«io» недоступно", true},
        BadCase{"require", OneToOne("function(a) require('os') return a end"),
                "«require» недоступно", true},
        BadCase{"load_binary_chunk",
                OneToOne("function(a) return load('\\27Lua\\84\\0', 'x', 'b')() end"),
                "«load» недоступно", true},
        BadCase{"string_dump", OneToOne("function(a) return string.dump(function() end) end"),
                "«string.dump» недоступно", true},
        BadCase{"dump_as_method", OneToOne("function(a) return a:dump() end"),
                "«string.dump» недоступно", true},
        BadCase{"dump_through_metatable",
                OneToOne("function(a) return getmetatable('').__index.dump end"),
                "попытка взять поле у nil", true},
        BadCase{"setmetatable_on_text",
                OneToOne("function(a) setmetatable('', {__index = {}}) return a end"),
                "нужно table, а дано string", true},
        BadCase{"finaliser",
                OneToOne("function(a) setmetatable({}, {__gc = function() end}) return a end"),
                "__gc", true},
        BadCase{"math_random", OneToOne("function(a) return tostring(math.random(3)) end"),
                "«math.random» недоступно", true},
        BadCase{"empty_rep_forever",
                OneToOne("function(a) return string.rep('', 1e15) .. 1 .. "
                         "string.rep('ab', 1e9) end"),
                "string.rep", true},
        BadCase{"pattern_bomb",
                OneToOne("function(a) return tostring(string.find(string.rep('a', 5000), "
                         "string.rep('a*', 20) .. 'b')) end"),
                "повторами", true},
        BadCase{"huge_move", OneToOne("function(a) table.move({}, 1, 1e15, 2) return a end"),
                "table.move", true},
        BadCase{"error_with_line",
                "return {\n  code = \"11190\", name = \"Проба\",\n"
                "  inputs = 1, outputs = 1, level = 1,\n"
                "  rule = function(a)\n    error('сломано')\n  end,\n"
                "  tasks = { {\"кот\"} },\n}\n",
                "сломано", true, 5},
        BadCase{"output_outside_cp1251", OneToOne("function(a) return a .. '☃' end"),
                "Windows-1251", true},
        BadCase{"output_not_text", OneToOne("function(a) return {} end"), "не текст", true},
        BadCase{"no_output", OneToOne("function(a) end"), "не вернуло", true},
        BadCase{"syntax_error", "return {\n  code = \"11190\",\n  rule = function(a) return a +\n",
                "файл обрывается", false, 4},
        BadCase{"syntax_error_mid", "return {\n  code = = \"11190\",\n}\n",
                "непонятный знак рядом с «=»", false, 2},
        BadCase{"binary_chunk_file", std::string("\x1bLua\x54\x00\x19\x93\r\n\x1a\n", 12),
                "а не байт-код", false},
        BadCase{"loop_while_loading", "while true do end", "слишком долго", false, 1},
        BadCase{"memory_while_loading", "local s = 'x' while true do s = s .. s end", "памяти",
                false},
        BadCase{"returns_no_table", "return 42", "вернуть таблицу", false},
        BadCase{"number_under_50",
                "return { code = \"11120\", name = \"Н\", inputs = 1, outputs = 1, level = 1,\n"
                "  rule = reverse, tasks = {{\"кот\"}} }",
                "от 50 до 99", false, 1},
        BadCase{"code_against_shape",
                "return {\n code = \"21150\",\n name = \"Н\", inputs = 1, outputs = 1, level = 1,\n"
                "  rule = reverse, tasks = {{\"кот\"}} }",
                "первые три цифры", false, 2},
        BadCase{"code_not_digits",
                "return { code = \"1115x\", name = \"Н\", inputs = 1, outputs = 1, level = 1,\n"
                "  rule = reverse, tasks = {{\"кот\"}} }",
                "пяти цифр", false},
        BadCase{"chain_shapes_do_not_fit", OneToOne("chain(\"11107\", \"21101\")"), "не стыкуются",
                false, 3},
        BadCase{"chain_against_the_box",
                "return { code = \"21190\", name = \"Н\", inputs = 2, outputs = 1, level = 1,\n"
                "  rule = chain(\"11107\", \"11203\"), tasks = {{\"кот\", \"пёс\"}} }",
                "у цепочки 1 вход", false},
        BadCase{"chain_of_unknown_box", OneToOne("chain(\"11199\")"), "нет встроенного ящика",
                false},
        BadCase{"task_of_wrong_size",
                "return { code = \"11190\", name = \"Н\", inputs = 1, outputs = 1, level = 1,\n"
                "  rule = reverse, tasks = {{\"кот\", \"пёс\"}} }",
                "2 входа, а у ящика 1 вход", false},
        BadCase{"task_outside_cp1251",
                "return { code = \"11190\", name = \"Н\", inputs = 1, outputs = 1, level = 1,\n"
                "  rule = reverse, tasks = {{\"☃\"}} }",
                "Windows-1251", false},
        // Loops and costly calls the instruction count does not see: the host is stopped at
        // the deadline and the box answers "не могу".
        BadCase{"endless_error_handler",
                OneToOne("function(a) xpcall(error, function() while true do end end) return a "
                         "end"),
                "не ответил", true},
        BadCase{"costly_library_call_in_a_loop",
                OneToOne("function(a) local s = string.rep('ю', 1000000) local n = 0 "
                         "for i = 1, 1000000 do n = n + utf8.len(s) end return a end"),
                "не ответил", true},
        BadCase{"balanced_pattern_on_a_long_text",
                OneToOne("function(a) return tostring(string.rep('(', 1000000):find('%b()')) end"),
                "не ответил", true},
        BadCase{"endless_error_handler_while_loading",
                "xpcall(error, function() while true do end end)\n" + OneToOne("reverse"),
                "не ответил", false},
        BadCase{"random_in_the_rule", OneToOne("function(a) return a .. random(3) end"),
                "в правиле случайности нет", true},
        BadCase{"no_tasks",
                "return { code = \"11190\", name = \"Н\", inputs = 1, outputs = 1, level = 1,\n"
                "  rule = reverse }",
                "нет заданий", false}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The test's name suffix.
struct TasksCase {
  // Placed after "tasks = " in a two-input box whose rule joins its two inputs.
  const char* name;
  // Looked for in both the drawn task's problem and the check.
  const char* tasks;  // Lua: the tasks function of a two-input box
  // A part of the reason, not the whole text.
  const char* expect;
};

// Each TasksCase below runs as its own test.
class BadTasks : public testing::TestWithParam<TasksCase> {};

// A tasks function that fails gives the student an empty task, and the check says why.
TEST_P(BadTasks, GiveAnEmptyTaskAndTheCheckSaysWhy) {
  const TasksCase& c = GetParam();
  TempFolder dir;
  if (dir.path().empty()) GTEST_SKIP() << dir.why();
  // The file is one Lua return statement: fixed code 21190, two inputs, a rule joining a and b,
  // and the case's tasks text spliced in last.
  const fs::path file = dir.Write(
      "t.vbox", std::string("return { code = \"21190\", name = \"Н\", inputs = 2, outputs = 1,\n"
                            "  level = 1, rule = function(a, b) return a .. b end,\n"
                            "  tasks = ") +
                    c.tasks + " }");
  std::vector<BoxProblem> problems;
  auto box = LoadBoxFile(file, problems);
  ASSERT_TRUE(box) << Problems(problems);
  const BoxTask task = box->DrawTask();
  ASSERT_TRUE(task.problem);
  EXPECT_NE(task.problem->text.find(c.expect), std::string::npos) << task.problem->text;
  // Even the inputs a failing function might have returned in part are dropped, not handed to the
  // student.
  EXPECT_EQ(task.in, (std::array<std::string, 3>{}));
  const BoxCheck check = CheckBoxFile(file);
  EXPECT_FALSE(check.fit);
  EXPECT_NE(FormatCheck(check).find(c.expect), std::string::npos) << FormatCheck(check);
}

// too_few returns one value for two inputs and table_too_long three. refuses calls ne_ponimayu
// outside a rule, which is accepted only inside one; outside_cp1251 returns a letter Windows-1251
// cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Functions, BadTasks,
    testing::Values(
        TasksCase{"too_few", "function() return \"один\" end", "1 вход, а у ящика 2 входа"},
        TasksCase{"table_too_long", "function() return {\"а\", \"б\", \"в\"} end",
                  "3 входа, а у ящика 2 входа"},
        TasksCase{"loops", "function() while true do end end",
                  "функция tasks работает слишком долго"},
        TasksCase{"errors", "function() return nil .. 1 end", "склейка (..) с nil"},
        TasksCase{"refuses", "function() ne_ponimayu(1) end", "только внутри правила"},
        TasksCase{"outside_cp1251", "function() return \"☃\", \"б\" end", "Windows-1251"}),
    [](const testing::TestParamInfo<TasksCase>& info) { return std::string(info.param.name); });

// --- the helpers --------------------------------------------------------------------------------

struct HelperCase {
  // The expression is wrapped in tostring, so nil, numbers and booleans all come back as text:
  // number("007") gives «nil».
  const char* expr;  // Lua, with the input in `a`
  // Passed through W as input 1.
  const char* in;
  // Compared after U.
  const char* want;
};

// Each HelperCase below runs as its own test.
class Helpers : public testing::TestWithParam<HelperCase> {};

// Loads a box whose rule returns tostring(expr) and compares output 1 with want, so each case
// tests one helper against one input.
TEST_P(Helpers, KnowRussianLetters) {
  const HelperCase& c = GetParam();
  std::vector<BoxProblem> problems;
  // Loaded from text, not from a file; the name only labels problems.
  auto box = LoadBoxText(OneToOne(std::string("function(a) return tostring(") + c.expr + ") end"),
                         "helper.vbox", problems);
  ASSERT_TRUE(box) << Problems(problems);
  const BoxReply r = box->Call({W(c.in), "", ""});
  ASSERT_FALSE(r.problem) << r.problem->Format();
  EXPECT_EQ(U(r.out[0]), c.want) << c.expr;
}

// length counts letters (4 for «ёжик») while #a counts bytes (8), so the rule sees each of those
// letters as two bytes. number takes «+7» but refuses leading zeros, «-0», trailing letters and
// numbers too long. sub clamps 0..100 to the whole text and gives empty when start passes end.
// string.rep('', 1e15) is allowed alone, unlike the hostile case where it is joined with a costly
// repeat.
INSTANTIATE_TEST_SUITE_P(
    Letters, Helpers,
    testing::Values(
        HelperCase{"reverse(a)", "Ёлка 1", "1 аклЁ"},
        HelperCase{"upper(a)", "ёжик и Yak", "ЁЖИК И YAK"},
        HelperCase{"lower(a)", "ПРИВЕТ, World Ё", "привет, world ё"},
        HelperCase{"length(a)", "ёжик", "4"}, HelperCase{"#a", "ёжик", "8"},
        HelperCase{"sub(a, 2, 4)", "привет", "рив"}, HelperCase{"sub(a, -2)", "привет", "ет"},
        HelperCase{"sub(a, 5, 2)", "привет", ""}, HelperCase{"sub(a, 0, 100)", "кот", "кот"},
        HelperCase{"number(a)", "-120", "-120"}, HelperCase{"number(a)", "+7", "7"},
        HelperCase{"number(a)", "007", "nil"}, HelperCase{"number(a)", "-0", "nil"},
        HelperCase{"number(a)", "7a", "nil"}, HelperCase{"number(a)", "1234567890123456789", "nil"},
        HelperCase{"box('11107', a)", "абвг", "габв"}, HelperCase{"a:upper()", "Yak", "YAK"},
        HelperCase{"(pcall(error, 'x'))", "", "false"},
        HelperCase{"select(2, xpcall(error, function(m) return 'поймано' end, 'x'))", "",
                   "поймано"},
        HelperCase{"getmetatable(setmetatable({}, {__metatable = 'закрыто'}))", "", "закрыто"},
        HelperCase{"string.rep('', 1e15)", "", ""}, HelperCase{"utf8.len(a)", "ёж", "2"}));

// A built-in box's refusal called through box() is the caller's refusal.
TEST(Helpers, RefusalsOfACalledBoxBecomeTheCallers) {
  // box('11107', a) calls a built-in box from inside the rule; its marks must pass straight to
  // this box's reply.
  std::vector<BoxProblem> problems;
  auto box = LoadBoxText(OneToOne("function(a) return box('11107', a) end"), "b.vbox", problems);
  ASSERT_TRUE(box) << Problems(problems);
  // An empty input makes 11107 refuse input 1; the caller's reply shows the same refusal and no
  // problem, as if the rule itself had refused.
  const BoxReply empty = box->Call({"", "", ""});
  EXPECT_TRUE(empty.ne[0]);
  EXPECT_FALSE(empty.problem);
  // A one-letter word makes 11107 answer "не могу"; the caller shows "не могу" without a refusal
  // of its input.
  const BoxReply one = box->Call({W("я"), "", ""});
  EXPECT_TRUE(one.nmog[0]);
  EXPECT_FALSE(one.ne[0]);
  EXPECT_FALSE(one.problem);
}

// Tasks drawn by a teacher's generator must follow SeedRandom: the same seed gives the same twenty
// words, and a different seed gives a different list.
TEST(Helpers, RandomDrawsFollowTheProgramsSeed) {
  std::vector<BoxProblem> problems;
  auto box = LoadBoxFile(kSamples / "shifr.vbox", problems);
  ASSERT_TRUE(box) << Problems(problems);
  // Reseeds on each call, so each list of 20 first-input tasks starts from the same point for its
  // seed.
  auto draw = [&](uint32_t seed) {
    SeedRandom(seed);
    std::vector<std::string> tasks;
    for (int i = 0; i < 20; ++i) tasks.push_back(box->DrawTask().in[0]);
    return tasks;
  };
  const auto first = draw(77);
  EXPECT_EQ(draw(77), first);
  EXPECT_NE(draw(78), first);
  for (const std::string& t : first) {
    EXPECT_FALSE(t.empty());
    // Each drawn word given back to the same box must not be refused, so the generator only draws
    // words its own rule understands.
    EXPECT_FALSE(box->Call({t, "", ""}).ne[0]) << U(t);  // every drawn word is understood
  }
}

// --- folders and the registry -------------------------------------------------------------------

TEST(Folders, DuplicateCodesInOneFolderAreBothRefusedAndEarlierFoldersWin) {
  // a and b share code 11190 in folder one, so both are refused, each naming the other; c, the
  // same text in folder two, is alone there and loads. In the second load folder zero comes first,
  // so its d.vbox takes the code and c.vbox is refused as taken.
  TempFolder dir;
  if (dir.path().empty()) GTEST_SKIP() << dir.why();
  // Different rules with one code, since OneToOne fixes the code at 11190.
  const std::string a = OneToOne("reverse"), b = OneToOne("upper");
  dir.Write("a.vbox", a, "one");
  dir.Write("b.vbox", b, "one");
  dir.Write("c.vbox", a, "two");  // the same code, a folder later: hidden by nothing, loads
  const LoadedBoxes both = LoadBoxFolders({dir.path() / "one", dir.path() / "two"});
  ASSERT_EQ(both.boxes.size(), 1u);
  // The box that loaded is the one from folder two.
  EXPECT_EQ(both.boxes[0]->File(), dir.path() / "two" / "c.vbox");
  const std::string text = Problems(both.problems);
  EXPECT_NE(text.find("a.vbox: код 11190 есть и у " + (dir.path() / "one" / "b.vbox").string()),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("b.vbox: код 11190 есть и у " + (dir.path() / "one" / "a.vbox").string()),
            std::string::npos)
      << text;

  // zero is passed ahead of two, so its box claims the code first.
  dir.Write("d.vbox", OneToOne("lower"), "zero");
  const LoadedBoxes first = LoadBoxFolders({dir.path() / "zero", dir.path() / "two"});
  ASSERT_EQ(first.boxes.size(), 1u);
  EXPECT_EQ(first.boxes[0]->File(), dir.path() / "zero" / "d.vbox");
  ASSERT_EQ(first.problems.size(), 1u);
  // Only the later folder's file is refused; d.vbox itself loads without a problem.
  EXPECT_EQ(first.problems[0].file, dir.path() / "two" / "c.vbox");
  EXPECT_NE(first.problems[0].text.find("уже занят"), std::string::npos);
}

TEST(Folders, AreSearchedClassUserInstalled) {
  // The class folder gets the subfolder «ящики», the user's data folder gets vornax/boxes, and the
  // installed folder is taken as given, in that search order.
  const auto folders =
      BoxFolders(fs::path("/class"), "/home/u/.local/share", "/usr/share/vornax/boxes");
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0], fs::path("/class") / fs::path(std::u8string(u8"ящики")));
  EXPECT_EQ(folders[1], fs::path("/home/u/.local/share/vornax/boxes"));
  EXPECT_EQ(folders[2], fs::path("/usr/share/vornax/boxes"));
  // With no class folder and an empty installed path only one folder is left.
  EXPECT_EQ(BoxFolders(std::nullopt, "/d", "").size(), 1u);
}

// Installs the samples into the global registry before each test and empties it after, so no
// teacher box leaks into later tests that expect the built-in catalogue.
class Registered : public testing::Test {
 protected:
  void SetUp() override {
    loaded_ = LoadBoxFolders({kSamples});
    InstallTeacherBoxes(loaded_);
  }
  void TearDown() override { InstallTeacherBoxes({}); }
  // Kept for the whole test, since the registry is handed the boxes loaded here.
  LoadedBoxes loaded_;
};

// Codes of the samples become box codes; 11160 is of the teacher's form but not installed, so it
// is refused. 11101 is a built-in code, not a teacher box. Rules and tests are reached by name,
// "DoAlg" or "DoTest" followed by the code, just as built-in ones are.
TEST_F(Registered, ACodeIsReachedAsABuiltInOne) {
  EXPECT_TRUE(IsBoxCode("11150"));
  EXPECT_TRUE(IsBoxCode("21150"));
  EXPECT_FALSE(IsBoxCode("11151x"));
  EXPECT_FALSE(IsBoxCode("11160"));
  ASSERT_TRUE(FindTeacherBox("11150"));
  EXPECT_EQ(FindTeacherBox("11150")->Name(), "Перевёртыш");
  EXPECT_FALSE(FindTeacherBox("11101"));

  // RunRule writes its three refusal marks, two "не могу" marks and two outputs through these
  // references.
  bool ne[3] = {}, nm[2] = {};
  std::string out[2];
  // The two-input sample answers «42» for «40» and «2».
  RunRule("DoAlg21150", ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], "40", "2", "");
  EXPECT_EQ(out[0], "42");
  // The two-output sample gives the first and last letters of «кот» in capitals, checked here
  // joined as «КТ».
  RunRule("DoAlg12150", ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], W("кот"), "", "");
  EXPECT_EQ(U(out[0]) + U(out[1]), "КТ");

  std::string in[3], lang[3];
  // Fills up to three task inputs and the language of each; a teacher box's first input is Russian
  // text.
  RunTest("DoTest11150", in[0], in[1], in[2], lang[0], lang[1], lang[2]);
  EXPECT_FALSE(in[0].empty());
  EXPECT_EQ(lang[0], "Rus");

  // Judging: the answer of the rule is right, another is wrong; a refusal marked is right.
  EXPECT_TRUE(JudgeAttempt("11150", {W("кот"), "", ""}, {W("ТОК"), ""}, {}).out1);
  // The input itself given back is judged wrong for output 1. Just above, «ТОК» counts as right
  // though the box answers «ток».
  EXPECT_FALSE(JudgeAttempt("11150", {W("кот"), "", ""}, {W("кот"), ""}, {}).out1);
  Marks ne1;
  ne1.ne1 = true;
  // An empty input with ne1 marked counts as right, since this box refuses empty input.
  EXPECT_TRUE(JudgeAttempt("11150", {"", "", ""}, {"", ""}, ne1).out1);
  // Both outputs of the two-output box are judged separately, and both must be right.
  const Verdicts two = JudgeAttempt("12150", {W("мама"), "", ""}, {W("м"), W("а")}, {});
  EXPECT_TRUE(two.out1 && two.out2);
}

// For group 111 the built-in boxes come first, then the two teacher boxes of that shape and level
// in code order.
TEST_F(Registered, TheSelectionListPutsThemAfterTheBuiltInBoxesOfTheirGroup) {
  const auto codes = SelectionList(1, 1, 1);
  const int builtIn = GroupSize("111");
  // Exactly two samples have one input, one output and level 1.
  ASSERT_EQ(codes.size(), static_cast<size_t>(builtIn) + 2);
  EXPECT_EQ(codes[builtIn], "11150");
  EXPECT_EQ(codes[builtIn + 1], "11151");
  // None of the leading entries may be a runtime box.
  for (int i = 0; i < builtIn; ++i) EXPECT_FALSE(FindBox(codes[i])->runtime);
  EXPECT_EQ(SelectionList(1, 1, 3).back(), "11350");
  // No sample has three inputs, so group 311 is the built-ins alone.
  EXPECT_EQ(SelectionList(3, 1, 1).size(), static_cast<size_t>(GroupSize("311")));

  // A random pick reaches the added boxes too, and only boxes of the level drawn.
  SeedRandom(1);
  std::set<std::string> drawn;
  // kRandomCount for both counts asks for a random shape. 3000 draws make reaching each of the
  // four sample codes all but certain, and each drawn code must still be a level-1 box.
  for (int i = 0; i < 3000; ++i) drawn.insert(SelectionList(kRandomCount, kRandomCount, 1)[0]);
  for (const char* code : {"11150", "11151", "21150", "12150"})
    EXPECT_TRUE(drawn.count(code)) << code;
  for (const auto& c : drawn) {
    EXPECT_TRUE(IsBoxCode(c)) << c;
    EXPECT_EQ(Level(c), 1) << c;
  }
}

// Uninstalling inside the test still leaves TearDown to uninstall again.
TEST_F(Registered, WithoutThemTheCatalogueIsAsBuilt) {
  InstallTeacherBoxes({});
  EXPECT_FALSE(IsBoxCode("11150"));
  // Removing the teacher boxes brings group 111 back to its built-in size.
  EXPECT_EQ(SelectionList(1, 1, 1).size(), static_cast<size_t>(GroupSize("111")));
  bool ne[3] = {true, false, false}, nm[2] = {};
  std::string out[2] = {"x", "y"};
  // An unknown rule name runs nothing: the marks keep what was passed, but the output is cleared
  // from «x».
  RunRule("DoAlg11150", ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], "a", "", "");
  EXPECT_TRUE(ne[0]);  // no rule ran: the flags stay as passed
  EXPECT_TRUE(out[0].empty());
}

// A session with a teacher's box that died is recovered even before the boxes are loaded again:
// the journal reader takes a code of the teacher's form; any other unknown code stays refused.
TEST(Journal, KeepsASessionOfATeachersBoxBeforeTheBoxesAreLoaded) {
  // The registry is emptied first, so only the journal reader's own rule about the code's form
  // decides.
  InstallTeacherBoxes({});
  struct Case {
    const char* code;
    JournalContents::Status status;
  };
  // 11150 and 32199 are of the teacher's form and accepted while no box is loaded. 11149 has a
  // number under 50, and 41150 a shape with four inputs; both are refused.
  for (const Case& c : {Case{"11150", JournalContents::Status::Journal},
                        Case{"32199", JournalContents::Status::Journal},
                        Case{"11149", JournalContents::Status::NotAJournal},
                        Case{"41150", JournalContents::Status::NotAJournal}}) {
    // A fresh folder each case, so no journal is read from an earlier case.
    TempFolder dir;
    if (dir.path().empty()) GTEST_SKIP() << dir.why();
    fs::path file;
    {
      // Inside the block, so the journal's life ends before its file is read back.
      AttemptJournal journal(dir.path(), 4242, nullptr);
      journal.SessionStarted(c.code);
      // One value per input and output of the code, so the row fits the shape the code names.
      std::vector<std::string> row(InputCount(c.code) + OutputCount(c.code), W("кот"));
      journal.AttemptRecorded(ProtocolKind::Testing, row);
      file = journal.Path();
    }
    std::ifstream in(file, std::ios::binary);
    // The whole file as raw bytes, read to its end.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const JournalContents read = ReadJournal(bytes);
    // The message shows the code and the reader's reason when the status is not the one expected.
    EXPECT_EQ(read.status, c.status) << c.code << ": " << read.problem;
    if (c.status == JournalContents::Status::Journal) {
      // An accepted journal must carry its code back unchanged.
      EXPECT_EQ(read.code, c.code);
    }
  }
}

// Runtime boxes whose codes break the teacher's form are dropped by SetRuntimeBoxes. Here that is
// a built-in code, four inputs, or a code of four characters; of the five, only 11199 remains,
// once.
TEST(Registry, RefusesRuntimeCodesThatAreNotOfTheirForm) {
  // A minimal runtime box whose rule writes its own code to output 1, so a call can show whether
  // it or a built-in ran.
  struct Fake : RuntimeBox {
    explicit Fake(std::string c) : code(std::move(c)) {}
    const std::string& Code() const override { return code; }
    const std::string& Name() const override { return code; }
    void Rule(bool&, bool&, bool&, bool&, bool&, std::string& o1, std::string&, const std::string&,
              const std::string&, const std::string&) override {
      o1 = code;
    }
    void Test(std::string&, std::string&, std::string&, std::string&, std::string&,
              std::string&) override {}
    std::string code;
  };
  SetRuntimeBoxes({std::make_shared<Fake>("11101"), std::make_shared<Fake>("41150"),
                   std::make_shared<Fake>("11199"), std::make_shared<Fake>("1115"),
                   std::make_shared<Fake>("11199")});
  // 11199 was given twice but is listed once.
  EXPECT_EQ(RuntimeCodes(), std::vector<std::string>{"11199"});
  // The built-in entry keeps 11101 though a runtime box claimed it.
  EXPECT_FALSE(FindBox("11101")->runtime);  // a built-in code is never taken over
  bool ne[3] = {}, nm[2] = {};
  std::string out[2];
  // The built-in rule runs: «abc» gives «a», not the fake's «11101».
  RunRule("DoAlg11101", ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], "abc", "", "");
  EXPECT_EQ(out[0], "a");
  // Empties the runtime boxes so later tests start without them.
  SetRuntimeBoxes({});
}

// --- the box host: the fence, its restarts, the ceiling of all boxes ---------------------------

// A field of /proc/PID/status ("Seccomp", "VmHWM"…), as its text.
std::string Status(pid_t pid, const std::string& field) {
  // Looks for the line starting "field:" and returns what follows after any spaces or tabs, so
  // "VmHWM:\t 61234 kB" gives «61234 kB». A missing field, or a file that cannot be read, gives an
  // empty string.
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      // npos means the line has only the name, which also gives an empty string.
      const std::size_t at = line.find_first_not_of(" \t", field.size() + 1);
      return at == std::string::npos ? std::string() : line.substr(at);
    }
  return {};
}

// Uses EXPECT, not ASSERT, because it returns a value; callers then ASSERT on the pointer.
std::shared_ptr<TeacherBox> Load(const std::string& text, const std::string& name = "b.vbox") {
  std::vector<BoxProblem> problems;
  auto box = LoadBoxText(text, name, problems);
  EXPECT_TRUE(box) << Problems(problems);
  return box;
}

// The boxes run in a separate host process. It must be under a seccomp filter with no new
// privileges, carry the address-space and CPU limits in its /proc limits, and hold exactly one
// open descriptor.
TEST(Host, RunsBehindASyscallFilterWithoutNewPrivilegesAndWithinItsLimits) {
  auto box = Load(OneToOne("reverse"));
  ASSERT_TRUE(box);
  const pid_t pid = BoxHost::Shared().Pid();
  ASSERT_GT(pid, 0);
  EXPECT_NE(pid, getpid());
  // Seccomp mode 2 in /proc status is filter mode.
  EXPECT_EQ(Status(pid, "Seccomp"), "2");  // a filter, not merely strict mode off
  EXPECT_EQ(Status(pid, "NoNewPrivs"), "1");
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  const std::string all((std::istreambuf_iterator<char>(limits)), {});
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)  // (their shadow memory)
  // The limit value must appear in the limits file.
  EXPECT_NE(all.find(std::to_string(kHostAddressSpace)), std::string::npos) << all;
#endif
  EXPECT_NE(all.find(std::to_string(kHostCpuSeconds)), std::string::npos) << all;
  // The host has no descriptor but its pipe.
  int open = 0;
  // Counts the entries of the host's /proc fd folder.
  for ([[maybe_unused]] const auto& e :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
    ++open;
  // One descriptor left: its pipe, as the comment above says.
  EXPECT_EQ(open, 1);
}

// An error handler that loops is not seen by the instruction count, so only the deadline stops it.
// The host is then replaced, and the other box is loaded into the new host and answers as before.
TEST(Host, AStoppedHostIsStartedAgainAndTheOtherBoxesAnswerAsBefore) {
  auto good = Load(OneToOne("reverse"), "good.vbox");
  auto bad =
      Load(OneToOne("function(a) xpcall(error, function() while true do end end) return a end"),
           "bad.vbox");
  ASSERT_TRUE(good && bad);
  const pid_t first = BoxHost::Shared().Pid();
  // A 300 ms deadline for this call; the reason quotes it.
  const BoxReply stopped = bad->Call({W("кот"), "", ""}, std::chrono::milliseconds(300));
  EXPECT_TRUE(stopped.nmog[0]);
  ASSERT_TRUE(stopped.problem);
  EXPECT_NE(stopped.problem->text.find("не ответил за 300 мс"), std::string::npos);
  const BoxReply after = good->Call({W("кот"), "", ""});
  EXPECT_FALSE(after.problem) << after.problem->Format();
  EXPECT_EQ(after.out[0], W("ток"));
  // A new process id shows the stopped host was not reused.
  EXPECT_NE(BoxHost::Shared().Pid(), first);  // a new host, the good box loaded into it again
}

// A costly library call in a loop can only be stopped at the deadline. After kBoxStrikes such
// stops the box is left out: OutOfSession gives a reason, and later calls give "не могу" without
// running.
TEST(Host, ABoxStoppedThreeTimesIsLeftOutOfTheSession) {
  auto bad = Load(
      OneToOne("function(a) local s = string.rep('ю', 1e6) while true do utf8.len(s) end end"));
  ASSERT_TRUE(bad);
  for (int i = 0; i < kBoxStrikes; ++i) {
    // OutOfSession stays empty until the last strike.
    EXPECT_TRUE(bad->OutOfSession().empty());
    EXPECT_TRUE(bad->Call({W("кот"), "", ""}, std::chrono::milliseconds(200)).nmog[0]);
  }
  EXPECT_NE(bad->OutOfSession().find("исключён"), std::string::npos);
  const BoxReply out = bad->Call({W("кот"), "", ""});
  EXPECT_TRUE(out.nmog[0]);
  ASSERT_TRUE(out.problem);
  EXPECT_NE(out.problem->text.find("исключён"), std::string::npos);
  // A box left out draws an empty task unless its tasks are a list.
  EXPECT_TRUE(bad->DrawTask().in[0].empty() || bad->ListedTasks());
}

// Forty files that each keep 2 MB: those that fit load, the rest are left out saying why, and
// the host stays within its ceiling however many there are.
TEST(Host, AllBoxesTogetherStayUnderOneCeiling) {
  // Forty files, coded 11150 to 11189. Each keeps sixteen texts of 65536 «ж», two bytes each, so
  // 16 × 131072 = 2 MiB a box, and together they are far over the shared ceiling.
  TempFolder dir;
  if (dir.path().empty()) GTEST_SKIP() << dir.why();
  for (int i = 0; i < 40; ++i)
    dir.Write("big" + std::to_string(i) + ".vbox",
              "local keep = {} for i = 1, 16 do keep[i] = string.rep('ж', 65536) .. i end\n"
              "return { code = \"111" +
                  std::to_string(50 + i) +
                  "\", name = \"Большой\", inputs = 1, outputs = 1, level = 1,\n"
                  "  rule = function(a) return a .. #keep[1] end, tasks = { {\"кот\"} } }\n");
  const LoadedBoxes loaded = LoadBoxFolders({dir.path()});
  // 2u << 20 is 2097152, the 2 MiB each box keeps. For instance, a 64 MiB limit would give 32, so
  // between 17 and 32 boxes would have to load.
  const std::size_t fit = kAllBoxesMemoryLimit / (2u << 20);
  EXPECT_GT(loaded.boxes.size(), fit / 2);
  EXPECT_LT(loaded.boxes.size(), fit + 1);
  bool told = false;
  for (const BoxProblem& p : loaded.problems)
    told = told || p.text.find("не помещается: все ящики учителя вместе") != std::string::npos;
  EXPECT_TRUE(told) << Problems(loaded.problems);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)  // (their shadow memory)
  const std::string hwm = Status(BoxHost::Shared().Pid(), "VmHWM");  // "61234 kB"
  // stoul reads the leading digits of «61234 kB», a count in kB, and compares it with 96 × 1024
  // kB.
  EXPECT_LT(std::stoul(hwm), 96u * 1024) << hwm;
#endif
  // Every box that loaded still answers.
  for (const auto& box : loaded.boxes) EXPECT_FALSE(box->Call({W("кот"), "", ""}).problem);
}

// A box file unchanged since the last start is taken from the cache: the host is not asked to
// load it (the name below is the cache's, not the file's), and it enters the host at its first
// call. A changed text, a damaged cache or another file is loaded anew.
TEST(Cache, AnUnchangedFileIsTakenFromItAndEntersTheHostAtItsFirstCall) {
  // The cache is kept by file and text. This test checks a hit, a changed text and a damaged cache
  // file.
  TempFolder dir;
  if (dir.path().empty()) GTEST_SKIP() << dir.why();
  const std::string text = OneToOne("reverse");
  const fs::path file = dir.Write("b.vbox", text, "boxes");
  // The cache lives outside the boxes folder, so the loader does not take it for a box.
  const fs::path cacheFile = dir.path() / "cache" / "teacher-boxes";

  BoxFileCache cache;
  // The first load goes through the host and fills the cache.
  const LoadedBoxes first = LoadBoxFolders({dir.path() / "boxes"}, &cache);
  ASSERT_EQ(first.boxes.size(), 1u) << Problems(first.problems);
  ASSERT_TRUE(cache.Write(cacheFile));

  // The kept reply, its name changed: what a later start finds.
  BoxFileCache kept = BoxFileCache::Read(cacheFile);
  // The key is the file together with its text, so the same path with another text is a miss.
  const std::string* reply = kept.Find(file, text);
  ASSERT_TRUE(reply);
  std::optional<HostReply> changed = DecodeReply(*reply);
  ASSERT_TRUE(changed);
  // A name the host would never give, so a later load shows whether it came from the cache.
  changed->fields.name = "Из кэша";
  kept.Put(file, text, EncodeReply(*changed));
  ASSERT_TRUE(kept.Write(cacheFile));

  BoxFileCache again = BoxFileCache::Read(cacheFile);
  // A hit: the box is built from the kept reply without asking the host to load the file.
  const LoadedBoxes second = LoadBoxFolders({dir.path() / "boxes"}, &again);
  ASSERT_EQ(second.boxes.size(), 1u);
  EXPECT_EQ(second.boxes[0]->Name(), "Из кэша");
  // Still answers «ток», so the box entered the host at this first call.
  EXPECT_EQ(second.boxes[0]->Call({W("кот"), "", ""}).out[0], W("ток"));

  // The file changed: loaded again, its own name.
  dir.Write("b.vbox", text + "-- правка\n", "boxes");
  BoxFileCache stale = BoxFileCache::Read(cacheFile);
  const LoadedBoxes third = LoadBoxFolders({dir.path() / "boxes"}, &stale);
  ASSERT_EQ(third.boxes.size(), 1u);
  EXPECT_EQ(third.boxes[0]->Name(), "Проба");

  // A damaged cache is an empty one.
  std::ofstream(cacheFile, std::ios::binary | std::ios::trunc) << "vornax box cache 1\x01garbage";
  // Read treats the damaged file as empty, so nothing is found.
  EXPECT_FALSE(BoxFileCache::Read(cacheFile).Find(file, text));
}

// The generator is kept per thread. Another thread reseeding and drawing 100000 times must not
// change this thread's five draws after seed 12345.
TEST(Random, EachThreadDrawsFromItsOwnSource) {
  SeedRandom(12345);
  std::vector<int> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(Random(1000));
  SeedRandom(12345);
  std::thread other([] {
    SeedRandom(1);
    for (int i = 0; i < 100000; ++i) Random(7);  // a loader checking its boxes meanwhile
  });
  std::vector<int> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(Random(1000));
  other.join();
  EXPECT_EQ(drawn, expected);
}

// A check draws from its own generator: the caller's draws go on as if it never ran, and two
// checks of one box draw the same tasks.
TEST(Random, AChecksDrawsAreItsOwn) {
  // A check runs on its own generator: the caller's next draw after seed 77 is the same with or
  // without two checks in between. The two checks, drawing the same tasks, format the same.
  std::vector<BoxProblem> problems;
  auto box = LoadBoxFile(kSamples / "shifr.vbox", problems);
  ASSERT_TRUE(box) << Problems(problems);
  SeedRandom(77);
  const int next = Random(1 << 20);
  SeedRandom(77);
  const BoxCheck a = CheckBox(*box), b = CheckBox(*box);
  EXPECT_EQ(Random(1 << 20), next);
  EXPECT_EQ(FormatCheck(a), FormatCheck(b));
}

struct MessageCase {
  // Without the «file:line:» prefix, which is kept apart.
  const char* lua;      // as Lua words it, without the position
  // Compared in full.
  const char* russian;  // as the teacher reads it
};

// Each MessageCase below runs as its own test.
class LuaMessages : public testing::TestWithParam<MessageCase> {};

// Known English messages become Russian, with names in «». Texts with Cyrillic letters are kept
// whole, and unknown English gets «ошибка Lua:» in front.
TEST_P(LuaMessages, AreReadInRussianWithoutEnglishWordsLeft) {
  EXPECT_EQ(RussianLuaMessage(GetParam().lua), GetParam().russian);
}

// «near <eof>» becomes «рядом с концом файла»; a line number inside the message is kept.
INSTANTIATE_TEST_SUITE_P(
    Common, LuaMessages,
    testing::Values(
        MessageCase{"attempt to call a nil value (global 'revers')",
                    "попытка вызвать nil (глобальная переменная «revers») — это не функция"},
        MessageCase{"attempt to perform arithmetic on a string value (local 'a')",
                    "арифметика с string (локальная переменная «a»)"},
        MessageCase{"attempt to index a nil value (field 'x')",
                    "попытка взять поле у nil (поле «x»)"},
        MessageCase{"attempt to compare number with nil", "сравнение number с nil"},
        MessageCase{"bad argument #1 to 'sub' (number expected, got no value)",
                    "неверный аргумент №1 функции «sub» (нужно number, а ничего не дано)"},
        MessageCase{"'end' expected (to close 'function' at line 3) near <eof>",
                    "нужно «end» (чтобы закрыть «function» из строки 3) рядом с концом файла"},
        MessageCase{"unexpected symbol near '='", "непонятный знак рядом с «=»"},
        MessageCase{"unfinished string near '\"кот'", "незакрытая строка рядом с «\"кот»"},
        // Texts with Russian letters are the box's own or ours: kept whole.
        MessageCase{"сломано", "сломано"},
        MessageCase{"string.rep: слишком длинный текст", "string.rep: слишком длинный текст"},
        // An English text we do not know keeps its words after a Russian lead.
        MessageCase{"broken", "ошибка Lua: broken"}));

// Both sides read what the other wrote; anything cut short or left over is refused.
TEST(HostProtocol, MessagesReadBackWholeAndBrokenOnesAreRefused) {
  // Each field is set away from its default, including a negative shape value, so a field dropped
  // or misread would break the comparison.
  HostReply reply;
  reply.end = LuaEnd::Refused;
  reply.line = 7;
  reply.message = "сломано";
  reply.slot = 3;
  reply.random = 0xDEADBEEF;
  reply.ne = {true, false, true};
  reply.results = {"кот", "", "пёс"};
  reply.fields.table = true;
  reply.fields.code = "11150";
  reply.fields.shape = {1, 2, -3};
  reply.fields.tasks = BoxFields::Tasks::List;
  reply.fields.taskList = {{"кот"}, {"a", "b", "c"}};
  const std::string bytes = EncodeReply(reply);
  EXPECT_EQ(DecodeReply(bytes), reply);
  // Cut at nothing, one byte, half and all but one byte: each shortened reply must be refused, not
  // read as a shorter valid one.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, bytes.size() / 2, bytes.size() - 1})
    EXPECT_FALSE(DecodeReply(bytes.substr(0, cut))) << cut;
  // A single extra byte at the end is refused too.
  EXPECT_FALSE(DecodeReply(bytes + "x"));

  HostRequest request;
  request.op = HostOp::Rule;
  request.slot = 9;
  request.inputs = 2;
  request.in = {"a", "b", ""};
  // A request survives encoding and decoding unchanged.
  EXPECT_EQ(DecodeRequest(EncodeRequest(request)), request);
  std::string badOp = EncodeRequest(request);
  // With 9 in the first byte the request is refused.
  badOp[0] = 9;
  EXPECT_FALSE(DecodeRequest(badOp));
  std::string hugeText = EncodeRequest(request);
  // Two 0xFF bytes here make the stated length run past the end, and decoding must refuse it
  // rather than read beyond the message.
  hugeText[11] = '\xff';  // the first input's length: past the message's end
  hugeText[12] = '\xff';
  EXPECT_FALSE(DecodeRequest(hugeText));
}

}  // namespace
}  // namespace vornax
