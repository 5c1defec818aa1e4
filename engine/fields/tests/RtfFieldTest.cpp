// The rich-text field: a new field's size and scale, its kinds and records, one stored form
// of its text through every way in and out, and its printing as a picture through the
// recording driver (read back by tesseract), turned, from a database, and refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/memory/GlobalMem.h"
#include "platform/text/Codepage.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/text/Rtf.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/RecordingActionLog.h"
#include "testsupport/host/RecordingHost.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "platform/gdi/QtBridge.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

const std::u16string kGreekCjk = u"Caf\u00e9 \u03bb\u03cc\u03b3\u03bf\u03c2 \u4e2d\u6587";

std::string Pandoc(const std::string& markdown) {
  testsupport::TempFolder dir;
  const auto md = dir.Write("doc.md", markdown);
  int status = -1;
  std::string rtf = testsupport::RunCommand("pandoc -s -t rtf " + testsupport::ShellQuote(md.string()), &status);
  EXPECT_EQ(status, 0);
  return rtf;
}

std::string BlockText(plat::HGLOBAL block) {
  std::string out;
  if (!block) return out;
  out = static_cast<const char*>(plat::GlobalLock(block));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return out;
}

std::u16string PlainOf(const std::string& rtf) { return plat::rtf::Read(rtf).document.PlainText(); }

struct RtfLabel : labeltest::LabelFixture {
  RtfLabel() {
    RegisterRtfTextFieldType();
    label->Record().width = 1000;
    label->Record().height = 500;
  }
  CFldRtfText* Add(const std::u16string& name) {
    auto* f = new CFldRtfText(label.get());
    f->SetFieldName(name.c_str());
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

struct Recorded {
  std::vector<QImage> pictures;
  std::vector<POINT> at;
};

struct RtfPrinter : labeltest::BoundLabel {
  explicit RtfPrinter(CWorkspace* ws = nullptr, CAppIf* app = nullptr) : labeltest::BoundLabel(ws, nullptr, app) {
    Install("TXT.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"TXT", nullptr), 1);
    label->Record().width = 1000;
    label->Record().height = 600;
    RegisterRtfTextFieldType();
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_pBitBlt) {
        got.pictures.push_back(plat::gdi::ImageFromBitmap(FromPrnWord<std::remove_pointer_t<HBITMAP>>(args[2])));
        got.at.push_back(POINT{LONG(args[0]), LONG(args[1])});
        return PrnWord(1);
      }
      return std::nullopt;
    });
  }
  CFldRtfText* Field(const std::string& rtf, int rotation = 0) {
    auto* f = new CFldRtfText(label.get());
    f->SetFieldName(u"Rich");
    f->SetContent(rtf);
    f->Record().rotation = std::int16_t(rotation);
    f->Record().box.left = 50;
    f->Record().box.top = 40;
    f->UpdateFieldSizeFromData();
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  Recorded got;
};

std::string Ocr(const QImage& img) {
  QImage framed(img.width() + 40, img.height() + 40, QImage::Format_RGB32);
  framed.fill(Qt::white);
  const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) framed.setPixel(x + 20, y + 20, rgb.pixel(x, y));
  testsupport::TempFolder dir;
  const std::string file = (dir / "field.png").string();
  framed.save(QString::fromStdString(file));
  return testsupport::RunCommand("tesseract " + testsupport::ShellQuote(file) + " stdout --psm 6 -l eng 2>/dev/null");
}

}  // namespace

