// The box maker: a box made each of the four ways loads through the host and answers as made;
// misfits (a chain whose boxes do not fit, a ready rule's values out of range, a Lua error) are
// refused with their reason; file names are safe; saving never overwrites without saying so and
// never writes outside its folder.
#include "teacherboxes/box_maker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "boxes/random.h"
#include "machine.h"
#include "teacherboxes/teacher_boxes.h"

namespace vornax {
namespace {

namespace fs = std::filesystem;

using test::TempFolder;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

MadeBox Described(int inputs, int outputs, RuleWay way) {
  MadeBox box;
  box.inputs = inputs;
  box.outputs = outputs;
  box.level = 1;
  box.code = NextFreeCode(inputs, outputs, 1);
  box.name = "Проба";
  box.description = "Ящик для проверки конструктора.";
  box.way = way;
  return box;
}

MadeBox ByTable(int inputs, int outputs, std::vector<TableRow> rows) {
  MadeBox box = Described(inputs, outputs, RuleWay::Table);
  box.table = std::move(rows);
  box.tasks = TaskWay::TableInputs;
  return box;
}

MadeBox ByChain(int inputs, int outputs, std::vector<std::string> chain,
                std::vector<TaskInputs> tasks) {
  MadeBox box = Described(inputs, outputs, RuleWay::Chain);
  box.chain = std::move(chain);
  box.tasks = TaskWay::Typed;
  box.typedTasks = std::move(tasks);
  return box;
}

MadeBox ByPattern(const std::string& id, std::vector<std::string> values) {
  const BoxPattern* p = FindPattern(id);
  EXPECT_NE(p, nullptr) << id;
  MadeBox box = Described(p ? p->inputs : 1, p ? p->outputs : 1, RuleWay::Pattern);
  box.pattern = id;
  box.patternValues = std::move(values);
  box.tasks = TaskWay::Generator;
  return box;
}

MadeBox ByLua(std::string text) {
  MadeBox box;
  box.way = RuleWay::Lua;
  box.lua = std::move(text);
  return box;
}

struct Try {
  TaskInputs in;
  std::string answer;  // as TryAnswer shows it
};

struct MadeCase {
  const char* what;
  MadeBox box;
  std::vector<Try> tries;
};

const std::string kNe1 = "не понимаю (вход 1)";

std::vector<MadeCase> MadeCases() {
  return {
      {"table, one input",
       ByTable(1, 1, {{{"кот"}, {"cat"}}, {{"пёс"}, {"dog"}}, {{""}, {"пусто"}}}),
       {{{"кот"}, "«cat»"}, {{"пёс"}, "«dog»"}, {{""}, "«пусто»"}, {{"волк"}, kNe1}}},
      {"table, two outputs",
       ByTable(1, 2, {{{"кот"}, {"cat", "кошка"}}, {{"\"\\"}, {"кавычка", "]]--"}}}),
       {{{"кот"}, "«cat» | «кошка»"}, {{"\"\\"}, "«кавычка» | «]]--»"}, {{"кошка"}, kNe1}}},
      {"table, two inputs keyed together",
       ByTable(2, 1, {{{"2", "3"}, {"5"}}, {{"3", "2"}, {"пять"}}}),
       {{{"2", "3"}, "«5»"},
        {{"3", "2"}, "«пять»"},
        {{"2", "2"}, "не понимаю (вход 1), не понимаю (вход 2)"}}},
      {"chain of two built-in boxes",
       ByChain(1, 1, {"11107", "11107"}, {{"молоко"}, {"дом"}}),
       {{{"молоко"}, "«комоло»"}, {{"я"}, "не могу (выход 1)"}}},
      {"pattern reverse", ByPattern("reverse", {}), {{{"кот"}, "«ток»"}, {{""}, kNe1}}},
      {"pattern rotate", ByPattern("rotate", {"2"}), {{{"молоко"}, "«комоло»"}, {{"да"}, kNe1}}},
      {"pattern shift",
       ByPattern("shift", {"1"}),
       {{{"кот"}, "«лпу»"}, {{"Яблоко"}, "«Авмплп»"}, {{"ёж"}, "«жз»"}, {{"cat"}, kNe1}}},
      {"pattern shift all the way round", ByPattern("shift", {"32"}), {{{"бя"}, "«аю»"}}},
      {"pattern repeat", ByPattern("repeat", {"3"}), {{{"да"}, "«дадада»"}}},
      {"pattern pick", ByPattern("pick", {"1, 3"}), {{{"карандаш"}, "«кр»"}, {{"ко"}, kNe1}}},
      {"pattern replace", ByPattern("replace", {"а", "о"}), {{{"мама"}, "«момо»"}}},
      {"pattern count letters", ByPattern("count_letters", {}), {{{"кошка"}, "«5»"}}},
      {"pattern count vowels", ByPattern("count_vowels", {}), {{{"МолокО"}, "«3»"}}},
      {"pattern count a letter", ByPattern("count_letter", {"а"}), {{{"Банан"}, "«2»"}}},
      {"pattern a·x + b",
       ByPattern("linear", {"2", "1"}),
       {{{"5"}, "«11»"}, {{"-3"}, "«-5»"}, {{"пять"}, kNe1}, {{"5.5"}, kNe1}}},
      {"pattern sort", ByPattern("sort", {}), {{{"рама"}, "«аамр»"}, {{"ёлка"}, "«аёкл»"}}},
      {"pattern upper", ByPattern("upper", {}), {{{"Кот"}, "«КОТ»"}}},
      {"pattern swap", ByPattern("swap", {}), {{{"кот", "пёс"}, "«пёс» | «кот»"}}},
      {"pattern join", ByPattern("join", {" и "}), {{{"кот", "пёс"}, "«кот и пёс»"}}},
      {"Lua as typed",
       ByLua("return {\n  code = \"11159\", name = \"Эхо\", description = \"\",\n"
             "  inputs = 1, outputs = 1, level = 1,\n"
             "  rule = function(a) return a .. a end,\n  tasks = { {\"ой\"} },\n}\n"),
       {{{"ой"}, "«ойой»"}}},
  };
}

// Each way of making a box: the text loads through the host, answers as made, passes the check
// of check-box (its tasks, drawn or listed, run through the rule) and opens in the maker again.
TEST(BoxMaker, EachWayLoadsAndAnswersAsMade) {
  SeedRandom(7);
  for (const MadeCase& c : MadeCases()) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(MadeBoxProblems(c.box).empty()) << MadeBoxProblems(c.box).front();
    const std::string text = MadeBoxText(c.box);
    std::vector<BoxProblem> problems;
    auto box = TryMadeText(text, "proba.vbox", problems);
    ASSERT_NE(box, nullptr) << (problems.empty() ? "" : problems.front().Format()) << "\n" << text;
    for (const Try& t : c.tries) EXPECT_EQ(TryAnswer(*box, t.in), t.answer) << t.in[0];

    const BoxCheck check = CheckMadeText(text, "proba.vbox");
    EXPECT_EQ(FormatCheck(check), "годен") << text;
    EXPECT_GT(check.tasksRun, 0);

    const OpenedBox opened = ReadMadeBox(text);
    EXPECT_EQ(opened.byMaker, c.box.way != RuleWay::Lua);
    EXPECT_EQ(MadeBoxText(opened.box), text);
  }
}

// Every ready rule with the values the form starts with makes a fit box whose own generator
// draws tasks the rule answers; a pattern's text says which rule it is, for the teacher.
TEST(BoxMaker, EveryPatternWithItsInitialValuesIsFit) {
  SeedRandom(11);
  ASSERT_GE(BoxPatterns().size(), 12u);
  for (const BoxPattern& p : BoxPatterns()) {
    SCOPED_TRACE(p.id);
    std::vector<std::string> values;
    for (const PatternParam& param : p.params) values.push_back(param.initial);
    const MadeBox made = ByPattern(p.id, values);
    ASSERT_TRUE(MadeBoxProblems(made).empty()) << MadeBoxProblems(made).front();
    const std::string text = MadeBoxText(made);
    EXPECT_NE(text.find(p.title), std::string::npos);
    std::vector<BoxProblem> problems;
    auto box = TryMadeText(text, "p.vbox", problems);
    ASSERT_NE(box, nullptr) << (problems.empty() ? "" : problems.front().Format());
    EXPECT_FALSE(box->ListedTasks());
    for (const std::string& line : TryTasks(*box, 5)) {
      EXPECT_EQ(line.find("задание не вышло"), std::string::npos) << line;
      EXPECT_EQ(line.find("не могу"), std::string::npos) << line;
    }
    EXPECT_EQ(FormatCheck(CheckMadeText(text, "p.vbox")), "годен");
  }
}

// Values out of range are refused, each with a reason naming what is wrong.
TEST(BoxMaker, PatternValuesOutOfRangeAreRefusedWithAReason) {
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    const char* reason;  // a part of the reason
  } cases[] = {
      {"rotate", {"0"}, "от 1 до 10"},
      {"rotate", {"11"}, "от 1 до 10"},
      {"rotate", {"два"}, "от 1 до 10, а не «два»"},
      {"shift", {"33"}, "от 1 до 32"},
      {"shift", {""}, "на сколько букв сдвигать"},
      {"repeat", {"1"}, "от 2 до 5"},
      {"repeat", {"1000000000"}, "от 2 до 5"},
      {"pick", {"0"}, "не число от 1 до 20"},
      {"pick", {"1, 21"}, "«21»"},
      {"pick", {""}, "хотя бы одно место"},
      {"pick", {"1 2 3 4 5 6 7 8 9"}, "не больше 8 мест"},
      {"replace", {"аб", "о"}, "нужна одна буква"},
      {"replace", {"1", "о"}, "нужна одна буква, а не «1»"},
      {"replace", {"а", "☃"}, "нет в Windows-1251"},
      {"replace", {"а", "а"}, "на неё же"},
      {"count_letter", {""}, "нужна одна буква"},
      {"linear", {"21", "0"}, "множитель a"},
      {"linear", {"2", "-1001"}, "от -1000 до 1000"},
      {"linear", {"2"}, "не все значения"},
      {"join", {"----"}, "не длиннее 3"},
      {"join", {"\n"}, "управляющий знак"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + (c.values.empty() ? "" : c.values[0]));
    const MadeBox made = ByPattern(c.pattern, c.values);
    const std::vector<std::string> problems = MadeBoxProblems(made);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.reason), std::string::npos) << problems[0];
  }
  // A rule for another shape than the box's is refused too.
  MadeBox swap = ByPattern("swap", {});
  swap.outputs = 1;
  swap.code = NextFreeCode(2, 1, 1);
  ASSERT_FALSE(MadeBoxProblems(swap).empty());
  EXPECT_NE(MadeBoxProblems(swap)[0].find("с 2 входами и 2 выходами"), std::string::npos);
}

