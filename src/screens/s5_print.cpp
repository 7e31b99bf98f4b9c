#include "s5_print.h"

namespace vornax {

TF_podg_pech::TF_podg_pech(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("F_podg_pech");
  setWindowTitle(QStringLiteral("Печать протокола"));
}

}  // namespace vornax
