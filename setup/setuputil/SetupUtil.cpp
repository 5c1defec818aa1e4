// The entry points of SetupUtil: each ANSI form converts its texts and runs the same body
// as the UTF-16 form. Results live in buffers of the calling thread, one per function and
// form, so callers on other threads never see them change.
#include "setup/setuputil/SetupUtil.h"

#include <cstring>
#include <string>

#include "platform/module/EntryGuard.h"
#include "platform/text/Codepage.h"
#include "setup/setuputil/SetupBodies.h"

namespace {

constexpr const char* kModule = "SetupUtil";

std::u16string_view Wide(const char16_t* s) { return s ? std::u16string_view(s) : std::u16string_view(); }
std::u16string FromAnsi(const char* s) { return s ? plat::AnsiToUtf16(s) : std::u16string(); }
std::string_view Bytes(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// Paths longer than the limit are refused before they are converted.
bool TooLong(const char* s) { return s && strnlen(s, kSetupPathMax + 1) > std::size_t(kSetupPathMax); }

}  // namespace

OVN_EXPORT int SetAccessRightsForFilesOrFolders(const char16_t* pathOrPattern, const char16_t* group) {
  return plat::GuardEntry(kModule, "SetAccessRightsForFilesOrFolders", 0,
                          [&] { return setuputil::SetAccessRights(Wide(pathOrPattern), Wide(group)); });
}

OVN_EXPORT int SetAccessRightsForFilesOrFoldersA(const char* pathOrPattern, const char* group) {
  return plat::GuardEntry(kModule, "SetAccessRightsForFilesOrFoldersA", 0, [&] {
    if (TooLong(pathOrPattern)) return 0;
    return setuputil::SetAccessRights(FromAnsi(pathOrPattern), FromAnsi(group));
  });
}

OVN_EXPORT const char16_t* GetCommonUserApplicationData() {
  thread_local std::u16string result;
  return plat::GuardEntry(kModule, "GetCommonUserApplicationData", u"", [&] {
    result = setuputil::CommonAppData();
    return result.c_str();
  });
}

OVN_EXPORT const char* GetCommonUserApplicationDataA() {
  thread_local std::string result;
  return plat::GuardEntry(kModule, "GetCommonUserApplicationDataA", "", [&] {
    result = plat::Utf16ToAnsi(setuputil::CommonAppData());
    return result.c_str();
  });
}

OVN_EXPORT const char16_t* GetDateTimeAsString(int withSeconds) {
  thread_local std::u16string result;
  return plat::GuardEntry(kModule, "GetDateTimeAsString", u"", [&] {
    result = setuputil::DateTimeDigits(withSeconds != 0);
    return result.c_str();
  });
}

OVN_EXPORT const char* GetDateTimeAsStringA(int withSeconds) {
  thread_local std::string result;
  return plat::GuardEntry(kModule, "GetDateTimeAsStringA", "", [&] {
    result = plat::Utf16ToAnsi(setuputil::DateTimeDigits(withSeconds != 0));
    return result.c_str();
  });
}

OVN_EXPORT int ReplaceStringInFile(const char16_t* file, const char* search, const char* replacement) {
  return plat::GuardEntry(kModule, "ReplaceStringInFile", 0, [&] {
    return setuputil::ReplaceInFile(Wide(file), Bytes(search), Bytes(replacement));
  });
}

OVN_EXPORT int ReplaceStringInFileA(const char* file, const char* search, const char* replacement) {
  return plat::GuardEntry(kModule, "ReplaceStringInFileA", 0, [&] {
    if (TooLong(file)) return -1;
    return setuputil::ReplaceInFile(FromAnsi(file), Bytes(search), Bytes(replacement));
  });
}