// A chain is checked as each box is picked; one that does not fit cannot be made.
TEST(BoxMaker, AChainWhoseShapesDoNotFitIsRefused) {
  struct Case {
    std::vector<std::string> before;
    std::string next, reason;
  } cases[] = {
      {{"11107"}, "21101", "у ящика 11107 выходов 1, а у ящика 21101 входов 2: они не стыкуются"},
      {{"12101"}, "11107", "у ящика 12101 выходов 2, а у ящика 11107 входов 1"},
      {{}, "99999", "нет ящика с кодом «99999»"},
      {std::vector<std::string>(16, "11107"), "11107", "не больше 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    EXPECT_NE(ChainAppendProblem(c.before, c.next).find(c.reason), std::string::npos)
        << ChainAppendProblem(c.before, c.next);
  }
  EXPECT_EQ(ChainAppendProblem({"11107"}, "11108"), "");

  // The whole chain against the box's shape, and its links.
  MadeBox twoOut = ByChain(1, 1, {"11107", "12101"}, {{"кот"}});
  ASSERT_EQ(MadeBoxProblems(twoOut).size(), 1u);
  EXPECT_NE(MadeBoxProblems(twoOut)[0].find("у последнего ящика цепочки, 12101, выходов 2"),
            std::string::npos);
  MadeBox broken = ByChain(1, 1, {"11107", "21101", "11107"}, {{"кот"}});
  ASSERT_FALSE(MadeBoxProblems(broken).empty());
  EXPECT_NE(MadeBoxProblems(broken)[0].find("не стыкуются"), std::string::npos);
  EXPECT_FALSE(MadeBoxProblems(ByChain(1, 1, {}, {{"кот"}})).empty());
}

// A teacher's box is refused in a chain, with the reason (the sandbox chains built-in ones).
TEST(BoxMaker, ATeachersBoxIsRefusedInAChain) {
  std::vector<BoxProblem> problems;
  const std::string text = MadeBoxText(ByPattern("reverse", {}));
  LoadedBoxes loaded;
  loaded.boxes.push_back(TryMadeText(text, "r.vbox", problems));
  ASSERT_NE(loaded.boxes[0], nullptr);
  const std::string code = loaded.boxes[0]->Code();
  InstallTeacherBoxes(loaded);
  EXPECT_NE(ChainAppendProblem({"11107"}, code).find("ящик учителя"), std::string::npos);
  // Its code is taken: the next free one follows it.
  EXPECT_EQ(code, "11150");
  EXPECT_EQ(NextFreeCode(1, 1, 1), "11151");
  InstallTeacherBoxes({});
}

TEST(BoxMaker, NextFreeCodeSkipsTakenNumbers) {
  EXPECT_EQ(NextFreeCode(2, 1, 3), "21350");
  EXPECT_EQ(NextFreeCode(2, 1, 3, {"21350", "21352"}), "21351");
  std::vector<std::string> all;
  for (int n = 50; n <= 99; ++n) all.push_back("31" + std::string("2") + std::to_string(n));
  EXPECT_EQ(NextFreeCode(3, 1, 2, all), "");
  EXPECT_EQ(NextFreeCode(4, 1, 1), "");
}

// A Lua error is reported at its line, for the editor to mark.
TEST(BoxMaker, ALuaErrorGivesItsLine) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"return {\n  code = \"11150\",\n  rule = function(a)\n    return a +\n  end,\n}\n", 5},
      {"-- один\n-- два\nreturn {\n  code = \"11150\" name = \"x\",\n}\n", 4},
      {"return {\n  rule = function(a)\n    if a then\n      return a\n  end,\n}\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<BoxProblem> problems;
    EXPECT_EQ(TryMadeText(c.text, "lua.vbox", problems), nullptr);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(FirstProblemLine(problems), c.line) << problems[0].Format();
    EXPECT_EQ(problems[0].text.find("near"), std::string::npos) << "said in Russian";
    const BoxCheck check = CheckMadeText(c.text, "lua.vbox");
    EXPECT_FALSE(check.fit);
    EXPECT_NE(FormatCheck(check).find("lua.vbox:" + std::to_string(c.line) + ":"),
              std::string::npos);
  }
}

