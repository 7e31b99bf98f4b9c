/*
 * Loads the class overview from a separate module and shows it in this tab, or shows the reason in
 * Russian when it cannot. The constructor sets the search places, and the first showing calls
 * Load, which tries them in order and asks the first module that resolves the factory for its
 * port. Numbers from SetProgress are kept in progress_ and passed to the port whether they arrive
 * before or after loading. The port's save button calls back into AskFile for a target path.
 */
#include "teacher/overview_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

#include "screens/russian.h"
#include "screens/settings_writer.h"
#include "storage/disk_writer.h"
#include "teacher/overview_port.h"

#ifndef VORNAX_MODULE_DIR
// An empty folder means only the program's own folder is searched.
#define VORNAX_MODULE_DIR ""
#endif

namespace vornax {

OverviewHost::OverviewHost(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("P_obzor"));
  setAccessibleName(QStringLiteral("Обзор класса"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The program's folder comes first, so a module there is used before the installed one.
  places_ << QCoreApplication::applicationDirPath() + "/" + kOverviewModule;
  const QString installed = QStringLiteral(VORNAX_MODULE_DIR);
  if (!installed.isEmpty()) places_ << QDir(installed).filePath(kOverviewModule);
}

OverviewHost::~OverviewHost() = default;

void OverviewHost::SetModulePlaces(const QStringList& places) {
  places_ = places;
}

void OverviewHost::SetProgress(classroom::ClassProgress progress) {
  // Kept even with no port yet, so that Load can hand it over later.
  progress_ = std::make_shared<const classroom::ClassProgress>(std::move(progress));
  if (port_) port_->SetProgress(progress_);
}

void OverviewHost::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs on every showing; tried_ makes all but the first a no-op.
  Load();
}

bool OverviewHost::Load() {
  // Only one attempt ever: a failed load is not retried, even after SetModulePlaces.
  if (tried_) return port_ != nullptr;
  tried_ = true;
  QString why = QStringLiteral("модуль обзора (%1) не установлен").arg(kOverviewModule);
  for (const QString& path : places_) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary module(path);  // stays loaded: the overview lives as long as the window
    // A file that exists but lacks the factory symbol records its error text and the search goes
    // on to the next place.
    const auto make = reinterpret_cast<MakeClassOverviewFn>(module.resolve(kMakeClassOverview));
    if (!make) {
      why = QStringLiteral("модуль обзора не загрузился: %1").arg(module.errorString());
      continue;
    }
    port_ = make(this);
    break;
  }
  if (!port_) {
    L_net = new QLabel(QStringLiteral("Обзор класса недоступен: %1. Таблица класса работает "
                                      "как обычно.")
                           .arg(why),
                       this);
    L_net->setObjectName(QStringLiteral("L_net_obzora"));
    L_net->setTextFormat(Qt::PlainText);
    L_net->setWordWrap(true);
    L_net->setAlignment(Qt::AlignCenter);
    L_net->setFocusPolicy(Qt::TabFocus);  // a screen reader reaches it with Tab
    layout()->addWidget(L_net);
    return false;
  }
  layout()->addWidget(port_->Widget());
  port_->Widget()->show();  // now, not after the next events: the numbers are drawn at once
  port_->SetSaveAsk([this] { return AskFile(); });
  // Numbers that arrived before loading reach the port here.
  if (progress_) port_->SetProgress(progress_);
  return true;
}

// The file for "Сохранить картинку…": PNG or PDF, the extension added when missing.
QString OverviewHost::AskFile() {
  const QString png = QStringLiteral("Картинка PNG (*.png)");
  const QString pdf = QStringLiteral("Документ PDF (*.pdf)");
  auto dialog = std::make_unique<QFileDialog>(this, QStringLiteral("Сохранить картинку"));
  dialog->setObjectName(QStringLiteral("SaveDialogObzor"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters({png, pdf});
  dialog->selectFile(QDir(QDir::homePath()).filePath(QStringLiteral("обзор класса.png")));
  SpeakRussian(*dialog);
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  QString path = chosen ? dialog->selectedFiles().first() : QString();
  const bool asPdf = dialog->selectedNameFilter() == pdf;
  // Created on the first ask and reused for later ones.
  if (!dialogSettings_) dialogSettings_ = std::make_unique<DiskWriter>();
  CloseFileDialog(std::move(dialog), *dialogSettings_);
  if (path.isEmpty()) return path;
  const QString ext = asPdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
  // The check ignores case: "обзор" with the PDF filter becomes "обзор.pdf", while "a.PNG" with
  // the PNG filter stays as it is.
  if (!path.endsWith(ext, Qt::CaseInsensitive)) path += ext;
  return path;
}

}  // namespace vornax
