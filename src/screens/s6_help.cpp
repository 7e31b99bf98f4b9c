#include "s6_help.h"

namespace vornax {

TF_help::TF_help(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("F_help");
  setWindowTitle(QStringLiteral("Справочная служба среды \"Ворнакс\""));
}

}  // namespace vornax
