// vornax-box when its input or output fails, and `batch` fed what no caller should send: every
// failure is reported with status 1, every bad line gets one short reply and reading goes on,
// and memory stays bounded whatever the input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vornax::test {
namespace {

using nlohmann::json;

const std::string kExe = VORNAX_BOX_EXE;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the shadow memory alone is larger than any bound we check
#else
constexpr bool kSanitized = false;
#endif

enum class Output {
  Captured,    // a file read back afterwards
  DiskFull,    // /dev/full
  DeadReader,  // a pipe whose reading end is already closed
  Closed,      // no descriptor 1 at all
};

struct Launch {
  std::vector<std::string> args;
  std::string input;                 // written to the tool's standard input
  std::function<void(int fd)> feed;  // or this writes it (for inputs too big to hold)
  const char* input_path = nullptr;  // or this is opened as standard input
  Output output = Output::Captured;
  bool ignore_sigpipe = false;
};

struct Outcome {
  int status = -1;  // the exit status, -1 when killed
  int signal = 0;   // the signal that killed it
  std::string out, err;
  long max_rss_kb = 0;
};

std::string ReadBack(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;  // the tool stopped reading: fine, it may have failed on purpose
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Runs vornax-box as `launch` says and waits for it.
Outcome RunTool(const Launch& launch) {
  signal(SIGPIPE, SIG_IGN);  // a tool that stops reading must not kill the test
  const int out = memfd_create("out", MFD_CLOEXEC), err = memfd_create("err", MFD_CLOEXEC);
  int in[2] = {-1, -1}, dead[2] = {-1, -1};
  if (!launch.input_path && pipe2(in, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
  if (launch.output == Output::DeadReader) {
    if (pipe2(dead, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
    close(dead[0]);
  }
  std::vector<std::string> args = launch.args;
  args.insert(args.begin(), kExe);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, launch.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    const int in_fd = launch.input_path ? open(launch.input_path, O_RDONLY) : in[0];
    dup2(in_fd, 0);
    switch (launch.output) {
      case Output::Captured:
        dup2(out, 1);
        break;
      case Output::DiskFull:
        dup2(open("/dev/full", O_WRONLY), 1);
        break;
      case Output::DeadReader:
        dup2(dead[1], 1);
        break;
      case Output::Closed:
        close(1);
        break;
    }
    dup2(err, 2);
    execv(kExe.c_str(), argv.data());
    _exit(127);
  }
  if (dead[1] >= 0) close(dead[1]);
  std::thread writer;
  if (!launch.input_path) {
    close(in[0]);
    writer = std::thread([&launch, fd = in[1]] {
      if (launch.feed)
        launch.feed(fd);
      else
        WriteAll(fd, launch.input.data(), launch.input.size());
      close(fd);
    });
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (writer.joinable()) writer.join();
  Outcome o;
  if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  o.out = ReadBack(out);
  o.err = ReadBack(err);
  o.max_rss_kb = usage.ru_maxrss;
  close(out);
  close(err);
  return o;
}

Outcome RunBatch(const std::string& input) {
  Launch launch;
  launch.args = {"batch"};
  launch.input = input;
  return RunTool(launch);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string kRequest = R"({"op":"rule","name":"DoAlg11107","in":["кот"]})";
const std::string kReply =
    R"({"ne_int":[false,false,false],"nmog_out":[false,false],"out":["тко",""]})";

TEST(ToolIo, EveryCommandFailsWithStatus1WhenItsOutputOrInputFails) {
  struct Case {
    std::vector<std::string> args;
    Output output;
    const char* input_path;
    std::string err;
  };
  const std::string full = "vornax-box: cannot write standard output: No space left on device\n";
  const std::string broken = "vornax-box: cannot write standard output: Broken pipe\n";
  const std::string closed = "vornax-box: cannot write standard output: Bad file descriptor\n";
  const std::vector<std::vector<std::string>> commands = {{"list"},
                                                          {"run", "11107", "кот"},
                                                          {"task", "11101", "--count", "3"},
                                                          {"check", "11316", "п", "5x"},
                                                          {"batch"},
                                                          {"describe", "--all"},
                                                          {"--help"},
                                                          {"run", "--help"},
                                                          {"--version"}};
  std::vector<Case> cases;
  for (const auto& c : commands) {
    cases.push_back({c, Output::DiskFull, nullptr, full});
    cases.push_back({c, Output::DeadReader, nullptr, broken});
    cases.push_back({c, Output::Closed, nullptr, closed});
  }
  cases.push_back({{"batch"},
                   Output::Captured,
                   "/",
                   "vornax-box: cannot read standard input: Is a directory\n"});
  for (const Case& c : cases) {
    Launch launch;
    launch.args = c.args;
    launch.input = kRequest + "\n";
    launch.input_path = c.input_path;
    launch.output = c.output;
    launch.ignore_sigpipe = true;
    const Outcome o = RunTool(launch);
    const std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "") + " output " +
                             std::to_string(static_cast<int>(c.output));
    EXPECT_EQ(o.status, 1) << what;
    EXPECT_EQ(o.err, c.err) << what;
  }
}

TEST(ToolIo, AReaderGoingAwayStillEndsTheToolWithSigpipe) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"task", "11101", "--count", "100000"}, {"list"}, {"batch"}}) {
    Launch launch;
    launch.args = args;
    launch.input = kRequest + "\n";
    launch.output = Output::DeadReader;
    const Outcome o = RunTool(launch);
    EXPECT_EQ(o.signal, SIGPIPE) << args[0];
    EXPECT_EQ(o.err, "") << args[0];
  }
}

// A caller that sends one request and waits must get its reply before it sends the next, also
// when it hands over its pipe in non-blocking mode (the tool then waits for input, not fails).
TEST(ToolIo, BatchAnswersEachRequestBeforeTheNextArrives) {
  for (const bool nonblocking : {false, true}) {
    SCOPED_TRACE(nonblocking ? "non-blocking input" : "blocking input");
    int to[2], from[2];
    ASSERT_EQ(pipe2(to, O_CLOEXEC | (nonblocking ? O_NONBLOCK : 0)), 0);
    ASSERT_EQ(pipe2(from, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(to[0], 0);
      dup2(from[1], 1);
      execl(kExe.c_str(), kExe.c_str(), "batch", nullptr);
      _exit(127);
    }
    close(to[0]);
    close(from[1]);
    for (int i = 0; i < 3; ++i) {
      if (nonblocking) usleep(100000);  // the tool finds its input empty and has to wait
      const std::string line = kRequest + "\n";
      ASSERT_TRUE(WriteAll(to[1], line.data(), line.size()));
      std::string reply;
      while (reply.find('\n') == std::string::npos) {
        pollfd p{from[0], POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 20000), 1) << "no reply to request " << i;
        char buf[256];
        const ssize_t n = read(from[0], buf, sizeof buf);
        ASSERT_GT(n, 0) << "no reply to request " << i;
        reply.append(buf, static_cast<size_t>(n));
      }
      EXPECT_EQ(reply, kReply + "\n");
    }
    close(to[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(from[0]);
  }
}

// {"op":"seed",...} padded with a string field to exactly `bytes` bytes.
std::string SeedRequestOfSize(size_t bytes) {
  const std::string head = R"({"op":"seed","seed":1,"pad":")", tail = R"("})";
  return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

// Each bad line is followed by a good request: one reply per line, and the good one answered.
TEST(ToolIo, BatchAnswersEveryHostileLineShortlyAndReadsOn) {
  const std::string ok = R"({"ok":true})";
  const std::string seed = R"({"op":"seed","seed":1)";
  struct Case {
    std::string name, line;
    std::string reply;  // the exact reply, or a piece of the error it must hold
    bool exact;
  };
  const std::string nested64 =
      seed + R"(,"x":)" + std::string(63, '[') + std::string(63, ']') + "}";
  const std::string nested65 =
      seed + R"(,"x":)" + std::string(64, '[') + std::string(64, ']') + "}";
  const std::vector<Case> cases = {
      {"a line of exactly 1 MiB", SeedRequestOfSize(1 << 20), ok, true},
      {"1 MiB and its CR", SeedRequestOfSize(1 << 20) + "\r", ok, true},
      {"one byte over 1 MiB", SeedRequestOfSize((1 << 20) + 1), "line longer than 1048576 bytes",
       false},
      {"3 MiB of nothing", std::string(3 << 20, ' '), "line longer than 1048576 bytes", false},
      {"nesting of 64 levels", nested64, ok, true},
      {"nesting of 65 levels", nested65, "nested deeper than 64 levels", false},
      {"brackets inside a string", seed + R"(,"x":")" + std::string(100, '[') + "\"}", ok, true},
      {"an escaped quote", seed + R"(,"x":"\")" + std::string(70, '[') + "\"}", ok, true},
      {"a NUL byte after the request", seed + "}" + std::string(1, '\0') + "garbage", "NUL byte",
       false},
      {"a NUL byte inside a string", seed + R"(,"x":"a)" + std::string(1, '\0') + "\"}", "NUL byte",
       false},
      {"an unclosed string", R"({"op":")" + std::string(500000, 'q'), "missing closing quote",
       false},
      {"an unknown op", R"({"op":")" + std::string(500, 'z') + "\"}", "unknown op", false},
      {"a huge number", seed + R"(,"x":1e)" + std::string(500000, '9') + "}", "number overflow",
       false},
      {"an empty line", "", "bad JSON", false},
  };
  std::string input;
  for (const Case& c : cases) input += c.line + "\n" + kRequest + "\n";
  const Outcome o = RunBatch(input);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  const std::vector<std::string> replies = Lines(o.out);
  ASSERT_EQ(replies.size(), 2 * cases.size()) << o.out.substr(0, 2000);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string& reply = replies[2 * i];
    if (c.exact) {
      EXPECT_EQ(reply, c.reply) << c.name;
    } else {
      const json r = json::parse(reply, nullptr, false);
      ASSERT_TRUE(r.is_object() && r.contains("error")) << c.name << ": " << reply;
      EXPECT_NE(reply.find(c.reply), std::string::npos) << c.name << ": " << reply;
      // The error names its cause and quotes at most 80 characters of the request.
      EXPECT_LT(reply.size(), 300u) << c.name << ": " << reply;
    }
    EXPECT_EQ(replies[2 * i + 1], kReply) << "after " << c.name;
  }
}

