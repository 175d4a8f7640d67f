// Turning pmctl's arguments into the one command line it sends.
#ifndef PMCTL_REQUEST_H
#define PMCTL_REQUEST_H

#include <optional>
#include <string>
#include <vector>

namespace pmctl {

struct Request {
  std::string socketPath;
  std::string line;     // ends in a newline
  bool pretty = false;  // the answer's JSON is indented for people
  bool help = false;    // pmctl lists the commands itself; nothing is sent
};

// Reads `[--socket PATH] COMMAND [ARG...]`; the socket defaults to PM_CONTROL. The words are
// joined with single blanks; a relative file of `shot` is made absolute against the current
// folder, since the program that writes it runs elsewhere. `--pretty` after `tree` or `boxes`
// is pmctl's own and is not sent. `help` (also `--help` and `-h`) needs no channel. Empty,
// with the reason, for arguments that cannot make one command.
std::optional<Request> makeRequest(const std::vector<std::string>& args, const char* pmControl,
                                   const std::string& currentFolder, std::string& whyNot);

}  // namespace pmctl

#endif
