// The compilation of a resource script: the C preprocessor, run as a program without a shell,
// then the parser with the script's files found beside it or in the include folders.
#include "compile.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "parser.h"

extern char** environ;

namespace rc {
namespace {

namespace fs = std::filesystem;

bool writeText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    return false;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

std::optional<std::string> readText(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    return std::nullopt;
  }
  std::string text;
  char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    return std::nullopt;
  }
  return text;
}

// A temporary file, removed when it goes.
class TempFile {
 public:
  TempFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/rc-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) {
      ::close(fd);
      m_path = pattern;
    }
  }
  ~TempFile() {
    if (!m_path.empty()) {
      ::unlink(m_path.c_str());
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Runs the program with these arguments (found on PATH when it has no slash) and waits; its
// exit status, or -1 when it could not start or was killed.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A path as a C string literal's contents, for #include and #line.
std::string quoted(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == '\\' || c == '"') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

// The file an RCINCLUDE line names, or empty when the line is none: the first word of the line
// is RCINCLUDE (in any case), then a name in quotes or up to the next white space.
std::string rcIncludeName(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line.size() - i < 9) {
    return {};
  }
  static constexpr std::string_view kWord = "RCINCLUDE";
  for (std::size_t k = 0; k < kWord.size(); ++k) {
    if (std::toupper(static_cast<unsigned char>(line[i + k])) != kWord[k]) {
      return {};
    }
  }
  i += kWord.size();
  if (i >= line.size() || (line[i] != ' ' && line[i] != '\t')) {
    return {};
  }
  i = line.find_first_not_of(" \t", i);
  if (i == std::string_view::npos) {
    return {};
  }
  if (line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    return close == std::string_view::npos ? std::string() : std::string(line.substr(i + 1, close - i - 1));
  }
  const std::size_t stop = line.find_first_of(" \t\r", i);
  return std::string(line.substr(i, stop == std::string_view::npos ? std::string_view::npos : stop - i));
}

class Compilation {
 public:
  explicit Compilation(const Options& options) : m_options(options) {}

  Compiled run() {
    Compiled out;
    const std::string text = preprocess();
    ParseHooks hooks;
    hooks.readFile = [this](const std::string& name, const Location& where, std::string& found) {
      return readFile(name, where, found);
    };
    out.module = parseScript(text, m_options.script, hooks);
    out.dependencies = m_dependencies;
    for (const std::string& d : out.module.dependencies) {
      if (std::find(out.dependencies.begin(), out.dependencies.end(), d) == out.dependencies.end()) {
        out.dependencies.push_back(d);
      }
    }
    return out;
  }

 private:
  static constexpr int kMaxIncludeDepth = 8;

  // The script as the preprocessor reads it. An RCINCLUDE line becomes an #include of the
  // script it names, so that the included script is read in the same preprocessing and sees
  // the ids its includer #defined, as the system's resource compiler has it. A file with such
  // lines is read from a rewritten copy that keeps its own name and line numbers (#line).
  std::string prepared(const std::string& path, int depth, const Location& where) {
    std::optional<std::string> text = readText(path);
    if (!text) {
      throw CompileError(where, "cannot read '" + path + "'");
    }
    std::string out = "#line 1 \"" + quoted(path) + "\"\n";
    bool rewritten = false;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text->size()) {
      const std::size_t eol = text->find('\n', pos);
      const std::size_t stop = eol == std::string::npos ? text->size() : eol;
      const std::string_view line(text->data() + pos, stop - pos);
      ++lineNo;
      const std::string name = rcIncludeName(line);
      if (name.empty()) {
        out.append(line);
        out += '\n';
      } else {
        const Location at{path, lineNo};
        if (depth >= kMaxIncludeDepth) {
          throw CompileError(at, "RCINCLUDE nested more than " + std::to_string(kMaxIncludeDepth) + " deep");
        }
        std::string found;
        if (!readFile(name, at, found)) {
          throw CompileError(at, "cannot read '" + name + "'");
        }
        m_dependencies.push_back(found);
        m_includedFolders.push_back(fs::path(found).parent_path().string());
        out += "#include \"" + quoted(prepared(found, depth + 1, at)) + "\"\n";
        out += "#line " + std::to_string(lineNo + 1) + " \"" + quoted(path) + "\"\n";
        rewritten = true;
      }
      pos = stop + 1;
    }
    if (!rewritten) {
      return path;
    }
    auto& copy = m_copies.emplace_back(std::make_unique<TempFile>());
    if (copy->path().empty() || !writeText(copy->path(), out)) {
      throw CompileError(where, "cannot write a temporary file: " + std::string(std::strerror(errno)));
    }
    return copy->path();
  }

  bool isCopy(const std::string& path) const {
    return std::any_of(m_copies.begin(), m_copies.end(), [&](const auto& c) { return c->path() == path; });
  }

  // The preprocessed text of the script, with what it included added to the dependencies. The
  // script is read as C++ so that it may include the platform's own headers; the parser skips
  // the lines of included C and C++ files.
  std::string preprocess() {
    const Location where{m_options.script, 0};
    m_dependencies.push_back(m_options.script);
    const std::string input = prepared(m_options.script, 0, where);
    TempFile output;
    TempFile deps;
    if (output.path().empty() || deps.path().empty()) {
      throw CompileError(where, "cannot make a temporary file: " + std::string(std::strerror(errno)));
    }
    std::vector<std::string> args{m_options.preprocessor,
                                  "-x",
                                  "c++",
                                  "-std=c++20",
                                  "-DRC_INVOKED",
                                  "-MMD",
                                  "-MF",
                                  deps.path(),
                                  "-MT",
                                  "rc"};
    const std::string folder = fs::path(m_options.script).parent_path().string();
    args.push_back("-I" + (folder.empty() ? std::string(".") : folder));
    for (const std::string& dir : m_includedFolders) {
      args.push_back("-I" + dir);
    }
    for (const std::string& dir : m_options.includeDirs) {
      args.push_back("-I" + dir);
    }
    for (const std::string& d : m_options.defines) {
      args.push_back("-D" + d);
    }
    args.insert(args.end(), {input, "-o", output.path()});
    const int status = rc::run(args);
    if (status != 0) {
      throw CompileError(where, status < 0 ? "cannot run the preprocessor '" + m_options.preprocessor + "'"
                                           : "preprocessing failed");
    }
    std::optional<std::string> text = readText(output.path());
    if (!text) {
      throw CompileError(where, "the preprocessor left no output");
    }
    if (std::optional<std::string> rule = readText(deps.path())) {
      for (std::string& d : parseDependencyRule(*rule)) {
        if (!isCopy(d) &&
            std::find(m_dependencies.begin(), m_dependencies.end(), d) == m_dependencies.end()) {
          m_dependencies.push_back(std::move(d));
        }
      }
    }
    return std::move(*text);
  }

  // A file the script names: absolute as it stands; otherwise beside the file that names it,
  // beside the script, then in each include folder.
  std::optional<std::vector<std::uint8_t>> readFile(const std::string& name, const Location& where,
                                                    std::string& found) {
    std::vector<fs::path> candidates;
    if (fs::path(name).is_absolute()) {
      candidates.emplace_back(name);
    } else {
      candidates.push_back(fs::path(where.file).parent_path() / name);
      candidates.push_back(fs::path(m_options.script).parent_path() / name);
      for (const std::string& dir : m_options.includeDirs) {
        candidates.push_back(fs::path(dir) / name);
      }
    }
    for (const fs::path& p : candidates) {
      std::error_code ec;
      if (!fs::is_regular_file(p, ec)) {
        continue;
      }
      if (std::optional<std::string> data = readText(p.string())) {
        found = p.lexically_normal().string();
        return std::vector<std::uint8_t>(data->begin(), data->end());
      }
    }
    return std::nullopt;
  }

  const Options& m_options;
  std::vector<std::string> m_dependencies;
  std::vector<std::string> m_includedFolders;
  std::vector<std::unique_ptr<TempFile>> m_copies;
};

}  // namespace

