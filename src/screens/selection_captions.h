// The captions the selection screen's picture paints to the right of its glyph buttons: the
// asset generator draws them into otkr_86.jpg, and the program widens each button over its
// caption so that a click on the words presses it. Plain data, UTF-8.
#pragma once

namespace vornax {

struct SelectionCaption {
  const char* control;  // the glyph button it belongs to
  const char* text;
  int left, top;  // the caption's box: 160 × 25 from here, text centred vertically
  int px;         // bold Liberation Sans (Arial) of this character height
};

inline constexpr SelectionCaption kSelectionCaptions[] = {
    {"SB_int1", "1", 82, 110, 18},
    {"SB_int2", "2", 207, 110, 18},
    {"SB_int3", "3", 324, 110, 18},
    {"SB_int4", "случайно", 138, 146, 16},
    {"SB_out1", "1", 168, 280, 18},
    {"SB_out2", "2", 294, 280, 18},
    {"SB_out3", "случайно", 242, 315, 16},
    {"SB_ur1", "низкий", 85, 446, 16},
    {"SB_ur2", "средний", 234, 446, 16},
    {"SB_ur3", "высокий", 388, 446, 16},
    {"SB_ytv", "Работать с ящиком", 82, 507, 17},
    {"SB_zvuk", "Без звука", 450, 507, 17},
    {"SB_exit", "Выход", 634, 507, 17},
};

}  // namespace vornax
