// A ZPL printer for the tests, written from the language's documented syntax: it listens on
// a loopback TCP port, reads each connection's stream command by command and keeps what a
// printer keeps between formats and jobs (stored graphics by device and name, the print
// orientation, label home, print width, label length and media settings). It refuses, and
// records, an unknown command, a malformed parameter list and the recall of a graphic it
// does not hold. On cue it stops reading, closes or resets the connection after a number of
// bytes. Each printed format is kept with the printer's state and its stored graphics put
// inline, ready for the renderer.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A 1-bit graphic as the printer stores it: rows of rowBytes, a set bit = ink.
struct ZplStoredGraphic {
  int totalBytes = 0, rowBytes = 0;
  std::vector<unsigned char> bits;
};

// One printed format: its commands as received (prefixes made '^' and '~'), the state it
// printed with, and a stand-alone format for the renderer (state first, graphics inline).
struct ZplPrintedFormat {
  std::string received;
  std::string renderable;
  char orientation = 'N';  // ^PO in force: 'N' upright, 'I' inverted
  int printWidth = -1;     // ^PW in force, -1 when never set
  int quantity = 1;        // ^PQ
  std::vector<std::string> fieldData;  // every field's data, escapes resolved
  std::vector<std::string> recalled;   // graphics recalled with ^XG
};

// Decodes ZPL ASCII hex graphic data (with the documented compression: repeat counts G-Y
// and g-z, ',' and '!' filling the row, ':' repeating the row above) into `totalBytes` bytes
// of rows of `rowBytes`. Nullopt when it is not well formed or does not fill them.
std::optional<std::vector<unsigned char>> DecodeZplHex(const std::string& data, int totalBytes, int rowBytes);

class ZplPrinterPeer {
 public:
  ZplPrinterPeer();
  ~ZplPrinterPeer();
  ZplPrinterPeer(const ZplPrinterPeer&) = delete;
  ZplPrinterPeer& operator=(const ZplPrinterPeer&) = delete;

  int Port() const { return port_; }
  std::string PortName() const { return "IP:127.0.0.1:" + std::to_string(port_); }

  // Cues for the next bytes: stop reading once `bytes` more arrived (Resume reads again),
  // close the connection after them, or reset it (RST) after them.
  void StallAfter(std::size_t bytes);
  void Resume();
  void CloseAfter(std::size_t bytes);
  void ResetAfter(std::size_t bytes);

  // What arrived, once `bytes` arrived or every connection so far has ended (after at
  // least one), or the time ran out.
  std::string WaitFor(std::size_t bytes, int timeoutMs = 10000);
  // Every refusal as one text, a line each (empty when nothing was refused).
  std::string RefusalText();
  // Waits until `count` connections have ended (the client closed, or a cue ended them).
  bool WaitForConnectionsEnded(int count, int timeoutMs = 20000);
  int Connections();
  std::string Received();  // every byte read, in order
  std::vector<ZplPrintedFormat> Printed();
  std::vector<std::string> Refusals();
  bool HoldsGraphic(const std::string& name);

 private:
  void Run();
  void Parse(const std::string& stream);

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool stop_ = false;
  // cues
  enum class Cue { None, Stall, Close, Reset } cue_ = Cue::None;
  std::size_t cueAt_ = 0;  // counted in bytes of the current connection
  bool stalled_ = false;
  // results
  int connections_ = 0, ended_ = 0;
  std::string received_;
  std::vector<ZplPrintedFormat> printed_;
  std::vector<std::string> refusals_;
  // the printer's state, kept across formats and connections
  std::map<std::string, ZplStoredGraphic> graphics_;
  char formatPrefix_ = '^', controlPrefix_ = '~';
  char orientation_ = 'N';
  int printWidth_ = -1, labelLength_ = -1, homeX_ = 0, homeY_ = 0;
  std::string media_;  // ^MN, ^MT, ^MM as last set
};

}  // namespace testsupport
