// Leaving and re-entering the bench, the protocol show/hide images, the buttons' sounds and
// the keys in the edit fields.
#include <gtest/gtest.h>

#include "workbench_util.h"

namespace vornax::test {
namespace {

TEST(Leaving, IsSilentKeepsProtocolsUntilTheNextEntryWhichEmptiesThem) {
  // Builds one testing attempt and one wrong hypothesis attempt, then leaves. Counters and
  // protocols survive the leave, and only the next EnterBox resets them.
  WorkbenchState s = Entered("11101", "yes");
  s.SetText(Edit::E_int1, W("кот"));
  // Process then Clear make one testing attempt, which is why TestAttempts reads 1 after the
  // leave.
  Process(s);
  Clear(s);
  s.SwitchToChecking();
  // A lone "?" is expected to be judged wrong, so the «неверно» label is up when the bench is
  // left.
  s.SetText(Edit::E_out1, "?");
  Process(s);  // the broom is shown, "неверно" too
  s.ShowTestProtocol();

  // The step that leaves asks to stop sounds and timers but requests no sound of its own.
  Reaction r = s.LeaveForSelection();
  EXPECT_TRUE(r.stopSound);
  EXPECT_TRUE(r.stopTimers);
  EXPECT_TRUE(Played(r).empty()) << "leaving is silent";
  // Leaving does not touch the switch; it still reads on from the "yes" given at entry.
  EXPECT_TRUE(s.SoundOn()) << "the switch comes back after the step";
  EXPECT_EQ(s.GetMode(), Mode::Testing);
  EXPECT_EQ(s.GetPhase(), Phase::Ready);
  EXPECT_FALSE(s.Shown(Control::L_out1_ne));
  // FieldView is {text, color, readOnly, visible}. The task field of checking mode comes back
  // empty, maroon, editable and shown.
  EXPECT_EQ(s.Field(Edit::E_int1), (FieldView{"", FieldColor::Maroon, false, true}));
  EXPECT_EQ(s.Field(Edit::E_out1).text, "");
  EXPECT_EQ(s.TestAttempts(), 1);
  EXPECT_EQ(s.CheckAttempts(), 1);
  EXPECT_EQ(s.TestProtocol().AttemptCount(), 1);
  EXPECT_EQ(s.CheckProtocol().AttemptCount(), 1);

  // Entering another box, now with the sound off: all fresh.
  ASSERT_TRUE(s.EnterBox("32101", "no").has_value());
  EXPECT_FALSE(s.SoundOn());
  EXPECT_EQ(s.TestAttempts(), 0);
  EXPECT_EQ(s.CheckAttempts(), 0);
  EXPECT_EQ(s.TestProtocol().AttemptCount(), 0);
  EXPECT_EQ(s.CheckProtocol().AttemptCount(), 0);
  // Box 32101 shows three inputs and two outputs, so the header row has № plus three Вход and two
  // Выход columns, and the first data cell is empty.
  EXPECT_EQ(s.TestProtocol().Cell(0, 1), "");
  EXPECT_EQ(RowU(s.TestProtocol(), 0),
            (std::vector<std::string>{"№", "Вход 1", "Вход 2", "Вход 3", "Выход 1", "Выход 2"}));
  // A fresh entry hides the testing grid and shows its show image again, even though a protocol
  // was open before leaving.
  EXPECT_FALSE(s.Shown(Control::SG_testir));
  EXPECT_TRUE(s.Shown(Control::I_lab2_protes));
  EXPECT_EQ(s.Field(Edit::E_int3).visible, true);
  EXPECT_EQ(s.Field(Edit::E_out2).visible, true);
}

// Leaving empties every field the box shows, outputs included, not just those the student typed
// into.
TEST(Leaving, ClearsEveryShownFieldOfTheBox) {
  WorkbenchState s = Entered("32101");
  // SetText returns false for a field it refuses, so this also proves all three inputs of 32101
  // are shown and editable.
  for (Edit e : {Edit::E_int1, Edit::E_int2, Edit::E_int3}) ASSERT_TRUE(s.SetText(e, W("7")));
  s.LeaveForSelection();
  for (Edit e : {Edit::E_int1, Edit::E_int2, Edit::E_int3, Edit::E_out1, Edit::E_out2})
    EXPECT_EQ(s.Field(e).text, "") << static_cast<int>(e);
}

// A sound under the switch: requested in both cases, played only with the sound on.
struct SoundCase {
  // A readable label for SCOPED_TRACE, and the file name the button must request.
  std::string what, sound;
  // Runs the button's action on a freshly entered bench and returns its Reaction.
  std::function<Reaction(WorkbenchState&)> op;
};

// Each button, with the switch on and off, must request exactly one sound of its own. The request
// is marked as under the switch, and it plays only when the switch is on.
TEST(Sounds, EveryBenchSoundButTheVerdictsFollowsTheSwitch) {
  const std::vector<SoundCase> cases = {
      {"box", "jachik.wav", [](WorkbenchState& s) { return s.StartProcessing(); }},
      {"broom", "metla.wav",
       [](WorkbenchState& s) {
         // The broom is reached only after a finished processing step, so the box is run through
         // first.
         s.StartProcessing();
         s.FinishProcessing();
         return s.StartClearing();
       }},
      {"hypothesis tab", "prover.wav", [](WorkbenchState& s) { return s.SwitchToChecking(); }},
      {"testing tab", "testir.wav", [](WorkbenchState& s) { return s.SwitchToTesting(); }},
      {"testing protocol", "prot_tes.wav", [](WorkbenchState& s) { return s.ShowTestProtocol(); }},
      {"hypothesis protocol", "prot_pro.wav",
       [](WorkbenchState& s) { return s.ShowCheckProtocol(); }},
      {"save", "zapis.wav", [](WorkbenchState& s) { return s.AskSave(); }},
      {"print", "pechat.wav", [](WorkbenchState& s) { return s.AskPrint(); }},
      {"exit", "final.wav", [](WorkbenchState& s) { return s.AskExit(); }},
  };
  for (const SoundCase& c : cases) {
    for (const bool on : {true, false}) {
      SCOPED_TRACE(c.what + (on ? " on" : " off"));
      // A fresh bench per case keeps one button's state from affecting the next.
      WorkbenchState s = Entered("11101", on ? "yes" : "no");
      const Reaction r = c.op(s);
      ASSERT_EQ(r.sounds.size(), 1u);
      EXPECT_EQ(r.sounds[0], (SoundRequest{c.sound, true, on}));
    }
  }
}

// Each protocol's show and hide images swap while its grid is open. AskExit hides only the
// hypothesis grid.
TEST(ProtocolDisplay, ShowAndHideImagesTakeTurnsAndTheExitHidesTheHypothesisGrid) {
  WorkbenchState s = Entered("11101");
  EXPECT_EQ(s.ShowTestProtocol().sounds.size(), 1u);
  EXPECT_TRUE(s.Shown(Control::SG_testir));
  EXPECT_TRUE(s.Shown(Control::I_lab1_protes));
  EXPECT_FALSE(s.Shown(Control::I_lab2_protes));
  // While the grid is open the show image is hidden, so a second show is ignored and requests no
  // sound.
  EXPECT_TRUE(s.ShowTestProtocol().sounds.empty()) << "its image is hidden now";
  s.HideTestProtocol();
  EXPECT_FALSE(s.Shown(Control::SG_testir));
  EXPECT_TRUE(s.Shown(Control::I_lab2_protes));

  s.ShowCheckProtocol();
  s.ShowTestProtocol();
  EXPECT_TRUE(s.Shown(Control::SG_prover));
  // The exit confirmation covers the hypothesis grid, so AskExit hides it and puts back its show
  // image I_lab2_propro.
  s.AskExit();
  EXPECT_FALSE(s.Shown(Control::SG_prover));
  EXPECT_TRUE(s.Shown(Control::I_lab2_propro));
  EXPECT_TRUE(s.Shown(Control::SG_testir)) << "only the hypothesis grid lies under the panel";
  // Mode switches and attempts leave the grids as they are.
  s.ShowCheckProtocol();
  // Neither switching to checking nor running an attempt closes an open grid.
  s.SwitchToChecking();
  Process(s);
  EXPECT_TRUE(s.Shown(Control::SG_prover));
}

// The bottom row: each button's image changes while its window is open and back when it
// closes; leaving the bench closes the exit confirmation, not the print window.
TEST(BottomRow, EachPairShowsWhetherItsWindowIsOpen) {
  // Reads the three image pairs (save, print, exit) as a string of six flags. The resting state
  // "010101" shows the second image of each pair.
  const auto row = [](const WorkbenchState& s) {
    std::string shown;
    for (const Control c : {Control::I_zp_1, Control::I_zp_2, Control::I_pp_1, Control::I_pp_2,
                            Control::I_exit1, Control::I_exit2})
      shown += s.Shown(c) ? '1' : '0';
    return shown;
  };
  WorkbenchState s;
  // A default-constructed state already shows the resting images before any box is entered.
  EXPECT_EQ(row(s), "010101") << "at rest before any entry";
  s = Entered("11101");
  EXPECT_EQ(row(s), "010101");
  s.AskSave();
  EXPECT_EQ(row(s), "100101") << "save dialog open";
  s.SaveDialogClosed();
  s.AskPrint();
  EXPECT_EQ(row(s), "011001") << "print window open";
  s.AskExit();
  EXPECT_EQ(row(s), "011010") << "print window and exit confirmation open";
  s.ExitDeclined();
  EXPECT_EQ(row(s), "011001");
  s.AskExit();
  // Confirmation is asked again before leaving, so the leave itself is what closes it back to
  // "011001".
  s.LeaveForSelection();
  EXPECT_EQ(row(s), "011001") << "leaving closes the confirmation; the print window stays";
  ASSERT_TRUE(s.EnterBox("12101", "yes").has_value());
  EXPECT_EQ(row(s), "011001") << "a new entry leaves the print window open";
  s.PrintWindowClosed();
  EXPECT_EQ(row(s), "010101");
}

// One decision for every sound: under the switch it plays only while the switch is on, a
// verdict always; the switch reads "no" as off and anything else as on.
TEST(Sounds, TheSwitchDecidesAndReadsItsTextExactly) {
  // Only the exact text "no" turns the switch off. Case, trailing blanks and Russian words all
  // read as on.
  struct Case {
    std::string text;
    bool on;
  };
  for (const Case& c : std::vector<Case>{
           {"yes", true}, {"no", false}, {"", true}, {"No", true}, {"no ", true}, {"нет", true}}) {
    const SoundSwitch sw = SoundSwitch::FromText(c.text);
    EXPECT_EQ(sw.On(), c.on) << "«" << c.text << "»";
    // Text gives back the normalised "yes" or "no", not the text the switch was read from.
    EXPECT_EQ(sw.Text(), c.on ? "yes" : "no");
    EXPECT_EQ(sw.Request("x.wav"), (SoundRequest{"x.wav", true, c.on}));
    // Always requests a sound outside the switch that plays whatever the switch says, as the
    // verdict sounds do.
    EXPECT_EQ(SoundSwitch::Always("y.wav"), (SoundRequest{"y.wav", false, true}));
  }
}

// focus is the field that gets the focus, or nullopt for no move; handled tells whether the key
// was consumed.
struct KeyCase {
  std::string code;
  Edit field;
  Key key;
  std::optional<Edit> focus;
  bool handled;
};

// Down or Up past the last or first shown field of a column moves nothing and leaves the key
// unhandled. Enter returns focus to the first field of its column, handles the key and starts a
// processing step. Delete is left to the field.
TEST(Keys, ArrowsMoveBetweenShownFieldsAndEnterReturnsToTheFirst) {
  const std::vector<KeyCase> cases = {
      {"11101", Edit::E_int1, Key::Down, std::nullopt, false},
      {"21101", Edit::E_int1, Key::Down, Edit::E_int2, true},
      {"21101", Edit::E_int2, Key::Down, std::nullopt, false},
      {"31101", Edit::E_int2, Key::Down, Edit::E_int3, true},
      {"31101", Edit::E_int3, Key::Up, Edit::E_int2, true},
      {"31101", Edit::E_int2, Key::Up, Edit::E_int1, true},
      {"31101", Edit::E_int1, Key::Up, std::nullopt, false},
      {"11101", Edit::E_out1, Key::Down, std::nullopt, false},
      {"12101", Edit::E_out1, Key::Down, Edit::E_out2, true},
      {"12101", Edit::E_out2, Key::Up, Edit::E_out1, true},
      {"31101", Edit::E_int1, Key::Enter, std::nullopt, true},
      {"31101", Edit::E_int2, Key::Enter, Edit::E_int1, true},
      {"31101", Edit::E_int3, Key::Enter, Edit::E_int1, true},
      {"12101", Edit::E_out2, Key::Enter, Edit::E_out1, true},
      {"12101", Edit::E_out1, Key::Delete, std::nullopt, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " field " << static_cast<int>(c.field) << " key "
                                      << static_cast<int>(c.key));
    WorkbenchState s = Entered(c.code);
    const Reaction r = s.KeyPressed(c.field, c.key);
    EXPECT_EQ(r.focus, c.focus);
    EXPECT_EQ(r.keyHandled, c.handled);
    // Enter on any field starts processing; every other key leaves the bench Ready.
    EXPECT_EQ(s.GetPhase(), c.key == Key::Enter ? Phase::Processing : Phase::Ready);
  }
}

}  // namespace
}  // namespace vornax::test
