// Reading protocol files back: everything the workbench writes reads back cell for cell, the
// expected files in golden/ read and rewrite to the same bytes, and every way a file can fail
// to be a protocol is named by its line.
#include "workbench/protocol_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "box_util.h"
#include "boxes/catalogue.h"
#include "workbench/workbench_texts.h"
#include "workbench_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;

// UTF-8 lines, each ended by CR LF, as Windows-1251 bytes.
std::string Lines(std::initializer_list<std::string> lines) {
  // Each line goes through W before its CR LF is appended, so the line ends are added as plain
  // bytes after the conversion; an empty list gives an empty string.
  std::string s;
  for (const std::string& l : lines) s += W(l) + "\r\n";
  return s;
}

// These are the UTF-8 spellings of the two headers, ending in the blank that comes before the
// code. Passed through Lines or W they become the header's file bytes; left raw, as in the
// «converted to UTF-8» case, they stand for a file an editor has re-encoded.
const std::string kTes = "Протокол тестирования черного ящика № ";
const std::string kPro = "Протокол проверки гипотезы о черном ящике № ";

// Both round-trip tests write through this, so the kind read back must match the header the file
// was written with.
const std::string& HeaderOf(ProtocolKind kind) {
  return kind == ProtocolKind::Testing ? kTestProtocolHeader : kCheckProtocolHeader;
}

TEST(ProtocolRead, EverythingTheWriterWritesReadsBack) {
  // Cells a student can produce, and some that only look like the file's own lines.
  const std::vector<std::string> samples = {
      "",     W("кот"),           W("кот - не понимаю"), W(" - не могу"),      W("Ёж - неверно"),
      "  ",   W("Попытка: 1"),    W("Вход 2: x"),        W("Выход 1: "),       "a\nb",
      "a\rb", "\x98\x01\x7F\xFF", W("№ 11101"),          std::string(300, 'z')};
  // These are the six shapes the entry test lays out: from 11101 with one input and one output up
  // to 32101 with three inputs and two outputs.
  const std::string codes[] = {"11101", "21101", "12101", "22101", "31101", "32101"};
  for (const ProtocolKind kind : {ProtocolKind::Testing, ProtocolKind::Checking}) {
    for (const std::string& code : codes) {
      // Zero attempts gives a file with only the header and its empty line, and 31 is one more
      // than the 30 grid rows of ProtocolTable::kGridRows.
      for (const int count : {0, 1, 31}) {
        SCOPED_TRACE(code + " with " + std::to_string(count) + " attempts");
        ProtocolTable table = ProtocolTable::Layout(InputCount(code), OutputCount(code));
        size_t next = 0;
        for (int n = 1; n <= count; ++n) {
          // Column 0 holds the attempt number. `next` keeps counting across rows and columns, so
          // the 14 samples cycle through different columns: box 11101 with 31 attempts fills 62
          // cells, going through the samples four and a half times.
          std::vector<std::string> row = {std::to_string(n)};
          for (int c = 1; c < table.ColumnCount(); ++c)
            row.push_back(samples[next++ % samples.size()]);
          table.rows.push_back(row);
        }
        // The bytes come from the writer itself, so any cell it can write, including CR, LF or the
        // text of a label, must read back unchanged.
        const std::string bytes = ProtocolText(code, HeaderOf(kind), table);
        const ReadResult r = ReadProtocol(bytes);
        ASSERT_TRUE(r.protocol) << "line " << r.error.line << ": " << r.error.reason;
        EXPECT_EQ(r.protocol->kind, kind);
        EXPECT_EQ(r.protocol->code, code);
        ASSERT_EQ(static_cast<int>(r.protocol->attempts.size()), count);
        int line = 3;
        for (int n = 1; n <= count; ++n) {
          const ReadAttempt& a = r.protocol->attempts[n - 1];
          EXPECT_EQ(a.line, line);
          line += 2 + table.inputCount + table.outputCount;
          ASSERT_EQ(static_cast<int>(a.in.size()), table.inputCount);
          ASSERT_EQ(static_cast<int>(a.out.size()), table.outputCount);
          // Cell(column, row): row 0 is the column headings, inputs are columns 1 to inputCount,
          // and the outputs follow them.
          for (int k = 1; k <= table.inputCount; ++k) EXPECT_EQ(a.in[k - 1], table.Cell(k, n));
          for (int k = 1; k <= table.outputCount; ++k)
            EXPECT_EQ(a.out[k - 1], table.Cell(table.inputCount + k, n));
        }
      }
    }
  }
}

