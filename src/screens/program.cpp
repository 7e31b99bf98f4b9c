#include "program.h"

#include "widgets.h"

namespace vornax {

Program::Program(const AssetLocator& assets) : F_zast(assets), F_otkr(assets), F_pole(assets) {
  connect(&F_zast, &TF_zast::ended, this, [this] {
    CentreOnScreen(&F_otkr);
    F_otkr.show();
  });
  connect(
      &F_otkr, &TF_otkr::boxChosen, this,
      [this](const QString& code, const QString& soundSwitch) { F_pole.Enter(code, soundSwitch); });
  connect(&F_pole, &TF_pole::backToSelection, this, [this] {
    CentreOnScreen(&F_otkr);
    F_otkr.show();
  });
  connect(&F_pole, &TF_pole::printRequested, this, [this] {
    F_podg_pech.show();
    F_podg_pech.raise();
  });
  connect(&F_otkr, &TF_otkr::exitConfirmed, this, [this] {
    F_otkr.hide();
    emit quitRequested();
  });
  connect(&F_pole, &TF_pole::exitConfirmed, this, [this] {
    F_pole.hide();
    emit quitRequested();
  });
}

void Program::Start() {
  CentreOnScreen(&F_zast);
  F_zast.show();
}

}  // namespace vornax
