// The EPC bit encoder against the npm package epc-tds (GS1 Tag Data Standard) and the
// standard's worked SGTIN-96 example.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "modules/drivertools/tagencoder/EpcCodec.h"
#include "modules/drivertools/tagencoder/EpcMerge.h"
#include "testsupport/epc/EpcTds.h"

namespace {

using epctest::Tds;

const EPC_SCHEME& Scheme(std::u16string_view name) {
  for (const EPC_SCHEME* s = kEpcSchemes; s->totalBits; ++s)
    if (name == s->name) return *s;
  ADD_FAILURE() << "no scheme";
  return kEpcSchemes[0];
}

std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

struct Encoded {
  bool valid = false;
  EPC_FIELDSET set;
  std::string hex;
};

Encoded Encode(const EPC_SCHEME& scheme, int filter, int partition, std::u16string_view first,
               std::u16string_view second, std::u16string_view serial) {
  Encoded e;
  EpcSetupFieldSet(scheme, partition, e.set);
  e.set.header = scheme.header;
  e.set.filterValue = std::uint8_t(filter);
  e.set.partitionValue = std::uint8_t(partition);
  e.set.first.text = first;
  e.set.second.text = second;
  e.set.serial.text = serial;
  std::array<std::uint8_t, kEpcMaxBytes + 1> data{};
  e.valid = EpcEncodeFields(e.set, scheme, data.data(), kEpcMaxBytes);
  e.hex = EpcTagDataToHex(data.data(), scheme.totalBits);
  return e;
}

EPC_FIELDSET Decode(const std::string& hex) {
  std::array<std::uint8_t, kEpcMaxBytes + 1> data{};
  EpcReadHexTagData(hex, data.data(), kEpcMaxBytes);
  EPC_FIELDSET set;
  const EPC_SCHEME* scheme = EpcFindScheme(data[0]);
  if (!scheme) return set;
  EpcSetupFieldSet(*scheme, EpcReadPartition(*scheme, data.data(), kEpcMaxBytes), set);
  EpcDecodeFields(data.data(), kEpcMaxBytes, set, *scheme);
  return set;
}

TEST(EpcSchemes, TableIsWholeAndConsistent) {
  const std::u16string_view names[] = {u"GID-96",  u"SGTIN-96", u"SGTIN-198", u"SSCC-96",  u"SGLN-96", u"SGLN-195",
                                       u"GRAI-96", u"GRAI-170", u"GIAI-96",   u"GIAI-202", u"DoD-96"};
  int i = 0;
  std::set<int> headers;
  for (const EPC_SCHEME* s = kEpcSchemes; s->totalBits; ++s, ++i) {
    ASSERT_LT(i, 11);
    EXPECT_EQ(names[i], s->name);
    EXPECT_TRUE(headers.insert(s->header).second);
    EXPECT_LE(s->totalBits, kEpcMaxBits);
    // Every partition's fields fit the scheme's bits.
    for (const EPC_PARTITION* p = s->partitions; p->value >= 0; ++p) {
      EPC_FIELDSET set;
      EpcSetupFieldSet(*s, p->value, set);
      const int used = 8 + s->filterBits + s->partitionBits + set.first.width + set.second.width + set.serial.width;
      EXPECT_LE(used, s->totalBits) << Narrow(s->name) << " partition " << p->value;
      if (!s->partitionBits) {
        EXPECT_EQ(used, s->totalBits) << Narrow(s->name);
      }
    }
  }
  EXPECT_EQ(i, 11);
}

TEST(EpcCodec, DecimalLimitsAndDisplayWidths) {
  struct Case {
    int line;
    std::uint16_t descriptor;
    std::uint64_t maximum;
    int display;
  };
  const Case cases[] = {
      {__LINE__, kEpcFieldDecimal | 40, 999999999999ull, 12},  // company prefix, partition 0
      {__LINE__, kEpcFieldDecimal | 20, 999999ull, 6},         // company prefix, partition 6
      {__LINE__, kEpcFieldDecimal | 4, 9, 1},                  // SGTIN item reference, partition 0
      {__LINE__, kEpcFieldDecimal | 1, 0, 1},                  // SGLN location reference, partition 0
      {__LINE__, kEpcFieldDecimal | kEpcFieldOneDigitFewer | 4, 0, 1},  // GRAI asset type, partition 0
      {__LINE__, kEpcFieldDecimal | kEpcFieldOneDigitFewer | 24, 999999, 6},
      {__LINE__, kEpcFieldDecimal | 41, 999999999999ull, 12},  // SGLN-96 extension
      {__LINE__, 38, 274877906943ull, 12},                     // plain 38-bit serial
      {__LINE__, 62, 4611686018427387903ull, 19},              // GIAI-96 asset reference, partition 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EPC_FIELD f;
    f.width = c.descriptor & kEpcFieldWidthMask;
    f.decimal = c.descriptor & kEpcFieldDecimal;
    f.oneDigitFewer = c.descriptor & kEpcFieldOneDigitFewer;
    EXPECT_EQ(EpcFieldMaximum(f), c.maximum);
    EXPECT_EQ(EpcDisplayWidth(f), c.display);
  }
}

// Each row is encoded here; valid rows must give the expected tag data (where the row fixes
// it), decode back to the expected texts, and agree with epc-tds both ways where it knows
// the scheme: its encoding of the row's tag URI is our tag data, and it decodes our tag
// data to that URI.
TEST(EpcCodec, VectorsAgainstEpcTds) {
  struct Row {
    int line;
    const char16_t* scheme;
    int filter, partition;
    const char16_t *first, *second, *serial;
    int failing;  // bits 1, 2, 4: the first, second, serial field fails
    const char* hex;
    const char* uri;  // null: epc-tds does not know the scheme or the form
    // decoded texts; null: as typed
    const char16_t* shownFirst = nullptr;
    const char16_t* shownSecond = nullptr;
    const char16_t* shownSerial = nullptr;
  };
  const Row rows[] = {
      // The Tag Data Standard's worked example.
      {__LINE__, u"SGTIN-96", 3, 5, u"0614141", u"812345", u"6789", 0, "3074257BF7194E4000001A85",
       "urn:epc:tag:sgtin-96:3.0614141.812345.6789", nullptr, nullptr, u"000000006789"},
      // Partition 0: twelve digits, although 40 bits could hold thirteen.
      {__LINE__, u"SGTIN-96", 1, 0, u"999999999999", u"5", u"1", 0, nullptr,
       "urn:epc:tag:sgtin-96:1.999999999999.5.1", nullptr, nullptr, u"000000000001"},
      {__LINE__, u"SGTIN-96", 1, 0, u"1000000000000", u"5", u"1", 1, nullptr, nullptr},
      // A decoded prefix has the digits of its partition: 12 in partition 0, 6 in partition 6.
      {__LINE__, u"SGTIN-96", 1, 0, u"614141", u"5", u"1", 0, nullptr, "urn:epc:tag:sgtin-96:1.000000614141.5.1",
       u"000000614141", nullptr, u"000000000001"},
      {__LINE__, u"SGTIN-96", 1, 6, u"614141", u"1234567", u"1", 0, nullptr,
       "urn:epc:tag:sgtin-96:1.614141.1234567.1", nullptr, nullptr, u"000000000001"},
      // A leading blank or plus sign is no number; leading zeros are.
      {__LINE__, u"SGTIN-96", 3, 5, u" 614141", u"812345", u"6789", 1, nullptr, nullptr},
      {__LINE__, u"SGTIN-96", 3, 5, u"+614141", u"812345", u"6789", 1, nullptr, nullptr},
      {__LINE__, u"SGTIN-96", 3, 5, u"0614141", u"812345", u"007", 0, nullptr, "urn:epc:tag:sgtin-96:3.0614141.812345.7",
       nullptr, nullptr, u"000000000007"},
      {__LINE__, u"SGTIN-96", 3, 5, u"0614141", u"812345", u"7", 0, nullptr, "urn:epc:tag:sgtin-96:3.0614141.812345.7",
       nullptr, nullptr, u"000000000007"},
      {__LINE__, u"SGTIN-96", 3, 5, u"0614141", u"812345", u"274877906944", 4, nullptr, nullptr},  // 2^38
      {__LINE__, u"SGTIN-96", 3, 5, u"0614141", u"812345", u"99999999999999999999999", 4, nullptr, nullptr},
      // GRAI and SGLN in partition 0 take only 0 as their second field.
      {__LINE__, u"GRAI-96", 0, 0, u"999999999999", u"0", u"5", 0, nullptr,
       "urn:epc:tag:grai-96:0.999999999999.0.5", nullptr, nullptr, u"000000000005"},
      {__LINE__, u"GRAI-96", 0, 0, u"999999999999", u"00", u"5", 0, nullptr, nullptr, nullptr, u"0",
       u"000000000005"},
      {__LINE__, u"GRAI-96", 0, 0, u"999999999999", u"1", u"5", 2, nullptr, nullptr},
      {__LINE__, u"SGLN-96", 1, 0, u"999999999999", u"0", u"0", 0, nullptr, nullptr, nullptr, nullptr,
       u"000000000000"},
      {__LINE__, u"SGLN-96", 1, 0, u"999999999999", u"1", u"0", 2, nullptr, nullptr},
      {__LINE__, u"SGLN-96", 1, 5, u"0614141", u"12345", u"999999999999", 0, nullptr,
       "urn:epc:tag:sgln-96:1.0614141.12345.999999999999"},
      {__LINE__, u"SGLN-96", 1, 5, u"0614141", u"12345", u"1000000000000", 4, nullptr, nullptr},
      // 7-bit serials: padded with "0" characters to their count; letters and digits only.
      {__LINE__, u"SGTIN-198", 3, 5, u"0614141", u"812345", u"ABC", 0, nullptr,
       "urn:epc:tag:sgtin-198:3.0614141.812345.ABC00000000000000000", nullptr, nullptr, u"ABC00000000000000000"},
      {__LINE__, u"SGTIN-198", 3, 5, u"0614141", u"812345", u"AB-1", 4, nullptr, nullptr},
      {__LINE__, u"SGTIN-198", 3, 5, u"0614141", u"812345", u"ABCDEFGHIJKLMNOPQRSTU", 4, nullptr, nullptr},
      {__LINE__, u"SGLN-195", 1, 5, u"0614141", u"12345", u"x1", 0, nullptr,
       "urn:epc:tag:sgln-195:1.0614141.12345.x1000000000000000000", nullptr, nullptr, u"x1000000000000000000"},
      {__LINE__, u"GRAI-170", 0, 5, u"0614141", u"12345", u"ABC", 0, nullptr,
       "urn:epc:tag:grai-170:0.0614141.12345.ABC0000000000000", nullptr, nullptr, u"ABC0000000000000"},
      {__LINE__, u"GRAI-170", 0, 5, u"0614141", u"123456", u"ABC", 2, nullptr, nullptr},  // one digit fewer
      // SSCC-96 leaves its last 24 bits 0.
      {__LINE__, u"SSCC-96", 2, 5, u"0614141", u"1234567890", u"", 0, "3154257BF4499602D2000000",
       "urn:epc:tag:sscc-96:2.0614141.1234567890"},
      {__LINE__, u"GIAI-96", 0, 5, u"0614141", u"12345", u"", 0, nullptr, "urn:epc:tag:giai-96:0.0614141.12345",
       nullptr, u"000000000000012345"},
      {__LINE__, u"GIAI-202", 0, 5, u"0614141", u"ABC", u"", 0, nullptr,
       "urn:epc:tag:giai-202:0.0614141.ABC00000000000000000000", nullptr, u"ABC00000000000000000000"},
      // All-zero GID-96 data.
      {__LINE__, u"GID-96", 0, 0, u"000000000", u"00000000", u"00000000000", 0, "350000000000000000000000",
       "urn:epc:tag:gid-96:0.0.0"},
      {__LINE__, u"GID-96", 0, 0, u"268435455", u"16777215", u"68719476735", 0, "35FFFFFFFFFFFFFFFFFFFFFF",
       "urn:epc:tag:gid-96:268435455.16777215.68719476735", u"268435455", u"16777215", u"68719476735"},
      // DoD-96: the 8-bit identifier is padded and needs no check (epc-tds lacks the scheme).
      {__LINE__, u"DoD-96", 1, 0, u"AB", u"12345", u"", 0, "2F1414230303030000003039", nullptr, u"AB0000",
       u"00000012345"},
  };
  ASSERT_TRUE(Tds().Started());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const EPC_SCHEME& scheme = Scheme(r.scheme);
    Encoded e = Encode(scheme, r.filter, r.partition, r.first, r.second, r.serial);
    const int failing = (e.set.first.error ? 1 : 0) | (e.set.second.error ? 2 : 0) | (e.set.serial.error ? 4 : 0);
    EXPECT_EQ(failing, r.failing);
    EXPECT_EQ(e.valid, r.failing == 0);
    if (!e.valid) continue;
    EXPECT_EQ(e.hex.size(), std::size_t(2 * ((scheme.totalBits + 7) / 8)));
    if (r.hex) {
      EXPECT_EQ(e.hex, r.hex);
    }
    const EPC_FIELDSET back = Decode(e.hex);
    EXPECT_EQ(back.header, scheme.header);
    EXPECT_EQ(back.filterValue, r.filter);
    EXPECT_EQ(back.partitionValue, r.partition);
    EXPECT_EQ(Narrow(back.first.text), Narrow(r.shownFirst ? r.shownFirst : r.first));
    EXPECT_EQ(Narrow(back.second.text), Narrow(r.shownSecond ? r.shownSecond : r.second));
    EXPECT_EQ(Narrow(back.serial.text), Narrow(r.shownSerial ? r.shownSerial : r.serial));
    if (r.uri) {
      EXPECT_EQ(Tds().Encode(r.uri), "ok " + e.hex);
      EXPECT_EQ(Tds().Decode(e.hex), std::string("ok ") + r.uri);
    }
  }
}

