#include "screens/sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "screens/assets.h"

#ifndef VORNAX_MODULE_DIR
#define VORNAX_MODULE_DIR ""
#endif

namespace vornax {

namespace {

using MakeEffect = QObject* (*)(const QString&, QObject*);

bool g_tried = false;
MakeEffect g_make = nullptr;

// The module next to the program (the build tree), else in the installed module folder.
MakeEffect LoadModule() {
  if (g_tried) return g_make;
  g_tried = true;
  const QString name = QStringLiteral("libvornax-sound.so");
  QStringList places{QCoreApplication::applicationDirPath() + "/" + name};
  const QString installed = QStringLiteral(VORNAX_MODULE_DIR);
  if (!installed.isEmpty()) places << QDir(installed).filePath(name);
  for (const QString& path : places) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary module(path);  // stays loaded: effects live as long as the program
    g_make = reinterpret_cast<MakeEffect>(module.resolve("VornaxMakeSoundEffect"));
    if (g_make) break;
  }
  return g_make;
}

}  // namespace

QObject* MakeSoundEffect(const QString& path, QObject* parent) {
  const MakeEffect make = LoadModule();
  return make ? make(path, parent) : nullptr;
}

bool SoundModuleLoaded() {
  return g_make != nullptr;
}

ScreenSound::ScreenSound(const AssetLocator& assets, const QString& name, const QStringList& files,
                         QObject* parent)
    : QObject(parent), assets_(assets), files_(files) {
  setObjectName(name);
}

ScreenSound::~ScreenSound() {
  Stop();
}

void ScreenSound::Load() {
  if (loaded_) return;
  loaded_ = true;
  for (const QString& file : files_) {
    const QString path = assets_.Find(file);
    if (path.isEmpty()) continue;
    QObject* effect = MakeSoundEffect(path, this);  // decoded in the background, once
    if (!effect) return;                            // no sound module: silence
    effects_.insert(file, effect);
  }
}

void ScreenSound::Play(const QString& file) {
  Load();
  Stop();
  QObject* effect = effects_.value(file);
  if (!effect) return;
  QMetaObject::invokeMethod(effect, "play");  // a sound still loading starts when it is ready
  current_ = effect;
  emit started(file);
}

void ScreenSound::Stop() {
  if (current_) QMetaObject::invokeMethod(current_, "stop");
  current_ = nullptr;
}

}  // namespace vornax
