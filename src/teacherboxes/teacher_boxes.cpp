/*
 * Loads teachers' box files (.vbox), checks them, and serves their rules and task draws to the
 * rest of the program through the shared box host. LoadBoxFolders reads each folder through
 * ReadBoxFile. LoadBoxText gets a load reply from the host, or from the file cache, and checks the
 * heading, the rule and the tasks; CheckBox then runs the rule over tasks before a new box is
 * kept. Each Call and DrawTask goes through Ask, which loads the text again into a host started
 * since, counts missed deadlines, and passes the program's Random state to the host and back.
 * InstallTeacherBoxes publishes the kept boxes under a mutex for FindTeacherBox and the runtime
 * registry.
 */
#include "teacherboxes/teacher_boxes.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "boxes/catalogue.h"
#include "boxes/helpers.h"
#include "boxes/random.h"
#include "boxes/registry.h"
#include "boxes/text1251.h"
#include "teacherboxes/box_host.h"

namespace vornax {

namespace fs = std::filesystem;

// Starting generation of every box. A box built from a cached reply keeps it and slot 0, so the
// destructor sends no Drop and its first Ask loads the text into the host.
constexpr std::uint64_t kNotInHost = ~std::uint64_t{0};  // a box taken from the cache

// Held behind a unique_ptr. `mutex` guards only `strikes` and `out`, which Ask writes and
// OutOfSession reads from any thread; the other fields are set while loading.
struct TeacherBox::State {
  std::string text;       // the file's text, loaded again into a new host when the last one stopped
  std::string loadReply;  // the host's reply to loading it (kept by the box file cache)
  // The box's slot in the host; 0 means the host holds nothing for this box, and the destructor
  // then skips the Drop.
  std::uint32_t slot = 0;
  std::uint64_t generation = kNotInHost;          // of the host that holds `slot`
  // Filled only when `listed`; entry k of each array is input k, with the slots past the box's
  // inputs left empty.
  std::vector<std::array<std::string, 3>> tasks;  // Windows-1251, for listed tasks
  bool listed = false;
  mutable std::mutex mutex;  // strikes and out
  int strikes = 0;
  std::string out;  // why the box is out of the session
};

namespace {

// Unfit compares this with the byte length after conversion to Windows-1251, where each character
// takes one byte.
constexpr std::size_t kOutputLimit = 255;  // bytes of one output a protocol row can carry
// How the host words a draw inside a rule (lua_sandbox.cpp).
constexpr const char* kNoDrawsInRule = "в правиле случайности нет";

// Native narrow form of the path, used in every problem text.
std::string PathText(const fs::path& p) {
  return p.string();
}

// The first line of `text` where `field` is given a value ("code =" outside a longer name).
int FieldLine(const std::string& text, const std::string& field) {
  std::size_t at = 0;
  while ((at = text.find(field, at)) != std::string::npos) {
    const bool before =
        at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
    std::size_t after = at + field.size();
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    if (before && after < text.size() && text[after] == '=' &&
        (after + 1 >= text.size() || text[after + 1] != '='))
      return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    at += field.size();
  }
  return 0;
}

// "1 вход" for one, "N входа" for any other count; OutputsText works the same way.
std::string InputsText(int n) {
  return std::to_string(n) + (n == 1 ? " вход" : " входа");
}
std::string OutputsText(int n) {
  return std::to_string(n) + (n == 1 ? " выход" : " выхода");
}

// The tag of a task's input: "Lat" for Latin letters without Russian ones, else "Rus".
std::string LangOf(const std::string& cp1251) {
  bool lat = false, rus = false;
  for (char c : cp1251) {
    lat = lat || IsLatLetter(c);
    rus = rus || IsRusLetter(c);
  }
  return lat && !rus ? "Lat" : "Rus";
}

// Why a text cannot be an input or output of the program; empty when it can.
std::string Unfit(const std::string& utf8, std::string& cp1251) {
  std::string bad;
  auto converted = Utf8ToCp1251(utf8, &bad);
  if (!converted) {
    // The text before this marker is the quoted character and its code point, and it goes into the
    // Russian message.
    const std::size_t at = bad.find(" has no Windows-1251 code");  // "«☃» (U+2603) has no …"
    return at == std::string::npos ? "текст не в UTF-8"
                                   : "знака " + bad.substr(0, at) + " нет в Windows-1251";
  }
  for (unsigned char c : *converted)
    if (c < 0x20) return "в тексте управляющий знак (код " + std::to_string(c) + ")";
  if (converted->size() > kOutputLimit)
    return "текст длиннее " + std::to_string(kOutputLimit) + " знаков";
  cp1251 = std::move(*converted);
  return {};
}

// TooLong quotes the instruction limit in millions, and TooLarge the memory limit in MB, unless
// the host sent its own message. Error and Refused fall to the default and show `message`, which
// DrawTask sets to "отказ вне правила" for a refusal.
BoxProblem LimitProblem(const fs::path& file, LuaEnd end, int line, const std::string& message,
                        const char* what) {
  switch (end) {
    case LuaEnd::TooLong:
      return {file, line,
              std::string(what) + " работает слишком долго (больше " +
                  std::to_string(kBoxInstructionLimit / 1000000) +
                  " млн шагов Lua, около 50 мс) и остановлено"};
    case LuaEnd::TooLarge:
      if (!message.empty()) return {file, line, std::string(what) + ": " + message};
      return {file, line,
              std::string(what) + " занимает слишком много памяти (больше " +
                  std::to_string(kBoxMemoryLimit >> 20) + " МБ) и остановлено"};
    default:
      return {file, line, std::string(what) + ": " + message};
  }
}

// A box file's text loaded into the host held by `host`.
BoxHost::Outcome LoadInHost(BoxHost::Use& host, const std::string& text) {
  HostRequest load;
  load.op = HostOp::Load;
  load.text = text;
  return host.Exchange(load, kLoadDeadline);
}

// The installed boxes, read by any thread (a bench's work queue, the teacher's checks).
struct InstalledBoxes {
  std::mutex mutex;
  std::vector<std::shared_ptr<TeacherBox>> boxes;
};
InstalledBoxes& Installed() {
  static InstalledBoxes installed;
  return installed;
}

}  // namespace

std::string BoxProblem::Format() const {
  return VisibleControls(PathText(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) +
                         ": " + text);
}

TeacherBox::TeacherBox() : state_(std::make_unique<State>()) {}

// Holding the Use keeps the generation from changing between the check and the Drop. A box from
// the cache (slot 0), or one whose host has stopped since, owes the host nothing.
TeacherBox::~TeacherBox() {
  // The host frees the box's state; a host started since holds nothing of it.
  BoxHost::Use host(BoxHost::Shared());
  if (state_->slot == 0 || state_->generation != host.Generation()) return;
  HostRequest drop;
  drop.op = HostOp::Drop;
  drop.slot = state_->slot;
  host.Exchange(drop, kCheckCallDeadline);
}

// Empty until LoadBoxText has seen the load end in Done; LoadBoxFolders caches it for boxes that
// passed their check.
const std::string& TeacherBox::LoadReply() const {
  return state_->loadReply;
}

bool TeacherBox::ListedTasks() const {
  return state_->listed;
}

// Returned by value: CheckBox iterates over this copy.
std::vector<std::array<std::string, 3>> TeacherBox::Tasks() const {
  return state_->tasks;
}

namespace {

// Where the problems of one box file go.
struct ProblemList {
  const fs::path& file;
  std::vector<BoxProblem>& list;
  void operator()(int line, std::string text) const {
    list.push_back({file, line, std::move(text)});
  }
};

// The code agrees with the shape; the name and description are texts the program can show.
void CheckHeading(const std::string& text, const BoxFields& r, int inputs, int outputs, int level,
                  const ProblemList& problem) {
  if (inputs < 1 || inputs > 3) problem(FieldLine(text, "inputs"), "inputs: нужно 1, 2 или 3");
  if (outputs < 1 || outputs > 2) problem(FieldLine(text, "outputs"), "outputs: нужно 1 или 2");
  if (level < 1 || level > 3) problem(FieldLine(text, "level"), "level: нужно 1, 2 или 3");
  const int codeLine = FieldLine(text, "code");
  if (!r.codeText || r.code.size() != 5 ||
      r.code.find_first_not_of("0123456789") != std::string::npos) {
    problem(codeLine, "code: нужен код из пяти цифр, например \"11150\"");
  } else {
    if (r.code.compare(0, 3, MakeBoxCode(inputs, outputs, level, 1).substr(0, 3)) != 0)
      problem(codeLine, "code «" + r.code + "»: первые три цифры — входы, выходы, уровень (" +
                            std::to_string(inputs) + std::to_string(outputs) +
                            std::to_string(level) + ")");
    if (r.code[3] < '5')
      problem(codeLine, "code «" + r.code + "»: номер ящика учителя — от 50 до 99");
  }
  if (!r.nameText || r.name.empty()) problem(FieldLine(text, "name"), "name: нужно название ящика");
  if (r.descriptionGiven && !r.descriptionText)
    problem(FieldLine(text, "description"), "description: нужен текст");
  // Both texts are tried, so a file can get this problem twice; a description left out is empty
  // and passes.
  for (const std::string* t : {&r.name, &r.description})
    if (!Utf8ToCp1251(*t)) problem(0, "название и описание должны быть в UTF-8 без редких знаков");
}

// The rule, and the shape of a chain or lookup.
void CheckRule(const std::string& text, const BoxFields& r, int inputs, int outputs,
               const ProblemList& problem) {
  const int ruleLine = FieldLine(text, "rule");
  switch (r.rule) {
    case RuleKind::None:
      problem(0, "нет правила: rule = function(a) ... end");
      break;
    case RuleKind::Other:
      problem(ruleLine, "rule: нужна функция, chain(...) или lookup{...}");
      break;
    case RuleKind::Chain:
      if (r.ruleInputs != inputs || r.ruleOutputs != outputs)
        problem(ruleLine, "chain: у цепочки " + InputsText(r.ruleInputs) + " и " +
                              OutputsText(r.ruleOutputs) + ", а у ящика " + InputsText(inputs) +
                              " и " + OutputsText(outputs));
      break;
    case RuleKind::Lookup:
      if (inputs != 1)
        problem(ruleLine,
                "lookup: таблица даёт ответ на один вход, а у ящика " + InputsText(inputs));
      if (r.ruleOutputs != outputs)
        problem(ruleLine, "lookup: в таблице " + OutputsText(r.ruleOutputs) + ", а у ящика " +
                              OutputsText(outputs));
      break;
    case RuleKind::Function:
      break;
  }
}

// A list of tasks, each of the box's inputs and each input one the box accepts, into `tasks`.
void CheckTaskList(int tasksLine, const BoxFields& r, int inputs,
                   std::vector<std::array<std::string, 3>>& tasks, const ProblemList& problem) {
  if (r.taskList.empty()) problem(tasksLine, "tasks: список заданий пуст");
  for (const std::string& e : r.taskErrors) problem(tasksLine, "tasks: " + e);
  if (!r.taskErrors.empty()) return;
  for (std::size_t i = 0; i < r.taskList.size(); ++i) {
    const auto& task = r.taskList[i];
    const std::string which = "tasks: задание " + std::to_string(i + 1);
    if (inputs >= 1 && inputs <= 3 && static_cast<int>(task.size()) != inputs) {
      problem(tasksLine, which + ": " + InputsText(static_cast<int>(task.size())) + ", а у ящика " +
                             InputsText(inputs));
      continue;
    }
    std::array<std::string, 3> in;
    for (std::size_t k = 0; k < task.size() && k < 3; ++k) {
      const std::string why = Unfit(task[k], in[k]);
      if (!why.empty()) problem(tasksLine, which + ", вход " + std::to_string(k + 1) + ": " + why);
    }
    tasks.push_back(in);
  }
}

}  // namespace

// `before` tells whether this call added problems: any new one gives null, so every box returned
// has passed all the checks below. A byte order mark is removed so that the Lua text and
// FieldLine's line numbers start at the real first line.
std::shared_ptr<TeacherBox> LoadBoxText(const std::string& given, const fs::path& file,
                                        std::vector<BoxProblem>& problems,
                                        const std::string* cachedReply) {
  const std::size_t before = problems.size();
  const ProblemList problem{file, problems};
  if (given.size() > kBoxFileSizeLimit) {
    problem(0, "файл больше " + std::to_string(kBoxFileSizeLimit >> 10) + " КБ");
    return nullptr;
  }
  std::string text = given;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // a byte order mark

  std::shared_ptr<TeacherBox> box(new TeacherBox());
  box->file_ = file;
  TeacherBox::State& st = *box->state_;
  st.text = text;
  // A cached reply that does not decode falls back to a real load. Only that load gives the box a
  // slot and a generation.
  std::optional<HostReply> reply = cachedReply ? DecodeReply(*cachedReply) : std::nullopt;
  if (!reply) {
    BoxHost::Use host(BoxHost::Shared());
    BoxHost::Outcome outcome = LoadInHost(host, text);
    if (!outcome.reply) {
      problem(0, "загрузка ящика: " + outcome.why);
      return nullptr;
    }
    reply = std::move(outcome.reply);
    st.slot = reply->slot;
    st.generation = host.Generation();
  }
  const HostReply& loaded = *reply;
  const LuaEnd end = loaded.end;
  // A Lua message containing «концом файла» is given its own wording, since the file ends too
  // early.
  if (end == LuaEnd::Error && loaded.message.find("концом файла") != std::string::npos)
    problem(loaded.line, "файл обрывается: " + loaded.message);
  else if (end != LuaEnd::Done)
    problems.push_back(LimitProblem(file, end, loaded.line, loaded.message, "загрузка ящика"));
  // Nothing is cached or checked after a failed load: the fields of the reply are not used.
  if (end != LuaEnd::Done) return nullptr;
  st.loadReply = EncodeReply(loaded);

  const BoxFields& r = loaded.fields;
  if (!r.table) {
    problem(0, "файл должен вернуть таблицу ящика: return { code = ..., rule = ... }");
    return nullptr;
  }
  // Shape values that were missing or not integers come back as 0, and CheckHeading reports them
  // as out of range.
  const int inputs = static_cast<int>(r.shape[0]), outputs = static_cast<int>(r.shape[1]),
            level = static_cast<int>(r.shape[2]);
  CheckHeading(text, r, inputs, outputs, level, problem);
  CheckRule(text, r, inputs, outputs, problem);

  // The tasks: a list checked now, or a function run by the check.
  const int tasksLine = FieldLine(text, "tasks");
  switch (r.tasks) {
    case BoxFields::Tasks::None:
      problem(0, "нет заданий: tasks = { {\"кот\"}, ... } или функция");
      break;
    case BoxFields::Tasks::Other:
      problem(tasksLine, "tasks: нужна таблица заданий или функция");
      break;
    case BoxFields::Tasks::Function:
      break;
    case BoxFields::Tasks::List:
      st.listed = true;
      CheckTaskList(tasksLine, r, inputs, st.tasks, problem);
      break;
  }
  if (problems.size() != before) return nullptr;

  box->code_ = r.code;
  box->name_ = r.name;
  box->description_ = r.description;
  box->inputs_ = inputs;
  box->outputs_ = outputs;
  box->level_ = level;
  return box;
}

// Reads at most one byte past the limit, so a file that grew after the size check still comes out
// longer than the limit, and LoadBoxText rejects it. When file_size fails, `ec` is set, the size
// test is skipped, and the read alone decides.
std::optional<std::string> ReadBoxFile(const fs::path& file, std::vector<BoxProblem>& problems) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    problems.push_back({file, 0, "это не файл, или его нет"});
    return std::nullopt;
  }
  const auto size = fs::file_size(file, ec);
  if (!ec && size > kBoxFileSizeLimit) {
    problems.push_back({file, 0, "файл больше " + std::to_string(kBoxFileSizeLimit >> 10) + " КБ"});
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(kBoxFileSizeLimit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short read that only hit the end of the file sets failbit with eof and is accepted; the
  // string is then cut to the bytes actually read.
  if (in.bad() || (!in && !in.eof())) {
    problems.push_back({file, 0, "файл не читается"});
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::shared_ptr<TeacherBox> LoadBoxFile(const fs::path& file, std::vector<BoxProblem>& problems) {
  const std::optional<std::string> text = ReadBoxFile(file, problems);
  return text ? LoadBoxText(*text, file, problems) : nullptr;
}

std::string TeacherBox::OutOfSession() const {
  std::lock_guard lock(state_->mutex);
  return state_->out;
}

// A box that is out of the session fails at once, without the host. Shape and the program's Random
// state travel with each request. When a reload fails without a reply, the generations still
// differ, no exchange is made, and the load's reason is returned.
std::optional<HostReply> TeacherBox::Ask(HostRequest request, std::chrono::milliseconds deadline,
                                         BoxProblem& problem) {
  if (std::string out = OutOfSession(); !out.empty()) {
    problem = {file_, 0, out};
    return std::nullopt;
  }
  State& st = *state_;
  request.inputs = static_cast<std::uint8_t>(inputs_);
  request.outputs = static_cast<std::uint8_t>(outputs_);
  request.random = RandomState();
  BoxHost::Use host(BoxHost::Shared());
  BoxHost::Outcome outcome;
  if (st.generation != host.Generation()) {
    // The host that held this box was stopped since: load it into the new one.
    outcome = LoadInHost(host, st.text);
    if (outcome.reply && outcome.reply->end == LuaEnd::Done) {
      st.slot = outcome.reply->slot;
      st.generation = host.Generation();
    } else if (outcome.reply) {
      outcome.reply.reset();
      outcome.why = "ящик не загружается заново";
    }
  }
  if (st.generation == host.Generation()) {
    request.slot = st.slot;
    outcome = host.Exchange(request, deadline);
  }
  // Taking the host's Random state back keeps the program's draws going on after whatever the box
  // drew in Lua.
  if (outcome.reply) {
    SeedRandom(outcome.reply->random);
    return outcome.reply;
  }
  std::lock_guard lock(st.mutex);
  std::string why = outcome.why;
  // Only a missed deadline counts as a strike; after kBoxStrikes of them `out` is set, and every
  // later Ask fails with that text.
  if (outcome.overDeadline) {
    why = "ящик не ответил за " + std::to_string(deadline.count()) + " мс и остановлен";
    if (++st.strikes >= kBoxStrikes)
      st.out = "ящик " + code_ + " исключён до конца работы: " + std::to_string(kBoxStrikes) +
               " раза не ответил вовремя";
  }
  problem = {file_, 0, why};
  return std::nullopt;
}

// `all` marks every output the box has as "не могу"; it is used when there is no usable answer at
// all. Inputs past the box's count are sent as empty strings.
BoxReply TeacherBox::Call(const std::array<std::string, 3>& in,
                          std::chrono::milliseconds deadline) {
  BoxReply reply;
  auto all = [&] { reply.nmog = {outputs_ >= 1, outputs_ >= 2}; };
  HostRequest request;
  request.op = HostOp::Rule;
  for (int k = 0; k < 3; ++k) request.in[k] = k < inputs_ ? Cp1251ToUtf8(in[k]) : std::string();
  BoxProblem failed;
  const std::optional<HostReply> answer = Ask(std::move(request), deadline, failed);
  if (!answer) {
    all();
    failed.text = "правило: " + failed.text;
    reply.problem = failed;
    return reply;
  }
  const HostReply& lua = *answer;
  switch (lua.end) {
    // A refusal copies the flags only for the box's own inputs and outputs and leaves the outputs
    // empty; it is not a problem.
    case LuaEnd::Refused:
      for (int k = 0; k < inputs_; ++k) reply.ne[k] = lua.ne[k];
      for (int k = 0; k < outputs_; ++k) reply.nmog[k] = lua.nmog[k];
      return reply;
    case LuaEnd::Error:
    case LuaEnd::TooLong:
    case LuaEnd::TooLarge:
      all();
      reply.problem = LimitProblem(file_, lua.end, lua.line, lua.message, "правило");
      return reply;
    case LuaEnd::Done:
      break;
  }
  // Each output must be given, must be text, and must fit Windows-1251. A failing output turns
  // into "не могу" with an empty text, and only the first failure becomes the reply's problem.
  for (int k = 0; k < outputs_; ++k) {
    std::string why;
    if (!lua.resultGiven[k])
      why = lua.resultTypeError.empty() ? "правило не вернуло выход " + std::to_string(k + 1)
                                        : "правило вернуло на выходе " + std::to_string(k + 1) +
                                              " не текст, а " + lua.resultTypeError;
    else if (std::string w = Unfit(lua.results[k], reply.out[k]); !w.empty())
      why = "выход " + std::to_string(k + 1) + ": " + w + " — ученик видит «не могу»";
    if (!why.empty()) {
      reply.nmog[k] = true;
      reply.out[k].clear();
      if (!reply.problem) reply.problem = BoxProblem{file_, 0, why};
    }
  }
  return reply;
}

// A listed box draws with the program's Random and never asks the host; an empty list leaves every
// input empty. A tasks function must return exactly as many values as the box has inputs, and a
// table returned alone counts as its elements.
BoxTask TeacherBox::DrawTask(std::chrono::milliseconds deadline) {
  BoxTask task;
  if (state_->listed) {
    if (!state_->tasks.empty())
      task.in = state_->tasks[Random(static_cast<int>(state_->tasks.size()))];
  } else {
    HostRequest request;
    request.op = HostOp::Tasks;
    BoxProblem failed;
    const std::optional<HostReply> answer = Ask(std::move(request), deadline, failed);
    if (!answer) {
      failed.text = "функция tasks: " + failed.text;
      task.problem = failed;
    } else if (answer->end != LuaEnd::Done) {
      const HostReply& lua = *answer;
      task.problem = LimitProblem(file_, lua.end, lua.line,
                                  lua.end == LuaEnd::Refused ? "отказ вне правила" : lua.message,
                                  "функция tasks");
    } else if (answer->resultCount != inputs_) {
      task.problem = BoxProblem{file_, 0,
                                "функция tasks вернула " + InputsText(answer->resultCount) +
                                    ", а у ящика " + InputsText(inputs_)};
    } else {
      for (int k = 0; k < inputs_ && !task.problem; ++k) {
        const std::string why = answer->resultGiven[k] ? Unfit(answer->results[k], task.in[k])
                                                       : "не текст, а " + answer->resultTypeError;
        if (!why.empty())
          task.problem =
              BoxProblem{file_, 0, "функция tasks, вход " + std::to_string(k + 1) + ": " + why};
      }
    }
    // A failed draw hands over no partial inputs; the language tags below then read "Rus" for each
    // empty input.
    if (task.problem) task.in = {};
  }
  for (int k = 0; k < inputs_; ++k) task.lang[k] = LangOf(task.in[k]);
  return task;
}

// Each result is cleared first, then filled from Call with its default deadline. A failed call
// therefore reaches the caller as "не могу" on all its outputs, and its problem text is dropped
// here.
void TeacherBox::Rule(bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1, bool& NmogOut2,
                      std::string& Out1, std::string& Out2, const std::string& In1,
                      const std::string& In2, const std::string& In3) {
  ClearRuleResults(NeInt1, NeInt2, NeInt3, NmogOut1, NmogOut2, Out1, Out2);
  BoxReply reply = Call({In1, In2, In3});
  NeInt1 = reply.ne[0];
  NeInt2 = reply.ne[1];
  NeInt3 = reply.ne[2];
  NmogOut1 = reply.nmog[0];
  NmogOut2 = reply.nmog[1];
  Out1 = std::move(reply.out[0]);
  Out2 = std::move(reply.out[1]);
}

void TeacherBox::Test(std::string& In1, std::string& In2, std::string& In3, std::string& Lang1,
                      std::string& Lang2, std::string& Lang3) {
  BoxTask task = DrawTask();
  In1 = std::move(task.in[0]);
  In2 = std::move(task.in[1]);
  In3 = std::move(task.in[2]);
  Lang1 = std::move(task.lang[0]);
  Lang2 = std::move(task.lang[1]);
  Lang3 = std::move(task.lang[2]);
}

// Files in each folder are sorted, so the order of loading and of duplicate reports does not
// depend on the directory listing. Folders come in priority order, and a code from an earlier
// folder wins over a later one.
LoadedBoxes LoadBoxFolders(const std::vector<fs::path>& folders, BoxFileCache* cache) {
  LoadedBoxes result;
  std::map<std::string, fs::path> taken;  // code -> the file it was taken from
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) continue;
    std::vector<fs::path> files;
    bool tooMany = false;
    // An error while listing ends this folder quietly, keeping the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& p = it->path();
      if (p.extension() != ".vbox") continue;
      if (static_cast<int>(files.size()) >= kBoxFilesPerFolderLimit) {
        tooMany = true;
        break;
      }
      files.push_back(p);
    }
    if (tooMany)
      result.problems.push_back({folder, 0,
                                 "в папке больше " + std::to_string(kBoxFilesPerFolderLimit) +
                                     " файлов ящиков: прочитаны не все"});
    std::sort(files.begin(), files.end());
    std::map<std::string, std::vector<std::shared_ptr<TeacherBox>>> here;
    for (const fs::path& file : files) {
      const std::optional<std::string> text = ReadBoxFile(file, result.problems);
      if (!text) continue;
      // A file as it was at an earlier start: loaded and tried then, entering the host only
      // when one of its boxes is called.
      if (const std::string* known = cache ? cache->Find(file, *text) : nullptr) {
        if (auto box = LoadBoxText(*text, file, result.problems, known))
          here[box->Code()].push_back(box);
        continue;
      }
      auto box = LoadBoxText(*text, file, result.problems);
      if (!box) continue;
      // Tried before any student meets it: tasks that fail or a rule that fails on its own tasks.
      BoxCheck check = CheckBox(*box, kDrawnTasksAtLoad);
      // Only failing draws or a rule that draws keep a box out. Other problems, such as a bad
      // output on one task, keep the box but leave `fit` false, so it is not cached.
      if (check.tasksFail || check.ruleDraws) {
        for (BoxProblem& p : check.problems) result.problems.push_back(std::move(p));
        result.problems.push_back({file, 0, "ящик не загружен: он не прошёл проверку"});
        continue;
      }
      // Only a box that passed without a word is kept: a stop on the clock or on the memory of
      // all boxes says nothing about the text alone.
      if (cache && check.fit) cache->Put(file, *text, box->LoadReply());
      here[box->Code()].push_back(box);
    }
    for (auto& [code, boxes] : here) {
      // Two files in one folder with the same code: every file gets one problem for each of the
      // others, and none of them is kept.
      if (boxes.size() > 1) {
        for (const auto& box : boxes)
          for (const auto& other : boxes)
            if (other != box)
              result.problems.push_back({box->File(), 0,
                                         "код " + code + " есть и у " + PathText(other->File()) +
                                             ": оба ящика не загружены"});
        continue;
      }
      if (auto at = taken.find(code); at != taken.end()) {
        result.problems.push_back({boxes[0]->File(), 0,
                                   "код " + code + " уже занят ящиком " + PathText(at->second) +
                                       " (его папка идёт раньше): этот ящик не загружен"});
        continue;
      }
      taken[code] = boxes[0]->File();
      result.boxes.push_back(boxes[0]);
    }
  }
  // Sorted by code across all folders, whatever folder each box came from.
  std::sort(result.boxes.begin(), result.boxes.end(),
            [](const auto& a, const auto& b) { return a->Code() < b->Code(); });
  return result;
}

