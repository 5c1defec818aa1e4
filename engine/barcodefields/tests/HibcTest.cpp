// HIBC data: check and link characters against libzint's HIBC and ITF-14 output, the
// parsers, composing, masks, the variable parts and the search for the primary field.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/label/barcode/Hibc.h"
#include "engine/label/barcode/HibcText.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/text/Codepage.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/TextConvert.h"

#include <zint.h>

using namespace hibc;

namespace {

using namespace testsupport::text;

// The check character libzint's HIBC Code 39 symbol carries for the data after "+"
// (its text reads "*+<data><check>*", a space check shown as '_').
char16_t ZintHibcCheck(const std::string& data) {
  testsupport::ZintSymbol s = testsupport::EncodeWithZint({.symbology = BARCODE_HIBC_39}, data);
  EXPECT_TRUE(s.Ok()) << data << ": " << s.error;
  if (s.text.size() < 3) return 0;
  char c = s.text[s.text.size() - 2];
  return c == '_' ? u' ' : char16_t(c);
}

// The GS1 check digit libzint gives the first 13 digits of an ITF-14.
char16_t ZintItf14Check(const std::string& digits13) {
  testsupport::ZintSymbol s = testsupport::EncodeWithZint({.symbology = BARCODE_ITF14}, digits13);
  EXPECT_TRUE(s.Ok()) << digits13 << ": " << s.error;
  return s.text.size() == 14 ? char16_t(s.text.back()) : 0;
}

class HibcBarField : public testsupport::TestFieldBase {
 public:
  HibcBarField(CLabel* label, const char16_t* name, std::u16string data, bool primary)
      : TestFieldBase(label, kFieldBarcode), data_(std::move(data)), primary_(primary) {
    SetFieldName(name);
  }
  CField* CloneField(CLabel*) override { return nullptr; }
  int FieldHasVariableFilePart() override { return 0; }
  const char16_t* GetFieldContent() override { return data_.c_str(); }
  int IsHIBCPri() override { return primary_; }

 private:
  std::u16string data_;
  bool primary_;
};

}  // namespace

TEST(HibcCheck, LicCheckMatchesLibzint) {
  // Primaries, "$$" secondaries with and without quantity and date, "$" and Julian forms,
  // concatenations; the check runs over "+", the data and a placeholder.
  const char* cases[] = {
      "A123BJC5D6E71",
      "A99912345/$$52001510X3",
      "$$3230101LOT1",
      "$$825323010112345",
      "$$0525ABC-1",
      "$$7LOT 9",
      "$LOT7",
      "23045LOT1",
      "A123BJC5D6E71/$$3230101LOT1",
      "H123ABC01234567890",
      "A1231/$$52001510X3",
      "$$9000123231231XYZ.",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(CalcLICLink(u"+" + W(c) + u"*"), ZintHibcCheck(c));
  }
}

TEST(HibcCheck, LicCheckIgnoresItsPlaceholderAndForeignCharacters) {
  EXPECT_EQ(CalcLICLink(u"+A1Z"), CalcLICLink(u"+A1%"));
  EXPECT_EQ(CalcLICLink(u"+A1abc*"), CalcLICLink(u"+A1*")) << "lower case adds nothing";
  EXPECT_EQ(CalcLICLink(u""), u'0');
}

TEST(HibcCheck, EanCheckMatchesLibzintItf14) {
  const char* cases[] = {"1234567890123", "0000000000000", "5012345678900", "9876543210987", "1040000000005"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    char16_t expected = ZintItf14Check(c);
    EXPECT_EQ(CalcEANLink(W(c) + u"L"), expected);
  }
  EXPECT_EQ(CalcEANLink(u"0000000000000L"), u'0') << "a weighted sum that is a multiple of 10";
  EXPECT_EQ(CalcEANLink(u"1L"), u'7');
}

