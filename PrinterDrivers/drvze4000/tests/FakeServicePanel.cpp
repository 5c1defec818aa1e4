// A service panel module for the tests, in the place of SvcConsole: it uses each operation of
// the driver's callback once and keeps what it got, for the test to read.
#include <cstdint>
#include <cstring>
#include <string>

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

OVN_EXPORT int BP_ServicePanel(void* session, std::intptr_t, Callback callback) {
  char port[256] = {};
  g_log = "port " + std::to_string(callback(session, 4, port)) + " " + port + "\n";
  char text[64] = {};
  TextRecord t{1122, text, sizeof text};
  g_log += "text " + std::to_string(callback(session, 0, &t)) + " " + text + "\n";
  WriteRecord w{"C00C20", 6};
  g_log += "write " + std::to_string(callback(session, 1, &w)) + "\n";
  g_log += "reopen " + std::to_string(callback(session, 3, nullptr)) + "\n";
  g_log += "unknown " + std::to_string(callback(session, 9, nullptr)) + "\n";
  return 1;
}

OVN_EXPORT const char* FakeServicePanelLog() { return g_log.c_str(); }
