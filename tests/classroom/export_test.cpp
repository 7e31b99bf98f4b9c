// The class table exported: CSV cells a spreadsheet cannot take for a formula, and the CSV and
// the XLSX opened by LibreOffice Calc (headless) and read back cell for cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "class_util.h"
#include "classroom/class_table.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;
using namespace vornax::classroom;

TEST(Export, CsvCellsNeverStartAFormula) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Иванова Мария", "Иванова Мария"},
      {"", ""},
      {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
      {"+7", "'+7"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "\"'\rCR\""},
      {"a,b", "\"a,b\""},
      {"1=1", "1=1"},
      {" =1+1", "' =1+1"},  // spreadsheets skip the spaces and read the formula
      {"   -2", "'   -2"},
      {"  ", "  "},
      {"тест 3, гипотеза 5", "\"тест 3, гипотеза 5\""},
  };
  for (const auto& [text, cell] : cases) EXPECT_EQ(CsvCell(text), cell) << text;
}

// A table of two classes, one with student names that look like formulas.
ClassTable Table() {
  std::vector<FileSummary> files;
  auto add = [&files](const std::string& klass, const std::string& student, const std::string& code,
                      ProtocolKind kind, int attempts, int right) {
    FileSummary f;
    f.ok = true;
    f.path = "/c/" + klass + "/" + student + "/" + code +
             (kind == ProtocolKind::Testing ? ".tes" : ".pro");
    f.place = {klass, student, code, 1, kind};
    f.kind = kind;
    f.code = code;
    f.attempts = attempts;
    if (kind == ProtocolKind::Checking) {
      f.figures.right = right;
      f.figures.wrong = attempts - right;
      f.figures.finalRun = right;
    }
    files.push_back(f);
  };
  add("7А", "Иванова Мария", "11101", ProtocolKind::Testing, 4, 0);
  add("7А", "Иванова Мария", "11101", ProtocolKind::Checking, 6, 6);
  add("7А", "=1+1", "21101", ProtocolKind::Checking, 2, 1);
  add("7А", "@SUM(1;2)", "21101", ProtocolKind::Testing, 3, 0);
  add("7Б", "-1+2 Петров", "12101", ProtocolKind::Checking, 5, 5);
  return BuildClassTable(files);
}

// Sheet names a spreadsheet accepts for any class: unique without regard to case, at most 31
// characters, no []:*?/\' in them, and no class left without one.
TEST(Export, SheetNamesForEveryClass) {
  const std::string longName(40, 'x');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"7a", "7a"},
      {"7A", "7A (2)"},
      {"7Б", "7Б"},
      {"7б", "7б (2)"},
      {"7Ё", "7Ё"},
      {"7ё", "7ё (2)"},
      {"history", "history (2)"},  // the spreadsheet's own
      {"a[b]:c*d?e/f\\g'", "a_b__c_d_e_f_g_"},
      {"", "Без класса"},
      {longName, std::string(31, 'x')},
      {longName + "y", std::string(27, 'x') + " (2)"},
      {"Ж" + longName, "Ж" + std::string(30, 'x')},
  };
  std::vector<std::string> classes, expected;
  for (const auto& [klass, name] : cases) {
    classes.push_back(klass);
    expected.push_back(name);
  }
  EXPECT_EQ(SheetNames(classes), expected);
}

// Rows of a CSV file as LibreOffice writes it (UTF-8, comma, quotes doubled).
std::vector<std::vector<std::string>> ReadCsv(const fs::path& p) {
  std::string s = ReadFile(p);
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else if (c != '\r') {
      rows.back().back() += c;
    }
  }
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

// LibreOffice Calc, headless, converts `file` to CSV (every sheet) in `out`.
// (each sheet to "<file>-<sheet>.csv"; a CSV's one sheet is named as its file).
void Convert(const fs::path& profile, const std::vector<fs::path>& files, const fs::path& out,
             const std::string& infilter) {
  std::string names;
  for (const fs::path& f : files) names += " '" + f.string() + "'";
  const std::string command = "soffice --headless -env:UserInstallation=file://" +
                              profile.string() + " " + infilter +
                              " --convert-to 'csv:Text - txt - csv "
                              "(StarCalc):44,34,76,1,,0,false,true,false,false,false,-1'"
                              " --outdir '" +
                              out.string() + "'" + names + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0)
      << command << "\n(soffice comes with libreoffice-calc-nogui)";
}

