// vornax-box: try boxes and draw their test tasks from the command line.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/testsluch.h"
#include "boxes/text1251.h"
#include "boxkeys/box_key.h"
#include "cli/batch.h"
#include "cli/teacher.h"
#include "cli/text_table.h"
#include "teacherboxes/teacher_boxes.h"

#ifndef VORNAX_VERSION
// Builds that do not define the version at compile time print this word in its place for
// --version.
#define VORNAX_VERSION "unknown"
#endif

namespace {

using namespace vornax;

// Printed to standard output with status 0 when the command itself is --help, -h or help; a
// misused command line only points to it.
constexpr const char* kUsage =
    "usage: vornax-box <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  list                                   every box code, its inputs, outputs and level\n"
    "  run CODE|FILE.vbox [IN1 [IN2 [IN3]]] [--seed N]\n"
    "                                         run the box's rule on the inputs\n"
    "  task CODE|FILE.vbox [--seed N] [--count K]\n"
    "                                         draw K test tasks of the box\n"
    "  check CODE IN1 ANSWER [--ne1] [--nmog] judge an answer of a box with several answers\n"
    "  batch                                  JSON Lines requests on standard input\n"
    "\n"
    "for teachers:\n"
    "  show FILE...                           protocol files (*.tes, *.pro) as UTF-8 tables\n"
    "  report FILE|FOLDER... [--format table|csv|json] [--by student|box]\n"
    "         [--wide] [--solved N]           one row per protocol file: box, attempts, right\n"
    "                                         and wrong, checked against the box\n"
    "  describe CODE|FILE.vbox... | --all [--format text|md]\n"
    "                                         the key to the boxes, examples run by the box;\n"
    "                                         text is the default, md a Markdown handout\n"
    "  check-box FILE...                      check the teacher's own box files (*.vbox)\n"
    "\n"
    "run, task and describe also take a box file (FILE.vbox) instead of a CODE; the teacher's\n"
    "boxes in ~/.local/share/vornax/boxes and the installed sample boxes are known by code\n"
    "\n"
    "options: --help (also after a command), --version\n";

// Each command's help text is printed when --help or -h appears anywhere among that command's
// arguments, before any box folder is loaded.
constexpr const char* kRunHelp =
    "usage: vornax-box run CODE|FILE.vbox [IN1 [IN2 [IN3]]] [--seed N]\n"
    "Runs the rule of box CODE on the given inputs (missing inputs are empty) and prints each\n"
    "output, or \"не понимаю\" for an input the box does not accept and \"не могу\" for an\n"
    "output it cannot produce. --seed sets the random source for boxes with several answers.\n"
    "A teacher's box file runs the same way; why it failed, if it did, goes to standard error.\n";

constexpr const char* kTaskHelp =
    "usage: vornax-box task CODE|FILE.vbox [--seed N] [--count K]\n"
    "Draws K (default 1) test tasks of box CODE, one line each: every input of the box with its\n"
    "alphabet tag. With the same seed the same tasks come out.\n";

// The limits in this text are written out by hand: they match kMaxBatchLineBytes (1 << 20 =
// 1048576) and kMaxBatchDepth (64) of cli/batch.h and must change with them.
constexpr const char* kBatchHelp =
    "usage: vornax-box batch\n"
    "Reads JSON Lines on standard input and answers each line with one line:\n"
    "  {\"op\":\"seed\",\"seed\":N}                      -> {\"ok\":true}\n"
    "  {\"op\":\"rule\",\"name\":\"DoAlg11101\",\"in\":[..],\"flags\":[5 booleans]}\n"
    "                     -> {\"out\":[..,..],\"ne_int\":[b,b,b],\"nmog_out\":[b,b]}\n"
    "  {\"op\":\"task\",\"name\":\"DoTest11101\"}          -> "
    "{\"in\":[..,..,..],\"lang\":[..,..,..]}\n"
    "  {\"op\":\"check\",\"code\":\"11316\",\"in\":[..],\"answer\":[..],\"ne_mark\":[3 booleans],\n"
    "   \"nmog_mark\":b}                       -> {\"verdict\":b}\n"
    "  {\"op\":\"judge\",\"code\":\"21102\",\"in\":[..],\"answer\":[a1,a2],\"ne_mark\":[b,b,b],\n"
    "   \"nmog_mark\":b}   -> {\"verdict\":[v1,v2]}  (a hypothesis attempt's judging)\n"
    "A bad line is answered {\"error\":\"...\"} and reading goes on. A line may hold up to\n"
    "1 MiB (1048576 bytes) and nest arrays and objects 64 deep; a NUL byte is refused.\n";

// The codes named here are text only: Check accepts any catalogue code for which AnswerCheckerFor
// returns a checker.
constexpr const char* kCheckHelp =
    "usage: vornax-box check CODE IN1 ANSWER [--ne1] [--nmog]\n"
    "Judges ANSWER to the task IN1 with the answer checker of box CODE (11316, 11318 to 11322,\n"
    "11325: the boxes whose rule draws one of several right answers) and prints \"верно\" or\n"
    "\"неверно\". An empty ANSWER ('') with --ne1 says the box would not understand the task,\n"
    "with --nmog that it could not answer it.\n";

constexpr const char* kCheckBoxHelp =
    "usage: vornax-box check-box FILE...\n"
    "Loads each box file (*.vbox, Lua returning the box's table), runs every task it lists (or\n"
    "100 tasks its tasks function draws) through its rule and prints \"FILE: годен\" or each\n"
    "problem as FILE:LINE: reason. A rule that runs too long or takes too much memory is\n"
    "stopped and named. Exit status 1 when any file is not fit.\n";

constexpr const char* kListHelp =
    "usage: vornax-box list\n"
    "Prints every box code of the catalogue with its inputs, outputs and level, and whether\n"
    "the box is built.\n";

constexpr const char* kShowHelp =
    "usage: vornax-box show FILE...\n"
    "Prints each protocol file (Windows-1251, CR LF, as the program saves it) in UTF-8: the\n"
    "kind and the box, then one row per attempt with its inputs and outputs, refusals and\n"
    "\"неверно\" marks as they stand. The file is read once, a line at a time: a protocol of any\n"
    "length is shown with little memory. A file that is not a protocol is named on standard\n"
    "error with its line and the reason; the other files are still shown and the exit status\n"
    "is 1. A file whose last attempt lacks only its final empty line is shown, with a warning.\n";

// The default of 5 named here is the starting value of solvedRun in Report.
constexpr const char* kReportHelp =
    "usage: vornax-box report FILE|FOLDER... [--format table|csv|json] [--by student|box]\n"
    "                         [--wide] [--solved N]\n"
    "One row per protocol file; folders are searched through for *.tes and *.pro files. A row\n"
    "holds the file, its student and class (from the class folder's layout\n"
    "CLASS/STUDENT/CODE.pro), the kind, the box and the attempts; for hypothesis checking also\n"
    "the attempts right and wrong (per output for boxes with two outputs) and how many in a row\n"
    "were right at the end. Every attempt is run through the box again: the numbers of the\n"
    "attempts the box contradicts are listed (\"не сходится с ящиком\": an edited file).\n"
    "--by student: one row per student (boxes tried, boxes solved, attempts); --by box: one row\n"
    "per box (students, solved). A box is solved when the last N hypothesis answers are right\n"
    "(--solved N, 5 by default) and none is contradicted.\n"
    "The table fits 100 columns (paths shortened from the left); --wide keeps every column.\n"
    "csv is UTF-8 with a byte order mark, and no cell starts a formula. A file or folder that\n"
    "cannot be read gets a row with its reason, and the exit status is 1.\n";

constexpr const char* kDescribeHelp =
    "usage: vornax-box describe CODE|FILE.vbox... | --all [--format text|md]\n"
    "The teacher's key: for each box what its rule does, when it answers \"не понимаю\" and\n"
    "\"не могу\", which answers count when several are right, and examples whose outputs are\n"
    "computed by the box now. --all: every box in catalogue order under its group; --format md\n"
    "makes a Markdown handout. For teachers only: the student's program never shows it.\n"
    "A teacher's box is described by its name, its description and its tasks run by it.\n";

// Status 2 marks a misused command line, apart from status 1 for a command that ran and failed;
// std::exit flushes the C streams but runs no destructors of local objects.
[[noreturn]] void Usage(const std::string& message) {
  std::cerr << "vornax-box: " << message << " (see vornax-box --help)\n";
  std::exit(2);
}

// Every argument is scanned, so "run 11101 abc -h" shows the help even though other arguments are
// given.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

// Digits only, so signs, spaces and hex are refused; 20 digits still fit the length check, and
// "99999999999999999999" overflows strtoull to its maximum, which is larger than every `max`
// passed here and so is refused by the next check. Leading zeros pass: "007" gives 7.
unsigned long long ParseNumber(const std::string& text, const char* what, unsigned long long max) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    Usage(std::string(what) + " must be a whole number, not \"" + text + "\"");
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (v > max) Usage(std::string(what) + " must be at most " + std::to_string(max));
  return v;
}

