#include "testsupport/cups/PrivateCups.h"

#include <gtest/gtest.h>
#include <cups/cups.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "testsupport/PeerListener.h"

namespace testsupport {

namespace fs = std::filesystem;

PrivateCups::PrivateCups(const TempFolder& tmp) : dir_(tmp / "cups") {}
PrivateCups::~PrivateCups() { Stop(); }

// The scheduler's programs are the system's, with the test's recording backend beside its
// backends.
void PrivateCups::MakeServerBin() {
  const fs::path bin = dir_ / "bin", system = "/usr/lib/cups";
  fs::create_directories(bin / "backend");
  // a scheduler started again in the same folder finds its links made
  for (const auto& e : fs::directory_iterator(system)) {
    if (e.path().filename() == "backend" || fs::is_symlink(bin / e.path().filename())) continue;
    fs::create_directory_symlink(e.path(), bin / e.path().filename());
  }
  for (const auto& e : fs::directory_iterator(system / "backend"))
    if (!fs::is_symlink(bin / "backend" / e.path().filename()))
      fs::create_symlink(e.path(), bin / "backend" / e.path().filename());
  const fs::path record = bin / "backend" / "record";
  std::ofstream(record) << "#!/bin/sh\n"
                           "# record:<file>: the document to the file, the job's copies and options to <file>.options\n"
                           "if [ $# -eq 0 ]; then echo 'direct record \"Unknown\" \"Recording backend\"'; exit 0; fi\n"
                           "out=\"${DEVICE_URI#record:}\"\n"
                           "printf 'copies=%s %s\\n' \"$4\" \"$5\" >> \"$out.options\"\n"
                           "if [ $# -ge 6 ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi\n"
                           "cp \"$out\" \"$out.$1\"\n";
  fs::permissions(record, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

std::string PrivateCups::Quoted(const char* sub) const { return ShellQuote((dir_ / sub).string()); }

void PrivateCups::Start() {
  // The filters run as the printing account, which must reach the spool inside.
  fs::permissions(dir_.parent_path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
  for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out", "ppd"}) fs::create_directories(dir_ / sub);
  socket_ = (dir_ / "cups.sock").string();
  std::ofstream(dir_ / "cupsd.conf") << "Listen " << socket_ << "\n"
                                     << (tcpPort_ ? "Listen 127.0.0.1:" + std::to_string(tcpPort_) + "\n" : "")
                                     << "LogLevel warn\nBrowsing No\nWebInterface No\n"
                                     << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
  std::ofstream(dir_ / "cups-files.conf")
      << "ServerRoot " << dir_.string() << "\nRequestRoot " << (dir_ / "spool").string() << "\nCacheDir "
      << (dir_ / "cache").string() << "\nStateDir " << (dir_ / "state").string() << "\nTempDir "
      << (dir_ / "tmp").string() << "\nErrorLog " << (dir_ / "log/error_log").string() << "\nAccessLog "
      << (dir_ / "log/access_log").string() << "\nPageLog " << (dir_ / "log/page_log").string() << "\nPrintcap "
      << (dir_ / "printcap").string() << "\nServerBin " << (dir_ / "bin").string() << "\nFileDevice Yes\n";
  MakeServerBin();
  // The scheduler runs its filters as the printing account: it must reach the spool and
  // write the output folder.
  RunCommand("chgrp lp " + Quoted("spool") + " " + Quoted("cache") + " " + Quoted("tmp") + " " + Quoted("out") + " " +
             Quoted("state") + " && chmod 0770 " + Quoted("spool") + " " + Quoted("cache") + " " + Quoted("tmp") +
             " " + Quoted("out") + " && chmod 0755 " + ShellQuote(dir_.string()) + " " + Quoted("state"));
  pid_ = fork();
  if (pid_ == 0) {
    execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (dir_ / "cupsd.conf").c_str(), "-s",
          (dir_ / "cups-files.conf").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid_, 0);
  setenv("CUPS_SERVER", socket_.c_str(), 1);
  cupsSetServer(socket_.c_str());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!fs::exists(socket_) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(socket_)) << Log();
}

int PrivateCups::ListenOnLoopbackToo() {
  if (!tcpPort_) tcpPort_ = FreeLoopbackPort();
  return tcpPort_;
}

void PrivateCups::AddQueue(const std::string& name, const std::string& ppd, const std::string& deviceUri) {
  std::string uri = deviceUri;
  if (uri.empty() && ppd.empty()) {
    // The scheduler writes a file device only through a filter, and a raw queue has none: its
    // bytes go through the parallel port backend, which writes a regular file as it would a
    // port (running as the printing account).
    std::ofstream(Output(name)).close();
    RunCommand("chgrp lp " + ShellQuote(Output(name).string()) + " && chmod 0660 " + ShellQuote(Output(name).string()));
    uri = "parallel:" + Output(name).string();
  } else if (uri.empty()) {
    uri = "file://" + Output(name).string();
  }
  std::string command = "lpadmin -p " + ShellQuote(name) + " -E -v " + ShellQuote(uri);
  if (!ppd.empty()) {
    const fs::path file = dir_ / "ppd" / (name + ".ppd");
    std::ofstream(file) << ppd;
    command += " -P " + ShellQuote(file.string());
  }
  int status = 0;
  const std::string said = RunCommand(command + " 2>&1", &status);
  ASSERT_EQ(status, 0) << said;
}

fs::path PrivateCups::Output(const std::string& queue) const { return dir_ / "out" / queue; }

fs::path PrivateCups::Options(const std::string& queue) const { return dir_ / "out" / (queue + ".options"); }

void PrivateCups::AddRecordingQueue(const std::string& name, const std::string& ppd) {
  AddQueue(name, ppd, "record:" + Output(name).string());
}

void PrivateCups::SetDefault(const std::string& queue) {
  int status = 0;
  const std::string said = RunCommand("lpadmin -d " + ShellQuote(queue) + " 2>&1", &status);
  ASSERT_EQ(status, 0) << said;
}

std::vector<CupsJob> PrivateCups::Jobs(const std::string& queue) const {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs(&jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<CupsJob> out;
  for (int i = 0; i < n; ++i) out.push_back({jobs[i].id, jobs[i].title ? jobs[i].title : "", int(jobs[i].state)});
  cupsFreeJobs(n, jobs);
  std::sort(out.begin(), out.end(), [](const CupsJob& a, const CupsJob& b) { return a.id < b.id; });
  return out;
}

bool PrivateCups::WaitDone(const std::string& queue) const {
  // filters and backends are slow on a machine busy with parallel tests
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    const std::vector<CupsJob> jobs = Jobs(queue);
    bool done = !jobs.empty(), failed = false;
    for (const CupsJob& j : jobs) {
      done = done && j.state >= IPP_JSTATE_CANCELED;
      failed = failed || (j.state >= IPP_JSTATE_CANCELED && j.state != IPP_JSTATE_COMPLETED);
    }
    if (failed) return false;
    if (done) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string PrivateCups::Describe(const std::string& queue) const {
  std::string text = "jobs of " + queue + ":";
  for (const CupsJob& j : Jobs(queue))
    text += " " + std::to_string(j.id) + " \"" + j.title + "\" state " + std::to_string(j.state) + ";";
  return text + "\nscheduler log:\n" + Log();
}

std::string PrivateCups::LpstatCompleted(const std::string& queue) const {
  return RunCommand("lpstat -h " + ShellQuote(socket_) + " -W completed -o " + ShellQuote(queue) + " 2>&1");
}

std::string PrivateCups::Log() const { return ReadAll(dir_ / "log/error_log"); }

void PrivateCups::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  unsetenv("CUPS_SERVER");
}

}  // namespace testsupport
