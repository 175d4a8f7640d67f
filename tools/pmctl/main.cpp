// pmctl: sends one command to a program's automation channel and prints the answer.
//
//   pmctl [--socket PATH] COMMAND [ARG...]
//   pmctl help
//
// The channel is the one PM_CONTROL names unless --socket is given. The answer's output goes
// to standard output and its last line ("ok" or "error: ...") to standard error, so that a
// JSON answer pipes straight into a JSON tool; `tree --pretty` indents it. The exit status is
// 0 when the answer ends in "ok", 1 when it ends in "error: ...", 2 when no answer came.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/client.h"
#include "control/command.h"
#include "pretty.h"
#include "request.h"

namespace {

constexpr const char* kUsage = "usage: pmctl [--socket PATH] COMMAND [ARG...]\n";

std::string currentFolder() {
  std::vector<char> buffer(4096);
  return ::getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string(".");
}

void printHelp() {
  std::printf("%s", kUsage);
  std::printf(
      "Sends one command to the automation channel of the program started with PM_CONTROL=PATH\n"
      "(or the one at --socket PATH) and prints its answer. Commands:\n\n%s\n"
      "tree, boxes and panels take --pretty, which indents their JSON. The output goes to standard\n"
      "output, the last line (\"ok\" or \"error: ...\") to standard error; the exit status is 0\n"
      "for ok, 1 for an error, 2 when no answer came.\n",
      pm::control::commandSummary().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string why;
  const std::optional<pmctl::Request> request =
      pmctl::makeRequest(args, std::getenv("PM_CONTROL"), currentFolder(), why);
  if (!request) {
    std::fprintf(stderr, "pmctl: %s\n%s", why.c_str(), kUsage);
    return 2;
  }
  if (request->help) {
    printHelp();
    return 0;
  }
  const std::optional<std::string> answer = pm::control::exchange(request->socketPath, request->line, why);
  if (!answer) {
    std::fprintf(stderr, "pmctl: %s\n", why.c_str());
    return 2;
  }
  if (answer->empty() || answer->back() != '\n') {
    std::fwrite(answer->data(), 1, answer->size(), stdout);
    std::fprintf(stderr, "pmctl: the answer was cut off\n");
    return 2;
  }
  // The last line is the status; everything before it is the command's output.
  const std::size_t lastStart =
      answer->size() < 2 ? std::string::npos : answer->rfind('\n', answer->size() - 2);
  const std::size_t split = lastStart == std::string::npos ? 0 : lastStart + 1;
  const std::string body = answer->substr(0, split);
  const std::string status = answer->substr(split);
  const std::string shown = request->pretty && !body.empty() ? pmctl::prettyJson(body) + "\n" : body;
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fflush(stdout);
  std::fwrite(status.data(), 1, status.size(), stderr);
  return pm::control::answerSucceeded(*answer) ? 0 : 1;
}
