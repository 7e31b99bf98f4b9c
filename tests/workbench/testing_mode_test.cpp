// The workbench in testing mode: entry, the work cycle, attempts and refusals, the protocol
// grid, keys and the sounds that belong to the sound switch.
#include <gtest/gtest.h>

#include "workbench_util.h"

namespace vornax::test {
namespace {

struct ShapeCase {
  std::string code;
  int inputs, outputs;
  std::vector<int> widths;
  std::vector<std::string> header;
};

TEST(Entry, LaysOutFieldsAndBothGridsForEveryShape) {
  // The number column stays 30 wide while the cell columns narrow as their count grows: 160 for
  // two cells, 110 for three, 85 for four and 70 for five.
  const std::vector<ShapeCase> cases = {
      {"11101", 1, 1, {30, 160, 160}, {"№", "Вход 1", "Выход 1"}},
      {"21101", 2, 1, {30, 110, 110, 110}, {"№", "Вход 1", "Вход 2", "Выход 1"}},
      {"12101", 1, 2, {30, 110, 110, 110}, {"№", "Вход 1", "Выход 1", "Выход 2"}},
      {"22101", 2, 2, {30, 85, 85, 85, 85}, {"№", "Вход 1", "Вход 2", "Выход 1", "Выход 2"}},
      {"31101", 3, 1, {30, 85, 85, 85, 85}, {"№", "Вход 1", "Вход 2", "Вход 3", "Выход 1"}},
      {"32101",
       3,
       2,
       {30, 70, 70, 70, 70, 70},
       {"№", "Вход 1", "Вход 2", "Вход 3", "Выход 1", "Выход 2"}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.code);
    WorkbenchState s;
    const auto r = s.EnterBox(c.code, "yes");
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->sounds.empty());
    EXPECT_EQ(r->focus, Edit::E_int1);
    EXPECT_EQ(s.CurrentCode(), c.code);
    EXPECT_EQ(s.InputCount(), c.inputs);
    EXPECT_EQ(s.OutputCount(), c.outputs);
    EXPECT_EQ(s.GetMode(), Mode::Testing);
    EXPECT_EQ(s.GetPhase(), Phase::Ready);
    // Edit values 0 to 2 are the three input fields and 3 and 4 the two outputs. Inputs beyond the
    // box's count are hidden, and the outputs are read-only.
    for (int k = 1; k <= 3; ++k) {
      const FieldView& f = s.Field(static_cast<Edit>(k - 1));
      EXPECT_EQ(f.visible, k <= c.inputs) << "input " << k;
      EXPECT_FALSE(f.readOnly);
      EXPECT_EQ(f.color, FieldColor::Maroon);
      EXPECT_EQ(f.text, "");
    }
    for (int k = 1; k <= 2; ++k) {
      const FieldView& f = s.Field(static_cast<Edit>(2 + k));
      EXPECT_EQ(f.visible, k <= c.outputs) << "output " << k;
      EXPECT_TRUE(f.readOnly);
      EXPECT_EQ(f.color, FieldColor::Maroon);
    }
    // Both grids are laid out the same on entry, with headings in row 0 and no attempts.
    for (const ProtocolTable* t : {&s.TestProtocol(), &s.CheckProtocol()}) {
      EXPECT_EQ(t->columnWidths, c.widths);
      EXPECT_EQ(RowU(*t, 0), c.header);
      EXPECT_EQ(t->AttemptCount(), 0);
    }
    EXPECT_TRUE(s.Shown(Control::I_testir));
    EXPECT_TRUE(s.Shown(Control::I_prover_neakt));
    EXPECT_FALSE(s.Shown(Control::I_prover));
    EXPECT_TRUE(s.Shown(Control::I_jachik));
    EXPECT_TRUE(s.Shown(Control::I_vunoska_jachik));
    EXPECT_FALSE(s.Shown(Control::SG_testir));
    EXPECT_FALSE(s.Shown(Control::SG_prover));
    EXPECT_TRUE(s.Shown(Control::I_lab2_protes));
    EXPECT_TRUE(s.Shown(Control::I_lab2_propro));
    EXPECT_FALSE(s.Shown(Control::I_pg_nmg_1));
    EXPECT_FALSE(s.Shown(Control::I_pg_np1_1));
  }
}

TEST(Entry, RefusesWhatIsNoBoxCodeAndReadsTheSoundSwitchExactly) {
  // These include the empty code, codes of four and six characters, four inputs, three outputs,
  // zero outputs, a letter, a leading zero and two codes refused by their last digits. For each
  // one nothing changes: no code is set, a click on the box gives no sound, and the phase stays
  // Ready.
  for (const char* bad :
       {"", "1110", "111011", "41101", "13101", "10101", "1x101", "01101", "11122", "11100"}) {
    WorkbenchState s;
    EXPECT_FALSE(s.EnterBox(bad, "yes").has_value()) << bad;
    EXPECT_EQ(s.CurrentCode(), "");
    EXPECT_TRUE(s.StartProcessing().sounds.empty()) << "no box, no processing";
    EXPECT_EQ(s.GetPhase(), Phase::Ready);
  }
  // Sound is on unless the switch text is exactly "no".
  for (const auto& [text, on] : std::vector<std::pair<std::string, bool>>{
           {"yes", true}, {"no", false}, {"No", true}, {"", true}, {"no ", true}}) {
    // Only the exact text «no» turns sound off, so «No», an empty text and «no » all leave it on.
    EXPECT_EQ(Entered("11101", text).SoundOn(), on) << "«" << text << "»";
  }
}

// Every sound of testing mode belongs to the switch: requested always, played only when on.
class TestingScenario : public ::testing::TestWithParam<bool> {};

TEST_P(TestingScenario, AttemptsRefusalsThirtiethAttemptAndSounds) {
  const bool soundOn = GetParam();
  WorkbenchState s = Entered("11105", soundOn ? "yes" : "no");
  // Requested always names the sound, but Played lists it only when the switch is on, so these
  // hold the expected played list for each setting.
  const std::vector<std::string> jachik =
      soundOn ? std::vector<std::string>{"jachik.wav"} : std::vector<std::string>{};
  const std::vector<std::string> metla =
      soundOn ? std::vector<std::string>{"metla.wav"} : std::vector<std::string>{};

  // The broom and the timers do nothing while the box is ready; outputs cannot be typed in.
  EXPECT_TRUE(s.StartClearing().sounds.empty());
  EXPECT_TRUE(s.FinishProcessing().sounds.empty());
  EXPECT_TRUE(s.FinishClearing().sounds.empty());
  EXPECT_EQ(s.GetPhase(), Phase::Ready);
  // SetText refuses the read-only output, and it also refuses input 2 because box 11105 has one
  // input.
  EXPECT_FALSE(s.SetText(Edit::E_out1, W("x")));
  EXPECT_FALSE(s.SetText(Edit::E_int2, W("x"))) << "hidden on a one-input box";

  // Attempt 1: accepted.
  ASSERT_TRUE(s.SetText(Edit::E_int1, W("аист")));
  Reaction r = s.StartProcessing();
  EXPECT_EQ(Requested(r), std::vector<std::string>{"jachik.wav"});
  EXPECT_EQ(Played(r), jachik);
  EXPECT_TRUE(r.sounds[0].switchApplies);
  EXPECT_TRUE(s.Shown(Control::I_jachik_vkl));
  EXPECT_TRUE(s.Shown(Control::I_vunoska_jachik_vkl));
  EXPECT_FALSE(s.Shown(Control::I_jachik));
  EXPECT_TRUE(s.StartProcessing().sounds.empty()) << "the box is not clickable while it works";
  // Starting the attempt does not count it; the attempt is counted when FinishProcessing runs for
  // Timer1.
  EXPECT_EQ(s.TestAttempts(), 0);
  r = s.FinishProcessing();
  EXPECT_TRUE(r.sounds.empty()) << "no sound belongs to a testing attempt";
  EXPECT_EQ(s.GetPhase(), Phase::Processed);
  EXPECT_TRUE(s.Shown(Control::I_metla));
  EXPECT_TRUE(s.Shown(Control::I_vunoska_metla));
  EXPECT_EQ(s.TestAttempts(), 1);
  EXPECT_EQ(TextU(s, Edit::E_out1), "ст");
  EXPECT_EQ(RowU(s.TestProtocol(), 1), (std::vector<std::string>{"1", "аист", "ст"}));
  EXPECT_FALSE(s.Shown(Control::L_int1_ne));
  EXPECT_FALSE(s.Shown(Control::L_nmog_out1));
  EXPECT_TRUE(s.FinishProcessing().sounds.empty());
  EXPECT_EQ(s.TestAttempts(), 1) << "a second Timer1 makes no second attempt";

  // Enter while the broom is shown does nothing; Delete starts clearing.
  r = s.KeyPressed(Edit::E_int1, Key::Enter);
  EXPECT_TRUE(r.sounds.empty());
  EXPECT_EQ(s.GetPhase(), Phase::Processed);
  r = s.KeyPressed(Edit::E_int1, Key::Delete);
  EXPECT_TRUE(r.keyHandled);
  EXPECT_EQ(Requested(r), std::vector<std::string>{"metla.wav"});
  EXPECT_EQ(Played(r), metla);
  EXPECT_EQ(r.startTimer, Timer::Timer2);
  EXPECT_TRUE(s.Shown(Control::I_metla_vkl));
  EXPECT_TRUE(s.Shown(Control::I_vunoska_metla_vkl));
  r = s.FinishClearing();
  EXPECT_EQ(r.focus, Edit::E_int1);
  EXPECT_EQ(TextU(s, Edit::E_int1), "");
  EXPECT_EQ(TextU(s, Edit::E_out1), "");

  // Attempt 2: the output is refused ("не могу"); Enter starts it, Delete edits as usual
  // while the box is shown.
  s.SetText(Edit::E_int1, W("ая"));
  // In the Ready phase Delete is not handled, so the field keeps its ordinary editing.
  EXPECT_FALSE(s.KeyPressed(Edit::E_int1, Key::Delete).keyHandled);
  r = s.KeyPressed(Edit::E_int1, Key::Enter);
  EXPECT_EQ(Played(r), jachik);
  s.FinishProcessing();
  EXPECT_TRUE(s.Shown(Control::L_nmog_out1));
  EXPECT_FALSE(s.Shown(Control::L_int1_ne));
  EXPECT_EQ(RowU(s.TestProtocol(), 2), (std::vector<std::string>{"2", "ая", " - не могу"}));
  Clear(s);
  EXPECT_FALSE(s.Shown(Control::L_nmog_out1)) << "the clearing hides the labels";

  // Attempt 3: the input is refused ("не понимаю"), an empty input too.
  s.SetText(Edit::E_int1, W("cat"));
  Process(s);
  EXPECT_TRUE(s.Shown(Control::L_int1_ne));
  EXPECT_FALSE(s.Shown(Control::L_nmog_out1));
  // A refused input gets « - не понимаю» appended to its input cell and leaves the output cell
  // empty; an empty input gets the mark alone.
  EXPECT_EQ(RowU(s.TestProtocol(), 3), (std::vector<std::string>{"3", "cat - не понимаю", ""}));
  Clear(s);
  Process(s);
  EXPECT_EQ(RowU(s.TestProtocol(), 4), (std::vector<std::string>{"4", " - не понимаю", ""}));
  Clear(s);

  // Up to the 30th attempt: counted, kept in row 30 beyond the grid's 29 attempt rows.
  for (int n = 5; n <= 30; ++n) {
    s.SetText(Edit::E_int1, W("кот"));
    Process(s);
    Clear(s);
  }
  EXPECT_EQ(s.TestAttempts(), 30);
  EXPECT_EQ(ProtocolTable::kGridRows, 30);
  EXPECT_EQ(s.TestProtocol().AttemptCount(), 30);
  EXPECT_EQ(RowU(s.TestProtocol(), 30), (std::vector<std::string>{"30", "кот", "кт"}));
  // Testing attempts leave the check protocol and its count untouched.
  EXPECT_EQ(s.CheckAttempts(), 0);
  EXPECT_EQ(s.CheckProtocol().AttemptCount(), 0);
}

// The name generator turns the two parameters into «On» and «Off» suffixes.
INSTANTIATE_TEST_SUITE_P(SoundSwitch, TestingScenario, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace vornax::test