TEST(ProtocolRead, GoldenFilesReadAndRewriteToTheSameBytes) {
  int files = 0;
  // VORNAX_GOLDEN_DIR is a path the build hands in; only the .tes and .pro files in it are
  // counted.
  for (const auto& e : fs::directory_iterator(VORNAX_GOLDEN_DIR)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".tes" && ext != ".pro") continue;
    ++files;
    SCOPED_TRACE(e.path().filename().string());
    const std::string bytes = ReadFile(e.path());
    const ReadResult r = ReadProtocol(bytes);
    ASSERT_TRUE(r.protocol) << "line " << r.error.line << ": " << r.error.reason;
    const ReadProtocolFile& p = *r.protocol;
    EXPECT_EQ(p.kind, ext == ".tes" ? ProtocolKind::Testing : ProtocolKind::Checking);
    const std::string stem = e.path().stem().string();
    // The code is taken as the last five characters of the file's stem, so each golden file name
    // ends in its box code.
    EXPECT_EQ(p.code, stem.substr(stem.size() - 5));
    // The attempts read are rebuilt into a table numbered from 1. Writing that table again must
    // give the file's exact bytes, so the golden files pin the writer's format and the reader
    // together.
    ProtocolTable table = ProtocolTable::Layout(InputCount(p.code), OutputCount(p.code));
    for (size_t n = 0; n < p.attempts.size(); ++n) {
      std::vector<std::string> row = {std::to_string(n + 1)};
      row.insert(row.end(), p.attempts[n].in.begin(), p.attempts[n].in.end());
      row.insert(row.end(), p.attempts[n].out.begin(), p.attempts[n].out.end());
      table.rows.push_back(row);
    }
    EXPECT_EQ(ProtocolText(p.code, HeaderOf(p.kind), table), bytes);
  }
  // At least ten files must be found, so a wrong or empty folder fails instead of passing with
  // nothing checked.
  EXPECT_GE(files, 10);
}

TEST(ProtocolRead, ABadFileIsNamedByItsLine) {
  const std::string head = kTes + "11101";
  struct Case {
    const char* what;
    std::string bytes;
    // This is the 1-based line the fault is reported on.
    int line;
    const char* reason;  // a piece of the reason
  };
  const std::vector<Case> cases = {
      {"empty", "", 1, "empty file"},
      {"another text", Lines({"Дорогой дневник", ""}), 1, "neither protocol header"},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0", 10), 1, "neither protocol header"},
      {"code not in the catalogue", Lines({kTes + "11127", ""}), 1, "no box in the catalogue"},
      {"code missing", Lines({kPro, ""}), 1, "no box in the catalogue"},
      {"code with a blank", Lines({kPro + "11101 ", ""}), 1, "no box in the catalogue"},
      {"converted to UTF-8", kTes + "11101\r\n\r\n", 1, "UTF-8"},
      {"LF line ends", W(head) + "\n\n", 1, "LF alone"},
      {"header cut short", W(head), 1, "cut short"},
      {"header alone", Lines({head}), 2, "empty line after the header is missing"},
      {"no empty line", Lines({head, "Попытка: 1"}), 2, "should be empty"},
      {"attempt out of order", Lines({head, "", "Попытка: 2"}), 3, "attempt 1 is due"},
      {"attempt repeated",
       Lines({head, "", "Попытка: 1", "Вход 1: a", "Выход 1: b", "", "Попытка: 1"}), 7,
       "attempt 2 is due"},
      {"a stray line", Lines({head, "", "Вход 1: a"}), 3, "expected «Попытка: 1»"},
      {"text after the last attempt",
       Lines({head, "", "Попытка: 1", "Вход 1: a", "Выход 1: b", "", ""}), 7, "end of the file"},
      {"attempt cut after its inputs", Lines({head, "", "Попытка: 1", "Вход 1: a"}), 5,
       "cut short"},
      {"an earlier attempt without its empty line",
       Lines({head, "", "Попытка: 1", "Вход 1: a", "Выход 1: b", "Попытка: 2"}), 6,
       "expected an empty line"},
      {"a line too long for any protocol",
       Lines({head, "", "Попытка: 1"}) + W("Вход 1: ") +
           std::string(ProtocolLineReader::kMaxLine + 10, 'x') + "\r\n",
       4, "longer than 1 MiB"},
      {"last line not ended", Lines({head, "", "Попытка: 1", "Вход 1: a"}) + W("Выход 1: b"), 5,
       "cut short"},
      {"one input too many", Lines({head, "", "Попытка: 1", "Вход 1: a", "Вход 2: b"}), 5,
       "box 11101 has 1 input and 1 output"},
      {"an input missing", Lines({kTes + "21101", "", "Попытка: 1", "Вход 1: a", "Выход 1: b", ""}),
       5, "box 21101 has 2 inputs and 1 output"},
      {"an output too many",
       Lines({head, "", "Попытка: 1", "Вход 1: a", "Выход 1: b", "Выход 2: c", ""}), 6,
       "box 11101 has 1 input and 1 output"},
      {"label without its blank", Lines({head, "", "Попытка: 1", "Вход 1:a"}), 4,
       "expected «Вход 1: »"},
  };
  // Each case must fail with no protocol, on the expected line, with the reason containing the
  // given piece, and with a Russian reason that is not empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult r = ReadProtocol(c.bytes);
    EXPECT_FALSE(r.protocol);
    EXPECT_EQ(r.error.line, c.line) << r.error.reason;
    EXPECT_NE(r.error.reason.find(c.reason), std::string::npos) << r.error.reason;
    EXPECT_FALSE(r.error.reasonRu.empty());
  }
}

