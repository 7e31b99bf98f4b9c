// The print preparation window F_podg_pech, opened over the workbench.
#pragma once

#include <QWidget>

namespace vornax {

class TF_podg_pech : public QWidget {
  Q_OBJECT
 public:
  explicit TF_podg_pech(QWidget* parent = nullptr);
};

}  // namespace vornax
