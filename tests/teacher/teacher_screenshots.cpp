// Grabs the teacher's window, a tab at a time, on a generated class, for the teacher's guide:
//   vornax_teacher_screenshots <output folder>
// (teacher-table.png, teacher-boxes.png, teacher-maker.png, teacher-overview.png;
// QT_QPA_PLATFORM=offscreen is enough).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "generated_class.h"
#include "teacher/teacher_window.h"

using namespace vornax;
using vornax::test::WriteGeneratedClass;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    qWarning("usage: vornax_teacher_screenshots <output folder>");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());  // the teacher's own boxes and settings: none
  QTemporaryDir folder;
  const std::vector<std::string> codes{"11101", "11102", "11103"};
  if (const std::string e = WriteGeneratedClass(folder.path().toStdString(), "7б", 12, codes);
      !e.empty()) {
    qWarning("%s", e.c_str());
    return 1;
  }
  TF_uchitel w(folder.path());
  QSignalSpy scanned(&w, &TF_uchitel::scanned);
  w.resize(1180, 700);
  w.show();
  if (!QTest::qWaitForWindowExposed(&w) || !scanned.wait(20000)) return 1;
  auto* tabs = qobject_cast<QTabWidget*>(w.centralWidget());
  const auto shot = [&](int tab, const QString& name) {
    tabs->setCurrentIndex(tab);
    QTest::qWait(500);  // a tab's first drawing (the overview loads its module)
    w.grab().save(out + "/" + name);
  };
  shot(0, QStringLiteral("teacher-table.png"));
  shot(1, QStringLiteral("teacher-boxes.png"));
  // The maker with a ready rule picked and tried on one word.
  tabs->setCurrentIndex(2);
  QWidget* maker = tabs->currentWidget();
  maker->findChild<QLineEdit*>(QStringLiteral("E_name"))->setText(QStringLiteral("Задом наперёд"));
  if (auto* ways = maker->findChild<QTabWidget*>(QStringLiteral("TC_sposob")))
    ways->setCurrentIndex(2);
  maker->findChild<QLineEdit*>(QStringLiteral("E_proba1"))->setText(QStringLiteral("ворон"));
  QTest::mouseClick(maker->findChild<QPushButton*>(QStringLiteral("B_poprobovat")), Qt::LeftButton);
  QTest::qWait(1500);  // the answer comes from the box host
  shot(2, QStringLiteral("teacher-maker.png"));
  shot(3, QStringLiteral("teacher-overview.png"));
  return 0;
}
