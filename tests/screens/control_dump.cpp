// Every control of every screen as the student and a screen reader find it, in a fixed walk of
// states, with a hash of each screen's picture; for comparing the screens before and after a
// change of how they are built:
//   vornax_control_dump > before.txt   (with QT_QPA_PLATFORM=offscreen)
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QTest>
#include <cstdio>

#include "boxes/random.h"
#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// Bits come in a fixed order and are joined by commas, giving an empty string when none are set,
// so two dumps compare line by line as plain text.
QString StateBits(QAccessible::State s) {
  QStringList bits;
  if (s.focusable) bits << "focusable";
  if (s.focused) bits << "focused";
  if (s.invisible) bits << "invisible";
  if (s.checkable) bits << "checkable";
  if (s.checked) bits << "checked";
  if (s.selected) bits << "selected";
  if (s.readOnly) bits << "readonly";
  if (s.editable) bits << "editable";
  if (s.disabled) bits << "disabled";
  return bits.join(',');
}

// Encodes the widget's grab as PNG and returns the MD5 of those bytes as 32 hex digits. Any
// changed pixel changes the hash.
QString Hash(QWidget* screen) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  screen->grab().toImage().save(&buffer, "PNG");
  return QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex());
}

void Line(const QString& s) {
  // Prints UTF-8 so that Cyrillic names and texts survive redirection to a file.
  std::printf("%s\n", s.toUtf8().constData());
}

// The splash's picture moves with its video: not hashed.
void Dump(const char* title, QWidget* screen, bool picture = true) {
  Line(QStringLiteral("== %1 %2 picture %3")
           .arg(title, screen->objectName(), picture ? Hash(screen) : QStringLiteral("-")));
  QAccessibleInterface* top = QAccessible::queryAccessibleInterface(screen);
  Line(QStringLiteral("window role %1 name \"%2\" desc \"%3\"")
           .arg(top->role())
           .arg(top->text(QAccessible::Name), top->text(QAccessible::Description)));
  for (QWidget* w : screen->findChildren<QWidget*>()) {
    // Unnamed children and the toolkit's own "qt_" children are skipped, so the dump holds only
    // the program's named controls.
    if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    const QRect g = w->geometry();
    // Descriptions and per-control pictures are reduced to the first 8 hex digits of their hashes
    // to keep each line short. A control that is hidden, or on a screen that is not hashed, gets
    // "-" for its picture.
    Line(QStringLiteral("%1 %2 %3,%4 %5x%6 %7 focus %8 role %9 name \"%10\" [%11] desc %12 key %13")
             .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
             .arg(g.x())
             .arg(g.y())
             .arg(g.width())
             .arg(g.height())
             .arg(w->isVisibleTo(screen) ? "shown" : "hidden")
             .arg(int(w->focusPolicy()))
             .arg(a ? int(a->role()) : -1)
             .arg(a ? a->text(QAccessible::Name) : QString(), a ? StateBits(a->state()) : QString())
             .arg(QString::fromLatin1(QCryptographicHash::hash(w->accessibleDescription().toUtf8(),
                                                               QCryptographicHash::Md5)
                                          .toHex()
                                          .left(8)),
                  picture && w->isVisibleTo(screen) ? Hash(w).left(8) : QStringLiteral("-")));
  }
  // The Tab order among the controls that take it, from the first one.
  QStringList chain;
  QWidget* start = screen->nextInFocusChain();
  // Follows nextInFocusChain until the chain returns to the screen. The cap of 200 ends the walk
  // if the chain loops without ever coming back.
  for (QWidget* w = start; w && w != screen; w = w->nextInFocusChain()) {
    if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty()) chain << w->objectName();
    if (chain.size() > 200) break;
  }
  Line(QStringLiteral("tab %1").arg(chain.join(' ')));
  // The focus line is written only when some widget has the focus.
  if (QWidget* f = QApplication::focusWidget())
    Line(QStringLiteral("focus %1").arg(f->objectName()));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Test mode points QStandardPaths at test locations, so the dump does not read or write the
  // user's own settings.
  QStandardPaths::setTestModeEnabled(true);
  FixSessionSeed(5);  // the drawn box and the tasks the same every time
  const AssetLocator assets = SourceAssets();
  Program p(assets);
  p.Start();
  // Short waits let the screens and their timers settle before each dump, so two runs see the same
  // state.
  QTest::qWait(300);
  Dump("splash", &p.F_zast, false);
  p.F_zast.EndSplash();
  QTest::qWait(800);
  Dump("selection", &p.F_otkr);
  QTest::mouseClick(Get(&p.F_otkr, "SB_int1"), Qt::LeftButton);
  QTest::mouseClick(Get(&p.F_otkr, "SB_out1"), Qt::LeftButton);
  // With one input and one output chosen, row 6 of the list is selected before the dump.
  Get<QListWidget>(&p.F_otkr, "LV_kod")->setCurrentRow(6);
  Dump("selection 1-1", &p.F_otkr);
  QTest::mouseClick(Get(&p.F_otkr, "SB_ytv"), Qt::LeftButton);
  p.F_pole.SetCycleInterval(10);
  QTest::qWait(100);
  Dump("workbench", &p.F_pole);
  QLineEdit* in1 = Get<QLineEdit>(&p.F_pole, "E_int1");
  // The word is typed and confirmed with Return, and the bench is dumped after it is processed.
  Type(in1, QStringLiteral("кот"));
  QTest::keyClick(in1, Qt::Key_Return);
  QTest::qWait(100);
  Dump("workbench processed", &p.F_pole);
  QTest::keyClick(in1, Qt::Key_Delete);
  QTest::qWait(100);
  QTest::mouseClick(Get(&p.F_pole, "I_lab2_protes"), Qt::LeftButton);
  QTest::mouseClick(Get(&p.F_pole, "I_lab2_propro"), Qt::LeftButton);
  // I_prover_neakt switches the bench to the hypothesis mode.
  QTest::mouseClick(Get(&p.F_pole, "I_prover_neakt"), Qt::LeftButton);
  QTest::qWait(100);
  Dump("hypothesis", &p.F_pole);
  QTest::mouseClick(Get(&p.F_pole, "I_pg_np1_1"), Qt::LeftButton);
  QLineEdit* out1 = Get<QLineEdit>(&p.F_pole, "E_out1");
  out1->setFocus();
  Type(out1, QStringLiteral("x"));
  QTest::keyClick(out1, Qt::Key_Return);
  QTest::qWait(100);
  Dump("hypothesis judged", &p.F_pole);
  // I_pp_2 opens the print window, which is dumped and then cancelled before the help window is
  // shown over the bench.
  QTest::mouseClick(Get(&p.F_pole, "I_pp_2"), Qt::LeftButton);
  QTest::qWait(100);
  Dump("print", &p.F_podg_pech);
  Get<QAbstractButton>(&p.F_podg_pech, "B_Otmena")->click();
  QTest::qWait(100);
  p.F_help.ShowHelp(QStringLiteral("Справка"), &p.F_pole);
  QTest::qWait(100);
  Dump("help", &p.F_help);
  // Returns 0 regardless of content: the output is for comparing two runs, not for passing or
  // failing.
  return 0;
}
