// What the print server tests send to make a label's fields: the requests checked one by
// one, and the texts some symbols need.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "printserver/tests/FramedClient.h"

namespace printservertest {

// Sends each request; a new field answers its number, any other request 1.
inline void AddFields(FramedClient& c, const std::vector<std::string>& requests) {
  for (const std::string& r : requests) {
    SCOPED_TRACE(r);
    const std::string answer = c.Request(r).value_or("(none)");
    if (r.rfind("ADDNEWFIELD", 0) == 0)
      EXPECT_TRUE(!answer.empty() && std::isdigit(static_cast<unsigned char>(answer[0]))) << answer;
    else
      EXPECT_EQ(answer, "1");
  }
}

// A MaxiCode message in a carrier's structured form (the form the independent ZPL renderer
// draws), its last part the given text (no blanks: the request's texts end at one).
inline std::string Parcel(const std::string& text) {
  return "[)>\x1E" "01\x1D" "961Z00004951\x1DUPSN\x1D" "06X610\x1D" "159\x1D" "1234567\x1D" "1/1\x1D\x1DY\x1D" + text +
         "\x1DPA\x1E\x04";
}

}  // namespace printservertest
