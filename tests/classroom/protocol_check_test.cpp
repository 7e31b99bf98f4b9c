// Protocols checked against their boxes: what the workbench writes always agrees with the box,
// and an edited attempt is named by its number.
#include "classroom/protocol_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "class_util.h"
#include "workbench/workbench_texts.h"

namespace vornax::test {
namespace {

using classroom::FileSummary;
using classroom::SummarizeProtocol;

// One box of each shape, letters in any order, and boxes that draw one of several answers.
const std::vector<std::string> kCodes = {"11101", "11105", "12101", "21101", "21102",
                                         "22101", "31101", "11316", "11319", "11325"};

TEST(ProtocolCheck, WhatTheWorkbenchWritesAgreesWithTheBox) {
  ClassDir c;
  for (const std::string& code : kCodes) {
    ASSERT_REGISTERED(code);
    SCOPED_TRACE(code);
    const Worked w = Work(c, "7А/Иванова Мария", code, 12, "+-+-++--+++++", 11);
    const std::string &tes = w.tes, &pro = w.pro;
    const FileSummary t = SummarizeProtocol(tes);
    ASSERT_TRUE(t.ok) << t.error.reason;
    EXPECT_EQ(t.kind, ProtocolKind::Testing);
    EXPECT_EQ(t.attempts, 12);
    EXPECT_TRUE(t.mismatch.empty()) << "attempt " << t.mismatch[0];
    EXPECT_TRUE(t.unchecked.empty());

    const FileSummary p = SummarizeProtocol(pro);
    ASSERT_TRUE(p.ok) << p.error.reason;
    EXPECT_EQ(p.attempts, 13);
    EXPECT_EQ(p.figures.right, 9);
    EXPECT_EQ(p.figures.wrong, 4);
    EXPECT_EQ(p.figures.finalRun, 5);
    EXPECT_TRUE(p.mismatch.empty()) << "attempt " << p.mismatch[0];
    // A wrong attempt whose answer the box accepts was wrong by a mark the file does not keep.
    std::vector<int> unchecked;
    for (const auto& u : p.unchecked) unchecked.push_back(u.attempt);
    EXPECT_EQ(unchecked, w.wrongByMark);
    ASSERT_EQ(p.lastVerdicts.size(), 13u);
    EXPECT_FALSE(p.lastVerdicts[1]);
    EXPECT_TRUE(p.lastVerdicts[12]);
    EXPECT_EQ(p.place.klass, "7А");
    EXPECT_EQ(p.place.student, "Иванова Мария");
  }
}

// The bytes of attempt `n`'s output line `k` (1-based), rewritten by `edit`.
std::string EditOutput(std::string bytes, int n, int k,
                       const std::function<std::string(const std::string&)>& edit) {
  size_t at = bytes.find(kLineAttempt + std::to_string(n) + "\r\n");
  EXPECT_NE(at, std::string::npos);
  at = bytes.find(kWordOutput + std::to_string(k) + ": ", at);
  at += (kWordOutput + "1: ").size();
  const size_t end = bytes.find("\r\n", at);
  return bytes.substr(0, at) + edit(bytes.substr(at, end - at)) + bytes.substr(end);
}

std::string StripWrong(const std::string& cell) {
  const std::string mark = kLabelSeparator + kLabelNeverno;
  return cell.size() >= mark.size() &&
                 cell.compare(cell.size() - mark.size(), mark.size(), mark) == 0
             ? cell.substr(0, cell.size() - mark.size())
             : cell;
}

TEST(ProtocolCheck, AnEditedAttemptIsNamed) {
  struct Case {
    const char* what;
    std::string code;
    bool checking;
    int attempt, output;
    std::function<std::string(const std::string&)> edit;
    std::vector<int> mismatch, unchecked;
  };
  const std::string wrong = kLabelSeparator + kLabelNeverno;
  const std::vector<Case> cases = {
      {"«неверно» deleted", "11101", true, 2, 1, StripWrong, {2}, {}},
      {"«неверно» deleted on one output of two", "12101", true, 4, 2, StripWrong, {4}, {}},
      // (attempt 0: the first wrong one whose task the box does not refuse; on a refused task
      // the box takes any answer with the right marks, and the file keeps no marks)
      {"«неверно» deleted at a box of several answers", "11316", true, 0, 1, StripWrong, {0}, {}},
      {"a right answer changed, still marked right",
       "21101",
       true,
       1,
       1,
       [](const std::string& s) { return s + "1"; },
       {1},
       {}},
      {"a testing output changed",
       "11105",
       false,
       3,
       1,
       [](const std::string& s) { return s + "1"; },
       {3},
       {}},
      {"a testing output of two changed",
       "22101",
       false,
       5,
       2,
       [](const std::string& s) { return "1" + s; },
       {5},
       {}},
      {"a drawn answer replaced by one the box never gives",
       "11319",
       false,
       2,
       1,
       [](const std::string& s) { return s + "55"; },
       {2},
       {}},
      // A right answer marked wrong: a refusal mark pressed in vain would do that too, and the
      // file keeps no marks.
      {"«неверно» added to a right answer",
       "11101",
       true,
       1,
       1,
       [wrong](const std::string& s) { return s + wrong; },
       {},
       {1}},
  };
  ClassDir c;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Worked w = Work(c, "7А/Петров Пётр", k.code, 6, "+-+-+", 5);
    const std::string path = k.checking ? w.pro : w.tes;
    int attempt = k.attempt;
    const ReadResult r = ReadProtocol(ReadFile(path));
    ASSERT_TRUE(r.protocol);
    for (size_t n = 0; attempt == 0 && n < r.protocol->attempts.size(); ++n) {
      const Answer box = RunBox(k.code, U(r.protocol->attempts[n].in[0]));
      if (MarkedWrong(r.protocol->attempts[n].out[0]) && !box.ne1 && !box.nm1)
        attempt = static_cast<int>(n) + 1;
    }
    ASSERT_GT(attempt, 0);
    std::vector<int> mismatch = k.mismatch;
    for (int& m : mismatch) m = m == 0 ? attempt : m;
    const std::string edited = EditOutput(ReadFile(path), attempt, k.output, k.edit);
    ASSERT_NE(edited, ReadFile(path));
    const FileSummary s = classroom::SummarizeProtocolBytes(path, edited);
    ASSERT_TRUE(s.ok) << s.error.reason;
    EXPECT_EQ(s.mismatch, mismatch);
    EXPECT_EQ(s.mismatchCount, static_cast<int>(mismatch.size()));
    std::vector<int> unchecked;
    for (const auto& u : s.unchecked) unchecked.push_back(u.attempt);
    // Attempts wrong by their marks alone stay unchecked, edited or not.
    std::vector<int> want = k.unchecked;
    if (k.checking)
      for (const int n : w.wrongByMark)
        if (n != attempt) want.push_back(n);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(unchecked, want);
  }
}

TEST(ProtocolCheck, AFileThatIsNoProtocolSaysWhyInRussian) {
  ClassDir c;
  const std::string folder = (c.dir / "7А").string();
  std::filesystem::create_directories(folder);
  const std::string cut =
      c.Put("7А/Сидоров/11101.tes",
            W("Протокол тестирования черного ящика № 11101\r\n\r\nПопытка: 1\r\n"));
  struct Case {
    std::string path;
    int line;
    const char* ru;
  };
  for (const Case& k : std::vector<Case>{{folder, 0, "папка"},
                                         {cut, 4, "оборвана"},
                                         {(c.dir / "нет.pro").string(), 0, "не читается"}}) {
    SCOPED_TRACE(k.path);
    const FileSummary s = SummarizeProtocol(k.path);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error.line, k.line);
    EXPECT_NE(s.error.reason.find(k.ru), std::string::npos) << s.error.reason;
    EXPECT_FALSE(s.error.reasonEn.empty());
  }
}

}  // namespace
}  // namespace vornax::test
