// The channel's thread: commands answered in order, malformed lines refused without reaching
// the window system, several clients at once, and a clean stop.
#include "control/channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <future>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <variant>
#include <vector>

#include "control/client.h"
#include "testing/gate.h"
#include "testing/temp_folder.h"

namespace pm::control {
namespace {

// An executor that notes what reaches it and answers with the command's name.
class RecordingExecutor {
 public:
  Executor executor() {
    return [this](const Command& command) {
      std::lock_guard lock(m_mutex);
      static const char* const kNames[] = {"tree",    "boxes", "panels", "shot",
                                           "pointer", "key",   "type",   "wait-idle"};
      static_assert(std::size(kNames) == std::variant_size_v<Command>, "a name for every command");
      m_seen += std::string(kNames[command.index()]) + ";";
      if (std::holds_alternative<ShotCommand>(command)) {
        return Reply{{}, "cannot write " + std::get<ShotCommand>(command).path};
      }
      return Reply{std::string(kNames[command.index()]) + " done\n", {}};
    };
  }
  std::string seen() {
    std::lock_guard lock(m_mutex);
    return m_seen;
  }

 private:
  std::mutex m_mutex;
  std::string m_seen;
};

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    m_channel = Channel::start(m_folder / "ctl", m_recorder.executor(), why);
    ASSERT_NE(m_channel, nullptr) << why;
  }

  std::string ask(std::string_view lines) {
    std::string why;
    const std::optional<std::string> answer = exchange(m_channel->path(), lines, why);
    EXPECT_TRUE(answer.has_value()) << why;
    return answer.value_or("");
  }

  // A client that connects and leaves the exchange to the test; -1 when it cannot connect.
  int connectSilently() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_channel->path().c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  testing::TempFolder m_folder;
  RecordingExecutor m_recorder;
  std::unique_ptr<Channel> m_channel;
};

TEST_F(ChannelTest, AnswersEachLineInOrderEndingInOkOrError) {
  EXPECT_EQ(ask("tree\n"), "tree done\nok\n");
  EXPECT_EQ(ask("move 1 2\nshot /x/y.png\nboxes\n"),
            "pointer done\nok\nerror: cannot write /x/y.png\nboxes done\nok\n");
  EXPECT_EQ(m_recorder.seen(), "tree;pointer;shot;boxes;");
}

TEST_F(ChannelTest, MalformedLinesAreRefusedAndNeverCarriedOut) {
  const std::string answer = ask("frob\nclick 1\nkey Hyper+Q\n\nshot rel.png\n" +
                                 std::string(kMaxLineLength + 10, 'q') + "\ntype \x1b\n");
  EXPECT_EQ(answer,
            "error: unknown command \"frob\"\n"
            "error: click: expected two whole numbers X Y, each from -1000000 to 1000000\n"
            "error: key: unknown key \"Hyper+Q\"\n"
            "error: empty command\n"
            "error: shot: needs an absolute file path\n"
            "error: line too long\n"
            "error: control character in line\n");
  EXPECT_EQ(m_recorder.seen(), "");
  EXPECT_FALSE(answerSucceeded(answer));
}

TEST_F(ChannelTest, TakesAnUnterminatedLastLine) {
  EXPECT_EQ(ask("type a\nwait-idle"), "type done\nok\nwait-idle done\nok\n");
  EXPECT_TRUE(answerSucceeded("wait-idle done\nok\n"));
}

TEST_F(ChannelTest, ServesOneClientWhileAnotherSaysNothing) {
  const int idle = connectSilently();
  ASSERT_GE(idle, 0);
  ASSERT_EQ(::send(idle, "tr", 2, 0), 2);
  EXPECT_EQ(ask("boxes\n"), "boxes done\nok\n");
  ::close(idle);
}