// Boxes work on Windows-1251 text: an argument holding a character that code page lacks ends the
// command with status 2, naming the argument and the converter's reason.
std::string Cp1251Arg(const std::string& arg) {
  std::string bad;
  auto r = Utf8ToCp1251(arg, &bad);
  if (!r) {
    std::cerr << "vornax-box: input \"" << arg << "\": " << bad << "\n";
    std::exit(2);
  }
  return *r;
}

// Only the ending counts, compared case by case: ".vbox" alone is not a file name, and "A.VBOX" is
// taken for a code.
bool IsBoxFileName(const std::string& arg) {
  return arg.size() > 5 && arg.compare(arg.size() - 5, 5, ".vbox") == 0;
}

// One problem per line of standard error, each passed through PrintablePath first.
void PrintProblems(const std::vector<BoxProblem>& problems) {
  for (const BoxProblem& p : problems) std::cerr << PrintablePath(p.Format()) << "\n";
}

// A box file named on the command line: loaded and registered in front of every other box.
// A file that does not load ends the command with status 1, its problems on standard error.
std::string LoadNamedBox(const std::string& file) {
  std::vector<BoxProblem> problems;
  auto box = LoadBoxFile(file, problems);
  if (!box) {
    PrintProblems(problems);
    std::exit(1);
  }
  // Installed before the command looks the code up, so the lookups that follow find this box by
  // the code returned below.
  InstallTeacherBoxes({{box}, {}});
  // The caller goes on with the code alone, exactly as for a box given by code.
  return box->Code();
}

