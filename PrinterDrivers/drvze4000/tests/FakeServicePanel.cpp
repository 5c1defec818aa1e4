// A service panel module for the tests, in the place of SvcConsole: it uses each operation of
// the driver's callback once and keeps what it got, for the test to read.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "platform/module/Export.h"

namespace {
std::string g_log;
}

using Callback = std::intptr_t (*)(void* session, int operation, void* record);

struct TextRecord {
  std::int32_t number;
  char* buffer;
  std::int32_t size;
};
struct WriteRecord {
  const char* bytes;
  std::int32_t count;
};
struct ReadRecord {
  char* buffer;
  std::uint16_t size;
};

// The printer's answer up to its closing bracket, read as the port has it; empty when none
// came within the bound of a loaded machine.
std::string ReadReply(void* session, Callback callback) {
  std::string reply;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    char piece[64] = {};
    ReadRecord r{piece, sizeof piece};
    const auto n = callback(session, 2, &r);
    if (n > 0) reply.append(piece, std::size_t(n));
    if (!reply.empty() && (reply.back() == '}' || reply.back() == '>')) return reply;
    if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return reply;
}

OVN_EXPORT int BP_ServicePanel(void* session, std::intptr_t, Callback callback) {
  char port[256] = {};
  g_log = "port " + std::to_string(callback(session, 4, port)) + " " + port + "\n";
  char text[64] = {};
  TextRecord t{1122, text, sizeof text};
  g_log += "text " + std::to_string(callback(session, 0, &t)) + " " + text + "\n";
  WriteRecord w{"C00C20", 6};
  g_log += "write " + std::to_string(callback(session, 1, &w)) + "\n";
  g_log += "reopen " + std::to_string(callback(session, 3, nullptr)) + "\n";
  // a variable written, then the printer's list of them read back
  WriteRecord variable{"{VI,Lot_1,A7}{VL}", 17};
  g_log += "write " + std::to_string(callback(session, 1, &variable)) + "\n";
  g_log += "reply " + ReadReply(session, callback) + "\n";
  g_log += "unknown " + std::to_string(callback(session, 9, nullptr)) + "\n";
  return 1;
}

OVN_EXPORT const char* FakeServicePanelLog() { return g_log.c_str(); }
