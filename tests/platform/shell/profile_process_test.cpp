// Profiles shared between processes: concurrent writers of different keys all keep theirs, and
// a writer killed at any moment of a save leaves the old file or the new one, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pm/shell.h"
#include "profile_test_dir.h"
#include "shell/profile_text.h"

namespace {

using profile_test::ProfileDir;

// A pipe whose ends close with it.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fd), 0); }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (fd[0] >= 0) ::close(fd[0]);
    fd[0] = -1;
  }
  void closeWrite() {
    if (fd[1] >= 0) ::close(fd[1]);
    fd[1] = -1;
  }
  void signal() const {
    const char byte = 1;
    (void)!::write(fd[1], &byte, 1);
  }
  // Reads up to count bytes; fewer only at end of file.
  std::size_t await(std::size_t count) const {
    std::size_t got = 0;
    char buffer[64];
    while (got < count) {
      const ssize_t n = ::read(fd[0], buffer, std::min(sizeof buffer, count - got));
      if (n <= 0) {
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    return got;
  }
};

int exitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every process opens the profile before any of them saves, so each handle's snapshot lacks
// the keys of the others; the merge at close must keep them all.
TEST(ProfileProcesses, WritersOfDifferentKeysAllKeepTheirs) {
  ProfileDir dir;
  dir.write("shared.ini", "[APP]\nold=\"kept\"\n");
  constexpr int kChildren = 6;
  Pipe ready;
  Pipe go;
  std::vector<pid_t> children;
  for (int i = 0; i < kChildren; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      go.closeWrite();
      const HINI hini = PrfOpenProfile(1, "shared.ini");
      const std::string key = "child" + std::to_string(i);
      const bool wrote = hini != NULLHANDLE && PrfWriteProfileString(hini, "APP", key.c_str(), key.c_str());
      ready.signal();
      go.await(1);  // end of file when the parent lets everyone go
      const bool closed = PrfCloseProfile(hini);
      ::_exit(wrote && closed ? 0 : 1);
    }
    children.push_back(pid);
  }
  const HINI mine = PrfOpenProfile(1, "shared.ini");
  ASSERT_TRUE(PrfWriteProfileString(mine, "APP", "parent", "parent"));
  ASSERT_EQ(ready.await(kChildren), static_cast<std::size_t>(kChildren));
  go.closeWrite();
  ASSERT_TRUE(PrfCloseProfile(mine));
  for (pid_t pid : children) {
    EXPECT_EQ(exitStatus(pid), 0);
  }

  const auto data = pm::shell::parseProfileText(dir.read("shared.ini"));
  ASSERT_TRUE(data);
  for (int i = 0; i < kChildren; ++i) {
    EXPECT_NE(data->find("APP", "child" + std::to_string(i)), nullptr) << i;
  }
  EXPECT_NE(data->find("APP", "parent"), nullptr);
  EXPECT_NE(data->find("APP", "old"), nullptr);
}

constexpr int kKeys = 16;

std::string generationValue(long generation) {
  std::string value = "g" + std::to_string(generation) + ":";
  value.resize(4096, static_cast<char>('a' + generation % 26));
  return value;
}

// The generation every key of the file holds, or -1 when the file is torn or mixed.
long fileGeneration(const std::string& text) {
  const auto data = pm::shell::parseProfileText(text);
  if (!data || !data->findApp("APP") || data->findApp("APP")->size() != kKeys) {
    return -1;
  }
  const pm::shell::ProfileValue* first = data->find("APP", "k0");
  const long generation = std::stol(first->bytes.substr(1));
  for (int k = 0; k < kKeys; ++k) {
    const pm::shell::ProfileValue* value = data->find("APP", "k" + std::to_string(k));
    if (!value || value->bytes != generationValue(generation) + '\0') {
      return -1;
    }
  }
  return generation;
}

[[noreturn]] void saveForever(long generation, const Pipe& progress) {
  for (;; ++generation) {
    const HINI hini = PrfOpenProfile(1, "killed.ini");
    for (int k = 0; k < kKeys; ++k) {
      PrfWriteProfileString(hini, "APP", ("k" + std::to_string(k)).c_str(),
                            generationValue(generation).c_str());
    }
    if (!PrfCloseProfile(hini)) {
      ::_exit(1);
    }
    progress.signal();
  }
}

// The writer is killed after a varying number of finished saves, so the kill falls into
// different moments of the next one: writing the temporary file, syncing, renaming.
TEST(ProfileProcesses, WriterKilledDuringASaveLeavesTheOldOrTheNewFile) {
  ProfileDir dir;
  {
    const HINI hini = PrfOpenProfile(1, "killed.ini");
    for (int k = 0; k < kKeys; ++k) {
      PrfWriteProfileString(hini, "APP", ("k" + std::to_string(k)).c_str(), generationValue(0).c_str());
    }
    ASSERT_TRUE(PrfCloseProfile(hini));
  }
  long generation = 0;
  for (int round = 0; round < 40; ++round) {
    Pipe progress;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      progress.closeRead();
      saveForever(generation + 1, progress);
    }
    progress.closeWrite();
    std::size_t done = progress.await(static_cast<std::size_t>(round % 4));
    ::kill(pid, SIGKILL);
    EXPECT_EQ(exitStatus(pid), 128 + SIGKILL);
    done += progress.await(SIZE_MAX);

    const long found = fileGeneration(dir.read("killed.ini"));
    const long finished = generation + static_cast<long>(done);
    ASSERT_TRUE(found == finished || found == finished + 1)
        << "round " << round << ": file holds generation " << found << " after " << finished;
    generation = found;
  }
  // A later save clears what the killed writers left behind.
  const HINI hini = PrfOpenProfile(1, "killed.ini");
  ASSERT_TRUE(PrfWriteProfileString(hini, "OTHER", "k", "v"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(dir.named("killed.ini.tmp").size(), 0U);
  EXPECT_EQ(dir.named("killed.ini.corrupt").size(), 0U);
}

}  // namespace
