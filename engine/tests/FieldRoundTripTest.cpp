// Every field kind, with its default settings and with settings changed, unnamed and with
// names that differ only in case, saved in every form the engine writes (binary .lbl and
// .lblu, SQLite .lbld, property text, clipboard objects), reopened in a fresh process and
// compared with the original: every property (the field blocks of the property text, bytes
// in hex) and the ZPL stream the fields print, byte for byte; the same for
// fifteen linear symbologies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldRfid.h"
#include "engine/fields/FldRtfText.h"
#include "engine/fields/FldText.h"
#include "engine/fields/ShapeFields.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/PropLines.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace fieldroundtrip {

// 0.1 mm: every field of the designs lies on the label (the widest, the stacked PDF417 of
// the second column, reaches 116 mm)
constexpr int kLabelWidth = 1200, kLabelHeight = 1500;

void RegisterEveryKind() {
  RegisterTextFieldTypes();
  RegisterCounterTextFieldType();
  RegisterMultiLineTextFieldType();
  RegisterGraphicFieldType();
  RegisterShapeFieldTypes();
  RegisterLinearBarcodeFields();
  RegisterCodablockFieldType();
  RegisterDatamatrixField();
  RegisterPdf417Field();
  RegisterMaxiCodeField();
  RegisterQRCodeField();
  RegisterMagStripeFieldType();
  RegisterRfidFieldType();
  RegisterRtfTextFieldType();
}

labeltest::SetupFolder& WithSqliteFiles(labeltest::SetupFolder& setup) {
  setup.ws.sqliteLabelFiles = 1;
  return setup;
}

// A label of a workspace whose printer slot 0 is the ZPL driver, the driver loaded, and the
// symbology modules bound from the program folder as the engine binds them at start.
struct Rig {
  Rig() : setup({{0, u"DrvZpl"}}), bound(&WithSqliteFiles(setup).ws, &setup.setup) {
    RegisterEveryKind();
    symbols::BindEncoderModules(testsupport::BinDir());
    bound.host.printer.SetDriverFolder(testsupport::BinDir());
    CLabel& l = *bound.label;
    l.Record().width = kLabelWidth;
    l.Record().height = kLabelHeight;
    loaded = setup.opened && l.LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", u"", nullptr, 0) == 1;
    UseSlot();
  }
  ~Rig() { symbols::UnbindEncoderModules(); }
  // The label prints through slot 0, to a model with a tag encoder (so that the RFID fields
  // print); after an open too, which sets the driver up as the file says.
  void UseSlot() {
    tagLABEL_NEW& r = bound.label->Record();
    std::char_traits<char16_t>::copy(r.printerName, u"DrvZpl", 7);
    r.printerNumber = 0;
    const std::u16string model = u"R402";
    bound.host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(model.c_str()), subcode::DriverParameters, 0);
  }
  CLabel& Label() { return *bound.label; }
  // Every field's property text block, bytes as hex digits.
  std::string Properties() { return Label().LabelFieldsText(0, 1); }
  // One label printed field by field to a file; the stream, and whether every field printed
  // (the fields that did not, by their place in the label, into *failed).
  std::string Print(const std::filesystem::path& file, bool* allPrinted, std::string* failed = nullptr) {
    CLabel& l = Label();
    const RECT whole{0, 0, l.Record().width, l.Record().height};
    RECT dots{};
    bound.binding.ActualToPrinter(&whole, &dots);
    const int size = int(dots.bottom) | (int(dots.right) << 16);  // length low, width high
    bound.host.printer.IO_GetPrinterName(size, subcode::PaperSize, 0);
    const std::u16string target = plat::WideFromPath(file);
    *allPrinted = false;
    if (l.OVNStartPrintLabel(target.c_str(), nullptr, 1, 0, 0, 99, 0, 0, 0) != 1) return "(no print start)";
    bool ok = true;
    while (bound.host.printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1) {
      int place = 0;
      for (CField* f = l.FieldList().FldGetFirstField(); f; f = l.FieldList().FldGetNextField(f), ++place) {
        if (!f->IsValidField()) continue;
        f->SetAutoIndex(0);
        RECT dots{};
        bound.binding.ActualToPrinter(&f->Record().box, &dots);
        if (f->Print(nullptr, &dots, 0)) continue;
        ok = false;
        if (failed) *failed += " " + std::to_string(place);
      }
    }
    l.EndPrintLabel(0);
    *allPrinted = ok;
    return testsupport::ReadAll(file);
  }

  labeltest::SetupFolder setup;
  labeltest::BoundLabel bound;
  bool loaded = false;
};

