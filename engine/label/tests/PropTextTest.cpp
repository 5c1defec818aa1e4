// The property text: value encodings, the line reader and the keyword tables.
#include <gtest/gtest.h>

#include <string>

#include "engine/label/files/PropText.h"

using namespace proptext;

namespace {

std::string Write(int type, std::int32_t number, std::u16string_view wide = {}, std::string_view bytes = {},
                  int* result = nullptr) {
  std::string out;
  PropValue v;
  v.number = number;
  v.wide = wide;
  v.bytes = bytes;
  int r = MakeLabelPropParamtypeString(out, type, v, static_cast<std::uint32_t>(bytes.size()));
  if (result) *result = r;
  return out;
}

std::int32_t ReadNumber(int type, std::string_view value) {
  std::int32_t n = 12345;
  std::u16string t;
  DecodeValue(type, value, &n, t);
  return n;
}

std::u16string ReadText(int type, std::string_view value) {
  std::int32_t n = 0;
  std::u16string t;
  DecodeValue(type, value, &n, t);
  return t;
}

struct NumberCase {
  int type;
  std::int32_t value;
  const char* written;
  std::int32_t readBack;
};

// Every numeric value type: what the writer makes of a value and what the reader makes of that text.
const NumberCase kNumberCases[] = {
    {kFlag, 0, "0", 0},
    {kFlag, 7, "1", 1},
    {kInteger, 1234, "1234", 1234},
    {kInteger, -5, "-5", -5},
    {kSigned, -2147483647 - 1, "-2147483648", -2147483647 - 1},
    {kSigned, 42, "42", 42},
    {kColor, 0x00332211, "RGB(17,34,51)", 0x00332211},
    {kColor, static_cast<std::int32_t>(0xFF0000FF), "RGB(255,0,0)", 0xFF},
    {kRotation, 0, "0", 0},
    {kRotation, 1, "90", 1},
    {kRotation, 2, "180", 2},
    {kRotation, 3, "270", 3},
    {kRotation, 0x80B4, "45", 0x80B4},
    {kDataSource, 0, "FIXED", 0},
    {kDataSource, 1, "VARIABLE", 1},
    {kDataSource, 2, "FROMOTHER", 2},
    {kDataSource, 3, "DATABASE", 3},
    {kDataSource, 4, "DATABASE", 3},
    {kDataSource, 5, "INTERNALVARIABLE", 5},
    {kDataSource, 9, "FIXED", 0},
    {kAlignment, 0, "LEFT", 0},
    {kAlignment, 1, "CENTER", 1},
    {kAlignment, 2, "RIGHT", 2},
    {kAlignment, 7, "LEFT", 0},
    {kFontStyle, 0, "NORMAL", 0},
    {kFontStyle, 0x1F, "NORMAL+BOLD+ITALIC+UNDERLINE+PROPORTIONAL+MONOSPACED", 0x1F},
    {kFontStyle, 0x05, "NORMAL+BOLD+UNDERLINE", 0x05},
    {kBitList, 0x5, "1,3", 0x5},
    {kBitList, 0, "0", 0},
    {kBitList, static_cast<std::int32_t>(0x80000000u), "32", static_cast<std::int32_t>(0x80000000u)},
    {kDataBarKind, 0, "NORMAL", 0},
    {kDataBarKind, 1, "TRUNCATED", 1},
    {kDataBarKind, 2, "STACKED", 2},
    {kDataBarKind, 3, "STACKEDOMNIDIRECTIONAL", 3},
    {kDataBarKind, 4, "LIMITED", 4},
    {kDataBarKind, 5, "ENHANCED", 5},
    {kDataBarKind, 6, "STACKEDENHANCED", 6},
    {kDataBarKind, 8, "NORMAL", 0},
    {kBarcodeType, 1, "CODABAR", 1},
    {kBarcodeType, 0, "CODABAR", 1},
    {kBarcodeType, 8, "CODABAR", 1},
    {kBarcodeType, 2, "CODE39", 2},
    {kBarcodeType, 3, "INTERL2_5", 3},
    {kBarcodeType, 4, "EAN13", 4},
    {kBarcodeType, 5, "EAN8", 5},
    {kBarcodeType, 6, "INDUST2_5", 6},
    {kBarcodeType, 7, "MATRIX2_5", 7},
    {kBarcodeType, 9, "CODE128", 9},
    {kBarcodeType, 10, "UPC_A", 10},
    {kBarcodeType, 11, "UPC_E", 11},
    {kBarcodeType, 12, "ADDON_2", 12},
    {kBarcodeType, 13, "ADDON_5", 13},
    {kBarcodeType, 14, "EAN128", 14},
    {kBarcodeType, 15, "CODE93", 15},
    {kBarcodeType, 16, "ITF", 16},
    {kBarcodeType, 17, "CODE32", 17},
    {kBarcodeType, 18, "MSI", 18},
    {kBarcodeType, 19, "CODE39MOD10", 19},
    {kBarcodeType, 20, "MS7", 20},
    {kBarcodeType, 21, "AIEAN128", 21},
    {kBarcodeType, 22, "RSS", 22},
    {kBarcodeType, 23, "PHARMA", 23},
    {kBarcodeType, 24, "IMB", 24},
    {kBarcodeType, 25, "2_5_BAR", 25},
    {kBarRatio, 1, "1/2", 1},
    {kBarRatio, 2, "2/5", 2},
    {kBarRatio, 3, "1/3", 3},
    {kBarRatio, 4, "3/7", 4},
    {kBarRatio, 0, "1/3", 3},
    {kTextPosition, 0, "BOTTOM", 0},
    {kTextPosition, 1, "MIDDLE", 1},
    {kTextPosition, 2, "TOP", 2},
    {kTextPosition, 5, "BOTTOM", 0},
    {kPictureSource, 0, "FIXED", 0},
    {kPictureSource, 3, "EXTERNALPROGRAM", 3},
    {kPictureSource, 4, "DATABASE", 3},
    {kDitherMatrix, 4, "4x4", 4},
    {kDitherMatrix, 8, "6x6", 8},
    {kDitherMatrix, 16, "8x8", 16},
    {kDitherMatrix, 32, "10x10", 32},
    {kDitherMatrix, 5, "", 0},
    {kDatabaseKind, 0, "NONE", 0},
    {kDatabaseKind, 1, "EXTERNAL", 1},
    {kDatabaseKind, 2, "INTERNAL", 2},
    {kDmErrorCorrection, 0, "ECC-0", 0},
    {kDmErrorCorrection, 1, "ECC-10", 1},
    {kDmErrorCorrection, 2, "ECC-40", 2},
    {kDmErrorCorrection, 12, "ECC-140", 12},
    {kDmErrorCorrection, 13, "ECC-200", 13},
    {kDmErrorCorrection, 20, "ECC-200", 13},
    {kQrModel, 0, "MODEL1", 0},
    {kQrModel, 1, "MODEL2", 1},
    {kQrModel, 2, "MICRO", 2},
    {kQrModel, 9, "MODEL2", 1},
    {kQrErrorLevel, 0, "L-7%", 0},
    {kQrErrorLevel, 1, "M-15%", 1},
    {kQrErrorLevel, 2, "Q-25%", 2},
    {kQrErrorLevel, 3, "H-30%", 3},
    {kQrErrorLevel, 4, "", 0},
    {kQrCharMode, 0, "AUTO", 0},
    {kQrCharMode, 1, "NUMERIC", 1},
    {kQrCharMode, 2, "ALPHANUM", 2},
    {kQrCharMode, 3, "8BITS", 3},
    {kQrCharMode, 4, "KANJI", 4},
    {kQrCharMode, 5, "MANUAL", 5},
    {kQrCharMode, 6, "AUTO", 0},
    {kUnsigned16, 65535, "65535", 65535},
    {kUnsigned16, 70000, "70000", 70000 & 0xFFFF},
    {25, 3, "1", 0},
    {-1, 0, "0", 0},
};

}  // namespace