// A text edited by hand, or any box file the maker did not write, opens as Lua as it is.
TEST(BoxMaker, OnlyTheMakersOwnTextOpensInTheForm) {
  const std::string made = MadeBoxText(ByTable(1, 1, {{{"кот"}, {"cat"}}}));
  ASSERT_TRUE(ReadMadeBox(made).byMaker);
  EXPECT_EQ(ReadMadeBox(made).box.table.size(), 1u);
  std::string edited = made;
  edited.replace(edited.find("\"cat\""), 5, "\"dog\"");
  for (const std::string& text : {edited, std::string("return {}\n"),
                                  ReadAll(fs::path(VORNAX_SAMPLE_BOXES) / "slovar.vbox")}) {
    const OpenedBox opened = ReadMadeBox(text);
    EXPECT_FALSE(opened.byMaker);
    EXPECT_EQ(opened.box.way, RuleWay::Lua);
    EXPECT_EQ(opened.box.lua, text);
  }
}

TEST(BoxMaker, TablesAndTaskListsAreChecked) {
  MadeBox twice = ByTable(2, 1, {{{"1", "2"}, {"3"}}, {{"1", "2"}, {"4"}}});
  ASSERT_EQ(MadeBoxProblems(twice).size(), 1u);
  EXPECT_NE(MadeBoxProblems(twice)[0].find("строка 2 таблицы: такие входы уже есть"),
            std::string::npos);
  MadeBox snowman = ByTable(1, 1, {{{"кот"}, {"☃"}}});
  EXPECT_NE(MadeBoxProblems(snowman).at(0).find("нет в Windows-1251"), std::string::npos);
  EXPECT_FALSE(MadeBoxProblems(ByTable(1, 1, {})).empty());

  std::vector<std::string> problems;
  const auto tasks = ParseTaskList("2; 3\n\n 4 ;5 \n6\n", 2, problems);
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[1][0], "4");
  EXPECT_EQ(tasks[1][1], "5");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("строке 4"), std::string::npos);
  EXPECT_EQ(ParseTaskList(TaskListText(tasks, 2), 2, problems), tasks);

  MadeBox chainFromTable = ByChain(1, 1, {"11107"}, {});
  chainFromTable.tasks = TaskWay::TableInputs;
  EXPECT_FALSE(MadeBoxProblems(chainFromTable).empty());
  MadeBox badCode = ByPattern("reverse", {});
  for (const char* code : {"11101", "21150", "1115", "11149", "1115x"}) {
    badCode.code = code;
    EXPECT_FALSE(MadeBoxProblems(badCode).empty()) << code;
  }
}