// The teacher's boxes of the user's folder and the installed samples, known by code from here
// on; a file that does not load is left out without a word (check-box names its problems).
void LoadBoxFoldersQuietly(const std::vector<std::string>& classFolders = {}) {
  // Class folders' box folders are gathered first, ahead of the user's and installed ones.
  std::vector<std::filesystem::path> folders;
  for (const std::string& c : classFolders)
    for (const auto& f : BoxFolders(std::filesystem::path(c), "", "")) folders.push_back(f);
  // The user's data folder follows the XDG rule: XDG_DATA_HOME when set and not empty, else
  // HOME/.local/share, else an empty path; with HOME=/home/u and no XDG_DATA_HOME it is
  // /home/u/.local/share.
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::filesystem::path user = data && *data ? std::filesystem::path(data)
                                     : home && *home
                                         ? std::filesystem::path(home) / ".local" / "share"
                                         : std::filesystem::path();
  std::error_code ec;
  // The installed box folder is found from the running program's own path through /proc/self/exe;
  // when that link cannot be read an empty path is passed instead.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  for (const auto& f :
       BoxFolders(std::nullopt, user,
                  ec ? std::filesystem::path() : InstalledBoxFolder(self.parent_path())))
    folders.push_back(f);
  // Whatever the folders hold is installed in one call, after all of them have been gathered.
  InstallTeacherBoxes(LoadBoxFolders(folders));
}

// A .vbox argument is loaded and stands for its box's code; any other text must pass IsBoxCode or
// the command ends with status 2.
std::string CheckedCode(const std::string& code) {
  if (IsBoxFileName(code)) return LoadNamedBox(code);
  if (!IsBoxCode(code)) Usage("no box has the code \"" + code + "\"");
  return code;
}

