/*
 * Asks who works at the computer before the selection screen, remembers the answer and sends that
 * student's attempts to their own folder in the class share. ClassroomStudent hooks into Program:
 * it sets the class folder and a step before selection that opens TF_kto; accepting calls Begin,
 * which builds a ClassCourier and a ClassAttemptSink around the bench's current sink, while
 * refusing emits quitRequested. The courier's reports are queued back onto this object's thread,
 * where they update the bench's storage notice and the teacher's lesson preselected on the
 * selection screen. Set-aside attempts from the recovery folder are handed to the courier after
 * Begin, but never while journal recovery runs.
 */
#include "program/class_student.h"

#include <pwd.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "boxes/catalogue.h"
#include "classroom/class_courier.h"
#include "classroom/class_folder.h"
#include "program/program.h"
#include "program/recovery.h"
#include "screens/accessibility.h"
#include "screens/local_path.h"
#include "screens/settings_writer.h"
#include "workbench/workbench_texts.h"

namespace vornax {

namespace {

// Shows a widget's events to a function (the selection screen being shown).
class OnShow : public QObject {
 public:
  // Parented to the watched widget, so the filter is deleted with it.
  OnShow(QWidget* watched, std::function<void()> f) : QObject(watched), f_(std::move(f)) {
    watched->installEventFilter(this);
  }
  // Returning false lets the Show event go on as usual; f_ runs at every showing, not only the
  // first.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) f_();
    return false;
  }

 private:
  std::function<void()> f_;
};

// Per-user settings under the same two names that accept() writes through WriteUserSettings, so
// the last student and class come back at the next start.
QSettings Remembered() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vornax"),
                   QStringLiteral("class"));
}

}  // namespace

// System-wide settings, so one file serves every account on the machine; an unset key gives an
// empty string.
QString ConfiguredClassFolder() {
  const QSettings conf(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Vornax"),
                       QStringLiteral("class"));
  return conf.value(QStringLiteral("folder")).toString().trimmed();
}

// The first comma-separated part of the account's GECOS field, so "Иванов Пётр,,," gives "Иванов
// Пётр". Any lookup error, including a record that does not fit the 16 KiB buffer, or no GECOS
// field gives an empty name.
QString AccountFullName() {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_gecos)
    return {};
  return QString::fromLocal8Bit(found->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
}