TEST(BoxMaker, FileNamesFollowTheNameAndAreSafe) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"Перевёртыш", "perevyortysh.vbox"},
      {"Шифр Цезаря", "shifr_tsezarya.vbox"},
      {"  Щука, Ёж и ЪЬ  ", "shchuka_yozh_i.vbox"},
      {"../../etc/passwd", "etcpasswd.vbox"},
      {".hidden", "hidden.vbox"},
      {"-rf", "rf.vbox"},
      {"CON", "con_box.vbox"},
      {"Lpt1", "lpt1_box.vbox"},
      {"☃☃", "yashchik_11150.vbox"},
      {"a\\b:c*d?e\"f<g>h|i", "abcdefghi.vbox"},
      {"Очень длинное название ящика, которое не влезет в имя файла никак",
       "ochen_dlinnoe_nazvanie_yashchika_kotoroe.vbox"},
  };
  for (const Case& c : cases) {
    const std::string file = BoxFileName(c.name, "11150");
    EXPECT_EQ(file, c.file) << c.name;
    EXPECT_TRUE(IsSafeBoxFileName(file)) << file;
  }
  for (const char* bad : {"../x.vbox", "a/b.vbox", ".x.vbox", "x.txt", ".vbox", "con.vbox",
                          "Кот.vbox", "X.vbox", "-x.vbox", "com3.vbox"})
    EXPECT_FALSE(IsSafeBoxFileName(bad)) << bad;
}

