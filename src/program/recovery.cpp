#include "program/recovery.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "program/program.h"
#include "screens/after_frame.h"
#include "screens/fitting_message.h"
#include "screens/local_path.h"
#include "storage/durable_file.h"

namespace vornax {

namespace {

QString FromPath(const std::filesystem::path& p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// "2026-12-16T09:05:00+0300" → "16.12.2026 в 09:05"
QString StartedText(const std::string& started) {
  const QString s = QString::fromStdString(started);
  return QStringLiteral("%1.%2.%3 в %4").arg(s.mid(8, 2), s.mid(5, 2), s.mid(0, 4), s.mid(11, 5));
}

QString Quoted(const QString& s) {
  return QStringLiteral("«") + s + QStringLiteral("»");
}

QString Paragraph(const RecoveryOutcome& o) {
  const QString code = QString::fromStdString(o.code);
  switch (o.result) {
    case RecoveryOutcome::Result::Recovered: {
      QString text = QStringLiteral("Работа с ящиком № %1, начатая %2, была прервана.")
                         .arg(code, StartedText(o.started));
      text += QStringLiteral("\nВосстановлено попыток: тестирование — %1, проверка гипотезы — %2.")
                  .arg(o.testAttempts)
                  .arg(o.checkAttempts);
      if (o.skipped > 0)
        text +=
            QStringLiteral("\nПовреждённых записей в конце журнала пропущено: %1.").arg(o.skipped);
      QStringList names;
      for (const auto& f : o.files) names << Quoted(FromPath(f.filename()));
      if (!names.isEmpty()) text += QStringLiteral("\nФайлы: ") + names.join(", ") + ".";
      return text;
    }
    case RecoveryOutcome::Result::NotAJournal:
      return QStringLiteral("Файл %1 не является журналом попыток; он переименован в %2.")
          .arg(Quoted(FromPath(o.journal)), Quoted(FromPath(o.movedTo.filename())));
    case RecoveryOutcome::Result::TooLarge:
      return QStringLiteral(
                 "Файл %1 больше любого журнала попыток (%2) и не прочитан; он переименован "
                 "в %3.")
          .arg(Quoted(FromPath(o.journal)), QString::fromStdString(o.reason),
               Quoted(FromPath(o.movedTo.filename())));
    case RecoveryOutcome::Result::Empty:
    case RecoveryOutcome::Result::Newer:
      return {};
    case RecoveryOutcome::Result::Failed:
      return (o.code.empty()
                  ? QStringLiteral("Журнал %1 не удалось прочитать")
                        .arg(Quoted(FromPath(o.journal)))
                  : QStringLiteral("Протоколы ящика № %1 не удалось восстановить").arg(code)) +
             QStringLiteral(" (%1). Программа попробует ещё раз при следующем запуске.")
                 .arg(QString::fromStdString(o.reason));
  }
  return {};
}

// One line on standard error for each journal dealt with.
void Log(const RecoveryOutcome& o, const QString& folder) {
  const std::string journal = o.journal.string();
  switch (o.result) {
    case RecoveryOutcome::Result::Recovered:
      std::fprintf(stderr,
                   "vornax: recovered %d testing and %d hypothesis attempts of box %s "
                   "(%d damaged records skipped) from %s into %s\n",
                   o.testAttempts, o.checkAttempts, o.code.c_str(), o.skipped, journal.c_str(),
                   qPrintable(folder));
      break;
    case RecoveryOutcome::Result::NotAJournal:
      std::fprintf(stderr, "vornax: %s is not a journal (%s); moved to %s\n", journal.c_str(),
                   o.reason.c_str(), o.movedTo.string().c_str());
      break;
    case RecoveryOutcome::Result::TooLarge:
      std::fprintf(stderr, "vornax: %s is too large for a journal (%s); moved unread to %s\n",
                   journal.c_str(), o.reason.c_str(), o.movedTo.string().c_str());
      break;
    case RecoveryOutcome::Result::Empty:
    case RecoveryOutcome::Result::Newer:
      break;
    case RecoveryOutcome::Result::Failed:
      std::fprintf(stderr, "vornax: %s could not be recovered: %s\n", journal.c_str(),
                   o.reason.c_str());
      break;
  }
  std::fflush(stderr);
}

}  // namespace

QString RecoveryFolder() {
  const QString home = FromPath(HomeFolder());
  if (home.isEmpty()) return {};
  // Qt finds the documents folder from $HOME; without it, from the account's home.
  QString base;
  if (qEnvironmentVariable("HOME").startsWith('/'))
    base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  else
    base = QDir(home).filePath(QStringLiteral("Documents"));
  if (base.isEmpty() || !QFileInfo(base).isDir()) base = home;
  return QDir(base).filePath(QStringLiteral("Vornax — восстановлено"));
}

QString JournalLostNotice(const QString& reason) {
  return QStringLiteral("Попытки не сохраняются автоматически: %1").arg(reason);
}

QString RecoveryMessage(const std::vector<RecoveryOutcome>& outcomes, const QString& folder) {
  QStringList paragraphs;
  bool wrote = false;
  for (const RecoveryOutcome& o : outcomes) {
    const QString p = Paragraph(o);
    if (!p.isEmpty()) paragraphs << p;
    wrote = wrote || !o.files.empty();
  }
  if (wrote)
    paragraphs << QStringLiteral("Восстановленные протоколы сохранены в папке %1.")
                      .arg(Quoted(QDir::toNativeSeparators(folder)));
  return paragraphs.join("\n\n");
}

JournalKeeper::JournalKeeper(Program& program)
    : program_(program), journal_(JournalFolder(), 0, nullptr, &program.writer) {
  journal_.SetStateListener([this](bool lost, const std::string& reason) {
    // On the writer's thread: the bench hears of it on its own. The notice goes as soon as
    // the journal is written again.
    QMetaObject::invokeMethod(
        this,
        [this, text = lost ? JournalLostNotice(QString::fromStdString(reason)) : QString()] {
          program_.F_pole.SetStorageNotice(WorkbenchState::Storage::Journal, text);
        },
        Qt::QueuedConnection);
  });
  program_.F_pole.SetAttemptSink(&journal_);
  // The exit confirmation's "Да": what was not saved is given up, as always. Through the
  // bench's sink, which ends in the journal: a class folder's sink keeps the session's
  // undelivered protocols on this computer before the journal lets them go.
  connect(&program_, &Program::quitRequested, this, [this] {
    leaving_ = true;
    ClassSinkOrJournal()->SessionEnded();
  });
  connect(qApp, &QCoreApplication::aboutToQuit, this, &JournalKeeper::SessionLeft);
  // After the splash's first frame (the program shows it before its event loop turns).
  QTimer::singleShot(0, this,
                     [this] { AfterNextFrame(&program_.F_zast, this, [this] { Recover(); }); });
}

JournalKeeper::~JournalKeeper() {
  if (recovery_.joinable()) recovery_.join();
  program_.F_pole.SetAttemptSink(nullptr);
}

AttemptSink* JournalKeeper::ClassSinkOrJournal() {
  AttemptSink* sink = program_.F_pole.GetAttemptSink();
  return sink ? sink : &journal_;
}

void JournalKeeper::SessionLeft() {
  if (std::exchange(leaving_, true)) return;
  // A class's student: the class sink delivers the session, or keeps it on this computer for
  // the share, before the journal lets it go.
  if (AttemptSink* sink = ClassSinkOrJournal(); sink != &journal_) {
    sink->SessionEnded();
    return;
  }
  const std::filesystem::path journal = journal_.Leave();
  if (journal.empty()) return;
  const QString folder = RecoveryFolder();
  // On the writer's thread, waited for: the end of the session may wait for this computer's
  // disk, but the window's thread never syncs.
  program_.writer.Post([journal, folder] {
    RecoveryOutcome o;
    o.journal = journal;
    std::string failure;
    const FileHandle fd = ClaimJournal(journal, &failure);
    if (!fd) {
      if (!failure.empty())
        std::fprintf(stderr, "vornax: %s kept for the next start: %s\n", journal.c_str(),
                     failure.c_str());
      return;
    }
    ReadClaimedJournal(fd.Get(), ToPath(folder), o);
    DisposeJournal(JournalFolder(), o);
    Log(o, folder);
  });
  program_.writer.Flush();
}

void JournalKeeper::Recover() {
  const QString folder = RecoveryFolder();
  const std::filesystem::path target = ToPath(folder);
  const std::filesystem::path cwd = ToPath(QDir::currentPath());
  const std::filesystem::path documents =
      ToPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  recovery_ = std::thread([this, folder, target, cwd, documents] {
    const auto outcomes = RecoverJournals(JournalFolder(), target);
    // A kill in the middle of a save leaves its hidden file; these folders the program knows:
    // where it recovers to, where it started, the documents and the folder saved into last
    // (the save dialog's, read here: never on the window's thread).
    std::vector<std::filesystem::path> known = {target, cwd, documents, HomeFolder()};
    const QUrl last(
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"))
            .value(QStringLiteral("FileDialog/lastVisited"))
            .toString());
    if (last.isLocalFile()) known.push_back(ToPath(last.toLocalFile()));
    std::sort(known.begin(), known.end());
    known.erase(std::unique(known.begin(), known.end()), known.end());
    for (const std::filesystem::path& place : known)
      if (!place.empty()) RemoveStaleTempFiles(place);
    QMetaObject::invokeMethod(
        this, [this, outcomes, folder] { Recovered(outcomes, folder); }, Qt::QueuedConnection);
  });
}

void JournalKeeper::Recovered(const std::vector<RecoveryOutcome>& outcomes, const QString& folder) {
  if (recovery_.joinable()) recovery_.join();
  for (const RecoveryOutcome& o : outcomes) Log(o, folder);
  message_ = RecoveryMessage(outcomes, folder);
  recovered_ = true;
  emit recoveryDone();
  if (message_.isEmpty()) return;
  if (program_.F_otkr.isVisible())
    Tell();
  else
    program_.F_otkr.installEventFilter(this);
}

bool JournalKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &program_.F_otkr && event->type() == QEvent::Show) {
    program_.F_otkr.removeEventFilter(this);
    QTimer::singleShot(0, this, &JournalKeeper::Tell);  // once the screen stands
  }
  return false;
}

void JournalKeeper::Tell() {
  QMessageBox* box = FittingMessage(&program_.F_otkr, QMessageBox::Information,
                                    QStringLiteral("Восстановление протоколов"), message_);
  box->setObjectName(QStringLiteral("recoveryMessage"));
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

}  // namespace vornax
