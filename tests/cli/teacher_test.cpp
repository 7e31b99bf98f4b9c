// The teacher's commands: protocol files shown and summed up (a folder of a class's files with
// a bad one among them), and the key whose examples are run by the boxes, not copied.
#include "cli/teacher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "box_util.h"
#include "boxes/catalogue.h"
#include "boxes/testsluch.h"
#include "cli/text_table.h"
#include "shell_util.h"
#include "workbench/protocol_file.h"
#include "workbench/workbench_texts.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kGolden = VORNAX_GOLDEN_DIR;

// A scratch folder, removed at the end of the test.
struct Scratch {
  fs::path dir;
  Scratch() {
    dir = fs::temp_directory_path() /
          ("vornax-teacher-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Scratch() { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
};

// A protocol as the workbench writes it; rows in UTF-8 without the attempt number.
std::string Protocol(ProtocolKind kind, const std::string& code,
                     const std::vector<std::vector<std::string>>& rows) {
  ProtocolTable t = ProtocolTable::Layout(InputCount(code), OutputCount(code));
  for (size_t n = 0; n < rows.size(); ++n) {
    std::vector<std::string> row = {std::to_string(n + 1)};
    for (const std::string& c : rows[n]) row.push_back(W(c));
    t.rows.push_back(row);
  }
  return ProtocolText(
      code, kind == ProtocolKind::Testing ? kTestProtocolHeader : kCheckProtocolHeader, t);
}

// UTF-8 lines, each ended by CR LF, as Windows-1251 bytes.
std::string Lines1251(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += W(l) + "\r\n";
  return s;
}

bool Has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// A table with its wrapped notes joined back: "…с\n      | ящиком" → "…с ящиком".
std::string Unwrapped(const std::string& table) {
  std::string s;
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == '\n') {
      size_t j = i + 1;
      while (j < table.size() && table[j] == ' ') ++j;
      if (j > i + 1 && j + 1 < table.size() && table[j] == '|' && table[j + 1] == ' ') {
        s += ' ';
        i = j + 1;
        continue;
      }
    }
    s += table[i];
  }
  return s;
}

TEST(Show, OnlyPlainFilesAreRead) {
  Scratch s;
  // Endless or blocking sources are refused at once, never read.
  for (const std::string& path : {std::string("/dev/zero"), s.dir.string()}) {
    const FileReading f = ReadProtocolPath(path);
    EXPECT_FALSE(f.protocol) << path;
    EXPECT_EQ(f.error.line, 0) << path;
  }
  // A large file that is no protocol is judged by its first line alone, and nothing of it is
  // quoted (it may be anybody's file).
  const std::string big = s.Write("film.pro", "RIFF" + std::string(50'000'000, 'x'));
  const FileReading f = ReadProtocolPath(big);
  EXPECT_FALSE(f.protocol);
  EXPECT_EQ(f.error.line, 1);
  EXPECT_TRUE(Has(f.error.reason, "neither protocol header")) << f.error.reason;
  EXPECT_FALSE(Has(f.error.reason + f.error.reasonRu, "RIFF")) << f.error.reason;
  // Short files that start like a protocol are judged whole, as the reader judges the bytes.
  for (const std::string& bytes : {W("Протокол тест"), W("Протокол тестирования черного ящика № 1"),
                                   W("Протокол тестирования черного ящика № 11101\r\n")}) {
    const ReadError e = ReadProtocolPath(s.Write("cut.tes", bytes)).error;
    EXPECT_EQ(e.line, ReadProtocol(bytes).error.line);
    EXPECT_EQ(e.reason, ReadProtocol(bytes).error.reason);
  }
}

