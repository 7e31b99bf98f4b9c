// What the teacher's window knows of the class overview ("Обзор"): the overview and Qt Charts
// live in a module (libvornax-overview.so) loaded when the tab is first opened, so that the
// student's program, the same `vornax`, never loads them. The window reaches the overview only
// through this interface and the module's one C function.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "classroom/class_progress.h"

class QWidget;

namespace vornax {

class OverviewPort {
 public:
  virtual ~OverviewPort() = default;
  virtual QWidget* Widget() = 0;
  // The numbers to draw, computed off the window's thread with the class table.
  virtual void SetProgress(std::shared_ptr<const classroom::ClassProgress> progress) = 0;
  // "Сохранить картинку…" asks `ask` for the file (empty: not saving).
  virtual void SetSaveAsk(std::function<QString()> ask) = 0;
  // Saves the pictures shown as PNG, or as PDF for a name ending in ".pdf": drawn on the
  // window's thread, written on another; then `done` with the Russian reason of a failure, or
  // an empty text, on the window's thread.
  virtual void Save(const QString& path, std::function<void(const QString& error)> done) = 0;
};

// The module's entry, by this name: a new overview under `parent`.
using MakeClassOverviewFn = OverviewPort* (*)(QWidget* parent);
inline constexpr const char* kMakeClassOverview = "VornaxMakeClassOverview";
inline constexpr const char* kOverviewModule = "libvornax-overview.so";

}  // namespace vornax
