// The box selection screen F_otkr: three groups of speed buttons (inputs, outputs, level), the
// list of candidate codes LV_kod, the sound switch SB_zvuk, the way to the workbench SB_ytv and
// the exit SB_exit with its confirmation.
#pragma once

#include <QWidget>

#include "screens/controls.h"
#include "screens/exit_confirmation.h"
#include "workbench/sound_switch.h"

class QButtonGroup;
class QListWidget;

namespace vornax {

class AssetLocator;
class ExitConfirmation;
class GlyphButton;
class ScreenSound;

class TF_otkr : public QWidget {
  Q_OBJECT
 public:
  explicit TF_otkr(const AssetLocator& assets, QWidget* parent = nullptr,
                   Contents contents = Contents::Now);

  // Makes the controls, decodes the pictures and builds the first list of boxes; once. Done by
  // the constructor unless it was told Contents::Later.
  void Complete();

  // "yes" or "no": the state of the sound switch handed to the workbench.
  QString SoundSwitch() const { return QString::fromStdString(soundSwitch_.Text()); }
  // The caption of the selected item of LV_kod, empty when none is selected.
  QString SelectedCode() const;

  // Fills LV_kod from the pressed buttons (SelectionList): every code of the group, the first
  // selected; or, when inputs or outputs are random, one code drawn from the group, selected.
  void BuildBoxList();
  // Presses the buttons of `code`'s group and selects `code` in the list (the lesson's box);
  // false, changing nothing, when it is no box of the catalogue.
  bool Preselect(const QString& code);
  // The boxes known changed (the teacher's boxes arrived): a list of every box of a group is
  // built again, the selected code kept; a drawn box stays as drawn.
  void BoxesChanged();

  ScreenSound* Sound() const { return sound_; }
  // The exit confirmation, as "Выход" opens it (the window manager's close asks it too).
  void AskToExit() { SB_exitClick(); }

 signals:
  // SB_ytv: this screen is hidden; the workbench takes the box and the sound switch.
  void boxChosen(const QString& code, const QString& soundSwitch);
  void exitConfirmed();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The speed buttons prefix1 … prefix<count> as one group, ids 1 … count, with their sound.
  QButtonGroup* SpeedButtons(const char* prefix, int count, const char* sound);
  void Play(const char* file);  // a sound of the screen, under the sound switch
  void SB_ytvClick();
  void SB_exitClick();

  const AssetLocator& assets_;
  bool complete_ = false;
  // Made by Complete().
  GlyphButton* SB_zvuk = nullptr;
  QButtonGroup *inputs_ = nullptr, *outputs_ = nullptr, *levels_ = nullptr;  // ids 1, 2, …
  QListWidget* LV_kod = nullptr;
  ScreenSound* sound_ = nullptr;
  ExitConfirmation* confirm_ = nullptr;
  vornax::SoundSwitch soundSwitch_;  // "Без звука" up: on
};

}  // namespace vornax