std::string BlockOf(CField& f) {
  f.SetFieldStringIndent(0);
  f.Set_ConvertBinaryToHexFlag(1);
  long length = 0;
  plat::GlobalHolder text(f.GetFieldDescriptionToText(&length));
  const char* p = static_cast<const char*>(plat::GlobalLock(text.get()));
  std::string block = p ? std::string(p) : std::string();
  plat::GlobalUnlock(text.get());
  return block;
}

// One field of a kind: the defaults a new field of the designer gets (for the symbols a
// constructed field has no symbology or module width yet), a box and a content, then the
// lines given; a two-dimensional symbol then takes its symbol's size.
void Add(CLabel& l, int type, RECT box, const char16_t* content, const std::map<std::string, std::string>& lines = {},
         const char16_t* mask = nullptr) {
  CField* f = l.GetNewFieldFromType(type);
  ASSERT_NE(f, nullptr) << type;
  if (auto* bar = dynamic_cast<CFld1DBar*>(f)) bar->AddGeneralIntoEditField(1);
  if (auto* block = dynamic_cast<CFldCodablock*>(f)) block->AddGeneralIntoEditField(1, nullptr);
  if (auto* pdf = dynamic_cast<CFldPDF417*>(f))
    pdf->AddGeneralIntoEditField(1, nullptr);
  else if (auto* qr = dynamic_cast<CFldQRCode*>(f))
    qr->AddGeneralIntoEditField(0, nullptr);
  else if (auto* matrix = dynamic_cast<CFldDatamatrix*>(f))
    matrix->AddGeneralIntoEditField(0, nullptr);
  f->Record().box = box;
  // kinds without a content with a mask take it as new data
  if (content && !f->SetFieldContent(content, mask)) {
    ASSERT_EQ(f->PokeFieldWithNewData(content), 1) << type;
  }
  if (!lines.empty()) {
    const std::string block = testsupport::WithPropLines(BlockOf(*f), lines);
    ASSERT_EQ(f->SetFieldDescriptionFromText(block.c_str()), 1) << block;
  }
  // a two-dimensional symbol's box is its symbol's, as the designer sizes it
  if (auto* block = dynamic_cast<CFldCodablock*>(f)) {
    ASSERT_TRUE(block->UpdateFieldSizeAfterRefresh());
  }
  if (auto* matrix = dynamic_cast<CFldDatamatrix*>(f)) matrix->UpdateFieldSizeAfterRefresh(matrix->Content());
  ASSERT_EQ(l.AddFieldEx(f, 0, 0), 1) << type;
}

