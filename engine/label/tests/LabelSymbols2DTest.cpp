// The label's sizes of two-dimensional symbols (Data Matrix, MaxiCode, PDF417) through
// their modules, against libzint's module grids and zxing-cpp reading the MaxiCode back.
#include <gtest/gtest.h>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/tests/LabelTestBase.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/QuickRespEnc.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Codepage.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/zint/ZintReference.h"

namespace {

// Symbol sizes computed by the label are compared with sizes derived independently: libzint
// supplies the module grid, and the tests scale it by module size, quiet zone and resolution. The
// label reaches its encoders through modules bound for the whole process, so a guard binds them
// for one scope and unbinds them at its end. A fixture with a driver of known resolution makes the
// conversion to tenths of a millimetre predictable. MaxiCode is also drawn and decoded, and the
// drivers' QR segment request is called directly.
struct Modules2D {
  Modules2D() { symbols::BindEncoderModules(testsupport::BinDir()); }
  ~Modules2D() { symbols::BindEncoderModules({}); }
};

// A driver of `dotsPerMm` dots per millimetre.
struct ResolutionDriver : testsupport::TestDriver {
  explicit ResolutionDriver(int dots) : dotsPerMm(dots) {}
  // Input is in tenths of a millimetre, hence the division by 10: at 8 dots per millimetre, 1000
  // becomes 800. Integer division drops fractions of a dot.
  void ActualToPrinter(const RECT* in, RECT* out) override {
    *out = RECT{in->left * dotsPerMm / 10, in->top * dotsPerMm / 10, in->right * dotsPerMm / 10,
                in->bottom * dotsPerMm / 10};
  }
  int dotsPerMm;
};

// The default of 8 dots per millimetre is about 200 dpi, and the conversion helper below is fixed
// to that value.
struct Label2D : labeltest::LabelFixture {
  explicit Label2D(int dotsPerMm = 8) : dots(dotsPerMm) { label->SetDriver(&dots); }
  ResolutionDriver dots;
};

// Gives a repeatable, mixed run of digits, starting 0742964, so that a failing case always has the
// same data.
std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char('0' + (i * 7 + i / 3) % 10);
  return s;
}

// Widens byte by byte, which is right for ASCII only.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Tenths of a millimetre at 8 dots per millimetre, as the driver converts 1000 x 1000.
long Mm10(long dots) { return long(double(dots) * 1000.0 / 800.0); }

}  // namespace

