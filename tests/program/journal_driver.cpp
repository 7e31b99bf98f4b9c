// Not a test by itself: the first half of the journal recovery test. It runs the program's
// own windows (the same Program and JournalKeeper as vornax) and works as a student would:
// one attempt on a first box, "Новый ящик", then testing and hypothesis attempts on a box
// with three inputs and two outputs. It saves both protocols with the bench's own save into the
// folder given as its argument (expected.tes, expected.pro), prints "ready <code> <testing>
// <hypothesis>" and waits to be killed.
// With "slow", every sync of the disk takes 300 ms: six attempts on the first box pile up in
// the writer's queue; once the first is on disk the driver saves that protocol as
// expected.tes, prints "ready <code> <attempts> <records still queued>" and waits to be killed.
//   usage: vornax_journal_driver <folder> [slow]
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <thread>

#include "program/program.h"
#include "program/recovery.h"
#include "screens/assets.h"
#include "storage/durable_file.h"

using namespace vornax;

namespace {

QWidget* Get(QWidget* screen, const char* name) {
  auto* w = screen->findChild<QWidget*>(QString::fromLatin1(name));
  if (!w) qFatal("no control %s", name);
  return w;
}

void Click(QWidget* screen, const char* name) {
  QWidget* w = Get(screen, name);
  if (!w->isVisible()) qFatal("%s is not shown", name);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void WaitShown(QWidget* screen, const char* name) {
  if (!QTest::qWaitFor([&] { return Get(screen, name)->isVisible(); }, 10000))
    qFatal("%s never came", name);
}

// One key event per character (QTest::keyClicks aborts on Cyrillic in Qt 6.4).
void Type(QWidget* screen, const char* name, const QString& text) {
  QWidget* w = Get(screen, name);
  if (!w->isVisible()) return;
  w->setFocus();
  for (const QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch),
                        Qt::NoModifier);
}

// The box, the processing, the broom, the clearing.
void Attempt(TF_pole& bench) {
  Click(&bench, "I_jachik");
  WaitShown(&bench, "I_metla");
  Click(&bench, "I_metla");
  WaitShown(&bench, "I_jachik");
}

int SlowSync(int fd, bool data) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return data ? fdatasync(fd) : fsync(fd);
}

// A slow disk: attempts made faster than the disk takes them, killed with records queued.
int SlowRun(Program& p, const std::filesystem::path& folder) {
  SetSyncCall(&SlowSync);
  Click(&p.F_otkr, "SB_ytv");
  for (int n = 0; n < 6; ++n) {
    Type(&p.F_pole, "E_int1", QString::number(n));
    Attempt(p.F_pole);
  }
  const WorkbenchState& s = p.F_pole.State();
  const std::filesystem::path journal =
      JournalFolder() / (std::to_string(QCoreApplication::applicationPid()) + ".journal");
  if (!QTest::qWaitFor([&] { return std::filesystem::exists(journal); }, 30000))
    qFatal("the journal never came");
  const SaveResult r = s.SaveProtocol(ProtocolKind::Testing, folder / "expected");
  if (!r.ok) qFatal("%s", r.Message().c_str());
  std::printf("ready %s %d %zu\n", s.CurrentCode().c_str(), s.TestAttempts(), p.writer.Pending());
  std::fflush(stdout);
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 && !(argc == 3 && std::string(argv[2]) == "slow"))
    qFatal("usage: vornax_journal_driver <folder> [slow]");
  const std::filesystem::path folder = argv[1];
  const AssetLocator assets({QStringLiteral(VORNAX_TEST_ASSETS)});
  Program p(assets);
  JournalKeeper journal(p);
  p.F_pole.SetCycleInterval(20);
  p.Start();
  p.F_zast.EndSplash();
  if (argc == 3) return SlowRun(p, folder);

  // A first box, left in an orderly way: its attempt is given up.
  Click(&p.F_otkr, "SB_ytv");
  Type(&p.F_pole, "E_int1", QStringLiteral("первый"));
  Attempt(p.F_pole);
  Click(&p.F_pole, "I_nb_1");

  // The second box: three inputs and two outputs, so that every column is used.
  for (const char* button : {"SB_int3", "SB_out2", "SB_ur1"}) Click(&p.F_otkr, button);
  Click(&p.F_otkr, "SB_ytv");
  if (p.F_pole.State().InputCount() != 3 || p.F_pole.State().OutputCount() != 2)
    qFatal("not a box with three inputs and two outputs");
  const char* inputs[] = {"кот", "12", "a b%c", ""};
  for (const char* in : inputs) {
    Type(&p.F_pole, "E_int1", QString::fromUtf8(in));
    Type(&p.F_pole, "E_int2", QStringLiteral("7"));
    Type(&p.F_pole, "E_int3", QStringLiteral("Ёж"));
    Attempt(p.F_pole);
  }
  Click(&p.F_pole, "I_prover_neakt");
  for (const char* answer : {"да", "5", "Щука"}) {
    Type(&p.F_pole, "E_out1", QString::fromUtf8(answer));
    Type(&p.F_pole, "E_out2", QStringLiteral("0"));
    Attempt(p.F_pole);
  }

  const WorkbenchState& s = p.F_pole.State();
  for (ProtocolKind kind : {ProtocolKind::Testing, ProtocolKind::Checking}) {
    const SaveResult r = s.SaveProtocol(kind, folder / "expected");
    if (!r.ok) qFatal("%s", r.Message().c_str());
  }
  p.writer.Flush();  // "ready": every record is on disk
  std::printf("ready %s %d %d\n", s.CurrentCode().c_str(), s.TestAttempts(), s.CheckAttempts());
  std::fflush(stdout);
  return app.exec();
}