// This order is the priority used by LoadBoxFolders: class folder first, then the user's own
// folder, then the installed boxes.
std::vector<fs::path> BoxFolders(const std::optional<fs::path>& classFolder,
                                 const fs::path& userDataDir, const fs::path& installedDir) {
  std::vector<fs::path> folders;
  if (classFolder && !classFolder->empty())
    folders.push_back(*classFolder / fs::path(std::u8string(u8"ящики")));
  if (!userDataDir.empty()) folders.push_back(userDataDir / "vornax" / "boxes");
  if (!installedDir.empty()) folders.push_back(installedDir);
  return folders;
}

// The first of the two candidates that is a directory, normalised; empty when neither exists.
fs::path InstalledBoxFolder(const fs::path& programDir) {
  std::error_code ec;
  for (const fs::path& p : {programDir / "boxes", programDir / ".." / "share" / "vornax" / "boxes"})
    if (fs::is_directory(p, ec)) return p.lexically_normal();
  return {};
}

// The list is replaced under the lock, and the runtime registry is updated after it is released.
void InstallTeacherBoxes(const LoadedBoxes& loaded) {
  {
    std::lock_guard lock(Installed().mutex);
    Installed().boxes = loaded.boxes;
  }
  SetRuntimeBoxes({loaded.boxes.begin(), loaded.boxes.end()});
}