TEST(LabelSymbols2D, DataMatrixSizesFollowLibzintsGrid) {
  Modules2D bound;
  struct Case {
    int line;
    std::u16string data;
    int fnc1;
    int rows, columns;     // forced, or 0
    int zintSize;          // zint's size number for a forced size, 0: smallest square
    // In GS1 mode libzint wants the application identifier in square brackets. It leaves the
    // brackets out of the symbol and puts FNC1 first, which matches the three ways of asking for
    // it below.
    std::string zintData;  // what libzint encodes for the same symbol
    int zintMode;
    int rotation, moduleWidth, moduleHeight, quiet, convert;
  };
  const Case cases[] = {
      {__LINE__, Wide(Digits(10)), 0, 0, 0, 0, Digits(10), DATA_MODE, 0, 4, 4, 0, 0},
      {__LINE__, Wide(Digits(10)), 0, 0, 0, 0, Digits(10), DATA_MODE, 90, 3, 5, 0, 0},
      {__LINE__, Wide(Digits(60)), 0, 0, 0, 0, Digits(60), DATA_MODE, 270, 3, 5, 1, 0},
      {__LINE__, Wide(Digits(60)), 0, 0, 0, 0, Digits(60), DATA_MODE, 0, 5, 5, 1, 1},
      {__LINE__, Wide(Digits(40)), 0, 16, 48, 30, Digits(40), DATA_MODE, 0, 2, 3, 0, 0},
      {__LINE__, Wide(Digits(19)), 0, 12, 26, 27, Digits(19), DATA_MODE, 180, 4, 4, 0, 1},
      // FNC1 first: by the prefix flag, by the data's own "~1", and by the keyboard's U+00AA
      {__LINE__, u"0101234567890128", 'Z', 0, 0, 0, "[01]01234567890128", GS1_MODE, 0, 4, 4, 0, 0},
      {__LINE__, u"~10101234567890128", 'Z', 0, 0, 0, "[01]01234567890128", GS1_MODE, 0, 4, 4, 0, 0},
      {__LINE__, u"\u00AA0101234567890128", 0, 0, 0, 0, "[01]01234567890128", GS1_MODE, 0, 4, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Label2D f;
    testsupport::ZintOptions o;
    o.symbology = BARCODE_DATAMATRIX;
    o.inputMode = c.zintMode;
    o.option2 = c.zintSize;
    // Restricts libzint to squares when the size is free, as it might otherwise pick a rectangle.
    // A forced size already fixes the shape.
    o.option3 = c.zintSize ? 0 : DM_SQUARE;
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, c.zintData);
    ASSERT_TRUE(z.Ok()) << z.error;
    // Columns give the width and rows the height: the forced 16 x 48 symbol with modules of 2 x 3
    // is 96 wide and 48 high.
    long w = long(z.rows[0].size()) * c.moduleWidth, h = long(z.rows.size()) * c.moduleHeight;
    int mw = c.moduleWidth, mh = c.moduleHeight;
    // A quarter turn exchanges the module's sides along with the symbol's, because the quiet zone
    // below is measured in turned modules.
    if (c.rotation == 90 || c.rotation == 270) {
      std::swap(w, h);
      std::swap(mw, mh);
    }
    // Four modules are added along each axis. With 3 x 5 modules at 270 degrees that is 20 in
    // width and 12 in height.
    if (c.quiet) {
      w += 4 * mw;
      h += 4 * mh;
    }
    // Converted last, since rounding down before adding the quiet zone could give another result.
    // 26 columns of 4 dots are 104 dots, or 130 tenths of a millimetre.
    if (c.convert) {
      w = Mm10(w);
      h = Mm10(h);
    }
    // Starts at an impossible size, so a call that leaves it untouched cannot pass.
    POINT size{-1, -1};
    f.label->DatamatrixCalcSizeEx(&size, c.rotation, c.moduleWidth, c.moduleHeight, 13, c.rows, c.columns,
                                  c.data.c_str(), 0, c.fnc1, "05", c.quiet, c.convert);
    EXPECT_EQ(size.x, w);
    EXPECT_EQ(size.y, h);
  }
}

TEST(LabelSymbols2D, DataMatrixAnnouncesTheFieldAndRefusesWhatItCannotSize) {
  Modules2D bound;
  Label2D f;
  POINT size{-1, -1};
  f.label->DatamatrixCalcSizeEx(&size, 0, 4, 4, 13, 0, 0, u"ABC", 0, 0, "05", 0, 0);
  EXPECT_GT(size.x, 0);
  std::vector<int> codes;
  for (const auto& call : f.dots.calls) codes.push_back(call.first);
  const std::vector<int> announced = {subcode::SelectColour, subcode::FieldMask, subcode::FieldName};
  // The three calls have to follow each other directly in this order; other calls may come before
  // or after.
  EXPECT_NE(std::search(codes.begin(), codes.end(), announced.begin(), announced.end()), codes.end());

  // The largest Data Matrix symbol holds 3116 digits, so 3121 cannot fit. Empty data is refused in
  // the same way, with 0 written to both sides.
  const std::u16string tooLong(3121, u'1');
  for (const std::u16string& data : {tooLong, std::u16string()}) {
    size = POINT{-1, -1};
    f.label->DatamatrixCalcSizeEx(&size, 0, 4, 4, 13, 0, 0, data.c_str(), 0, 0, "05", 0, 0);
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
  }
  // structured data is wrapped: a larger symbol than the bare text
  POINT bare{}, wrapped{};
  f.label->DatamatrixCalcSizeEx(&bare, 0, 4, 4, 13, 0, 0, u"ABC", 0, 0, "05", 0, 0);
  f.label->DatamatrixCalcSizeEx(&wrapped, 0, 4, 4, 13, 0, 0, u"ABC", 1, 0, "05", 0, 0);
  EXPECT_GT(wrapped.x, bare.x);
}

