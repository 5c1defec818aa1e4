// Steps the symbol fields share when they write their long data into the binary label
// file: the entry being written and the run of a kind's writes, the content block, and a
// column or source name too long for its place in the type part.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class CField;

namespace fieldlongwrite {

// The field table entry at index of the table being written; null when the call's
// arguments cannot be used.
std::uint8_t* EntryBeingWritten(void* file, void* recordTable, int index, const long* offset);
// A field's long data for the entry at index, from *offset on: write puts its blocks and
// moves *position past them. *offset follows when all are written; when a write fails the
// host shows failure and the answer is 0.
int WriteEntryLongData(CField& field, void* file, void* recordTable, int index, long* offset, const char16_t* failure,
                       const std::function<bool(std::uint8_t* entry, std::uint32_t* position)>& write);
// The content's bytes (a terminator added) as the entry's long data at *position, their
// size in the entry's head; false when the write fails.
bool WriteContent(void* file, std::uint8_t* entry, std::uint32_t* position, std::string bytes);
// A name too long for its place (in the type part) as a long-data block at *position: its
// length 8 bytes into the place and where it starts 10 bytes in; false when the write fails.
bool WriteLongName(void* file, std::uint8_t* place, const std::string& name, std::uint32_t* position);

}  // namespace fieldlongwrite
