// The workbench of one box, without any windowing toolkit: everything the screen TF_pole
// shows, and every operation its event handlers run. The screen shows this state and forwards
// its events; it keeps no rule of its own. Texts are Windows-1251 bytes.
//
// Each operation returns a Reaction: the sounds it asks for (and whether each is to be played
// now), the timer to start or stop, where the focus goes. The work cycle is
//   Ready --StartProcessing--> Processing --FinishProcessing--> Processed (attempt made)
//         --StartClearing--> Clearing --FinishClearing--> Ready (bench cleared).
// The 2000 ms waits are the screen's timers (kCycleMs); the state moves only when told.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "workbench/attempt_sink.h"
#include "workbench/judge.h"
#include "workbench/protocol_file.h"
#include "workbench/protocol_table.h"
#include "workbench/sound_switch.h"
#include "workbench/workbench_texts.h"

namespace vornax {

enum class Mode { Testing, Checking };  // "Тестирование" / "Проверка гипотезы"
enum class Phase { Ready, Processing, Processed, Clearing };

// The five edit fields, by their control names.
enum class Edit { E_int1, E_int2, E_int3, E_out1, E_out2 };

enum class FieldColor { Maroon, Blue, Black };  // (128,0,0) / (0,0,255) / (0,0,0)

struct FieldView {
  std::string text;
  FieldColor color = FieldColor::Maroon;
  bool readOnly = false;
  bool visible = false;  // the field and its caption (L_int2 with E_int2, …)
  bool operator==(const FieldView&) const = default;
};

// The student's refusal marks in hypothesis mode.
enum class Mark { Nmog, Ne1, Ne2, Ne3 };  // I_pg_nmg_*, I_pg_np1_*, I_pg_np2_*, I_pg_np3_*

// Every control whose visibility the state decides, by its control name.
enum class Control {
  // Mode tabs: I_testir and I_prover_neakt in testing mode, the other two in hypothesis mode.
  I_testir,
  I_testir_neakt,
  I_prover,
  I_prover_neakt,
  // The box and broom images with their callouts: exactly one pair is shown, by phase.
  I_jachik,
  I_jachik_vkl,
  I_metla,
  I_metla_vkl,
  I_vunoska_jachik,
  I_vunoska_jachik_vkl,
  I_vunoska_metla,
  I_vunoska_metla_vkl,
  // Mark images: *_1 while the mark is clear, *_2 while set; all hidden in testing mode.
  I_pg_nmg_1,
  I_pg_nmg_2,
  I_pg_np1_1,
  I_pg_np1_2,
  I_pg_np2_1,
  I_pg_np2_2,
  I_pg_np3_1,
  I_pg_np3_2,
  // Marker labels: "не понимаю" over inputs, "не могу" / "верно" / "неверно" over outputs.
  L_int1_ne,
  L_int2_ne,
  L_int3_ne,
  L_nmog_out1,
  L_nmog_out2,
  L_out1_da,
  L_out2_da,
  L_out1_ne,
  L_out2_ne,
  // Protocol grids and their show (I_lab2_*) / hide (I_lab1_*) images.
  SG_testir,
  SG_prover,
  I_lab2_protes,
  I_lab1_protes,
  I_lab2_propro,
  I_lab1_propro,
  // The bottom row: *_2 at rest, *_1 while its window is open (the save dialog, the print
  // preparation window, the exit confirmation).
  I_zp_1,
  I_zp_2,
  I_pp_1,
  I_pp_2,
  I_exit1,
  I_exit2,
};

enum class Timer { Timer1, Timer2 };  // end of processing / end of clearing

// A call of a teacher's box that the screen makes away from the window's thread (the box runs
// in the box host, bounded by a deadline); its answer comes back through BoxAnswered. Built-in
// boxes are always called in place.
struct BoxCall {
  enum class Kind { Rule, Task } kind = Kind::Rule;
  std::string code;
  std::array<std::string, 3> in;  // a rule's inputs (Windows-1251)
  std::uint32_t random = 0;       // the session's random state when the call was made
  std::uint64_t id = 0;           // the answer must carry it back
};
struct BoxAnswer {
  std::uint64_t id = 0;
  RuleResult rule;                   // Rule
  std::array<std::string, 3> task;   // Task: the inputs of the drawn task
  std::array<std::string, 3> langs;  // Task: "Rus" / "Lat" per input
  std::uint32_t random = 0;          // the session's random state after the call
};

struct Reaction {
  std::vector<SoundRequest> sounds;  // in order; play those with `play` set
  bool stopSound = false;            // stop the workbench's player (leaving the bench)
  bool stopTimers = false;           // stop both timers: their pending step is cancelled
  std::optional<Timer> startTimer;   // start this one-shot timer of kCycleMs
  std::optional<Edit> focus;         // move the keyboard focus here
  bool keyHandled = false;           // key events: the key was used, the field must not see it
  std::optional<BoxCall> boxCall;    // run this call of a teacher's box, then BoxAnswered
};

enum class Key { Enter, Up, Down, Delete };

class WorkbenchState {
 public:
  static constexpr int kCycleMs = 2000;