TEST(PropText, EveryValueTypeWritesAndReadsItsTable) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
    EXPECT_EQ(Write(c.type, c.value), c.written);
    EXPECT_EQ(ReadNumber(c.type, c.written), c.readBack);
  }
}

TEST(PropText, KeywordsReadInAnyCaseAndUnknownsReadAsZero) {
  struct Case {
    int type;
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {kDataSource, "variable", 1},
      {kAlignment, "Right", 2},
      {kBarcodeType, "ean13", 4},
      {kBarcodeType, "nonsense", 0},
      {kDataSource, "nonsense", 0},
      {kDitherMatrix, "4X4", 0},
      {kDitherMatrix, "6X6", 0},
      {kDitherMatrix, "8X8", 16},
      {kDitherMatrix, "10X10", 32},
      {kPictureSource, "database", 3},
      {kDmErrorCorrection, "ECC-7", 13},
      {kDmErrorCorrection, "ecc-50", 3},
      {kQrErrorLevel, "q-25%", 2},
      {kDatabaseKind, "none", 0},
      {kFontStyle, "bold + italic", 3},
      {kFontStyle, "ITALIC+NORMAL+BOLD", 3},
      {kFontStyle, "BOLD+WIDE+ITALIC", 1},
      {kBitList, "33", 1},
      {kBitList, "1,x,3", 5},
      {kBitList, "0", 0},
      {kBitList, "64", static_cast<std::int32_t>(0x80000000u)},
      {kFlag, "x", 0},
      {kFlag, "-3", 1},
      {kInteger, "12a", 0},
      {kInteger, "  -17", -17},
      {kInteger, "7 trailing", 7},
      {kSigned, "-", 0},
      {kUnsigned16, "-1", 0xFFFF},
      {kColor, "rgb( 1, 2, 3)", 0x030201},
      {kColor, "RGB(256,257,1)", 0x010100},
      {kColor, "RGB(1,2)", -1},
      {kColor, "RGB 1,2,3", -1},
      {kColor, "RGB(1,2,x)", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadNumber(c.type, c.text), c.value);
  }
}

