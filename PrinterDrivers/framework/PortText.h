// The port text of a printer definition as the printer set-up edits it, by port type: a
// spooler queue, "ip:" address ":" port number, a serial name COM1-COM99, or a file name.
// The same texts sit in label files and are opened by the ports (PortNames.h).
#pragma once
#include <string>
#include <vector>

enum class PortTextType : int { Queue = 0, TcpIp = 1, Serial = 2, File = 3 };

// A stored type above 3 (or below 0) is shown as a queue.
PortTextType PortTypeFromStored(int stored);

// The parts of a port text for its type's controls.
struct PortFields {
  std::string queue;       // Queue
  std::string address;     // TcpIp
  std::string portNumber;  // TcpIp, "9100" when the text has none
  std::string serial;      // Serial
  std::string file;        // File
};

inline constexpr const char* kDefaultIpPortNumber = "9100";
inline constexpr const char* kIpPortPrefix = "ip:";

// The port text of the type's fields: for TcpIp "ip:" address ":" port number ("9100" when
// the number is empty) and empty when the address is empty.
std::string ComposePortText(PortTextType type, const PortFields& fields);
// The fields of a stored port text read as the type (a leading "ip:" in any case removed).
PortFields SplitPortText(PortTextType type, const std::string& text);

// "COM1" to "COM99" in this order.
std::vector<std::string> SerialPortTextNames();
// The print file offered when there is no queue: "OrvanePrintFile.prn" in the user's home
// folder (the current folder when HOME is not set).
std::string DefaultPrintFile();