TEST(LabelSymbols2D, WithoutTheirModulesTheSymbolsHaveNoSize) {
  // Unbound explicitly, so the result does not depend on which tests ran before.
  symbols::BindEncoderModules({});
  Label2D f;
  POINT size{-1, -1};
  f.label->DatamatrixCalcSizeEx(&size, 0, 4, 4, 13, 0, 0, u"123", 0, 0, "05", 0, 0);
  EXPECT_TRUE(size.x == 0 && size.y == 0);
  size = POINT{-1, -1};
  f.label->MaxiCodeCalcSize(&size, 1, 1, 2, u"152382802", 840, 1, u"data", 1, 0);
  EXPECT_TRUE(size.x == 0 && size.y == 0);
  size = POINT{-1, -1};
  f.label->CalcPdf417Size(&size, 2, 6, 6, 2, 0, 0, u"data", 0, 0, 0);
  EXPECT_TRUE(size.x == 0 && size.y == 0);
}

TEST(LabelSymbols2D, MaxiCodeEncoderString) {
  // With postal data the given values are used, and country and service class are padded to three
  // digits: 56 becomes 056.
  EXPECT_EQ(CMaxiCode::MakeEncoderString(0, 0, 3, "B1050", 56, 999, "x", 1), "0 0 3 B1050 056 999 \"x\"");
  // Without postal data the mode 3 turns into 4, and the postcode, country and class passed in are
  // replaced by fixed ones.
  EXPECT_EQ(CMaxiCode::MakeEncoderString(2, 3, 3, "B1050", 56, 999, "x", 0), "2 3 4 123456 840 001 \"x\"");
}