  // As the screen is created: testing mode, ready phase, no box, grids hidden.
  WorkbenchState();

  // Every session, attempt and orderly leaving is reported to `sink` (none: nullptr). The
  // sink must outlive the state or be replaced first.
  void SetAttemptSink(AttemptSink* sink) { sink_ = sink; }

  // From now on a teacher's box is not called here: the attempt or the task waits for the
  // screen to run the Reaction's boxCall and hand the answer to BoxAnswered (the processing
  // image stays up meanwhile; no new attempt starts while a task is awaited).
  void SetBoxCallsAway(bool away) { away_ = away; }
  // The answer to the last boxCall: the attempt is made, or the task shown, and the session's
  // random state takes the call's draws. An answer to a call since cancelled (a mode switch, a
  // new box) is ignored.
  Reaction BoxAnswered(const BoxAnswer& answer);
  // True while a boxCall is out.
  bool AwaitingBox() const { return pending_ != 0; }
  AttemptSink* GetAttemptSink() const { return sink_; }

  // Entry (the bench window's FormActivate): only when the selection screen hands over a box, never
  // when the bench regains the focus from the help or print window. `code` is a BoxCode of the
  // catalogue; `soundSwitch` is "yes" or "no" (sound is on unless exactly "no"). Empties
  // both protocols and counters, puts the bench in testing mode and ready, lays out fields and
  // grids, clears the bench. Returns nothing and changes nothing when `code` is no BoxCode.
  std::optional<Reaction> EnterBox(const std::string& code, const std::string& soundSwitch);

  // The work cycle. Each does nothing (an empty reaction) outside its phase, so a timer that
  // fires for a phase no longer current (after a mode switch) is harmless.
  // The box's image I_jachik clicked (or Enter): Ready → Processing, "jachik.wav", start Timer1.
  Reaction StartProcessing();
  // Timer1 ran out: Processing → Processed, then MakeAttempt.
  Reaction FinishProcessing();
  // The broom's image I_metla clicked (or Delete): Processed → Clearing, "metla.wav", Timer2.
  Reaction StartClearing();
  // Timer2 ran out: Clearing → Ready, then Sweep.
  Reaction FinishClearing();

  // One attempt (testing, or hypothesis checking with judging and its sound); writes the
  // protocol row. Normally run by FinishProcessing.
  Reaction MakeAttempt();
  // ClearBench, then in hypothesis mode a new task; focus on E_int1 / E_out1.
  Reaction Sweep();
  // Hides the nine marker labels and empties the shown fields.
  void ClearBench();

  // Mode switches: "testir.wav" / "prover.wav", phase back to Ready at once (timers stopped),
  // fields re-laid, then Sweep (in hypothesis mode: the first task). A click on either
  // image of the current mode's pair of tabs switches to the other mode: I_testir_neakt or
  // I_prover to testing, I_prover_neakt or I_testir to hypothesis checking.
  Reaction SwitchToTesting();
  Reaction SwitchToChecking();

  // "Новый ящик" (I_nb_1), back to box selection: silently clears the bench and switches to testing
  // mode; stops the player; an open exit confirmation closes. Both protocols stay until the next
  // entry.
  Reaction LeaveForSelection();

  // Mark images (hypothesis mode only; a click on a hidden image does nothing): the image of a
  // clear mark (I_pg_*_1) sets it, the image of a set one (I_pg_*_2) clears it.
  void SetMark(Mark m);
  void ClearMark(Mark m);

  // Protocol grids: show ("prot_tes.wav" / "prot_pro.wav"; the labels I_lab2_protes and
  // I_lab2_propro) and hide (I_lab1_protes, I_lab1_propro).
  Reaction ShowTestProtocol();
  void HideTestProtocol();
  Reaction ShowCheckProtocol();
  void HideCheckProtocol();

  // The buttons whose windows the screen opens itself: their sounds, the bottom row's image
  // while the window is open, and for the exit the hypothesis grid is hidden (the
  // confirmation panel lies over it).
  Reaction AskSave();       // save (I_zp_2): "zapis.wav"; then the screen's dialog and SaveProtocol
  Reaction AskPrint();      // print (I_pp_2): "pechat.wav"
  Reaction AskExit();       // exit (I_exit2): "final.wav"
  void SaveDialogClosed();  // I_zp_2 again
  void PrintWindowClosed();  // I_pp_2 again
  void ExitDeclined();       // "нет" in the exit confirmation: I_exit2 again