TEST(RtfField, NewFieldSizeScaleAndKinds) {
  RtfLabel fx;
  CFldRtfText* f = fx.Add(u"Rich");
  EXPECT_EQ(f->Record().box.right - f->Record().box.left, 900);
  EXPECT_EQ(f->Record().box.bottom - f->Record().box.top, 400);
  EXPECT_EQ(f->Rtf().dataSource, ' ');
  EXPECT_EQ(f->Content(), "");
  // the scale factor from the sample, whose \fs-28 is taken as a 14-point face
  CRtfBasic sample;
  plat::GlobalHolder block(plat::GlobalFromBytes(CFldRtfText::kScaleSample, std::strlen(CFldRtfText::kScaleSample) + 1));
  ASSERT_EQ(sample.LoadRTFImage(block.get()), 1);
  RECT rc{};
  sample.SizeText(nullptr, &rc);
  EXPECT_FLOAT_EQ(f->ScaleFactor(), float(36.0 / rc.bottom * 3.0555556));
  EXPECT_GT(f->ScaleFactor(), 2.0f);
  EXPECT_LT(f->ScaleFactor(), 3.5f);
  std::vector<int> walk;
  for (int t = f->EnumSupportedDataTypes(-1); t; t = f->EnumSupportedDataTypes(t)) walk.push_back(t);
  EXPECT_EQ(walk, (std::vector<int>{' ', '"', '#', '$'}));
  EXPECT_EQ(f->GetFieldTypeID(), 18);
  EXPECT_EQ(f->GetFieldListBitmapID(), 4);
  std::unique_ptr<CField> made(fx.label->GetNewFieldFromType(kFieldRtfText));
  EXPECT_NE(dynamic_cast<CFldRtfText*>(made.get()), nullptr);
}

TEST(RtfField, RecordTable) {
  struct Case {
    const char* what;
    const char16_t* column;
    std::uint8_t displayFlags;
    bool inline_;
  };
  const Case cases[] = {
      {"25 characters stay in the record", u"ColumnWithExactly25Chars_", kRtfBackgroundSet, true},
      {"26 go to the long data", u"ColumnWithTwentySixChars_x", kRtfBackgroundSet, false},
      {"no background bit: the white index", u"Col", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RtfLabel fx;
    CFldRtfText* f = fx.Add(u"Rich");
    f->Rtf().dataSource = '#';
    f->Rtf().displayFlags = c.displayFlags;
    f->Record().headNumber = 3;
    f->Record().headNumberBK = 7;
    Store(f->Rtf().dbFieldName, std::u16string_view(c.column));
    std::uint8_t entry[fieldfile::kEntryBytes] = {};
    plat::PutLe16(entry, kFieldRtfText);
    fieldfile::WriteCommon(entry + fieldfile::kEntryRecordOffset, f->Record());
    std::uint8_t* part = entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
    f->CopyUFieldIntoFileFormat(nullptr, part, 1);
    if (c.inline_) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(part + 31)), plat::Utf16ToUtf8(c.column));
    } else {
      EXPECT_EQ(plat::Le32(part + 31), 0x12345678u);
    }
    EXPECT_EQ(part[29], '#');
    EXPECT_EQ(part[137], 3);
    EXPECT_EQ(part[138], 7);
    if (!c.inline_) continue;
    tagFIELD_FILE record{};
    std::memcpy(record.entry, entry, sizeof entry);
    CFldRtfText back(fx.label.get());
    back.InitializeUFieldFromFileFormat(&record, 0, 0, 1);
    EXPECT_EQ(std::u16string(View(back.Rtf().dbFieldName)), c.column);
    EXPECT_TRUE(back.Rtf().displayFlags & kRtfBackgroundSet);
    EXPECT_EQ(back.Record().headNumberBK, c.displayFlags ? 7 : fx.label->GetWhiteColorIndex());
  }
}

