// pmctl's argument handling.
#include "request.h"

#include <algorithm>

namespace pmctl {

// Builds the request in stages: help is answered before a channel is looked for, then the socket
// path is settled, then the remaining words are joined into one line ending in a newline. Each
// failure sets whyNot and returns nothing.
std::optional<Request> makeRequest(const std::vector<std::string>& args, const char* pmControl,
                                   const std::string& currentFolder, std::string& whyNot) {
  Request request;
  if (!args.empty() && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
    request.help = true;
    return request;
  }
  std::size_t first = 0;
  if (!args.empty() && args[0] == "--socket") {
    if (args.size() < 2) {
      whyNot = "--socket needs a path";
      return std::nullopt;
    }
    request.socketPath = args[1];
    first = 2;
  } else if (pmControl != nullptr) {
    request.socketPath = pmControl;
  }
  // An empty PM_CONTROL or an empty --socket path counts as no channel.
  if (request.socketPath.empty()) {
    whyNot = "no channel: set PM_CONTROL or give --socket PATH";
    return std::nullopt;
  }
  if (first >= args.size()) {
    whyNot = "no command given";
    return std::nullopt;
  }
  const bool json = args[first] == "tree" || args[first] == "boxes" || args[first] == "panels";
  for (std::size_t i = first; i < args.size(); ++i) {
    // A first word of --pretty is not matched here and would be sent as the command.
    if (json && i > first && args[i] == "--pretty") {
      request.pretty = true;
      continue;
    }
    // One command per call: a line break in an argument would send a second one.
    if (args[i].find_first_of("\n\r") != std::string::npos) {
      whyNot = "arguments must not contain line breaks";
      return std::nullopt;
    }
    std::string word = args[i];
    // Only the word right after shot is treated as a file: in /work, shot a.png is sent as shot
    // /work/a.png.
    if (i == first + 1 && args[first] == "shot" && !word.empty() && word.front() != '/') {
      word = std::string(currentFolder).append("/").append(word);
    }
    if (i > first) {
      request.line += ' ';
    }
    request.line += word;
  }
  request.line += '\n';
  return request;
}

}  // namespace pmctl