// `seeded` tells whether --seed was given, as seed 0 is a valid value; `count` is 1 unless --count
// sets it.
struct Options {
  std::vector<std::string> positional;
  bool seeded = false;
  uint32_t seed = 0;
  unsigned long long count = 1;
};

// With allow_count false, --count is an unknown option, as for run. Only arguments longer than two
// characters that start with "--" count as options: "--" itself, "-5" and the like stay
// positional.
Options ParseOptions(const std::vector<std::string>& args, bool allow_count) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--seed" || (allow_count && a == "--count")) {
      if (i + 1 >= args.size()) Usage(a + " needs a value");
      if (a == "--seed") {
        // The cast cannot lose bits: ParseNumber has already refused anything above 0xFFFFFFFF.
        o.seed = static_cast<uint32_t>(ParseNumber(args[++i], "--seed", 0xFFFFFFFFull));
        o.seeded = true;
      } else {
        o.count = ParseNumber(args[++i], "--count", 1000000);
      }
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      Usage("unknown option " + a);
    } else {
      o.positional.push_back(a);
    }
  }
  // Parsing seeds the random source every time: the same --seed gives the same draws, and without
  // it the time of day chooses.
  SeedRandom(o.seeded ? o.seed : TimeOfDaySeed());
  return o;
}

// Turns box text back into UTF-8 for the terminal; the guillemets keep an empty text visible as
// «».
std::string Quoted(const std::string& cp1251) {
  return "«" + Cp1251ToUtf8(cp1251) + "»";
}

int List(const std::vector<std::string>& args) {
  if (!args.empty()) Usage("list takes no arguments");
  // Level 1 to 3 picks the word; index 0 holds an empty word.
  static const char* kLevels[] = {"", "low", "middle", "high"};
  for (const std::string& code : AllCodes()) {
    std::printf("%s  inputs %d  outputs %d  level %d (%s)  built\n", code.c_str(), InputCount(code),
                OutputCount(code), Level(code), kLevels[Level(code)]);
  }
  // Teacher's boxes are listed after the built-in ones, each with its name and the file it came
  // from.
  for (const std::string& code : RuntimeCodes()) {
    const auto box = FindTeacherBox(code);
    std::printf("%s  inputs %d  outputs %d  level %d (%s)  teacher's «%s» %s\n", code.c_str(),
                InputCount(code), OutputCount(code), Level(code), kLevels[Level(code)],
                PrintablePath(box->Name()).c_str(), PrintablePath(box->File().string()).c_str());
  }
  return 0;
}

int Run(const std::vector<std::string>& args) {
  Options o = ParseOptions(args, false);
  if (o.positional.empty()) Usage("run needs a box code");
  // The code and at most three inputs make four positional arguments.
  if (o.positional.size() > 4) Usage("a box has at most three inputs");
  const std::string code = CheckedCode(o.positional[0]);
  std::string in[3];
  // Inputs not given stay empty; each given one is converted to Windows-1251 before use.
  for (size_t i = 1; i < o.positional.size(); ++i) in[i - 1] = Cp1251Arg(o.positional[i]);
  // Giving more inputs than the box has is refused; giving fewer is allowed, and the rest stay
  // empty.
  if (static_cast<int>(o.positional.size()) - 1 > InputCount(code))
    Usage("box " + code + " has " + std::to_string(InputCount(code)) + " input(s)");
  bool ne[3] = {false, false, false}, nm[2] = {false, false};
  std::string out[2];
  // A teacher's box with this code is used in place of the built-in rule; its reply arrays are
  // copied into the same local arrays, so the printing below serves both kinds.
  if (auto box = FindTeacherBox(code)) {
    // The teacher's box says why it failed, if it did.
    BoxReply r = box->Call({in[0], in[1], in[2]});
    std::copy(r.ne.begin(), r.ne.end(), ne);
    std::copy(r.nmog.begin(), r.nmog.end(), nm);
    std::copy(r.out.begin(), r.out.end(), out);
    if (r.problem) std::cerr << PrintablePath(r.problem->Format()) << "\n";
  } else {
    // The built-in rule is reached by its name, "DoAlg" followed by the code, the same name form
    // the batch "rule" request takes.
    RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], in[0], in[1], in[2]);
  }
  // Only the box's own inputs and outputs are printed; flags beyond its counts are never shown.
  for (int k = 0; k < InputCount(code); ++k)
    if (ne[k]) std::printf("input %d %s: не понимаю\n", k + 1, Quoted(in[k]).c_str());
  for (int k = 0; k < OutputCount(code); ++k) {
    // A "не могу" flag replaces the output's text, whatever that text holds.
    if (nm[k])
      std::printf("output %d: не могу\n", k + 1);
    else
      std::printf("output %d: %s\n", k + 1, Quoted(out[k]).c_str());
  }
  return 0;
}