// One stored form: whichever way a text with Greek and CJK characters comes in, the field
// keeps the same 8-bit RTF, every way out gives it back, and the renderer reads the text.
TEST(RtfField, OneRepresentationEveryWay) {
  RtfLabel fx;
  CFldRtfText* f = fx.Add(u"Rich");
  const std::u16string rtfWide = u"{\\rtf1\\ansi{\\b " + kGreekCjk + u"}\\par next}";
  ASSERT_EQ(f->PokeFieldWithNewData(rtfWide.c_str()), 1);
  const std::string stored = f->Content();
  for (unsigned char c : stored) ASSERT_LT(c, 0x80u) << stored;
  EXPECT_EQ(PlainOf(stored), kGreekCjk + u"\nnext");
  EXPECT_EQ(f->WideContent(), std::u16string(stored.begin(), stored.end()));

  // a plain text becomes an RTF document of it
  CFldRtfText plain(fx.label.get());
  plain.PokeFieldWithNewData(kGreekCjk.c_str());
  EXPECT_EQ(PlainOf(plain.Content()), kGreekCjk);

  // the property text, read back
  const std::string text = BlockText(f->GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(text.rfind("FIELD(RTF)", 0), 0u) << text;
  for (const char* key : {"  INVERSE=0", "  TRANSPARENT=0", "  ORGFIELDHEIGHT=0", "  ORGFIELDWIDTH=0", "  DATASOURCE="})
    EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
  EXPECT_LT(text.find("ORGFIELDWIDTH="), text.find("CONTENT="));
  CFldRtfText back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  EXPECT_EQ(back.Content(), stored);
  EXPECT_EQ(BlockText(back.GetFieldDescriptionToText(nullptr)), text);

  // a property text whose content carries the characters themselves (another writer)
  std::string foreign = text;
  const std::string wideUtf8 = plat::Utf16ToUtf8(rtfWide);
  proptext::PropValue value;
  value.bytes = wideUtf8;
  std::string quoted;
  proptext::MakeLabelPropParamtypeString(quoted, proptext::kText8, value);
  const std::size_t at = foreign.find("CONTENT=");
  const std::size_t end = foreign.find("\r\n", at);
  foreign.replace(at, end - at, "CONTENT=" + quoted);
  CFldRtfText other(fx.label.get());
  ASSERT_EQ(other.SetFieldDescriptionFromText(foreign.c_str()), 1);
  EXPECT_EQ(other.Content(), stored);

  // the operations shared with the multi-line field
  tagSDK_COMMON sdk{};
  f->GetSDKcommonValues(&sdk);
  EXPECT_EQ(std::u16string(sdk.content), std::u16string(stored.begin(), stored.end()).substr(0, 499));
  plat::HGLOBAL longData = nullptr;
  EXPECT_EQ(f->GetLongFieldData(&longData), int(stored.size()));
  EXPECT_EQ(BlockText(longData), stored);

  // the clipboard form
  plat::HGLOBAL object = f->MakeClipFieldObject(0);
  ASSERT_TRUE(object);
  const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(object));
  fieldclip::Head head;
  ASSERT_TRUE(fieldclip::ReadHead(bytes, plat::GlobalSize(object), &head));
  EXPECT_EQ(head.typePartLength, kRtfClipBlockBytes);
  CFldRtfText pasted(fx.label.get());
  pasted.PasteField(reinterpret_cast<const tagCLIP_FIELD*>(bytes));
  plat::GlobalUnlock(object);
  plat::GlobalFree(object);
  EXPECT_EQ(pasted.Content(), stored);
}

// A content copy filled again (a multi-up cell on the next label) frees the block it
// replaces and stays on its own label.
TEST(RtfField, RefilledContentCopyFreesTheBlockItReplaces) {
  RtfLabel fx, other;
  CFldRtfText* from = fx.Add(u"Rich");
  ASSERT_EQ(from->PokeFieldWithNewData(u"{\\rtf1\\ansi first}"), 1);
  CFldRtfText to(other.label.get());
  ASSERT_EQ(to.CopyContentAndDataObjects(from), 1);
  const plat::HGLOBAL first = to.Record().dataObject;
  ASSERT_TRUE(plat::GlobalIsLive(first));
  EXPECT_NE(first, from->Record().dataObject);
  ASSERT_EQ(from->PokeFieldWithNewData(u"{\\rtf1\\ansi second}"), 1);
  ASSERT_EQ(to.CopyContentAndDataObjects(from), 1);
  EXPECT_FALSE(plat::GlobalIsLive(first));
  EXPECT_EQ(PlainOf(to.Content()), u"second");
  EXPECT_EQ(to.GetLabel(), other.label.get());
}

