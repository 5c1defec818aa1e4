// The Fingerprint driver's pieces on a session of their own: the parameter words, the
// AutoLabel blocks judged by Python's base64 and json, the size codes and the date escapes.
#include <gtest/gtest.h>

#include <fstream>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TempFolder.h"

namespace {

struct PartsSession {
  explicit PartsSession(FpFamily family = FpFamily::Fingerprint) {
    z.family = family;
    s.tp = &tp;
    s.driver = &z;
    s.base.factor = 80;
  }
  void Words(const char* text) { FpParseWords(text, z.family, &s.base); }
  TextPrinterState tp;
  FpState z;
  TextPrinterSession s{};
};

TEST(FingerprintParts, ParameterWords) {
  {
    PartsSession p;
    p.Words("PM43_8 STP-20");
    EXPECT_EQ(p.z.startPosition, -20);
    EXPECT_TRUE(p.z.sendStart);
    EXPECT_STREQ(p.z.model.name, "PM43_8");
    EXPECT_EQ(p.s.base.factor, 80);
  }
  {
    PartsSession p;
    p.Words("PM43_12 STP15 STPX");  // the start adjust sent with the position before
    EXPECT_EQ(p.z.startPosition, 15);
    EXPECT_TRUE(p.z.sendStart);
    EXPECT_EQ(p.s.base.factor, 118);
  }
  {
    PartsSession p;
    p.Words("PM43_8 c<Line 1 ok> v");
    EXPECT_EQ(p.z.comment, "Line 1 ok");
    EXPECT_FALSE(p.z.flags[kOptNv]);
  }
  {
    PartsSession p;
    p.Words("PM43_8 fc1281");
    EXPECT_TRUE(p.z.flags[kOptFc128]);
    EXPECT_TRUE(p.z.flags[kOptNv]);  // the default
  }
  {
    PartsSession p(FpFamily::AutoLabel);
    p.Words("AutoL4TT nv ttfnd");
    EXPECT_TRUE(p.z.model.autoLabel);
    EXPECT_TRUE(p.z.printerTrueType);
    EXPECT_FALSE(p.z.downloadTrueType);
    EXPECT_TRUE(p.z.flags[kOptFc128]);  // every AutoLabel word sets it
  }
  {
    PartsSession p;
    p.Words("ttf hd");
    EXPECT_FALSE(p.z.hasModel);
    EXPECT_TRUE(p.z.downloadTrueType);
    EXPECT_EQ(FpDevice(p.z), "c:");
    EXPECT_EQ(FpUnitsToDots(p.z, 100), 0);  // no resolution, no division by it
  }
  {
    PartsSession p;
    p.Words("E4");
    EXPECT_EQ(FpDevice(p.z), "RAM:");
  }
}

TEST(FingerprintParts, ModelTable) {
  ASSERT_EQ(FpModels().size(), 72u);
  for (const FpModel& m : FpModels()) {
    SCOPED_TRACE(m.name);
    EXPECT_GT(m.dotsPerCm, 0);
    EXPECT_GT(m.maxWidth, 0);
    EXPECT_LE(m.speedLow, m.speedHigh);
  }
  EXPECT_STREQ(FpModels()[kFpFingerprintModels].name, "AutoL4TT");
}

TEST(FingerprintParts, SizeCodes) {
  EXPECT_EQ(FpPointsOfCode(402), 4);
  EXPECT_EQ(FpPointsOfCode(474), 100);
  EXPECT_EQ(FpPointsOfCode(400), 12);
  EXPECT_EQ(FpCodeOfPoints(71), 400);
  EXPECT_EQ(FpCodeOfPoints(72), 469);
}

TEST(FingerprintParts, CondensedFontMeasures95Percent) {
  PartsSession p;
  p.Words("PM43_8");
  const std::string text = "ABCDEFGHIJ";
  int summed = 0;
  for (char c : text) summed += FpCharWidth(FpWidthsOfCode(143).table, static_cast<unsigned char>(c));
  EXPECT_EQ(FpMeasureText(p.z, nullptr, 143, 400, 0, text).width, summed * 95 / 100);
}

TEST(FingerprintParts, DataMatrixSizesByRowsAndColumns) {
  EXPECT_EQ(FpDataMatrixSize(12, 26), 27);
  EXPECT_EQ(FpDataMatrixSize(10, 10), 1);
  EXPECT_EQ(FpDataMatrixSize(144, 144), 24);
  EXPECT_EQ(FpDataMatrixSize(12, 14), 0);
}

TEST(FingerprintParts, DateEscapes) {
  FpDateConversion d;
  ASSERT_EQ(FpConvertDateEscapes("<<dYY-MM-DD>>", false, &d), 1);
  EXPECT_EQ(d.dateFormat, "YY-MM-DD");
  EXPECT_EQ(d.expression, "DATE$(\"F\")");
  FpDateConversion t;
  ASSERT_EQ(FpConvertDateEscapes("Packed <<dDD.MM.YY>> at <<dhh:mm>>", false, &t), 1);
  EXPECT_EQ(t.expression, "\"Packed \";DATE$(\"F\");\" at \";TIME$(\"F\")");
  EXPECT_EQ(t.timeFormat, "HH:MM");
  FpDateConversion none;
  EXPECT_EQ(FpConvertDateEscapes("no dates", false, &none), 0);
}

TEST(FingerprintParts, QuotedDataIsNeverAnExpression) {
  EXPECT_EQ(FpQuoted("abc"), "\"abc\"");
  EXPECT_EQ(FpQuoted("\"VAR1$"), "CHR$(34);\"VAR1$\"");
  EXPECT_EQ(FpQuoted("a\rb"), "\"a\";CHR$(13);\"b\"");
  EXPECT_EQ(FpQuoted(""), "\"\"");
}

// Python's base64 and json read what the driver writes.
std::string Python(const std::string& script, const std::string& input) {
  testsupport::TempFolder folder;
  const auto in = folder.path() / "in.bin";
  std::ofstream(in, std::ios::binary) << input;
  testsupport::ChildProcess python({"python3", "-c", script, in.string()});
  std::string out;
  for (std::string chunk; !(chunk = python.ReadSome(std::chrono::seconds(60))).empty();) out += chunk;
  EXPECT_EQ(python.Wait(), 0);
  return out;
}

TEST(FingerprintParts, Base64MatchesPython) {
  // the test vectors of RFC 4648, and a 5-byte program
  for (const std::string v : {"", "f", "fo", "foo", "foob", "fooba", "foobar", "\x02PF 1\r\n\xff"}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(FpBase64(v),
              Python("import base64,sys;sys.stdout.write(base64.b64encode(open(sys.argv[1],'rb').read()).decode())", v));
  }
  const std::string five = FpBase64("PF 1\n");
  EXPECT_EQ(five.size(), 8u);
  EXPECT_EQ(five.back(), '=');
}

TEST(FingerprintParts, AutoLabelBlocksAreJson) {
  const std::string program = "INPUT ON\r\nPP 10,10\r\nPT \"A\"\r\nPF 1\r\n";
  const std::string render = FpRenderBlock(program);
  const std::size_t colon = render.find(':');
  ASSERT_NE(colon, std::string::npos);
  EXPECT_EQ(std::stoul(render.substr(0, colon)), render.size() - render.find('\n') - 1);
  EXPECT_NE(render[0], '0');
  const std::string v = "180";
  const std::string setting = FpSettingBlock("MARKER_SETTING_SET", "printer.orientation", &v);
  EXPECT_NE(setting.find("\"value\": 180"), std::string::npos);
  const std::string print = FpPrintBlock();
  EXPECT_EQ(print.find(':'), 6u);  // six digits, leading zeros kept
  // each block, its length prefix and trailing comma taken off, parses; the render data
  // decodes to the program
  const std::string script =
      "import base64,json,sys\n"
      "text=open(sys.argv[1],'rb').read().decode()\n"
      "out=[]\n"
      "for block in text.split('\\x00'):\n"
      "  body=block[block.index(':')+1:].rstrip().rstrip(',')\n"
      "  j=json.loads(body)\n"
      "  if j.get('par',{}) and isinstance(j['par'],dict) and j['par'].get('cmd')=='render':\n"
      "    out.append(base64.b64decode(j['par']['args']['layout']['data']).decode())\n"
      "sys.stdout.write(''.join(out))\n";
  EXPECT_EQ(Python(script, render + std::string(1, '\0') + setting + std::string(1, '\0') + print +
                               std::string(1, '\0') + FpSettingBlock("MARKER_STATE_SET", "online", nullptr)),
            program);
}

}  // namespace
