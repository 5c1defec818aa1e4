// TagMergeLib.so: the engine's tag-data merge module. Its one entry point merges an RFID
// field's variable data into the field's stored EPC data in place.
//
// The record is the field's 692-byte settings record at its offsets (byte 607 the data
// format, 2 or more for EPC data), then, pointer-sized at offset 696, the address of the
// field's 1000-byte 8-bit EPC buffer, which holds the stored tag data as hex text and
// receives the merged tag data. The variable data is UTF-16 text of at most 1000 units.
#include <cstdint>
#include <cstring>
#include <string>

#include "modules/drivertools/tagmerge/EpcGs1Merge.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"
#include "platform/trace/Trace.h"

namespace {

constexpr std::size_t kDataFormatOffset = 607;
constexpr std::size_t kBufferPointerOffset = 696;
constexpr std::size_t kEpcBufferBytes = 1000;
constexpr std::size_t kVariableUnits = 1000;
constexpr const char* kModule = "TagMergeLib";

// Results: 0 merged; otherwise nothing in the buffer changed.
constexpr int kMergeBadArguments = -1;
constexpr int kMergeStoredRefused = -2;
constexpr int kMergeVariableRefused = -3;

int Merge(void* record, const char16_t* variable) {
  if (!record || !variable) return kMergeBadArguments;
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  if (bytes[kDataFormatOffset] < 2) return kMergeBadArguments;
  char* buffer = nullptr;
  std::memcpy(&buffer, bytes + kBufferPointerOffset, sizeof buffer);
  if (!buffer) return kMergeBadArguments;
  const std::string stored(buffer, strnlen(buffer, kEpcBufferBytes));
  std::size_t units = 0;
  while (units < kVariableUnits && variable[units]) ++units;
  const tagmerge::MergeResult r = tagmerge::MergeVariableData(stored, std::u16string_view(variable, units));
  if (r.error != tagmerge::MergeError::kNone) {
    plat::Trace(kModule, "merge refused: " + r.reason);
    const bool storedFault = r.error == tagmerge::MergeError::kNotEpc || r.error == tagmerge::MergeError::kScheme;
    return storedFault ? kMergeStoredRefused : kMergeVariableRefused;
  }
  if (r.hex.size() >= kEpcBufferBytes) return kMergeStoredRefused;
  std::memcpy(buffer, r.hex.c_str(), r.hex.size() + 1);
  return 0;
}

}  // namespace

OVN_EXPORT int TAGML_MergeVariableData(void* record, const char16_t* variable) {
  return plat::GuardEntry(kModule, "TAGML_MergeVariableData", kMergeBadArguments,
                          [&] { return Merge(record, variable); });
}
