// The coder driver loaded by the engine's driver host, its job going to a file port (or a
// port the test names), read back by the coder model.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/serial/PortTable.h"
#include "testsupport/TempFolder.h"
#include "testsupport/coder/CoderPrinterModel.h"
#include "testsupport/driver/DriverFileTest.h"

class CoderDriverTest : public testsupport::DriverFileTest {
 public:  // the tables of cases reach the fixture from their lambdas
  CoderDriverTest() : DriverFileTest(u"DrvCoder", "job.cod") {}

  PrnWord FunctionText(int subCode, const char16_t* text) { return Function(subCode, reinterpret_cast<PrnWord>(text)); }
  int Start(const char16_t* labelPath = u"C:\\Labels\\box.lbl", int quantity = 1, const std::string* port = nullptr,
            int speed = 0, int density = 0) {
    const std::string p = port ? *port : out;
    const std::u16string wide(p.begin(), p.end());
    return label.printer.IO_StartPrintLabel(wide.c_str(), labelPath, static_cast<unsigned short>(quantity), 0, 0, 0,
                                            static_cast<unsigned char>(speed), static_cast<unsigned char>(density),
                                            0);
  }
  // Size index 6 is 12 points.
  int Text(RECT box, const char16_t* text, int font = 101, int rotation = 0, int size = 6, int attributes = 0) {
    return label.printer.IO_pText(&box, text, attributes, 0, 0, 0, font, rotation, size, 0);
  }
  int Barcode(RECT box, int type, const char16_t* data, int ratio = 2, int narrow = 2, int readable = 0) {
    return label.printer.IO_pBarCode(&box, type, ratio, narrow, 0, readable, 0, data, 0);
  }
  int Line(RECT box) { return label.printer.IO_pLine(&box, 0, 0); }
  // A one-bit picture `width` wide with its first pixel black in every row (set bits white).
  HBITMAP Picture(int width, int rows) {
    const int stride = (width + 15) / 16 * 2;
    std::vector<unsigned char> bits(std::size_t(stride * rows), 0xFF);
    for (int r = 0; r < rows; ++r) bits[std::size_t(r * stride)] = 0x7F;
    return CreateBitmap(width, rows, 1, 1, bits.data());
  }
  // The label of the headline case: a text, a barcode, a line and a picture.
  void BoxLabel() {
    Text({100, 200, 600, 300}, u"H");
    Barcode({100, 400, 600, 600}, 101, u"123");
    Line({10, 10, 410, 13});
    HBITMAP picture = Picture(10, 2);
    label.printer.IO_pBitBlt(50, 50, picture);
    DeleteObject(picture);
  }
  static testsupport::CoderPrinterModel Read(const std::string& stream, bool wide = false) {
    testsupport::CoderPrinterModel m(wide);
    m.Feed(stream);
    m.Finish();
    return m;
  }
  static std::string Refused(const testsupport::CoderPrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }
};

// The driver with COM ports mapped to pseudo-terminals where coders answer.
class CoderComPort : public CoderDriverTest {
 protected:
  void Map(const std::string& com, const std::string& terminal) {
    devices += com + "=" + terminal + "\n";
    lines += com + ":=9600,n,8,1\n";
    tables.Write("OvnPorts.ini", "[devices]\n" + devices + "[ports]\n" + lines);
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
  }
  void TearDown() override {
    plat::serial::SetPortTableFile({});
    CoderDriverTest::TearDown();
  }
  testsupport::TempFolder tables;
  std::string devices, lines;
};

// The records of the headline label on a TT64, composed by hand: ESC before each.
inline std::string BoxLabelRecords() {
  const std::string esc = "\x1B";
  return esc + "FBOX       " + esc + "T02" "0080" "0187" "12" "000" "F" "H\x0B" +
         esc + "B03" "0080" "0320" "160" "0" "UD" "0204000002040000" "0" "F" "123\x0B" +
         esc + "L00080008320002002320" +
         esc + "G00400040002002" "0" + std::string("\x80\x00\x80\x00", 4) +
         esc + "S145" + esc + "D500" + esc + "P20" + esc + "N000" + esc + "O000" + "\xFF" + esc + "Q00001";
}
