// The channel's socket: made owner-only in a private folder; refused wherever others could
// reach or replace it; an old socket of ours replaced, anything else left alone.
#include "control/listen_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "testing/temp_folder.h"

namespace pm::control {
namespace {

using PrivateFolder = testing::TempFolder;

// Uses lstat, so a symbolic link is reported as itself and not as its target. If the call fails,
// the expectation records it and the zeroed struct gives mode 0.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// Tells a listening socket from a leftover file: connect succeeds only while something listens,
// and needs no accept on the other side. The address starts zeroed and strncpy copies at most one
// byte less than the array, so the path stays terminated; a longer path would be cut short.
bool canConnect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

TEST(ListenSocket, IsOwnerOnlyAndGoesAwayWithTheChannel) {
  PrivateFolder folder;
  const std::string path = folder / "ctl";
  std::string why;
  {
    // Lives only in this block, so the check after it sees what the destructor left behind.
    auto socket = ListenSocket::open(path, why);
    ASSERT_NE(socket, nullptr) << why;
    const mode_t mode = modeOf(path);
    EXPECT_TRUE(S_ISSOCK(mode));
    EXPECT_EQ(mode & 07777U, 0600U);
    EXPECT_TRUE(canConnect(path));
  }
  // symlink_status does not follow links, so even a dangling link left at the path would count as
  // existing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
}

TEST(ListenSocket, RefusesAFolderOthersCanEnterOrChange) {
  // Each mode grants group or others something: 0701 only lets others pass through, and 01777 is
  // still refused although its sticky bit limits deletion. chmod sets them exactly, since the
  // umask does not apply to it.
  for (const mode_t mode : {0755U, 0750U, 0701U, 0770U, 0777U, 01777U}) {
    PrivateFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), mode), 0);
    std::string why;
    EXPECT_EQ(ListenSocket::open(folder / "ctl", why), nullptr) << std::oct << mode;
    EXPECT_NE(why.find("open to other users"), std::string::npos) << why;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "ctl")));
  }
}

TEST(ListenSocket, MakesAMissingLastFolderPrivate) {
  PrivateFolder folder;
  std::string why;
  // Only "run" is missing here and its parent exists, so open() has a single folder to make.
  auto socket = ListenSocket::open(folder / "run/ctl", why);
  ASSERT_NE(socket, nullptr) << why;
  EXPECT_EQ(modeOf(folder / "run") & 07777U, 0700U);
  EXPECT_EQ(modeOf(folder / "run/ctl") & 07777U, 0600U);
}

// The socket is bound through the folder's descriptor, so a folder path longer than a socket
// address can hold still works; only the socket's own name is bounded.
TEST(ListenSocket, TakesFoldersDeeperThanASocketAddressHolds) {
  PrivateFolder folder;
  std::string deep = folder.path();
  // Each round adds a slash and 30 letters, 31 characters, so six rounds add 186 and pass the 108
  // bytes checked below whatever the temporary folder's own length.
  for (int i = 0; i < 6; ++i) {
    deep += "/" + std::string(30, static_cast<char>('a' + i));
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_GT(deep.size(), 108U);
  std::string why;
  EXPECT_NE(ListenSocket::open(deep + "/ctl", why), nullptr) << why;
  // Here the last name alone has 120 characters, so going through the folder's descriptor cannot
  // make it fit.
  EXPECT_EQ(ListenSocket::open(deep + "/" + std::string(120, 'n'), why), nullptr);
  EXPECT_NE(why.find("too long"), std::string::npos) << why;
}

TEST(ListenSocket, RefusesFoldersThatAreMissingOrNotFolders) {
  PrivateFolder folder;
  std::ofstream(folder / "file") << "x";
  std::string why;
  // Two levels are missing, and only the last folder may be made. The next check shows that the
  // refusal left no half-built path behind.
  EXPECT_EQ(ListenSocket::open(folder / "missing/deeper/ctl", why), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  EXPECT_EQ(ListenSocket::open(folder / "file/ctl", why), nullptr);
  EXPECT_EQ(ListenSocket::open(folder / "", why), nullptr);
  EXPECT_EQ(ListenSocket::open(folder / "..", why), nullptr);
  // The system's shared temporary folder is writable by all.
  EXPECT_EQ(ListenSocket::open("/tmp/pmctl-shared-test", why), nullptr);
}

TEST(ListenSocket, LeavesAnythingButAnAbandonedSocketOfOursAlone) {
  PrivateFolder folder;
  std::string why;
  const std::string file = folder / "file";
  std::ofstream(file) << "keep me";
  EXPECT_EQ(ListenSocket::open(file, why), nullptr);
  EXPECT_NE(why.find("not a socket"), std::string::npos) << why;
  // Reads the file back because a refusal alone would not show that its content survived.
  std::ifstream in(file);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "keep me");

  const std::string link = folder / "link";
  // The link's target does not exist, so if open() created anything through the link, "elsewhere"
  // would appear.
  std::filesystem::create_symlink(folder / "elsewhere", link);
  EXPECT_EQ(ListenSocket::open(link, why), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
}

TEST(ListenSocket, ReplacesAnAbandonedSocketButNotALiveOne) {
  PrivateFolder folder;
  const std::string path = folder / "ctl";
  std::string why;
  // A socket file that nobody listens on any more, as a crashed run leaves it.
  {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file, and closing the descriptor does not remove it. With no
    // listener left, a connect to it is refused, which marks it as abandoned.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  auto first = ListenSocket::open(path, why);
  ASSERT_NE(first, nullptr) << why;
  // The first socket is still held and listening, so this open must fail. The connect at the end
  // shows that the failed attempt did not unlink the live socket's path.
  auto second = ListenSocket::open(path, why);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
  EXPECT_TRUE(canConnect(path));
}

TEST(ListenSocket, PeerCredentialsNameThisUser) {
  int pair[2];
  // This process makes both ends, so the credentials read from either one are its own user's, with
  // no path or listener needed.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(peerIsSameUser(pair[0]));
  ::close(pair[0]);
  ::close(pair[1]);
}

}  // namespace
}  // namespace pm::control
