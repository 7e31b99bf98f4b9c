// The five windows of the program, created once in this order and kept to the end, and the
// ways between them: splash → selection ⇄ workbench → confirmed exit.
#pragma once

#include <QObject>

#include "screens/assets.h"
#include "screens/s2_splash.h"
#include "screens/s3_selection.h"
#include "screens/s4_workbench.h"
#include "screens/s5_print.h"
#include "screens/s6_help.h"

namespace vornax {

class Program : public QObject {
  Q_OBJECT
 public:
  explicit Program(const AssetLocator& assets);
  void Start();  // shows the splash, centred

  TF_zast F_zast;
  TF_otkr F_otkr;
  TF_pole F_pole;
  TF_podg_pech F_podg_pech;
  TF_help F_help;

 signals:
  void quitRequested();  // "yes" in an exit confirmation
};

}  // namespace vornax
