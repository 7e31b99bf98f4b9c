// vornax-box: the batch line handler, and the tool itself as a teacher would call it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "cli/batch.h"
#include "shell_util.h"

namespace vornax::test {
namespace {

using nlohmann::json;

// The seed op answers just {"ok":true}. 4294967295 is the largest accepted seed, while the
// bad-line cases below refuse -1, 4294967296 and 1.5, so seeds are whole numbers from 0 to 2^32-1.
TEST(Batch, RuleTaskAndSeedRequests) {
  EXPECT_EQ(json::parse(HandleBatchLine(R"({"op":"seed","seed":4294967295})")),
            json({{"ok", true}}));
  // A rule request with fewer inputs than three still gets full arrays back: two outputs in "out",
  // three flags in "ne_int" and two in "nmog_out".
  const json r = json::parse(HandleBatchLine(R"({"op":"rule","name":"DoAlg11107","in":["кот"]})"));
  // Box 11107 moves the last letter to the front, so «кот» gives «тко»; the second output stays
  // empty.
  EXPECT_EQ(r["out"], json({"тко", ""}));
  EXPECT_EQ(r["ne_int"], json({false, false, false}));
  EXPECT_EQ(r["nmog_out"], json({false, false}));

  // Box 11105 refuses «ая»: the refusal is the first nmog_out flag, and its outputs are then
  // empty.
  const json refused =
      json::parse(HandleBatchLine(R"({"op":"rule","name":"DoAlg11105","in":["ая"]})"));
  EXPECT_EQ(refused["nmog_out"], json({true, false}));
  EXPECT_EQ(refused["out"], json({"", ""}));

  // The same seed gives the same task.
  HandleBatchLine(R"({"op":"seed","seed":42})");
  // The whole reply text is compared, so the same seed must reproduce the task byte for byte, not
  // just its inputs.
  const std::string t1 = HandleBatchLine(R"({"op":"task","name":"DoTest11101"})");
  HandleBatchLine(R"({"op":"seed","seed":42})");
  EXPECT_EQ(HandleBatchLine(R"({"op":"task","name":"DoTest11101"})"), t1);
  const json t = json::parse(t1);
  // A task always lists three inputs, and lang[0] names the alphabet drawn from, "Rus" or "Lat".
  EXPECT_EQ(t["in"].size(), 3u);
  EXPECT_TRUE(t["lang"][0] == "Rus" || t["lang"][0] == "Lat");
}

// "doalg11101" is lowercase and is treated as unknown; "DoTest11122" further down names no box
// either, and neither gives an error.
TEST(Batch, UnknownNamesBehaveAsTheDispatcher) {
  // Flags passed in true stay true when no rule runs.
  const json r = json::parse(HandleBatchLine(
      R"({"op":"rule","name":"doalg11101","in":["x"],"flags":[true,false,true,false,true]})"));
  // The five flags split into three ne_int and two nmog_out. With no rule run, true,false,true and
  // false,true come back unchanged.
  EXPECT_EQ(r["ne_int"], json({true, false, true}));
  EXPECT_EQ(r["nmog_out"], json({false, true}));
  EXPECT_EQ(r["out"], json({"", ""}));
  // An unknown task name gives three empty inputs rather than an error.
  const json t = json::parse(HandleBatchLine(R"({"op":"task","name":"DoTest11122"})"));
  EXPECT_EQ(t["in"], json({"", "", ""}));
}

// Each line breaks one rule of a request: empty or non-JSON text, a non-object, a missing or
// unknown op, a missing or numeric name, "in" not an array, four inputs, a numeric input, a flag
// list of one, a character the box does not take, a seed outside 0..2^32-1 or not whole, and a
// byte that is not UTF-8.
TEST(Batch, BadLinesGetAnErrorAndNeverThrow) {
  for (const char* line :
       {"", "not json", "[1,2]", R"({"name":"DoAlg11101"})", R"({"op":"fly"})", R"({"op":"rule"})",
        R"({"op":"rule","name":5})", R"({"op":"rule","name":"DoAlg11101","in":"x"})",
        R"({"op":"rule","name":"DoAlg11101","in":["a","b","c","d"]})",
        R"({"op":"rule","name":"DoAlg11101","in":[1]})",
        R"({"op":"rule","name":"DoAlg11101","flags":[true]})",
        R"({"op":"rule","name":"DoAlg11101","in":["日本"]})", R"({"op":"seed","seed":-1})",
        R"({"op":"seed","seed":4294967296})", R"({"op":"seed","seed":1.5})", "{\"op\":\"\xff\"}"}) {
    // The reply must still be JSON for every such line. A reply without "error" stops the test and
    // shows both the line and the reply.
    const json r = json::parse(HandleBatchLine(line));
    ASSERT_TRUE(r.contains("error")) << line << " → " << r.dump();
    EXPECT_FALSE(r["error"].get<std::string>().empty());
  }
  // A refused character is quoted in the error text, so «日» must appear in it.
  const json r = json::parse(HandleBatchLine(R"({"op":"rule","name":"DoAlg11101","in":["日本"]})"));
  EXPECT_NE(r["error"].get<std::string>().find("日"), std::string::npos) << r.dump();
}

// check asks the box's own answer checker whether an answer is right for the inputs. The reply
// holds only the verdict.
TEST(Batch, CheckCallsTheBoxsAnswerChecker) {
  struct Case {
    const char* line;
    bool verdict;
  };
  // 11316 accepts "0" for «н», and extra inputs or a second answer do not change that. For 11320,
  // input "0" is right only as an empty answer marked by nmog_mark. 11319 accepts "x" when
  // ne_mark[0] is set. 11325 needs «А Д» with its space.
  for (const Case& c : std::vector<Case>{
           {R"({"op":"check","code":"11316","in":["н"],"answer":["0"]})", true},
           {R"({"op":"check","code":"11316","in":["н","x","y"],"answer":["0","z"]})", true},
           {R"({"op":"check","code":"11316","in":["ч"],"answer":["40"]})", false},
           {R"({"op":"check","code":"11320","in":["0"],"answer":[""],"nmog_mark":true})", true},
           {R"({"op":"check","code":"11320","in":["0"],"answer":[""],"nmog_mark":false})", false},
           {R"({"op":"check","code":"11320","in":["0"],"answer":["0"],"nmog_mark":true})", false},
           {R"({"op":"check","code":"11319","in":["x"],"answer":[""],)"
            R"("ne_mark":[true,false,false]})",
            true},
           {R"({"op":"check","code":"11319","in":["x"],"answer":[""],)"
            R"("ne_mark":[false,true,true],"nmog_mark":true})",
            false},
           {R"({"op":"check","code":"11325","in":["105"],"answer":["А Д"]})", true},
           {R"({"op":"check","code":"11325","in":["105"],"answer":["АД"]})", false},
       }) {
    // The reply must equal {"verdict":…} exactly; any extra key fails.
    const json r = json::parse(HandleBatchLine(c.line));
    EXPECT_EQ(r, json({{"verdict", c.verdict}})) << c.line;
  }
  // Refused: codes 11101 and 99999, a missing or numeric code, three answers, a one-flag ne_mark,
  // a numeric nmog_mark and an answer character outside the alphabet.
  for (const char* line :
       {R"({"op":"check","code":"11101","in":["a"],"answer":["a"]})",
        R"({"op":"check","code":"99999","in":["a"],"answer":["a"]})",
        R"({"op":"check","in":["a"],"answer":["a"]})",
        R"({"op":"check","code":11316,"in":["н"],"answer":["0"]})",
        R"({"op":"check","code":"11316","in":["н"],"answer":["0","1","2"]})",
        R"({"op":"check","code":"11316","in":["н"],"answer":["0"],"ne_mark":[true]})",
        R"({"op":"check","code":"11316","in":["н"],"answer":["0"],"nmog_mark":1})",
        R"({"op":"check","code":"11316","in":["н"],"answer":["日"]})"}) {
    const json r = json::parse(HandleBatchLine(line));
    EXPECT_TRUE(r.contains("error")) << line << " → " << r.dump();
  }
}

// The judging step of a hypothesis attempt, as the workbench runs it.
TEST(Batch, JudgeAnswersAsTheWorkbenchJudges) {
  struct Case {
    const char* line;
    json verdict;
  };
  // Here judge returns a two-element verdict array. For 11107 «ТКО» passes for «кот», but «кто»
  // does not. An empty input passes only with ne_mark[0] set. For 11103 an nmog_mark refusal
  // passes unless ne_mark also marks input 3.
  for (
      const Case& c : std::vector<Case>{
          {R"({"op":"judge","code":"11107","in":["кот"],"answer":["ТКО",""],"ne_mark":[false,false,false],"nmog_mark":false})",
           {true, false}},
          {R"({"op":"judge","code":"11107","in":["кот","",""],"answer":["кто",""],"ne_mark":[false,false,false],"nmog_mark":false})",
           {false, false}},
          {R"({"op":"judge","code":"11107","in":[""],"answer":["",""],"ne_mark":[true,false,false],"nmog_mark":false})",
           {true, false}},
          {R"({"op":"judge","code":"11103","in":["к"],"answer":["",""],"ne_mark":[false,false,false],"nmog_mark":true})",
           {true, false}},
          {R"({"op":"judge","code":"11103","in":["к"],"answer":["",""],"ne_mark":[false,false,true],"nmog_mark":true})",
           {false, false}},
      }) {
    const json r = json::parse(HandleBatchLine(c.line));
    EXPECT_EQ(r, json({{"verdict", c.verdict}})) << c.line;
  }
}

TEST(Batch, JudgeTakesBox21102sLettersInAnyOrder) {
  ASSERT_TRUE(IsBoxCode("21102"));
  // «hello» and «world» give «LO».
  for (const auto& [answer, right] : std::vector<std::pair<std::string, bool>>{
           {"ol", true}, {"LO", true}, {"olo", false}, {"o", false}}) {
    // The request is built as a json object and dumped to one line, so it goes through the same
    // text path as hand-written lines.
    const json req = {{"op", "judge"},
                      {"code", "21102"},
                      {"in", {"hello", "world"}},
                      {"answer", {answer, ""}},
                      {"ne_mark", {false, false, false}},
                      {"nmog_mark", false}};
    // Letter order and case do not matter ("ol", "LO"), but a repeated letter ("olo") or a missing
    // one ("o") is wrong.
    EXPECT_EQ(json::parse(HandleBatchLine(req.dump())), json({{"verdict", {right, false}}}))
        << answer;
  }
}

TEST(Batch, JudgeWantsEveryField) {
  const json full = json::parse(
      R"({"op":"judge","code":"11101","in":["кот"],"answer":["к",""],"ne_mark":[false,false,false],"nmog_mark":false})");
  // Erasing each field in turn must give an error whose text names that very field.
  for (const char* field : {"code", "in", "answer", "ne_mark", "nmog_mark"}) {
    json req = full;
    req.erase(field);
    const json r = json::parse(HandleBatchLine(req.dump()));
    ASSERT_TRUE(r.contains("error")) << field;
    EXPECT_NE(r["error"].get<std::string>().find(field), std::string::npos) << r.dump();
  }
  // Wrong values: 11122 names no box, "1110" is too short, the code is a number, "in" is a string
  // or has four items, three answers, a numeric answer, a one-flag or numeric ne_mark, and
  // nmog_mark as a number or an array.
  for (const auto& [field, bad] :
       std::vector<std::pair<std::string, json>>{{"code", "11122"},
                                                 {"code", "1110"},
                                                 {"code", 11101},
                                                 {"in", "кот"},
                                                 {"in", json({"a", "b", "c", "d"})},
                                                 {"answer", json({"a", "b", "c"})},
                                                 {"answer", json({1})},
                                                 {"ne_mark", json({true})},
                                                 {"ne_mark", json({1, 0, 0})},
                                                 {"nmog_mark", 0},
                                                 {"nmog_mark", json({false})}}) {
    json req = full;
    req[field] = bad;
    const json r = json::parse(HandleBatchLine(req.dump()));
    EXPECT_TRUE(r.contains("error")) << req.dump() << " → " << r.dump();
  }
}

const std::string kExe = VORNAX_BOX_EXE;

TEST(Tool, RunTaskListAndUsage) {
  // run prints each output in «» quotes, "не могу" for a refusal, and "input N «…»: не понимаю"
  // before the outputs for an input it cannot read.
  Result r = Shell(kExe + " run 11107 кот");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "output 1: «тко»\n");
  r = Shell(kExe + " run 11105 ая");
  EXPECT_EQ(r.out, "output 1: не могу\n");
  r = Shell(kExe + " run 11101 ''");
  EXPECT_EQ(r.out, "input 1 «»: не понимаю\noutput 1: «»\n");