TEST(ToolIo, BatchQuotesAtMost80CharactersOfWhatItRefuses) {
  const std::string op(200, 'z');
  const Outcome o = RunBatch(R"({"op":")" + op + "\"}\n" + R"({"op":")" + std::string(90, 'y') +
                             "я\"}\n" + R"({"op":"short"})" + "\n");
  const std::vector<std::string> replies = Lines(o.out);
  ASSERT_EQ(replies.size(), 3u) << o.out;
  EXPECT_EQ(json::parse(replies[0])["error"], "unknown op \"" + std::string(80, 'z') + "…\"");
  EXPECT_EQ(json::parse(replies[1])["error"], "unknown op \"" + std::string(80, 'y') + "…\"");
  EXPECT_EQ(json::parse(replies[2])["error"], "unknown op \"short\"");
}

// The largest inputs: a line that never ends, a line that opens ten million arrays, and the
// 1 MiB request that builds the most objects. One reply each; memory stays under 64 MB.
TEST(ToolIo, BatchMemoryStaysBoundedWhateverItIsFed) {
  const std::string many_objects = [] {
    std::string s = R"({"op":"seed","seed":1,"x":[{})";
    while (s.size() + 5 <= (1u << 20)) s += ",{}";
    return s + "]}";
  }();
  struct Case {
    std::string name;
    std::function<void(int)> feed;
    std::string reply;
  };
  const auto repeat = [](char c, size_t count, const char* end) {
    return [c, count, end](int fd) {
      const std::string block(1 << 20, c);
      for (size_t left = count; left > 0;) {
        const size_t n = std::min(left, block.size());
        if (!WriteAll(fd, block.data(), n)) return;
        left -= n;
      }
      WriteAll(fd, end, std::strlen(end));
    };
  };
  const std::vector<Case> cases = {
      {"100 MB without a newline", repeat('a', 100'000'000, ""), "line longer than"},
      {"10 MB of [", repeat('[', 10'000'000, "\n"), "line longer than"},
      {"1 MiB of empty objects",
       [&](int fd) {
         WriteAll(fd, many_objects.data(), many_objects.size());
         WriteAll(fd, "\n", 1);
       },
       R"({"ok":true})"},
  };
  for (const Case& c : cases) {
    Launch launch;
    launch.args = {"batch"};
    launch.feed = c.feed;
    const Outcome o = RunTool(launch);
    EXPECT_EQ(o.status, 0) << c.name;
    const std::vector<std::string> replies = Lines(o.out);
    ASSERT_EQ(replies.size(), 1u) << c.name;
    EXPECT_NE(replies[0].find(c.reply), std::string::npos) << c.name << ": " << replies[0];
    if (!kSanitized) {
      EXPECT_LT(o.max_rss_kb, 64 * 1024) << c.name;
    }
  }
}

}  // namespace
}  // namespace vornax::test