TEST(HibcParse, LicTable) {
  struct Case {
    const char* text;
    const char* lic;
    const char* pcn;
    char16_t um, priCheck, separator;
    const char* marker;
    char16_t quantityFlag;
    const char* quantity;
    char16_t dateFlag;
    const char* date;
    const char* lot;
    char16_t secCheck;
  };
  const Case cases[] = {
      {"+A123BJC5D6E71G", "A123", "BJC5D6E7", u'1', u'G', 0, "", 0, "", 0, "", "", 0},
      // Seven characters after the flag: a one-character product code.
      {"+A123B1X", "A123", "B", u'1', u'X', 0, "", 0, "", 0, "", "", 0},
      // A seven-character text: positions 5 to length-3 hold nothing.
      {"+A123BX", "A123", "", u'B', u'X', 0, "", 0, "", 0, "", "", 0},
      {"+A123B/$$3230101LOT14", "A123", "", 0, 0, 0, "", 0, "", 0, "", "", 0},     // "/" at 6
      {"+A123BJC5D6E7X1234561/$3", "A123", "", 0, 0, 0, "", 0, "", 0, "", "", 0},  // "/" at 21
      {"+A123BJC5D6E71/$$3230101LOT14", "A123", "BJC5D6E7", u'1', 0, u'/', "$$", 0, "", u'3', "230101", "LOT1", u'4'},
      {"+A123BJC5D6E71/\r\n$$3230101LOT14", "A123", "BJC5D6E7", u'1', 0, u'/', "$$", 0, "", u'3', "230101", "LOT1",
       u'4'},
      {"+A123BJC5D6E71/$$8252230101LOTZ", "A123", "BJC5D6E7", u'1', 0, u'/', "$$", u'8', "25", u'2', "230101", "LOT",
       u'Z'},
      {"+A123BJC5D6E71/$$9001233230101XYZQ", "A123", "BJC5D6E7", u'1', 0, u'/', "$$", u'9', "00123", u'3', "230101",
       "XYZ", u'Q'},
      {"+A123BJC5D6E71/$$9001234230101X", "A123", "BJC5D6E7", u'1', 0, u'/', "$$", u'9', "00123", u'4', "", "", 0},
      {"+A123BJC5D6E71/$$0525ABCD", "A123", "BJC5D6E7", u'1', 0, u'/', "$$", 0, "", u'0', "0525", "ABC", u'D'},
      {"+A123BJC5D6E71/$$7LOT9", "A123", "BJC5D6E7", u'1', 0, u'/', "$$", 0, "", u'7', "", "LOT", u'9'},
      {"+A123BJC5D6E71/23045LOT1Q", "A123", "BJC5D6E7", u'1', 0, u'/', "2", 0, "", u'5', "23045", "LOT1", u'Q'},
      {"+A123BJC5D6E71/$LOT7K", "A123", "BJC5D6E7", u'1', 0, u'/', "$", 0, "", 0, "", "LOT7", u'K'},
      {"+A12", "", "", 0, 0, 0, "", 0, "", 0, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tagHIBC_Struct rec{};
    HIBC_LIC_TextToStruct(W(c.text), &rec.lic);
    EXPECT_EQ(rec.lic.flag, u'+');
    EXPECT_EQ(N(GetText(rec.lic.LIC)), c.lic);
    EXPECT_EQ(N(GetText(rec.lic.PCN)), c.pcn);
    EXPECT_EQ(rec.lic.UM, c.um);
    EXPECT_EQ(rec.lic.priCheck, c.priCheck);
    EXPECT_EQ(rec.lic.separator, c.separator);
    EXPECT_EQ(N(GetText(rec.lic.marker)), c.marker);
    EXPECT_EQ(rec.lic.quantityFlag, c.quantityFlag);
    EXPECT_EQ(N(GetText(rec.lic.quantity)), c.quantity);
    EXPECT_EQ(rec.lic.dateFlag, c.dateFlag);
    EXPECT_EQ(N(GetText(rec.lic.date)), c.date);
    EXPECT_EQ(N(GetText(rec.lic.lot)), c.lot);
    EXPECT_EQ(rec.lic.secCheck, c.secCheck);
  }
}

TEST(HibcParse, LongProductCodeIsCutToItsCapacity) {
  tagHIBC_Struct rec{};
  HIBC_LIC_TextToStruct(u"+A123ABCDEFGHIJKLMNOPQ1X", &rec.lic);
  EXPECT_EQ(GetText(rec.lic.PCN), u"ABCDEFGHIJKLM");
  EXPECT_EQ(rec.lic.UM, u'1');
}

TEST(HibcParse, EanTable) {
  struct Case {
    const char* text;
    const char* ai2;
    char16_t quantityFlag;
    const char* quantity;
    char16_t dateFlag;
    const char* date;
    const char* lot;
  };
  const Case cases[] = {
      {"0112345678901231", "", 0, "", 0, "", ""},
      {"0112345678901231228253230101LOT1X", "22", u'8', "25", u'3', "230101", "LOT1"},
      {"0112345678901231\r\n222230101LOTX", "22", 0, "", u'2', "230101", "LOT"},
      {"0112345678901231228259LOTX", "22", u'8', "25", u'9', "", "9LOT"},
      {"0112345678901231240ADDITIONAL-ID-LONG", "240", 0, "", 0, "", "ADDITIONAL-ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tagHIBC_Struct rec{};
    HIBC_EAN_TextToStruct(W(c.text), &rec.ean);
    EXPECT_EQ(GetText(rec.ean.AI), u"01");
    EXPECT_EQ(rec.ean.packageIndicator, u'1');
    EXPECT_EQ(GetText(rec.ean.manufacturer), u"234567890123");
    EXPECT_EQ(rec.ean.check, u'1');
    EXPECT_EQ(N(GetText(rec.ean.AI2)), c.ai2);
    EXPECT_EQ(rec.ean.quantityFlag, c.quantityFlag);
    EXPECT_EQ(N(GetText(rec.ean.quantity)), c.quantity);
    EXPECT_EQ(rec.ean.dateFlag, c.dateFlag);
    EXPECT_EQ(N(GetText(rec.ean.date)), c.date);
    EXPECT_EQ(N(GetText(rec.ean.lot)), c.lot);
  }
}

TEST(HibcRecord, CreateParsesABlockAndSetsTheMask) {
  labeltest::LabelFixture fx;
  plat::GlobalHolder block(plat::GlobalFromText(u"+A123BJC5D6E71/$$3230101LOT14"));
  tagHIBC_Struct rec;
  std::memset(rec.bytes, 0x5A, sizeof rec.bytes);
  fx.label->Hibc().HIBC_CreateHIBCStruct(&rec, 0x21, kLicForm, block.get());
  EXPECT_EQ(GetText(rec.lic.lot), u"LOT1");
  EXPECT_EQ(rec.lic.variableMask, 0x21);
  for (std::size_t i = 117; i < kHibcRecordBytes; ++i) EXPECT_EQ(rec.bytes[i], 0) << i;

  plat::GlobalHolder tooLong(plat::GlobalFromText(std::u16string(600, u'A')));
  fx.label->Hibc().HIBC_CreateHIBCStruct(&rec, 1, kLicForm, tooLong.get());
  EXPECT_EQ(rec.lic.flag, 0);
  EXPECT_EQ(rec.lic.variableMask, 1);
}

TEST(HibcCompose, ConcatenationsCarryLibzintsCheck) {
  labeltest::LabelFixture fx;
  CHibcBasic& h = fx.label->Hibc();
  const char* texts[] = {"+A123BJC5D6E71/$$3230101LOT14", "+A123BJC5D6E71/$$8252230101LOTZ",
                         "+A123BJC5D6E71/23045LOT1Q", "+A123BJC5D6E71/$LOT7K", "+A123BJC5D6E71/$$0525ABCD"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    tagHIBC_Struct rec{};
    HIBC_LIC_TextToStruct(W(t), &rec.lic);
    std::u16string out;
    h.ComposeHIBCStringFromStruct(rec, out, kLicForm, kConcatenated, nullptr);
    std::string body = std::string(t).substr(1, std::strlen(t) - 2);
    EXPECT_EQ(N(out), "+" + body + std::string(1, char(ZintHibcCheck(body))));
  }
  tagHIBC_Struct rec{};
  HIBC_LIC_TextToStruct(u"+A123BJC5D6E71G", &rec.lic);
  std::u16string out;
  h.ComposeHIBCStringFromStruct(rec, out, kLicForm, kPrimary, nullptr);
  EXPECT_EQ(out, u"+A123BJC5D6E71G");
}

TEST(HibcCompose, SecondaryAloneLinksToTheBestNamedPrimary) {
  labeltest::LabelFixture fx;
  auto* asking = new HibcBarField(fx.label.get(), u"LotField", u"", false);
  fx.label->AddFieldEx(new HibcBarField(fx.label.get(), u"Other", u"+A123BJC5D6E71G", true), 0, 0);
  fx.label->AddFieldEx(asking, 0, 0);
  tagHIBC_Struct rec{};
  HIBC_LIC_TextToStruct(u"+A123BJC5D6E71/$$3230101LOT14", &rec.lic);
  std::u16string out;
  fx.label->Hibc().ComposeHIBCStringFromStruct(rec, out, kLicForm, kSecondary, asking);
  EXPECT_EQ(N(out), "+$$3230101LOT1G" + std::string(1, char(ZintHibcCheck("$$3230101LOT1G"))));
  EXPECT_EQ(fx.label->Hibc().HIBC_GetPriLink(fx.label->FieldList().FldGetFirstField()), u'L')
      << "the only primary is the asking field itself";
}

TEST(HibcCompose, EanForms) {
  labeltest::LabelFixture fx;
  CHibcBasic& h = fx.label->Hibc();
  tagHIBC_Struct rec{};
  HIBC_EAN_TextToStruct(u"0112345678901231228253230101LOT1X", &rec.ean);
  std::u16string out;
  h.ComposeHIBCStringFromStruct(rec, out, kEanForm, kPrimary, nullptr);
  EXPECT_EQ(out, u"011234567890123L");
  h.ComposeHIBCStringFromStruct(rec, out, kEanForm, kConcatenated, nullptr);
  EXPECT_EQ(out, u"011234567890123L228253230101LOT1L");
  h.SetSymbology(113);
  h.ComposeHIBCStringFromStruct(rec, out, kEanForm, kConcatenated, nullptr);
  char16_t check = ZintItf14Check("1234567890123");
  EXPECT_EQ(out, u"011234567890123" + std::u16string(1, check) + u"228253230101LOT1" + std::u16string(1, check));
}

TEST(HibcFormat, MasksAndData) {
  labeltest::LabelFixture fx;
  CHibcBasic& h = fx.label->Hibc();
  tagHIBC_Struct rec{};
  HIBC_LIC_TextToStruct(u"+A123BJC5D6E71/$$8252230101LOTZ", &rec.lic);
  std::u16string mask, data;
  h.sGetFormatHIBC(rec, kLicForm, kPrimary, mask, data);
  EXPECT_EQ(mask, u"+" + std::u16string(12, u'\\') + u"^*");
  EXPECT_EQ(data, u"+A123BJC5D6E71G");

  h.sGetFormatHIBC(rec, kLicForm, kConcatenated, mask, data);
  EXPECT_EQ(mask, u"+" + std::u16string(12, u'\\') + u"^/$$8^^2^^^^^^\\\\\\*");
  std::string body = "A123BJC5D6E71/$$8252230101LOT";
  EXPECT_EQ(N(data), "+" + body + std::string(1, char(ZintHibcCheck(body))));
  EXPECT_EQ(N(h.DisplayText()), "+A123BJC5D6E71/\r\n$$8252230101LOT" + std::string(1, char(data.back())));

  // A secondary without a primary field keeps its placeholders and says so.
  fx.hosts.notices.clear();
  h.sGetFormatHIBC(rec, kLicForm, kSecondary, mask, data);
  EXPECT_EQ(data, u"+$$8252230101LOT**");
  EXPECT_EQ(mask, u"+$$8^^2^^^^^^\\\\\\**");
  EXPECT_EQ(fx.hosts.Count('G', guiif::kDisplayErrorMessage), 1);

  // With the primary first on the label, its last character links the secondary.
  fx.label->AddFieldEx(new HibcBarField(fx.label.get(), u"Pri", u"+A123BJC5D6E71G", true), 0, 0);
  h.sGetFormatHIBC(rec, kLicForm, kSecondary, mask, data);
  EXPECT_EQ(N(data), "+$$8252230101LOTG" + std::string(1, char(ZintHibcCheck("$$8252230101LOTG"))));

  // EAN form, GS1 element strings.
  tagHIBC_Struct ean{};
  HIBC_EAN_TextToStruct(u"0112345678901231228253230101LOT1X", &ean.ean);
  h.SetGs1ElementForm(1);
  char16_t check = ZintItf14Check("1234567890123");
  h.sGetFormatHIBC(ean, kEanForm, kPrimary, mask, data);
  EXPECT_EQ(mask, u"01^^^^^^^^^^^^^*");
  EXPECT_EQ(data, u"011234567890123" + std::u16string(1, check));
  h.sGetFormatHIBC(ean, kEanForm, kConcatenated, mask, data);
  EXPECT_EQ(mask, u"01^^^^^^^^^^^^^*228^^3^^^^^^\\\\\\\\*");
  EXPECT_EQ(data, u"011234567890123" + std::u16string(1, check) + u"228253230101LOT1" + std::u16string(1, check));

  tagHIBC_Struct ai240{};
  HIBC_EAN_TextToStruct(u"0112345678901231240XYZ", &ai240.ean);
  EXPECT_EQ(sGetHIBCStructType(ai240, kEanForm, kSecondary), kNoStruct);
  h.sGetFormatHIBC(ai240, kEanForm, kConcatenated, mask, data);
  EXPECT_EQ(data, u"011234567890123" + std::u16string(1, check) + u"240XYZ");
  h.SetGs1ElementForm(0);
  h.sGetFormatHIBC(ai240, kEanForm, kConcatenated, mask, data);
  EXPECT_EQ(data, u"") << "AI 240 is built only as GS1 element strings";
  EXPECT_EQ(sGetHIBCStructType(ai240, kEanForm, 3), kNoStruct);
}

TEST(HibcVariableParts, NamesMasksAndAnswers) {
  labeltest::LabelFixture fx;
  CHibcBasic& h = fx.label->Hibc();
  tagHIBC_Struct rec{};
  HIBC_LIC_TextToStruct(u"+A123BJC5D6E71/$$8252230101LOTZ", &rec.lic);
  rec.lic.variableMask = 0x3F;
  EXPECT_EQ(HIBC_HasVariableField(rec, kLicForm), 6);
  struct Part {
    const char* name;
    const char* data;
    const char* mask;
    int variable;
  };
  const Part parts[] = {{"LIC", "A123", "\\\\\\\\", 0},
                        {"PCN", "BJC5D6E7", "\\\\\\\\\\\\\\\\\\\\\\\\\\", 1},
                        {"UM", "1", "^", 0},
                        {"Quan", "25", "^^", 0},
                        {"Date", "230101", "^^^^^^", 0},
                        {"Lot", "LOT", "\\\\\\\\\\\\\\\\\\\\\\\\\\", 1}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    std::u16string name, data, mask;
    int variable = -1;
    EXPECT_EQ(h.HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(kLicForm, i, rec, name, data, mask, &variable),
              int(std::strlen(parts[i].name)));
    EXPECT_EQ(N(name), parts[i].name);
    EXPECT_EQ(N(data), parts[i].data);
    EXPECT_EQ(N(mask), parts[i].mask);
    EXPECT_EQ(variable, parts[i].variable);
  }
  std::u16string name, data, mask;
  EXPECT_EQ(h.HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(kLicForm, 6, rec, name, data, mask, nullptr), 0);

  h.HIBC_PutVariableDataBackToHIBCdata(kLicForm, 5, rec, u"NEWLOT");
  h.HIBC_PutVariableDataBackToHIBCdata(kLicForm, 2, rec, u"78");
  EXPECT_EQ(GetText(rec.lic.lot), u"NEWLOT");
  EXPECT_EQ(rec.lic.UM, u'7');

  tagHIBC_Struct ean{};
  ean.ean.variableMask = 0x3F;
  EXPECT_EQ(HIBC_HasVariableField(ean, kEanForm), 5) << "bit 2 is unused in the EAN form";
  ean.ean.variableMask = 0x03;
  EXPECT_EQ(h.HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(kEanForm, 0, ean, name, data, mask, nullptr), 18);
  EXPECT_EQ(name, u"Pacakage indicator");
  EXPECT_EQ(h.HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(kEanForm, 1, ean, name, data, mask, nullptr), 13);
  EXPECT_EQ(mask, u"^^^^^^^^^^^^");
}

TEST(HibcPrimary, SearchByName) {
  labeltest::LabelFixture fx;
  CHibcBasic& h = fx.label->Hibc();
  EXPECT_EQ(h.GetPriLink(), u'*') << "no fields";
  EXPECT_FALSE(h.ExistHIBCField());
  fx.label->AddFieldEx(new HibcBarField(fx.label.get(), u"ABxx", u"+AAAA1", true), 0, 0);
  fx.label->AddFieldEx(new HibcBarField(fx.label.get(), u"xxCD", u"+BBBB2", true), 0, 0);
  fx.label->AddFieldEx(new HibcBarField(fx.label.get(), u"ABCD", u"+CCCC3", false), 0, 0);
  EXPECT_TRUE(h.ExistHIBCField());
  h.SetReferenceFieldName(u"ABzz");
  EXPECT_EQ(h.GetPriLink(), u'1');
  h.SetReferenceFieldName(u"zzCD");
  EXPECT_EQ(h.GetPriLink(), u'2');
  h.SetReferenceFieldName(u"zzzz");
  EXPECT_EQ(h.GetPriLink(), u'2') << "equal counts: the later field";
}

TEST(HibcSmall, Helpers) {
  std::u16string t = u"A\r\nB\rC\n";
  HIBC_StripRN(t);
  EXPECT_EQ(t, u"ABC");
  EXPECT_EQ(CopyNN(3), u"^^^");
  EXPECT_EQ(CopyNAN(2), u"\\\\");
  EXPECT_EQ(MakeDataFormat(u'x', 0), u"");
  EXPECT_EQ(tabIndex(u'C', u"ABC"), 2);
  EXPECT_EQ(tabIndex(u'Z', u"ABC"), 0);
  EXPECT_TRUE(IsCharDigit(u'7'));
  EXPECT_FALSE(IsCharDigit(u'a'));
}