int Task(const std::vector<std::string>& args) {
  Options o = ParseOptions(args, true);
  if (o.positional.size() != 1) Usage("task needs exactly one box code");
  const std::string code = CheckedCode(o.positional[0]);
  // Looked up once, outside the loop: every one of the up to 1000000 tasks comes from the same
  // source.
  const auto teachers = FindTeacherBox(code);
  for (unsigned long long n = 0; n < o.count; ++n) {
    std::string in[3], lang[3];
    if (teachers) {
      BoxTask t = teachers->DrawTask();
      std::copy(t.in.begin(), t.in.end(), in);
      std::copy(t.lang.begin(), t.lang.end(), lang);
      if (t.problem) std::cerr << PrintablePath(t.problem->Format()) << "\n";
    } else {
      RunTest("DoTest" + code, in[0], in[1], in[2], lang[0], lang[1], lang[2]);
    }
    std::string line;
    for (int k = 0; k < InputCount(code); ++k) {
      if (k) line += "  ";
      // Each input is shown with its alphabet tag, or "-" when the box gives none; two spaces
      // separate the inputs.
      line += Quoted(in[k]) + " " + (lang[k].empty() ? "-" : lang[k]);
    }
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

// Parses its own flags: --seed and --count are unknown options here.
int Check(const std::vector<std::string>& args) {
  bool ne1 = false, nmog = false;
  std::vector<std::string> positional;
  for (const std::string& a : args) {
    if (a == "--ne1")
      ne1 = true;
    else if (a == "--nmog")
      nmog = true;
    else if (a.size() > 2 && a.compare(0, 2, "--") == 0)
      Usage("unknown option " + a);
    else
      positional.push_back(a);
  }
  if (positional.size() != 3) Usage("check needs a box code, a task and an answer");
  const std::string& code = positional[0];
  if (!IsBoxCode(code)) Usage("no box has the code \"" + code + "\"");
  const AnswerChecker check = AnswerCheckerFor(code);
  if (!check) Usage("box " + code + " has one right answer and no answer checker");
  const std::string in1 = Cp1251Arg(positional[1]), answer = Cp1251Arg(positional[2]);
  bool v1 = false, v2 = false;
  // Only the first input and the first answer reach the checker: the second answer and the other
  // inputs are empty, the second and third refusal marks false, and --nmog marks both outputs;
  // only the first verdict is printed.
  check(ne1, false, false, nmog, nmog, answer, "", in1, "", "", v1, v2);
  std::printf("%s\n", v1 ? "верно" : "неверно");
  return 0;
}

// Takes "--format X" out of `args`; X must be one of `allowed` (the first is the default).
std::string TakeFormat(std::vector<std::string>& args,
                       std::initializer_list<std::string_view> allowed) {
  // The first allowed value is the default when --format is absent.
  std::string format(*allowed.begin());
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    // A repeated --format is allowed: the last value wins.
    if (args[i] == "--format") {
      if (i + 1 >= args.size()) Usage("--format needs a value");
      format = args[++i];
      if (std::find(allowed.begin(), allowed.end(), format) == allowed.end())
        Usage("unknown format \"" + format + "\"");
    } else {
      rest.push_back(args[i]);
    }
  }
  // --format and its value leave `args`, so the parsing that follows never takes them for files or
  // codes.
  args = rest;
  return format;
}

// `allowed` exempts one option by exact text; short forms such as "-x" are never caught here.
void NoOtherOptions(const std::vector<std::string>& args, const char* allowed = nullptr) {
  for (const std::string& a : args)
    if (a.size() > 2 && a.compare(0, 2, "--") == 0 && (!allowed || a != allowed))
      Usage("unknown option " + a);
}

int Show(const std::vector<std::string>& args) {
  NoOtherOptions(args);
  if (args.empty()) Usage("show needs at least one file");
  // Dispatch does not load box folders for show, so the teacher's boxes are loaded here, without
  // any class folder.
  LoadBoxFoldersQuietly();
  // ShowProtocols decides the exit status, 1 when any file is not a protocol.
  return ShowProtocols(args, std::cout, std::cerr);
}

int Report(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  ReportOptions options;
  // The format is taken out first, so "--format csv" can never leave "csv" among the files.
  const std::string format = TakeFormat(args, {"table", "csv", "json"});
  options.format = format == "csv"    ? ReportFormat::Csv
                   : format == "json" ? ReportFormat::Json
                                      : ReportFormat::Table;
  int solvedRun = 5;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--wide") {
      options.wide = true;
    } else if (args[i] == "--by") {
      if (i + 1 >= args.size()) Usage("--by needs student or box");
      const std::string by = args[++i];
      if (by != "student" && by != "box") Usage("--by takes student or box, not \"" + by + "\"");
      options.by = by == "student" ? ReportBy::Student : ReportBy::Box;
    } else if (args[i] == "--solved") {
      if (i + 1 >= args.size()) Usage("--solved needs a number");
      // At most 1000 fits the int; the check below then refuses 0.
      solvedRun = static_cast<int>(ParseNumber(args[++i], "--solved", 1000));
      if (solvedRun < 1) Usage("--solved must be at least 1");
    } else {
      rest.push_back(args[i]);
    }
  }
  // Only options not already handled are left at this point, so any other "--x" is refused.
  NoOtherOptions(rest);
  if (rest.empty()) Usage("report needs at least one file or folder");
  // A class folder's own boxes come first: its protocols may be of them.
  std::vector<std::string> folders;
  for (const std::string& a : rest) {
    std::error_code ec;
    // Checked with an error code: a path that cannot be examined is simply not taken as a folder
    // here, and CollectProtocols gives it its row with the reason.
    if (std::filesystem::is_directory(a, ec)) folders.push_back(a);
  }
  // Report is not among the commands Dispatch loads folders for, so it loads them here, the given
  // class folders first.
  LoadBoxFoldersQuietly(folders);
  const classroom::ClassTable table = CollectProtocols(rest, solvedRun);
  std::cout << FormatReport(table, options);
  // The report is printed in full before the status says whether any row holds a problem.
  return ReportHasProblems(table) ? 1 : 0;
}

