// The engine's tag-data merge module, loaded by file name as the engine loads it: the worked
// example of the GS1 EPC Tag Data Standard, merges read back by epc-tds, and refusals that
// leave the buffer as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "modules/drivertools/tagmerge/EpcGs1Merge.h"
#include "testsupport/epc/EpcTds.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"

namespace {

using epctest::Tds;
using MergeEntry = int (*)(void* record, const char16_t* variable);

// SGTIN-96, filter 3, company prefix 0614141 (partition 5), item reference 812345, serial 0.
const std::string kTmSgtin = "3074257BF7194E4000000000";
// SSCC-96, filter 2, company prefix 0614141, serial reference 1234567890.
const std::string kTmSscc = "3154257BF4499602D2000000";
// GID-96: a scheme the merge does not take.
const std::string kTmGid = "350000010000020000000003";

struct TmModule {
  TmModule() {
    module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("TagMergeLib.dll"),
                                &error);
    if (module) entry = module->Get<MergeEntry>("TAGML_MergeVariableData");
  }
  std::unique_ptr<plat::Module> module;
  std::string error;
  MergeEntry entry = nullptr;
};

// The field's record with the EPC buffer's address where the module reads it.
struct TmRecord {
  explicit TmRecord(const std::string& hex, std::uint8_t format = 2) {
    std::memset(bytes, 0, sizeof bytes);
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, hex.c_str(), hex.size());
    bytes[607] = format;
    char* address = buffer;
    std::memcpy(bytes + 696, &address, sizeof address);
  }
  std::uint8_t bytes[696 + sizeof(char*)];
  char buffer[1000];
};

TEST(TagMergeLib, WorkedExampleOfTheStandard) {
  TmModule m;
  ASSERT_TRUE(m.entry) << "TagMergeLib.so in " << testsupport::BinDir() << ": " << m.error;
  for (const char16_t* variable : {u"6789", u"(01)80614141123458(21)6789"}) {
    TmRecord r(kTmSgtin);
    ASSERT_EQ(m.entry(r.bytes, variable), 0);
    EXPECT_STREQ(r.buffer, "3074257BF7194E4000001A85");
  }
  ASSERT_TRUE(Tds().Started());
  EXPECT_EQ(Tds().Decode("3074257BF7194E4000001A85"), "ok urn:epc:tag:sgtin-96:3.0614141.812345.6789");
}

TEST(TagMergeLib, MergesReadBackByEpcTds) {
  TmModule m;
  ASSERT_TRUE(m.entry);
  ASSERT_TRUE(Tds().Started());
  struct TmRow {
    int line;
    std::string stored;
    std::u16string variable;
    const char* uri;
  };
  const TmRow rows[] = {
      {__LINE__, kTmSgtin, u"0", "urn:epc:tag:sgtin-96:3.0614141.812345.0"},
      {__LINE__, kTmSgtin, u"274877906943", "urn:epc:tag:sgtin-96:3.0614141.812345.274877906943"},
      {__LINE__, kTmSgtin, u" 42 ", "urn:epc:tag:sgtin-96:3.0614141.812345.42"},
      // another item of the same company: indicator 0, item reference 54321
      {__LINE__, kTmSgtin, u"(01)00614141543212(21)7", "urn:epc:tag:sgtin-96:3.0614141.054321.7"},
      {__LINE__, kTmSscc, u"(00)106141411234567897", "urn:epc:tag:sscc-96:2.0614141.1123456789"},
      {__LINE__, kTmSscc, u"55", "urn:epc:tag:sscc-96:2.0614141.0000000055"},
  };
  for (const TmRow& row : rows) {
    SCOPED_TRACE(row.line);
    TmRecord r(row.stored);
    ASSERT_EQ(m.entry(r.bytes, row.variable.c_str()), 0);
    EXPECT_EQ(Tds().Decode(r.buffer), std::string("ok ") + row.uri);
    // and epc-tds encodes the same tag data from that URI
    EXPECT_EQ(Tds().Encode(row.uri), std::string("ok ") + r.buffer);
  }
}

TEST(TagMergeLib, RefusalsLeaveTheBuffer) {
  TmModule m;
  ASSERT_TRUE(m.entry);
  struct TmRow {
    int line;
    std::string stored;
    std::u16string variable;
    tagmerge::MergeError error;
    int answer;
  };
  using E = tagmerge::MergeError;
  const TmRow rows[] = {
      {__LINE__, kTmSgtin, u"274877906944", E::kSerialTooLarge, -3},  // 2^38
      {__LINE__, kTmSgtin, u"12A", E::kNotDigits, -3},
      {__LINE__, kTmSgtin, u"007", E::kLeadingZero, -3},
      {__LINE__, kTmSgtin, u"(01)80614141123457(21)6789", E::kCheckDigit, -3},
      {__LINE__, kTmSgtin, u"(01)80614142123457(21)6789", E::kCompanyPrefix, -3},
      {__LINE__, kTmSgtin, u"(01)80614141123458", E::kElementString, -3},
      {__LINE__, kTmSgtin, u"(00)106141411234567897", E::kElementString, -3},
      {__LINE__, kTmSgtin, u"", E::kEmpty, -3},
      {__LINE__, kTmSgtin, u"\u0661\u0662", E::kNotDigits, -3},
      {__LINE__, kTmSscc, u"(00)106141411234567890", E::kCheckDigit, -3},
      {__LINE__, kTmSscc, u"12345678901", E::kSerialTooLarge, -3},
      {__LINE__, kTmGid, u"42", E::kScheme, -2},
      {__LINE__, "not hex at all, not at all", u"42", E::kNotEpc, -2},
  };
  for (const TmRow& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(tagmerge::MergeVariableData(row.stored, row.variable).error, row.error);
    TmRecord r(row.stored);
    EXPECT_EQ(m.entry(r.bytes, row.variable.c_str()), row.answer);
    EXPECT_EQ(std::string(r.buffer), row.stored);
  }
  // a record of plain data, no record, no buffer
  TmRecord plain(kTmSgtin, 1);
  EXPECT_EQ(m.entry(plain.bytes, u"42"), -1);
  EXPECT_EQ(m.entry(nullptr, u"42"), -1);
  TmRecord none(kTmSgtin);
  std::memset(none.bytes + 696, 0, sizeof(char*));
  EXPECT_EQ(m.entry(none.bytes, u"42"), -1);
}

TEST(TagMergeLib, CheckDigits) {
  EXPECT_EQ(tagmerge::Gs1CheckDigit("8061414112345"), 8);
  EXPECT_EQ(tagmerge::Gs1CheckDigit("10614141123456789"), 7);
  EXPECT_EQ(tagmerge::Gs1CheckDigit("0061414154321"), 2);
}

}  // namespace
