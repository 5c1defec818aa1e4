// Reading a field's long data block and its other texts from an open old-format label
// file, bounded by what the file holds.
#pragma once
#include <cstdint>
#include <string>

#include "engine/label/files/LongData.h"

namespace longdata {

// Reads length bytes from the file's current position and splits them into the
// destinations asked for in out (fresh: earlier contents are not freed). A length of 0
// answers 1 and reads nothing; a length beyond the rest of the file or a short read
// answers 0 and takes no memory.
int ReadLongData(int fd, std::uint32_t length, Parts& out);
// Empties text; when offset lies inside the file, reads up to 1,000 bytes from there
// (fewer near the end) and keeps the 8-bit text up to its terminator, at most capacity
// bytes. Answers 1. The file position is left where it was.
int ReadMultiOtherField(int fd, std::string& text, std::size_t capacity, std::uint32_t offset);
// The same over a file already read whole (file may be null when length is 0).
int ReadMultiOtherField(const std::uint8_t* file, std::size_t length, std::string& text, std::size_t capacity,
                        std::uint32_t offset);

}  // namespace longdata