TEST_F(ChannelTest, StoppingClosesClientsAndRemovesTheSocket) {
  const int waiting = connectSilently();
  ASSERT_GE(waiting, 0);
  // A full answer proves the thread has taken the waiting client in before it is stopped.
  EXPECT_EQ(ask("tree\n"), "tree done\nok\n");
  const std::string path = m_channel->path();
  m_channel.reset();
  char byte = 0;
  EXPECT_EQ(::recv(waiting, &byte, 1, 0), 0);
  ::close(waiting);
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
  std::string why;
  EXPECT_FALSE(exchange(path, "tree\n", why).has_value());
  EXPECT_FALSE(why.empty());
}

TEST(ChannelStart, ServesAPathLongerThanASocketAddressHolds) {
  testing::TempFolder folder;
  std::string deep = folder.path();
  for (int i = 0; i < 5; ++i) {
    deep += "/" + std::string(30, static_cast<char>('k' + i));
  }
  ASSERT_TRUE(std::filesystem::create_directories(deep));
  std::filesystem::permissions(deep, std::filesystem::perms::owner_all);
  std::string why;
  auto channel = Channel::start(
      deep + "/ctl", [](const Command&) { return Reply{}; }, why);
  ASSERT_NE(channel, nullptr) << why;
  const auto answer = exchange(deep + "/ctl", "tree\n", why);
  ASSERT_TRUE(answer.has_value()) << why;
  EXPECT_EQ(*answer, "ok\n");
}

TEST(ChannelStart, ACommandThatFailsAnswersAndTheChannelGoesOn) {
  testing::TempFolder folder;
  std::string why;
  auto channel = Channel::start(
      folder / "ctl",
      [](const Command& command) -> Reply {
        if (std::holds_alternative<TreeCommand>(command)) {
          throw std::runtime_error("out of memory");
        }
        return Reply{};
      },
      why);
  ASSERT_NE(channel, nullptr) << why;
  const auto answer = exchange(channel->path(), "tree\nboxes\n", why);
  ASSERT_TRUE(answer.has_value()) << why;
  EXPECT_EQ(*answer, "error: failed: out of memory\nok\n");
}

TEST(ChannelStart, RefusesAnUnsafeFolder) {
  testing::TempFolder folder;
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  std::string why;
  EXPECT_EQ(Channel::start(folder / "ctl", nullptr, why), nullptr);
  EXPECT_FALSE(why.empty());
}

TEST(ChannelStart, DoesNothingWithoutPmControl) {
  ::unsetenv("PM_CONTROL");
  std::string why;
  EXPECT_TRUE(startFromEnvironment(why));
  EXPECT_TRUE(why.empty());
}

// Asks on a thread of its own and gives the answer, or nothing when none came within a few
// seconds; release then lets go whatever holds the channel, so that the test fails instead of
// hanging.
template <typename Release>
std::optional<std::string> askWithin(const std::string& path, const std::string& lines, Release release) {
  auto asking = std::async(std::launch::async, [&path, &lines] {
    std::string why;
    return exchange(path, lines, why);
  });
  if (asking.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    release();
    asking.wait();
    return std::nullopt;
  }
  return asking.get();
}