  // A key pressed in an edit field: Enter starts processing when the box is shown (focus from
  // E_int2/E_int3 to E_int1, from E_out2 to E_out1); Delete starts clearing when the broom is
  // shown (otherwise the field edits as usual: keyHandled false); Up/Down move the focus.
  Reaction KeyPressed(Edit field, Key key);

  // The student typed into a field. Ignored (false) for a read-only or hidden field.
  bool SetText(Edit field, const std::string& text);

  // Saving (after the screen's dialog): appends ".tes" / ".pro" to the chosen name and writes
  // that protocol. Reads the state, changes nothing. On failure the screen reports
  // SaveResult::Message() (path and the system's reason); the old file is untouched.
  SaveResult SaveProtocol(ProtocolKind kind, const std::filesystem::path& chosen) const;
  // The testing / hypothesis protocol file, every attempt included.
  SaveResult WriteTestProtocol(const std::filesystem::path& file) const;
  SaveResult WriteCheckProtocol(const std::filesystem::path& file) const;
  // The bytes SaveProtocol writes for `kind`, for a screen that hands them to the writer.
  std::string ProtocolFileText(ProtocolKind kind) const;

  // Where the attempts go when something keeps them from their usual place: one notice per
  // source, shown together in the bench's quiet line and told to the screen reader once.
  // UTF-8, like the system's reasons. An empty text withdraws the source's notice.
  enum class Storage { Journal, ClassFolder };
  void SetStorageNotice(Storage source, std::string text);
  // Every notice, one per line in the order of the sources; empty when there is none.
  std::string StorageNotices() const;

  // What the screen shows.
  const std::string& CurrentCode() const { return currentCode_; }  // L_kod
  int InputCount() const { return inputCount_; }
  int OutputCount() const { return outputCount_; }
  // The attempt counters are the protocols' row counts.
  int TestAttempts() const { return testProtocol_.AttemptCount(); }
  int CheckAttempts() const { return checkProtocol_.AttemptCount(); }
  bool SoundOn() const { return soundSwitch_.On(); }
  Mode GetMode() const { return mode_; }
  Phase GetPhase() const { return phase_; }
  const FieldView& Field(Edit e) const { return fields_[static_cast<int>(e)]; }
  bool MarkSet(Mark m) const { return marks_[static_cast<int>(m)]; }
  Marks CurrentMarks() const;
  bool Shown(Control c) const;
  const ProtocolTable& TestProtocol() const { return testProtocol_; }    // SG_testir
  const ProtocolTable& CheckProtocol() const { return checkProtocol_; }  // SG_prover
  // The Lang tags of the current task (hypothesis mode), "Rus" / "Lat" / empty.
  const std::array<std::string, 3>& TaskLangs() const { return langs_; }

 private:
  void LayOutFields();
  void NewTask(Reaction& r);
  void ShowTask(std::array<std::string, 3> in);
  bool CallsAway() const;
  BoxCall Call(BoxCall::Kind kind);
  // The box or the broom starts: its sound, the next phase, the timer that ends it.
  Reaction BeginStep(Phase next, const std::string& sound, Timer timer);
  void TestingAttempt(const RuleResult* given);
  void CheckingAttempt(Reaction& r, const RuleResult* given);
  Reaction SwitchMode(Mode m);
  FieldView& F(Edit e) { return fields_[static_cast<int>(e)]; }
  bool MarkImageShown(Control c) const;
  bool FlagShown(Control c) const;

  std::string currentCode_;
  int inputCount_ = 0, outputCount_ = 0;
  SoundSwitch soundSwitch_;
  Mode mode_ = Mode::Testing;
  Phase phase_ = Phase::Ready;
  std::array<FieldView, 5> fields_{};
  std::array<bool, 4> marks_{};
  // Marker labels: "не понимаю" 1..3, "не могу" 1..2, "верно" 1..2, "неверно" 1..2.
  std::array<bool, 3> neShown_{};
  std::array<bool, 2> nmogShown_{}, daShown_{}, neverShown_{};
  bool testGridShown_ = false, checkGridShown_ = false;
  bool labImagesShown_ = false;  // the protocol show/hide images, hidden until the first entry
  bool saving_ = false, printing_ = false, exitAsked_ = false;  // their windows are open
  std::array<std::string, 3> langs_{};
  ProtocolTable testProtocol_, checkProtocol_;
  AttemptSink* sink_ = nullptr;
  std::map<Storage, std::string> storageNotices_;
  bool away_ = false;
  std::uint64_t pending_ = 0, lastId_ = 0;  // the boxCall out, and the last id given
  BoxCall::Kind pendingKind_ = BoxCall::Kind::Rule;
};

}  // namespace vornax