TEST(EpcCodec, DecodesWhatEpcTdsEncodes) {
  ASSERT_TRUE(Tds().Started());
  struct Row {
    int line;
    const char* uri;
    const char16_t *first, *second, *serial;
  };
  const Row rows[] = {
      // epc-tds ends a short 7-bit serial with zero bits, shown as "0".
      {__LINE__, "urn:epc:tag:sgtin-198:3.0614141.812345.ABC", u"0614141", u"812345", u"ABC00000000000000000"},
      {__LINE__, "urn:epc:tag:sscc-96:3.0614141.1234567890", u"0614141", u"1234567890", u""},
      {__LINE__, "urn:epc:tag:sgtin-96:0.999999999999.0.274877906943", u"999999999999", u"0", u"274877906943"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const std::string answer = Tds().Encode(r.uri);
    ASSERT_EQ(answer.rfind("ok ", 0), 0u) << answer;
    const EPC_FIELDSET set = Decode(answer.substr(3));
    EXPECT_EQ(Narrow(set.first.text), Narrow(r.first));
    EXPECT_EQ(Narrow(set.second.text), Narrow(r.second));
    EXPECT_EQ(Narrow(set.serial.text), Narrow(r.serial));
  }
}

TEST(EpcCodec, AllZeroDataAsGid96) {
  const std::array<std::uint8_t, kEpcMaxBytes> zero{};
  const EPC_SCHEME& gid = Scheme(u"GID-96");
  EPC_FIELDSET set;
  EpcSetupFieldSet(gid, 0, set);
  EpcDecodeFields(zero.data(), zero.size(), set, gid);
  EXPECT_EQ(Narrow(set.first.text), "000000000");
  EXPECT_EQ(Narrow(set.second.text), "00000000");
  EXPECT_EQ(Narrow(set.serial.text), "00000000000");
  set.header = gid.header;
  std::array<std::uint8_t, kEpcMaxBytes + 1> data{};
  ASSERT_TRUE(EpcEncodeFields(set, gid, data.data(), kEpcMaxBytes));
  EXPECT_EQ(EpcTagDataToHex(data.data(), gid.totalBits), "35" + std::string(22, '0'));
}

TEST(EpcCodec, PartitionsAndHexReading) {
  const EPC_SCHEME& sgtin = Scheme(u"SGTIN-96");
  // Partition 7 is no SGTIN partition: it is read with partition 0's layout and said so.
  EXPECT_EQ(EpcFindPartition(sgtin, 7)->value, 0);
  EXPECT_EQ(EpcFindPartition(sgtin, 5)->value, 5);
  EXPECT_EQ(EpcFindPartition(Scheme(u"GID-96"), 3)->value, 0);
  const EPC_FIELDSET set = Decode("307C" + std::string(20, '0'));
  EXPECT_EQ(set.partitionValue, 0);
  // A pair that is not hex, and the end of the text, give 0 bytes.
  std::array<std::uint8_t, 4> data{};
  EpcReadHexTagData("30ZZ7", data.data(), data.size());
  EXPECT_EQ(data, (std::array<std::uint8_t, 4>{0x30, 0, 0, 0}));
  EXPECT_EQ(EpcFindScheme(0x00), nullptr);
  EXPECT_EQ(EpcFindScheme(0x2F)->name, std::u16string_view(u"DoD-96"));
}

}  // namespace