// The design: each kind unnamed with its defaults, then named with settings changed; the
// single-line texts also as a pair of names that differ only in case.
void Design(CLabel& l) {
  int row = 0;
  auto box = [&row](int height = 60) {
    const int top = 20 + 90 * (row % 14), left = row < 14 ? 20 : 520;
    ++row;
    return RECT{left, top, left + 400, top + height};
  };
  // text, counter and multi-line text
  Add(l, 1, box(), u"Plain");
  Add(l, 1, box(), u"Lot A", {{"NAME", "\"Lot\""}, {"ROTATION", "90"}, {"TEXTSTYLE", "1"}, {"LOCKED", "1"},
                              {"TEXTSIZEHEIGHT", "50"}, {"TEXTSIZEWIDTH", "30"}});
  Add(l, 1, box(), u"Lot B", {{"NAME", "\"LOT\""}, {"INVERSE", "1"}});
  Add(l, 3, box(), u"0001", {}, u"^^^^");
  Add(l, 3, box(), u"N-0042", {{"NAME", "\"Serial\""}, {"STEPSIZE", "5"}, {"GROUPSIZE", "2"}}, u"N-^^^^");
  Add(l, 7, box(120), u"Line one\nLine two");
  Add(l, 7, box(120), u"Alpha\nBeta\nGamma", {{"NAME", "\"Notes\""}, {"TEXTSIZEHEIGHT", "40"}, {"LINEDISTANCE", "3"},
                                               {"TEXTALIGN", "CENTER"}});
  // a multi-line text in a TrueType font at its unmarked default size (code 0), set as
  // the field holds it rather than through a reader
  {
    auto* m = dynamic_cast<CFldMultiLineText*>(l.GetNewFieldFromType(7));
    ASSERT_NE(m, nullptr);
    m->Record().box = box(120);
    m->SetFieldContent(u"Default size\nTrueType", nullptr);
    std::char_traits<char16_t>::copy(m->MultiText().ttFontName, u"DejaVu Sans", 12);
    ASSERT_EQ(m->MultiText().heightCode, 0);
    ASSERT_EQ(l.AddFieldEx(m, 0, 0), 1);
  }
  // picture and shapes
  Add(l, 5, box(), nullptr);
  Add(l, 5, box(), nullptr,
      {{"NAME", "\"Logo\""}, {"BMWIDTH", "16"}, {"BMHEIGHT", "16"}, {"WIDTHBYTES", "2"}, {"PLANES", "1"},
       {"BITSPERPIXEL", "1"}, {"BITS", testsupport::MonoPictureHex()}, {"INVERSE", "1"}});
  Add(l, 8, box(), nullptr);
  Add(l, 8, box(), nullptr, {{"NAME", "\"Frame\""}, {"LINETHICKNESS", "12"}});
  Add(l, 9, box(), nullptr);
  Add(l, 9, box(), nullptr, {{"NAME", "\"Rule\""}, {"LINETHICKNESS", "8"}, {"ROTATION", "270"}});
  Add(l, 12, box(), nullptr);
  Add(l, 12, box(), nullptr, {{"NAME", "\"Ring\""}, {"LINETHICKNESS", "6"}, {"FILLINTERIOR", "1"}});
  // symbols
  Add(l, 2, box(120), u"ORV-77-A1B2");
  // the designer's default for this driver is a picture; these two go as the printer's own
  Add(l, 2, box(120), u"5901234123457", {{"NAME", "\"Article\""}, {"BARCODETYPE", "EAN13"}, {"HUMANREADABLE", "1"},
                                          {"BARHEIGHT", "150"}, {"PRINTASBITMAP", "0"}});
  Add(l, 6, box(120), u"SN-098", {{"NAME", "\"Counted\""}, {"STEPSIZE", "3"}, {"PRINTASBITMAP", "0"}}, u"SN-^^^");
  Add(l, 13, box(200), u"CODABLOCK F DATA");
  Add(l, 13, box(200), u"Codablock with settings", {{"NAME", "\"Block\""}, {"ROWHEIGHT", "12"}});
  Add(l, 11, box(200), u"DM default");
  Add(l, 11, box(200), u"DM changed", {{"NAME", "\"Matrix\""}, {"MODULEWIDTH", "5"}, {"PRINTASBITMAP", "1"}});
  Add(l, 10, box(200), u"PDF417 default");
  Add(l, 10, box(200), u"PDF417 changed", {{"NAME", "\"Stacked\""}, {"NUMROWS", "10"}, {"ERRORCORRECTION", "3"},
                                           {"PRINTASBITMAP", "1"}, {"MIRROR", "1"}});
  Add(l, 14, box(200), u"QR default");
  Add(l, 14, box(200), u"QR 4711",
      {{"NAME", "\"Quick\""}, {"MODEL", "MICRO"}, {"ERRORLEVEL", "M-15%"}, {"CHARACTERMODE", "8BITS"},
       {"VERSION", "4"}, {"PRINTASBITMAP", "1"}, {"INVERSE", "1"}});
  Add(l, 15, box(300), u"MaxiCode default");
  Add(l, 15, box(300), u"MaxiCode changed", {{"NAME", "\"Parcel\""}, {"COUNTRYCODE", "826"},
                                             {"POSTCODE", "\"B1050\""}, {"PRINTASBITMAP", "1"}});
  // media
  Add(l, 16, box(), nullptr);
  Add(l, 16, box(), nullptr, {{"NAME", "\"Stripe\""}, {"ENABLETRACK1", "1"}, {"T1CONTENT", "\"%B1234^TEST?\""}});
  Add(l, 17, box(), u"3034F4");
  Add(l, 17, box(), u"3034F4AB", {{"NAME", "\"Tag\""}, {"ACCESSPASSWORD", "305419896"}, {"WRITEPASSWORD", "-2"},
                                   {"POWER", "20"}});
}

