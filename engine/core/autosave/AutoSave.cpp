#include "engine/core/autosave/AutoSave.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/setup/SetupBlock.h"
#include "platform/file/FileIO.h"
#include "platform/runtime/NamedLock.h"

namespace fs = std::filesystem;

namespace {
// Untitled names claimed by labels of this process (the named lock alone lets the
// holding thread take it again).
std::mutex& ClaimedMutex() {
  static std::mutex m;
  return m;
}
std::set<std::u16string>& Claimed() {
  static std::set<std::u16string> names;
  return names;
}
constexpr int kMostUntitled = 100;
}  // namespace

struct CAutoSave::Claim {
  std::u16string name;
  std::unique_ptr<plat::NamedLock> lock;
  ~Claim() {
    if (lock) lock->Unlock();
    std::lock_guard<std::mutex> hold(ClaimedMutex());
    Claimed().erase(name);
  }
};

CAutoSave::CAutoSave(std::unique_ptr<IAutoSaveSite> site, const tagINIFILE_SETUPDATA* setup)
    : site_(std::move(site)), setup_(setup) {}

CAutoSave::~CAutoSave() = default;

int CAutoSave::Interval() const { return setup_ ? setup_->AutoSaveInterval : 0; }
bool CAutoSave::IsOn() const { return Interval() != 0; }

void CAutoSave::AutoSaveTimerInit() { countdown_ = Interval(); }

std::u16string CAutoSave::UntitledName(bool leftBehind) {
  if (claim_) return claim_->name;
  const std::u16string folder = setup_ ? std::u16string(setup_->LabelDirectory) : std::u16string();
  auto nameOf = [&](int i) {
    std::u16string file = i == 1 ? u"UNTITLED.TMP" : u"UNTITLED-" + plat::WideFromPath(std::to_string(i)) + u".TMP";
    return folder.empty() ? file : plat::WideFromPath(plat::PathFromWide(folder) / plat::PathFromWide(file));
  };
  auto claim = [&](const std::u16string& name) {
    std::lock_guard<std::mutex> hold(ClaimedMutex());
    if (Claimed().count(name)) return false;
    std::error_code ec;
    fs::path absolute = fs::absolute(plat::PathFromWide(name), ec);
    auto lock = std::make_unique<plat::NamedLock>("autosave " + (ec ? plat::PathFromWide(name) : absolute).string());
    if (!lock->TryLock()) return false;
    Claimed().insert(name);
    claim_ = std::make_unique<Claim>();
    claim_->name = name;
    claim_->lock = std::move(lock);
    return true;
  };
  // A copy left behind may stand after a gap (an earlier label of that run was saved or
  // closed): take back the first free one that exists before a fresh name.
  if (leftBehind)
    for (int i = 1; i <= kMostUntitled; ++i) {
      const std::u16string name = nameOf(i);
      std::error_code ec;
      if (fs::exists(plat::PathFromWide(name), ec) && claim(name)) return name;
    }
  for (int i = 1; i <= kMostUntitled; ++i)
    if (const std::u16string name = nameOf(i); claim(name)) return name;
  return u"";
}

void CAutoSave::AutoSaveCheck() {
  if (!IsOn() || countdown_ == 0) return;
  if (--countdown_ != 0) return;
  countdown_ = Interval();
  if (name_.empty()) name_ = UntitledName();
  if (name_.empty()) return;
  saving_ = 1;
  const int modified = site_->IsLabelModified();
  site_->RaiseBusy();
  site_->SaveCopy(name_);
  site_->LowerBusy();
  saving_ = 0;
  // an automatic save does not count as saving the label
  site_->SetLabelModified(modified);
}

void CAutoSave::vLocalMakeAutoSaveFileName(const std::u16string& labelPath, std::u16string& out) {
  if (!IsOn() || saving_) return;
  if (labelPath.empty()) {
    name_ = UntitledName();
    return;
  }
  // only a dot in the file's own name starts an extension, never one in a folder name
  std::size_t slash = labelPath.find_last_of(u"/\\");
  std::size_t start = slash == std::u16string::npos ? 0 : slash + 1;
  std::size_t dot = labelPath.rfind(u'.');
  if (dot != std::u16string::npos && dot > start)
    out = labelPath.substr(0, dot) + u".TMP";
  else
    out = labelPath + u".TMP";
}

int CAutoSave::bDoesAutoSaveFileExist(const std::u16string& name) const {
  if (!IsOn() || name.empty()) return 0;
  std::ifstream in(plat::PathFromWide(name), std::ios::binary);
  return in ? 1 : 0;
}

void CAutoSave::vEraseAutoSaveFile() {
  if (!IsOn() || saving_ || !bDoesAutoSaveFileExist(name_)) return;
  std::error_code ec;
  fs::remove(plat::PathFromWide(name_), ec);
  name_.clear();
}

int CAutoSave::vAutoFileCheckUntitled() {
  if (!IsOn()) return 0;
  name_ = UntitledName(true);
  return OpenCopy();
}

int CAutoSave::OpenCopy() {
  const std::u16string name = name_;  // opening renames the copy
  if (!site_ || !bDoesAutoSaveFileExist(name)) return 0;
  return site_->OpenCopy(name);
}

int CAutoSave::RecoveryOffered(const std::u16string& labelPath) const {
  if (!IsOn() || labelPath.empty()) return 0;
  std::u16string copy;
  const_cast<CAutoSave*>(this)->vLocalMakeAutoSaveFileName(labelPath, copy);
  if (copy.empty() || !bDoesAutoSaveFileExist(copy)) return 0;
  std::error_code a, b;
  auto copyTime = fs::last_write_time(plat::PathFromWide(copy), a);
  auto fileTime = fs::last_write_time(plat::PathFromWide(labelPath), b);
  if (a) return 0;
  return b || copyTime > fileTime ? 1 : 0;
}