// The key to a teacher's box: its name and description, and examples computed by the box now
// (its listed tasks, or tasks drawn from a fixed seed).
std::string DescribeTeacherBox(TeacherBox& box, bool markdown) {
  // Russian words for levels 1 to 3; index 0 holds an empty word.
  static const char* kLevels[] = {"", "низкий", "средний", "высокий"};
  std::string s = (markdown ? "## " : "") + std::string("Ящик учителя ") + box.Code() + " «" +
                  PrintablePath(box.Name()) + "» (входов: " + std::to_string(box.Inputs()) +
                  ", выходов: " + std::to_string(box.Outputs()) + ", уровень " +
                  kLevels[box.Level()] + ")\n";
  s += (markdown ? "\n" : "") + std::string("Файл: ") + PrintablePath(box.File().string()) + "\n";
  if (!box.Description().empty())
    s += (markdown ? "\n" : "") + PrintablePath(box.Description()) + "\n";
  s += (markdown ? "\n" : "") + std::string("Примеры:\n") + (markdown ? "\n" : "");
  std::vector<std::array<std::string, 3>> tasks = box.Tasks();
  // At most six of the box's listed tasks are shown.
  if (tasks.size() > 6) tasks.resize(6);
  // With no listed tasks, five are drawn from a seed made from the code, e.g. code "12345" gives
  // 0x5EED0000 + 12345 = 0x5EED3039, so a box always shows the same examples; the random state is
  // saved and restored so that the caller's draws go on unchanged.
  if (tasks.empty()) {
    const uint32_t saved = RandomState();
    SeedRandom(0x5EED0000u + static_cast<uint32_t>(std::stoul(box.Code())));
    for (int i = 0; i < 5; ++i) tasks.push_back(box.DrawTask().in);
    SeedRandom(saved);
  }
  for (const auto& in : tasks) {
    const BoxReply r = box.Call(in);
    std::string line;
    for (int k = 0; k < box.Inputs(); ++k)
      line += (k ? ", " : "") + Quoted(in[k]) + (r.ne[k] ? " (не понимаю)" : "");
    line += " →";
    for (int k = 0; k < box.Outputs(); ++k)
      line += (k ? ", " : " ") + (r.nmog[k] ? std::string("не могу") : Quoted(r.out[k]));
    // Any refused input replaces every output with one "не понимаю": «x» (не понимаю) → «y»
    // becomes «x» (не понимаю) → не понимаю.
    if (r.ne[0] || r.ne[1] || r.ne[2]) line = line.substr(0, line.find(" →")) + " → не понимаю";
    // A Markdown list item, or a four-space indent in the text form.
    s += (markdown ? "- " : "    ") + line + "\n";
  }
  return s;
}

