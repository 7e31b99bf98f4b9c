// Not a test by itself: the first half of the killed-lesson test. A student of class «7б»
// works as the program wires a class folder (bench → class sink → journal, one writer, the
// courier): attempts of both kinds on box 21101, "Новый ящик", then attempts on box 11101. Before
// leaving each box, and at the end, it saves the protocols with the bench's own save into
// <expected>/<code>.tes|.pro. It prints "ready" once everything is handed to the writer and
// tried once, and waits to be killed.
//   usage: class_kill_driver <journal folder> <class folder> <set-aside root> <expected>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "boxes/text1251.h"
#include "classroom/class_courier.h"
#include "workbench/journal.h"
#include "workbench/workbench_state.h"

using namespace vornax;
namespace fs = std::filesystem;

namespace {

void Attempt(WorkbenchState& s, Edit field, const char* utf8) {
  s.SetText(field, *Utf8ToCp1251(utf8));
  if (field == Edit::E_int1 && s.InputCount() == 2) s.SetText(Edit::E_int2, "2");
  s.StartProcessing();
  s.FinishProcessing();
  s.StartClearing();
  s.FinishClearing();
}

void Save(const WorkbenchState& s, const fs::path& expected) {
  for (ProtocolKind kind : {ProtocolKind::Testing, ProtocolKind::Checking}) {
    const SaveResult r = s.SaveProtocol(kind, expected / s.CurrentCode());
    if (!r.ok) {
      std::fprintf(stderr, "%s\n", r.Message().c_str());
      _exit(2);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: class_kill_driver <journals> <class folder> <aside> <expected>\n");
    return 2;
  }
  const fs::path journals = argv[1], share = argv[2], aside = argv[3], expected = argv[4];
  const std::string klass = "7б", student = "Иванова Мария";
  DiskWriter writer;
  AttemptJournal journal(journals, 0, nullptr, &writer);
  ClassCourier courier(writer, share / klass, share / klass / student, aside / klass / student,
                       nullptr, LessonCodeForm, std::chrono::milliseconds(50));
  WorkbenchState s;
  ClassAttemptSink sink(s, &journal, courier);
  sink.OwnerNamed(klass, student);
  s.SetAttemptSink(&sink);

  s.EnterBox("21101", "no");
  for (const char* in : {"кот", "a%b", "Ёж"}) Attempt(s, Edit::E_int1, in);
  s.SwitchToChecking();
  for (const char* answer : {"да", "100"}) Attempt(s, Edit::E_out1, answer);
  Save(s, expected);
  s.LeaveForSelection();

  s.EnterBox("11101", "no");
  for (const char* in : {"1", "22"}) Attempt(s, Edit::E_int1, in);
  s.SwitchToChecking();
  Attempt(s, Edit::E_out1, "333");
  Save(s, expected);

  courier.Settle(std::chrono::seconds(10));
  writer.Flush();
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
