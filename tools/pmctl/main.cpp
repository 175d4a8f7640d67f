// pmctl: sends one command to a program's automation channel and prints the answer.
//
//   pmctl [--socket PATH] COMMAND [ARG...]
//
// The channel is the one PM_CONTROL names unless --socket is given. The exit status is 0 when
// the answer ends in "ok", 1 when it ends in "error: ...", 2 when no answer came.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/client.h"
#include "request.h"

namespace {

std::string currentFolder() {
  std::vector<char> buffer(4096);
  return ::getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string(".");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string why;
  const std::optional<pmctl::Request> request =
      pmctl::makeRequest(args, std::getenv("PM_CONTROL"), currentFolder(), why);
  if (!request) {
    std::fprintf(stderr, "pmctl: %s\nusage: pmctl [--socket PATH] COMMAND [ARG...]\n", why.c_str());
    return 2;
  }
  const std::optional<std::string> answer = pm::control::exchange(request->socketPath, request->line, why);
  if (!answer) {
    std::fprintf(stderr, "pmctl: %s\n", why.c_str());
    return 2;
  }
  std::fwrite(answer->data(), 1, answer->size(), stdout);
  if (answer->empty() || answer->back() != '\n') {
    std::fprintf(stderr, "pmctl: the answer was cut off\n");
    return 2;
  }
  return pm::control::answerSucceeded(*answer) ? 0 : 1;
}
