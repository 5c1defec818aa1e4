// Output and input of the older port layer's records on their framework ports.
#include <algorithm>
#include <climits>

#include "PrinterDrivers/framework/portrec/PortRec.h"

namespace {

// Gate for the calls that reach through r->port: the record must exist, carry the check word and
// hold a port, tested in that order so that a null record is not read.
bool Open(const PortRec* r) { return r && r->checkWord == kPortRecCheckWord && r->port; }

// The framework's writers take int lengths: larger data goes in pieces.
template <class Writer>
std::size_t InPieces(const void* data, std::size_t length, Writer write) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < length) {
    // The minimum is taken in std::size_t, so a length beyond the range of int is cut down before
    // the cast narrows it.
    const int piece = static_cast<int>(std::min<std::size_t>(length - done, INT_MAX / 2));
    const int taken = write(bytes + done, piece);
    // A negative result counts as nothing taken, so the total cannot shrink or wrap.
    done += static_cast<std::size_t>(std::max(taken, 0));
    // A short piece ends the loop. The caller gets the count up to that point and detects the
    // failure by comparing it with length.
    if (taken != piece) break;
  }
  return done;
}

}  // namespace

int PortRecCreateOutputBuffer(PortRec* r, int size) { return Open(r) ? PortCreateOutputBuffer(r->port, size) : 0; }

std::size_t PortRecWrite(PortRec* r, const void* data, std::size_t length) {
  if (!Open(r) || !data) return 0;
  return InPieces(data, length, [r](const char* d, int n) { return PortBufferWrite(r->port, d, n); });
}

std::size_t PortRecWriteDirect(PortRec* r, const void* data, std::size_t length) {
  if (!Open(r) || !data) return 0;
  return InPieces(data, length, [r](const char* d, int n) { return PortWriteRaw(r->port, d, n); });
}

bool PortFlushAndFreeBuffer(PortRec* r) { return Open(r) && PortFlushOutputBuffer(r->port) != 0; }

int PortRecStartPage(PortRec* r) { return Open(r) ? PortStartPage(r->port) : 0; }

int PortRecEndPage(PortRec* r) {
  // A port already in error ends no page: the result is 0, as for a record that is not open.
  if (!Open(r) || PortInError(r->port)) return 0;
  return PortEndSpoolerPage(r->port);
}

int PortRecEndDoc(PortRec* r) {
  if (!Open(r) || r->kind != PORTREC_Spooler) return 0;
  return PortEndSpoolerDoc(r->port);
}

void PortRecSetAbortFlag(PortRec* r, int value) {
  if (Open(r)) PortSetAbortFlag(r->port, value);
}

int PortRecSendIp(PortRec* r, const void* data, std::size_t length) {
  if (!Open(r) || r->kind != PORTREC_IpClient) return 1;
  // A partial write gives 1, the same code as a record of another kind.
  return PortRecWriteDirect(r, data, length) == length ? 0 : 1;
}

int PortRecSendSerial(PortRec* r, const void* data, std::size_t length) {
  if (!Open(r) || r->kind != PORTREC_Serial) return COMPORT_NotInTable;
  return PortRecWriteDirect(r, data, length) == length ? 0 : -1;
}

int PortRecRead(PortRec* r, void* buffer, int count) {
  if (!Open(r) || !buffer || count <= 0) return 0;
  return PortReadData(r->port, buffer, count);
}

int PortRecBytesWaiting(PortRec* r) { return Open(r) ? PortBytesWaiting(r->port) : 0; }

void PortRingReset(ReceiveRing* ring) { RingBufferClear(ring); }
int PortRingPut(ReceiveRing* ring, const void* data, int length) {
  // An empty block leaves the ring alone and reports its fill: with 3 bytes waiting, a put of
  // length 0 returns 3.
  if (ring && length == 0) return ring->count;
  return RingBufferPut(ring, data, length);
}
int PortRingGetByte(ReceiveRing* ring) { return RingBufferGetByte(ring); }
int PortRingCount(const ReceiveRing* ring) { return ring ? ring->count : 0; }

ReceiveRing* PortRecRing(PortRec* r) { return Open(r) ? PortReceiveRing(r->port) : nullptr; }

int SockHubReceiveCallback(int event, const char* data, int length, std::intptr_t record) {
  auto* r = reinterpret_cast<PortRec*>(record);
  // Events 0 and 1 are answered before the record is looked at; other events need an open record
  // and go on with the port in the record's place.
  if (event == 0 || event == 1) return 1;
  if (!Open(r)) return 0;
  return IpLinkDataCallback(event, data, length, reinterpret_cast<std::intptr_t>(r->port));
}
