// A printer for the tests on a loopback TCP port (PeerListener, with its cues) around a
// printer model: each connection's stream goes to the model when the connection ends, and
// the model keeps the printer's state across connections. A model reads a stream with Feed
// and then Finish unless the peer is handed another way to read it.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "testsupport/PeerListener.h"

namespace testsupport {

template <class PrinterModel>
class ModelPrinterPeer {
 public:
  // Runs on the listener's thread under the peer's lock, once for each ended connection.
  using ReadStream = std::function<void(PrinterModel& model, const std::string& stream)>;

  explicit ModelPrinterPeer(ReadStream read = FeedAndFinish) : ModelPrinterPeer(PrinterModel(), std::move(read)) {}
  // A printer whose model starts in the given state (a family, a dialect).
  explicit ModelPrinterPeer(PrinterModel model, ReadStream read = FeedAndFinish)
      : read_(std::move(read)),
        model_(std::move(model)),
        listener_([this](std::string_view bytes) { stream_.append(bytes); },
                  [this] {
                    std::lock_guard lock(lock_);
                    read_(model_, stream_);
                    stream_.clear();
                  }) {}
  ModelPrinterPeer(const ModelPrinterPeer&) = delete;
  ModelPrinterPeer& operator=(const ModelPrinterPeer&) = delete;

  int Port() const { return listener_.Port(); }
  std::string PortName() const { return listener_.PortName(); }

  // Cues for the next bytes: stop reading once `bytes` more arrived (Resume reads again),
  // close the connection after them, or reset it (RST) after them.
  void StallAfter(std::size_t bytes) { listener_.StallAfter(bytes); }
  void Resume() { listener_.Resume(); }
  void CloseAfter(std::size_t bytes) { listener_.CloseAfter(bytes); }
  void ResetAfter(std::size_t bytes) { listener_.ResetAfter(bytes); }
  // Reads no faster than this (a printer that prints as it reads).
  void ReadAtMost(std::size_t bytesPerSecond) { listener_.ReadAtMost(bytesPerSecond); }

  // What arrived, once `bytes` arrived or every connection so far has ended (after at
  // least one), or the time ran out.
  std::string WaitFor(std::size_t bytes, int timeoutMs = 10000) { return listener_.WaitFor(bytes, timeoutMs); }
  // Waits until `count` connections have ended (the client closed, or a cue ended them).
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000) {
    return listener_.WaitForConnectionsEnded(count, timeoutMs);
  }
  int Connections() { return listener_.Connections(); }
  std::string Received() { return listener_.Received(); }  // every byte read, in order
  std::size_t UnreadAtCue() { return listener_.UnreadAtCue(); }

  // The model, read under the peer's lock.
  template <class Read>
  auto With(Read read) {
    std::lock_guard lock(lock_);
    return read(static_cast<const PrinterModel&>(model_));
  }
  // A copy of the model, taken once the connections the caller waited for ended.
  PrinterModel Model() {
    return With([](const PrinterModel& model) { return model; });
  }
  // Every refusal as one text, a line each (empty when nothing was refused).
  std::string RefusalText() {
    return With([](const PrinterModel& model) {
      std::string out;
      for (const std::string& r : model.refusals) out += r + "\n";
      return out;
    });
  }

 private:
  static void FeedAndFinish(PrinterModel& model, const std::string& stream) {
    model.Feed(stream);
    model.Finish();
  }

  std::mutex lock_;
  ReadStream read_;
  std::string stream_;    // the current connection's bytes
  PrinterModel model_;    // the printer's state, kept across connections
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
