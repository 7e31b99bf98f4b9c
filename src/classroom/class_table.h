// The class table the teacher reads: one row per student, one column per box worked on, and
// its summaries and exports (CSV for scripts, XLSX for a double click in a spreadsheet).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classroom/class_layout.h"
#include "classroom/protocol_check.h"

namespace vornax::classroom {

struct TableOptions {
  int solvedRun = 5;  // "решено": a session of the box ends with N right answers (N >= 1)
};

// One student's work on one box: every file of that box in the student's folder together
// (sessions in order: "22106.pro", "22106 (2).pro", …).
struct Cell {
  std::string code;
  int testing = 0;   // testing attempts
  int checking = 0;  // hypothesis attempts
  int right = 0;     // hypothesis attempts judged right
  int wrong = 0;
  int finalRun = 0;    // the longest run of right answers that ends a session
  int mismatches = 0;  // attempts the box contradicts
  // Some session of the box, its files all agreeing with the box, ends with `solvedRun` right
  // answers in a row: whichever computer it came from and whatever number it got.
  bool solved = false;
  std::vector<std::string> files;  // paths, sessions in order, testing before checking
  int Attempts() const { return testing + checking; }
};

struct StudentRow {
  std::string klass;
  std::string student;      // empty for files outside the class layout
  std::vector<Cell> cells;  // one per box the student worked on, by code
  const Cell* Find(const std::string& code) const;
  int Solved() const;
  int Attempts() const;
  int Mismatches() const;
};

// One class: its boxes (the columns) and its students (the rows).
struct ClassSheet {
  std::string klass;
  std::vector<std::string> codes;
  std::vector<StudentRow> rows;
};

struct ClassTable {
  std::vector<ClassSheet> sheets;  // by class name; a class named "" holds files outside it
  std::vector<FileSummary> files;  // every protocol read, in path order
  std::vector<Problem> problems;   // walk problems and files that are no protocol
  int solvedRun = 5;
};

// The table from checked files (ungrouped files with an empty student go to their own row).
ClassTable BuildClassTable(std::vector<FileSummary> files, const TableOptions& options = {});

// Walk, read, check and tabulate in one call (what `report` runs). `cancelled` as for
// FindProtocols.
ClassTable ScanClass(const std::vector<std::string>& paths, const TableOptions& options = {},
                     const Limits& limits = {}, const std::function<bool()>& cancelled = {});

// A class folder kept read between looks, for a window that follows it during a lesson. A look
// takes the stamps (inode, size, times) of the folders, and of every file when a folder changed
// or every tenth look, without opening a file (cheap enough to repeat every second on a network
// share, which reports no changes), and reads and checks again only the files whose stamp
// changed. Not thread-safe: one thread looks.
class ClassFolderReader {
 public:
  explicit ClassFolderReader(std::string folder, Limits limits = {});

  struct Look {
    bool changed = false;  // files or problems differ from the last look: Table() is new
    // The folder itself could not be read (a share that went away): the last files are kept.
    bool unreachable = false;
    std::string reason;      // why, Russian, when unreachable
    std::size_t reread = 0;  // files read and checked again by this look
  };
  Look LookAgain(const std::function<bool()>& cancelled = {});
  // The next look reads and checks every file again (the boxes they name may have changed: a
  // teacher's box loaded since).
  void Forget();

  // The files and problems of the last look that reached the folder, tabulated (the table's
  // `files` stay here: the cells name their paths).
  ClassTable Table(const TableOptions& options = {}) const;
  std::size_t Files() const { return known_.size(); }
  // The checked file of the last look at `path`; nullptr when there is none.
  const FileSummary* Summary(const std::string& path) const;

 private:
  struct Known {
    Stamp stamp;
    FileSummary summary;
  };
  std::string folder_;
  Limits limits_;
  std::vector<std::pair<std::string, Known>> known_;  // by path
  std::vector<Problem> problems_;                     // of the walk
  bool walked_ = false;
  std::vector<std::pair<std::string, Stamp>> folders_;  // of the last look by stamps
  int folderLooks_ = 0;                                 // looks at the folders alone since
};

enum class SortBy { Name, Solved };  // Solved: most solved first, then by name
void SortRows(ClassTable& table, SortBy by);

// Per student: boxes tried and solved, attempts. Per box: students who tried it and solved it.
struct StudentSummary {
  std::string klass, student;
  int boxesTried = 0, boxesSolved = 0, attempts = 0, mismatches = 0;
};
struct BoxSummary {
  std::string klass, code;
  int students = 0, solved = 0, attempts = 0, mismatches = 0;
};
std::vector<StudentSummary> ByStudent(const ClassTable& table);
std::vector<BoxSummary> ByBox(const ClassTable& table);

// A cell as one line of text: "т 4, г 7 (6+ 1−), подряд 5, решено, не сходится 1"; empty for a
// box the student has not touched.
std::string CellText(const Cell& cell);

// A text as one CSV cell: quoted when it holds a comma, quote or line end, and with a leading
// apostrophe when a spreadsheet would take it for a formula (= + - @ TAB CR first, after any
// spaces, which spreadsheets skip).
std::string CsvCell(const std::string& utf8);

// The class table as CSV (UTF-8 with a byte order mark, CR LF): a "Класс" column, the student,
// then one column per box of every class, then solved and attempts.
std::string ClassTableCsv(const ClassTable& table);

// The sheet names of an .xlsx workbook for these classes, in their order: every class gets one,
// unique without regard to letter case (as spreadsheets compare them), at most 31 characters,
// []:*?/\' replaced by "_", "Без класса" for the files outside any class.
std::vector<std::string> SheetNames(const std::vector<std::string>& classes);

// The class table as an .xlsx workbook, one sheet per class, cells as text or numbers (never a
// formula). Returns an empty string on success, else the Russian reason.
std::string WriteClassTableXlsx(const ClassTable& table, const std::string& path);

}  // namespace vornax::classroom
