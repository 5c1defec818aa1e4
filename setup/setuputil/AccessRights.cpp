// Group rights on data folders with POSIX ACLs: the named group gets read and write, folders
// also search and default entries that new entries inherit. Files never get execute rights,
// programs and the program folder get nothing, and symbolic links are not followed.
#include <acl/libacl.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"
#include "setup/setuputil/SetupBodies.h"
#include "setup/setuputil/SetupUtil.h"

namespace setuputil {

namespace {

namespace fs = std::filesystem;

void Debug(const std::string& text) { plat::Trace("SetupUtil", text); }

void StepFailed(const char* step) { Debug(std::string(step) + "() failed. Error " + std::to_string(errno)); }

struct AclHolder {
  acl_t acl = nullptr;
  ~AclHolder() {
    if (acl) acl_free(acl);
  }
};

// Sets (or replaces) the group's entry with the permissions, then the mask.
bool PutGroupEntry(acl_t* acl, gid_t gid, bool write, bool search) {
  acl_entry_t entry = nullptr;
  bool found = false;
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(*acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    if (acl_get_tag_type(entry, &tag) != 0 || tag != ACL_GROUP) continue;
    auto* qualifier = static_cast<gid_t*>(acl_get_qualifier(entry));
    found = qualifier && *qualifier == gid;
    acl_free(qualifier);
    if (found) break;
  }
  if (!found) {
    if (acl_create_entry(acl, &entry) != 0 || acl_set_tag_type(entry, ACL_GROUP) != 0 ||
        acl_set_qualifier(entry, &gid) != 0) {
      StepFailed("acl_create_entry");
      return false;
    }
  }
  acl_permset_t perms;
  if (acl_get_permset(entry, &perms) != 0 || acl_clear_perms(perms) != 0 || acl_add_perm(perms, ACL_READ) != 0 ||
      (write && acl_add_perm(perms, ACL_WRITE) != 0) || (search && acl_add_perm(perms, ACL_EXECUTE) != 0) ||
      acl_set_permset(entry, perms) != 0) {
    StepFailed("acl_set_permset");
    return false;
  }
  if (acl_calc_mask(acl) != 0 || acl_valid(*acl) != 0) {
    StepFailed("acl_calc_mask");
    return false;
  }
  return true;
}

bool SetAcl(const fs::path& entry, acl_type_t type, acl_t acl) {
  if (acl_set_file(entry.c_str(), type, acl) == 0) return true;
  Debug("acl_set_file() for \"" + entry.string() + "\" failed. " +
        (errno == EACCES || errno == EPERM ? std::string("Access Denied") : "Error: " + std::to_string(errno)));
  return false;
}

bool AddRightsToEntry(const fs::path& entry, gid_t gid, bool folder, mode_t mode) {
  AclHolder access;
  access.acl = acl_get_file(entry.c_str(), ACL_TYPE_ACCESS);
  if (!access.acl) {
    StepFailed("acl_get_file");
    return false;
  }
  if (!PutGroupEntry(&access.acl, gid, true, folder) || !SetAcl(entry, ACL_TYPE_ACCESS, access.acl)) return false;
  if (!folder) return true;
  // New entries in the folder inherit the group's rights through its default entries.
  AclHolder inherited;
  inherited.acl = acl_get_file(entry.c_str(), ACL_TYPE_DEFAULT);
  if (inherited.acl && acl_entries(inherited.acl) == 0) {
    acl_free(inherited.acl);
    inherited.acl = acl_from_mode(mode);
  }
  if (!inherited.acl) {
    StepFailed("acl_get_file");
    return false;
  }
  return PutGroupEntry(&inherited.acl, gid, true, true) && SetAcl(entry, ACL_TYPE_DEFAULT, inherited.acl);
}

// A program: a file someone may execute, or a binary the loader can map.
bool IsProgram(const fs::path& file, mode_t mode) {
  if (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char magic[4] = {};
  const bool elf = ::read(fd, magic, 4) == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
  ::close(fd);
  return elf;
}

bool Inside(const fs::path& entry, const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(entry, ec);
  if (ec) return false;
  auto f = folder.begin();
  auto e = real.begin();
  for (; f != folder.end(); ++f, ++e)
    if (e == real.end() || *f != *e) return false;
  return true;
}

class Walk {
 public:
  Walk(gid_t gid, fs::path programFolder) : gid_(gid), programFolder_(std::move(programFolder)) {}

  // The entry and, for a folder, everything below it.
  void Grant(const fs::path& entry) {
    struct stat st {};
    if (::lstat(entry.c_str(), &st) != 0) {
      StepFailed("lstat");
      ++failures_;
      return;
    }
    if (S_ISLNK(st.st_mode)) return;  // never followed to where it points
    if (Inside(entry, programFolder_)) {
      Debug("Skipping \"" + entry.string() + "\": program folder");
      ++failures_;
      return;
    }
    if (S_ISREG(st.st_mode)) {
      if (IsProgram(entry, st.st_mode)) {
        Debug("Skipping \"" + entry.string() + "\": a program");
        ++failures_;
      } else if (!AddRightsToEntry(entry, gid_, false, st.st_mode)) {
        ++failures_;
      }
      return;
    }
    if (!S_ISDIR(st.st_mode)) return;  // devices, pipes and sockets are not data
    if (!AddRightsToEntry(entry, gid_, true, st.st_mode)) ++failures_;
    for (const std::string& name : Names(entry)) Grant(entry / name);
  }

  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* d = ::readdir(dir)) {
      if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.emplace_back(d->d_name);
    }
    ::closedir(dir);
    return names;
  }

  int failures() const { return failures_; }

 private:
  gid_t gid_;
  fs::path programFolder_;
  int failures_ = 0;
};

bool LookupGroup(const std::string& name, gid_t* gid) {
  struct group g {};
  struct group* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getgrnam_r(name.c_str(), &g, buffer.data(), buffer.size(), &found) != 0 || !found) {
    Debug("getgrnam_r() failed for group \"" + name + "\"");
    return false;
  }
  *gid = found->gr_gid;
  return true;
}

}  // namespace

int SetAccessRights(std::u16string_view pathOrPattern, std::u16string_view group) {
  if (pathOrPattern.empty() || pathOrPattern.size() > std::size_t(kSetupPathMax)) return 0;
  fs::path path = plat::PathFromWide(pathOrPattern);
  // A bare name is taken in the current folder.
  if (pathOrPattern.find(u'/') == std::u16string_view::npos) path = fs::current_path() / path;
  gid_t gid = 0;
  if (!LookupGroup(group.empty() ? kSetupDefaultGroup : plat::Utf16ToUtf8(group), &gid)) return 0;
  std::error_code ec;
  fs::path programFolder = fs::weakly_canonical(ModuleFolder(), ec);
  if (ec) programFolder.clear();
  Walk walk(gid, programFolder);
  const std::string pattern = path.filename().string();
  const fs::path folder = path.parent_path();
  if (pattern.find_first_of("*?[") == std::string::npos) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) walk.Grant(path);
  } else {
    // "*.*" matches every name, dots or not, as the original's wildcards do.
    const std::string match = pattern == "*.*" ? "*" : pattern;
    for (const std::string& name : Walk::Names(folder))
      if (::fnmatch(match.c_str(), name.c_str(), 0) == 0) walk.Grant(folder / name);
  }
  return walk.failures() == 0 ? 1 : 0;
}

}  // namespace setuputil