// Saving into the class folder's ящики: the box loads from there as the students' programs load
// it; an existing file is kept unless replacing is asked for; a second file with the same code,
// a link in place of the folder and an unsafe name are refused; a link at the name is replaced,
// not followed.
TEST(BoxMaker, SavingIntoTheClassFolder) {
  TempFolder klass("vornax-maker-");
  if (klass.path().empty()) GTEST_SKIP() << klass.why();
  const fs::path folder = ClassBoxFolder(klass.path());
  EXPECT_EQ(folder.filename(), fs::path(std::u8string(u8"ящики")));
  EXPECT_EQ(OwnBoxFolder("/home/u/.local/share"), fs::path("/home/u/.local/share/vornax/boxes"));

  MadeBox made = ByTable(1, 1, {{{"кот"}, {"cat"}}});
  made.name = "Словарик";
  const std::string file = BoxFileName(made.name, made.code);
  SaveOutcome saved = SaveMadeBox(folder, file, made.code, MadeBoxText(made), false);
  ASSERT_TRUE(saved.result.ok) << saved.result.Message();
  EXPECT_EQ(FolderBoxCodes(folder), std::vector<std::string>{made.code});

  LoadedBoxes loaded = LoadBoxFolders(BoxFolders(klass.path(), {}, {}));
  ASSERT_EQ(loaded.boxes.size(), 1u)
      << (loaded.problems.empty() ? "" : loaded.problems[0].Format());
  EXPECT_EQ(TryAnswer(*loaded.boxes[0], {"кот"}), "«cat»");

  // Again: the file is there, nothing is written until replacing is asked for.
  made.table[0].out[0] = "kitty";
  saved = SaveMadeBox(folder, file, made.code, MadeBoxText(made), false);
  EXPECT_FALSE(saved.result.ok);
  EXPECT_TRUE(saved.exists);
  EXPECT_NE(saved.existing.find("slovarik.vbox"), std::string::npos);
  EXPECT_EQ(ReadAll(folder / file).find("kitty"), std::string::npos);
  saved = SaveMadeBox(folder, file, made.code, MadeBoxText(made), true);
  ASSERT_TRUE(saved.result.ok);
  EXPECT_NE(ReadAll(folder / file).find("kitty"), std::string::npos);

  // Another file with the same code would make both boxes fail to load.
  saved = SaveMadeBox(folder, "drugoy.vbox", made.code, MadeBoxText(made), true);
  EXPECT_FALSE(saved.result.ok);
  EXPECT_NE(saved.result.reason.find("slovarik.vbox"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "drugoy.vbox"));

  EXPECT_FALSE(SaveMadeBox(folder, "../escape.vbox", "11151", "x", true).result.ok);
  EXPECT_FALSE(fs::exists(klass.path() / "escape.vbox"));

  // A link at the name is replaced by the file; what it pointed to stays as it was.
  TempFolder outside("vornax-maker-");
  ASSERT_FALSE(outside.path().empty()) << outside.why();
  const fs::path victim = outside.path() / "victim.vbox";
  std::ofstream(victim) << "old";
  fs::create_symlink(victim, folder / "link.vbox");
  saved = SaveMadeBox(folder, "link.vbox", "11151", "return {}\n", true);
  ASSERT_TRUE(saved.result.ok) << saved.result.Message();
  EXPECT_EQ(ReadAll(victim), "old");
  EXPECT_FALSE(fs::is_symlink(folder / "link.vbox"));

  // A link in place of the folder is not written through.
  const fs::path linked = klass.path() / "linked";
  fs::create_directory_symlink(outside.path(), linked);
  EXPECT_FALSE(SaveMadeBox(linked, "x.vbox", "11152", "return {}\n", true).result.ok);
  EXPECT_FALSE(fs::exists(outside.path() / "x.vbox"));
}

}  // namespace
}  // namespace vornax