// Lets main skip a second message about standard output when a command has already reported it.
bool outputFailureTold = false;  // a command told of its failed output itself

// With error 0 the message carries no reason; the return value is the status 1 the caller hands
// back.
int Failed(const char* what, int error) {
  std::fprintf(stderr, "vornax-box: cannot %s%s%s\n", what, error ? ": " : "",
               error ? std::strerror(error) : "");
  // Matched by exact text: a caller reporting a standard-output failure must pass this same
  // literal for main to stay quiet.
  if (std::strcmp(what, "write standard output") == 0) outputFailureTold = true;
  return 1;
}

int Describe(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  // --format is taken first, so "md" is never read as a box code.
  const bool markdown = TakeFormat(args, {"text", "md"}) == "md";
  // --all is the one option allowed besides --format.
  NoOtherOptions(args, "--all");
  const bool all = std::find(args.begin(), args.end(), "--all") != args.end();
  if (all) {
    // --all must stand alone: any box code next to it is refused.
    if (args.size() != 1) Usage("describe --all takes no box codes");
    // The whole key is large: a disk that fills up is told with its reason, taken right
    // at the write that failed.
    const std::string key = DescribeAll(FindBoxKey, markdown);
    // errno is cleared first, so a write that fails without setting it is reported without a stale
    // reason.
    errno = 0;
    if (std::fwrite(key.data(), 1, key.size(), stdout) != key.size())
      return Failed("write standard output", errno);
    return 0;
  }
  if (args.empty()) Usage("describe needs a box code or --all");
  std::vector<std::string> codes;
  for (const std::string& code : args) {
    // Each argument is checked before it is loaded; a bad one ends the command before anything is
    // printed.
    if (!IsBoxFileName(code) && !IsBoxCode(code)) Usage("no box has the code \"" + code + "\"");
    codes.push_back(IsBoxFileName(code) ? LoadNamedBox(code) : code);
  }
  for (size_t i = 0; i < codes.size(); ++i) {
    // A blank line separates the boxes.
    std::cout << (i ? "\n" : "");
    // A teacher's box with this code comes first; otherwise the catalogue key is used, and a
    // missing key is passed on as nullptr.
    if (auto box = FindTeacherBox(codes[i]))
      std::cout << DescribeTeacherBox(*box, markdown);
    else
      std::cout << DescribeBox(codes[i], FindBoxKey(codes[i]), markdown);
  }
  return 0;
}

