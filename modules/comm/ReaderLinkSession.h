// The session record of ReaderLink and the serial link's parts, shared by its files.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "modules/comm/ReaderLink.h"
#include "modules/comm/SockHub.h"

struct ComPort;

struct ReaderLinkSession {
  std::uint32_t sizeTag;
  std::uint32_t check;
  std::intptr_t user = 0;
  ReaderLinkCallback callback = nullptr;
  std::intptr_t callbackUser = 0;
  bool serial = false, listen = false;
  int serialIndex = -1;
  unsigned lineSettings = 0;
  int timeoutSeconds = 20;
  std::string port;
  bool connected = false;
  std::atomic<bool> debug{false};
  HSOCKHUB transport = nullptr;
  std::mutex peerLock;
  bool tcpPeer = false;
  std::string peerAddress;
  // serial
  ComPort* line = nullptr;
  std::thread listener;
  std::atomic<bool> stop{false}, ended{false}, started{false}, dataPending{false}, lost{false};
  char buffer[kReaderLinkBlockBytes] = {};
};

void ReaderTrace(const ReaderLinkSession* s, const std::string& text);
int CallHost(ReaderLinkSession* s, int event, const char* data, int length);

// Serial links: opens the line (`device`) and starts its listener; false leaves nothing open.
bool SerialLinkOpen(ReaderLinkSession* s, const std::string& device);
// Writes all bytes; false on a line error or when the line does not take them in time.
bool SerialLinkSend(ReaderLinkSession* s, const char* data, int length);
// Lets the output leave, stops and joins the listener, closes the line, reports event 1.
void SerialLinkClose(ReaderLinkSession* s);
