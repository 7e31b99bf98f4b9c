// Finds the program's pictures, sounds and video by bare file name, wherever the program was
// started from: the folder next to the program in the build tree, the installed data folder,
// or a folder the caller names (tests use a temporary one).
#pragma once

#include <QString>
#include <QStringList>

namespace vornax {

class AssetLocator {
 public:
  // Looks in `dirs`, in this order.
  explicit AssetLocator(QStringList dirs);
  // The standard places relative to the running program: <bin>/assets (build tree),
  // <bin>/../share/vornax/assets (installed).
  static AssetLocator Standard();

  // The full path of the first existing file named `name` (any directory part is dropped:
  // "x/zasr.wav" is looked up as "zasr.wav"); empty when no folder holds it.
  QString Find(const QString& name) const;
  const QStringList& Dirs() const { return dirs_; }

 private:
  QStringList dirs_;
};

}  // namespace vornax
