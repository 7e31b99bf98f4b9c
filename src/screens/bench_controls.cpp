/*
 * Holds every workbench control as one constant table whose row order is stacking order; each row
 * joins a control's placement and look, its accessible name, role, help and key, the state flag
 * that shows it, the state step a click runs and the screen window it opens. Several rows share
 * one place and one accessible name, so a screen reader hears one control whichever image the
 * state shows, with `.on` telling the two apart. Small templates turn WorkbenchState members into
 * plain function pointers, so the whole table stays a compile-time constant. The Tab order is a
 * separate list of names, checked against the table at compile time, and the three functions below
 * only hand out views of these two arrays.
 */
#include "screens/bench_controls.h"

#include <QtGlobal>
#include <cstring>

namespace vornax {

namespace {

// Colours are stored as QRgb in each row's colour field; qRgb is constexpr, so the rows stay
// constant expressions.
constexpr QRgb kWhiteText = qRgb(255, 255, 255);
// Every marker label is drawn in this red: the not-understood markers over the inputs and the
// cannot, right and wrong markers over the outputs.
constexpr QRgb kRedText = qRgb(255, 0, 0);
// Only the notice line L_notice at the bottom of the bench is drawn in this colour.
constexpr QRgb kQuietText = qRgb(255, 255, 190);

// Words the screen shows in more than one place.
#define VORNAX_NOT_UNDERSTOOD "не понимаю"
// Each of these macros expands to a bare string literal, so adjacent literals join at compile
// time; for example VORNAX_INPUT "1" becomes one literal with no runtime concatenation, and the
// result can sit in a constexpr row.
#define VORNAX_CANNOT "не могу"
#define VORNAX_INPUT "Вход "
#define VORNAX_OUTPUT "Выход "
// `k` must itself be a string literal such as "1": the input caption, `k` and the mode text join
// into one literal, which an input field's row stores in `help`.
#define VORNAX_IN_INPUT_TESTING(k)                                                                                                 \
  VORNAX_INPUT k                                                                                                                   \
      ". В режиме \"Тестирование\" набор любых алфавитно-цифровых символов " \
      "будет коричневого цвета"
// The matching text for hypothesis mode, which the same input field's row keeps in
// `hypothesisHelp` beside the testing text.
#define VORNAX_IN_INPUT_CHECKING(k)                                                                                                    \
  VORNAX_INPUT k                                                                                                                       \
      ". В режиме \"Проверка гипотезы\" набор с русскими буквами будет синего " \
      "цвета, набор с латинскими буквами будет черного цвета"
// Help for an output field in testing mode, built the same way from the output caption and `k`,
// and stored in the output row's `help`.
#define VORNAX_IN_OUTPUT_TESTING(k)                                                                                        \
  VORNAX_OUTPUT k                                                                                                          \
      ". В режиме \"Тестирование\" для допустимых данных сюда выдаются " \
      "результаты их обработки"
// Hypothesis-mode help for an output field, stored in that row's `hypothesisHelp`.
#define VORNAX_IN_OUTPUT_CHECKING(k)                                                                                               \
  VORNAX_OUTPUT k                                                                                                                  \
      ". В режиме \"Проверка гипотезы\" Вы сами обрабатываете предложенные " \
      "ящиком входы и вводите сюда получившиеся результаты"

// Shared by two rows: the shown image of the testing tab (I_testir) and the inactive image of the
// checking tab (I_prover_neakt).
constexpr const char* kHelpTestingTab =
    "Переключатель режимов работы ящика. В режиме \"Тестирование\" Вы вводите данные на входы "
    "ящика и ящик их обрабатывает";
// Shared by I_testir_neakt and I_prover, the other two images of the mode tab pair.
constexpr const char* kHelpCheckingTab =
    "Переключатель режимов работы ящика. В режиме \"Проверка гипотезы\" ящик предъявляет на входы "
    "тестовые задания. Ваша задача - догадаться, что должно быть на выходах";
// Both bars of the testing protocol, the show bar and the hide bar, carry this help, so it stays
// the same whichever of the two is shown.
constexpr const char* kHelpTestGrid =
    "Протокол тестирования текущего черного ящика хранит информацию обо всех Ваших попытках в "
    "режиме \"Тестирование\"";
// Likewise shared by the show and hide bars of the hypothesis protocol.
constexpr const char* kHelpCheckGrid =
    "Протокол проверки гипотезы текущего черного ящика хранит информацию обо всех Ваших попытках "
    "в режиме \"Проверка гипотезы\"";
// Help of both images of the cannot mark, the clear one and the set one.
constexpr const char* kHelpCannot =
    "Отказ от обработки данных, которые не являются допустимыми для текущего черного ящика";
// Used by all six images of the three not-understood marks, one pair for each input.
constexpr const char* kHelpNotUnderstood =
    "Неправильно определен вид информации, предъявленный на этом входе";
// Help of the shown exit button, I_exit2; its other image, I_exit1, has a name and no help.
constexpr const char* kHelpExit = "Завершение работы с обучающей средой \"Ворнакс\"";
// Accessible name of both images of the testing tab; the rows differ in `.on`, which is set only
// on the active image.
constexpr const char* kTesting = "Тестирование";
// Accessible name of both images of the hypothesis tab, with `.on` again only on the active one.
constexpr const char* kChecking = "Проверка гипотезы";
// Shared by the working box image and its callout, so both announce the same thing while the box
// processes data.
constexpr const char* kBoxWorking = "Ящик обрабатывает данные";
// Shared by the working broom image and the last callout, in the same way as the box text above.
constexpr const char* kBroomWorking = "Метла очищает входы и выходы";
// Accessible name of both exit images, I_exit2 and I_exit1.
constexpr const char* kExit = "Выход";

using K = ControlKind;
using C = Control;
using R = ImageRole;
using W = BenchWindow;

// Turns a WorkbenchState member that returns a Reaction into the plain function pointer that
// `BenchControl::step` holds. The member is a template argument, so each use is its own function
// with no captured state, and its address is a constant expression the table can store.
template <Reaction (WorkbenchState::*step)()>
Reaction Step(WorkbenchState& s) {
  // The click's Reaction comes straight from the state's member and is passed on unchanged.
  return (s.*step)();
}
// For members that return nothing, such as the Hide*Protocol steps: the state changes and the
// click yields an empty Reaction.
template <void (WorkbenchState::*change)()>
Reaction Change(WorkbenchState& s) {
  (s.*change)();
  // A default-constructed Reaction: the click asks nothing further of the screen.
  return {};
}
// A mark's clear image (*_1) sets it, its set image (*_2) clears it.
template <Mark m>
Reaction SetMark(WorkbenchState& s) {
  // Fixed per instantiation, so the table holds one function for each mark instead of a mark
  // stored beside a pointer.
  s.SetMark(m);
  // Setting or clearing a mark asks nothing more of the screen than the state change itself.
  return {};
}
// The counterpart of SetMark. The set image (*_2) sits at the same place and carries `.on = true`,
// so a click on it clears the mark and the state then shows the clear image again.
template <Mark m>
Reaction ClearMark(WorkbenchState& s) {
  // Hands the mark to WorkbenchState, which decides which image of the pair the bench shows next.
  s.ClearMark(m);
  // As with SetMark, an empty Reaction.
  return {};
}

// Every control of the bench, bottom to top. Controls that share a place are shown one at a
// time, as the state says; they share a name and differ in their state.
// clang-format off
constexpr BenchControl kBench[] = {
    {.place = {"I_pole", {0, 0, 792, 542}, K::Picture, "pole_86.jpg"},
     .access = {.name = "Рабочее поле"}},
    {.place = {"L_kod", {692, 5, 60, 24}, K::Label, nullptr, "", 21, kWhiteText},
     .access = {.help = "Если в будущем Вы хотите еще работать с этим ящиком, запомните его код"}},
    // Mode tabs: clicking either image of the current mode's pair switches to the other mode.
    {.place = {"I_testir", {0, 0, 205, 32}, K::ImageButton, "b3_tp_01.jpg"},
     .access = {.name = kTesting, .role = R::Tab, .on = true, .help = kHelpTestingTab},
     .shown = C::I_testir, .step = Step<&WorkbenchState::SwitchToChecking>},
    {.place = {"I_testir_neakt", {0, 0, 205, 32}, K::ImageButton, "b3_tp_02.jpg"},
     .access = {.name = kTesting, .role = R::Tab, .help = kHelpCheckingTab,
                .key = Qt::CTRL | Qt::Key_1},
     .shown = C::I_testir_neakt, .step = Step<&WorkbenchState::SwitchToTesting>},
    {.place = {"I_prover", {206, 0, 310, 32}, K::ImageButton, "b3_tp_03.jpg"},
     .access = {.name = kChecking, .role = R::Tab, .on = true, .help = kHelpCheckingTab},
     .shown = C::I_prover, .step = Step<&WorkbenchState::SwitchToTesting>},
    {.place = {"I_prover_neakt", {206, 0, 310, 32}, K::ImageButton, "b3_tp_04.jpg"},
     .access = {.name = kChecking, .role = R::Tab, .help = kHelpTestingTab,
                .key = Qt::CTRL | Qt::Key_2},
     .shown = C::I_prover_neakt, .step = Step<&WorkbenchState::SwitchToChecking>},
    // Inputs and outputs, each with its caption and its marker labels.
    {.place = {"L_int1", {20, 56, 90, 22}, K::Label, nullptr, VORNAX_INPUT "1", 16, kWhiteText}, .access = {}},
    {.place = {"L_int1_ne", {112, 56, 120, 22}, K::Label, nullptr, VORNAX_NOT_UNDERSTOOD, 16, kRedText}, .access = {},
     .shown = C::L_int1_ne, .notice = VORNAX_INPUT "1: " VORNAX_NOT_UNDERSTOOD},
    {.place = {"E_int1", {20, 80, 330, 30}, K::Edit, nullptr, nullptr, 19},
     .access = {.name = VORNAX_INPUT "1", .buddy = "L_int1", .help = VORNAX_IN_INPUT_TESTING("1"),
                .hypothesisHelp = VORNAX_IN_INPUT_CHECKING("1")}},
    {.place = {"L_int2", {20, 128, 90, 22}, K::Label, nullptr, VORNAX_INPUT "2", 16, kWhiteText}, .access = {}},
    {.place = {"L_int2_ne", {112, 128, 120, 22}, K::Label, nullptr, VORNAX_NOT_UNDERSTOOD, 16, kRedText}, .access = {},
     .shown = C::L_int2_ne, .notice = VORNAX_INPUT "2: " VORNAX_NOT_UNDERSTOOD},
    {.place = {"E_int2", {20, 152, 330, 30}, K::Edit, nullptr, nullptr, 19},
     .access = {.name = VORNAX_INPUT "2", .buddy = "L_int2", .help = VORNAX_IN_INPUT_TESTING("2"),
                .hypothesisHelp = VORNAX_IN_INPUT_CHECKING("2")}},
    {.place = {"L_int3", {20, 200, 90, 22}, K::Label, nullptr, VORNAX_INPUT "3", 16, kWhiteText}, .access = {}},
    {.place = {"L_int3_ne", {112, 200, 120, 22}, K::Label, nullptr, VORNAX_NOT_UNDERSTOOD, 16, kRedText}, .access = {},
     .shown = C::L_int3_ne, .notice = VORNAX_INPUT "3: " VORNAX_NOT_UNDERSTOOD},
    {.place = {"E_int3", {20, 224, 330, 30}, K::Edit, nullptr, nullptr, 19},
     .access = {.name = VORNAX_INPUT "3", .buddy = "L_int3", .help = VORNAX_IN_INPUT_TESTING("3"),
                .hypothesisHelp = VORNAX_IN_INPUT_CHECKING("3")}},
    {.place = {"L_out1", {710, 56, 80, 22}, K::Label, nullptr, VORNAX_OUTPUT "1", 16, kWhiteText}, .access = {}},
    {.place = {"L_nmog_out1", {574, 56, 120, 22}, K::Label, nullptr, VORNAX_CANNOT, 16, kRedText}, .access = {},
     .shown = C::L_nmog_out1, .notice = VORNAX_OUTPUT "1: " VORNAX_CANNOT},
    {.place = {"L_out1_da", {574, 56, 120, 22}, K::Label, nullptr, "верно", 16, kRedText}, .access = {},
     .shown = C::L_out1_da, .notice = VORNAX_OUTPUT "1: верно"},
    {.place = {"L_out1_ne", {574, 56, 120, 22}, K::Label, nullptr, "неверно", 16, kRedText}, .access = {},
     .shown = C::L_out1_ne, .notice = VORNAX_OUTPUT "1: неверно"},
    {.place = {"E_out1", {470, 80, 310, 30}, K::Edit, nullptr, nullptr, 19},
     .access = {.name = VORNAX_OUTPUT "1", .buddy = "L_out1", .help = VORNAX_IN_OUTPUT_TESTING("1"),
                .hypothesisHelp = VORNAX_IN_OUTPUT_CHECKING("1")}},
    {.place = {"L_out2", {710, 120, 80, 22}, K::Label, nullptr, VORNAX_OUTPUT "2", 16, kWhiteText}, .access = {}},
    {.place = {"L_nmog_out2", {574, 120, 120, 22}, K::Label, nullptr, VORNAX_CANNOT, 16, kRedText}, .access = {},
     .shown = C::L_nmog_out2, .notice = VORNAX_OUTPUT "2: " VORNAX_CANNOT},
    {.place = {"L_out2_da", {574, 120, 120, 22}, K::Label, nullptr, "верно", 16, kRedText}, .access = {},
     .shown = C::L_out2_da, .notice = VORNAX_OUTPUT "2: верно"},
    {.place = {"L_out2_ne", {574, 120, 120, 22}, K::Label, nullptr, "неверно", 16, kRedText}, .access = {},
     .shown = C::L_out2_ne, .notice = VORNAX_OUTPUT "2: неверно"},
    {.place = {"E_out2", {470, 141, 310, 30}, K::Edit, nullptr, nullptr, 19},
     .access = {.name = VORNAX_OUTPUT "2", .buddy = "L_out2", .help = VORNAX_IN_OUTPUT_TESTING("2"),
                .hypothesisHelp = VORNAX_IN_OUTPUT_CHECKING("2")}},
    // The box and the broom, one of four shown by phase, each with its callout.
    {.place = {"I_jachik", {368, 80, 80, 160}, K::ImageButton, "b3_kn_01.jpg"},
     .access = {.name = "Ящик", .role = R::Button,
                .help = "Кнопка \"Обработать данные\". Результаты обработки - либо на выходах (данные "
                        "на входах являются допустимыми), либо над выходами (ящик не может "
                        "обработать Ваши данные), либо над входами (данные на входах не являются "
                        "допустимыми)"},
     .shown = C::I_jachik, .step = Step<&WorkbenchState::StartProcessing>},
    {.place = {"I_jachik_vkl", {368, 80, 80, 160}, K::ImageButton, "b3_kn_02.jpg"},
     .access = {.name = kBoxWorking, .help = "В настоящий момент ящик обрабатывает данные"},
     .shown = C::I_jachik_vkl},
    {.place = {"I_metla", {368, 80, 80, 160}, K::ImageButton, "b3_kn_03.jpg"},
     .access = {.name = "Метла", .role = R::Button,
                .help = "Кнопка \"Очистить входы и выходы\". Для перехода к следующему этапу работы "
                        "нажмите эту кнопку"},
     .shown = C::I_metla, .step = Step<&WorkbenchState::StartClearing>},
    {.place = {"I_metla_vkl", {368, 80, 80, 160}, K::ImageButton, "b3_kn_04.jpg"},
     .access = {.name = kBroomWorking, .help = "В настоящий момент ящик очищает входы и выходы"},
     .shown = C::I_metla_vkl},
    {.place = {"I_vunoska_jachik", {280, 48, 240, 32}, K::Picture, "b3_vn_01.jpg"},
     .access = {.name = "Введите данные и нажмите ящик"}, .shown = C::I_vunoska_jachik},
    {.place = {"I_vunoska_jachik_vkl", {280, 48, 240, 32}, K::Picture, "b3_vn_02.jpg"},
     .access = {.name = kBoxWorking}, .shown = C::I_vunoska_jachik_vkl},
    {.place = {"I_vunoska_metla", {280, 48, 240, 32}, K::Picture, "b3_vn_03.jpg"},
     .access = {.name = "Нажмите метлу, чтобы очистить"}, .shown = C::I_vunoska_metla},
    {.place = {"I_vunoska_metla_vkl", {296, 48, 240, 32}, K::Picture, "b3_vn_04.jpg"},
     .access = {.name = kBroomWorking}, .shown = C::I_vunoska_metla_vkl},
    // Protocols: the show / hide bars and the two grids.
    {.place = {"I_lab2_protes", {0, 272, 360, 32}, K::ImageButton, "b3_p1_02.jpg"},
     .access = {.name = "Показать протокол тестирования", .role = R::Button, .help = kHelpTestGrid},
     .shown = C::I_lab2_protes, .step = Step<&WorkbenchState::ShowTestProtocol>},
    {.place = {"I_lab1_protes", {0, 272, 360, 32}, K::ImageButton, "b3_p1_01.jpg"},
     .access = {.name = "Скрыть протокол тестирования", .role = R::Button, .help = kHelpTestGrid},
     .shown = C::I_lab1_protes, .step = Change<&WorkbenchState::HideTestProtocol>},
    {.place = {"I_lab2_propro", {360, 272, 430, 32}, K::ImageButton, "b3_p2_02.jpg"},
     .access = {.name = "Показать протокол проверки гипотезы", .role = R::Button, .help = kHelpCheckGrid},
     .shown = C::I_lab2_propro, .step = Step<&WorkbenchState::ShowCheckProtocol>},
    {.place = {"I_lab1_propro", {360, 272, 430, 32}, K::ImageButton, "b3_p2_01.jpg"},
     .access = {.name = "Скрыть протокол проверки гипотезы", .role = R::Button, .help = kHelpCheckGrid},
     .shown = C::I_lab1_propro, .step = Change<&WorkbenchState::HideCheckProtocol>},
    {.place = {"SG_testir", {16, 312, 337, 177}, K::Grid},
     .access = {.name = "Протокол тестирования",
                .help = "Здесь располагается информация обо всех Ваших попытках в режиме "
                        "\"Тестирование\""},
     .shown = C::SG_testir},
    {.place = {"SG_prover", {392, 312, 337, 177}, K::Grid},
     .access = {.name = "Протокол проверки гипотезы",
                .help = "Здесь располагается информация обо всех Ваших попытках в режиме "
                        "\"Проверка гипотезы\""},
     .shown = C::SG_prover},
    // Marks of hypothesis mode: *_1 clear, *_2 set.
    {.place = {"I_pg_nmg_1", {472, 200, 65, 25}, K::ImageButton, "b3_nmg_1.jpg"},
     .access = {.name = "Не могу", .role = R::CheckBox, .help = kHelpCannot,
                .key = Qt::ALT | Qt::Key_0},
     .shown = C::I_pg_nmg_1, .step = SetMark<Mark::Nmog>},
    {.place = {"I_pg_nmg_2", {472, 200, 65, 25}, K::ImageButton, "b3_nmg_2.jpg"},
     .access = {.name = "Не могу", .role = R::CheckBox, .on = true, .help = kHelpCannot,
                .key = Qt::ALT | Qt::Key_0},
     .shown = C::I_pg_nmg_2, .step = ClearMark<Mark::Nmog>},
    {.place = {"I_pg_np1_1", {568, 181, 145, 25}, K::ImageButton, "b3_np1_1.jpg"},
     .access = {.name = VORNAX_INPUT "1: " VORNAX_NOT_UNDERSTOOD, .role = R::CheckBox,
                .help = kHelpNotUnderstood, .key = Qt::ALT | Qt::Key_1},
     .shown = C::I_pg_np1_1, .step = SetMark<Mark::Ne1>},
    {.place = {"I_pg_np1_2", {568, 181, 145, 25}, K::ImageButton, "b3_np1_2.jpg"},
     .access = {.name = VORNAX_INPUT "1: " VORNAX_NOT_UNDERSTOOD, .role = R::CheckBox, .on = true,
                .help = kHelpNotUnderstood, .key = Qt::ALT | Qt::Key_1},
     .shown = C::I_pg_np1_2, .step = ClearMark<Mark::Ne1>},
    {.place = {"I_pg_np2_1", {568, 213, 145, 25}, K::ImageButton, "b3_np2_1.jpg"},
     .access = {.name = VORNAX_INPUT "2: " VORNAX_NOT_UNDERSTOOD, .role = R::CheckBox,
                .help = kHelpNotUnderstood, .key = Qt::ALT | Qt::Key_2},
     .shown = C::I_pg_np2_1, .step = SetMark<Mark::Ne2>},
    {.place = {"I_pg_np2_2", {568, 213, 145, 25}, K::ImageButton, "b3_np2_2.jpg"},
     .access = {.name = VORNAX_INPUT "2: " VORNAX_NOT_UNDERSTOOD, .role = R::CheckBox, .on = true,
                .help = kHelpNotUnderstood, .key = Qt::ALT | Qt::Key_2},
     .shown = C::I_pg_np2_2, .step = ClearMark<Mark::Ne2>},
    {.place = {"I_pg_np3_1", {568, 245, 145, 25}, K::ImageButton, "b3_np3_1.jpg"},
     .access = {.name = VORNAX_INPUT "3: " VORNAX_NOT_UNDERSTOOD, .role = R::CheckBox,
                .help = kHelpNotUnderstood, .key = Qt::ALT | Qt::Key_3},
     .shown = C::I_pg_np3_1, .step = SetMark<Mark::Ne3>},
    {.place = {"I_pg_np3_2", {568, 245, 145, 25}, K::ImageButton, "b3_np3_2.jpg"},
     .access = {.name = VORNAX_INPUT "3: " VORNAX_NOT_UNDERSTOOD, .role = R::CheckBox, .on = true,
                .help = kHelpNotUnderstood, .key = Qt::ALT | Qt::Key_3},
     .shown = C::I_pg_np3_2, .step = ClearMark<Mark::Ne3>},
    // The quiet line: where the attempts go when they cannot go to their usual place.
    {.place = {"L_notice", {16, 490, 760, 19}, K::Label, nullptr, "", 13, kQuietText}, .access = {}},
    // The bottom row: save, print, new box, exit; *_1 while its window is open.
    {.place = {"I_zp_2", {0, 510, 259, 32}, K::ImageButton, "b3_zp_02.jpg"},
     .access = {.name = "Записать протокол", .role = R::Button,
                .help = "Запись протоколов текущего черного ящика. Вы сможете выбрать маршрут и имя "
                        "файла (без расширения). Для протокола тестирования имени файла "
                        "автоматически присваивается расширение tes, для протокола проверки "
                        "гипотезы  - расширение pro", .key = Qt::CTRL | Qt::Key_S},
     .shown = C::I_zp_2, .step = Step<&WorkbenchState::AskSave>, .opens = W::Save},
    {.place = {"I_zp_1", {0, 510, 259, 32}, K::ImageButton, "b3_zp_01.jpg"},
     .access = {.name = "Идёт запись протокола"}, .shown = C::I_zp_1},
    {.place = {"I_pp_2", {259, 510, 259, 32}, K::ImageButton, "b3_pp_02.jpg"},
     .access = {.name = "Печать протокола", .role = R::Button,
                .help = "Печать протокола тестирования и/или проверки гипотезы текущего черного "
                        "ящика. Вы сможете выбрать: шрифт, его размер, начертание, атрибуты; "
                        "принтер, его свойства, количество копий", .key = Qt::CTRL | Qt::Key_P},
     .shown = C::I_pp_2, .step = Step<&WorkbenchState::AskPrint>, .opens = W::Print},
    {.place = {"I_pp_1", {259, 510, 259, 32}, K::ImageButton, "b3_pp_01.jpg"},
     .access = {.name = "Открыто окно печати"}, .shown = C::I_pp_1},
    {.place = {"I_nb_1", {518, 510, 174, 32}, K::ImageButton, "b3_nb_01.jpg"},
     .access = {.name = "Новый ящик", .role = R::Button,
                .help = "Возврат к выбору нового черного ящика. Помните, что протоколы "
                        "тестирования и проверки гипотезы будут очищены", .key = Qt::CTRL | Qt::Key_N},
     .step = Step<&WorkbenchState::LeaveForSelection>, .opens = W::Selection},
    {.place = {"I_exit2", {691, 510, 100, 32}, K::ImageButton, "b3_ex_02.jpg"},
     .access = {.name = kExit, .role = R::Button, .help = kHelpExit},
     .shown = C::I_exit2, .step = Step<&WorkbenchState::AskExit>, .opens = W::Exit},
    {.place = {"I_exit1", {691, 510, 100, 32}, K::ImageButton, "b3_ex_01.jpg"},
     .access = {.name = kExit}, .shown = C::I_exit1},
};
// clang-format on

// Tab follows the reading order: the mode, the inputs, the box, the outputs and the marks, the
// protocols, the bottom row. Images at one place follow each other; only the shown one takes the
// focus.
// clang-format off
constexpr const char* kBenchTabOrder[] = {
    "I_testir", "I_testir_neakt", "I_prover", "I_prover_neakt",
    "E_int1", "E_int2", "E_int3",
    "I_jachik", "I_metla",
    "E_out1", "E_out2",
    "I_pg_nmg_1", "I_pg_nmg_2", "I_pg_np1_1", "I_pg_np1_2", "I_pg_np2_1", "I_pg_np2_2",
    "I_pg_np3_1", "I_pg_np3_2",
    "I_lab2_protes", "I_lab1_protes", "SG_testir", "I_lab2_propro", "I_lab1_propro", "SG_prover",
    "I_zp_2", "I_pp_2", "I_nb_1", "I_exit2",
};
// clang-format on
static_assert(EveryNameIsARow(kBenchTabOrder, kBench));

#undef VORNAX_NOT_UNDERSTOOD
#undef VORNAX_CANNOT
#undef VORNAX_INPUT
#undef VORNAX_OUTPUT
#undef VORNAX_IN_INPUT_TESTING
#undef VORNAX_IN_INPUT_CHECKING
#undef VORNAX_IN_OUTPUT_TESTING
#undef VORNAX_IN_OUTPUT_CHECKING

}  // namespace

// The span views the table with static storage, so it never dangles and stays the same across
// calls. Callers that place the rows in order get the stacking the table is written for.
std::span<const BenchControl> BenchControls() {
  // Converts the array to a span with a size fixed at compile time.
  return kBench;
}

// Leaves out every label and plain picture, and the images that cannot be clicked: I_jachik_vkl,
// I_metla_vkl, and the *_1 images of save, print and exit. I_nb_1 is included because it is the
// only image at its place.
TabOrder BenchTabOrder() {
  // Hands out the static name array as it stands; the static_assert above has already checked it
  // against the table.
  return kBenchTabOrder;
}

// A linear scan that runs on each call and compares names exactly, case included, with strcmp.
// `name` must not be null, and each row's name differs from every other, so at most one row
// matches.
const BenchControl& BenchControlNamed(const char* name) {
  // The first match is returned by reference into the static table; the reference stays valid for
  // the whole program.
  for (const BenchControl& row : kBench)
    if (std::strcmp(row.place.name, name) == 0) return row;
  // qFatal does not return, so no path leaves the function without a row. A misspelt name stops
  // the program here and does not hand back a default row.
  qFatal("The workbench has no control %s", name);
}

}  // namespace vornax