// Sixteen clients that never send, or send without reading, do not keep another one out: the
// one that did nothing longest makes room at once.
TEST_F(ChannelTest, IdleAndNonReadingClientsDoNotLockOthersOut) {
  std::vector<int> idle;
  const std::string commands = [] {
    std::string lines;
    for (int i = 0; i < 50000; ++i) {
      lines += "tree\n";
    }
    return lines;
  }();
  for (std::size_t i = 0; i < kMaxClients; ++i) {
    const int fd = connectSilently();
    ASSERT_GE(fd, 0);
    if (i % 2 == 1) {
      // Sends more commands than the answers' socket buffer holds, and never reads.
      ::send(fd, commands.data(), commands.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    idle.push_back(fd);
  }
  auto closeIdle = [&idle] {
    for (int& fd : idle) {
      ::close(fd);
      fd = -1;
    }
  };
  for (int round = 0; round < 3; ++round) {
    const std::optional<std::string> answer = askWithin(m_channel->path(), "boxes\n", closeIdle);
    ASSERT_TRUE(answer.has_value()) << "locked out by idle clients";
    EXPECT_EQ(*answer, "boxes done\nok\n");
  }
  closeIdle();
}

// A client that does nothing for the idle limit is dropped: its connection ends.
TEST(ChannelStart, ClientsThatDoNothingAreDropped) {
  testing::TempFolder folder;
  std::string why;
  auto channel = Channel::start(
      folder / "ctl", [](const Command&) { return Reply{}; }, why, std::chrono::milliseconds(100));
  ASSERT_NE(channel, nullptr) << why;
  for (const char* sent : {"", "tr", "tree\n"}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, channel->path().c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(fd, sent, std::strlen(sent), 0), static_cast<ssize_t>(std::strlen(sent)));
    // Without the drop the read below would wait for ever; a generous timeout makes that a
    // failure.
    const timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string got;
    char buffer[64];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
      got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(n, 0) << "\"" << sent << "\": the connection was not dropped";
    EXPECT_EQ(got, std::strlen(sent) == 5 ? "ok\n" : "") << sent;
    ::close(fd);
  }
}

// A command that waits (here for the test to let it go) holds up only its own client.
TEST(ChannelStart, AWaitingCommandDoesNotDelayOtherClients) {
  testing::TempFolder folder;
  testing::Gate released;
  std::string why;
  auto channel = Channel::start(
      folder / "ctl",
      [&](const Command& command) -> Reply {
        if (std::holds_alternative<WaitIdleCommand>(command)) {
          released.wait();
          return Reply{"waited\n", {}};
        }
        return Reply{"at once\n", {}};
      },
      why);
  ASSERT_NE(channel, nullptr) << why;
  auto release = [&] { released.open(); };
  auto waiting = std::async(std::launch::async, [&] {
    std::string whyNot;
    return exchange(channel->path(), "wait-idle\n", whyNot);
  });
  for (const char* line : {"boxes\n", "tree\n", "click 1 1\n"}) {
    const std::optional<std::string> answer = askWithin(channel->path(), line, release);
    ASSERT_TRUE(answer.has_value()) << line << " waited behind another client's command";
    EXPECT_EQ(*answer, "at once\nok\n");
  }
  release();
  EXPECT_EQ(waiting.get().value_or(""), "waited\nok\n");
}

// A command may end the program. Its answer is owed from the moment it starts, and the
// program's end waits for it: the channel goes only once the client has its answer.
TEST(ChannelStart, TheProgramsEndWaitsForTheAnswerToTheCommandThatEndsIt) {
  testing::TempFolder folder;
  testing::Gate acting;
  testing::Gate released;
  std::string why;
  std::unique_ptr<Channel> channel = Channel::start(
      folder / "ctl",
      [&](const Command&) {
        acting.open();
        released.wait();
        return Reply{};
      },
      why);
  ASSERT_NE(channel, nullptr) << why;
  EXPECT_TRUE(channel->sendOwedAnswers(std::chrono::milliseconds(0))) << "nothing asked yet";
  auto asking = std::async(std::launch::async, [&] {
    std::string whyNot;
    return exchange(folder / "ctl", "key Alt+F4\n", whyNot);
  });
  if (!acting.waitFor(std::chrono::seconds(10))) {
    released.open();
    FAIL() << "the key never reached the executor";
  }
  EXPECT_FALSE(channel->sendOwedAnswers(std::chrono::milliseconds(0))) << "the key is being carried out";
  // The program ends while the key still takes effect, as a program that the key closes does.
  auto ending = std::async(std::launch::async, [&] {
    const bool sent = channel->sendOwedAnswers(std::chrono::seconds(10));
    channel.reset();
    return sent;
  });
  released.open();
  EXPECT_TRUE(ending.get());
  EXPECT_EQ(asking.get().value_or("(no answer)"), "ok\n");
}

}  // namespace
}  // namespace pm::control
