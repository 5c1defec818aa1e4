// An FGL printer with an RFID encoder on a loopback TCP port, answering the RFID commands as
// they arrive. The command forms follow the RFID programming extensions of the FGL user
// manual: the serial number (RFSN format,send option) and the writes (RFW format,block,lock,
// with the data ending at CR or the next command's "<", format 2 being two hexadecimal
// digits a byte). For the key load (RFK0), the block read (RFR2 block,bytes,count), the
// tag type (RFTT), the error letter (RFSN0), the feed of a card with no ticket data (p, q) and a byte count after the lock flag of RFW no
// public reference was found: the device reads them as the driver writes them.
//
// A refused read or write, an unknown command and a malformed parameter are answered with
// NAK (0x15) and recorded. The device can also stay silent, or take writes in silence and
// keep nothing (an encoder that lost its card).
#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/PeerListener.h"

namespace testsupport {

// The card in the encoder's field: its memory with its own key and access rules.
class FglRfidCard {
 public:
  virtual ~FglRfidCard() = default;
  // `address` is the absolute block (16 bytes) or page (4 bytes); hex digits in and out.
  virtual bool Read(bool keyB, const std::string& key, int address, std::string* hex) = 0;
  virtual bool Write(bool keyB, const std::string& key, int address, const std::string& hex) = 0;
  virtual std::string Uid() = 0;
};

class FglRfidDevice {
 public:
  enum class Mode { Answer, Silent, ForgetWrites };
  explicit FglRfidDevice(FglRfidCard& card)
      : card_(card), listener_([this](std::string_view b) { Arrived(b); }, [this] { Ended(); }) {}

  int Port() const { return listener_.Port(); }
  std::string PortName() const { return listener_.PortName(); }
  PeerListener& Listener() { return listener_; }

  void SetMode(Mode mode);
  void SetTagType(std::string text);  // the answer to RFTT, sent with CR
  void SetErrorLetter(char letter);   // the answer to RFSN0 after a NAK
  std::vector<std::string> Commands();  // every command as read, data included
  std::vector<std::string> Refusals();
  bool WaitForConnectionsEnded(int count) { return listener_.WaitForConnectionsEnded(count); }

 private:
  void Arrived(std::string_view bytes);
  void Ended();
  // One complete command from the front of the buffer; false while it is incomplete.
  bool TakeCommand();
  void Run(const std::string& name, const std::vector<std::string>& params, const std::string& data);
  void Nak(const std::string& why);
  void Send(const std::string& bytes);

  FglRfidCard& card_;
  std::mutex lock_;
  std::string buffer_;
  Mode mode_ = Mode::Answer;
  std::string tagType_ = "Mifare 1k";
  char errorLetter_ = 'A';
  bool keyB_ = false;
  std::string key_;
  std::vector<std::string> commands_, refusals_;
  PeerListener listener_;  // last: its thread stops before the state goes
};

}  // namespace testsupport
