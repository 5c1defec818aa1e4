// TagEncoder: the EPC settings panel that a host page shows in place of one of its edits
// while a field's data is EPC tag data, and the merge of variable data into tag data.
// Tag data travels as 8-bit text of upper-case hex digit pairs, the scheme's header first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/module/Export.h"

// The host's EPC block: the RFID field's record (the layout the field hands its merge
// module), of which this module uses the tag-data text and the variable-part flags byte
// (4 first reference field, 8 second reference field, 16 serial; other bits written 0).
struct EPC_HOSTDATA {
  std::uint8_t record[696];
  char* tagData;  // holds at least 53 characters (2 x 26 digits and the terminator)
};
constexpr std::size_t kEpcHostFlagsOffset = 648;
static_assert(offsetof(EPC_HOSTDATA, tagData) == 696);

// Fills buffer (size characters, terminator included) with text number `id` and returns
// its length; an empty answer keeps the panel's own text.
using EPC_TEXTCALLBACK = int (*)(std::int32_t id, char16_t* buffer, std::int32_t size, std::intptr_t user);

using EPC_HANDLE = void*;

// Results besides 0.
constexpr int kEpcBadHandle = -1;
constexpr int kEpcNotShown = -2;  // nothing shown to deactivate, read or merge into
constexpr int kEpcCannotShow = -3;
constexpr int kEpcInvalid = -3;       // the controls do not encode; the hex text is kept
constexpr int kEpcNotMerged = -4;     // the merged value does not encode
constexpr int kEpcMergeRefused = -3;  // empty or over-long text, or no variable part marked

// Null when memory runs out.
OVN_EXPORT EPC_HANDLE EPC_OpenSession(EPC_TEXTCALLBACK callback, std::intptr_t user);
OVN_EXPORT int EPC_CloseSession(EPC_HANDLE handle);
// parent: the host page's QWidget; placeholderId: the "controlId" property of the page's
// edit the panel covers. 0 when shown (or already shown).
OVN_EXPORT int EPC_Activate(EPC_HANDLE handle, void* parent, std::int32_t capacityBits, std::int32_t placeholderId,
                            EPC_HOSTDATA* host, std::intptr_t unused);
OVN_EXPORT int EPC_Deactivate(EPC_HANDLE handle);
OVN_EXPORT int EPC_GetSettingFromControls(EPC_HANDLE handle, EPC_HOSTDATA* host);
OVN_EXPORT int EPC_MergeVariableData(EPC_HANDLE handle, EPC_HOSTDATA* host, const char16_t* text);
OVN_EXPORT int EPC_ScreenMergeVariableData(EPC_HANDLE handle, const char16_t* text);
