// The line, rectangle and circle fields: defaults, the binary record and the clipboard form
// (checked by an independent Python reader), the property text, turning and sizing,
// drawing (by pixels) and printing through a recording driver.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PrinterDrivers/framework/PrnIO.h"
#include "engine/fields/ShapeFields.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/PropText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "engine/label/model/FieldFactory.h"
#include "testsupport/label/TestFields.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

struct ShapeLabel : labeltest::LabelFixture {
  explicit ShapeLabel(int width = 800, int height = 600) : labeltest::LabelFixture(width, height) {
    RegisterShapeFieldTypes();
    driver.SetColors({0, 0, 0, 255, 0, 0, 255, 255, 255});
  }
  template <class T>
  T* Add(const char16_t* name, RECT box) {
    auto* f = new T(label.get());
    f->SetFieldName(name);
    f->Record().box = box;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

std::string ShapeReader(const std::string& mode, const std::string& file) {
  const std::string script = OVN_TEST_SOURCE_DIR + "/shape_record_reader.py";
  const std::string cmd = "/usr/bin/python3 " + testsupport::ShellQuote(script) + " " + mode + " " +
                          testsupport::ShellQuote(file);
  int status = -1;
  std::string out = testsupport::RunCommand(cmd, &status);
  EXPECT_EQ(status, 0) << cmd << "\n" << out;
  return out;
}

std::string TextOf(plat::HGLOBAL block) {
  std::string out;
  if (!block) return out;
  out = static_cast<const char*>(plat::GlobalLock(block));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return out;
}

// The lines of a field block after the common ones (fields without driver id and comment,
// whose lines are then left out: from behind ONBACKSIDE).
std::string OwnLines(const std::string& block) {
  const std::size_t comment = block.find("ONBACKSIDE=");
  if (comment == std::string::npos) return block;
  return block.substr(block.find('\n', comment) + 1);
}

// Dark pixels of a device context, row by row as '#' (dark) and '.'.
bool Dark(HDC dc, int x, int y) {
  const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
  return (GetRValue(c) + GetGValue(c) + GetBValue(c)) < 3 * 128;
}

struct Canvas {
  Canvas(int w, int h) : dc(CreateCompatibleDC(nullptr)) {
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, w, h);  // colour, unlike the memory context's own
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  int Count(RECT r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += Dark(dc, x, y);
    return n;
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

int Area(RECT r) { return (r.right - r.left) * (r.bottom - r.top); }

}  // namespace

TEST(ShapeDefaults, NewShapesTakeAQuarterOfTheLabel) {
  struct Case {
    int width, height, side, thickness;
  } cases[] = {{600, 300, 75, 7}, {2000, 2000, 200, 10}, {1000, 600, 150, 10}, {700, 2000, 175, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ShapeLabel fx(c.width, c.height);
    CFldRectangle rect(fx.label.get());
    CFldCircle circle(fx.label.get());
    CFldLine line(fx.label.get());
    for (CFldShape* s : {static_cast<CFldShape*>(&rect), static_cast<CFldShape*>(&circle)}) {
      EXPECT_EQ(s->Record().box.left, 0);
      EXPECT_EQ(s->Record().box.right, c.side);
      EXPECT_EQ(s->Record().box.bottom, c.side);
      EXPECT_EQ(s->Thickness(), c.thickness);
      EXPECT_EQ(s->LineType(), 0);
    }
    EXPECT_EQ(line.Record().box.right, c.side);
    EXPECT_EQ(line.Record().box.bottom, c.thickness);
    EXPECT_EQ(line.Thickness(), c.thickness);
    EXPECT_EQ(line.InvertArea(), 0);
    EXPECT_EQ(circle.Flags(), 0);
  }
}

TEST(ShapeDefaults, TypeAnswersNamesAndStatus) {
  ShapeLabel fx;
  struct Case {
    CFldShape* field;
    int type, picture, border, stdSizing;
    const char16_t* display;
    const char16_t* first;
    const char16_t* second;
  };
  CFldLine line(fx.label.get());
  CFldRectangle rect(fx.label.get());
  CFldCircle circle(fx.label.get());
  const Case cases[] = {
      {&line, 9, 14, 0, 0, u"LINE", u"Line_Fld001", u"Line_Fld002"},
      {&rect, 8, 13, 0, 1, u"RECTANGLE", u"Rect_Fld001", u"Rect_Fld002"},
      {&circle, 12, 15, 1, 1, u"CIRCLE", u"Circle_Fld001", u"Circle_Fld002"},
  };
  for (const Case& c : cases) {
    CFldShape& f = *c.field;
    EXPECT_EQ(f.GetFieldTypeID(), c.type);
    EXPECT_EQ(f.GetFieldListBitmapID(), c.picture);
    EXPECT_EQ(f.OkToShowFieldBoarder(), c.border);
    EXPECT_EQ(f.SupportStdSizing(), c.stdSizing);
    EXPECT_EQ(f.OkToResizeWithMouse(), 1);
    EXPECT_EQ(f.FieldHasVariableFilePart(), 0);
    EXPECT_EQ(f.EnumSupportedDataTypes(-1), ' ');
    EXPECT_EQ(f.EnumSupportedDataTypes(' '), 0);
    EXPECT_TRUE(f.CheckValidDataType(' '));
    EXPECT_FALSE(f.CheckValidDataType('#'));
    char16_t text[kFieldNameChars] = {};
    f.GetFieldTypeDisplayName(text);
    EXPECT_EQ(std::u16string(text), c.display);
    f.AddAutomaticFieldName(text);
    EXPECT_EQ(std::u16string(text), c.first);
    fx.Text(text);  // a field of the label now bears it
    f.AddAutomaticFieldName(text);
    EXPECT_EQ(std::u16string(text), c.second);
  }
  // the status update: events 44 and 46 around the position and size rows (3 to 8), the
  // common rows (2, 0, 1, 9, 12), property 10 and the status text
  auto* frame = fx.Add<CFldRectangle>(u"F", RECT{10, 20, 110, 70});
  fx.hosts.notices.clear();
  frame->UpdateStatusWindow();
  EXPECT_EQ(fx.hosts.Codes('A'), (std::vector<int>{44, 45, 46}));
  EXPECT_EQ(fx.hosts.Codes('G'), std::vector<int>(12, 19));
}

// The three records in a binary label file, as the Python reader sees them, and the file
// opened again.
TEST(ShapeRecord, ReaderAgreesAndTheFileReopens) {
  testsupport::TempFolder dir;
  const std::filesystem::path file = dir / "shapes.lblu";
  {
    ShapeLabel fx;
    auto* line = fx.Add<CFldLine>(u"Rule", RECT{10, 20, 300, 32});
    line->SetThickness(12);
    line->SetLineType(3);
    line->SetInvertArea(1);
    line->Record().headNumber = 2;
    line->Record().backSide = 1;
    line->Record().prePrinted = 1;
    line->Record().locked = 1;
    auto* rect = fx.Add<CFldRectangle>(u"Frame", RECT{40, 50, 240, 150});
    rect->SetThickness(7);
    rect->Record().headNumber = 1;
    rect->Record().locked = 1;
    auto* circle = fx.Add<CFldCircle>(u"Ring", RECT{300, 300, 420, 380});
    circle->SetFlags(kCircleFillInterior);
    circle->SetThickness(9);
    circle->SetLineType(2);
    circle->Record().headNumber = 2;
    circle->Record().headNumberBK = 1;
    circle->Record().backSide = 1;
    circle->Record().prePrinted = 1;
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
  }
  EXPECT_EQ(ShapeReader("file", file.string()),
            "LINE name=Rule back=1 thickness=12 linetype=3 invert=1 lowflags=0 color=2 preprinted=1 locked=1 "
            "unwritten=000000 box=10,20,300,32\n"
            "RECTANGLE name=Frame back=0 thickness=7 linetype=0 lowflags=0 color=1 preprinted=0 locked=1 "
            "unwritten=00000000 box=40,50,240,150\n"
            "CIRCLE name=Ring back=1 thickness=9 linetype=2 flags=16 fill=1 color=2 backcolor=1 preprinted=1 "
            "locked=0 unwritten=000000 box=300,300,420,380\n");

  ShapeLabel back;
  int unicode = -1;
  ASSERT_EQ(back.label->FileIO().OpenLabel(plat::WideFromPath(file).c_str(), unicode, nullptr, 1), 1);
  ASSERT_EQ(back.label->GetNoFields(), 3);
  auto* line = dynamic_cast<CFldLine*>(back.label->GetFieldAt(0));
  auto* rect = dynamic_cast<CFldRectangle*>(back.label->GetFieldAt(1));
  auto* circle = dynamic_cast<CFldCircle*>(back.label->GetFieldAt(2));
  ASSERT_TRUE(line && rect && circle);
  EXPECT_EQ(std::u16string(line->FieldName()), u"Rule");
  EXPECT_EQ(line->Thickness(), 12);
  EXPECT_EQ(line->LineType(), 3);
  EXPECT_EQ(line->InvertArea(), 1);
  EXPECT_EQ(line->Record().headNumber, 2);
  EXPECT_EQ(line->Record().backSide, 1);
  EXPECT_EQ(line->Record().prePrinted, 1);
  EXPECT_EQ(line->Record().locked, 1);
  EXPECT_EQ(rect->Thickness(), 7);
  EXPECT_EQ(rect->Record().locked, 1);
  EXPECT_EQ(rect->Record().prePrinted, 0);
  EXPECT_EQ(rect->Record().box.right, 240);
  EXPECT_EQ(circle->Flags(), kCircleFillInterior);
  EXPECT_EQ(circle->Thickness(), 9);
  EXPECT_EQ(circle->LineType(), 2);
  EXPECT_EQ(circle->Record().headNumberBK, 1);
  EXPECT_EQ(circle->Record().backSide, 1);
}

// Each type's own properties set through the field's property face, as the record reader
// sees the saved file; the face reads back what it set, answers no for a property of
// another type and leaves the colours to the field.
TEST(ShapeFace, PropertiesSetByIdReachTheFile) {
  struct Case {
    const char* what;
    int type;
    std::vector<std::pair<int, int>> set;  // property id, value
    std::vector<int> foreign;              // ids the type has not
    const char* record;
  } cases[] = {
      {"line", kFieldLine, {{shapeprop::kLineThickness, 14}, {shapeprop::kLineLineType, 2}, {shapeprop::kLineInvertArea, 5}},
       {shapeprop::kRectThickness, shapeprop::kCircleFill, proptext::kPropColorIndex},
       "LINE name=S back=0 thickness=14 linetype=2 invert=1 lowflags=0 color=0 preprinted=0 locked=0 "
       "unwritten=000000 box=10,20,300,34\n"},
      {"rectangle", kFieldRectangle, {{shapeprop::kRectThickness, 6}, {shapeprop::kRectLineType, 1}},
       {shapeprop::kLineInvertArea, shapeprop::kCircleThickness},
       "RECTANGLE name=S back=0 thickness=6 linetype=1 lowflags=0 color=0 preprinted=0 locked=0 "
       "unwritten=00000000 box=10,20,300,34\n"},
      {"circle", kFieldCircle,
       {{shapeprop::kCircleThickness, 9}, {shapeprop::kCircleLineType, 3}, {shapeprop::kCircleFill, 1}},
       {shapeprop::kRectLineType, proptext::kPropColorBackIndex},
       "CIRCLE name=S back=0 thickness=9 linetype=3 flags=16 fill=1 color=0 backcolor=0 preprinted=0 locked=0 "
       "unwritten=000000 box=10,20,300,34\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder dir;
    const std::filesystem::path file = dir / "face.lblu";
    ShapeLabel fx;
    CField* f = fx.label->GetNewFieldFromType(c.type);
    ASSERT_NE(f, nullptr);
    f->SetFieldName(u"S");
    f->Record().box = RECT{10, 20, 300, 34};
    fx.label->AddFieldEx(f, 0, 0);
    for (const auto& [id, value] : c.set) {
      proptext::PropValue v;
      v.number = value;
      EXPECT_EQ(f->SetProperty(id, v), 1) << id;
      proptext::PropValue back;
      EXPECT_EQ(f->GetProperty(id, back), 1) << id;
      EXPECT_EQ(back.number, id == shapeprop::kLineInvertArea ? 1 : value) << id;
    }
    for (int id : c.foreign) {
      proptext::PropValue v;
      v.number = 1;
      EXPECT_EQ(f->SetProperty(id, v), 0) << id;
      EXPECT_EQ(f->GetProperty(id, v), 0) << id;
    }
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
    EXPECT_EQ(ShapeReader("file", file.string()), c.record);
  }
}

TEST(ShapeText, OwnLinesFollowTheCommonOnes) {
  struct Case {
    const char* what;
    int type;
    unsigned caps;
    ShapeMembers members;
    const char* lines;
  } cases[] = {
      {"line, driver inverts", kFieldLine, 0x10000, {12, 3, 1, 0},
       "  LINETHICKNESS=12\r\n  LINETYPE=3\r\n  INVERTAREA=1\r\n  COLORINDEX=RGB(0,0,0)\r\n}\r\n"},
      {"line, driver does not invert", kFieldLine, 0, {12, 3, 1, 0},
       "  LINETHICKNESS=12\r\n  LINETYPE=3\r\n  INVERTAREA=1\r\n  COLORINDEX=RGB(0,0,0)\r\n}\r\n"},
      {"rectangle", kFieldRectangle, 0, {7, 0, 0, 0}, "  LINETHICKNESS=7\r\n  LINETYPE=0\r\n  COLORINDEX=RGB(0,0,0)\r\n}\r\n"},
      {"circle", kFieldCircle, 0, {9, 2, 0, 0},
       "  LINETHICKNESS=9\r\n  LINETYPE=2\r\n  FILLINTERIOR=0\r\n  COLORINDEX=RGB(0,0,0)\r\n}\r\n"},
      {"filled circle", kFieldCircle, 0, {9, 2, 0, kCircleFillInterior},
       "  LINETHICKNESS=9\r\n  LINETYPE=2\r\n  FILLINTERIOR=1\r\n  COLORINDEX=RGB(0,0,0)\r\n"
       "  COLORBACKGINDEX=RGB(255,0,0)\r\n}\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeLabel fx;
    fx.driver.answers[subcode::Capabilities2] = int(c.caps);
    CField* made = CLabel::GetNewFieldFromType(c.type, fx.label.get());
    auto* f = dynamic_cast<CFldShape*>(made);
    ASSERT_NE(f, nullptr);
    f->Shape() = c.members;
    f->Record().headNumberBK = 1;
    const std::string block = TextOf(f->GetFieldDescriptionToText(nullptr));
    EXPECT_EQ(OwnLines(block), c.lines) << block;
    EXPECT_EQ(block.rfind(std::string("FIELD(") + (c.type == kFieldLine ? "LINE" : c.type == kFieldRectangle ? "RECTANGLE" : "CIRCLE") + ")", 0), 0u);
    // read back into a field of the same type
    CField* again = CLabel::GetNewFieldFromType(c.type, fx.label.get());
    auto* g = dynamic_cast<CFldShape*>(again);
    ASSERT_EQ(g->SetFieldDescriptionFromText(block.c_str() + block.find('{') + 1), 1);
    EXPECT_EQ(g->Thickness(), c.members.thickness);
    EXPECT_EQ(g->LineType(), c.members.lineType);
    EXPECT_EQ(g->Shape().circleFlags, c.members.circleFlags);
    EXPECT_EQ(g->Shape().invertArea, c.members.invertArea) << "the field's, whatever the driver does with it";
    delete again;
    delete made;
  }
}

TEST(ShapeText, ReadingFollowsTheTables) {
  ShapeLabel fx;
  // without the driver's inverting lines the flag is read all the same: a file keeps it
  for (int read : {0, 1}) {
    CFldLine line(fx.label.get());
    line.SetInvertArea(std::uint8_t(!read));
    line.SetFieldDescriptionFromText(read ? "INVERTAREA=1\r\n}\r\n" : "INVERTAREA=0\r\n}\r\n");
    EXPECT_EQ(line.InvertArea(), read);
  }
  // the rectangle stops at its first COLORINDEX; the circle takes its background too
  CFldRectangle rect(fx.label.get());
  rect.SetFieldDescriptionFromText("LINETHICKNESS=4\r\nCOLORINDEX=RGB(255,0,0)\r\nCOLORINDEX=RGB(0,0,0)\r\n}\r\n");
  EXPECT_EQ(rect.Thickness(), 4);
  EXPECT_EQ(rect.Record().headNumber, 1);
  CFldCircle circle(fx.label.get());
  circle.SetFieldDescriptionFromText(
      "FILLINTERIOR=1\r\ncolorindex = RGB(255,255,255)\r\nCOLORBACKGINDEX=RGB(255,0,0)\r\n}\r\n");
  EXPECT_TRUE(circle.Filled());
  EXPECT_EQ(circle.Record().headNumber, 2);
  EXPECT_EQ(circle.Record().headNumberBK, 1);
  // a line ignores the background
  CFldLine line(fx.label.get());
  line.Record().headNumberBK = 2;
  line.SetFieldDescriptionFromText("COLORBACKGINDEX=RGB(255,0,0)\r\nCOLORINDEX=RGB(255,0,0)\r\n}\r\n");
  EXPECT_EQ(line.Record().headNumber, 1);
  EXPECT_EQ(line.Record().headNumberBK, 2);
}

// The property text of the label (the SQLite label file's form) carries the three shapes
// into another label.
TEST(ShapeText, ThroughTheLabelsFieldBlocks) {
  ShapeLabel fx;
  fx.driver.answers[subcode::Capabilities2] = 0x10000;
  auto* line = fx.Add<CFldLine>(u"Rule", RECT{10, 20, 300, 32});
  line->SetThickness(12);
  line->SetInvertArea(1);
  auto* rect = fx.Add<CFldRectangle>(u"Frame", RECT{40, 50, 240, 150});
  rect->SetLineType(5);
  auto* circle = fx.Add<CFldCircle>(u"Ring", RECT{300, 300, 420, 380});
  circle->SetFlags(kCircleFillInterior);
  circle->Record().headNumberBK = 1;
  const std::string text = TextOf(fx.label->LabelFieldsToString(0, 1));
  ShapeLabel other;
  other.driver.answers[subcode::Capabilities2] = 0x10000;
  other.label->StringToLabelFields(text.c_str());
  ASSERT_EQ(other.label->GetNoFields(), 3) << text;
  auto* l = dynamic_cast<CFldLine*>(other.label->FindFieldFromName(u"Rule"));
  auto* r = dynamic_cast<CFldRectangle*>(other.label->FindFieldFromName(u"Frame"));
  auto* c = dynamic_cast<CFldCircle*>(other.label->FindFieldFromName(u"Ring"));
  ASSERT_TRUE(l && r && c) << text;
  EXPECT_EQ(l->Thickness(), 12);
  EXPECT_EQ(l->InvertArea(), 1);
  EXPECT_EQ(l->Record().box.right, 300);
  EXPECT_EQ(r->LineType(), 5);
  EXPECT_TRUE(c->Filled());
  EXPECT_EQ(c->Record().headNumberBK, 1);
  EXPECT_EQ(TextOf(other.label->LabelFieldsToString(0, 1)), text);
}

// The SQLite label file keeps the three shapes.
TEST(ShapeText, SqliteLabelFileKeepsTheShapes) {
  labeltest::SetupFolder setup({{0, u"DrvZpl"}});
  setup.ws.sqliteLabelFiles = 1;
  ASSERT_TRUE(setup.opened);
  const std::filesystem::path file = setup.tmp / "shapes.lbld";
  {
    labeltest::BoundLabel bound(&setup.ws, &setup.setup);
    testsupport::RegisterTestFieldTypes();
    RegisterShapeFieldTypes();
    CLabel& label = *bound.label;
    label.Record().width = 800;
    label.Record().height = 600;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);  // the slot's printer
    label.Record().printerNumber = 0;
    auto* line = new CFldLine(&label);
    line->SetFieldName(u"Rule");
    line->SetThickness(12);
    line->SetLineType(4);
    label.AddFieldEx(line, 0, 0);
    auto* rect = new CFldRectangle(&label);
    rect->SetFieldName(u"Frame");
    rect->Record().box = RECT{40, 50, 240, 150};
    rect->SetThickness(3);
    label.AddFieldEx(rect, 0, 0);
    auto* circle = new CFldCircle(&label);
    circle->SetFieldName(u"Ring");
    circle->SetFlags(kCircleFillInterior);
    circle->SetThickness(6);
    label.AddFieldEx(circle, 0, 0);
    ASSERT_EQ(label.SQLite_MainSaveLabelFile(plat::WideFromPath(file).c_str()), 1);
  }
  labeltest::BoundLabel bound(&setup.ws, &setup.setup);
  ASSERT_EQ(bound.label->SQLite_MainOpenLabelFile(plat::WideFromPath(file).c_str()), 1);
  ASSERT_EQ(bound.label->GetNoFields(), 3);
  auto* line = dynamic_cast<CFldLine*>(bound.label->FindFieldFromName(u"Rule"));
  auto* rect = dynamic_cast<CFldRectangle*>(bound.label->FindFieldFromName(u"Frame"));
  auto* circle = dynamic_cast<CFldCircle*>(bound.label->FindFieldFromName(u"Ring"));
  ASSERT_TRUE(line && rect && circle);
  EXPECT_EQ(line->Thickness(), 12);
  EXPECT_EQ(line->LineType(), 4);
  EXPECT_EQ(rect->Thickness(), 3);
  EXPECT_EQ(rect->Record().box.bottom, 150);
  EXPECT_TRUE(circle->Filled());
  EXPECT_EQ(circle->Thickness(), 6);
}

TEST(ShapeClip, MembersFollowTheCommonPart) {
  ShapeLabel fx;
  testsupport::TempFolder dir;
  struct Case {
    int type;
    ShapeMembers members;
    const char* seen;
  } cases[] = {
      {kFieldLine, {12, 3, 1, 0}, "LINE bytes=5 thickness=12 linetype=3 invert=1\n"},
      {kFieldRectangle, {7, 4, 0, 0}, "RECTANGLE bytes=4 thickness=7 linetype=4\n"},
      {kFieldCircle, {9, 2, 0, kCircleFillInterior}, "CIRCLE bytes=5 flags=16 thickness=9 linetype=2\n"},
  };
  for (const Case& c : cases) {
    auto* f = dynamic_cast<CFldShape*>(CLabel::GetNewFieldFromType(c.type, fx.label.get()));
    ASSERT_NE(f, nullptr);
    f->SetFieldName(u"Shape");
    f->Shape() = c.members;
    f->Record().box = RECT{5, 6, 70, 80};
    fx.label->AddFieldEx(f, 0, 0);
    plat::HGLOBAL object = f->MakeClipFieldObject(0);
    ASSERT_NE(object, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(object));
    const auto path = dir / ("clip" + std::to_string(c.type));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), long(plat::GlobalSize(object)));
    EXPECT_EQ(ShapeReader("clip", path.string()), c.seen);
    // pasted into a new field of the label: the members and the box back, the name taken
    auto* pasted = dynamic_cast<CFldShape*>(CLabel::GetNewFieldFromType(c.type, fx.label.get()));
    pasted->PasteField(reinterpret_cast<const tagCLIP_FIELD*>(bytes));
    plat::GlobalUnlock(object);
    plat::GlobalFree(object);
    EXPECT_EQ(pasted->Thickness(), c.members.thickness);
    EXPECT_EQ(pasted->LineType(), c.members.lineType);
    EXPECT_EQ(pasted->Shape().invertArea, c.members.invertArea);
    EXPECT_EQ(pasted->Shape().circleFlags, c.members.circleFlags);
    EXPECT_EQ(pasted->Record().box.bottom, 80);
    EXPECT_EQ(std::u16string(pasted->FieldName()), u"") << "another field bears the name";
    CField* copy = f->CloneField(fx.label.get());
    EXPECT_EQ(CField::HasFieldChanged(f, copy), 0);
    static_cast<CFldShape*>(copy)->SetThickness(std::uint16_t(c.members.thickness + 1));
    EXPECT_EQ(CField::HasFieldChanged(f, copy), 1);
    delete copy;
    delete pasted;
    fx.label->FieldList().FldRemove(f);
    delete f;
  }
}

TEST(ShapeCopies, ContentComesOnlyFromAShapeOfTheSameType) {
  ShapeLabel fx, other;
  auto* line = fx.Add<CFldLine>(u"L", RECT{100, 100, 300, 110});
  line->SetThickness(7);
  line->SetLineType(2);
  auto* frame = fx.Add<CFldRectangle>(u"R", RECT{10, 10, 90, 90});
  frame->SetThickness(3);
  CFldLine to(other.label.get());
  const std::uint16_t before = to.Thickness();
  EXPECT_EQ(to.CopyContentAndDataObjects(frame), 0) << "a rectangle is not a line";
  to.CopyModifiedField(frame);
  EXPECT_EQ(to.Thickness(), before);
  EXPECT_EQ(std::u16string(to.FieldName()), u"");
  EXPECT_EQ(to.CopyContentAndDataObjects(line), 1);
  EXPECT_EQ(to.Thickness(), 7);
  EXPECT_EQ(to.LineType(), 2);
  EXPECT_EQ(std::u16string(to.FieldName()), u"L");
  EXPECT_EQ(to.GetLabel(), other.label.get()) << "a content copy stays on its own label";
  CFldLine edited(other.label.get());
  edited.CopyModifiedField(line);
  EXPECT_EQ(edited.Thickness(), 7);
  EXPECT_EQ(edited.Record().box.right, 300);
  EXPECT_EQ(edited.GetLabel(), other.label.get());
}

TEST(ShapeCopies, ACopyIsOfTheShapesOwnClassWhateverTheRegistryMakes) {
  ShapeLabel fx, other;
  auto* line = fx.Add<CFldLine>(u"L", RECT{100, 100, 300, 110});
  auto* frame = fx.Add<CFldRectangle>(u"R", RECT{10, 10, 90, 90});
  auto* ring = fx.Add<CFldCircle>(u"C", RECT{20, 20, 80, 80});
  struct Case {
    CFldShape* shape;
    std::uint16_t thickness;
  };
  const Case cases[] = {{line, 5}, {frame, 6}, {ring, 9}};
  testsupport::ScopedFieldTypes types;
  for (bool registered : {true, false}) {
    if (!registered)
      for (int type : {kFieldLine, kFieldRectangle, kFieldCircle}) RegisterFieldType(type, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.shape->Record().fieldType * 10 + registered);
      c.shape->SetThickness(c.thickness);
      for (bool clone : {false, true}) {
        std::unique_ptr<CField> copy(clone ? c.shape->CloneField(other.label.get())
                                           : c.shape->CopyFieldWithoutObjects(other.label.get()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Record().fieldType, c.shape->Record().fieldType);
        EXPECT_EQ(copy->GetFieldTypeID(), c.shape->GetFieldTypeID()) << "the class of the type";
        EXPECT_EQ(static_cast<CFldShape*>(copy.get())->Thickness(), c.thickness);
        EXPECT_EQ(copy->GetLabel(), other.label.get());
        EXPECT_EQ(std::u16string(copy->FieldName()), std::u16string(c.shape->FieldName()));
      }
    }
  }
}

TEST(ShapeTurn, LineTurnsRectangleKeepsItsWord) {
  ShapeLabel fx;
  auto* line = fx.Add<CFldLine>(u"L", RECT{100, 100, 300, 110});
  fx.label->rotateField(line, 0, 0);
  EXPECT_EQ(line->Record().rotation, 1);
  EXPECT_EQ(line->Record().box.right - line->Record().box.left, 10);
  EXPECT_EQ(line->Record().box.bottom - line->Record().box.top, 200);
  for (int i = 0; i < 3; ++i) fx.label->rotateField(line, 0, 0);
  EXPECT_EQ(line->Record().rotation, 0);
  auto* rect = fx.Add<CFldRectangle>(u"R", RECT{100, 100, 300, 150});
  fx.label->rotateField(rect, 0, 0);
  EXPECT_EQ(rect->Record().rotation, 0);
  EXPECT_EQ(rect->Record().box.right - rect->Record().box.left, 50);
  EXPECT_EQ(rect->Record().box.bottom - rect->Record().box.top, 200);
  // sizing a line: only its length changes; on exit its thickness is the box's depth
  int horizontal = 5, vertical = 7;
  line->Record().rotation = 1;
  EXPECT_EQ(line->FieldSizeWithMouse_GetFixedRatioAndSizeDirection(&horizontal, &vertical), 1);
  EXPECT_EQ(horizontal, 0);
  EXPECT_EQ(vertical, 7);
  RECT sized{100, 100, 100, 300};
  line->FieldSizeWithMouse_Exit(0, &sized, 0, 0, 0, 0);
  EXPECT_EQ(line->Thickness(), 1) << "a width of 0 gives thickness 1";
  line->Record().rotation = 0;
  sized = RECT{0, 0, 200, 14};
  line->FieldSizeWithMouse_Exit(0, &sized, 0, 0, 0, 0);
  EXPECT_EQ(line->Thickness(), 14);
}

TEST(ShapeScreen, DrawnByPixels) {
  ShapeLabel fx;
  fx.label->Data().extra.paperColor = 0xFFFFFF;
  Canvas canvas(200, 200);
  auto* rect = fx.Add<CFldRectangle>(u"R", RECT{10, 10, 90, 70});
  rect->SetThickness(6);
  auto* circle = fx.Add<CFldCircle>(u"C", RECT{100, 100, 180, 180});
  circle->SetThickness(4);
  auto* line = fx.Add<CFldLine>(u"L", RECT{10, 150, 90, 155});
  EXPECT_EQ(rect->Draw(canvas.dc, 0), 1);
  EXPECT_EQ(circle->Draw(canvas.dc, 0), 1);
  EXPECT_EQ(line->Draw(canvas.dc, 0), 1);
  EXPECT_EQ(line->Draw(canvas.dc, 1), 1) << "not its pass: nothing";
  // the frame: four bands of 6, nothing inside or outside
  EXPECT_EQ(canvas.Count({10, 10, 90, 16}), Area({10, 10, 90, 16}));
  EXPECT_EQ(canvas.Count({10, 64, 90, 70}), Area({10, 64, 90, 70}));
  EXPECT_EQ(canvas.Count({10, 16, 16, 64}), Area({10, 16, 16, 64}));
  EXPECT_EQ(canvas.Count({84, 16, 90, 64}), Area({84, 16, 90, 64}));
  EXPECT_EQ(canvas.Count({16, 16, 84, 64}), 0);
  EXPECT_EQ(canvas.Count({0, 0, 200, 10}), 0);
  // the ring: dark where the ellipse runs, white inside and in the box's corners
  EXPECT_TRUE(Dark(canvas.dc, 140, 102));
  EXPECT_TRUE(Dark(canvas.dc, 102, 140));
  EXPECT_EQ(canvas.Count({120, 120, 160, 160}), 0);
  EXPECT_EQ(canvas.Count({100, 100, 106, 106}), 0);
  // the line fills its box
  EXPECT_EQ(canvas.Count({10, 150, 90, 155}), Area({10, 150, 90, 155}));
  EXPECT_EQ(canvas.Count({10, 145, 90, 150}) + canvas.Count({10, 155, 90, 160}), 0);

  // an inverting line turns what lies under it; a disabled field is grey
  Canvas under(100, 40);
  RECT left{0, 0, 50, 40};
  FillRect(under.dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  auto* invert = fx.Add<CFldLine>(u"I", RECT{20, 10, 80, 20});
  invert->SetInvertArea(1);
  invert->Draw(under.dc, 0);
  EXPECT_EQ(under.Count({20, 10, 50, 20}), 0);
  EXPECT_EQ(under.Count({50, 10, 80, 20}), Area({50, 10, 80, 20}));
  EXPECT_EQ(under.Count({0, 0, 20, 40}), Area({0, 0, 20, 40}));
  Canvas grey(100, 40);
  auto* off = fx.Add<CFldLine>(u"G", RECT{20, 10, 80, 20});
  off->Record().printDisabled = 1;
  off->Draw(grey.dc, 0);
  EXPECT_EQ(GetPixel(grey.dc, 30, 15) & 0xFFFFFF, 0xC0C0C0u);
}

namespace {

// A label bound to the recording fake driver, answering sub-code 91 with caps.
struct ShapePrinter : labeltest::BoundLabel {
  explicit ShapePrinter(unsigned caps) {
    testsupport::RegisterTestFieldTypes();  // first: the shapes then take type 8
    RegisterShapeFieldTypes();
    Install("SHP.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"SHP", nullptr), 1);
    label->Record().width = 800;
    label->Record().height = 600;
    sink().OnCall([this, caps](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::Capabilities2) return PrnWord(caps);
      if (call.code == PRNIO_ActualToPrinter) {
        auto* out = FromPrnWord<RECT>(args[0]);
        const auto* in = FromPrnWord<RECT>(args[1]);
        *out = RECT{in->left * 8 / 10, in->top * 8 / 10, in->right * 8 / 10, in->bottom * 8 / 10};
      }
      if (call.code == PRNIO_pBitBlt) {
        bitmaps.push_back(Shot{int(args[0]), int(args[1]), {}});
        auto* bitmap = static_cast<HBITMAP>(FromPrnWord<void>(args[2]));
        BITMAP info{};
        GetObjectW(bitmap, sizeof info, &info);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (int y = 0; y < info.bmHeight; ++y) {
          std::string row;
          for (int x = 0; x < info.bmWidth; ++x) row += Dark(dc, x, y) ? '#' : '.';
          bitmaps.back().rows.push_back(row);
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        return PrnWord(bitBltAnswer);
      }
      if (call.code == PRNIO_pRectangle || call.code == PRNIO_pLine || call.code == PRNIO_pCircle) {
        shapes.push_back(Drawn{call.code, *FromPrnWord<RECT>(args[0]), {args[1], args[2], args[3], args[4], args[5]}});
        return PrnWord(1);
      }
      return std::nullopt;
    });
  }
  struct Shot {
    int x, y;
    std::vector<std::string> rows;
  };
  struct Drawn {
    int code;
    RECT box;
    std::vector<PrnWord> args;
  };
  RECT Dots(const RECT& r) { return RECT{r.left * 8 / 10, r.top * 8 / 10, r.right * 8 / 10, r.bottom * 8 / 10}; }
  std::vector<Shot> bitmaps;
  std::vector<Drawn> shapes;
  int bitBltAnswer = 1;  // 0: the driver refuses every picture
};

}  // namespace

TEST(ShapePrint, DriverShapesWhenItHasThem) {
  ShapePrinter p(0x10000);
  CFldRectangle rect(p.label.get());
  rect.Record().box = RECT{100, 100, 300, 200};
  rect.SetThickness(10);
  rect.SetLineType(2);
  RECT dots = p.Dots(rect.Record().box);
  ASSERT_EQ(rect.Print(nullptr, &dots, 0), 1);
  CFldLine line(p.label.get());
  line.Record().box = RECT{100, 300, 400, 310};
  line.Record().rotation = 2;
  line.SetInvertArea(1);
  line.SetLineType(1);
  RECT lineDots = p.Dots(line.Record().box);
  ASSERT_EQ(line.Print(nullptr, &lineDots, 0), 1);
  ASSERT_EQ(p.shapes.size(), 2u);
  EXPECT_EQ(p.shapes[0].code, PRNIO_pRectangle);
  EXPECT_EQ(p.shapes[0].box.right, 240);
  EXPECT_EQ(p.shapes[0].args[0], 8) << "10 tenths of a millimetre at 8 dots a millimetre";
  EXPECT_EQ(p.shapes[0].args[1], 2);
  EXPECT_EQ(p.shapes[1].code, PRNIO_pLine);
  EXPECT_EQ(p.shapes[1].args[0], 2);
  EXPECT_EQ(std::uint32_t(p.shapes[1].args[1]), 0x80000001u) << "inverting, line type 1";
  EXPECT_TRUE(p.bitmaps.empty());
  // a circle goes as a picture unless the driver has circles
  CFldCircle circle(p.label.get());
  EXPECT_EQ(circle.IsPrinterEmbedded(), 0);
  ShapePrinter q(0x4000);
  CFldCircle own(q.label.get());
  own.Record().box = RECT{0, 0, 100, 50};
  own.SetFlags(kCircleFillInterior);
  RECT ownDots = q.Dots(own.Record().box);
  ASSERT_EQ(own.Print(nullptr, &ownDots, 0), 1);
  ASSERT_EQ(q.shapes.size(), 1u);
  EXPECT_EQ(q.shapes[0].code, PRNIO_pCircle);
  EXPECT_EQ(q.shapes[0].args[2], 1) << "filled";
}

// Without the driver's box output the rectangle is four bitmaps whose union is the frame,
// the side bands between the top and bottom ones.
TEST(ShapePrint, RectangleAsFourBands) {
  ShapePrinter p(0x1000);
  CFldRectangle rect(p.label.get());
  rect.Record().box = RECT{100, 100, 300, 200};
  rect.SetThickness(10);
  RECT dots = p.Dots(rect.Record().box);  // 80,80 - 240,160, bands of 8
  ASSERT_EQ(rect.Print(nullptr, &dots, 0), 1);
  ASSERT_EQ(p.bitmaps.size(), 4u);
  EXPECT_TRUE(p.shapes.empty());
  std::vector<std::string> sheet(100, std::string(200, '.'));
  for (const auto& b : p.bitmaps)
    for (std::size_t y = 0; y < b.rows.size(); ++y)
      for (std::size_t x = 0; x < b.rows[y].size(); ++x)
        if (b.rows[y][x] == '#') sheet[std::size_t(b.y) - 70 + y][std::size_t(b.x) - 70 + x] = '#';
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const int dx = x + 70, dy = y + 70;
      const bool inBox = dx >= 80 && dx < 240 && dy >= 80 && dy < 160;
      const bool inside = dx >= 88 && dx < 232 && dy >= 88 && dy < 152;
      ASSERT_EQ(sheet[y][x] == '#', inBox && !inside) << dx << "," << dy;
    }
  EXPECT_EQ(p.bitmaps[2].y, 88);
  EXPECT_EQ(p.bitmaps[2].rows.size(), 64u) << "between the top and bottom bands";
  EXPECT_EQ(p.bitmaps[3].x, 232);
  // no bitmaps and no boxes: nothing can print it
  ShapePrinter none(0x1400);
  CFldRectangle lost(none.label.get());
  RECT at = dots;
  EXPECT_EQ(lost.ImpossibleToPrintField(), 1);
  EXPECT_EQ(lost.Print(nullptr, &at, 0), 0);
  lost.Record().printDisabled = 1;
  EXPECT_EQ(lost.Print(nullptr, &at, 0), 1) << "a disabled field prints nothing and succeeds";
}

TEST(ShapePrint, CircleAsARingPicture) {
  ShapePrinter p(0);
  CFldCircle circle(p.label.get());
  circle.Record().box = RECT{100, 100, 200, 200};
  circle.SetThickness(5);
  RECT dots = p.Dots(circle.Record().box);
  ASSERT_EQ(circle.Print(nullptr, &dots, 0), 1);
  ASSERT_EQ(p.bitmaps.size(), 1u);
  const auto& rows = p.bitmaps[0].rows;
  ASSERT_EQ(rows.size(), 80u);
  EXPECT_EQ(rows[40][40], '.') << "hollow";
  EXPECT_EQ(rows[1][40], '#');
  EXPECT_EQ(rows[40][1], '#');
  EXPECT_EQ(rows[78][40], '#');
  EXPECT_EQ(rows[0][0], '.');
  EXPECT_EQ(circle.ImpossibleToPrintField(), 0);
  ShapePrinter none(0x400);
  CFldCircle lost(none.label.get());
  EXPECT_EQ(lost.ImpossibleToPrintField(), 1);
}

// Whatever way a shape's output ends (the picture sent, refused by the driver, or given up
// early when the driver leaves no room for it after the picture and its contexts were
// made), every drawing object and context it made is gone again.
TEST(ShapePrint, EveryWayOutLeavesTheHandleTableLevel) {
  ShapePrinter p(0);  // pictures for everything
  bool noRoom = false;
  p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
    if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::Capabilities2) return PrnWord(0);
    if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::BitmapRect && noRoom && args[0]) {
      *FromPrnWord<RECT>(args[0]) = RECT{};  // the driver host hands the rectangle over in the buffer
      return PrnWord(1);
    }
    if (call.code == PRNIO_ActualToPrinter) {
      // unequal scales: the circle's ring is drawn in label units and stretched
      auto* out = FromPrnWord<RECT>(args[0]);
      const auto* in = FromPrnWord<RECT>(args[1]);
      *out = RECT{in->left * 8 / 10, in->top * 6 / 10, in->right * 8 / 10, in->bottom * 6 / 10};
    }
    return std::nullopt;
  });
  CFldCircle circle(p.label.get());
  circle.Record().box = RECT{100, 100, 200, 200};
  circle.SetThickness(10);
  CFldRectangle rect(p.label.get());
  rect.Record().box = RECT{100, 100, 300, 200};
  rect.SetThickness(10);
  Canvas canvas(200, 200);
  auto printBoth = [&] {
    RECT dots{80, 60, 160, 120};
    const int circleResult = circle.Print(nullptr, &dots, 0);
    dots = RECT{80, 60, 240, 120};
    return std::make_pair(circleResult, rect.Print(nullptr, &dots, 0));
  };
  printBoth();  // the stock objects, made on first use and kept, exist from here on
  circle.Draw(canvas.dc, 0);
  const std::size_t before = plat::gdi::LiveHandleCount();
  EXPECT_EQ(printBoth(), std::make_pair(1, 1));
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  p.bitBltAnswer = 0;
  EXPECT_EQ(printBoth().first, 0) << "the refused picture fails the circle";
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  p.bitBltAnswer = 1;
  noRoom = true;
  EXPECT_EQ(printBoth().first, 0) << "no room: the circle is given up after its picture was drawn";
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  EXPECT_EQ(circle.Draw(canvas.dc, 0), 1);
  EXPECT_EQ(rect.Draw(canvas.dc, 0), 1);
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
}

// A driver that refuses a shape's picture fails the shape: the job must not count the
// label as printed without it.
TEST(ShapePrint, ARefusedPictureFailsTheShape) {
  ShapePrinter p(0x1000);  // shapes as pictures
  p.bitBltAnswer = 0;
  CFldLine line(p.label.get());
  line.Record().box = RECT{100, 300, 400, 310};
  CFldRectangle rect(p.label.get());
  rect.Record().box = RECT{100, 100, 300, 200};
  rect.SetThickness(10);
  CFldCircle circle(p.label.get());
  circle.Record().box = RECT{100, 100, 200, 200};
  circle.SetThickness(5);
  CField* shapes[] = {&line, &rect, &circle};
  for (CField* shape : shapes) {
    SCOPED_TRACE(shape->Record().fieldType);
    RECT dots = p.Dots(shape->Record().box);
    EXPECT_EQ(shape->Print(nullptr, &dots, 0), 0);
  }
}