TEST(Show, PrintsEachFileAndNamesABadOneByItsLine) {
  Scratch s;
  const std::string bad = s.Write(
      "bad.tes",
      Lines1251({"Протокол тестирования черного ящика № 11101", "", "Попытка: 1", "Вход 1: a"}));
  const std::string escape =
      s.Write("escape.tes", Protocol(ProtocolKind::Testing, "11101", {{"\x1B[2J", "ok"}}));
  std::ostringstream out, err;
  const int status = ShowProtocols({kGolden + "/test_11105.tes", bad, kGolden + "/check_12101.pro",
                                    escape, (s.dir / "missing.tes").string()},
                                   out, err);
  EXPECT_EQ(status, 1);
  const std::string o = out.str();
  EXPECT_TRUE(Has(o, "Протокол тестирования черного ящика № 11105, попыток: 3\n")) << o;
  EXPECT_TRUE(Has(o, "№ | Вход 1           | Выход 1\n")) << o;
  EXPECT_TRUE(Has(o, "2 | ая               |  - не могу\n")) << o;
  EXPECT_TRUE(Has(o, "3 | cat - не понимаю | \n")) << o;
  // The file after the bad one is still shown.
  EXPECT_TRUE(Has(o, "Протокол проверки гипотезы о черном ящике № 12101, попыток: 2\n")) << o;
  EXPECT_TRUE(Has(o, "1 | 7      | 49      | 343 - неверно\n")) << o;
  // A student's text cannot drive the terminal.
  EXPECT_FALSE(Has(o, "\x1B")) << o;
  EXPECT_TRUE(Has(o, "\\x1B[2J")) << o;

  const std::string e = err.str();
  EXPECT_TRUE(Has(e, "vornax-box: " + bad + ": line 5: attempt 1 is cut short")) << e;
  EXPECT_TRUE(Has(e, "missing.tes: cannot be read")) << e;
  EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 2) << e;
}

// A class's folder: two good files in a subfolder, one bad, one not a protocol by its name.
struct ClassFolder : Scratch {
  std::string checking, testing, bad, comma;
  ClassFolder() {
    checking = Write("9a/ivanov.pro", Protocol(ProtocolKind::Checking, "12101",
                                               {{"1", "1 - неверно", "1"},
                                                {"2", "4", "8 - неверно"},
                                                {"3", "9", "27"},
                                                {"4", "16", "64"}}));
    testing = Write("9a/petrova.tes", Protocol(ProtocolKind::Testing, "21101",
                                               {{"кот", "1", "т"}, {"", "x - не понимаю", ""}}));
    bad = Write("9b/sidorov.pro", "\xFF\xFE garbage\r\n");
    comma = Write("9b/a,\"b\".TES", Protocol(ProtocolKind::Testing, "11101", {}));
    Write("9a/notes.txt", "not a protocol by its name");
  }
};

