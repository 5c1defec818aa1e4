// Data Matrix fields printed through the recording fake driver: as a picture the decoders
// read back, and as the printer's own symbol command with its cells and settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/job/PrintLabel.h"
#include "testsupport/host/RecordingActionLog.h"
#include "testsupport/host/RecordingHost.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/barcodefields/tests/FakeDatabase.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/tests/BoundLabel.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/Decoders.h"

using labeltest::BoundLabel;

namespace {

struct DmPrintLabel : BoundLabel {
  DmPrintLabel() {
    symbols::BindEncoderModules(testsupport::BinDir());
    RegisterDatamatrixField();
    Install("DMS.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"DMS", nullptr), 1);
    sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    sink().AnswerCode(PRNIO_pBarCode, 1);
    sink().AnswerCode(PRNIO_pBitBlt, 1);
    sink().Answer(subcode::NativeDataMatrix, 1);  // the printer has the symbol's command
    label->Record().width = 800;
    label->Record().height = 600;
    sink().ClearLog();
  }
  ~DmPrintLabel() { symbols::BindEncoderModules({}); }
  CFldDatamatrix* Add(const char16_t* name, std::u16string_view content, bool bitmap) {
    auto* f = new CFldDatamatrix(label.get());
    f->AddGeneralIntoEditField(0, nullptr);
    f->SetFieldName(name);
    f->Dm().printAsBitmap = bitmap ? 1 : 0;
    f->Record().box = RECT{100, 100, 300, 300};
    EXPECT_EQ(f->PokeFieldWithNewData(std::u16string(content).c_str()), 1);
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  // The field's box in the driver's dots.
  RECT DotsBox(CFldDatamatrix* f) {
    RECT box{};
    label->GetDriver()->ActualToPrinter(&f->Record().box, &box);
    return box;
  }
  static std::vector<testsupport::DriverCall> Calls(int code) {
    std::vector<testsupport::DriverCall> out;
    for (const auto& c : sink().Calls())
      if (c.code == code) out.push_back(c);
    return out;
  }
};

// The picture the driver got, black and white, with a white margin for the decoders.
testsupport::GreyImage DmPictureGrey(HBITMAP picture) {
  BITMAP info{};
  GetObjectW(picture, sizeof info, &info);
  testsupport::GreyImage grey(info.bmWidth, info.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) grey.at(x, y) = GetRValue(GetPixel(dc, x, y)) < 128 ? 0 : 255;
  SelectObject(dc, old);
  DeleteDC(dc);
  return grey.WithMargin(20);
}

// Keeps each picture the driver gets, as DmPictureGrey gives it.
void KeepPictures(std::vector<testsupport::GreyImage>& pictures) {
  BoundLabel::sink().OnCall([&pictures](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
    if (call.code == PRNIO_pBitBlt && args[2])
      pictures.push_back(DmPictureGrey(static_cast<HBITMAP>(FromPrnWord<void>(args[2]))));
    return std::nullopt;
  });
}

}  // namespace

TEST(DatamatrixPrint, PictureReadsBackWithLibdmtxAndZxing) {
  struct Case {
    const char16_t* data;
    int rotation;
    bool fnc1;
    const char* expected;
  } cases[] = {
      {u"PRINTED AS A PICTURE 12345", 0, false, "PRINTED AS A PICTURE 12345"},
      {u"turned 90\r\n", 1, false, "turned 90"},
      {u"0101234567890128", 0, true, "0101234567890128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    DmPrintLabel fx;
    CFldDatamatrix* f = fx.Add(u"DM", c.data, true);
    f->Record().rotation = std::int16_t(c.rotation);
    if (c.fnc1) f->Dm().fnc1 = kDmFnc1Prefix;
    f->UpdateFieldSizeAfterRefresh(f->Content());
    std::vector<testsupport::GreyImage> pictures;
    KeepPictures(pictures);
    RECT box = fx.DotsBox(f);
    EXPECT_EQ(f->Print(nullptr, &box, 0), 1);
    ASSERT_EQ(pictures.size(), 1u);
    const testsupport::Decoded dmtx = testsupport::ReadWithDmtx(pictures[0]);
    EXPECT_TRUE(dmtx.ok) << dmtx.error;
    testsupport::ZxingOptions o;
    o.formats = "DataMatrix";
    const testsupport::Decoded zx = testsupport::ReadWithZxing(pictures[0], o);
    ASSERT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.bytes, c.expected);
    if (!c.fnc1) {
      EXPECT_EQ(dmtx.text, c.expected);
    }
    EXPECT_EQ(zx.symbologyId, c.fnc1 ? "]d2" : "]d1");
    EXPECT_TRUE(DmPrintLabel::Calls(PRNIO_pBarCode).empty());
  }
}

// An inverse symbol goes as an inverted picture whose ink around the symbol holds two
// modules of quiet zone on every side; a box without room for them fails the field
// as a box too small for the symbol does.
TEST(DatamatrixPrint, InverseSymbolKeepsItsQuietZoneOrFails) {
  constexpr int kModule = 4;
  for (const int shortBy : {0, kModule}) {
    SCOPED_TRACE(shortBy);
    DmPrintLabel fx;
    CFldDatamatrix* f = fx.Add(u"DM", u"INVERSE 0123456789", true);
    f->Dm().moduleWidth = f->Dm().moduleHeight = kModule;
    f->SetInverseBar(1);
    ASSERT_TRUE(f->IsInverse());
    f->UpdateFieldSizeAfterRefresh(f->Content());
    std::vector<testsupport::GreyImage> pictures;
    KeepPictures(pictures);
    RECT box = fx.DotsBox(f);
    box.right -= shortBy;
    box.bottom -= shortBy;
    const int printed = f->Print(nullptr, &box, 0);
    if (shortBy) {
      EXPECT_EQ(printed, 0);
      EXPECT_TRUE(pictures.empty());
      continue;
    }
    EXPECT_EQ(printed, 1);
    ASSERT_EQ(pictures.size(), 1u);
    // the picture as it goes, inverted, with a white margin of 20: a frame of ink two
    // modules deep around the symbol, which reads once turned back
    testsupport::GreyImage picture = pictures[0];
    const int depth = 20 + 2 * kModule;
    for (int y = 20; y < picture.height - 20; ++y)
      for (int x = 20; x < picture.width - 20; ++x) {
        const bool frame = x < depth || y < depth || x >= picture.width - depth || y >= picture.height - depth;
        if (frame) EXPECT_LT(picture.at(x, y), 128) << x << ", " << y;
        picture.at(x, y) = std::uint8_t(255 - picture.at(x, y));
      }
    testsupport::ZxingOptions o;
    o.formats = "DataMatrix";
    const testsupport::Decoded zx = testsupport::ReadWithZxing(picture, o);
    EXPECT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, "INVERSE 0123456789");
  }
}

// Printer-resident: type 11 with columns, module width, rows, symbol type, quarter turns,
// the data (one FNC1 first) and the automatic-size word; automatic cells come from the
// symbol's width.
TEST(DatamatrixPrint, PrinterSymbolCommand) {
  struct Case {
    const char16_t* data;
    int fnc1;
    int rows, columns, autoSizeOff;
    int rotation;
    std::string sent;
  } cases[] = {
      {u"NATIVE", 0, 0, 0, 0, 0, "NATIVE"},
      {u"NATIVE", 0, 16, 0, 0, 3, "NATIVE"},
      {u"~10101234567890128", kDmFnc1Prefix, 0, 0, 0, 0, "~10101234567890128"},
      {u"0101234567890128", kDmFnc1Prefix, 0, 0, 0, 0, "~10101234567890128"},
      {u"CELLS", 0, 18, 18, 1, 1, "CELLS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    DmPrintLabel fx;
    CFldDatamatrix* f = fx.Add(u"DM", c.data, false);
    f->Dm().fnc1 = std::uint8_t(c.fnc1);
    f->Dm().verticalCells = std::uint16_t(c.rows);
    f->Dm().horizontalCells = std::uint16_t(c.columns);
    f->Dm().autoSizeOff = std::uint8_t(c.autoSizeOff);
    f->Dm().symbolType = 13;
    f->Record().rotation = std::int16_t(c.rotation);
    RECT box{80, 80, 160, 160};
    EXPECT_EQ(f->Print(nullptr, &box, 0), 1);
    const auto bars = DmPrintLabel::Calls(PRNIO_pBarCode);
    ASSERT_EQ(bars.size(), 1u);
    const auto& a = bars[0].args;
    EXPECT_EQ(a[1], 11);
    int cells = c.rows;
    if (!c.rows || !c.columns) {
      POINT size{};
      symbols::Encoders().dataMatrix.DatamatrixCalcSizeEx(&size, 0, 4, 4, 13, 0, 0, std::u16string(c.sent.begin(), c.sent.end()), 0, 0,
                                                          u"05", 0, 0, nullptr);
      cells = size.x / 4;
    }
    EXPECT_EQ(a[2], cells) << "columns";
    EXPECT_EQ(a[3], 4) << "module width";
    EXPECT_EQ(a[4], cells) << "rows";
    EXPECT_EQ(a[5], 13);
    EXPECT_EQ(a[6], c.rotation);
    EXPECT_EQ(bars[0].text, c.sent);
    EXPECT_EQ(a[8], c.autoSizeOff ? 0 : 2);
    EXPECT_TRUE(DmPrintLabel::Calls(PRNIO_pBitBlt).empty());
  }
}

// A database field fetches its value as it prints; the driver learns that the data varies;
// a database error fails the field and prints nothing.
TEST(DatamatrixPrint, DatabaseValueIsFetchedAsTheFieldPrints) {
  DmPrintLabel fx;
  barcodetest::FakeDatabase db;
  db.values[u"Serial"] = u"SN 0042";
  fx.label->DbValues().SetSource(&db);
  CFldDatamatrix* f = fx.Add(u"Db", u"OLD", false);
  f->Dm().dataSource = '#';
  f->Dm().databaseNumber = 1;
  f->SetDatabaseFieldName(u"Serial");
  RECT box{80, 80, 160, 160};
  EXPECT_EQ(f->Print(nullptr, &box, 0), 1);
  auto bars = DmPrintLabel::Calls(PRNIO_pBarCode);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].text, "SN 0042");
  EXPECT_EQ(fx.Sent({subcode::CounterRecord, subcode::VariableField}),
            (std::vector<int>{subcode::CounterRecord, subcode::VariableField}));