// The size is the symbol's dark extent: the encoder's picture cut to it still reads, and
// at 200 dpi it is where libzint's dark modules put the encoder's hexagon images (module
// pitch 7, row pitch 6, odd rows 3 further right, the image's last set pixel at 6, 7).
TEST(LabelSymbols2D, MaxiCodeSizeIsTheWholeSymbol) {
  Modules2D bound;
  // 93 characters fill a symbol without postal data. With a postcode in mode 2 there is room for
  // 84, hence the shortened copy below.
  const std::string letters93 = std::string(40, 'A') + std::string(53, 'Z');
  struct Case {
    int line, dotsPerMm, postal;
    std::u16string postcode;
    int country, serviceClass;
    std::string data;
    std::string expected;  // zxing-cpp's text
    int dpi;
    int zintMode;  // 0: no exact check
    std::string zintPrimary;
  };
  // The decoder returns postcode, country and class, each followed by a group separator, before
  // the data. The literals are split after \x1D because a hex escape would otherwise swallow the
  // digits that follow.
  const Case cases[] = {
      {__LINE__, 8, 1, u"152382802", 840, 1, letters93.substr(0, 84),
       "152382802\x1D" "840\x1D" "001\x1D" + letters93.substr(0, 84), 200, 2, "152382802840001"},
      {__LINE__, 8, 0, u"", 0, 0, letters93, letters93, 200, 4, ""},
      {__LINE__, 12, 1, u"152382802", 840, 1, "Orvane label 2", "152382802\x1D" "840\x1D" "001\x1DOrvane label 2",
       300, 0, ""},
      {__LINE__, 24, 0, u"", 0, 0, "No postal data", "No postal data", 600, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Label2D f(c.dotsPerMm);
    const std::u16string data(c.data.begin(), c.data.end());
    POINT size{};
    f.label->MaxiCodeCalcSize(&size, 1, 1, 2, c.postcode.c_str(), c.country, c.serviceClass, data.c_str(), c.postal, 0);
    ASSERT_GT(size.x, 0);
    if (c.zintMode) {
      testsupport::ZintOptions o;
      o.symbology = BARCODE_MAXICODE;
      o.option1 = c.zintMode;
      o.primary = c.zintPrimary;
      const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, c.data);
      ASSERT_TRUE(z.Ok()) << z.error;
      long right = 0, bottom = 0;
      for (int r = 0; r < int(z.rows.size()); ++r)
        for (int col = 0; col < int(z.rows[std::size_t(r)].size()); ++col)
          if (z.rows[std::size_t(r)][std::size_t(col)]) {
            // Turns grid positions into pixel ends, one past the last set pixel. A dark module in
            // column 29 of an even row ends at 29 * 7 + 7 = 210, and one in row 32 at 32 * 6 + 8 =
            // 200. The maximum over the dark modules is the expected size.
            right = std::max<long>(right, col * 7 + (r % 2 ? 3 : 0) + 7);
            bottom = std::max<long>(bottom, r * 6 + 8);
          }
      EXPECT_EQ(size.x, right);
      EXPECT_EQ(size.y, bottom);
    }

    // the encoder's own picture, cut to the size, reads back whole
    const std::string text = CMaxiCode::MakeEncoderString(1, 1, 2, plat::Utf16ToAnsi(c.postcode), c.country,
                                                          c.serviceClass, c.data, c.postal);
    using Encode = HBITMAP (*)(int*, int, int, const char*, int);
    // Loaded here directly to get at the picture, which the label's size call does not return. The
    // module object stays in scope while its function is used.
    auto encoder = symbols::BindModule(testsupport::BinDir() + "/UpsCodeEnc.so", {"MaxiCode_Encode"});
    ASSERT_TRUE(encoder);
    int error = 0;
    HBITMAP picture = reinterpret_cast<Encode>(encoder->symbols[0])(&error, c.dpi, 0, text.c_str(), int(text.size()));
    ASSERT_NE(picture, nullptr);
    BITMAP whole{};
    GetObjectW(picture, sizeof whole, &whole);
    EXPECT_LE(size.x, whole.bmWidth);
    EXPECT_LE(size.y, whole.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    // Pixels are read through a device context, so the picture has to be selected into one first.
    HGDIOBJ old = SelectObject(dc, picture);
    testsupport::GreyImage grey(size.x, size.y);
    int darkOutside = 0;
    for (int y = 0; y < whole.bmHeight; ++y)
      for (int x = 0; x < whole.bmWidth; ++x) {
        const bool dark = GetRValue(GetPixel(dc, x, y)) < 128;
        // Pixels inside the computed size form the image to decode, and dark ones beyond it are
        // counted. Any such pixel would mean that the size cuts off part of the symbol.
        if (x < size.x && y < size.y)
          grey.at(x, y) = dark ? 0 : 255;
        else
          darkOutside += dark;
      }
    // The earlier object goes back first, as a bitmap cannot be deleted while a device context
    // still has it selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    EXPECT_EQ(darkOutside, 0);
    testsupport::ZxingOptions o;
    o.formats = "MaxiCode";
    o.pure = true;
    // The cut leaves no white border, so a margin is added for the reader.
    const testsupport::Decoded read = testsupport::ReadWithZxing(grey.WithMargin(10), o);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, c.expected);

    POINT mm{};
    f.label->MaxiCodeCalcSize(&mm, 1, 1, 2, c.postcode.c_str(), c.country, c.serviceClass, data.c_str(), c.postal, 1);
    // 100 * dotsPerMm is the number of dots in 1000 tenths of a millimetre: at 12 dots per
    // millimetre, 240 dots give 200.
    EXPECT_EQ(mm.x, long(double(size.x) * 1000.0 / (100 * c.dotsPerMm)));
    EXPECT_EQ(mm.y, long(double(size.y) * 1000.0 / (100 * c.dotsPerMm)));
  }
  Label2D f;
  POINT none{-1, -1};
  // A valid postcode is not enough: without data the symbol has no size.
  f.label->MaxiCodeCalcSize(&none, 1, 1, 2, u"152382802", 840, 1, u"", 1, 0);
  EXPECT_TRUE(none.x == 0 && none.y == 0);
}

