// The class on a real SMB share: a Samba server on the loopback address mounted three times
// through smbnetfs, two students' programs on two mounts and the teacher's view through the
// third. The server hangs (SIGSTOP) or dies (SIGKILL) in the middle of the lesson; students'
// programs are closed or killed while it hangs. Every attempt made reaches the share exactly
// once, and the local work never waits for it. The figures measured are printed.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>

#include "classroom/class_courier.h"
#include "samba_share.h"
#include "workbench/journal.h"

namespace vornax::test {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// One student's program (share_student_driver), talked to line by line.
class Student {
 public:
  Student(const fs::path& journals, const fs::path& share, const fs::path& aside,
          const std::string& klass, const std::string& name) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(SHARE_STUDENT_DRIVER, SHARE_STUDENT_DRIVER, journals.c_str(), share.c_str(),
            aside.c_str(), klass.c_str(), name.c_str(), nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Student() {
    Reap();
    close(to_);
    close(from_);
  }
  // Sends `command` and waits for its one-line answer; empty when none came in time.
  std::string Ask(const std::string& command, std::chrono::milliseconds limit) {
    const std::string line = command + "\n";
    if (write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    const auto end = Clock::now() + limit;
    std::string got;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return {};
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char c = 0;
      if (read(from_, &c, 1) != 1) return {};
      if (c == '\n') return got;
      got += c;
    }
  }
  // An attempt: the attempts made so far once the journal holds it, 0 when no answer came.
  int Attempt(const std::string& input, double* seconds = nullptr) {
    const auto start = Clock::now();
    const std::string answer = Ask("a " + input, std::chrono::seconds(10));
    if (seconds) *seconds = Seconds(start);
    int n = 0;
    std::size_t bytes = 0;
    return std::sscanf(answer.c_str(), "ok %d %zu", &n, &bytes) == 2 ? n : 0;
  }
  // SIGKILL. A process with a request in a hung FUSE mount goes only when that request ends:
  // Reap() waits for it.
  void Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
  }
  void Reap() {
    Kill();
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // "x": the program ends; how long until it has kept everything and let its windows go
  // (-1: no answer in 10 s). A thread of it still waiting in a hung FUSE request keeps the
  // process itself until that request ends (the kernel's rule): Reap() waits for that.
  double Close() {
    const auto start = Clock::now();
    return Ask("x", std::chrono::seconds(10)) == "bye" ? Seconds(start) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

// "Попытка: " in Windows-1251: one per attempt in a protocol file.
const std::string kAttemptMark = "\xCF\xEE\xEF\xFB\xF2\xEA\xE0: ";

int AttemptsIn(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  int n = 0;
  for (std::size_t at = 0; (at = text.find(kAttemptMark, at)) != std::string::npos; ++at) ++n;
  return n;
}

// Testing attempts per session ("11101", "11101 (2)", …) in a student's folder.
std::map<std::string, int> Sessions(const fs::path& studentDir) {
  std::map<std::string, int> found;
  std::error_code ec;
  for (fs::directory_iterator it(studentDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".tes")
      found[it->path().stem().string()] = AttemptsIn(it->path());
  return found;
}

int FilesUnder(const fs::path& dir) {
  int n = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    n += it->is_regular_file();
  return n;
}

class ShareTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    share_ = new SambaShare;
    why_ = share_->Start(3);
  }
  static void TearDownTestSuite() {
    delete share_;
    share_ = nullptr;
  }
  void SetUp() override {
    if (!why_.empty()) GTEST_SKIP() << "no SMB share here: " << why_;
    local_ =
        share_->Root() /
        ("local-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(local_ / "journals");
    fs::create_directories(local_ / "aside");
  }
  // Delivers what closed and killed programs left on this computer, as the next start does:
  // the journals recovered, then everything set aside swept into the share through mount `n`.
  // Seconds until the share took all of it (-1: not within 60 s).
  double NextStart(int n) {
    const auto start = Clock::now();
    RecoverJournals(local_ / "journals", local_ / "aside");
    DiskWriter writer;
    ClassCourier courier(writer, share_->Mount(n) / "7б", share_->Mount(n) / "7б" / "учитель",
                         local_ / "aside-of-next", nullptr, LessonCodeForm,
                         std::chrono::milliseconds(200));
    courier.DeliverSetAside(local_ / "aside");
    const bool done =
        Waited([&] { return !courier.Pending() && FilesUnder(local_ / "aside") == 0; },
               std::chrono::seconds(60));
    return done ? Seconds(start) : -1;
  }

  static SambaShare* share_;
  static std::string why_;
  fs::path local_;
};
SambaShare* ShareTest::share_ = nullptr;
std::string ShareTest::why_;

TEST_F(ShareTest, TwoStudentsOnTwoMountsArriveOnTheThirdAndNothingIsOverwritten) {
  // One name in two spellings: one folder on the server, two sessions side by side.
  Student a(local_ / "journals", share_->Mount(0), local_ / "aside", "7б", "Иванов Пётр");
  Student b(local_ / "journals", share_->Mount(1), local_ / "aside", "7б", "иванов пётр");
  const fs::path seen = share_->Mount(2) / "7б" / "Иванов Пётр";
  double worst = 0;
  const char* inputs[2][3] = {{"1", "22", "333"}, {"4444", "55555", "666666"}};
  for (int k = 0; k < 3; ++k)
    for (int who = 0; who < 2; ++who) {
      Student& s = who == 0 ? a : b;
      const auto start = Clock::now();
      ASSERT_EQ(s.Attempt(inputs[who][k]), k + 1);
      // On the teacher's mount: a session of this student with k + 1 attempts.
      ASSERT_TRUE(Waited(
          [&] {
            int with = 0;
            for (const auto& [stem, n] : Sessions(seen)) with += n == k + 1;
            return with >= (who == 0 ? 1 : 2);
          },
          std::chrono::seconds(20)))
          << "attempt " << k + 1 << " of student " << who;
      worst = std::max(worst, Seconds(start));
    }
  std::printf("[ figures ] attempt -> file on the other mount: at most %.2f s\n", worst);
  EXPECT_LT(worst, 10.0);
  EXPECT_EQ(Sessions(share_->Served() / "7б" / "Иванов Пётр"),
            (std::map<std::string, int>{{"11101", 3}, {"11101 (2)", 3}}));
  EXPECT_EQ(std::distance(fs::directory_iterator(share_->Served() / "7б"), {}), 1);
}

TEST_F(ShareTest, AHungServerCostsNoAttemptAndEverythingArrivesOnce) {
  // Before the outage: two students' sessions are on the share already.
  Student c(local_ / "journals", share_->Mount(0), local_ / "aside", "7б", "Сидорова Анна");
  Student e(local_ / "journals", share_->Mount(1), local_ / "aside", "7б", "Егоров Егор");
  for (Student* s : {&c, &e})
    for (const char* in : {"1", "22"}) ASSERT_GT(s->Attempt(in), 0);
  const fs::path served = share_->Served() / "7б";
  ASSERT_TRUE(Waited(
      [&] {
        return Sessions(served / "Сидорова Анна") == std::map<std::string, int>{{"11101", 2}} &&
               Sessions(served / "Егоров Егор") == std::map<std::string, int>{{"11101", 2}};
      },
      std::chrono::seconds(20)));

  share_->Stop();  // the server hangs
  const auto outage = Clock::now();
  double slowest = 0;
  for (const char* in : {"333", "4444", "55555"}) {
    double took = 0;
    EXPECT_GT(c.Attempt(in, &took), 0);
    slowest = std::max(slowest, took);
    EXPECT_GT(e.Attempt(in, &took), 0);
    slowest = std::max(slowest, took);
  }
  // Ten programs started while it hangs, each killed at a moment of its own.
  std::mt19937 random(35);
  std::map<int, int> acknowledged;  // program → attempts it reported journalled
  std::vector<std::unique_ptr<Student>> killed;
  for (int k = 0; k < 10; ++k) {
    killed.push_back(std::make_unique<Student>(local_ / "journals", share_->Mount(1),
                                               local_ / "aside", "7б",
                                               "Петров " + std::to_string(k + 1)));
    const int attempts = 1 + static_cast<int>(random() % 3);
    for (int n = 0; n < attempts; ++n) {
      double took = 0;
      acknowledged[k] =
          killed.back()->Attempt(std::string(static_cast<std::size_t>(n + 1), '7'), &took);
      slowest = std::max(slowest, took);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 200));
    killed.back()->Kill();
  }
  e.Kill();  // killed too, with its session placed on the share before the outage
  const double close = c.Close();
  std::printf("[ figures ] attempt journalled during the hang: at most %.3f s\n", slowest);
  std::printf("[ figures ] close during the hang: %.3f s\n", close);
  EXPECT_LT(slowest, 1.0);
  EXPECT_GE(close, 0.0);
  EXPECT_LT(close, 1.0);
  // VORNAX_SHARE_OUTAGE_SECONDS=25 keeps the server stopped that long, past the point where
  // smbnetfs gives a hung request up (about 20 s), to measure a long outage by hand.
  if (const char* longer = std::getenv("VORNAX_SHARE_OUTAGE_SECONDS"))
    while (Seconds(outage) < std::atof(longer))
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::printf("[ figures ] the server hung for %.1f s\n", Seconds(outage));

  share_->Continue();
  for (auto& d : killed) d->Reap();
  e.Reap();
  c.Reap();
  const double delivered = NextStart(2);
  std::printf("[ figures ] outage over -> everything delivered: %.2f s\n", delivered);
  EXPECT_GE(delivered, 0.0);
  // Exactly the attempts made, each once: the sessions placed before the outage in their own
  // files, each killed program's in one.
  EXPECT_EQ(Sessions(served / "Сидорова Анна"), (std::map<std::string, int>{{"11101", 5}}));
  EXPECT_EQ(Sessions(served / "Егоров Егор"), (std::map<std::string, int>{{"11101", 5}}));
  for (const auto& [k, n] : acknowledged)
    EXPECT_EQ(Sessions(served / ("Петров " + std::to_string(k + 1))),
              (std::map<std::string, int>{{"11101", n}}))
        << "program " << k + 1;
}

TEST_F(ShareTest, AKilledServerLosesNothingAndTheSessionKeepsItsFile) {
  Student f(local_ / "journals", share_->Mount(0), local_ / "aside", "8а", "Фёдоров Фёдор");
  ASSERT_GT(f.Attempt("1"), 0);
  const fs::path served = share_->Served() / "8а" / "Фёдоров Фёдор";
  ASSERT_TRUE(Waited(
      [&] {
        return Sessions(served) == std::map<std::string, int>{{"11101", 1}};
      },
      std::chrono::seconds(20)));
  share_->KillServer();
  EXPECT_GT(f.Attempt("22"), 0);
  EXPECT_GT(f.Attempt("333"), 0);
  EXPECT_EQ(f.Ask("q", std::chrono::seconds(5)), "left");  // kept here, the journal let go
  ASSERT_TRUE(share_->StartServer());
  // The same program delivers when the server is back, into the session's own file.
  EXPECT_TRUE(Waited(
      [&] {
        return Sessions(served) == std::map<std::string, int>{{"11101", 3}};
      },
      std::chrono::seconds(60)));
  // Its copy here goes once the share has all of it.
  EXPECT_TRUE(Waited([&] { return FilesUnder(local_ / "aside") == 0; }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace vornax::test