TEST(PropText, RotationReadsAnyAngleAndANegativeTurnsTheOtherWay) {
  struct Case {
    const char* text;
    std::int32_t code;
  };
  const Case cases[] = {{"90", 1},  {"450", 1}, {"-90", 3}, {"-270", 1}, {"45", 0x80B4}, {"-45", 0x8000 + 315 * 4},
                        {"720", 0}, {"x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadNumber(kRotation, c.text), c.code);
  }
  int result = -1;
  EXPECT_EQ(Write(kRotation, 5, {}, {}, &result), "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Write(kRotation, 0x8000 + 315 * 4), "315");
}

TEST(PropText, EveryCharacterUpTo255RoundTripsInATextValue) {
  std::u16string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char16_t>(c));
  std::string written = Write(kText, 0, all);
  EXPECT_EQ(written.find('\r'), std::string::npos);
  EXPECT_EQ(written.find('\n'), std::string::npos);
  EXPECT_EQ(ReadText(kText, written), all);

  // Line feed, tab, quote and the byte 1 in their escaped forms.
  std::u16string mixed =
      u"a\tb\"c\x01"
      u"d\\e\x7f";
  EXPECT_EQ(Write(kText, 0, mixed), "\"a\\tb\\\"c\\x01d\\\\e\\x7f\"");
  EXPECT_EQ(ReadText(kText, Write(kText, 0, mixed)), mixed);

  std::string bytes;
  for (int c = 1; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  std::string eight = Write(kText8, 0, {}, bytes);
  EXPECT_EQ(eight.find('\r'), std::string::npos);
  EXPECT_EQ(eight.substr(eight.size() - 3), "\xfe\xff\"");
}

TEST(PropText, UnquotedTextReadsToTheLineEndCutAtAQuote) {
  EXPECT_EQ(ReadText(kText, "plain text\"rest"), u"plain text");
  EXPECT_EQ(ReadText(kText, "\"quoted\" after"), u"quoted");
  EXPECT_EQ(ReadText(kText, "\"\xc3\xa9t\xc3\xa9\""), u"\u00e9t\u00e9");
}

TEST(PropText, TextsAreBoundedOnWholeCharacters) {
  std::string out;
  PropValue v;
  v.wide = u"ab\u00e9cd";  // the UTF-8 form is 6 bytes
  MakeLabelPropParamtypeString(out, kText, v, 0, 6);
  EXPECT_EQ(out, "\"ab\xc3\xa9\"");
  out.clear();
  MakeLabelPropParamtypeString(out, kText, v, 0, 5);
  EXPECT_EQ(out, "\"ab\"");
  out.clear();
  v.bytes = "abcdef";
  MakeLabelPropParamtypeString(out, kText8, v, 0, 4);
  EXPECT_EQ(out, "\"abc\"");
}

TEST(PropText, BytesPercentAndPercentValue) {
  EXPECT_EQ(Write(kBytes, 0, {}, std::string_view("\x00\x7f\xab\xff", 4)), "007fabff");
  EXPECT_EQ(ReadText(kBytes, "007fabff"), u"007fabff");
  EXPECT_EQ(MakePercentValue(100, 1, 4, 2), u"50.000000");
  EXPECT_EQ(MakePercentValue(4, 0, 99, 49), u"50.0");
  EXPECT_EQ(Write(kPercent, 0, u"33.333333"), "33.333333");
  EXPECT_EQ(ReadText(kPercent, "33.333333%"), u"33.333333");
  EXPECT_EQ(ReadText(kPercent, std::string(150, '7')).size(), static_cast<std::size_t>(kMaxPercentChars));
}

TEST(PropText, LineReaderClassesAndProperties) {
  const std::string text =
      "LABELFILE\r\n"
      "{\r\n"
      "  labelformat  \r\n"
      "\r\n"
      "   \r\n"
      "\tFIELD(Text)\r"
      "{\r\n"
      "  FIELDNUMBER=3\r\n"
      "  name = \"first\"   \r"
      "  xPos=10\r\n"
      "  NOVALUE\r\n"
      "  UNKNOWN=5\r\n"
      "  YPOS=4\nZ\r\n"
      "}";
  struct Line {
    int code;
    std::int32_t number;
    std::u16string text;
  };
  const Line want[] = {
      {kLineLabelFile, 0, u""},
      {kLineOpen, 0, u""},
      {kLineLabelFormat, 0, u""},
      {kLineFieldHead, 0, u"Text"},
      {kLineOpen, 0, u""},
      {kLineFieldHead, 0, u""},
      {kPropName, 0, u"first"},
      {kPropXPos, 10, u""},
      {0, 0, u""},
      {0, 0, u""},
      {kPropYPos, 0, u""},
      {kLineClose, 0, u""},
  };
  const char* p = text.c_str();
  for (const Line& w : want) {
    int code = 99;
    std::int32_t number = 99;
    std::u16string t = u"old";
    p = GetNextPropertyLine(p, &code, &number, t, kCommonFieldTable);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(code, w.code);
    EXPECT_EQ(number, w.number);
    EXPECT_EQ(t, w.text);
  }
  int code = 7;
  std::int32_t number = 7;
  std::u16string t = u"kept";
  EXPECT_EQ(GetNextPropertyLine(p, &code, &number, t, kCommonFieldTable), nullptr);
  EXPECT_EQ(GetNextPropertyLine("\r\n  \r\n", &code, &number, t, kCommonFieldTable), nullptr);
  EXPECT_EQ(GetNextPropertyLine(nullptr, &code, &number, t, kCommonFieldTable), nullptr);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(t, u"kept");
}

TEST(PropText, OverlongKeysAndTypeNamesAreBounded) {
  std::string line = std::string(5000, 'K') + "=1\r\n";
  int code = 9;
  std::int32_t number = 9;
  std::u16string t;
  EXPECT_NE(GetNextPropertyLine(line.c_str(), &code, &number, t, kCommonFieldTable), nullptr);
  EXPECT_EQ(code, 0);
  std::string head = "FIELD(" + std::string(5000, 'T') + ")";
  GetNextPropertyLine(head.c_str(), &code, &number, t, kCommonFieldTable);
  EXPECT_EQ(code, kLineFieldHead);
  EXPECT_EQ(t.size(), static_cast<std::size_t>(kMaxKeyChars));
  std::string out;
  MakeNewPropLine(out, "K", "V", 500);
  EXPECT_EQ(out, std::string(kMaxIndent, ' ') + "K=V\r\n");
  out.clear();
  AddIndent(out, -3);
  EXPECT_TRUE(out.empty());
}

TEST(PropText, TablesFindKeysAfterTheLastUnderscore) {
  int count = 0;
  for (const PropEntry* e = kCommonFieldTable; e->id; ++e) ++count;
  EXPECT_EQ(count, 15);
  count = 0;
  for (const PropEntry* e = kDataSourceTable; e->id; ++e) ++count;
  EXPECT_EQ(count, 11);
  EXPECT_EQ(FindKey(kDataSourceTable, "printervariable")->id, kPropPrinterVariable);
  EXPECT_EQ(FindKey(kDataSourceTable, "OTERHFIELDNAMES")->id, kPropOtherFieldNames);
  EXPECT_EQ(FindKey(kCommonFieldTable, "FIELDPROP_NAME"), nullptr);
  const PropEntry scoped[] = {{1000, "FIELDPROP_TXS_TEXTFONTID", kInteger}, {0, nullptr, 0}};
  EXPECT_EQ(FindKey(scoped, "TextFontId")->id, 1000);
  EXPECT_EQ(EntryKey(scoped[0]), "TEXTFONTID");

  // The writer walks the common table in its order.
  std::string block;
  const std::int32_t values[] = {3, 17, 0, 10, 20, 100, 50, 1, 1, 0, 0, 0, 1, 0, 0};
  int i = 0;
  for (const PropEntry* e = kCommonFieldTable; e->id; ++e, ++i) {
    PropValue v;
    v.number = values[i];
    if (e->id == kPropName) v.wide = u"n";
    MakeTablePropLine(block, kCommonFieldTable, e->id, v, 2);
  }
  EXPECT_EQ(block,
            "  FIELDNUMBER=3\r\n  ORGAUTOID=17\r\n  NAME=\"n\"\r\n  XPOS=10\r\n  YPOS=20\r\n  WIDTH=100\r\n"
            "  HEIGHT=50\r\n  ROTATION=90\r\n  LOCKED=1\r\n  DISABLEPRINTING=0\r\n  PREPRINTED=0\r\n"
            "  SKIPDISPLAY=0\r\n  ONBACKSIDE=1\r\n");
}

TEST(PropText, CommonFieldStringPropertyLine) {
  std::string out = "old";
  PropValue v;
  v.number = 3;
  MakeCommonFieldStringProperty(out, 4, kPropDataSource, v);
  EXPECT_EQ(out, "    DATASOURCE=DATABASE\r\n");
  MakeCommonFieldStringProperty(out, 0, kPropXPos, v);
  EXPECT_TRUE(out.empty());
  v.number = 0x102030;
  MakeCommonFieldStringProperty(out, 0, kPropColorBackIndex, v);
  EXPECT_EQ(out, "COLORBACKGINDEX=RGB(48,32,16)\r\n");
  std::u16string longName(2000, u'x');
  v.wide = longName;
  MakeCommonFieldStringProperty(out, 0, kPropTtFontName, v);
  EXPECT_EQ(out, "TTFONTNAME=\"" + std::string(998, 'x') + "\"\r\n");

  int code = 0;
  std::int32_t number = 0;
  std::u16string t;
  GetNextCommonPropertyLine("PrinterVariable=1", &code, &number, t);
  EXPECT_EQ(code, kPropPrinterVariable);
  EXPECT_EQ(number, 1);
}

TEST(PropText, FieldTypeKeywords) {
  const std::pair<const char16_t*, int> cases[] = {
      {u"TEXT", 1},      {u"bar", 2},         {u"AUTOTEXT", 3},  {u"GRAPHIC", 5},   {u"AUTOBAR", 6},
      {u"MULTITEXT", 7}, {u"RECTANGLE", 8},   {u"LINE", 9},      {u"PDF417", 10},   {u"DATAMATRIX", 11},
      {u"CIRCLE", 12},   {u"CODABLOCKF", 13}, {u"QRCODE", 14},   {u"MAXICODE", 15}, {u"MAGSTRIPE", 16},
      {u"RFID", 17},     {u"rtf", 18},        {u"EXTRADATA", 0}, {u"SOMETHING", 0}, {u"", 0}};
  for (const auto& [word, type] : cases) EXPECT_EQ(FieldTypeFromKeyword(word), type);
  EXPECT_STREQ(FieldTypeKeyword(5), "GRAPHIC");
  EXPECT_EQ(FieldTypeKeyword(4), nullptr);
}

TEST(PropText, BlockReferencesNameLiveBlocksAndNeverComeFromOutside) {
  plat::GlobalHolder block(plat::GlobalFromBytes("\x01\x02\x03", 3));
  std::string ref = MakeBlockReference("Bitmap", 3, block.get());
  ASSERT_EQ(ref.rfind("<Bitmap,3,", 0), 0u);
  std::string kind;
  std::uint32_t count = 0;
  EXPECT_EQ(TakeBlockReference(ref, TextSource::kSameProcess, &kind, &count), block.get());
  EXPECT_EQ(kind, "Bitmap");
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(TakeBlockReference(ref, TextSource::kOutside, &kind, &count), nullptr);
  const char* bad[] = {"<Bitmap,100,0badf00d>",     "<Bitmap,3>", "<Bitmap,x,1>", "<Bitmap,3,zz>", "Bitmap,3,1",
                       "<EXTRADATA,99999999999,1>", "<,,>"};
  for (const char* b : bad) EXPECT_EQ(TakeBlockReference(b, TextSource::kSameProcess, nullptr, nullptr), nullptr) << b;
  std::string tooMany = "<Bitmap,4," + ref.substr(ref.rfind(',') + 1);
  EXPECT_EQ(TakeBlockReference(tooMany, TextSource::kSameProcess, nullptr, nullptr), nullptr);
}
