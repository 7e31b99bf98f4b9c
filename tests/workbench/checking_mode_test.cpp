// The workbench in hypothesis-checking mode: tasks, marks, judging, verdict labels, the
// hypothesis protocol and the verdict sounds that play whatever the sound switch says.
#include <gtest/gtest.h>

#include "boxes/testsluch.h"
#include "workbench_util.h"

namespace vornax::test {
namespace {

// In Windows-1251, 0xE0–0xFF are the small letters а–я and 0xB8 is ё.
bool IsLowerRus(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0xE0 || u == 0xB8;
}

// 11101 answers with the first character; a Russian task beginning with a small letter lets
// the student answer in the other case.
bool AcceptedLowerRus(const Task& t) {
  // The first input must be accepted by the box (non-empty and at most 23 bytes) and begin with a
  // small Russian letter. An upper-case answer then differs from the task's first character.
  return t.lang[0] == "Rus" && !t.in[0].empty() && t.in[0].size() <= 23 && IsLowerRus(t.in[0][0]);
}

// The parameter is the sound switch: true enters with "yes", false with "no".
class CheckingScenario : public ::testing::TestWithParam<bool> {};

TEST_P(CheckingScenario, SwitchAnswerRightAndWrongAndSwitchBack) {
  const bool soundOn = GetParam();
  WorkbenchState s = Entered("11101", soundOn ? "yes" : "no");
  s.SetText(Edit::E_int1, W("кот"));
  // The step is left unfinished so that the switch must cancel its running timer.
  s.StartProcessing();  // Timer1 is running when the student switches

  // The returned task is the one the bench draws next, so E_int1 must show task.in[0] after the
  // switch.
  const Task task = SeedForTask("11101", AcceptedLowerRus);
  Reaction r = s.SwitchToChecking();
  EXPECT_EQ(Requested(r), std::vector<std::string>{"prover.wav"});
  EXPECT_EQ(Played(r).size(), soundOn ? 1u : 0u);
  EXPECT_TRUE(r.stopTimers);
  EXPECT_EQ(r.focus, Edit::E_out1);
  EXPECT_EQ(s.GetMode(), Mode::Checking);
  EXPECT_EQ(s.GetPhase(), Phase::Ready);
  // The switch stopped the timers, so a late FinishProcessing changes nothing and requests no
  // sound.
  EXPECT_TRUE(s.FinishProcessing().sounds.empty()) << "the cancelled step does nothing";
  EXPECT_EQ(s.TestAttempts(), 0);
  EXPECT_EQ(s.CheckAttempts(), 0);
  // After the switch the testing tab shows its inactive image and the checking tab its active one.
  // The box shows its idle image, and every mark shows its unset image.
  for (Control c :
       {Control::I_testir_neakt, Control::I_prover, Control::I_jachik, Control::I_pg_nmg_1,
        Control::I_pg_np1_1, Control::I_pg_np2_1, Control::I_pg_np3_1})
    EXPECT_TRUE(s.Shown(c)) << static_cast<int>(c);
  for (Control c : {Control::I_testir, Control::I_prover_neakt, Control::I_jachik_vkl,
                    Control::I_pg_nmg_2, Control::I_pg_np1_2})
    EXPECT_FALSE(s.Shown(c)) << static_cast<int>(c);

  // The task, read-only, blue for a Russian task; the answer field is editable.
  EXPECT_EQ(s.Field(Edit::E_int1).text, task.in[0]);
  EXPECT_TRUE(s.Field(Edit::E_int1).readOnly);
  EXPECT_EQ(s.Field(Edit::E_int1).color, FieldColor::Blue);
  EXPECT_FALSE(s.Field(Edit::E_out1).readOnly);
  EXPECT_EQ(s.Field(Edit::E_out1).color, FieldColor::Maroon);
  // The task field is read-only in checking mode, so SetText refuses it.
  EXPECT_FALSE(s.SetText(Edit::E_int1, W("x")));

  // Right, in the other case: "верно", no sound.
  const std::string answer = UpCase(W(RuleAnswer("11101", task).out1));
  ASSERT_NE(answer, task.in[0].substr(0, 1));
  ASSERT_TRUE(s.SetText(Edit::E_out1, answer));
  r = Process(s);
  // A right answer requests no sound at all, not even one under the switch.
  EXPECT_TRUE(r.sounds.empty());
  EXPECT_TRUE(s.Shown(Control::L_out1_da));
  EXPECT_FALSE(s.Shown(Control::L_out1_ne));
  EXPECT_EQ(s.CheckAttempts(), 1);
  EXPECT_EQ(s.TestAttempts(), 0);
  // A protocol row holds the attempt number, the task and the answer; a right answer gets no
  // suffix.
  EXPECT_EQ(RowU(s.CheckProtocol(), 1), (std::vector<std::string>{"1", U(task.in[0]), U(answer)}));

  // The clearing hides the verdict and draws the next task.
  const Task next = SeedForTask("11101", [](const Task& t) { return t.lang[0] == "Lat"; });
  s.StartClearing();
  r = s.FinishClearing();
  EXPECT_EQ(r.focus, Edit::E_out1);
  EXPECT_FALSE(s.Shown(Control::L_out1_da));
  EXPECT_EQ(s.Field(Edit::E_int1).text, next.in[0]);
  EXPECT_EQ(s.Field(Edit::E_int1).color, FieldColor::Black);
  EXPECT_EQ(s.Field(Edit::E_out1).text, "");

  // Wrong: "неверно" and "neverno.wav", which plays even with the sound switched off.
  s.SetText(Edit::E_out1, next.in[0] + "?");
  r = Process(s);
  ASSERT_EQ(r.sounds.size(), 1u);
  EXPECT_EQ(r.sounds[0], (SoundRequest{"neverno.wav", false, true}));
  EXPECT_FALSE(s.Shown(Control::L_out1_da));
  EXPECT_TRUE(s.Shown(Control::L_out1_ne));
  EXPECT_EQ(RowU(s.CheckProtocol(), 2),
            (std::vector<std::string>{"2", U(next.in[0]), U(next.in[0]) + "? - неверно"}));

  // Back to testing (from the broom phase): both protocols and counters stay.
  r = s.SwitchToTesting();
  EXPECT_EQ(Requested(r), std::vector<std::string>{"testir.wav"});
  EXPECT_EQ(Played(r).size(), soundOn ? 1u : 0u);
  EXPECT_EQ(r.focus, Edit::E_int1);
  EXPECT_EQ(s.GetPhase(), Phase::Ready);
  EXPECT_FALSE(s.Shown(Control::L_out1_ne));
  EXPECT_FALSE(s.Shown(Control::I_pg_np1_1));
  EXPECT_FALSE(s.Shown(Control::I_pg_np1_2));
  EXPECT_EQ(s.Field(Edit::E_int1), (FieldView{"", FieldColor::Maroon, false, true}));
  // The answer field becomes read-only and empty in testing mode, while the input field turns
  // editable.
  EXPECT_EQ(s.Field(Edit::E_out1), (FieldView{"", FieldColor::Maroon, true, true}));
  EXPECT_EQ(s.CheckAttempts(), 2);
  EXPECT_EQ(s.CheckProtocol().AttemptCount(), 2);
  // SetMark is ignored outside checking mode.
  s.SetMark(Mark::Ne1);
  EXPECT_FALSE(s.MarkSet(Mark::Ne1)) << "no marks in testing mode";
}

// Names the two instances On and Off after the switch state.
INSTANTIATE_TEST_SUITE_P(SoundSwitch, CheckingScenario, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST(Marks, ClickingTheShownImageTogglesAndTheAttemptLeavesThem) {
  WorkbenchState s = Entered("11101");
  s.SwitchToChecking();
  const std::vector<std::pair<Mark, std::pair<Control, Control>>> marks = {
      {Mark::Nmog, {Control::I_pg_nmg_1, Control::I_pg_nmg_2}},
      {Mark::Ne1, {Control::I_pg_np1_1, Control::I_pg_np1_2}},
      {Mark::Ne2, {Control::I_pg_np2_1, Control::I_pg_np2_2}},
      {Mark::Ne3, {Control::I_pg_np3_1, Control::I_pg_np3_2}},
  };
  for (const auto& [mark, images] : marks) {
    // ClearMark on an unset mark does nothing; SetMark swaps the mark's pair of images.
    s.ClearMark(mark);  // the image of a set mark is hidden: nothing happens
    EXPECT_FALSE(s.MarkSet(mark));
    s.SetMark(mark);
    EXPECT_TRUE(s.MarkSet(mark));
    EXPECT_FALSE(s.Shown(images.first));
    EXPECT_TRUE(s.Shown(images.second));
  }
  // Marks lists {ne1, ne2, ne3, nmog}, as the judging cases and the ClearMark(Ne2) below show.
  EXPECT_EQ(s.CurrentMarks(), (Marks{true, true, true, true}));
  Process(s);
  // Judging an attempt reads the marks without resetting them; only the clearing step resets them.
  EXPECT_EQ(s.CurrentMarks(), (Marks{true, true, true, true})) << "an attempt reads the marks";
  s.ClearMark(Mark::Ne2);
  EXPECT_EQ(s.CurrentMarks(), (Marks{true, false, true, true}));
  Clear(s);
  EXPECT_EQ(s.CurrentMarks(), Marks{}) << "a new task clears the marks";
  s.SetMark(Mark::Ne3);
  s.SwitchToTesting();
  s.SwitchToChecking();
  // The switch from testing into checking resets marks set earlier.
  EXPECT_EQ(s.CurrentMarks(), Marks{}) << "switching into hypothesis mode clears them";
}

// One hypothesis attempt on a chosen kind of task with given marks and answer.
struct MarkCase {
  std::string what, code;
  std::function<bool(const Task&)> task;
  Marks marks;
  // Builds the text typed into E_out1; MarkCase answers are in Windows-1251, so expected outputs
  // pass through W.
  std::function<std::string(const Task&)> answer;  // Windows-1251
  // Whether the verdict must be «верно».
  bool right;
};

// The rule's first output, in the same encoding as the text typed into the bench.
std::string RuleOut1(const std::string& code, const Task& t) {
  return W(RuleAnswer(code, t).out1);
}

// An accepted task needs the exact output and no marks, so even a trailing blank fails. A refused
// input needs only the Ne1 mark and an empty answer. A refused output (box 11103 on a
// one-character task) needs only не могу and an empty answer. Any extra mark or typed text makes
// the attempt wrong.
TEST(Judging, MarksMustMatchTheRulesFlagsAndTheAnswerItsOutput) {
  const auto accepted = [](const Task& t) { return !t.in[0].empty() && t.in[0].size() <= 23; };
  const auto refusedInput = [](const Task& t) { return t.in[0].empty() || t.in[0].size() > 23; };
  const auto oneChar = [](const Task& t) { return t.in[0].size() == 1; };
  const auto right = [](const Task& t) { return RuleOut1("11101", t); };
  const auto empty = [](const Task&) { return std::string(); };
  const auto text = [](const Task&) { return W("x"); };
  const std::vector<MarkCase> cases = {
      {"accepted, no marks", "11101", accepted, {}, right, true},
      {"trailing blank",
       "11101",
       accepted,
       {},
       [&](const Task& t) { return right(t) + " "; },
       false},
      {"input 3 marked on a one-input box",
       "11101",
       accepted,
       {false, false, true, false},
       right,
       false},
      {"не могу marked on an answer", "11101", accepted, {false, false, false, true}, right, false},
      {"refused input, marked", "11101", refusedInput, {true, false, false, false}, empty, true},
      {"refused input, not marked", "11101", refusedInput, {}, empty, false},
      {"refused input, не могу marked too",
       "11101",
       refusedInput,
       {true, false, false, true},
       empty,
       false},
      {"refused input, marked, a text typed",
       "11101",
       refusedInput,
       {true, false, false, false},
       text,
       false},
      {"refused output, не могу marked",
       "11103",
       oneChar,
       {false, false, false, true},
       empty,
       true},
      {"refused output, not marked", "11103", oneChar, {}, empty, false},
      {"refused output, a text typed", "11103", oneChar, {false, false, false, true}, text, false},
      {"refused output, input marked instead",
       "11103",
       oneChar,
       {true, false, false, false},
       empty,
       false},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The switch is off, so any played sound must be a verdict sound that ignores it.
    WorkbenchState s = Entered(c.code, "no");
    const Task t = SeedForTask(c.code, c.task);
    s.SwitchToChecking();
    ASSERT_EQ(s.Field(Edit::E_int1).text, t.in[0]);
    // Ne2 is never set here because the one-input boxes used have no second input to refuse.
    if (c.marks.ne1) s.SetMark(Mark::Ne1);
    if (c.marks.ne3) s.SetMark(Mark::Ne3);
    if (c.marks.nmog) s.SetMark(Mark::Nmog);
    const std::string answer = c.answer(t);
    s.SetText(Edit::E_out1, answer);
    const Reaction r = Process(s);
    EXPECT_EQ(s.Shown(Control::L_out1_da), c.right);
    EXPECT_EQ(s.Shown(Control::L_out1_ne), !c.right);
    EXPECT_EQ(Played(r),
              c.right ? std::vector<std::string>{} : std::vector<std::string>{"neverno.wav"});
    // The task cell holds only the task; the marks leave no trace in the protocol.
    EXPECT_EQ(s.CheckProtocol().Cell(1, 1), t.in[0]) << "marks are not written";
    EXPECT_EQ(U(s.CheckProtocol().Cell(2, 1)), U(answer) + (c.right ? "" : " - неверно"));
  }
}

// A two-output box: each output has its own verdict; one wrong gives "neverno1.wav".
TEST(Judging, TwoOutputsEachJudgedWithItsOwnLabelAndSound) {
  ASSERT_REGISTERED("12104");
  struct Case {
    bool right1, right2;
    std::vector<std::string> sound;
  };
  // Both outputs right gives no sound, one wrong gives "neverno1.wav", and both wrong give
  // "neverno.wav".
  for (const Case& c : std::vector<Case>{{true, true, {}},
                                         {true, false, {"neverno1.wav"}},
                                         {false, true, {"neverno1.wav"}},
                                         {false, false, {"neverno.wav"}}}) {
    SCOPED_TRACE(::testing::Message() << c.right1 << c.right2);
    WorkbenchState s = Entered("12104", "no");
    const Task t = SeedForTask("12104", [](const Task& t) {
      return t.lang[0] == "Rus" && !t.in[0].empty() && t.in[0].size() <= 24;
    });
    s.SwitchToChecking();
    const Answer a = RuleAnswer("12104", t);
    // A right first output is sent in upper case, so both the case rule and the per-output
    // verdicts are checked at once. A wrong one is made by a digit suffix.
    const std::string a1 = c.right1 ? UpCase(W(a.out1)) : W(a.out1) + "1";
    const std::string a2 = c.right2 ? W(a.out2) : W(a.out2) + "2";
    s.SetText(Edit::E_out1, a1);
    ASSERT_TRUE(s.SetText(Edit::E_out2, a2));
    const Reaction r = Process(s);
    EXPECT_EQ(Played(r), c.sound);
    for (const SoundRequest& q : r.sounds) EXPECT_FALSE(q.switchApplies);
    EXPECT_EQ(s.Shown(Control::L_out1_da), c.right1);
    EXPECT_EQ(s.Shown(Control::L_out1_ne), !c.right1);
    EXPECT_EQ(s.Shown(Control::L_out2_da), c.right2);
    EXPECT_EQ(s.Shown(Control::L_out2_ne), !c.right2);
    EXPECT_EQ(RowU(s.CheckProtocol(), 1),
              (std::vector<std::string>{"1", U(t.in[0]), U(a1) + (c.right1 ? "" : " - неверно"),
                                        U(a2) + (c.right2 ? "" : " - неверно")}));
  }
}

// Box 21102 compares letter sets on its output; any other box compares the texts.
TEST(Judging, Box21102TakesTheLettersInAnyOrderAndCase) {
  ASSERT_REGISTERED("21102");
  const Task t = SeedForTask("21102", [](const Task& t) {
    const Answer a = RuleAnswer("21102", t);
    // Cases without refusal flags and with at least two output characters are chosen, so the
    // reversal really changes the order.
    return !a.ne1 && !a.ne2 && !a.nm1 && W(a.out1).size() >= 2;
  });
  const std::string out = W(RuleAnswer("21102", t).out1);
  std::string reversed(out.rbegin(), out.rend());
  std::string lower;
  // Only ASCII capitals are lowered, which covers the Latin letters this case relies on.
  for (char c : reversed) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  struct Case {
    std::string answer;
    bool right;
  };
  // Same letters reversed and lower-cased pass; a repeated letter or a missing one fails, so the
  // comparison is of sets of the same size.
  for (const Case& c : std::vector<Case>{{out, true},
                                         {lower, true},
                                         {lower + lower.substr(0, 1), false},
                                         {lower.substr(1), false}}) {
    SCOPED_TRACE(U(c.answer));
    WorkbenchState s = Entered("21102");
    // Each fresh bench is seeded again so it draws the same two-input task.
    SeedForTask("21102", [&](const Task& x) { return x.in[0] == t.in[0] && x.in[1] == t.in[1]; });
    s.SwitchToChecking();
    EXPECT_EQ(s.Field(Edit::E_int2).text, t.in[1]);
    s.SetText(Edit::E_out1, c.answer);
    Process(s);
    EXPECT_EQ(s.Shown(Control::L_out1_da), c.right);
    // Column 3 follows №, input 1 and input 2, so it holds the answer to output 1.
    EXPECT_EQ(RowU(s.CheckProtocol(), 1)[3], U(c.answer) + (c.right ? "" : " - неверно"));
  }
}

// Box 11316 names a number by its first letter: «д» takes «12» (двенадцать) though the rule
// may have drawn another; the checker decides, not the rule's output.
TEST(Judging, CheckerBoxIsJudgedByItsChecker) {
  ASSERT_REGISTERED("11316");
  // Box 11316 must have a checker registered; the verdict then comes from the checker rather than
  // from comparing with the rule's output.
  ASSERT_NE(AnswerCheckerFor("11316"), nullptr);
  for (const auto& [answer, right] :
       std::vector<std::pair<std::string, bool>>{{"12", true}, {"2", true}, {"40", false}}) {
    WorkbenchState s = Entered("11316", "no");
    const Task t = SeedForTask("11316", [](const Task& t) { return UpCase(t.in[0]) == W("Д"); });
    s.SwitchToChecking();
    s.SetText(Edit::E_out1, answer);
    const Reaction r = Process(s);
    EXPECT_EQ(s.Shown(Control::L_out1_da), right) << answer;
    // Only a wrong answer plays a verdict sound here, even with the switch off.
    EXPECT_EQ(Played(r).empty(), right) << answer;
  }
}

}  // namespace
}  // namespace vornax::test