TF_kto::TF_kto(QWidget* parent, DiskWriter* writer) : QDialog(parent), writer_(writer) {
  setObjectName(QStringLiteral("F_kto"));
  setWindowTitle(QStringLiteral("Ворнакс — кто работает"));
  setAccessibleName(windowTitle());
  auto* layout = new QVBoxLayout(this);
  auto* hello = new QLabel(QStringLiteral("Напишите, кто работает за этим компьютером.\n"
                                          "Ваши попытки будут сохраняться в папке класса."),
                           this);
  hello->setWordWrap(true);
  layout->addWidget(hello);
  auto* form = new QFormLayout;
  E_fio = new QLineEdit(this);
  E_fio->setObjectName(QStringLiteral("E_fio"));
  E_fio->setAccessibleName(QStringLiteral("Фамилия и имя"));
  E_fio->setMaxLength(200);
  E_klass = new QLineEdit(this);
  E_klass->setObjectName(QStringLiteral("E_klass"));
  E_klass->setAccessibleName(QStringLiteral("Класс"));
  E_klass->setMaxLength(200);
  form->addRow(QStringLiteral("&Фамилия и имя:"), E_fio);
  form->addRow(QStringLiteral("&Класс:"), E_klass);
  layout->addLayout(form);
  L_problem = new QLabel(this);
  L_problem->setObjectName(QStringLiteral("L_problem"));
  L_problem->setWordWrap(true);
  L_problem->setStyleSheet(QStringLiteral("color: #b00000"));
  L_problem->hide();
  layout->addWidget(L_problem);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QStringLiteral("Начать работу"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("B_ok"));
  ok->setDefault(true);
  auto* quit = buttons->addButton(QStringLiteral("Выход"), QDialogButtonBox::RejectRole);
  quit->setObjectName(QStringLiteral("B_exit"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TF_kto::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TF_kto::reject);
  layout->addWidget(buttons);

  // A remembered student wins over the account's name; the class has no such fallback and starts
  // empty.
  const QSettings remembered = Remembered();
  QString name = remembered.value(QStringLiteral("student")).toString();
  if (name.isEmpty()) name = AccountFullName();
  E_fio->setText(name);
  E_klass->setText(remembered.value(QStringLiteral("class")).toString());
  setMinimumWidth(420);
}

// Both fields are checked, but only the first failing one is reported, the name before the class,
// and the dialog stays open. The names CheckFolderName returns are kept, not the raw field texts.
void TF_kto::accept() {
  const FolderName fio = CheckFolderName(E_fio->text().toStdString(), "Фамилия и имя");
  const FolderName klass = CheckFolderName(E_klass->text().toStdString(), "Класс");
  const FolderName& bad = !fio.Ok() ? fio : klass;
  if (!bad.Ok()) {
    L_problem->setText(QString::fromStdString(bad.problem));
    L_problem->show();
    Announce(this, L_problem->text());
    QLineEdit* field = !fio.Ok() ? E_fio : E_klass;
    field->setFocus();
    field->selectAll();
    return;
  }
  student_ = QString::fromStdString(fio.name);
  klass_ = QString::fromStdString(klass.name);
  // With no writer the dialog still closes, but nothing is remembered for the next start.
  if (writer_)
    WriteUserSettings(*writer_, QStringLiteral("Vornax"), QStringLiteral("class"),
                      {{QStringLiteral("student"), student_}, {QStringLiteral("class"), klass_}});
  QDialog::accept();
}

QString ClassroomStudent::UnavailableText() {
  return QStringLiteral("Папка класса недоступна — попытки сохраняются на этом компьютере");
}

ClassroomStudent::ClassroomStudent(Program& program, const QString& classFolder, int retryMs)
    : program_(program), folder_(classFolder), retryMs_(retryMs) {
  program_.SetClassFolder(classFolder);
  // Each call opens a new dialog that deletes itself on close; `next` runs only after Begin has
  // set up the courier and sink.
  program_.SetBeforeSelection([this](std::function<void()> next) {
    auto* who = new TF_kto(&program_.F_zast, &program_.writer);
    who->setWindowModality(Qt::ApplicationModal);
    who->setAttribute(Qt::WA_DeleteOnClose);
    connect(who, &QDialog::finished, this, [this, who, next](int result) {
      // Exit, Escape or closing the window all end the program instead of going on to selection.
      if (result != QDialog::Accepted) {
        emit program_.quitRequested();
        return;
      }
      Begin(who->Student(), who->Klass());
      next();
    });
    who->open();
  });
  // Each showing of the selection screen applies a lesson the courier has reported meanwhile.
  new OnShow(&program_.F_otkr, [this] { ApplyLesson(); });
}

// The bench is handed the sink's Next before sink_ dies, so it never keeps a pointer to a
// destroyed sink; the sink goes before the courier because it was built around *courier_.
ClassroomStudent::~ClassroomStudent() {
  // A last try at the share, then what is left goes into the local folder (the courier).
  if (sink_ && program_.F_pole.GetAttemptSink() == sink_.get())
    program_.F_pole.SetAttemptSink(sink_->Next());
  sink_.reset();
  courier_.reset();
}

void ClassroomStudent::Begin(const QString& student, const QString& klass) {
  // For folder "/srv/class", class "7А" and student "Иванов" the student folder is
  // "/srv/class/7А/Иванов".
  const QString classDir = QDir(folder_).filePath(klass);
  studentFolder_ = QDir(classDir).filePath(student);
  // Attempts the share never took when the program ends go with the recovered protocols.
  const QString aside = QDir(RecoveryFolder()).filePath(klass + "/" + student);
  courier_ = std::make_unique<ClassCourier>(
      program_.writer, ToPath(classDir), ToPath(studentFolder_), ToPath(aside),
      [this, classFolder = folder_](const SaveResult& r, const std::vector<std::string>& lesson) {
        QStringList codes;
        for (const std::string& c : lesson) codes << QString::fromStdString(c);
        const bool ok = r.ok;
        const QString reason = QString::fromStdString(r.Message());
        const QString notice = ok ? QString() : NoticeFor(r, classFolder);
        QMetaObject::invokeMethod(
            this, [this, ok, reason, notice, codes] { Reported(ok, reason, notice, codes); },
            Qt::QueuedConnection);
      },
      LessonCodeForm, std::chrono::milliseconds(retryMs_));
  // Wraps whatever sink the bench had, then replaces it, so attempts pass through the class sink
  // first.
  sink_ = std::make_unique<ClassAttemptSink>(program_.F_pole.State(),
                                             program_.F_pole.GetAttemptSink(), *courier_);
  sink_->OwnerNamed(klass.toStdString(), student.toStdString());
  program_.F_pole.SetAttemptSink(sink_.get());
  DeliverSetAside();
}

void ClassroomStudent::Settle(int ms) {
  if (courier_) courier_->Settle(std::chrono::milliseconds(ms));
}

// Already recovered: nothing to wait for. Otherwise set-aside delivery is held until recoveryDone.
void ClassroomStudent::DeliverSetAsideAfter(JournalKeeper& keeper) {
  if (keeper.Recovered()) return;
  recovering_ = true;
  connect(&keeper, &JournalKeeper::recoveryDone, this, [this] {
    recovering_ = false;
    DeliverSetAside();
  });
}

void ClassroomStudent::DeliverSetAside() {
  if (recovering_) return;  // a recovered protocol is never sent half-way through its pair
  const QString aside = RecoveryFolder();
  if (courier_ && !aside.isEmpty()) courier_->DeliverSetAside(ToPath(aside));
}

// Only ELOOP gets its own text, naming the link's path relative to the class folder:
// "/srv/class/7А" gives "7А".
QString ClassroomStudent::NoticeFor(const SaveResult& r, const QString& classFolder) {
  if (r.error != ELOOP) return UnavailableText();
  // A link where the class's or the student's folder should be: nothing goes there.
  QString where = QString::fromStdString(r.path.string());
  if (where.startsWith(classFolder + "/")) where = where.mid(classFolder.size() + 1);
  return QStringLiteral(
             "В папке класса «%1» — символическая ссылка, а не папка: попытки "
             "сохраняются на этом компьютере")
      .arg(where);
}

void ClassroomStudent::Reported(bool ok, const QString& reason, const QString& notice,
                                const QStringList& lesson) {
  // A report without lesson codes keeps the lesson known before.
  if (!lesson.isEmpty()) lesson_ = lesson;
  if (program_.F_otkr.isVisible()) ApplyLesson();
  // The bench's quiet line, shared with the journal's notice; said once when it appears.
  if (notice != notice_) {
    notice_ = notice;
    program_.F_pole.SetStorageNotice(WorkbenchState::Storage::ClassFolder, notice);
    if (!ok) std::fprintf(stderr, "vornax: class folder unavailable: %s\n", qPrintable(reason));
  }
  emit delivered(ok);
}

// lessonShown_ is set only when Preselect succeeds, so a failed try is repeated at the next
// showing or report.
void ClassroomStudent::ApplyLesson() {
  // Once per lesson set by the teacher; a teacher's box not loaded yet is tried again later.
  if (lesson_.isEmpty() || lesson_ == lessonShown_) return;
  if (program_.F_otkr.Preselect(lesson_.first())) lessonShown_ = lesson_;
}

}  // namespace vornax