TEST(Report, OneRowPerFileOfAFolder) {
  ClassFolder c;
  const classroom::ClassTable files = CollectProtocols({c.dir.string()});
  ASSERT_EQ(files.files.size(), 4u);
  EXPECT_EQ(files.files[0].path, c.checking);  // in name order, subfolders searched
  EXPECT_EQ(files.files[1].path, c.testing);
  EXPECT_EQ(files.files[2].path, c.comma);
  EXPECT_EQ(files.files[3].path, c.bad);
  EXPECT_TRUE(ReportHasProblems(files));

  const json j = json::parse(FormatReport(files, {ReportFormat::Json}));
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0]["file"], c.checking);
  EXPECT_EQ(j[0]["kind"], "checking");
  EXPECT_EQ(j[0]["box"], "12101");
  EXPECT_EQ(j[0]["attempts"], 4);
  EXPECT_EQ(j[0]["right"], 2);
  EXPECT_EQ(j[0]["wrong"], 2);
  EXPECT_EQ(j[0]["outputs"], json::parse(R"([{"right":3,"wrong":1},{"right":3,"wrong":1}])"));
  EXPECT_EQ(j[0]["final_right_run"], 2);
  // Written by hand, not by the box: 12101 squares and cubes, so attempt 1 ("1" wrong for 1²)
  // and attempt 2 ("8" wrong for 2³) contradict it; 3 and 4 are its own answers.
  EXPECT_EQ(j[0]["mismatch"], json::parse("[1, 2]"));
  // 21101 answers «кот1» to «кот», 1, and refuses an empty input 1, not input 2.
  EXPECT_EQ(j[1]["mismatch"], json::parse("[1, 2]"));
  EXPECT_EQ(j[0]["student"], "");  // "ivanov.pro" is no box code: outside the class layout
  EXPECT_EQ(j[1]["kind"], "testing");
  EXPECT_EQ(j[1]["attempts"], 2);
  EXPECT_FALSE(j[1].contains("right"));
  EXPECT_EQ(j[2]["attempts"], 0);
  EXPECT_EQ(j[3]["error"]["line"], 1);
  EXPECT_TRUE(Has(j[3]["error"]["reason_en"], "neither protocol header"));
  EXPECT_TRUE(Has(j[3]["error"]["reason"], "не заголовок протокола"));
  EXPECT_FALSE(j[3].contains("box"));

  const std::string csv = FormatReport(files, {ReportFormat::Csv});
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  for (size_t at = 3, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(csv.substr(at, end - at));
  ASSERT_EQ(lines.size(), 5u) << csv;
  EXPECT_EQ(lines[0],
            "файл,класс,ученик,вид,ящик,попыток,верно,неверно,верно 1,неверно 1,верно 2,неверно 2,"
            "верно подряд в конце,не сходится с ящиком,предупреждение,ошибка");
  EXPECT_EQ(lines[1], c.checking + ",,,проверка гипотезы,12101,4,2,2,3,1,3,1,2,\"1, 2\",,");
  EXPECT_EQ(lines[2], c.testing + ",,,тестирование,21101,2,,,,,,,,\"1, 2\",,");
  // A comma or quote in a name is quoted as spreadsheets expect.
  EXPECT_EQ(lines[3],
            "\"" + (c.dir / "9b/a,\"\"b\"\".TES").string() + "\",,,тестирование,11101,0,,,,,,,,,,");
  EXPECT_TRUE(Has(lines[4], ",,,,,,,,,,,,,,,строка 1: не протокол")) << lines[4];

  ReportOptions wide{ReportFormat::Table};
  wide.wide = true;
  const std::string table = FormatReport(files, wide);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 6) << table;  // header, rule, 4 rows
  EXPECT_TRUE(Has(table, " | проверка гипотезы | 12101 | 4       | 2     | 2       | 3  "))
      << table;
}

// vornax-box with `args`, standard error dropped: its exit status and standard output.
std::pair<int, std::string> Tool(const std::string& args) {
  const Result r = Shell(std::string(VORNAX_BOX_EXE) + " " + args + " 2>/dev/null");
  return {r.status, r.out};
}

TEST(Report, ToolExitsOneWhenAFileIsBad) {
  ClassFolder c;
  const auto run = Tool;
  auto [status, out] = run("report --wide " + kGolden);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2 + 10) << out;
  std::tie(status, out) = run("report '" + (c.dir / "9a").string() + "' --format json");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(json::parse(out).size(), 2u);
  std::tie(status, out) = run("report --format csv '" + c.dir.string() + "'");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.substr(0, 3), "\xEF\xBB\xBF");
  std::tie(status, out) = run("show '" + c.testing + "' '" + c.bad + "'");
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Has(out, "21101, попыток: 2")) << out;
  for (const char* usage : {"report", "report x --format xml", "show", "describe", "describe 99999",
                            "describe --all 11101", "describe --all --frob"}) {
    SCOPED_TRACE(usage);
    EXPECT_EQ(run(usage).first, 2);
  }
  std::tie(status, out) = run("describe --all --format md");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.substr(0, 2), "# ");
}

// A class folder: 12101 answers the square and the cube. Иванова solves it, Петров not yet,
// Сидоров's file was edited (attempt 2 claims 26 for 3³).
struct LayoutClass : Scratch {
  std::string ivanova, petrov, petrovTes, sidorov;
  LayoutClass() {
    ivanova = Write("7А/Иванова Мария/12101.pro", Protocol(ProtocolKind::Checking, "12101",
                                                           {{"1", "1", "1"},
                                                            {"2", "4", "8"},
                                                            {"3", "9", "27"},
                                                            {"4", "16", "64"},
                                                            {"5", "25", "125"}}));
    petrov = Write(
        "7А/Петров Пётр/12101.pro",
        Protocol(ProtocolKind::Checking, "12101", {{"2", "4", "9 - неверно"}, {"3", "9", "27"}}));
    petrovTes = Write("7А/Петров Пётр/12101.tes",
                      Protocol(ProtocolKind::Testing, "12101", {{"2", "4", "8"}}));
    sidorov = Write("7Б/Сидоров Иван/12101.pro",
                    Protocol(ProtocolKind::Checking, "12101", {{"2", "4", "8"}, {"3", "9", "26"}}));
  }
};

