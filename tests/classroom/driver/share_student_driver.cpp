// Not a test by itself: one student's program on a class share, for the share tests. Wired as
// the program wires a class folder (bench → class sink → journal; the journal and the local
// copies through the local writer, the share through the courier's own thread), on box 11101.
// Commands on standard input, one a line, each answered on standard output:
//   a <input>  an attempt; answered "ok <attempts> <bytes of the testing protocol>" once the
//              journal has it on disk
//   q          the student leaves the box: "left"
//   x          the program ends (as at the end of the desktop session): "bye", then it exits
//   usage: share_student_driver <journals> <class folder> <set-aside root> <класс> <ученик>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "boxes/text1251.h"
#include "classroom/class_courier.h"
#include "workbench/journal.h"
#include "workbench/workbench_state.h"

using namespace vornax;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: share_student_driver <journals> <share> <aside> <class> <name>\n");
    return 2;
  }
  const fs::path journals = argv[1], share = argv[2], aside = argv[3];
  const std::string klass = argv[4], student = argv[5];
  DiskWriter writer;
  AttemptJournal journal(journals, 0, nullptr, &writer);
  auto courier = std::make_unique<ClassCourier>(
      writer, share / klass, share / klass / student, aside / klass / student, nullptr,
      LessonCodeForm, std::chrono::milliseconds(200), WriteFileInPlace, std::chrono::seconds(2));
  WorkbenchState s;
  auto sink = std::make_unique<ClassAttemptSink>(s, &journal, *courier);
  sink->OwnerNamed(klass, student);
  s.SetAttemptSink(sink.get());
  s.EnterBox("11101", "no");
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("a ", 0) == 0) {
      s.SetText(Edit::E_int1, *Utf8ToCp1251(line.substr(2)));
      s.StartProcessing();
      s.FinishProcessing();
      s.StartClearing();
      s.FinishClearing();
      writer.Flush();
      std::printf("ok %d %zu\n", s.TestAttempts(),
                  s.ProtocolFileText(ProtocolKind::Testing).size());
    } else if (line == "q") {
      s.LeaveForSelection();
      writer.Flush();
      std::printf("left\n");
    } else if (line == "x") {
      sink->SessionEnded();  // the program's end: kept here what the share has not taken
      s.SetAttemptSink(nullptr);
      sink.reset();
      courier.reset();
      std::printf("bye\n");
      std::fflush(stdout);
      return 0;
    }
    std::fflush(stdout);
  }
  return 0;
}