// Settings each binary record has room for, set away from their defaults: a counter's type,
// a pre-printed text on white, fit choices kept while fit is off, a pre-printed stripe, a
// MaxiCode on the back side, a tag adjustment, a QR Code version the printer prints.
void KeptSettings(CLabel& l) {
  int row = 0;
  auto box = [&row](int height = 60) {
    const int top = 20 + 90 * (row % 14), left = row < 14 ? 20 : 520;
    ++row;
    return RECT{left, top, left + 400, top + height};
  };
  Add(l, 3, box(), u"0007", {{"NAME", "\"Typed\""}, {"COUNTERTYPE", "2"}}, u"^^^^");
  Add(l, 6, box(120), u"SN-031", {{"NAME", "\"TypedBar\""}, {"COUNTERTYPE", "1"}, {"PRINTASBITMAP", "0"}}, u"SN-^^^");
  Add(l, 1, box(), u"On white", {{"NAME", "\"Under\""}, {"PREPRINTED", "1"}});
  Add(l, 1, box(), u"Fit off", {{"NAME", "\"Fit\""}, {"FITTEXTFLAGS", "3"}, {"MAXFONT", "24"}});
  Add(l, 16, box(), nullptr, {{"NAME", "\"Under stripe\""}, {"PREPRINTED", "1"}, {"ENABLETRACK1", "1"},
                             {"T1CONTENT", "\"%B1234^TEST?\""}});
  Add(l, 15, box(300), u"MaxiCode behind", {{"NAME", "\"Behind\""}, {"ONBACKSIDE", "1"}});
  Add(l, 17, box(), u"3034F4AB", {{"NAME", "\"Adjusted\""}, {"TAGADJUST", "-7"}});
  Add(l, 14, box(200), u"QR 4712", {{"NAME", "\"Sized\""}, {"VERSION", "5"}, {"PRINTASBITMAP", "0"}});
}

// Fifteen linear symbologies with data they take, in the printer's own command where the
// printer language has one and as a picture otherwise (and for some that it has), each with
// its defaults otherwise.
struct Symbology {
  const char* type;
  const char16_t* data;
  bool native;
};
constexpr Symbology kSymbologies[] = {
    {"CODABAR", u"A123456B", true},      {"CODE39", u"CODE-39", false},     {"INTERL2_5", u"1234567890", true},
    {"EAN13", u"5901234123457", false},  {"EAN8", u"96385074", true},       {"INDUST2_5", u"123456", false},
    {"MATRIX2_5", u"123456", false},     {"CODE128", u"Code 128 / ok", true}, {"UPC_A", u"036000291452", true},
    {"UPC_E", u"0123456", false},        {"CODE93", u"CODE 93", true},      {"ITF", u"1234567890123", true},
    {"MSI", u"1234567", false},          {"CODE39MOD10", u"12345", false},  {"PHARMA", u"1234", false},
};

void Symbologies(CLabel& l) {
  int n = 0;
  for (const Symbology& s : kSymbologies) {
    const int top = 20 + 90 * n++;
    const std::map<std::string, std::string> lines{
        {"BARCODETYPE", s.type}, {"BARHEIGHT", "60"}, {"PRINTASBITMAP", s.native ? "0" : "1"}};
    Add(l, 2, RECT{20, top, 470, top + 80}, s.data, lines);
  }
}

// The blocks of a property text, one per field.
std::vector<std::string> Blocks(const std::string& text) {
  std::vector<std::string> blocks;
  std::size_t at = 0;
  while ((at = text.find("FIELD(", at)) != std::string::npos) {
    std::size_t next = text.find("FIELD(", at + 6);
    blocks.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next == std::string::npos ? text.size() : next;
  }
  return blocks;
}

void ExpectSameFields(const std::string& original, const std::string& reopened) {
  const std::vector<std::string> a = Blocks(original), b = Blocks(reopened);
  EXPECT_EQ(a.size(), b.size()) << "fields in the original and reopened label";
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) EXPECT_EQ(a[i], b[i]) << "field " << i;
}

