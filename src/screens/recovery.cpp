/*
 * Turns the outcomes of recovering left-behind attempt journals into one standard-error line each
 * and one Russian message, and connects the running journal to the workbench. JournalKeeper's
 * constructor runs RecoverJournals over JournalFolder() into RecoveryFolder(), logs every outcome
 * and builds the message with RecoveryMessage. When the message is not empty it waits for the
 * selection screen's first Show; Tell then opens the message over that screen. Meanwhile the
 * workbench writes its attempts into journal_ until the destructor takes the sink away, and
 * quitRequested ends the session.
 */
#include "recovery.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "program.h"

namespace vornax {

namespace {

// The name goes through the system's file-name encoding (QFile::encodeName), and FromPath goes
// back through decodeName, so a name comes back as the same bytes.
std::filesystem::path ToPath(const QString& s) {
  return std::filesystem::path(QFile::encodeName(s).toStdString());
}

QString FromPath(const std::filesystem::path& p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// "2026-12-16T09:05:00+0300" → "16.12.2026 в 09:05"
QString StartedText(const std::string& started) {
  // The pieces are cut at fixed positions (day 8–9, month 5–6, year 0–3, time 11–15), so the zone
  // offset after the seconds is ignored, and a shorter text gives empty pieces.
  const QString s = QString::fromStdString(started);
  return QStringLiteral("%1.%2.%3 в %4").arg(s.mid(8, 2), s.mid(5, 2), s.mid(0, 4), s.mid(11, 5));
}

QString Quoted(const QString& s) {
  return QStringLiteral("«") + s + QStringLiteral("»");
}

// One paragraph per outcome. Recovered files are named without their folder, because
// RecoveryMessage names the folder once at the end.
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
    // With no box code the journal itself could not be read; with one, that box's protocols could
    // not be rebuilt. Either way the reason follows in brackets.
    case RecoveryOutcome::Result::Failed:
      return (o.code.empty()
                  ? QStringLiteral("Журнал %1 не удалось прочитать")
                        .arg(Quoted(FromPath(o.journal)))
                  : QStringLiteral("Протоколы ящика № %1 не удалось восстановить").arg(code)) +
             QStringLiteral(" (%1). Программа попробует ещё раз при следующем запуске.")
                 .arg(QString::fromStdString(o.reason));
  }
  // Reached only for a result outside the three cases above.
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
    case RecoveryOutcome::Result::Failed:
      std::fprintf(stderr, "vornax: %s could not be recovered: %s\n", journal.c_str(),
                   o.reason.c_str());
      break;
  }
  // Flushed at once, so the line is out even if the program ends abruptly later.
  std::fflush(stderr);
}

}  // namespace

QString RecoveryFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Home is used both when no documents location is known and when the known one is not an
  // existing folder.
  if (base.isEmpty() || !QFileInfo(base).isDir()) base = QDir::homePath();
  return QDir(base).filePath(QStringLiteral("Vornax — восстановлено"));
}

QString RecoveryMessage(const std::vector<RecoveryOutcome>& outcomes, const QString& folder) {
  QStringList paragraphs;
  // The folder sentence is added only when at least one outcome wrote files. With no outcomes at
  // all the result is empty and no message is shown.
  bool wrote = false;
  for (const RecoveryOutcome& o : outcomes) {
    paragraphs << Paragraph(o);
    wrote = wrote || !o.files.empty();
  }
  if (wrote)
    paragraphs << QStringLiteral("Восстановленные протоколы сохранены в папке %1.")
                      .arg(Quoted(QDir::toNativeSeparators(folder)));
  return paragraphs.join("\n\n");
}

// journal_ is built in member order, before the body, so it already exists when RecoverJournals
// runs over the same folder.
JournalKeeper::JournalKeeper(Program& program) : program_(program), journal_(JournalFolder()) {
  const QString folder = RecoveryFolder();
  const auto outcomes = RecoverJournals(JournalFolder(), ToPath(folder));
  for (const RecoveryOutcome& o : outcomes) Log(o, folder);
  message_ = RecoveryMessage(outcomes, folder);
  // The filter is installed only when there is something to tell.
  if (!message_.isEmpty()) program_.F_otkr.installEventFilter(this);

  program_.F_pole.SetAttemptSink(&journal_);
  // The exit confirmation's "Да": what was not saved is given up, as always.
  connect(&program_, &Program::quitRequested, this, [this] { journal_.SessionEnded(); });
}

JournalKeeper::~JournalKeeper() {
  // The sink is cleared so the workbench keeps no pointer to journal_ once the keeper is gone.
  program_.F_pole.SetAttemptSink(nullptr);
}

bool JournalKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &program_.F_otkr && event->type() == QEvent::Show) {
    // The filter comes off at the first Show, so the message is given only once. The zero-delay
    // timer opens it after this show event has finished.
    program_.F_otkr.removeEventFilter(this);
    QTimer::singleShot(0, this, &JournalKeeper::Tell);  // once the screen stands
  }
  // The Show event always goes on to the screen unchanged.
  return false;
}

void JournalKeeper::Tell() {
  // The box is parented to the selection screen and deleted when closed. Being window-modal, it
  // blocks only that screen, and open() returns at once instead of running a nested loop.
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Восстановление протоколов"),
                              message_, QMessageBox::Ok, &program_.F_otkr);
  box->setObjectName(QStringLiteral("recoveryMessage"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

}  // namespace vornax
