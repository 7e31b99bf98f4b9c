// Every control of the workbench in one row: where it stands and what it shows, what it is to a
// screen reader, its help text, its key, and what a click on it does; the Tab order beside
// them. Placing, accessibility, context help, keys and the spoken notices all read these rows.
#pragma once

#include <optional>
#include <span>

#include "screens/controls.h"
#include "workbench/workbench_state.h"

namespace vornax {

// What a click on a workbench control does besides a step of the state: the screen's own windows.
enum class BenchWindow { None, Save, Print, Selection, Exit };

struct BenchControl {
  ControlRow place;
  ControlAccess access = {};
  std::optional<Control> shown = std::nullopt;  // the state decides whether it is shown
  Reaction (*step)(WorkbenchState&) = nullptr;  // a click is this step of the state
  BenchWindow opens = BenchWindow::None;        // a click opens this window of the screen
  const char* notice = nullptr;  // a marker label: what a screen reader is told when it appears
};

// Bottom to top: later rows lie on top of earlier ones.
std::span<const BenchControl> BenchControls();

// The controls Tab reaches, in the order it reaches them.
TabOrder BenchTabOrder();

// The row of the control called `name`; stops the program for a name no row has.
const BenchControl& BenchControlNamed(const char* name);

}  // namespace vornax
