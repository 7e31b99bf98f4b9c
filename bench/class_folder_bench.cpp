// The class folder in numbers: how long the teacher's window takes to show a class of
// STUDENTS × BOXES read from a local folder and the memory it takes, and the delay from an
// attempt handed to the courier to its file in the class folder.
//
//   QT_QPA_PLATFORM=offscreen class-folder-bench [STUDENTS [BOXES [IDLE_SECONDS]]]
//   (30 × 10 by default; IDLE_SECONDS, 0 by default: the CPU the open window takes while
//   nothing changes, measured over that time)
//   QT_QPA_PLATFORM=offscreen class-folder-bench --folder DIR [IDLE_SECONDS [WRITE_DIR]]
//   (a class folder that exists, such as a network share: how soon a new session shows; the
//   sessions written through WRITE_DIR, the same folder on another mount, when given)
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "boxes/catalogue.h"
#include "classroom/class_courier.h"
#include "peak_memory.h"
#include "teacher/teacher_folder_watch.h"
#include "teacher/teacher_table_model.h"
#include "teacher/teacher_window.h"
#include "workbench/workbench_state.h"

using vornax::bench::PeakKiB;

namespace {

// One session on `code`: 6 testing attempts and 8 hypothesis answers, saved as a student's
// delivery would be.
void Session(const std::string& folder, const std::string& code) {
  vornax::WorkbenchState s;
  s.EnterBox(code, "no");
  for (int i = 0; i < 6; ++i) {
    s.SetText(vornax::Edit::E_int1, std::string(1 + i, static_cast<char>(0xE0 + i)));
    if (s.InputCount() > 1) s.SetText(vornax::Edit::E_int2, "12");
    if (s.InputCount() > 2) s.SetText(vornax::Edit::E_int3, "3");
    s.StartProcessing();
    s.FinishProcessing();
    s.StartClearing();
    s.FinishClearing();
  }
  s.SwitchToChecking();
  for (int i = 0; i < 8; ++i) {
    s.SetText(vornax::Edit::E_out1, "\xEE\xF2\xE2\xE5\xF2");  // «ответ»
    s.StartProcessing();
    s.FinishProcessing();
    s.StartClearing();
    s.FinishClearing();
  }
  s.WriteTestProtocol(folder + "/" + code + ".tes");
  s.WriteCheckProtocol(folder + "/" + code + ".pro");
}

// Waits `ms` in the event loop.
void Pause(int ms) {
  QEventLoop pause;
  QTimer::singleShot(ms, &pause, &QEventLoop::quit);
  pause.exec();
}

// The CPU this process has used, in ms (every thread).
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// A class folder that exists already (a network share): the first table, five new students'
// sessions written into it (through `writeTo`, another mount of it) one after another and the
// time each takes to show, then the idle CPU over `idle` seconds.
int OnFolder(const QString& folder, int idle, const QString& writeTo) {
  QElapsedTimer shown;
  shown.start();
  vornax::TF_uchitel window(folder);
  window.show();
  QEventLoop wait;
  QObject::connect(&window, &vornax::TF_uchitel::scanned, &wait, &QEventLoop::quit);
  wait.exec();
  std::printf("teacher's window on %s: %d files shown in %lld ms\n", qPrintable(folder),
              window.Files(), static_cast<long long>(shown.elapsed()));
  const QAbstractItemModel* model = window.Model();
  for (int k = 0; k < 5; ++k) {
    Pause(1300 + 500 * k);  // not in step with the looks
    const int rows = model->rowCount();
    QElapsedTimer arrival;
    arrival.start();
    const QString student =
        QDir(writeTo).filePath(QStringLiteral("7б/Новый ученик %1-%2").arg(getpid()).arg(k));
    QDir().mkpath(student);
    Session(student.toStdString(), "11101");
    const qint64 written = arrival.elapsed();
    while (model->rowCount() == rows && arrival.elapsed() < 60000) Pause(10);
    std::printf("a new student's session shown %lld ms after it was begun (written in %lld ms)\n",
                static_cast<long long>(arrival.elapsed()), static_cast<long long>(written));
  }
  const double cpu0 = CpuMs();
  QElapsedTimer wall;
  wall.start();
  Pause(idle * 1000);
  const double used = CpuMs() - cpu0;
  std::printf("idle over %d s: %.0f ms of CPU, %.2f %% of a core; looks every %d ms\n", idle, used,
              100.0 * used / wall.elapsed(), window.Watch()->Interval());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 2 && std::string(argv[1]) == "--folder")
    return OnFolder(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 60,
                    QString::fromLocal8Bit(argc > 4 ? argv[4] : argv[2]));
  const int students = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const int boxes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  QTemporaryDir dir;
  const std::vector<std::string>& codes = vornax::AllCodes();
  for (int st = 0; st < students; ++st) {
    const QString folder = dir.filePath(QStringLiteral("7б/Ученик %1").arg(st + 1));
    QDir().mkpath(folder);
    for (int b = 0; b < boxes; ++b) Session(folder.toStdString(), codes[(b * 7) % codes.size()]);
  }
  const long before = PeakKiB();

  QElapsedTimer shown;
  shown.start();
  vornax::TF_uchitel window(dir.path());
  window.show();
  QEventLoop wait;
  QObject::connect(&window, &vornax::TF_uchitel::scanned, &wait, &QEventLoop::quit);
  QTimer::singleShot(120000, &wait, &QEventLoop::quit);
  wait.exec();
  const qint64 ms = shown.elapsed();
  std::printf(
      "teacher's window: %d students x %d boxes (%zu files) shown in %lld ms; "
      "peak memory %ld KiB (%ld KiB before the window)\n",
      students, boxes, static_cast<std::size_t>(window.Files()), static_cast<long long>(ms),
      PeakKiB(), before);

  // The window left open on a class where nothing changes: the CPU it takes (every thread).
  const int idle = argc > 3 ? std::max(0, std::atoi(argv[3])) : 0;
  if (idle > 0) {
    const double cpu0 = CpuMs();
    QElapsedTimer wall;
    wall.start();
    Pause(idle * 1000);
    const double used = CpuMs() - cpu0;
    std::printf("idle over %d s: %.0f ms of CPU, %.2f %% of a core; looks every %d ms\n", idle,
                used, 100.0 * used / wall.elapsed(), window.Watch()->Interval());
  }

  // Delay from an attempt handed over to its file, on a local folder, 50 times.
  vornax::DiskWriter writer;
  const std::filesystem::path klass = dir.filePath("8а").toStdString();
  std::filesystem::create_directories(klass);
  std::vector<double> delays;
  {
    vornax::ClassCourier courier(writer, klass, klass / "Ученица", klass / "aside", nullptr,
                                 vornax::LessonCodeForm);
    courier.SessionStarted(1, "11101", "T", "P");
    for (int i = 0; i < 50; ++i) {
      const std::string bytes = "attempt " + std::to_string(i);
      const auto t0 = std::chrono::steady_clock::now();
      courier.ProtocolChanged(1, vornax::ProtocolKind::Testing, bytes);
      for (;;) {
        std::ifstream in(klass / "Ученица" / "11101.tes", std::ios::binary);
        const std::string got((std::istreambuf_iterator<char>(in)), {});
        if (got == bytes) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      delays.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(delays.begin(), delays.end());
  std::printf("attempt to file in the class folder: median %.1f ms, slowest %.1f ms (%zu)\n",
              delays[delays.size() / 2], delays.back(), delays.size());
  return 0;
}
