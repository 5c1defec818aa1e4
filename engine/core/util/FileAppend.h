// Appending one file to another.
#pragma once
#include <string_view>

namespace ovn {

// Appends the source's bytes to the target (created when missing), then deletes the source.
// 1 on success. On any failure (source or target cannot be opened, a read, write or flush
// fails, the source cannot be deleted) the result is 0, the target is put back as it was
// and the source is kept.
int AppendFileAndDelete(std::u16string_view target, std::u16string_view source);

}  // namespace ovn
