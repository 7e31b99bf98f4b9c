// The class overview ("Обзор") in numbers: for a generated class of STUDENTS × BOXES, the time
// the teacher's window's worker spends on the overview's numbers beside the class table, the
// time the tab takes to open (the module loaded, all boxes drawn) and to draw one box and one
// student, and the window's peak memory (VmHWM) with the tab opened or, with --no-overview,
// never opened (two runs: the peak only grows).
//
//   QT_QPA_PLATFORM=offscreen overview-bench [STUDENTS [BOXES]] [--no-overview]
//   (30 × 10 by default; with VORNAX_OVERVIEW_PICTURES=DIR each view is saved there as PNG)
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <string>

#include "classroom/class_progress.h"
#include "generated_class.h"
#include "peak_memory.h"
#include "teacher/overview_host.h"
#include "teacher/overview_port.h"
#include "teacher/teacher_window.h"

using vornax::bench::PeakKiB;

namespace {

double Ms(QElapsedTimer& t) {
  const double ms = t.nsecsElapsed() / 1e6;
  t.restart();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int students = 30, boxes = 10;
  bool overview = true;
  int n = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-overview")
      overview = false;
    else if (n++ == 0)
      students = std::stoi(a);
    else
      boxes = std::stoi(a);
  }
  QTemporaryDir dir;
  std::vector<std::string> codes = vornax::test::GeneratedClassBoxes();
  codes.resize(std::min<size_t>(codes.size(), boxes));
  const std::string error =
      vornax::test::WriteGeneratedClass(dir.path().toStdString(), "7А", students, codes);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  QElapsedTimer t;
  t.start();
  const vornax::classroom::ClassTable table =
      vornax::classroom::ScanClass({dir.path().toStdString()});
  const double scan = Ms(t);
  const vornax::classroom::ClassProgress progress = vornax::classroom::ProgressOf(table);
  const double numbers = Ms(t);
  std::printf("%d × %zu: %zu files; walk and table %.1f ms, the overview's numbers %.2f ms\n",
              students, codes.size(), table.files.size(), scan, numbers);

  vornax::TF_uchitel w(dir.path());
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return 1;
  if (!QTest::qWaitFor([&] { return !w.Table().sheets.empty(); }, 120000)) return 1;
  std::printf("table shown %.0f ms\n", Ms(t));
  if (overview) {
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("TC_uchitel"));
    tabs->setCurrentWidget(w.Overview());
    QApplication::processEvents();
    w.repaint();  // painted, not only laid out
    std::printf("overview tab opened (module loaded, all boxes drawn) %.0f ms\n", Ms(t));
    QWidget* o = w.Overview()->Port()->Widget();
    auto* which = o->findChild<QComboBox*>(QStringLiteral("CB_kto"));
    which->setCurrentIndex(1);
    QApplication::processEvents();
    w.repaint();  // painted, not only laid out
    std::printf("one box drawn %.0f ms\n", Ms(t));
    o->findChild<QComboBox*>(QStringLiteral("CB_vid"))->setCurrentIndex(1);
    QApplication::processEvents();
    w.repaint();  // painted, not only laid out
    std::printf("one student drawn %.0f ms\n", Ms(t));
    if (const QByteArray pictures = qgetenv("VORNAX_OVERVIEW_PICTURES"); !pictures.isEmpty()) {
      const QString d = QString::fromLocal8Bit(pictures);
      int left = 3;
      const auto save = [&](const QString& name) {
        QApplication::processEvents();
        w.Overview()->Port()->Save(d + "/" + name, [&](const QString&) { --left; });
      };
      save(QStringLiteral("overview-student.png"));
      o->findChild<QComboBox*>(QStringLiteral("CB_vid"))->setCurrentIndex(0);
      save(QStringLiteral("overview-all.png"));
      which->setCurrentIndex(1);
      save(QStringLiteral("overview-box.png"));
      w.grab().save(d + "/overview-window.png");
      if (!QTest::qWaitFor([&] { return left == 0; }, 60000)) return 1;
      return 0;
    }
    QTemporaryDir out;
    bool saved = false;
    w.Overview()->Port()->Save(out.filePath(QStringLiteral("обзор.pdf")),
                               [&](const QString&) { saved = true; });
    if (!QTest::qWaitFor([&] { return saved; }, 60000)) return 1;
    std::printf("student view saved as PDF %.0f ms\n", Ms(t));
    which->setCurrentIndex(0);
    o->findChild<QComboBox*>(QStringLiteral("CB_vid"))->setCurrentIndex(0);
    which->setCurrentIndex(1);
    QApplication::processEvents();
    w.repaint();  // painted, not only laid out
    std::printf("back to one box %.0f ms\n", Ms(t));
  }
  std::printf("VmHWM %ld KiB (%s)\n", PeakKiB(),
              overview ? "overview opened" : "overview never opened");
  return 0;
}
