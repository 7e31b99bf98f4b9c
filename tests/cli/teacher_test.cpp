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

TEST(Show, OnlyPlainFilesAreRead) {
  Scratch s;
  // Endless or blocking sources are refused at once, never read.
  for (const std::string& path : {std::string("/dev/zero"), s.dir.string()}) {
    const FileReading f = ReadProtocolPath(path);
    EXPECT_FALSE(f.protocol) << path;
    EXPECT_EQ(f.error.line, 0) << path;
  }
  // A large file that is no protocol is judged by its first line alone.
  const std::string big = s.Write("film.pro", "RIFF" + std::string(50'000'000, 'x'));
  const FileReading f = ReadProtocolPath(big);
  EXPECT_FALSE(f.protocol);
  EXPECT_EQ(f.error.line, 1);
  EXPECT_TRUE(Has(f.error.reason, "«RIFFxxxx")) << f.error.reason;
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
  const std::vector<FileReading> files = CollectProtocols({c.dir.string()});
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].path, c.checking);  // in name order, subfolders searched
  EXPECT_EQ(files[1].path, c.testing);
  EXPECT_EQ(files[2].path, c.comma);
  EXPECT_EQ(files[3].path, c.bad);

  const json j = json::parse(FormatReport(files, ReportFormat::Json));
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0]["file"], c.checking);
  EXPECT_EQ(j[0]["kind"], "checking");
  EXPECT_EQ(j[0]["box"], "12101");
  EXPECT_EQ(j[0]["attempts"], 4);
  EXPECT_EQ(j[0]["right"], 2);
  EXPECT_EQ(j[0]["wrong"], 2);
  EXPECT_EQ(j[0]["outputs"], json::parse(R"([{"right":3,"wrong":1},{"right":3,"wrong":1}])"));
  EXPECT_EQ(j[0]["final_right_run"], 2);
  EXPECT_EQ(j[1]["kind"], "testing");
  EXPECT_EQ(j[1]["attempts"], 2);
  EXPECT_FALSE(j[1].contains("right"));
  EXPECT_EQ(j[2]["attempts"], 0);
  EXPECT_EQ(j[3]["error"]["line"], 1);
  EXPECT_TRUE(Has(j[3]["error"]["reason"], "neither protocol header"));
  EXPECT_FALSE(j[3].contains("box"));

  const std::string csv = FormatReport(files, ReportFormat::Csv);
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  for (size_t at = 3, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(csv.substr(at, end - at));
  ASSERT_EQ(lines.size(), 5u) << csv;
  EXPECT_EQ(lines[0],
            "файл,вид,ящик,попыток,верно,неверно,верно 1,неверно 1,верно 2,неверно 2,"
            "верно подряд в конце,ошибка");
  EXPECT_EQ(lines[1], c.checking + ",проверка гипотезы,12101,4,2,2,3,1,3,1,2,");
  EXPECT_EQ(lines[2], c.testing + ",тестирование,21101,2,,,,,,,,");
  // A comma or quote in a name is quoted as spreadsheets expect.
  EXPECT_EQ(lines[3],
            "\"" + (c.dir / "9b/a,\"\"b\"\".TES").string() + "\",тестирование,11101,0,,,,,,,,");
  EXPECT_TRUE(Has(lines[4], ",,,,,,,,,,,line 1: not a protocol")) << lines[4];

  const std::string table = FormatReport(files, ReportFormat::Table);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 6) << table;  // header, rule, 4 rows
  EXPECT_TRUE(Has(table, " | проверка гипотезы | 12101 | 4       | 2     | 2       | 3  "))
      << table;
}

TEST(Report, ToolExitsOneWhenAFileIsBad) {
  ClassFolder c;
  auto run = [](const std::string& args) {
    const std::string command = std::string(VORNAX_BOX_EXE) + " " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int st = pclose(p);
    return std::pair{WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
  };
  auto [status, out] = run("report " + kGolden);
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