TEST(Report, StudentsAndBoxesOfAClass) {
  LayoutClass c;
  const classroom::ClassTable t = CollectProtocols({c.dir.string()});
  EXPECT_FALSE(ReportHasProblems(t));

  const json files = json::parse(FormatReport(t, {ReportFormat::Json}));
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0]["student"], "Иванова Мария");
  EXPECT_EQ(files[0]["class"], "7А");
  EXPECT_EQ(files[0]["mismatch"], json::array());
  EXPECT_EQ(files[3]["student"], "Сидоров Иван");
  EXPECT_EQ(files[3]["class"], "7Б");
  EXPECT_EQ(files[3]["mismatch"], json::parse("[2]"));

  ReportOptions o{ReportFormat::Json, ReportBy::Student};
  const json students = json::parse(FormatReport(t, o));
  ASSERT_EQ(students["students"].size(), 3u);
  struct Want {
    const char* student;
    int boxes, solved, attempts, mismatches;
  };
  const Want want[] = {
      {"Иванова Мария", 1, 1, 5, 0}, {"Петров Пётр", 1, 0, 3, 0}, {"Сидоров Иван", 1, 0, 2, 1}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].student);
    const json& s = students["students"][i];
    EXPECT_EQ(s["student"], want[i].student);
    EXPECT_EQ(s["boxes"], want[i].boxes);
    EXPECT_EQ(s["solved"], want[i].solved);
    EXPECT_EQ(s["attempts"], want[i].attempts);
    EXPECT_EQ(s["mismatches"], want[i].mismatches);
  }
  o.by = ReportBy::Box;
  const json boxes = json::parse(FormatReport(t, o));
  ASSERT_EQ(boxes["boxes"].size(), 2u);
  EXPECT_EQ(boxes["boxes"][0], json::parse(R"({"class":"7А","box":"12101","students":2,
                                              "solved":1,"attempts":8,"mismatches":0})"));
  EXPECT_EQ(boxes["boxes"][1]["solved"], 0);

  // A stricter "решено": six right in a row.
  const json strict = json::parse(
      FormatReport(CollectProtocols({c.dir.string()}, 6), {ReportFormat::Json, ReportBy::Student}));
  EXPECT_EQ(strict["students"][0]["solved"], 0);

  // The table names the box's disagreement; CSV too.
  const std::string table = Unwrapped(FormatReport(t, {ReportFormat::Table}));
  EXPECT_TRUE(Has(table, "не сходится с ящиком: 2")) << table;
  const std::string csv = FormatReport(t, {ReportFormat::Csv, ReportBy::File});
  EXPECT_TRUE(Has(csv, ",7Б,Сидоров Иван,проверка гипотезы,12101,2,2,0,")) << csv;
}

