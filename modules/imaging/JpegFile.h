// The JPEG module's file layer under libjpeg's source and destination managers: a named file,
// or a caller's memory buffer while the calling thread has memory mode switched on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace jpegio {

// Memory mode belongs to the thread that switched it on, so parallel sessions of the print
// server never see each other's buffers.
struct MemoryMode {
  bool on = false;
  std::uint8_t* buffer = nullptr;
  std::size_t capacity = 0;
  std::size_t written = 0;  // by the last write in memory mode
};
MemoryMode& ThreadMemoryMode();

struct Stream {
  std::FILE* file = nullptr;
  bool memory = false;
  std::uint8_t* buffer = nullptr;
  std::size_t capacity = 0;
  std::size_t readPos = 0;
  std::size_t writePos = 0;
  bool overflow = false;  // memory output did not fit
};

// Opens the file named in the ANSI code page (at most 259 bytes), or the thread's buffer.
bool OpenStream(Stream* s, const char* ansiName, bool write);
void CloseStream(Stream* s);  // records the bytes written in memory mode
// The bytes a stream opened for reading holds in all (the file's size, or the buffer's).
std::size_t StreamSize(const Stream* s);

// Truncated input and failed or overflowing output end the coding through the error manager.
void AttachSource(j_decompress_ptr cinfo, Stream* s);
void AttachDestination(j_compress_ptr cinfo, Stream* s);

}  // namespace jpegio
