#include "screens/splash_controls.h"

namespace vornax {

namespace {

// The video shows its picture at left 350, top 125, in its own size once it plays.
// clang-format off
const ScreenControl kSplash[] = {
    {.place = {"I_zast", {0, 0, 792, 542}, ControlKind::Picture, "zast_86.jpg"},
     .access = {.name = "Заставка",
                .help = "Обучающая среда \"Ворнакс\". Для прерывания заставки нажмите пробельную "
                        "клавишу"}},
    {.place = {"MP_zast_avi_display", {350, 125, 320, 240}, ControlKind::Label}},
};
// clang-format on

}  // namespace

std::span<const ScreenControl> SplashControls() {
  return kSplash;
}

}  // namespace vornax