TEST(RtfField, LabelFilesKeepTheField) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    RtfLabel fx;
    CFldRtfText* a = fx.Add(u"Rich");
    a->PokeFieldWithNewData((u"{\\rtf1\\ansi " + kGreekCjk + u"}").c_str());
    a->Rtf().dataSource = '#';
    Store(a->Rtf().dbFieldName, u"AVeryLongDatabaseColumnNameOfMoreThan25");
    CFldRtfText* b = fx.Add(u"Joined");
    b->Rtf().dataSource = '"';
    Store(b->Rtf().otherFieldNames, u"Lot+Date");
    b->PokeFieldWithNewData(u"{\\rtf1 x}");
    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "rich.lab" : "rich.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);
    RtfLabel back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    auto* a2 = dynamic_cast<CFldRtfText*>(back.label->FindFieldFromName(u"Rich"));
    auto* b2 = dynamic_cast<CFldRtfText*>(back.label->FindFieldFromName(u"Joined"));
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(a2->Content(), a->Content());
    EXPECT_EQ(PlainOf(a2->Content()), kGreekCjk);
    EXPECT_EQ(std::u16string(View(a2->Rtf().dbFieldName)), u"AVeryLongDatabaseColumnNameOfMoreThan25");
    EXPECT_EQ(std::u16string(View(b2->Rtf().otherFieldNames)), u"Lot+Date");
    // b2's content is composed from its source fields again when the label opens
  }
}

TEST(RtfField, SqliteLabelFileKeepsTheField) {
  labeltest::SetupFolder setup({{0, u"DrvZpl"}});
  setup.ws.sqliteLabelFiles = 1;
  ASSERT_TRUE(setup.opened);
  const std::filesystem::path file = setup.tmp / "rich.lbld";
  std::string stored;
  {
    labeltest::BoundLabel bound(&setup.ws, &setup.setup);
    testsupport::RegisterTestFieldTypes();
    RegisterRtfTextFieldType();
    CLabel& label = *bound.label;
    label.Record().width = 800;
    label.Record().height = 600;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);
    label.Record().printerNumber = 0;
    auto* f = new CFldRtfText(&label);
    f->SetFieldName(u"Rich");
    f->PokeFieldWithNewData((u"{\\rtf1\\ansi{\\i " + kGreekCjk + u"}}").c_str());
    stored = f->Content();
    label.AddFieldEx(f, 0, 0);
    ASSERT_EQ(label.SQLite_MainSaveLabelFile(plat::WideFromPath(file).c_str()), 1);
  }
  labeltest::BoundLabel bound(&setup.ws, &setup.setup);
  ASSERT_EQ(bound.label->SQLite_MainOpenLabelFile(plat::WideFromPath(file).c_str()), 1);
  auto* f = dynamic_cast<CFldRtfText*>(bound.label->FindFieldFromName(u"Rich"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Content(), stored);
  EXPECT_EQ(PlainOf(f->Content()), kGreekCjk);
}

TEST(RtfField, MouseSizingEndsAtTheRenderedSize) {
  RtfLabel fx;
  CFldRtfText* f = fx.Add(u"Rich");
  f->SetContent("{\\rtf1\\ansi\\fs40 Sized text}");
  RECT dragged{100, 100, 700, 450};
  f->FieldSizeWithMouse_Exit(0, &dragged, 1, 1, 1, 1);
  const plat::gdi::OwnedBitmap b(f->MakeRtfBitmap(f->ScaleFactor()));
  BITMAP bm{};
  GetObject(b, sizeof bm, &bm);
  EXPECT_EQ(f->Record().box.left, 100);
  EXPECT_EQ(f->Record().box.top, 100);
  EXPECT_EQ(f->Record().box.right - f->Record().box.left, bm.bmWidth);
  EXPECT_EQ(f->Record().box.bottom - f->Record().box.top, bm.bmHeight);
}

TEST(RtfPrint, PictureReadsBackAndHalfTurnIsExact) {
  // pandoc writes no size: 22 points given here, so the black-and-white print reads well
  std::string rtf = Pandoc("Hello **bold** and *italic* words.\n\nSecond paragraph here.\n");
  for (std::size_t at = 0; (at = rtf.find("\\f0 ", at)) != std::string::npos; at += 4) rtf.replace(at, 4, "\\f0\\fs44 ");
  QImage upright;
  for (int rotation : {0, 2}) {
    SCOPED_TRACE(rotation);
    RtfPrinter p;
    CFldRtfText* f = p.Field(rtf, rotation);
    ASSERT_EQ(f->Print(nullptr, nullptr, 0), 1);
    ASSERT_EQ(p.got.pictures.size(), 1u);
    const QImage img = p.got.pictures[0].convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(img.width(), img.height());
    if (rotation == 0) {
      upright = img;
      if (const char* keep = std::getenv("RTF_TEST_KEEP")) img.save(QString::fromUtf8(keep));
      const std::string words = Ocr(img);
      for (const char* w : {"Hello", "bold", "italic", "words.", "Second", "paragraph", "here."})
        EXPECT_NE(words.find(w), std::string::npos) << w << " not in " << words;
    } else {
      ASSERT_EQ(img.size(), upright.size());
      EXPECT_EQ(img, upright.transformed(QTransform().rotate(180)));
    }
  }
}

