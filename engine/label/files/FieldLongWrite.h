// Steps the symbol fields share when they write their long data into the binary label
// file: the entry being written, the content block, and a column or source name too long
// for its place in the type part.
#pragma once
#include <cstdint>
#include <string>

namespace fieldlongwrite {

// The field table entry at index of the table being written; null when the call's
// arguments cannot be used.
std::uint8_t* EntryBeingWritten(void* file, void* recordTable, int index, const long* offset);
// The content's bytes (a terminator added) as the entry's long data at *position, their
// size in the entry's head; false when the write fails.
bool WriteContent(void* file, std::uint8_t* entry, std::uint32_t* position, std::string bytes);
// A name too long for its place (in the type part) as a long-data block at *position: its
// length 8 bytes into the place and where it starts 10 bytes in; false when the write fails.
bool WriteLongName(void* file, std::uint8_t* place, const std::string& name, std::uint32_t* position);

}  // namespace fieldlongwrite
