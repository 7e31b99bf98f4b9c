// The "Обзор" tab of the teacher's window: holds the latest numbers and loads the overview
// module the first time the tab is shown; without the module it says so in Russian.
#pragma once

#include <QWidget>
#include <memory>

#include "classroom/class_progress.h"

class QLabel;

namespace vornax {

class DiskWriter;
class OverviewPort;

class OverviewHost : public QWidget {
  Q_OBJECT
 public:
  explicit OverviewHost(QWidget* parent = nullptr);
  ~OverviewHost() override;

  // The numbers the window's worker computed with the class table.
  void SetProgress(classroom::ClassProgress progress);
  // Loads the module now (the tab's first showing does it); false when it cannot be, the
  // reason then shown in the tab.
  bool Load();
  // Where the module is looked for: next to the program, then the installed module folder
  // (tests point elsewhere).
  void SetModulePlaces(const QStringList& places);
  OverviewPort* Port() const { return port_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString AskFile();

  QStringList places_;
  bool tried_ = false;
  OverviewPort* port_ = nullptr;
  QLabel* L_net = nullptr;  // why there is no overview
  std::shared_ptr<const classroom::ClassProgress> progress_;
  // Qt's file dialog settings are written here, never on the window's thread.
  std::unique_ptr<DiskWriter> dialogSettings_;
};

}  // namespace vornax
