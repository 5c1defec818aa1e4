#include "engine/core/printlog/Log.h"
#include "platform/file/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/labelif/IField.h"
#include "engine/core/labelif/ILabel.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/util/OvnUtil.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"

namespace {

constexpr int kNameChars = 260;
constexpr int kContentChars = 1000;

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

// A value between double quotes, with each double quote inside it doubled.
std::u16string Quoted(std::u16string_view value) {
  std::u16string out = u"\"";
  for (char16_t c : value) {
    out += c;
    if (c == u'"') out += u'"';
  }
  return out + u"\"";
}

std::u16string Number(int n) { return Quoted(Ascii(std::to_string(n).c_str())); }

}  // namespace

std::u16string CLog::LogFilePath() const {
  if (!setup_ || !setup_->LogFile[0]) return {};
  std::u16string path = std::u16string(setup_->LogFile).substr(0, kNameChars - 1);
  if (ovn::GetFileNamePart(path).size() == path.size()) path = ovn::CombinePath(path, dataFolder_);
  return path;
}

std::u16string CLog::MakeLogTimeString() {
  plat::LocalTime t = plat::LocalNow();
  char buf[40];
  std::snprintf(buf, sizeof buf, "\"%04d-%02d-%02d,%02d:%02d:%02d\"", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return Ascii(buf);
}

bool CLog::Append(const std::vector<std::u16string>& lines) const {
  std::u16string path = LogFilePath();
  if (path.empty()) return false;
  int fd = ::open(plat::Utf16ToUtf8(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // One record under one exclusive lock: a second writer waits instead of losing its record.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return false;
    }
  }
  bool ok = true;
  for (const auto& line : lines) {
    if (!(ok = plat::WriteAll(fd, plat::Utf16ToAnsi(line)))) break;
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return ok;
}

void CLog::LogStartOrStop(int start) {
  if (!setup_ || !setup_->LogFile[0]) return;
  if (start ? !setup_->LogStart : !setup_->LogStop) return;
  Append({(start ? u"\"Start\"," : u"\"Stop\",") + MakeLogTimeString() + u"\r\n"});
}

bool CLog::WritesPrintLines() const { return setup_ && setup_->LogFile[0] && setup_->LogPrint; }

bool CLog::NamesPrintDriver() const { return WritesPrintLines() && setup_->LogPrinter; }

void CLog::LogPrinting(const ILabel* label, int number1, const char16_t* labelFile, const char16_t* driverName,
                       const char16_t* secondText, int number2, int number3) {
  if (!WritesPrintLines()) return;
  std::u16string file = labelFile ? labelFile : u"";
  std::u16string line = u"\"Print\"," + MakeLogTimeString() + u"," + Quoted(ovn::GetFileNamePart(file)) + u"," +
                        Number(number2) + u"," + Number(number3) + u"," + Number(number1);
  if (NamesPrintDriver()) {
    std::u16string driver = driverName ? driverName : u"";
    ovn::ReplaceExtension(driver, u"D32");
    line += u"," + Quoted(driver) + u"," + Quoted(secondText ? secondText : u"");
  }
  std::vector<std::u16string> lines{line + u"\r\n"};
  LogVariableFields(label, lines);
  Append(lines);
}

void CLog::LogVariableFields(const ILabel* label, std::vector<std::u16string>& lines) const {
  if (!label) return;
  for (int i = 0;; ++i) {
    IField* field = label->GetFieldAt(i);
    if (!field) break;
    char16_t name[kNameChars] = {};
    char16_t content[kContentChars] = {};
    if (!field->CheckIfFieldToBeLogged(name, kNameChars, content, kContentChars)) continue;
    ovn::TrimRightW(content);
    std::u16string which = name[0] ? Quoted(name) : Quoted(u"<" + Ascii(std::to_string(i).c_str()) + u">");
    lines.push_back(u"\"FieldData\"," + MakeLogTimeString() + u"," + which + u"," + Quoted(content) + u"\r\n");
  }
}