TEST(Export, LibreOfficeReadsTheCsvAndTheXlsxBackCellForCell) {
  ClassDir c;
  const ClassTable t = Table();
  const fs::path csv = c.dir / "класс.csv", xlsx = c.dir / "класс.xlsx";
  WriteFile(csv, ClassTableCsv(t));
  ASSERT_EQ(WriteClassTableXlsx(t, xlsx.string()), "");
  // Nothing but the two tables is left in the folder (no scratch copy of the book).
  EXPECT_EQ(std::distance(fs::directory_iterator(c.dir), fs::directory_iterator()), 2);
  // A control: an unprotected formula in a CSV is evaluated by the import.
  const fs::path control = c.dir / "control.csv";
  WriteFile(control, "\xEF\xBB\xBFx\r\n=1+1\r\n");

  // Classes whose sheet names a spreadsheet would refuse or take for one another.
  const std::vector<std::string> tricky = {
      "7a", "7A", "7Б", "7б", "a[b]:c*d?e/f\\g", "Класс с очень длинным названием для проверки"};
  std::vector<FileSummary> trickyFiles;
  for (size_t k = 0; k < tricky.size(); ++k) {
    FileSummary f;
    f.ok = true;
    f.path = "/c/" + std::to_string(k) + ".tes";
    f.place = {tricky[k], "Ученик " + std::to_string(k + 1), "11101", 1, ProtocolKind::Testing};
    f.code = "11101";
    f.attempts = 1;
    trickyFiles.push_back(f);
  }
  const fs::path names = c.dir / "листы.xlsx";
  ASSERT_EQ(WriteClassTableXlsx(BuildClassTable(trickyFiles), names.string()), "");

  Convert(c.dir / "profile", {csv, control}, c.dir / "from-csv", "--infilter=\"CSV:44,34,76,1\"");
  Convert(c.dir / "profile", {xlsx, names}, c.dir / "from-xlsx", "");
  ASSERT_EQ(ReadCsv(c.dir / "from-csv/control-control.csv").at(1).at(0), "2");

  // The CSV: every cell back as written, formula-like names as text behind their apostrophe.
  const auto fromCsv = ReadCsv(c.dir / "from-csv/класс-класс.csv");
  const std::vector<std::string> header = {"Класс", "Ученик", "11101",   "12101",
                                           "21101", "решено", "попыток", "не сходится с ящиком"};
  ASSERT_EQ(fromCsv.size(), 5u);
  EXPECT_EQ(fromCsv[0], header);
  std::vector<std::string> students;
  for (size_t r = 1; r < fromCsv.size(); ++r) students.push_back(fromCsv[r].at(1));
  EXPECT_EQ(students,
            (std::vector<std::string>{"'=1+1", "'@SUM(1;2)", "Иванова Мария", "'-1+2 Петров"}));
  EXPECT_EQ(fromCsv[3].at(2), CellText(*t.sheets[0].rows[2].Find("11101")));
  EXPECT_NE(fromCsv[3].at(2).find("решено"), std::string::npos);
  EXPECT_EQ(fromCsv[3].at(5), "1");
  EXPECT_EQ(fromCsv[3].at(6), "10");

  // The XLSX: a sheet per class, the names exactly as the folders are named.
  const auto a = ReadCsv(c.dir / "from-xlsx/класс-7А.csv");
  const auto b = ReadCsv(c.dir / "from-xlsx/класс-7Б.csv");
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(a[0], (std::vector<std::string>{"Класс", "Ученик", "11101", "21101", "решено",
                                            "попыток", "не сходится с ящиком"}));
  EXPECT_EQ(a[1].at(1), "=1+1");
  EXPECT_EQ(a[2].at(1), "@SUM(1;2)");
  EXPECT_EQ(a[3].at(1), "Иванова Мария");
  EXPECT_EQ(a[3].at(2), CellText(*t.sheets[0].rows[2].Find("11101")));
  EXPECT_EQ(a[3].at(4), "1");
  EXPECT_EQ(a[3].at(5), "10");
  EXPECT_EQ(b[1].at(1), "-1+2 Петров");
  EXPECT_EQ(b[1].at(2), CellText(*t.sheets[1].rows[0].Find("12101")));

  // Every tricky class is a sheet of its own, its student on it.
  std::vector<std::string> classes;
  for (const ClassSheet& sheet : BuildClassTable(trickyFiles).sheets)
    classes.push_back(sheet.klass);
  const std::vector<std::string> sheets = SheetNames(classes);
  ASSERT_EQ(sheets.size(), tricky.size());
  for (size_t k = 0; k < sheets.size(); ++k) {
    const fs::path read = c.dir / "from-xlsx" / ("листы-" + sheets[k] + ".csv");
    ASSERT_TRUE(fs::exists(read)) << read;
    const auto rows = ReadCsv(read);
    ASSERT_EQ(rows.size(), 2u) << read;
    EXPECT_EQ(rows[1].at(0), classes[k]);
    const size_t index = std::find(tricky.begin(), tricky.end(), classes[k]) - tricky.begin();
    EXPECT_EQ(rows[1].at(1), "Ученик " + std::to_string(index + 1));
  }
}

TEST(Export, AnXlsxThatCannotBeWrittenSaysWhy) {
  ClassDir c;
  const std::string reason = WriteClassTableXlsx(Table(), (c.dir / "нет/класс.xlsx").string());
  EXPECT_NE(reason.find("не"), std::string::npos) << reason;
  EXPECT_FALSE(fs::exists(c.dir / "нет"));
}

}  // namespace
}  // namespace vornax::test