// An editor that trims a file's final empty line leaves the last attempt whole: it is read,
// with a warning; a file that is whole has none.
TEST(ProtocolRead, AMissingFinalEmptyLineIsReadWithAWarning) {
  // Box 12101 has one input and two outputs, so each attempt takes five lines.
  const std::string head = kPro + "12101";
  const std::string whole =
      Lines({head, "", "Попытка: 1", "Вход 1: 2", "Выход 1: 4", "Выход 2: 8 - неверно", "",
             "Попытка: 2", "Вход 1: 3", "Выход 1: 9", "Выход 2: 27", ""});
  const ReadResult good = ReadProtocol(whole);
  ASSERT_TRUE(good.protocol);
  EXPECT_TRUE(good.warnings.empty());

  // Dropping the last two bytes removes only the CR LF of the final empty line. The second
  // attempt's «Выход 2: 27» line still ends properly, which is what separates this warning from
  // the «last line not ended» fault.
  const ReadResult trimmed = ReadProtocol(whole.substr(0, whole.size() - 2));
  ASSERT_TRUE(trimmed.protocol) << trimmed.error.reason;
  ASSERT_EQ(trimmed.protocol->attempts.size(), 2u);
  EXPECT_EQ(trimmed.protocol->attempts[1].out, (std::vector<std::string>{"9", "27"}));
  ASSERT_EQ(trimmed.warnings.size(), 1u);
  // The warning is matched as UTF-8 text, while the file's cells stay in the file's encoding.
  EXPECT_NE(trimmed.warnings[0].find("пустой строки"), std::string::npos) << trimmed.warnings[0];
}

// The reader holds one line at a time: whatever the pieces the bytes arrive in (a CR and its
// LF apart, one byte at a time), it reads the same attempts and finds the same faults.
TEST(ProtocolRead, TheLineReaderReadsTheSameInAnyPieces) {
  const std::string head = kTes + "21101";
  // File 0 is whole and holds a lone CR inside a cell. File 1 lacks only its final empty line, so
  // it is read with a warning. File 2 has an unended last line and file 3 is missing its second
  // input; both must fail.
  const std::vector<std::string> files = {
      Lines({head, "", "Попытка: 1", "Вход 1: кот", "Вход 2: 2", "Выход 1: ток", "", "Попытка: 2",
             "Вход 1: a\rb", "Вход 2: x - не понимаю", "Выход 1: ", ""}),
      Lines({head, "", "Попытка: 1", "Вход 1: a", "Вход 2: b", "Выход 1: c"}),
      Lines({head, "", "Попытка: 1", "Вход 1: a"}) + W("Вход 2: b"),
      Lines({head, "", "Попытка: 1", "Вход 1: a", "Выход 1: c", ""}),
  };
  for (size_t f = 0; f < files.size(); ++f) {
    const ReadResult whole = ReadProtocol(files[f]);
    // Pieces of one byte split every CR from its LF, and pieces of 2, 3 and 7 move the split
    // points across lines and labels.
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
      SCOPED_TRACE("file " + std::to_string(f) + " in pieces of " + std::to_string(piece));
      size_t at = 0;
      // Each call hands over at most `size` bytes and at most `piece` bytes, and returns 0 once
      // every byte of the file has been given.
      ProtocolLineReader reader([&](char* buffer, size_t size) {
        const size_t n = std::min({size, piece, files[f].size() - at});
        std::copy_n(files[f].data() + at, n, buffer);
        at += n;
        return n;
      });
      std::vector<ReadAttempt> attempts;
      // Next is called only after ReadHeader succeeds. The loop ends when Next returns false, and
      // Failed() then tells a fault apart from the end of the file.
      if (reader.ReadHeader())
        for (ReadAttempt a; reader.Next(a);) attempts.push_back(a);
      // The piecewise reader must fail exactly when the whole-buffer read failed, with the same
      // line and reason.
      ASSERT_EQ(reader.Failed(), !whole.protocol);
      if (!whole.protocol) {
        EXPECT_EQ(reader.Error().line, whole.error.line);
        EXPECT_EQ(reader.Error().reason, whole.error.reason);
        continue;
      }
      ASSERT_EQ(attempts.size(), whole.protocol->attempts.size());
      for (size_t n = 0; n < attempts.size(); ++n) {
        EXPECT_EQ(attempts[n].line, whole.protocol->attempts[n].line);
        EXPECT_EQ(attempts[n].in, whole.protocol->attempts[n].in);
        EXPECT_EQ(attempts[n].out, whole.protocol->attempts[n].out);
      }
      // Warnings must match too, so file 1's missing-final-line warning appears whatever the piece
      // size.
      EXPECT_EQ(reader.Warnings(), whole.warnings);
    }
  }
}

