#include "modules/imaging/JpegFile.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/text/Codepage.h"

namespace jpegio {

MemoryMode& ThreadMemoryMode() {
  thread_local MemoryMode mode;
  return mode;
}

bool OpenStream(Stream* s, const char* ansiName, bool write) {
  *s = Stream{};
  MemoryMode& m = ThreadMemoryMode();
  if (m.on) {
    s->memory = true;
    s->buffer = m.buffer;
    s->capacity = m.capacity;
    if (write) m.written = 0;
    return s->buffer != nullptr;
  }
  if (!ansiName || ::strnlen(ansiName, 260) >= 260) return false;
  std::string path = plat::AnsiToUtf8(ansiName);
  s->file = std::fopen(path.c_str(), write ? "wb" : "rb");
  return s->file != nullptr;
}

std::size_t StreamSize(const Stream* s) {
  if (s->memory) return s->capacity;
  struct stat st {};
  if (!s->file || ::fstat(::fileno(s->file), &st) != 0 || st.st_size < 0) return 0;
  return std::size_t(st.st_size);
}

void CloseStream(Stream* s) {
  if (s->memory) {
    ThreadMemoryMode().written = s->writePos;
  } else if (s->file) {
    std::fclose(s->file);
  }
  s->file = nullptr;
}

namespace {

constexpr std::size_t kChunk = 4096;

struct Source {
  jpeg_source_mgr pub;
  Stream* stream;
  JOCTET buffer[kChunk];
};

struct Destination {
  jpeg_destination_mgr pub;
  Stream* stream;
  JOCTET buffer[kChunk];
};

std::size_t ReadBytes(Stream* s, JOCTET* to, std::size_t n) {
  if (!s->memory) return std::fread(to, 1, n, s->file);
  std::size_t take = std::min(n, s->capacity - s->readPos);
  std::memcpy(to, s->buffer + s->readPos, take);
  s->readPos += take;
  return take;
}

bool WriteBytes(Stream* s, const JOCTET* from, std::size_t n) {
  if (!s->memory) return std::fwrite(from, 1, n, s->file) == n;
  std::size_t take = std::min(n, s->capacity - s->writePos);
  std::memcpy(s->buffer + s->writePos, from, take);
  s->writePos += take;
  if (take < n) s->overflow = true;
  return take == n;
}

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  std::size_t n = ReadBytes(src->stream, src->buffer, kChunk);
  // A cut-off file is an error, not a picture with a grey lower part.
  if (n == 0) ERREXIT(cinfo, JERR_INPUT_EOF);
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  while (count > 0) {
    if (std::size_t(count) <= src->pub.bytes_in_buffer) {
      src->pub.next_input_byte += count;
      src->pub.bytes_in_buffer -= std::size_t(count);
      return;
    }
    count -= long(src->pub.bytes_in_buffer);
    FillInput(cinfo);
  }
}

void TermSource(j_decompress_ptr) {}

void InitDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<Destination*>(cinfo->dest);
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = kChunk;
}

boolean EmptyOutput(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<Destination*>(cinfo->dest);
  if (!WriteBytes(d->stream, d->buffer, kChunk)) ERREXIT(cinfo, JERR_FILE_WRITE);
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = kChunk;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<Destination*>(cinfo->dest);
  std::size_t n = kChunk - d->pub.free_in_buffer;
  if (n && !WriteBytes(d->stream, d->buffer, n)) ERREXIT(cinfo, JERR_FILE_WRITE);
  if (!d->stream->memory && std::fflush(d->stream->file) != 0) ERREXIT(cinfo, JERR_FILE_WRITE);
}

}  // namespace

void AttachSource(j_decompress_ptr cinfo, Stream* s) {
  auto* src = static_cast<Source*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(Source)));
  src->stream = s;
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInput;
  src->pub.skip_input_data = SkipInput;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  cinfo->src = &src->pub;
}

void AttachDestination(j_compress_ptr cinfo, Stream* s) {
  auto* d = static_cast<Destination*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(Destination)));
  d->stream = s;
  d->pub.init_destination = InitDestination;
  d->pub.empty_output_buffer = EmptyOutput;
  d->pub.term_destination = TermDestination;
  cinfo->dest = &d->pub;
}

}  // namespace jpegio