// Linear search over the installed list. The returned pointer keeps the box alive after a later
// install.
std::shared_ptr<TeacherBox> FindTeacherBox(const std::string& code) {
  std::lock_guard lock(Installed().mutex);
  for (const auto& box : Installed().boxes)
    if (box->Code() == code) return box;
  return nullptr;
}

// The seed depends only on the code: "11150" seeds 0x5EED0000 + 11150, so every check of a box
// draws the same tasks. `stoul` can rely on the code being five digits, since only a box that
// passed CheckHeading exists. A listed box runs each of its tasks once, and `tasks` is then
// ignored.
BoxCheck CheckBox(TeacherBox& box, int tasks) {
  BoxCheck check;
  check.file = box.File();
  check.code = box.Code();
  // A check draws from a generator of its own, the same for every check of this box, and
  // leaves the caller's draws as they were.
  const uint32_t saved = RandomState();
  SeedRandom(0x5EED0000u + static_cast<uint32_t>(std::stoul(box.Code())));
  const auto until = std::chrono::steady_clock::now() + kCheckDeadline;
  std::set<std::string> seen;
  // Problems are kept once by their formatted text, so a rule failing the same way on every task
  // is reported once.
  auto add = [&](const BoxProblem& p) {
    if (seen.insert(p.Format()).second) check.problems.push_back(p);
  };
  // Stops on any host stop message (these contain «остановлен»), on ten distinct problems, or once
  // the box is out of the session.
  auto stop = [&](const BoxProblem& p) {
    return p.text.find("остановлен") != std::string::npos || seen.size() >= 10 ||
           !box.OutOfSession().empty();
  };
  const std::vector<std::array<std::string, 3>> listed = box.Tasks();
  const int count = box.ListedTasks() ? static_cast<int>(listed.size()) : tasks;
  for (int i = 0; i < count; ++i) {
    // Checked before each task, so one slow call can still run past `until`.
    if (std::chrono::steady_clock::now() > until) {
      add({box.File(), 0,
           "проверка заняла больше " + std::to_string(kCheckDeadline.count() / 1000) +
               " с и остановлена: ящик слишком медленный"});
      break;
    }
    std::array<std::string, 3> in;
    if (box.ListedTasks()) {
      in = listed[i];
    } else {
      BoxTask task = box.DrawTask();
      if (task.problem) {
        check.tasksFail = true;
        add(*task.problem);
        if (stop(*task.problem)) break;
        continue;
      }
      in = task.in;
    }
    const BoxReply reply = box.Call(in);
    ++check.tasksRun;
    if (reply.problem) {
      BoxProblem p = *reply.problem;
      std::string shown;
      for (int k = 0; k < box.Inputs(); ++k) shown += (k ? ", «" : "«") + Cp1251ToUtf8(in[k]) + "»";
      p.text = "на задании " + shown + " " + p.text;
      // A problem with this host wording means the rule drew a random value; LoadBoxFolders then
      // rejects the box.
      check.ruleDraws = check.ruleDraws || p.text.find(kNoDrawsInRule) != std::string::npos;
      add(p);
      if (stop(p)) break;
    }
  }
  // The caller's generator is restored, so a check leaves the program's own sequence of draws
  // unchanged.
  SeedRandom(saved);
  check.fit = check.problems.empty();
  return check;
}

BoxCheck CheckBoxFile(const fs::path& file) {
  BoxCheck check;
  check.file = file;
  // Problems from loading stay in `check`, and a file that does not load is never run.
  if (auto box = LoadBoxFile(file, check.problems)) return CheckBox(*box);
  return check;
}

// One problem per line, each in Format's "file:line: text" form.
std::string FormatCheck(const BoxCheck& check) {
  if (check.fit) return "годен";
  std::string text;
  for (const BoxProblem& p : check.problems) text += (text.empty() ? "" : "\n") + p.Format();
  return text;
}

}  // namespace vornax