// The default table fits 100 columns whatever the paths and reasons; --wide keeps them whole.
TEST(Report, TheTableFitsAHundredColumns) {
  LayoutClass c;
  const std::string deep = std::string(60, 'x') + "/" + std::string(40, 'y');
  c.Write(deep + "/7А/Петрова/11101.pro", "Дорогой дневник, сегодня я снова не нашла правило\r\n");
  c.Write(deep + "/7А/Петрова/11101.tes",
          Lines1251({"Протокол тестирования черного ящика № 11101", "", "Попытка: 1"}));
  const classroom::ClassTable t = CollectProtocols({c.dir.string()});
  for (const ReportBy by : {ReportBy::File, ReportBy::Student, ReportBy::Box}) {
    const std::string table = FormatReport(t, {ReportFormat::Table, by});
    std::istringstream lines(table);
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n) EXPECT_LE(Width(line), 100u) << line;
    EXPECT_GT(n, 2);
    EXPECT_FALSE(Has(table, deep));
    EXPECT_TRUE(Has(table, "…")) << table;
  }
  const std::string files = Unwrapped(FormatReport(t, {ReportFormat::Table}));
  EXPECT_TRUE(Has(files, "ошибка: строка 1: не протокол")) << files;
  EXPECT_TRUE(Has(files, "оборвана")) << files;
  EXPECT_FALSE(Has(files, "not a protocol")) << files;
  ReportOptions wide{ReportFormat::Table};
  wide.wide = true;
  EXPECT_TRUE(Has(FormatReport(t, wide), c.dir.string() + "/" + deep + "/7А/Петрова/11101.pro"));
}

// A long student's name is shortened in the summaries as a path is in the files' table; a place
// that could not be read goes under "файл" with its reason under "ошибка", its class and student
// where they belong; the lines of a file that is no protocol are never quoted (a link may lead
// to anybody's file).
TEST(Report, LongNamesErrorRowsAndFilesThatAreNoProtocol) {
  LayoutClass c;
  const std::string longName =
      "Константинопольская-Александровская Мария-Антуанетта " + std::string(50, 'z');
  c.Write("7А/" + longName + "/12101.pro",
          Protocol(ProtocolKind::Checking, "12101", {{"2", "4", "8"}}));
  const std::string secret = c.Write("private/passwd", "root:x:0:0:the teacher's secret\n");
  fs::create_symlink(secret, c.dir / "7А/Петров Пётр/11101.pro");
  const classroom::ClassTable t = CollectProtocols({c.dir.string()});
  for (const ReportBy by : {ReportBy::File, ReportBy::Student, ReportBy::Box}) {
    for (const ReportFormat format : {ReportFormat::Table, ReportFormat::Csv, ReportFormat::Json}) {
      const std::string out = FormatReport(t, {format, by});
      EXPECT_FALSE(Has(out, "root:x")) << out;
      EXPECT_FALSE(Has(out, "secret")) << out;
      if (format != ReportFormat::Table) continue;
      std::istringstream lines(out);
      for (std::string line; std::getline(lines, line);) EXPECT_LE(Width(line), 100u) << line;
      if (by == ReportBy::Student) {
        EXPECT_TRUE(Has(out, "Константинопольская")) << out;
        EXPECT_FALSE(Has(out, longName)) << out;
      }
    }
  }
  const std::string csv = FormatReport(t, {ReportFormat::Csv, ReportBy::Student});
  std::istringstream rows(csv);
  std::string header, line, error;
  std::getline(rows, header);
  EXPECT_TRUE(Has(header, "класс,ученик,ящиков,решено,попыток,не сходится с ящиком,файл,ошибка"))
      << header;
  while (std::getline(rows, line))
    if (Has(line, "11101.pro")) error = line;
  EXPECT_EQ(error.rfind("7А,Петров Пётр,,,,,", 0), 0u) << error;
  EXPECT_TRUE(Has(error, "," + (c.dir / "7А/Петров Пётр/11101.pro").string() + ",")) << error;
  EXPECT_TRUE(Has(error, "не протокол")) << error;
}

// Every place the walk cannot read is a row with its reason and makes the status 1; a path
// named twice, or a folder with a file inside it, is one row.
TEST(Report, UnreadablePlacesAreRowsAndPathsCountOnce) {
  LayoutClass c;
  fs::create_symlink(c.dir / "gone.pro", c.dir / "7А/Петров Пётр/12102.pro");
  const auto run = Tool;
  const std::string dir = "'" + c.dir.string() + "'";
  auto [status, out] = run("report --format json " + dir + " " + dir + " '" + c.ivanova + "' '" +
                           c.dir.string() + "/'");
  EXPECT_EQ(status, 1);
  const json j = json::parse(out);
  ASSERT_EQ(j.size(), 5u) << out;  // four files, one dangling link
  int links = 0;
  for (const json& row : j) {
    if (!row.contains("error")) continue;
    ++links;
    EXPECT_TRUE(Has(row["file"], "12102.pro"));
    EXPECT_TRUE(Has(row["error"]["reason"], "никуда не ведёт")) << row;
  }
  EXPECT_EQ(links, 1);
  std::tie(status, out) = run("report " + dir + "/nothing-here");
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Has(Unwrapped(out), "нет такого файла или папки")) << out;
  std::tie(status, out) = run("report --by student " + dir);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Has(out, "Иванова Мария")) << out;
  EXPECT_TRUE(Has(Unwrapped(out), "никуда не ведёт")) << out;
}