namespace {
// Answers every column with the next of its values, or fails with a code.
struct RtfColumn : IDatabaseValues {
  RtfColumn(CLabel& l, std::vector<std::u16string> v, int code) : label(l), values(std::move(v)), answer(code) {
    label.DbValues().SetSource(this);
  }
  ~RtfColumn() override { label.DbValues().SetSource(nullptr); }
  int RequestDataFromDBserver(CLabel&, int, const char16_t*, std::u16string& out) override {
    out = values[std::min(next, values.size() - 1)];
    ++next;
    return answer;
  }
  void DisplayDatabaseError(CLabel&, void*, int, int code, const char16_t*) override { shown = code; }
  CLabel& label;
  std::vector<std::u16string> values;
  std::size_t next = 0;
  int answer, shown = 0;
};
}  // namespace

TEST(RtfPrint, DatabaseValueEachLabel) {
  RtfPrinter p;
  CFldRtfText* f = p.Field("{\\rtf1 stored}");
  f->Rtf().dataSource = '#';
  Store(f->Rtf().dbFieldName, u"Notes");
  RtfColumn column(*p.label, {u"{\\rtf1\\ansi\\fs72 ALPHA 123}", u"{\\rtf1\\ansi\\fs72 BRAVO 456}", u""}, 1);
  ASSERT_EQ(f->Print(nullptr, nullptr, 0), 1);
  ASSERT_EQ(f->Print(nullptr, nullptr, 0), 1);
  ASSERT_EQ(p.got.pictures.size(), 2u);
  const std::string first = Ocr(p.got.pictures[0]), second = Ocr(p.got.pictures[1]);
  EXPECT_NE(first.find("ALPHA"), std::string::npos) << first;
  EXPECT_NE(first.find("123"), std::string::npos) << first;
  EXPECT_NE(second.find("BRAVO"), std::string::npos) << second;
  EXPECT_NE(second.find("456"), std::string::npos) << second;
  // an empty value prints as an empty text: nothing
  ASSERT_EQ(f->Print(nullptr, nullptr, 0), 1);
  EXPECT_EQ(p.got.pictures.size(), 2u);
  // the view shows the column's value too
  RtfColumn again(*p.label, {u"VIEWED"}, 1);
  EXPECT_EQ(f->RefreshField(nullptr), 1);
  EXPECT_EQ(PlainOf(f->Content()), u"VIEWED");
  // a server error fails the label
  RtfColumn failing(*p.label, {u""}, -3);
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 0);
  EXPECT_EQ(failing.shown, -3);
}

TEST(RtfPrint, TextTheReaderRefusesFailsTheLabel) {
  CWorkspace ws;
  CSetupData setup;
  testsupport::RecordingHost appHost;
  CAppIf app{&ws, &setup, testsupport::RecordingHost::Function(), appHost.UserValue()};
  testsupport::RecordingActionLog* log = testsupport::RecordingActionLog::SetInto(app);
  RtfPrinter p(&ws, &app);
  CFldRtfText* f = p.Field("{\\rtf1 fine}");
  f->SetContent("no rich text at all");
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 0);
  EXPECT_TRUE(p.got.pictures.empty());
  const auto codes = appHost.Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), int(appif::kShowFieldMessage)), 1);
  ASSERT_EQ(log->rows.size(), 1u);
  EXPECT_EQ(log->CodesAndFields()[0], (std::pair<int, std::u16string>{int(logevent::kDataError), u"Rich"}));
}