TEST(LabelSymbols2D, Pdf417SizesFollowLibzintsGrid) {
  Modules2D bound;
  struct Case {
    int line;
    std::u16string data;
    std::string zintData;
    int moduleWidth, moduleHeight, rows, level, fixed, columns, structured, margin, convert;
    int zintColumns, zintRows;
  };
  // Structured data is expected inside this envelope: the header, format 05, a group separator,
  // the text and the closing separators. libzint gets the whole message, the label only the inner
  // text.
  const std::string message = "[)>\x1E" "05\x1DPart 7\x1E\x04";
  const Case cases[] = {
      {__LINE__, u"Orvane 0123456789", "Orvane 0123456789", 2, 6, 6, 2, 0, 0, 0, 0, 0, 0, 6},
      {__LINE__, u"Orvane 0123456789", "Orvane 0123456789", 3, 9, 6, 2, 0, 0, 0, 1, 0, 0, 6},
      {__LINE__, u"Orvane 0123456789", "Orvane 0123456789", 2, 6, 6, 4, 1, 5, 0, 0, 1, 5, 0},
      {__LINE__, u"Part 7", message, 2, 6, 3, 1, 0, 0, 1, 0, 0, 0, 3},
      {__LINE__, std::u16string(200, u'Q'), std::string(200, 'Q'), 1, 3, 3, 2, 0, 0, 0, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Label2D f;
    testsupport::ZintOptions o;
    o.symbology = BARCODE_PDF417;
    o.inputMode = DATA_MODE;
    o.option1 = c.level;
    // For PDF417 these two options are the columns and rows, and 0 leaves the choice to libzint.
    // The case with fixed columns passes 5 columns and no row count; the others pass only rows.
    o.option2 = c.zintColumns;
    o.option3 = c.zintRows;
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, c.zintData);
    ASSERT_TRUE(z.Ok()) << z.error;
    long w = long(z.rows[0].size()) * c.moduleWidth, h = long(z.rows.size()) * c.moduleHeight;
    // The margin adds 20 modules in width and 4 in height: with modules of 3 x 9 that is 60 and
    // 36.
    if (c.margin) {
      w += 20 * c.moduleWidth;
      h += 4 * c.moduleHeight;
    }
    if (c.convert) {
      w = Mm10(w);
      h = Mm10(h);
    }
    POINT size{-1, -1};
    f.label->CalcPdf417Size(&size, c.moduleWidth, c.moduleHeight, c.rows, c.level, c.fixed, c.columns,
                            c.data.c_str(), c.structured, c.margin, c.convert);
    EXPECT_EQ(size.x, w);
    EXPECT_EQ(size.y, h);
  }
  Label2D f;
  POINT none{-1, -1};
  // Empty text gives 0 on both sides, even with the modules bound.
  f.label->CalcPdf417Size(&none, 2, 6, 6, 2, 0, 0, u"", 0, 0, 0);
  EXPECT_TRUE(none.x == 0 && none.y == 0);
}

namespace {

// The drivers' request 19: the bound QR encoder splits a data block into its segments,
// which cover the data in order; without the encoder the answer is 0.
TEST(LabelSymbols2D, QrSegmentsForTheDrivers) {
  // Digits, capitals and small letters follow each other, so that one encoding mode does not suit
  // the whole text.
  const std::string data = "01234567890123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabc";
  // A writable copy for the block's data pointer. The added terminator is not part of the length
  // set below.
  std::string copy = data + '\0';
  // make_unique zeroes the block, so the members not set here are 0.
  auto block = std::make_unique<tagQR_PARAMDATABLOCK>();
  block->model = 1;  // Model 2
  block->data = copy.data();
  block->length = std::uint32_t(data.size());
  {
    // Bound only within these braces; the guard unbinds the encoder at the closing one.
    Modules2D bound;
    const auto count = int(symbols::QrSegmentsRequest(nullptr, reinterpret_cast<std::intptr_t>(block.get())));
    ASSERT_GE(count, 2);
    std::string joined;
    // Segments are joined by pointer and length. A gap, an overlap or a wrong order would make the
    // result differ from the input.
    for (int i = 0; i < count; ++i) joined.append(block->segments[i].data, block->segments[i].length);
    EXPECT_EQ(joined, data);
    EXPECT_EQ(block->segments[0].mode, 0);  // the run of digits: numeric
    EXPECT_EQ(block->segments[count - 1].mode, 2);  // lower-case letters: bytes
  }
  symbols::BindEncoderModules({});
  // The same block worked above, so the 0 comes from the unbound encoder and not from the data.
  EXPECT_EQ(symbols::QrSegmentsRequest(nullptr, reinterpret_cast<std::intptr_t>(block.get())), 0);
}

}  // namespace