// The clipboard objects of all fields, each after its length.
std::string ClipObjects(CLabel& l) {
  std::string out;
  for (CField* f = l.FieldList().FldGetFirstField(); f; f = l.FieldList().FldGetNextField(f)) {
    plat::GlobalHolder object(f->MakeClipFieldObject(0));
    const std::size_t size = plat::GlobalSize(object.get());
    std::uint8_t length[4];
    plat::PutLe32(length, std::uint32_t(size));
    out.append(reinterpret_cast<const char*>(length), 4);
    out.append(static_cast<const char*>(plat::GlobalLock(object.get())), size);
    plat::GlobalUnlock(object.get());
  }
  return out;
}

bool PasteClipObjects(CLabel& l, const std::string& bytes) {
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    const std::uint32_t size = plat::Le32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
    at += 4;
    if (at + size > bytes.size()) return false;
    std::vector<std::uint8_t> object(bytes.begin() + long(at), bytes.begin() + long(at + size));
    at += size;
    fieldclip::Head head;
    if (!fieldclip::ReadHead(object.data(), object.size(), &head)) return false;
    CField* f = l.GetNewFieldFromType(int(head.fieldType));
    if (!f) return false;
    f->PasteField(reinterpret_cast<const tagCLIP_FIELD*>(object.data()));
    if (l.AddFieldEx(f, 0, 0) != 1) return false;
  }
  return true;
}

const char* const kForms[] = {".lbl", ".lblu", ".lbld", ".txt", ".clip"};

}  // namespace fieldroundtrip

using namespace fieldroundtrip;

// The second half, run by the test below in a process of its own: opens the saved form
// into a new label and writes what it holds and what it prints.
TEST(FieldRoundTrip, DISABLED_Reopen) {
  const char* file = std::getenv("ORVANE_RT_FILE");
  const char* out = std::getenv("ORVANE_RT_OUT");
  ASSERT_TRUE(file && out);
  Rig r;
  ASSERT_TRUE(r.loaded);
  const std::filesystem::path path(file);
  const std::string form = path.extension().string();
  CLabel& l = r.Label();
  if (form == ".lbld") {
    ASSERT_EQ(l.SQLite_MainOpenLabelFile(plat::WideFromPath(path).c_str()), 1);
    EXPECT_EQ(l.IsLabelModified(), 0);
  } else if (form == ".txt") {
    l.StringToLabelFields(testsupport::ReadAll(path).c_str());
  } else if (form == ".clip") {
    ASSERT_TRUE(PasteClipObjects(l, testsupport::ReadAll(path)));
  } else {
    int unicode = -1;
    ASSERT_EQ(l.FileIO().OpenLabel(plat::WideFromPath(path).c_str(), unicode, nullptr, 1), 1);
  }
  r.UseSlot();
  const std::filesystem::path dir(out);
  std::ofstream(dir / "reopened.txt", std::ios::binary) << r.Properties();
  bool printed = false;
  r.Print(dir / "reopened.zpl", &printed);
  std::ofstream(dir / "reopened.ok", std::ios::binary) << (printed ? "1" : "0");
}