// An editor that trimmed the final empty line: read, with a warning in show and in report.
TEST(Report, AFileWithoutItsFinalEmptyLineIsReadWithAWarning) {
  Scratch s;
  const std::string bytes = Protocol(ProtocolKind::Testing, "12101", {{"2", "4", "8"}});
  const std::string trimmed = s.Write("7А/Петров/12101.tes", bytes.substr(0, bytes.size() - 2));
  std::ostringstream out, err;
  EXPECT_EQ(ShowProtocols({trimmed}, out, err), 0);
  EXPECT_TRUE(Has(out.str(), "1 | 2      | 4       | 8\n")) << out.str();
  EXPECT_TRUE(Has(err.str(), "warning: после последней попытки нет пустой строки")) << err.str();
  const classroom::ClassTable t = CollectProtocols({s.dir.string()});
  EXPECT_FALSE(ReportHasProblems(t));
  const json j = json::parse(FormatReport(t, {ReportFormat::Json}));
  EXPECT_EQ(j[0]["attempts"], 1);
  EXPECT_EQ(j[0]["warnings"].size(), 1u);
}

// A file named like a formula stays text in the CSV.
TEST(Report, AFileNamedLikeAFormulaIsNoFormulaInTheCsv) {
  Scratch s;
  s.Write("=HYPERLINK(\"http:evil\";\"x\").pro", Protocol(ProtocolKind::Checking, "11101", {}));
  const fs::path before = fs::current_path();
  fs::current_path(s.dir);
  const classroom::ClassTable t = CollectProtocols({"=HYPERLINK(\"http:evil\";\"x\").pro"});
  fs::current_path(before);
  const std::string csv = FormatReport(t, {ReportFormat::Csv});
  EXPECT_TRUE(Has(csv, "\r\n\"'=HYPERLINK(\"\"http:evil\"\";\"\"x\"\").pro\",")) << csv;
}

// A protocol too long to keep: show spools its rows and prints them as one aligned table,
// the same as the table of all its rows at once.
TEST(Show, ALongProtocolIsShownAlignedAsAWhole) {
  Scratch s;
  std::vector<std::vector<std::string>> rows;
  for (int n = 0; n < 120000; ++n)
    rows.push_back(
        {std::to_string(n), std::to_string(1LL * n * n), std::to_string(n % 7 ? n : -n)});
  rows[77777][2] = "длинный ответ, " + std::string(30, 'z');
  const std::string path = s.Write("long.pro", Protocol(ProtocolKind::Testing, "12101", rows));
  ASSERT_GT(fs::file_size(path), 5u << 20);
  std::ostringstream out, err;
  ASSERT_EQ(ShowProtocols({path}, out, err), 0) << err.str();
  std::vector<std::vector<std::string>> table = {{"№", "Вход 1", "Выход 1", "Выход 2"}};
  for (size_t n = 0; n < rows.size(); ++n)
    table.push_back({std::to_string(n + 1), rows[n][0], rows[n][1], rows[n][2]});
  const std::string title =
      path + "\nПротокол тестирования черного ящика № 12101, попыток: 120000\n\n";
  EXPECT_TRUE(out.str() == title + Aligned(table)) << out.str().substr(0, 400);
}

// A made-up key: its own outputs are wrong on purpose; the key must show the box's.
const BoxKey kFake11107 = {"11107",
                           "Переставляет последнюю букву в начало.",
                           "Пустой текст не понимает.",
                           nullptr,
                           {{{"кот"}, {"неправда"}}, {{""}, {}, {1}}, {{"a*b_"}, {"?"}}}};
