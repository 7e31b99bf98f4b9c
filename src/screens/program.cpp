#include "program.h"

#include "accessibility.h"
#include "screen_access.h"
#include "widgets.h"

namespace vornax {

Program::Program(const AssetLocator& assets) : F_zast(assets), F_otkr(assets), F_pole(assets) {
  InstallAccessibility();  // for a program made without main(): the tests
  connect(&F_zast, &TF_zast::ended, this, [this] {
    CentreOnScreen(&F_otkr);
    F_otkr.show();
  });
  connect(
      &F_otkr, &TF_otkr::boxChosen, this,
      [this](const QString& code, const QString& soundSwitch) { F_pole.Enter(code, soundSwitch); });
  connect(&F_pole, &TF_pole::backToSelection, this, [this] {
    F_podg_pech.close();  // it prints the bench's protocols: it does not outlive the visit
    CentreOnScreen(&F_otkr);
    F_otkr.show();
  });
  F_podg_pech.SetBench(&F_pole.State());
  connect(&F_pole, &TF_pole::printRequested, &F_podg_pech, &TF_podg_pech::Open);
  connect(&F_podg_pech, &TF_podg_pech::closed, &F_pole, &TF_pole::PrintWindowClosed);
  // "Что это такое?" on every screen; the workbench's fields explain the current mode.
  auto* splashHelp =
      new ContextHelp(HelpScreen::Splash, &F_zast, QStringLiteral("PM_help"), &F_help);
  auto* selectionHelp =
      new ContextHelp(HelpScreen::Selection, &F_otkr, QStringLiteral("PopupMenu1"), &F_help);
  auto* benchHelp =
      new ContextHelp(HelpScreen::Workbench, &F_pole, QStringLiteral("PM_help"), &F_help,
                      [this] { return F_pole.State().GetMode() == Mode::Checking; });
  // By keyboard and by screen reader.
  MakeSplashAccessible(F_zast, splashHelp);
  MakeSelectionAccessible(F_otkr, selectionHelp);
  new WorkbenchAccess(F_pole, benchHelp);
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