TEST(ProtocolRead, QuotedTextIsShortAndHarmless) {
  // A terminal escape and a long line in a protocol: the reason shows neither raw.
  const std::string line = "\x1B[2J" + std::string(1000, 'x');
  const ReadResult r = ReadProtocol(kTestProtocolHeader + "11101\r\n" + line + "\r\n");
  ASSERT_FALSE(r.protocol);
  EXPECT_EQ(r.error.line, 2);
  EXPECT_EQ(r.error.reason.find('\x1B'), std::string::npos);
  EXPECT_NE(r.error.reason.find("\\x1B[2J"), std::string::npos) << r.error.reason;
  EXPECT_LT(r.error.reason.size(), 200u);
  // A file that is no protocol at all is not quoted: it may be anybody's.
  const ReadResult other = ReadProtocol(line + "\r\n");
  ASSERT_FALSE(other.protocol);
  EXPECT_EQ(other.error.reason.find("[2J"), std::string::npos) << other.error.reason;
  EXPECT_EQ(other.error.reasonRu.find("xxx"), std::string::npos) << other.error.reasonRu;
}

TEST(ProtocolRead, FiguresOfAHypothesisProtocol) {
  struct Case {
    const char* what;
    std::string code;
    // The fields compared below are, in order: attempts right, attempts wrong, right and wrong
    // counts for each output, and the run of right attempts at the end.
    std::vector<std::vector<std::string>> outs;  // per attempt, UTF-8
    CheckFigures want;
  };
  // The mark counts only with its leading blank and only at the end of a cell.
  const std::string wrong = " - неверно";
  // In «found the rule at the end», the outputs b, c and d are right and the other two are marked,
  // giving 3 and 2, and the last two are right, so the run is 2. In «two outputs judged apart», an
  // attempt is right only when both outputs are. Only attempt 3 qualifies, giving 1 right and 3
  // wrong; each output is right twice, and the run is 0 because the last attempt is wrong.
  const std::vector<Case> cases = {
      {"no attempts", "11101", {}, {0, 0, {0, 0}, {0, 0}, 0}},
      {"found the rule at the end",
       "11101",
       {{"a" + wrong}, {"b"}, {"" + wrong}, {"c"}, {"d"}},
       {3, 2, {3, 0}, {2, 0}, 2}},
      {"wrong last", "11101", {{"a"}, {"b" + wrong}}, {1, 1, {1, 0}, {1, 0}, 0}},
      // "неверно" typed as an answer is not a verdict; the mark must end the cell.
      {"the word as an answer",
       "11101",
       {{"неверно"}, {"- неверно"}, {" - неверно!"}},
       {3, 0, {3, 0}, {0, 0}, 3}},
      {"two outputs judged apart",
       "12101",
       {{"1", "2" + wrong}, {"1" + wrong, "2" + wrong}, {"1", "2"}, {"1" + wrong, "2"}},
       {1, 3, {2, 2}, {2, 2}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadProtocolFile p;
    p.kind = ProtocolKind::Checking;
    p.code = c.code;
    for (const auto& outs : c.outs) {
      ReadAttempt a;
      // The inputs play no part in the figures, so a single placeholder input is enough.
      a.in = {"x"};
      for (const auto& o : outs) a.out.push_back(W(o));
      p.attempts.push_back(a);
    }
    const CheckFigures f = FiguresOf(p);
    EXPECT_EQ(f.right, c.want.right);
    EXPECT_EQ(f.wrong, c.want.wrong);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(f.outRight[k], c.want.outRight[k]) << "output " << k + 1;
      EXPECT_EQ(f.outWrong[k], c.want.outWrong[k]) << "output " << k + 1;
    }
    EXPECT_EQ(f.finalRun, c.want.finalRun);
  }
}

}  // namespace
}  // namespace vornax::test
