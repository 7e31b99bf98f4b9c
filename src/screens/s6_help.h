// The help window F_help ("Что это такое?").
#pragma once

#include <QWidget>

namespace vornax {

class TF_help : public QWidget {
  Q_OBJECT
 public:
  explicit TF_help(QWidget* parent = nullptr);
};

}  // namespace vornax
