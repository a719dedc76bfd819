// Runs lnkinfo on a link file and picks the printed fields out of its output.
#include "support/posix/LnkInfo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <sstream>

namespace testing_support {

namespace {

// Runs lnkinfo on the file without a shell, so no path needs quoting.
bool RunLnkInfo(const std::filesystem::path& linkFile, std::string& output) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execlp("lnkinfo", "lnkinfo", linkFile.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::array<char, 4096> buffer{};
  ssize_t n = 0;
  while ((n = read(fds[0], buffer.data(), buffer.size())) > 0) {
    output.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// lnkinfo prints "\t<label>\t\t: <value>"; the value runs to the line's end,
// so a single blank as the arguments survives.
std::optional<std::string> ValueOf(const std::string& line, const std::string& label) {
  const std::string lead = "\t" + label + "\t";
  if (line.rfind(lead, 0) != 0) return std::nullopt;
  const std::size_t colon = line.find(": ", lead.size());
  if (colon == std::string::npos) return std::nullopt;
  return line.substr(colon + 2);
}

}  // namespace

LinkFields ReadWithLnkInfo(const std::filesystem::path& linkFile) {
  LinkFields fields;
  fields.parsed = RunLnkInfo(linkFile, fields.report);
  std::istringstream lines(fields.report);
  std::string line;
  while (std::getline(lines, line)) {
    if (auto v = ValueOf(line, "Local path")) fields.localPath = v;
    if (auto v = ValueOf(line, "Working directory")) fields.workingDirectory = v;
    if (auto v = ValueOf(line, "Command line arguments")) fields.arguments = v;
  }
  return fields;
}

}  // namespace testing_support