int CheckBoxes(const std::vector<std::string>& args) {
  NoOtherOptions(args);
  if (args.empty()) Usage("check-box needs at least one box file");
  int status = 0;
  std::vector<BoxCheck> checks;
  // Every file is checked and recorded first, so each one sees its duplicates whether they come
  // before it or after it.
  std::map<std::string, std::vector<std::string>> filesOf;  // code -> the files that have it
  for (const std::string& file : args) {
    checks.push_back(CheckBoxFile(file));
    // A file whose check gives no code is left out of the map.
    if (!checks.back().code.empty()) filesOf[checks.back().code].push_back(file);
  }
  for (std::size_t i = 0; i < checks.size(); ++i) {
    BoxCheck& check = checks[i];
    // Two boxes with one code: the program loads neither of them from one folder.
    for (const std::string& other : filesOf[check.code])
      if (other != args[i] && !check.code.empty()) {
        check.fit = false;
        check.problems.push_back(
            {args[i], 0,
             "код " + check.code + " есть и у " + other + ": в одной папке не загрузится ни один"});
      }
    // A fit file is reported with the number of tasks it ran.
    if (check.fit) {
      std::printf("%s: годен (ящик %s, заданий проверено: %d)\n", PrintablePath(args[i]).c_str(),
                  check.code.c_str(), check.tasksRun);
    } else {
      std::printf("%s\n", PrintablePath(FormatCheck(check)).c_str());
      // A file that is not fit sets status 1, and the remaining files are still checked.
      status = 1;
    }
  }
  return status;
}

// A command whose input or output failed says why and ends with status 1.

int Batch(const std::vector<std::string>& args) {
  if (!args.empty()) Usage("batch takes no arguments");
  // Works on the raw descriptors, not through stdio; Dispatch has already loaded the box folders.
  const BatchEnd end = RunBatch(STDIN_FILENO, STDOUT_FILENO);
  // RunBatch has already tried to write the pending replies before reporting a read failure.
  if (end.kind == BatchEnd::Kind::ReadFailed) return Failed("read standard input", end.error);
  if (end.kind == BatchEnd::Kind::WriteFailed) return Failed("write standard output", end.error);
  return 0;
}

int Dispatch(int argc, char** argv) {
  // argv[0] is not part of the arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) Usage("a command is needed");
  const std::string cmd = args[0];
  // The command name is removed, so each command sees only its own arguments.
  args.erase(args.begin());
  // Only as the command itself: "vornax-box run --help" gets run's help from the loop below.
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cmd == "--version") {
    std::printf("vornax-box %s\n", VORNAX_VERSION);
    return 0;
  }
  struct Command {
    const char* name;
    const char* help;
    int (*fn)(const std::vector<std::string>&);
  };
  // A table of names, help texts and handlers; the order only sets the lookup order.
  static const Command kCommands[] = {{"list", kListHelp, List},
                                      {"run", kRunHelp, Run},
                                      {"task", kTaskHelp, Task},
                                      {"check", kCheckHelp, Check},
                                      {"batch", kBatchHelp, Batch},
                                      {"show", kShowHelp, Show},
                                      {"report", kReportHelp, Report},
                                      {"describe", kDescribeHelp, Describe},
                                      {"check-box", kCheckBoxHelp, CheckBoxes}};
  for (const Command& c : kCommands) {
    if (cmd != c.name) continue;
    // Help is answered before any box folder is loaded, so it works even when the folders cannot
    // be read.
    if (WantsHelp(args)) {
      std::fputs(c.help, stdout);
      return 0;
    }
    // The commands that name boxes by code know the teacher's boxes too; batch answers a
    // built-in box exactly as before.
    if (c.fn == Run || c.fn == Task || c.fn == Describe || c.fn == List || c.fn == Batch)
      LoadBoxFoldersQuietly();
    return c.fn(args);
  }
  // Usage never returns, so no status is needed after it.
  Usage("unknown command \"" + cmd + "\"");
}

}  // namespace

// Whatever the command, output that never arrived (a full disk, a closed standard output, a
// reader gone while SIGPIPE is ignored) makes it fail; killed by SIGPIPE stays the usual end.
int main(int argc, char** argv) {
  const int status = Dispatch(argc, argv);
  // Cleared so that a failure that sets no errno is reported without a stale reason.
  errno = 0;
  // fflush catches output still buffered; ferror also catches a write that failed earlier, such as
  // a printf in List.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return outputFailureTold ? 1 : Failed("write standard output", errno);
  // Output that was written fully leaves the command's own status unchanged.
  return status;
}
