// vornax-box with the teacher's boxes: run, task and describe of a box file, check-box's verdict
// and exit status, a teacher's box known by code from the user's folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine.h"
#include "shell_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;

// Runs vornax-box with `args` in a shell, its own data folder `data`, standard error joined.
Result Box(const std::string& args, const fs::path& data) {
  return Shell("XDG_DATA_HOME='" + data.string() + "' " + VORNAX_BOX_EXE + " " + args + " 2>&1");
}

class TeacherBoxTool : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    dir_ = test::MakeTempFolder("vornax-cli-", &why);
    if (dir_.empty()) GTEST_SKIP() << why;
    fs::create_directories(dir_ / "data" / "vornax" / "boxes");
    Write("data/vornax/boxes/mine.vbox",
          "return { code = \"11199\", name = \"Мой\", inputs = 1, outputs = 1, level = 1,\n"
          "  rule = function(a) return upper(a) end, tasks = {{\"кот\"}} }\n");
    Write("loop.vbox",
          "return { code = \"11198\", name = \"Вечный\", inputs = 1, outputs = 1, level = 1,\n"
          "  rule = function(a)\n    while true do end\n  end, tasks = {{\"кот\"}} }\n");
    Write("syntax.vbox", "return {\n  code = \"11197\",\n  name = ,\n}\n");
    // Hangs in an error handler, where only the deadline on the box host reaches.
    Write("handler.vbox",
          "return { code = \"11196\", name = \"Ловушка\", inputs = 1, outputs = 1, level = 1,\n"
          "  rule = function(a) xpcall(error, function() while true do end end) return a end,\n"
          "  tasks = {{\"кот\"}} }\n");
    // A name that would drive a terminal: an escape sequence and a C1 control.
    Write("escape.vbox",
          "return { code = \"11195\", name = \"Цвет\\27[31m\\194\\152\", inputs = 1,\n"
          "  outputs = 1, level = 1, rule = reverse, tasks = {{\"кот\"}} }\n");
    Write("twin.vbox",
          "return { code = \"11195\", name = \"Двойник\", inputs = 1, outputs = 1, level = 1,\n"
          "  rule = reverse, tasks = {{\"кот\"}} }\n");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }
  fs::path Data() const { return dir_ / "data"; }

  fs::path dir_;
};

TEST_F(TeacherBoxTool, CommandsOnBoxFilesAndCodes) {
  const std::string samples = VORNAX_SAMPLE_BOXES;
  struct Case {
    std::string args;
    int status;
    std::string expect;
  };
  const Case cases[] = {
      {"run " + samples + "/perevyortysh.vbox кот", 0, "output 1: «ток»\n"},
      {"run " + samples + "/perevyortysh.vbox ''", 0, "input 1 «»: не понимаю\n"},
      {"run " + samples + "/kraya.vbox мама", 0, "output 1: «М»\noutput 2: «А»\n"},
      {"run 11199 ёж", 0, "output 1: «ЁЖ»\n"},  // from the user's folder, by code
      {"run " + Path("loop.vbox") + " кот", 0, "слишком долго"},
      {"run " + Path("syntax.vbox") + " кот", 1, "syntax.vbox:3:"},
      {"run 11194 кот", 2, "no box has the code"},
      {"run " + Path("handler.vbox") + " кот", 0, "output 1: не могу\n"},
      {"run " + Path("handler.vbox") + " кот", 0, "не ответил за 2000 мс"},
      {"check-box " + Path("handler.vbox"), 1, "не ответил"},
      {"describe " + Path("escape.vbox"), 0, "«Цвет\\x1B[31m\\xC2\\x98»"},
      {"check-box " + Path("escape.vbox") + " " + Path("twin.vbox"), 1, "код 11195 есть и у "},
      {"task " + samples + "/slovar.vbox --seed 3 --count 4", 0, " Rus\n"},
      {"describe " + samples + "/slozhenie.vbox", 0, "«2», «3» → «5»"},
      {"describe 11199", 0, "Ящик учителя 11199 «Мой»"},
      {"check-box " + samples + "/perevyortysh.vbox " + samples + "/shifr.vbox", 0,
       "shifr.vbox: годен (ящик 11350, заданий проверено: 100)"},
      {"check-box " + samples + "/slovar.vbox " + Path("loop.vbox"), 1, "loop.vbox:3: на задании"},
      {"check-box " + Path("syntax.vbox"), 1, "syntax.vbox:3: загрузка ящика: "},
      {"check-box", 2, "check-box needs"},
      {"check-box --help", 0, "годен"},
  };
  for (const Case& c : cases) {
    const Result r = Box(c.args, Data());
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.args << "\n" << r.out;
  }
  // Nothing a box file names reaches the terminal as a control character.
  for (const char* args : {"describe escape.vbox", "check-box escape.vbox twin.vbox"}) {
    const Result r =
        Shell("cd '" + dir_.string() + "' && " + VORNAX_BOX_EXE + " " + args + " 2>&1");
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << args;
    EXPECT_EQ(r.out.find("\xc2\x98"), std::string::npos) << args;
  }
  // batch answers a teacher's box it knows, and refuses one it does not.
  const Result batch = Shell(
      "printf '%s\\n' '{\"op\":\"rule\",\"name\":\"DoAlg11199\",\"in\":[\"ёж\",\"\",\"\"]}' "
      "'{\"op\":\"rule\",\"name\":\"DoAlg11194\",\"in\":[\"ёж\",\"\",\"\"]}' | XDG_DATA_HOME='" +
      Data().string() + "' " + VORNAX_BOX_EXE + " batch");
  EXPECT_NE(batch.out.find("\"out\":[\"ЁЖ\",\"\"]"), std::string::npos) << batch.out;
  EXPECT_NE(batch.out.find("no teacher's box has the code \\\"11194\\\""), std::string::npos)
      << batch.out;

  // The same seed draws the same tasks of a tasks function.
  const std::string task = "task " + samples + "/shifr.vbox --count 5 --seed ";
  EXPECT_EQ(Box(task + "9", Data()).out, Box(task + "9", Data()).out);
  EXPECT_NE(Box(task + "9", Data()).out, Box(task + "10", Data()).out);
}

}  // namespace
}  // namespace vornax::test
