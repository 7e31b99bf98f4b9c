// Every control of the box selection screen in one row: where it stands and what it shows, its
// caption on the picture, what it is to a screen reader, its help text; the Tab order beside them.
// Placing, accessibility and context help read these rows.
#pragma once

#include <span>

#include "screens/controls.h"
#include "screens/selection_captions.h"

namespace vornax {

struct SelectionControl {
  ControlRow place;
  ControlAccess access = {};
  const SelectionCaption* caption = nullptr;  // the words the picture paints beside a button
};

// Bottom to top: later rows lie on top of earlier ones.
std::span<const SelectionControl> SelectionControls();

// The controls Tab reaches, in the order it reaches them.
TabOrder SelectionTabOrder();

}  // namespace vornax
