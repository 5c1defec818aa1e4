// SetupUtil: small functions for an installer. Each has a UTF-16 form and an ANSI form (name
// ending in "A") that converts its texts from or to the ANSI code page and otherwise does
// the same. Texts returned belong to the calling thread until its next call of the same
// function and form.
#pragma once

#include "platform/module/Export.h"

// Paths are at most this many characters; longer ones are refused.
constexpr int kSetupPathMax = 259;
// Search texts of ReplaceStringInFile are at most this many bytes.
constexpr int kSetupSearchMax = 399;
// The group that gets the rights when none is named.
constexpr const char* kSetupDefaultGroup = "orvane";

// Gives the group read and write rights (folders also search, and default entries that new
// entries inherit) with POSIX ACLs on every entry that matches the path or pattern, and
// below matching folders. Never execute rights on files, never on programs or on the
// program folder, and symbolic links are not followed. 1 when every entry got them (also
// when nothing matched), 0 otherwise.
OVN_EXPORT int SetAccessRightsForFilesOrFolders(const char16_t* pathOrPattern, const char16_t* group);
OVN_EXPORT int SetAccessRightsForFilesOrFoldersA(const char* pathOrPattern, const char* group);

// The folder for data common to all users: the system's fixed folder, unless the setting
// `CommonAppData` in section `Orvane` of "OvnRoot.ini" beside the module moves it. Not created.
OVN_EXPORT const char16_t* GetCommonUserApplicationData();
OVN_EXPORT const char* GetCommonUserApplicationDataA();

// The local date and time as two-digit fields: year in the century, month, day, hour,
// minute and, when withSeconds is not 0, second.
OVN_EXPORT const char16_t* GetDateTimeAsString(int withSeconds);
OVN_EXPORT const char* GetDateTimeAsStringA(int withSeconds);

// Replaces every occurrence of the search text, without regard to letter case, by the
// replacement. -1 when the file cannot be opened (or its name is too long); 1 when done; 0
// when it could not be read whole or rewritten, or the search text is empty or too long.
// The file is rewritten through a temporary file beside it, so a failure keeps it whole.
OVN_EXPORT int ReplaceStringInFile(const char16_t* file, const char* search, const char* replacement);
OVN_EXPORT int ReplaceStringInFileA(const char* file, const char* search, const char* replacement);