const BoxKey kFake11105 = {"11105", "Правило.", "Отказы.", nullptr, {{{"ая"}, {"?"}}}};
const BoxKey kFake11316 = {
    "11316", "Правило.", "Отказы.", "Любой из ответов.", {{{"н"}, {"?"}}, {{"ч"}, {"?"}}}};

TEST(Describe, ExamplesAreRunByTheBox) {
  const std::string text = DescribeBox("11107", &kFake11107, false);
  EXPECT_TRUE(Has(text, "Ящик 11107 (1 вход, 1 выход, уровень низкий)\n")) << text;
  EXPECT_TRUE(Has(text, "  Правило: Переставляет последнюю букву в начало.\n")) << text;
  EXPECT_TRUE(Has(text, "  Отказы: Пустой текст не понимает.\n")) << text;
  EXPECT_FALSE(Has(text, "Ответы")) << text;
  EXPECT_TRUE(Has(text, "    «кот» → «тко»\n")) << text;
  EXPECT_TRUE(Has(text, "    «» → не понимаю: вход 1\n")) << text;
  EXPECT_FALSE(Has(text, "неправда")) << text;
  EXPECT_TRUE(Has(DescribeBox("11105", &kFake11105, false), "«ая» → не могу\n"));

  const std::string md = DescribeBox("11107", &kFake11107, true);
  EXPECT_TRUE(Has(md, "### Ящик 11107 (1 вход, 1 выход, уровень низкий)\n")) << md;
  EXPECT_TRUE(Has(md, "**Правило.** Переставляет последнюю букву в начало.\n")) << md;
  EXPECT_TRUE(Has(md, "- «a\\*b\\_» → «\\_a\\*b»\n")) << md;  // Markdown signs escaped

  EXPECT_TRUE(Has(DescribeBox("11101", nullptr, false), "Описание ещё не написано"));
}

TEST(Describe, SeveralRightAnswersShowOneTheCheckerAccepts) {
  const std::string text = DescribeBox("11316", &kFake11316, false);
  EXPECT_EQ(DescribeBox("11316", &kFake11316, false), text);  // the same every time
  EXPECT_TRUE(Has(text, "  Ответы: Любой из ответов.\n")) << text;
  for (const char* task : {"н", "ч"}) {
    const std::string start = std::string("«") + task + "» → «";
    const size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t from = at + start.size(), to = text.find("» (один из верных ответов)", from);
    ASSERT_NE(to, std::string::npos) << text;
    bool v1 = false, v2 = false;
    AnswerCheckerFor("11316")(false, false, false, false, false, W(text.substr(from, to - from)),
                              "", W(task), "", "", v1, v2);
    EXPECT_TRUE(v1) << text;
  }
}

TEST(Describe, AllBoxesInCatalogueOrderUnderTheirGroups) {
  auto keyOf = [](const std::string& code) -> const BoxKey* {
    return code == "11107" ? &kFake11107 : nullptr;
  };
  for (const bool md : {false, true}) {
    const std::string all = DescribeAll(keyOf, md);
    size_t at = 0;
    std::string group;
    int groups = 0;
    for (const std::string& code : AllCodes()) {
      if (code.substr(0, 3) != group) {
        group = code.substr(0, 3);
        ++groups;
        const size_t h = all.find("Группа " + group + ": ", at);
        ASSERT_NE(h, std::string::npos) << group;
        at = h;
      }
      const std::string title = "Ящик " + code + " (";
      const size_t b = all.find(title, at);
      ASSERT_NE(b, std::string::npos) << code;
      EXPECT_EQ(all.find(title, b + 1), std::string::npos) << code << " twice";
      at = b;
    }
    EXPECT_EQ(groups, 18);
    EXPECT_TRUE(Has(all, "«кот» → «тко»"));
    EXPECT_TRUE(Has(all, "Группа 323: 3 входа, 2 выхода, уровень высокий"));
  }
}

}  // namespace
}  // namespace vornax::test
