// Merging variable data into stored tag data through EPC_MergeVariableData, checked with
// epc-tds where it knows the scheme.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "modules/drivertools/tagencoder/TagEncoder.h"
#include "testsupport/epc/EpcTds.h"

namespace {

using epctest::Tds;

int NoTexts(std::int32_t, char16_t* buffer, std::int32_t, std::intptr_t) {
  buffer[0] = 0;
  return 0;
}

struct Host {
  explicit Host(const std::string& hex, std::uint8_t flags) {
    std::memset(&block, 0, sizeof block);
    std::memset(text, 0, sizeof text);
    std::memcpy(text, hex.c_str(), hex.size());
    block.tagData = text;
    block.record[kEpcHostFlagsOffset] = flags;
  }
  EPC_HOSTDATA block;
  char text[64];
};

// SGTIN-96 3.0614141.812345 with serial 0: its serial shows as twelve zeros.
const std::string kSgtinZero = "3074257BF7194E4000000000";
// SSCC-96 2.0614141.1234567890.
const std::string kSscc = "3154257BF4499602D2000000";

TEST(EpcMerge, VariableDataTable) {
  struct Row {
    int line;
    std::string hex;
    std::uint8_t flags;
    std::u16string text;
    int result;
    const char* merged;  // the host's text afterwards (null: unchanged)
    const char* uri;     // what epc-tds reads in the merged data (null: not checked)
  };
  const Row rows[] = {
      {__LINE__, kSgtinZero, 16, u"042", 0, "3074257BF7194E400000002A", "urn:epc:tag:sgtin-96:3.0614141.812345.42"},
      // Fourteen digits: the first twelve are kept.
      {__LINE__, kSgtinZero, 16, u"12345678901234", 0, nullptr,
       "urn:epc:tag:sgtin-96:3.0614141.812345.123456789012"},
      {__LINE__, kSgtinZero, 16, u"", kEpcMergeRefused, nullptr, nullptr},
      {__LINE__, kSgtinZero, 16, std::u16string(1000, u'1'), kEpcMergeRefused, nullptr, nullptr},
      // 999 characters are taken, cut to the field, and the twelve nines pass 2^38 - 1.
      {__LINE__, kSgtinZero, 16, std::u16string(999, u'9'), kEpcNotMerged, nullptr, nullptr},
      {__LINE__, kSgtinZero, 16, u"12A", kEpcNotMerged, nullptr, nullptr},
      {__LINE__, kSgtinZero, 0, u"42", kEpcMergeRefused, nullptr, nullptr},
      {__LINE__, kSgtinZero, 1 | 2 | 32, u"42", kEpcMergeRefused, nullptr, nullptr},
      // The company prefix as the variable part: its last three digits replaced.
      {__LINE__, kSgtinZero, 4, u"999", 0, nullptr, "urn:epc:tag:sgtin-96:3.0614999.812345.0"},
      // Several flags: the first field wins.
      {__LINE__, kSgtinZero, 4 | 16, u"999", 0, nullptr, "urn:epc:tag:sgtin-96:3.0614999.812345.0"},
      {__LINE__, kSscc, 8, u"99", 0, nullptr, "urn:epc:tag:sscc-96:2.0614141.1234567899"},
      // Tag data of no scheme does not encode.
      {__LINE__, "FF0000000000000000000000", 16, u"1", kEpcNotMerged, nullptr, nullptr},
      {__LINE__, "", 16, u"1", kEpcNotMerged, nullptr, nullptr},
  };
  EPC_HANDLE session = EPC_OpenSession(NoTexts, 0);
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(Tds().Started());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    Host host(r.hex, r.flags);
    EXPECT_EQ(EPC_MergeVariableData(session, &host.block, r.text.c_str()), r.result);
    const std::string after = host.text;
    if (r.result != 0) {
      EXPECT_EQ(after, r.hex);
      continue;
    }
    if (r.merged) {
      EXPECT_EQ(after, r.merged);
    }
    if (r.uri) {
      EXPECT_EQ(Tds().Decode(after), std::string("ok ") + r.uri);
    }
    // The written text is exactly the scheme's digits, ended.
    EXPECT_EQ(after.size(), r.hex.size());
    if (r.hex == kSscc) {
      EXPECT_EQ(after.substr(18), "000000");
    }
  }
  EXPECT_EQ(EPC_CloseSession(session), 0);
}

TEST(EpcMerge, SgtinSerialFromTheStandardsExample) {
  // The stored 3.0614141.812345 with the serial 6789 merged in is the worked example.
  EPC_HANDLE session = EPC_OpenSession(NoTexts, 0);
  Host host(kSgtinZero, 16);
  EXPECT_EQ(EPC_MergeVariableData(session, &host.block, u"6789"), 0);
  EXPECT_STREQ(host.text, "3074257BF7194E4000001A85");
  EPC_CloseSession(session);
}

}  // namespace
