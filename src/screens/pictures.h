// The pictures of a screen, loaded once each, with one report of every missing file.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>

namespace vornax {

class AssetLocator;

// Loads the pictures of one screen, each file once. A file that cannot be read gives an empty
// pixmap and is remembered; Report() then names every such file in one message, and the
// screen goes on.
class Pictures {
 public:
  explicit Pictures(const AssetLocator& assets) : assets_(assets) {}
  QPixmap Load(const QString& file);
  const QStringList& Missing() const { return missing_; }
  // A non-modal error message over `screen` naming every missing file; nothing when none.
  void Report(QWidget* screen) const;

 private:
  const AssetLocator& assets_;
  QHash<QString, QPixmap> loaded_;
  QStringList missing_;
};

}  // namespace vornax