// Saves the design in every form, reopens each in a fresh process and compares its fields
// and printed stream with the original's; every field prints. everyKind: the design of
// every kind, with its multi-line text at the default size and its names' case twins.
// nativeSymbols: the printer barcode commands the stream must hold (-1: not counted).
void EveryFormInAFreshProcess(void (*design)(CLabel&), bool everyKind, int nativeSymbols = -1) {
  for (const char* form : kForms) {
    SCOPED_TRACE(form);
    testsupport::TempFolder dir;
    const std::filesystem::path file = dir / (std::string("every") + form);
    std::string original, stream;
    bool printed = false;
    {
      Rig r;
      ASSERT_TRUE(r.loaded);
      design(r.Label());
      if (testing::Test::HasFatalFailure()) return;
      CLabel& l = r.Label();
      const std::u16string wide = plat::WideFromPath(file);
      const std::string f = form;
      if (f == ".lbl")
        ASSERT_EQ(l.FileIO().SaveLabelToFile(wide.c_str(), 0), 0);
      else if (f == ".lblu")
        ASSERT_EQ(l.FileIO().SaveLabelToFile(wide.c_str(), 1), 0);
      else if (f == ".lbld")
        ASSERT_EQ(l.SQLite_MainSaveLabelFile(wide.c_str()), 1);
      else if (f == ".txt")
        dir.Write(file.filename().string(), l.LabelFieldsText(2, 1));
      else
        dir.Write(file.filename().string(), ClipObjects(l));
      original = r.Properties();
      if (everyKind) {
        ASSERT_NE(original.find("TEXTSIZEHEIGHT=-350\r\n"), std::string::npos) << original;
      }
      std::string failed;
      stream = r.Print(dir / "original.zpl", &printed, &failed);
      EXPECT_TRUE(printed) << "every field of the original prints; these did not:" << failed;
      // printing changes nothing of the fields
      EXPECT_EQ(r.Properties(), original);
      if (nativeSymbols >= 0) {
        int commands = 0;
        for (std::size_t at = 0; (at = stream.find("^BY", at)) != std::string::npos; ++at) ++commands;
        EXPECT_EQ(commands, nativeSymbols) << stream;
      }
    }
    setenv("ORVANE_RT_FILE", file.c_str(), 1);
    setenv("ORVANE_RT_OUT", dir.path().c_str(), 1);
    testsupport::ChildProcess child({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=FieldRoundTrip.DISABLED_Reopen"});
    ASSERT_TRUE(child.Started());
    std::string childOutput;
    while (auto line = child.ReadLine(std::chrono::seconds(120))) childOutput += *line + "\n";
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0) << childOutput;
    if (std::string(form) == ".clip" && everyKind) {
      // Pasting follows the paste rule: a name another field of the label has, in any
      // case, is emptied, as the label's name lookups ignore case.
      const std::string twin = "  NAME=\"LOT\"\r\n";
      const std::size_t at = original.find(twin);
      ASSERT_NE(at, std::string::npos);
      original.erase(at, twin.size());
    }
    ExpectSameFields(original, testsupport::ReadAll(dir / "reopened.txt"));
    EXPECT_EQ(testsupport::ReadAll(dir / "reopened.ok"), printed ? "1" : "0");
    EXPECT_EQ(testsupport::ReadAll(dir / "reopened.zpl"), stream);
  }
}

TEST(FieldRoundTrip, EveryKindSurvivesEveryFormInAFreshProcess) { EveryFormInAFreshProcess(Design, true); }

TEST(FieldRoundTrip, SettingsTheRecordHasRoomForSurviveEveryForm) { EveryFormInAFreshProcess(KeptSettings, false); }

TEST(FieldRoundTrip, LinearSymbologiesSurviveEveryFormInAFreshProcess) {
  int native = 0;
  for (const Symbology& s : kSymbologies) native += s.native;
  EveryFormInAFreshProcess(Symbologies, false, native);
}



// A label of a thousand text fields, each with a name, content and place of its own, saved
// as a new SQLite file, opened into a new label, saved over the file again from there and
// opened once more: every field each time as the first label had it, first save ids too.
TEST(FieldRoundTrip, AThousandTextFieldsSurviveSavingAndOpening) {
  constexpr int kFields = 1000;
  testsupport::TempFolder dir;
  const std::u16string path = plat::WideFromPath(dir / "thousand.lbld");
  std::string original;
  {
    Rig r;
    ASSERT_TRUE(r.loaded);
    for (int i = 0; i < kFields; ++i) {
      const std::string n = std::to_string(i);
      Add(r.Label(), 1, RECT{10 + i % 50, 20 + i / 50, 310 + i % 50, 60 + i / 50},
          plat::Utf8ToUtf16("Content " + n + (i % 7 ? "" : " \xc3\xa9'\"")).c_str(), {{"NAME", "\"Field" + n + "\""}});
      if (testing::Test::HasFatalFailure()) return;
    }
    ASSERT_EQ(r.Label().SQLite_MainSaveLabelFile(path.c_str()), 1);
    original = r.Properties();
  }
  ASSERT_NE(original.find("ORGAUTOID=1000\r\n"), std::string::npos) << "the fields got their first save ids";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "opened from the new file" : "opened after saving over it");
    Rig r;
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.Label().SQLite_MainOpenLabelFile(path.c_str()), 1);
    ExpectSameFields(original, r.Properties());
    if (round == 0) { ASSERT_EQ(r.Label().SQLite_MainSaveLabelFile(path.c_str()), 1); }
  }
}
