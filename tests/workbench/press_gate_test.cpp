// The press gate: the second click of a double click and the extra presses of a held or
// hammered key after a screen change do not count; later presses and undated ones do.
#include "workbench/press_gate.h"

#include <gtest/gtest.h>

namespace vornax {
namespace {

struct GateCase {
  const char* name;
  PressGate::Stamp changeInput;  // the input that changed the screen (0: no change yet)
  PressGate::Stamp press;
  int interval;
  bool autoRepeat;
  bool admitted;
};

class PressGateTest : public testing::TestWithParam<GateCase> {};

TEST_P(PressGateTest, AdmitsOnlyMeantPresses) {
  const GateCase& c = GetParam();
  PressGate gate;
  gate.Seen(500);  // an earlier input on the old screen
  if (c.changeInput != 0) {
    gate.Seen(c.changeInput);
    gate.ScreenChanged();
  }
  EXPECT_EQ(gate.Admits(c.press, c.interval, c.autoRepeat), c.admitted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressGateTest,
    testing::Values(GateCase{"second_click_of_a_double_click", 1000, 1120, 400, false, false},
                    GateCase{"click_just_inside_the_interval", 1000, 1399, 400, false, false},
                    GateCase{"click_at_the_end_of_the_interval", 1000, 1400, 400, false, true},
                    GateCase{"click_long_after", 1000, 9000, 400, false, true},
                    GateCase{"press_stamped_before_the_change", 1000, 990, 400, false, true},
                    GateCase{"auto_repeat_long_after", 1000, 9000, 400, true, false},
                    GateCase{"auto_repeat_without_change", 0, 9000, 400, true, false},
                    GateCase{"no_change_dated_yet", 0, 510, 400, false, true},
                    GateCase{"undated_press", 1000, 0, 400, false, true},
                    GateCase{"no_interval", 1000, 1001, 0, false, true}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// The change is dated by the last input delivered before it (the click's release), not by an
// earlier one; undated events leave the date alone.
TEST(PressGate, ChangeIsDatedByTheLastInputBeforeIt) {
  PressGate gate;
  gate.Seen(2000);  // the press
  gate.Seen(2100);  // its release changes the screen
  gate.Seen(0);
  gate.ScreenChanged();
  EXPECT_FALSE(gate.Admits(2450, 400, false));
  EXPECT_TRUE(gate.Admits(2500, 400, false));
}

}  // namespace
}  // namespace vornax
