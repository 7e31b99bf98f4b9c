/*
 * A state machine for one box session at the bench. EnterBox starts a session; each attempt then
 * moves the phase Ready → Processing → Processed → Clearing → Ready, with timers started by the
 * Start steps and answered by the Finish steps. Every operation returns a Reaction (sounds,
 * timers, focus, a box call) for the screen to carry out. In testing mode an attempt runs the
 * box's rule on the inputs; in checking mode the student's answers to a generated task are judged.
 * Each attempt appends a row to its ProtocolTable and is reported to the sink. When the box runs
 * away, the rule or task becomes a BoxCall and the step completes in BoxAnswered.
 */
#include "workbench/workbench_state.h"

#include <utility>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/random.h"
#include "boxes/registry.h"

namespace vornax {

namespace {

// Offsets from E_int1, so the three input enumerators must be consecutive: InputEdit(2) is E_int1
// + 1.
Edit InputEdit(int k) {
  return static_cast<Edit>(static_cast<int>(Edit::E_int1) + k - 1);
}
// Likewise for outputs: OutputEdit(2) is E_out1 + 1.
Edit OutputEdit(int k) {
  return static_cast<Edit>(static_cast<int>(Edit::E_out1) + k - 1);
}

// Appends the sounds, timers and focus of a step that ran inside another.
void Merge(Reaction& into, const Reaction& from) {
  into.sounds.insert(into.sounds.end(), from.sounds.begin(), from.sounds.end());
  // Stop requests are OR-ed so neither step's stop is lost; timer, focus and box call from the
  // inner step replace the outer's only when it sets them.
  into.stopSound = into.stopSound || from.stopSound;
  into.stopTimers = into.stopTimers || from.stopTimers;
  if (from.startTimer) into.startTimer = from.startTimer;
  if (from.focus) into.focus = from.focus;
  if (from.boxCall) into.boxCall = from.boxCall;
}

}  // namespace

WorkbenchState::WorkbenchState() = default;

// Marks is filled by position, so this argument order must follow the order of its members.
Marks WorkbenchState::CurrentMarks() const {
  return Marks{MarkSet(Mark::Ne1), MarkSet(Mark::Ne2), MarkSet(Mark::Ne3), MarkSet(Mark::Nmog)};
}

// Every control is answered here, so that a new one cannot be forgotten; the marks and the
// controls that follow one flag each are looked up in their own tables.
bool WorkbenchState::Shown(Control c) const {
  switch (c) {
    case Control::I_testir:
    case Control::I_prover_neakt:
      return mode_ == Mode::Testing;
    case Control::I_testir_neakt:
    case Control::I_prover:
      return mode_ == Mode::Checking;
    case Control::I_jachik:
    case Control::I_vunoska_jachik:
      return phase_ == Phase::Ready;
    case Control::I_jachik_vkl:
    case Control::I_vunoska_jachik_vkl:
      return phase_ == Phase::Processing;
    case Control::I_metla:
    case Control::I_vunoska_metla:
      return phase_ == Phase::Processed;
    case Control::I_metla_vkl:
    case Control::I_vunoska_metla_vkl:
      return phase_ == Phase::Clearing;
    case Control::I_pg_nmg_1:
    case Control::I_pg_nmg_2:
    case Control::I_pg_np1_1:
    case Control::I_pg_np1_2:
    case Control::I_pg_np2_1:
    case Control::I_pg_np2_2:
    case Control::I_pg_np3_1:
    case Control::I_pg_np3_2:
      return MarkImageShown(c);
    case Control::L_int1_ne:
    case Control::L_int2_ne:
    case Control::L_int3_ne:
    case Control::L_nmog_out1:
    case Control::L_nmog_out2:
    case Control::L_out1_da:
    case Control::L_out2_da:
    case Control::L_out1_ne:
    case Control::L_out2_ne:
    case Control::SG_testir:
    case Control::I_lab1_protes:
    case Control::SG_prover:
    case Control::I_lab1_propro:
    case Control::I_lab2_protes:
    case Control::I_lab2_propro:
    case Control::I_zp_1:
    case Control::I_zp_2:
    case Control::I_pp_1:
    case Control::I_pp_2:
    case Control::I_exit1:
    case Control::I_exit2:
      return FlagShown(c);
  }
  // Reached only for a value outside the listed enumerators.
  return false;
}

// A mark's pair of pictures, in hypothesis mode only: *_1 while the mark is clear, *_2 while set.
bool WorkbenchState::MarkImageShown(Control c) const {
  struct Pair {
    Control clear, set;
    Mark mark;
  };
  static constexpr Pair kPairs[] = {
      {Control::I_pg_nmg_1, Control::I_pg_nmg_2, Mark::Nmog},
      {Control::I_pg_np1_1, Control::I_pg_np1_2, Mark::Ne1},
      {Control::I_pg_np2_1, Control::I_pg_np2_2, Mark::Ne2},
      {Control::I_pg_np3_1, Control::I_pg_np3_2, Mark::Ne3},
  };
  // A pair matches either of its pictures; the mark's state is then compared with which half was
  // asked for.
  for (const Pair& p : kPairs)
    if (c == p.clear || c == p.set)
      return mode_ == Mode::Checking && MarkSet(p.mark) == (c == p.set);
  return false;
}

// The marker labels, the protocol grids with their show/hide pictures and the bottom row (*_1
// while its window is open, *_2 at rest): each follows one flag.
bool WorkbenchState::FlagShown(Control c) const {
  // Rebuilt on each call rather than static, since it captures the current values of the flags.
  const std::pair<Control, bool> kFlags[] = {
      {Control::L_int1_ne, neShown_[0]},
      {Control::L_int2_ne, neShown_[1]},
      {Control::L_int3_ne, neShown_[2]},
      {Control::L_nmog_out1, nmogShown_[0]},
      {Control::L_nmog_out2, nmogShown_[1]},
      {Control::L_out1_da, daShown_[0]},
      {Control::L_out2_da, daShown_[1]},
      {Control::L_out1_ne, neverShown_[0]},
      {Control::L_out2_ne, neverShown_[1]},
      {Control::SG_testir, testGridShown_},
      {Control::I_lab1_protes, testGridShown_},
      {Control::SG_prover, checkGridShown_},
      {Control::I_lab1_propro, checkGridShown_},
      {Control::I_lab2_protes, labImagesShown_ && !testGridShown_},
      {Control::I_lab2_propro, labImagesShown_ && !checkGridShown_},
      {Control::I_zp_1, saving_},
      {Control::I_zp_2, !saving_},
      {Control::I_pp_1, printing_},
      {Control::I_pp_2, !printing_},
      {Control::I_exit1, exitAsked_},
      {Control::I_exit2, !exitAsked_},
  };
  for (const auto& [control, shown] : kFlags)
    if (control == c) return shown;
  return false;
}

std::optional<Reaction> WorkbenchState::EnterBox(const std::string& code,
                                                 const std::string& soundSwitch) {
  // An unknown code returns nothing and leaves the state as it was.
  if (!IsBoxCode(code)) return std::nullopt;
  currentCode_ = code;
  // Dropping the pending id makes BoxAnswered ignore a late answer from the previous session.
  pending_ = 0;
  testGridShown_ = checkGridShown_ = false;
  labImagesShown_ = true;
  soundSwitch_ = SoundSwitch::FromText(soundSwitch);
  inputCount_ = vornax::InputCount(code);
  outputCount_ = vornax::OutputCount(code);
  // Fresh layouts drop the rows of any previous session and size the grids to this box.
  testProtocol_ = ProtocolTable::Layout(inputCount_, outputCount_);
  checkProtocol_ = ProtocolTable::Layout(inputCount_, outputCount_);
  // Every entry starts in testing mode, ready, with no timer pending.
  mode_ = Mode::Testing;
  phase_ = Phase::Ready;
  marks_ = {};
  langs_ = {};
  // Runs after mode_ and the counts are set, since field visibility and read-only state depend on
  // them.
  LayOutFields();
  if (sink_) sink_->SessionStarted(currentCode_);
  // The mode is Testing here, so Sweep only clears the fields and focuses E_int1; it asks for no
  // task.
  Reaction r = Sweep();
  r.stopTimers = true;
  return r;
}

// Testing makes the inputs editable and the outputs read-only; checking reverses this. Fields
// beyond the box's counts are hidden, e.g. E_int3 for a two-input box.
void WorkbenchState::LayOutFields() {
  const bool testing = mode_ == Mode::Testing;
  for (int k = 1; k <= 3; ++k) {
    FieldView& f = F(InputEdit(k));
    f.visible = k <= inputCount_;
    f.readOnly = !testing;
    if (testing) f.color = FieldColor::Maroon;  // in hypothesis mode the task sets it
  }
  for (int k = 1; k <= 2; ++k) {
    FieldView& f = F(OutputEdit(k));
    f.visible = k <= outputCount_;
    f.readOnly = testing;
    f.color = FieldColor::Maroon;
  }
}

// Plays the step's sound under the switch and starts the timer whose expiry drives the matching
// Finish step.
Reaction WorkbenchState::BeginStep(Phase next, const std::string& sound, Timer timer) {
  Reaction r;
  r.sounds.push_back(soundSwitch_.Request(sound));
  phase_ = next;
  r.startTimer = timer;
  return r;
}

Reaction WorkbenchState::StartProcessing() {
  // Nothing happens with no session, outside Ready, or while a box call is unanswered.
  if (phase_ != Phase::Ready || currentCode_.empty() || pending_ != 0) return {};
  return BeginStep(Phase::Processing, kSoundJachik, Timer::Timer1);
}

Reaction WorkbenchState::FinishProcessing() {
  if (phase_ != Phase::Processing || pending_ != 0) return {};
  // The phase stays Processing here; BoxAnswered moves it to Processed when the answer arrives.
  if (CallsAway()) {
    Reaction r;
    r.boxCall = Call(BoxCall::Kind::Rule);  // the attempt is made when the answer comes
    return r;
  }
  phase_ = Phase::Processed;
  return MakeAttempt();
}

bool WorkbenchState::CallsAway() const {
  if (!away_) return false;
  const Box* box = FindBox(currentCode_);
  // Calls go away only when away_ is set and the code names a known box with a runtime.
  return box && box->runtime;
}

BoxCall WorkbenchState::Call(BoxCall::Kind kind) {
  BoxCall call;
  call.kind = kind;
  call.code = currentCode_;
  if (kind == BoxCall::Kind::Rule)
    for (int k = 1; k <= 3; ++k) call.in[k - 1] = Field(InputEdit(k)).text;
  call.random = RandomState();
  // Each call gets a new id and pending_ tracks only the newest, so an answer to an earlier call
  // no longer matches.
  call.id = pending_ = ++lastId_;
  pendingKind_ = kind;
  return call;
}

Reaction WorkbenchState::BoxAnswered(const BoxAnswer& answer) {
  Reaction r;
  // Answers with no pending call or a stale id are dropped without any effect.
  if (pending_ == 0 || answer.id != pending_) return r;
  pending_ = 0;
  SeedRandom(answer.random);
  if (pendingKind_ == BoxCall::Kind::Task) {
    // Languages are stored before ShowTask because it colours the fields by them.
    for (int k = 0; k < 3; ++k) langs_[k] = answer.langs[k];
    ShowTask(answer.task);
    return r;
  }
  // If the phase moved on meanwhile, the answer is consumed but no attempt is recorded.
  if (phase_ != Phase::Processing) return r;
  phase_ = Phase::Processed;
  if (mode_ == Mode::Testing)
    TestingAttempt(&answer.rule);
  else
    CheckingAttempt(r, &answer.rule);
  return r;
}

Reaction WorkbenchState::StartClearing() {
  if (phase_ != Phase::Processed) return {};
  return BeginStep(Phase::Clearing, kSoundMetla, Timer::Timer2);
}

Reaction WorkbenchState::FinishClearing() {
  if (phase_ != Phase::Clearing) return {};
  phase_ = Phase::Ready;
  // In checking mode Sweep also asks for the next task.
  return Sweep();
}

// The local path: a null result makes each attempt compute its verdict or outputs itself.
Reaction WorkbenchState::MakeAttempt() {
  Reaction r;
  if (mode_ == Mode::Testing)
    TestingAttempt(nullptr);
  else
    CheckingAttempt(r, nullptr);
  return r;
}

void WorkbenchState::TestingAttempt(const RuleResult* given) {
  RuleResult result;
  if (given) {
    result = *given;
  } else {
    // Without a box answer, the rule "DoAlg" + code runs locally on the three input texts.
    RunRule("DoAlg" + currentCode_, result.ne[0], result.ne[1], result.ne[2], result.nmog[0],
            result.nmog[1], result.out[0], result.out[1], Field(Edit::E_int1).text,
            Field(Edit::E_int2).text, Field(Edit::E_int3).text);
  }
  // The row below reads the outputs back from the fields, so they must be written first.
  F(Edit::E_out1).text = result.out[0];
  F(Edit::E_out2).text = result.out[1];
  neShown_ = result.ne;
  nmogShown_ = result.nmog;

  // Inputs whose "ne" flag is set get kLabelSeparator + kLabelNePonimayu appended, and outputs
  // whose "nmog" flag is set get kLabelNeMogu appended.
  std::vector<std::string> row{std::to_string(TestAttempts() + 1)};
  for (int k = 1; k <= inputCount_; ++k)
    row.push_back(Field(InputEdit(k)).text +
                  (neShown_[k - 1] ? kLabelSeparator + kLabelNePonimayu : ""));
  for (int k = 1; k <= outputCount_; ++k)
    row.push_back(Field(OutputEdit(k)).text +
                  (nmogShown_[k - 1] ? kLabelSeparator + kLabelNeMogu : ""));
  testProtocol_.rows.push_back(std::move(row));
  if (sink_) sink_->AttemptRecorded(ProtocolKind::Testing, testProtocol_.rows.back());
}

void WorkbenchState::CheckingAttempt(Reaction& r, const RuleResult* given) {
  const std::array<std::string, 3> task{Field(Edit::E_int1).text, Field(Edit::E_int2).text,
                                        Field(Edit::E_int3).text};
  const std::array<std::string, 2> answers{Field(Edit::E_out1).text, Field(Edit::E_out2).text};
  // Labels are cleared first, so an output beyond outputCount_ never shows one.
  daShown_ = {};
  neverShown_ = {};
  // A box answer is judged as given; otherwise JudgeAttempt computes the verdict locally. Both
  // take the student's current marks.
  const Verdicts v = given ? JudgeWithResult(currentCode_, *given, answers, CurrentMarks())
                           : JudgeAttempt(currentCode_, task, answers, CurrentMarks());
  const std::array<bool, 2> right{v.out1, v.out2};
  int wrong = 0;
  for (int k = 1; k <= outputCount_; ++k) {
    daShown_[k - 1] = right[k - 1];
    neverShown_[k - 1] = !right[k - 1];
    wrong += right[k - 1] ? 0 : 1;
  }
  // The verdict sounds play whatever the sound switch says.
  if (wrong > 0) {
    // A one-output box with a wrong answer plays kSoundNeverno, as does a two-output box with both
    // wrong; a two-output box with only one wrong plays kSoundNeverno1.
    const bool oneOfTwo = outputCount_ == 2 && wrong == 1;
    r.sounds.push_back(SoundSwitch::Always(oneOfTwo ? kSoundNeverno1 : kSoundNeverno));
  }

  std::vector<std::string> row{std::to_string(CheckAttempts() + 1)};
  for (int k = 1; k <= inputCount_; ++k) row.push_back(task[k - 1]);
  for (int k = 1; k <= outputCount_; ++k)
    row.push_back(answers[k - 1] + (right[k - 1] ? "" : kLabelSeparator + kLabelNeverno));
  checkProtocol_.rows.push_back(std::move(row));
  if (sink_) sink_->AttemptRecorded(ProtocolKind::Checking, checkProtocol_.rows.back());
}

Reaction WorkbenchState::Sweep() {
  ClearBench();
  Reaction r;
  // Checking mode needs a fresh task and the answer field focused; testing focuses the first
  // input.
  if (mode_ == Mode::Checking) {
    NewTask(r);
    r.focus = Edit::E_out1;
  } else {
    r.focus = Edit::E_int1;
  }
  return r;
}

void WorkbenchState::ClearBench() {
  neShown_ = {};
  nmogShown_ = {};
  daShown_ = {};
  neverShown_ = {};
  for (int k = 1; k <= 3; ++k)
    if (k == 1 || k <= inputCount_) F(InputEdit(k)).text.clear();
  for (int k = 1; k <= 2; ++k)
    if (k == 1 || k <= outputCount_) F(OutputEdit(k)).text.clear();
}

void WorkbenchState::NewTask(Reaction& r) {
  // Marks belong to a task, so a new task clears them.
  marks_ = {};
  if (CallsAway()) {
    langs_ = {};
    // While the box is away the fields are blanked, so the previous task does not stay on screen.
    ShowTask({});
    r.boxCall = Call(BoxCall::Kind::Task);  // the task is shown when the answer comes
    return;
  }
  std::array<std::string, 3> in;
  // The test routine fills the three inputs and their languages.
  RunTest("DoTest" + currentCode_, in[0], in[1], in[2], langs_[0], langs_[1], langs_[2]);
  ShowTask(std::move(in));
}

void WorkbenchState::ShowTask(std::array<std::string, 3> in) {
  for (int k = 1; k <= 3; ++k) {
    FieldView& f = F(InputEdit(k));
    // "Rus" turns a field blue, any other language black: langs {"Rus", "", ""} colours only field
    // 1 blue.
    f.color = langs_[k - 1] == "Rus" ? FieldColor::Blue : FieldColor::Black;
    f.text = std::move(in[k - 1]);
  }
}

Reaction WorkbenchState::SwitchMode(Mode m) {
  Reaction r;
  r.sounds.push_back(soundSwitch_.Request(m == Mode::Testing ? kSoundTestir : kSoundProver));
  mode_ = m;
  phase_ = Phase::Ready;
  // Dropping the pending id ignores an answer meant for the old mode.
  pending_ = 0;
  r.stopTimers = true;  // a step still pending belongs to the other mode
  marks_ = {};
  // mode_ is set first because the field layout and Sweep both depend on it.
  LayOutFields();
  // The mode sound comes first; Sweep adds its focus and any task call.
  Merge(r, Sweep());
  return r;
}

Reaction WorkbenchState::SwitchToTesting() {
  return SwitchMode(Mode::Testing);
}
Reaction WorkbenchState::SwitchToChecking() {
  return SwitchMode(Mode::Checking);
}

Reaction WorkbenchState::LeaveForSelection() {
  Reaction r;
  // The OR in Merge keeps this stop request through the mode switch.
  r.stopSound = true;
  exitAsked_ = false;  // the confirmation closes with the bench
  ClearBench();
  Merge(r, SwitchToTesting());
  r.sounds.clear();  // the whole step is silent: the mode switch asks for no sound here
  r.focus.reset();   // the bench is hidden now
  if (sink_) sink_->SessionEnded();
  return r;
}

void WorkbenchState::SetMark(Mark m) {
  // Outside checking mode marks are ignored; the enum value indexes marks_.
  if (mode_ == Mode::Checking) marks_[static_cast<int>(m)] = true;
}

void WorkbenchState::ClearMark(Mark m) {
  if (mode_ == Mode::Checking) marks_[static_cast<int>(m)] = false;
}

Reaction WorkbenchState::ShowTestProtocol() {
  Reaction r;
  // Acts only while its "show" picture is visible, so a repeated request neither plays a sound nor
  // changes anything.
  if (!Shown(Control::I_lab2_protes)) return r;
  r.sounds.push_back(soundSwitch_.Request(kSoundProtTes));
  testGridShown_ = true;
  return r;
}

void WorkbenchState::HideTestProtocol() {
  testGridShown_ = false;
}

Reaction WorkbenchState::ShowCheckProtocol() {
  Reaction r;
  if (!Shown(Control::I_lab2_propro)) return r;
  r.sounds.push_back(soundSwitch_.Request(kSoundProtPro));
  checkGridShown_ = true;
  return r;
}

void WorkbenchState::HideCheckProtocol() {
  checkGridShown_ = false;
}

Reaction WorkbenchState::AskSave() {
  Reaction r;
  r.sounds.push_back(soundSwitch_.Request(kSoundZapis));
  saving_ = true;
  return r;
}

Reaction WorkbenchState::AskPrint() {
  Reaction r;
  r.sounds.push_back(soundSwitch_.Request(kSoundPechat));
  printing_ = true;
  return r;
}

Reaction WorkbenchState::AskExit() {
  Reaction r;
  r.sounds.push_back(soundSwitch_.Request(kSoundFinal));
  // Leaving closes the checking grid; the testing grid is left as it is.
  HideCheckProtocol();
  exitAsked_ = true;
  return r;
}

void WorkbenchState::SaveDialogClosed() {
  saving_ = false;
}

void WorkbenchState::PrintWindowClosed() {
  printing_ = false;
}

void WorkbenchState::ExitDeclined() {
  exitAsked_ = false;
}

Reaction WorkbenchState::KeyPressed(Edit field, Key key) {
  Reaction r;
  auto moveTo = [&r](Edit e) {
    r.focus = e;
    r.keyHandled = true;
  };
  switch (key) {
    case Key::Enter:
      // Enter is always consumed, even outside Ready; StartProcessing replaces r, so the flag is
      // set again after it.
      r.keyHandled = true;
      if (phase_ != Phase::Ready) break;
      r = StartProcessing();
      r.keyHandled = true;
      // After Enter the focus returns to the first field of the same column.
      if (field == Edit::E_int2 || field == Edit::E_int3) r.focus = Edit::E_int1;
      if (field == Edit::E_out2) r.focus = Edit::E_out1;
      break;
    case Key::Delete:
      if (phase_ != Phase::Processed) break;  // the key edits the field as usual
      r = StartClearing();
      r.keyHandled = true;
      break;
    case Key::Down:
      // Moves stay within the box's fields: with 2 inputs, Down from E_int2 does nothing and the
      // key is left unhandled.
      if (field == Edit::E_int1 && inputCount_ > 1) moveTo(Edit::E_int2);
      if (field == Edit::E_int2 && inputCount_ > 2) moveTo(Edit::E_int3);
      if (field == Edit::E_out1 && outputCount_ > 1) moveTo(Edit::E_out2);
      break;
    case Key::Up:
      if (field == Edit::E_int2) moveTo(Edit::E_int1);
      if (field == Edit::E_int3) moveTo(Edit::E_int2);
      if (field == Edit::E_out2) moveTo(Edit::E_out1);
      break;
  }
  return r;
}

bool WorkbenchState::SetText(Edit field, const std::string& text) {
  FieldView& f = F(field);
  // Hidden or read-only fields refuse the text and keep their own.
  if (!f.visible || f.readOnly) return false;
  f.text = text;
  return true;
}

SaveResult WorkbenchState::SaveProtocol(ProtocolKind kind,
                                        const std::filesystem::path& chosen) const {
  // The file name is derived from the chosen path and the protocol kind before writing.
  const std::filesystem::path file = ProtocolFileName(chosen, kind);
  return kind == ProtocolKind::Testing ? WriteTestProtocol(file) : WriteCheckProtocol(file);
}

SaveResult WorkbenchState::WriteTestProtocol(const std::filesystem::path& file) const {
  return WriteFileSafely(file, ProtocolFileText(ProtocolKind::Testing));
}

SaveResult WorkbenchState::WriteCheckProtocol(const std::filesystem::path& file) const {
  return WriteFileSafely(file, ProtocolFileText(ProtocolKind::Checking));
}

std::string WorkbenchState::ProtocolFileText(ProtocolKind kind) const {
  return kind == ProtocolKind::Testing
             ? ProtocolText(currentCode_, kTestProtocolHeader, testProtocol_)
             : ProtocolText(currentCode_, kCheckProtocolHeader, checkProtocol_);
}

void WorkbenchState::SetStorageNotice(Storage source, std::string text) {
  // Empty text removes the source's notice rather than storing an empty one.
  if (text.empty())
    storageNotices_.erase(source);
  else
    storageNotices_[source] = std::move(text);
}

std::string WorkbenchState::StorageNotices() const {
  std::string all;
  // Notices are joined with newlines, none before the first: "A" and "B" give "A\nB".
  for (const auto& [source, text] : storageNotices_) all += (all.empty() ? "" : "\n") + text;
  return all;
}

}  // namespace vornax