  // Options may come in either order with the same result; --count 5 gives five lines, one task
  // each.
  const Result t1 = Shell(kExe + " task 11101 --seed 7 --count 5");
  const Result t2 = Shell(kExe + " task 11101 --count 5 --seed 7");
  EXPECT_EQ(t1.status, 0);
  EXPECT_EQ(t1.out, t2.out);
  EXPECT_EQ(std::count(t1.out.begin(), t1.out.end(), '\n'), 5);

  // Every built-in box, then the teacher's boxes it finds (here the installed samples).
  r = Shell(kExe + " list");
  EXPECT_EQ(r.status, 0);
  std::size_t built = 0;
  // Each built-in box's line ends in "  built", so counting that suffix counts them: 128. A
  // teacher's box line ends with its name instead.
  for (std::size_t at = 0; (at = r.out.find("  built\n", at)) != std::string::npos; ++at) ++built;
  EXPECT_EQ(built, 128u);
  EXPECT_NE(r.out.find("11101  inputs 1  outputs 1  level 1 (low)  built"), std::string::npos);
  EXPECT_NE(r.out.find("11150  inputs 1  outputs 1  level 1 (low)  teacher's «Перевёртыш» "),
            std::string::npos)
      << r.out;

  for (const char* bad :
       {"", " frobnicate", " run", " run 11122 x", " run 11101 a b", " task 11101 --count x",
        " task 11101 --seed 4294967296", " list x", " run 11101 --bogus"}) {
    // Each usage error exits 2 with exactly one line of message; 2>&1 joins standard error to the
    // captured output.
    r = Shell(kExe + bad + " 2>&1");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << bad << ": " << r.out;
  }
  // A character outside the alphabet is a usage error too, and the message quotes it.
  r = Shell(kExe + " run 11101 '日' 2>&1");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("日"), std::string::npos);
  for (const char* help :
       {" --help", " run --help", " task --help", " batch --help", " list --help", " check --help"})
    EXPECT_EQ(Shell(kExe + help).status, 0) << help;
  EXPECT_EQ(Shell(kExe + " --version").out, "vornax-box 1.0.0\n");
}

