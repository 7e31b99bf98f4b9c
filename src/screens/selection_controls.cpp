/*
 * Holds the selection screen's controls as one table built while compiling. Each row places a
 * control and gives its screen-reader name and help. Each glyph button also points at its caption
 * row in kSelectionCaptions, found by the same control name. Because kSelection is constexpr,
 * every CaptionOf call runs in the compiler, so a row can never end up with a caption of a name
 * that has none. The Tab order is a separate list of names, checked against the rows by a
 * static_assert. The two public functions hand out these static arrays, which live for the whole
 * program.
 */
#include "screens/selection_controls.h"

#include <string_view>

namespace vornax {

namespace {

// A misspelled name stops the build: the row is made while compiling.
constexpr const SelectionCaption* CaptionOf(std::string_view control) {
  // This is a linear search over the thirteen captions, comparing by string content. Every call
  // below sits in a constant initializer, so the search costs nothing at run time.
  for (const SelectionCaption& c : kSelectionCaptions)
    if (control == c.control) return &c;
  // A throw is not allowed in a constant expression. Reaching this line while kSelection is
  // initialised therefore makes the compiler reject the table. For example, CaptionOf("SB_int5")
  // fails the build instead of yielding a null caption.
  throw "no caption for this control";
}

// This help text is shared by SB_int4 and SB_out3, so both buttons read out the same sentence.
constexpr const char* kHelpRandom =
    "Вам будет предложен ящик со случайно назначенным количеством входов и выходов";

using K = ControlKind;

// Every control of the screen, bottom to top.
// clang-format off
constexpr SelectionControl kSelection[] = {
    {.place = {"I_otkr", {0, 0, 795, 541}, K::Picture, "otkr_86.jpg"},
     .access = {.name = "Выбор ящика",
                .help = "Выбор параметров ящика (количество входов, количество выходов, уровень "
                        "сложности), а также порядкового номера ящика в группе ящиков с "
                        "одинаковыми значениями параметров"}},
    {.place = {"SB_int1", {50, 110, 25, 25}, K::Glyph, "kn_int.bmp"},
     .access = {.name = "1 вход", .help = "Вы будете выбирать в группе ящиков с одним входом"},
     .caption = CaptionOf("SB_int1")},
    {.place = {"SB_int2", {175, 110, 25, 25}, K::Glyph, "kn_int.bmp"},
     .access = {.name = "2 входа", .help = "Вы будете выбирать в группе ящиков с двумя входами"},
     .caption = CaptionOf("SB_int2")},
    {.place = {"SB_int3", {292, 110, 25, 25}, K::Glyph, "kn_int.bmp"},
     .access = {.name = "3 входа", .help = "Вы будете выбирать в группе ящиков с тремя входами"},
     .caption = CaptionOf("SB_int3")},
    {.place = {"SB_int4", {106, 146, 25, 25}, K::Glyph, "kn_int.bmp"},
     .access = {.name = "Случайное число входов", .help = kHelpRandom},
     .caption = CaptionOf("SB_int4")},
    {.place = {"SB_out1", {136, 280, 25, 25}, K::Glyph, "kn_out.bmp"},
     .access = {.name = "1 выход", .help = "Вы будете выбирать в группе ящиков с одним выходом"},
     .caption = CaptionOf("SB_out1")},
    {.place = {"SB_out2", {262, 280, 25, 25}, K::Glyph, "kn_out.bmp"},
     .access = {.name = "2 выхода", .help = "Вы будете выбирать в группе ящиков с двумя выходами"},
     .caption = CaptionOf("SB_out2")},
    {.place = {"SB_out3", {210, 315, 25, 25}, K::Glyph, "kn_out.bmp"},
     .access = {.name = "Случайное число выходов", .help = kHelpRandom},
     .caption = CaptionOf("SB_out3")},
    {.place = {"SB_ur1", {53, 446, 25, 25}, K::Glyph, "kn_ur.bmp"},
     .access = {.name = "Низкий уровень",
                .help = "Вы будете выбирать в группе ящиков с низким уровнем сложности"},
     .caption = CaptionOf("SB_ur1")},
    {.place = {"SB_ur2", {202, 446, 25, 25}, K::Glyph, "kn_ur.bmp"},
     .access = {.name = "Средний уровень",
                .help = "Вы будете выбирать в группе ящиков со средним уровнем сложности"},
     .caption = CaptionOf("SB_ur2")},
    {.place = {"SB_ur3", {356, 446, 25, 25}, K::Glyph, "kn_ur.bmp"},
     .access = {.name = "Высокий уровень",
                .help = "Вы будете выбирать в группе ящиков с высоким уровнем сложности"},
     .caption = CaptionOf("SB_ur3")},
    {.place = {"LV_kod", {528, 96, 233, 377}, K::List},
     .access = {.name = "Ящики группы",
                .help = "Вам предлагается на выбор группа ящиков того уровня сложности, с тем "
                        "количеством входов и выходов, которое Вы назначили с помощью кнопок в "
                        "левой части экрана"}},
    {.place = {"SB_ytv", {50, 507, 25, 25}, K::Glyph, "kn_ytv.bmp"},
     .access = {.name = "Работать с ящиком", .help = "Переход к тестированию выбранного ящика",
                .helpOnMouseMove = true},
     .caption = CaptionOf("SB_ytv")},
    {.place = {"SB_zvuk", {418, 507, 25, 25}, K::Glyph, "kn_ytv.bmp"},
     .access = {.name = "Без звука", .help = "Включение/выключение звукового сопровождения",
                .helpOnMouseMove = true},
     .caption = CaptionOf("SB_zvuk")},
    {.place = {"SB_exit", {602, 507, 25, 25}, K::Glyph, "kn_ytv.bmp"},
     .access = {.name = "Выход", .help = "Завершение работы с обучающей средой \"Ворнакс\"",
                .helpOnMouseMove = true},
     .caption = CaptionOf("SB_exit")},
};
// clang-format on

// Tab goes down the left column, then the list, then the bottom row. A group of radio buttons is
// entered at its checked button.
constexpr const char* kSelectionTabOrder[] = {
    "SB_int1", "SB_int2", "SB_int3", "SB_int4", "SB_out1", "SB_out2", "SB_out3",
    "SB_ur1",  "SB_ur2",  "SB_ur3",  "LV_kod",  "SB_ytv",  "SB_zvuk", "SB_exit",
};

// Each name in the Tab order must match a control row, and a typo fails compilation. The assertion
// passes even though I_otkr is absent from the list, so a row may stay out of the Tab order.
static_assert(EveryNameIsARow(kSelectionTabOrder, kSelection));

}  // namespace

// Rows come back in painting order, so the topmost control at a point is the last row whose
// rectangle contains it. The picture I_otkr is first and lies under everything.
std::span<const SelectionControl> SelectionControls() {
  return kSelection;
}

// LV_kod sits between the level buttons and the bottom row, so Tab leaves the left column for the
// list before reaching SB_ytv.
TabOrder SelectionTabOrder() {
  return kSelectionTabOrder;
}

}  // namespace vornax