  db.code = -5;
  BoundLabel::sink().ClearLog();
  EXPECT_EQ(f->Print(nullptr, &box, 0), 0);
  EXPECT_TRUE(DmPrintLabel::Calls(PRNIO_pBarCode).empty());
  ASSERT_EQ(db.shown.size(), 1u);
  EXPECT_EQ(db.shown[0].column, u"Serial");
  fx.label->DbValues().SetSource(nullptr);
}

// A printer that says it draws the symbol and then refuses it: each two-dimensional field
// with print as bitmap off fails the label in a print job, with a notice and an action-log
// row naming the field; the job does not end as printed.
TEST(DatamatrixPrint, ARefusedSymbolFailsTheLabelWithANoticeAndALogRow) {
  struct Kind {
    int type, nativeSubCode;
  } kinds[] = {{kFieldPdf417, subcode::NativePdf417}, {kFieldDatamatrix, subcode::NativeDataMatrix},
               {kFieldQrCode, subcode::NativeQrCode}, {kFieldMaxiCode, subcode::NativeMaxiCode}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.type);
    CWorkspace ws;
    CSetupData setup;
    testsupport::RecordingHost appHost;
    CAppIf app{&ws, &setup, testsupport::RecordingHost::Function(), appHost.UserValue()};
    testsupport::RecordingActionLog* log = testsupport::RecordingActionLog::SetInto(app);
    BoundLabel b(&ws, &setup, &app);
    symbols::BindEncoderModules(testsupport::BinDir());
    b.Install("TWO.d32");
    ASSERT_EQ(b.host.printer.LoadLabelDriver(u"TWO", nullptr), 1);
    b.sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    b.sink().AnswerCode(PRNIO_pBarCode, 0);  // refused
    b.sink().Answer(kind.nativeSubCode, 1);
    b.sink().ClearLog();
    tagLABEL_NEW& r = b.label->Record();
    r.columns = r.rows = 1;
    r.width = 800;
    r.height = 600;
    b.label->Data().job.lastPrinterOfSet = 1;
    CField* f = nullptr;
    if (kind.type == kFieldMaxiCode) {
      auto* maxi = new CFldMaxiCode(b.label.get());
      maxi->AddGeneralIntoEditField(0, nullptr);
      maxi->Maxi().printAsBitmap = 0;
      f = maxi;
    } else {
      CFldDatamatrix* matrix = nullptr;
      if (kind.type == kFieldPdf417) {
        auto* pdf = new CFldPDF417(b.label.get());
        pdf->AddGeneralIntoEditField(1, nullptr);
        matrix = pdf;
      } else if (kind.type == kFieldQrCode) {
        auto* qr = new CFldQRCode(b.label.get());
        qr->AddGeneralIntoEditField(0, nullptr);
        matrix = qr;
      } else {
        matrix = new CFldDatamatrix(b.label.get());
        matrix->AddGeneralIntoEditField(0, nullptr);
      }
      matrix->Dm().printAsBitmap = 0;
      f = matrix;
    }
    f->SetFieldName(u"SYM");
    f->Record().box = RECT{100, 100, 300, 300};
    ASSERT_EQ(f->PokeFieldWithNewData(u"REFUSED 42"), 1);
    b.label->AddFieldEx(f, 0, 0);
    b.label->Data().job.quantity = 1;
    EXPECT_NE(b.label->PrintJob().doPrintLabel(u"", u"Untitled", b.label->Record(), 0, u"", 0, 1), 1);
    EXPECT_EQ(DmPrintLabel::Calls(PRNIO_pBarCode).size(), 1u) << "the printer was asked for its symbol";
    const auto codes = appHost.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), int(appif::kShowFieldMessage)), codes.end()) << "a notice";
    const std::pair<int, std::u16string> row{int(logevent::kPrintLabelIoError), u"SYM"};
    const auto logged = log->CodesAndFields();
    EXPECT_NE(std::find(logged.begin(), logged.end(), row), logged.end()) << "an action-log row";
    symbols::BindEncoderModules({});
  }
}