// The overview of --help shows each command with all its options, as its own --help does.
TEST(Tool, OverviewShowsEveryCommandsFullSynopsis) {
  const std::string overview = Shell(kExe + " --help").out;
  for (const char* command :
       {"list", "run", "task", "check", "batch", "show", "report", "describe", "check-box"}) {
    const Result own = Shell(kExe + " " + command + " --help");
    ASSERT_EQ(own.status, 0) << command;
    const std::string prefix = "usage: vornax-box ";
    ASSERT_EQ(own.out.rfind(prefix, 0), 0u) << command << ": " << own.out;
    // The synopsis is the first line of the command's own help, after the "usage: vornax-box "
    // prefix. The overview must have it at the start of a line, indented by two spaces.
    const std::string synopsis = own.out.substr(prefix.size(), own.out.find('\n') - prefix.size());
    EXPECT_NE(overview.find("\n  " + synopsis), std::string::npos)
        << "--help lacks \"" << synopsis << "\"";
  }
}

TEST(Tool, CheckJudgesAnAnswer) {
  struct Case {
    const char* args;
    const char* out;
  };
  // check prints "верно" or "неверно" and exits 0 either way. --nmog and --ne1 set the marks that
  // nmog_mark and ne_mark[0] set in batch.
  for (const Case& c : std::vector<Case>{{" check 11316 п 5x", "верно\n"},
                                         {" check 11316 ч 40", "неверно\n"},
                                         {" check 11320 0 '' --nmog", "верно\n"},
                                         {" check 11320 0 ''", "неверно\n"},
                                         {" check 11320 0 0 --nmog", "неверно\n"},
                                         {" check 11319 x '' --ne1", "верно\n"},
                                         {" check 11325 105 'А Д'", "верно\n"}}) {
    const Result r = Shell(kExe + c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
  // Usage errors: no arguments, a missing answer, an extra answer, codes 11101 and 11127, and
  // --seed, which check does not take.
  for (const char* bad : {" check", " check 11316 н", " check 11316 н 0 1", " check 11101 a a",
                          " check 11127 a a", " check 11316 н 0 --seed 1"}) {
    const Result r = Shell(kExe + bad + " 2>&1");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << bad << ": " << r.out;
  }
}

TEST(Tool, BatchAnswersEveryLineAndGoesOn) {
  // batch reads one JSON request per line from standard input and writes one reply per line. The
  // bad 'oops' line gets an error, the next line is still answered, and the exit status stays 0.
  const Result r = Shell(
      "printf '%s\\n' '{\"op\":\"seed\",\"seed\":1}' 'oops' "
      "'{\"op\":\"rule\",\"name\":\"DoAlg11106\",\"in\":[\"абв\"]}' | " +
      kExe + " batch");
  EXPECT_EQ(r.status, 0);
  // The first twelve bytes must be the seed's reply, so replies come back in the order of their
  // lines.
  EXPECT_EQ(r.out.substr(0, 12), "{\"ok\":true}\n");
  EXPECT_NE(r.out.find("{\"error\":"), std::string::npos);
  EXPECT_NE(r.out.find("\"out\":[\"вба\",\"\"]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vornax::test
