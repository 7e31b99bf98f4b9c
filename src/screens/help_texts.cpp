// Help texts of the three screens, as the program shows them (UTF-8). The workbench's stand in
// its rows.
#include "screens/help_texts.h"

#include <vector>

#include "screens/bench_controls.h"
#include "screens/selection_controls.h"
#include "screens/splash_controls.h"

namespace vornax {

namespace {

// The help texts of a screen's rows, in the rows' order.
template <class Row>
std::vector<HelpEntry> EntriesOf(std::span<const Row> rows) {
  std::vector<HelpEntry> list;
  for (const Row& row : rows)
    if (row.access.help)
      list.push_back(
          {row.place.name, row.access.help, row.access.hypothesisHelp, row.access.helpOnMouseMove});
  return list;
}

}  // namespace

std::span<const HelpEntry> HelpEntries(HelpScreen screen) {
  switch (screen) {
    case HelpScreen::Splash: {
      static const std::vector<HelpEntry> entries = EntriesOf(SplashControls());
      return entries;
    }
    case HelpScreen::Selection: {
      static const std::vector<HelpEntry> entries = EntriesOf(SelectionControls());
      return entries;
    }
    case HelpScreen::Workbench: {
      static const std::vector<HelpEntry> entries = EntriesOf(BenchControls());
      return entries;
    }
  }
  return {};
}

}  // namespace vornax