Compiled compileScript(const Options& options) {
  Compilation compilation(options);
  return compilation.run();
}

std::vector<std::string> parseDependencyRule(const std::string& text) {
  std::vector<std::string> names;
  const std::size_t colon = text.find(": ");
  if (colon == std::string::npos) {
    return names;
  }
  std::string current;
  for (std::size_t i = colon + 2; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() &&
        (text[i + 1] == '\n' || text[i + 1] == ' ' || text[i + 1] == '#')) {
      if (text[i + 1] != '\n') {
        current += text[i + 1];
      } else if (!current.empty()) {
        names.push_back(std::move(current));
        current.clear();
      }
      ++i;
    } else if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      if (!current.empty()) {
        names.push_back(std::move(current));
        current.clear();
      }
    } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '$') {
      current += '$';
      ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) {
    names.push_back(std::move(current));
  }
  return names;
}

std::string dependencyRule(const std::string& target, const std::vector<std::string>& dependencies) {
  auto escaped = [](const std::string& name) {
    std::string out;
    for (const char c : name) {
      if (c == ' ' || c == '#') {
        out += '\\';
      } else if (c == '$') {
        out += '$';
      }
      out += c;
    }
    return out;
  };
  std::string rule = escaped(target) + ":";
  for (const std::string& d : dependencies) {
    rule += " \\\n  " + escaped(d);
  }
  return rule + "\n";
}

}  // namespace rc
