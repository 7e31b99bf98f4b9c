// Driving the real windows as a student would: find controls by name, click, type, read.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "program/program.h"
#include "screens/assets.h"
#include "screens/sound.h"

namespace vornax::test {

// A screen test's base: Qt's test macros call initMain() before the application starts, so
// Qt's test paths hold from the first window on and no test reaches the user's own files or
// settings.
class ScreenTest : public QObject {
 public:
  static void initMain() { QStandardPaths::setTestModeEnabled(true); }
};

// Runs `answer` on the next modal dialog of type T once it is up (its exec() blocks); a dialog
// opened from `over` is the next one, not `over` itself.
template <class T>
void WhenModal(std::function<void(T*)> answer, const QWidget* over = nullptr) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, over] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d != over) {
      poll->stop();
      poll->deleteLater();
      answer(d);
    }
  });
  poll->start();
}

inline AssetLocator SourceAssets() {
  return AssetLocator({QStringLiteral(VORNAX_TEST_ASSETS)});
}

// A folder holding a copy of every asset except `without`.
inline void CopyAssets(const QString& to, const QStringList& without) {
  const QDir from(QStringLiteral(VORNAX_TEST_ASSETS));
  for (const QString& f : from.entryList(QDir::Files))
    if (!without.contains(f)) QFile::copy(from.filePath(f), to + "/" + f);
}

template <class T = QWidget>
T* Get(const QWidget* screen, const char* name) {
  T* w = screen->findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("no control %s on %s", name, qPrintable(screen->objectName()));
  return w;
}

// Opens the print preparation window of `p` and gives its list of protocol kinds the focus, once
// the window is active (`active`) or at least exposed; nullptr when it did not come.
inline QComboBox* FocusPrintKind(Program& p, bool active) {
  p.F_podg_pech.Complete();
  p.F_podg_pech.Open();
  if (!(active ? QTest::qWaitForWindowActive(&p.F_podg_pech)
               : QTest::qWaitForWindowExposed(&p.F_podg_pech)))
    return nullptr;
  auto* kind = Get<QComboBox>(&p.F_podg_pech, "CB_tip_prot");
  kind->setFocus(Qt::TabFocusReason);
  return kind;
}

inline bool Shown(const QWidget* screen, const char* name) {
  return Get(screen, name)->isVisible();
}

// A left click where the student would click: on the control, if it is shown.
inline void Click(const QWidget* screen, const char* name) {
  QWidget* w = Get(screen, name);
  QVERIFY2(w->isVisible(), name);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// The save dialog's file types.
inline const QString kTes = QStringLiteral("протокол тестирования (*.tes)");
inline const QString kPro = QStringLiteral("протокол проверки гипотезы (*.pro)");

// Picks the file type and types the whole path into the name field, as a student may. (The
// dialog's selectFile() leaves the field alone once it has the focus, so it is not used.)
inline void FillAndAccept(QFileDialog* d, const QString& filter, const QString& path) {
  d->selectNameFilter(filter);
  auto* name = d->findChild<QLineEdit*>("fileNameEdit");
  if (!name) qFatal("the save dialog has no name field");
  name->setText(path);
  static_cast<QDialog*>(d)->accept();
}

// Saves through the bench's dialog: picks the file type and types the name. `savingShown`, when
// given, tells whether the save button showed its pressed picture while the dialog was up.
inline void SaveAs(TF_pole& bench, const QString& filter, const QString& name,
                   bool* savingShown = nullptr) {
  WhenModal<QFileDialog>([&bench, filter, name, savingShown](QFileDialog* d) {
    if (savingShown)
      *savingShown = Get(&bench, "I_zp_1")->isVisible() && !Get(&bench, "I_zp_2")->isVisible();
    FillAndAccept(d, filter, name);
  });
  Click(&bench, "I_zp_2");
}

// A file's bytes; a file that cannot be read gives a text naming it, equal to no file's bytes.
inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "(missing " + QFile::encodeName(path) + ")";
  return f.readAll();
}

// The mouse moving over a control with no button down (the confirmation highlights on hover).
inline void Hover(const QWidget* screen, const char* name) {
  QWidget* w = Get(screen, name);
  const QPointF at = QRectF(w->rect()).center();
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

// One key event per character: QTest::keyClicks aborts on Cyrillic text in Qt 6.4.
inline void Type(QWidget* w, const QString& text) {
  for (const QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch),
                        Qt::NoModifier);
}

inline QString Text(const QWidget* screen, const char* name) {
  if (auto* e = qobject_cast<QLineEdit*>(Get(screen, name))) return e->text();
  return Get<QLabel>(screen, name)->text();
}

// The grid as the student sees it: the header row, then the displayed attempt rows.
inline QString Cell(const QWidget* screen, const char* grid, int row, int column) {
  auto* g = Get<QTableWidget>(screen, grid);
  if (row == 0) return g->horizontalHeaderItem(column)->text();
  const QTableWidgetItem* item = g->item(row - 1, column);
  return item ? item->text() : QString();
}

// Every file a screen's player started, in order.
inline QStringList Played(const QSignalSpy& spy) {
  QStringList files;
  for (const QList<QVariant>& call : spy) files << call.at(0).toString();
  return files;
}

// A focused control differs from itself unfocused in at least this many pixels per pixel of its
// width plus height: the screens' mark, four pixels wide all round, changes about eight; the
// toolkit's own focus on a field, a two-pixel light-blue border, about four.
constexpr int kFramePixelsPerSide = 6;

inline int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace vornax::test
