// The tool's link to a ticket printer on a pseudo-terminal, found by the search, with what
// went out as the history shows it and the waits the tool asked for (each cut to 50 ms:
// the printer here answers at once).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "testsupport/ticket/TicketPrinterPeer.h"
#include "tools/mzr/core/TicketLink.h"

namespace mzrtest {

struct LinkedPrinter {
  testsupport::TicketPrinterPeer printer{testsupport::TicketPrinterPeer::Line::Pty};
  std::vector<std::string> sent;
  std::vector<int> waits;
  mzr::TicketLink link{[this](int ms) {
    waits.push_back(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 50)));
  }};
  LinkedPrinter() {
    EXPECT_TRUE(link.DetectPrinter({{"COM1", printer.TerminalPath()}}));
    waits.clear();
    link.onHistory = [this](const mzr::TicketLink::Entry& e) {
      if (e.sent) sent.push_back(e.text);
    };
  }
  // The printer's commands from the `from`-th on, once what was sent arrived.
  std::vector<std::string> CommandsSince(std::size_t from) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto all = printer.Commands();
    return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
  }
};

}  // namespace mzrtest
