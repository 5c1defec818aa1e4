// The field status rows a host shows, the values typed back into them, and the data-source marks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/setup/SetupData.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/workspace/Workspace.h"
#include "testsupport/RuntimeFolder.h"

namespace {

struct StatusRowSeen {
  int row;
  std::u16string value;
  int number;
};

// A field whose source kinds the test sets.
class StatusField : public testsupport::TestTextField {
 public:
  using TestTextField::TestTextField;
  int FldDatabaseType() override { return databaseType; }
  int IsDatabaseError() override { return databaseError; }
  int HasFieldAutomaticData() override { return automatic; }
  int IsCountField() override { return counter; }
  void GetFieldTypeDisplayName(char16_t* text) override { std::u16string(u"Test").copy(text, 4), text[4] = 0; }
  int databaseType = 0, databaseError = 0, automatic = 0, counter = 0;
};

struct StatusLabel {
  explicit StatusLabel(int metric = 1, CWorkspace* workspace = nullptr) {
    testsupport::RegisterTestFieldTypes();
    setup.Data().Metric = metric;
    setup.Data().ShowDataTypes = 1;
    hosts.guiHost.OnCall([this](int code, tagHOSTBLOCK* block, HostWord*) {
      if (code == guiif::kUpdateFieldInfoInTreeView) ++treeUpdates;
      if (code == guiif::kSetFieldProperty && block)
        rows.push_back({int(block->w[0]), reinterpret_cast<const char16_t*>(block->w[2]), int(block->w[3])});
      return false;
    });
    label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()),
                                     &hosts.app, workspace, &setup);
    label->SetDriver(&driver);
    label->Record().width = 1000;
    label->Record().height = 600;
    label->Data().formatDefined = 1;
    field = new StatusField(label.get(), u"Price");
    label->AddFieldEx(field, 0, 0);
    field->Record().box = RECT{100, 200, 300, 260};
    rows.clear();
  }
  std::vector<int> RowNumbers() const {
    std::vector<int> out;
    for (auto& r : rows) out.push_back(r.row);
    return out;
  }
  std::map<int, std::u16string> Values() const {
    std::map<int, std::u16string> out;
    for (auto& r : rows) out[r.row] = r.value;
    return out;
  }
  CSetupData setup;
  labeltest::Hosts hosts;
  testsupport::TestDriver driver;
  std::unique_ptr<CLabel> label;
  StatusField* field = nullptr;
  std::vector<StatusRowSeen> rows;
  int treeUpdates = 0;
};

}  // namespace

TEST(FieldStatus, PositionRowsInMillimetresAndInches) {
  StatusLabel metric;
  metric.field->UpdateCommonStatusPos(100, 200, 200, 60);
  EXPECT_EQ(metric.RowNumbers(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
  auto v = metric.Values();
  EXPECT_EQ(v[3], u"10.0");
  EXPECT_EQ(v[4], u"20.0");
  EXPECT_EQ(v[5], u"20.0");
  EXPECT_EQ(v[6], u"6.0");
  EXPECT_EQ(v[7], u"20.0");
  EXPECT_EQ(v[8], u"23.0");

  StatusLabel inches(0);
  inches.field->UpdateCommonStatusPos(-254, 254, 254, 100);
  v = inches.Values();
  EXPECT_EQ(v[3], u"-1.00");  // the sign is kept, the magnitude converted
  EXPECT_EQ(v[4], u"1.00");
  EXPECT_EQ(v[6], u"0.39");

  // the size alone: rows 5 and 6 only, a negative size flagged
  inches.rows.clear();
  inches.field->UpdateStatusSize(254, -100);
  ASSERT_EQ(inches.RowNumbers(), (std::vector<int>{5, 6}));
  EXPECT_EQ(inches.rows[0].number, 0);
  EXPECT_EQ(inches.rows[1].number, 1);

  // a shape marks its size as typeable with bit 31: the rows show the size itself
  StatusLabel shape;
  shape.field->UpdateCommonStatusPos(100, 200, int(0x80000000u | 200u), int(0x80000000u | 60u));
  v = shape.Values();
  EXPECT_EQ(v[5], u"20.0");
  EXPECT_EQ(v[6], u"6.0");
  EXPECT_EQ(v[7], u"20.0");
  EXPECT_EQ(v[8], u"23.0");
  for (const auto& row : shape.rows)
    if (row.row == 5 || row.row == 6) EXPECT_EQ(row.number, 1) << row.row;
}

TEST(FieldStatus, CommonPropertiesInTheirOrder) {
  StatusLabel s;
  s.field->UpdateCommonProperties();
  EXPECT_EQ(s.RowNumbers(), (std::vector<int>{2, 0, 1, 9, 12, 13}));
  auto v = s.Values();
  EXPECT_EQ(v[2], u"1 / 1");
  EXPECT_EQ(v[0], u"Price");
  EXPECT_EQ(v[1], u"Test");
  EXPECT_EQ(v[9], u"0");

  // a free angle shows its degrees; a field taking a variable adds its type and name rows
  s.rows.clear();
  s.field->Record().rotation = std::int16_t(0x8000 + 30 * 4);
  s.field->dataType = kDataVariable;
  s.field->reference = u"FIXEDTEXT:Lot";
  s.field->UpdateCommonProperties();
  EXPECT_EQ(s.RowNumbers(), (std::vector<int>{2, 0, 1, 9, 12, 13, 14, 15}));
  v = s.Values();
  EXPECT_EQ(v[9], u"30");
  EXPECT_EQ(v[15], u"Lot");

  // other data kinds send no source rows
  s.rows.clear();
  s.field->dataType = 'x';
  s.field->UpdateCommonProperties();
  EXPECT_EQ(s.RowNumbers(), (std::vector<int>{2, 0, 1, 9, 12}));
}

TEST(FieldStatus, TypedValuesMoveSizeAndRename) {
  struct Case {
    int row;
    std::u16string typed;
    int answer;
    RECT box;
    std::u16string written;
  } cases[] = {
      {7, u"50", 1, {400, 200, 600, 260}, u"50.0"},   // horizontal centre 500 for a field 200 wide
      {8, u"10.5", 1, {100, 75, 300, 135}, u"10.5"},  // vertical centre
      {3, u"1", 1, {10, 200, 210, 260}, u"1.0"},      // left, size kept
      {5, u"5", 1, {100, 200, 150, 260}, u"5.0"},     // width
      {6, u"2", 1, {100, 200, 300, 220}, u"2.0"},     // height
      {3, u"x", 0, {100, 200, 300, 260}, u"x"},       // malformed: nothing changes
      {9, u"90", 0, {100, 200, 300, 260}, u"90"},     // not a typed row
  };
  for (const Case& c : cases) {
    StatusLabel s;
    std::u16string text = c.typed;
    EXPECT_EQ(s.field->GeneralSetNewFieldStatusProperty(c.row, text), c.answer) << c.row;
    const RECT& b = s.field->Record().box;
    EXPECT_EQ((std::vector<long>{b.left, b.top, b.right, b.bottom}),
              (std::vector<long>{c.box.left, c.box.top, c.box.right, c.box.bottom}))
        << c.row;
    EXPECT_EQ(text, c.written) << c.row;
    // the undo point keeps the box as it was
    if (c.answer) {
      EXPECT_EQ(s.label->UndoRedo().Undo(), 1);
      EXPECT_EQ(s.label->FieldList().FldGetFirstField()->Record().box.left, 100) << c.row;
    }
  }
}

TEST(FieldStatus, NamesTypedIntoTheDisplay) {
  StatusLabel s;
  auto* other = new testsupport::TestTextField(s.label.get(), u"Weight");
  s.label->AddFieldEx(other, 0, 0);

  std::u16string text = u"PRICE";  // its own name in other letters: taken
  EXPECT_EQ(s.field->GeneralSetNewFieldStatusProperty(0, text), 1);
  EXPECT_EQ(std::u16string(s.field->FieldName()), u"PRICE");
  EXPECT_EQ(s.treeUpdates, 1);  // the host's field tree told

  text = u"weight";  // another field's name: refused, the old name given back
  EXPECT_EQ(s.field->GeneralSetNewFieldStatusProperty(0, text), 0);
  EXPECT_EQ(text, u"PRICE");
  EXPECT_EQ(std::u16string(s.field->FieldName()), u"PRICE");

  EXPECT_EQ(s.label->UndoRedo().Undo(), 1);
  EXPECT_EQ(std::u16string(s.label->FieldList().FldGetFirstField()->FieldName()), u"Price");
}

TEST(FieldStatus, SourceMarksLaterKindsWin) {
  StatusLabel s;
  s.field->databaseType = 1;
  s.field->databaseError = 1;
  EXPECT_EQ(s.field->IndicatorColour().colour, 0x0000FFu);
  EXPECT_EQ(s.field->IndicatorColour().alpha, 255);
  s.field->automatic = 1;  // automatic data wins over the database error
  EXPECT_EQ(s.field->IndicatorColour().colour, 0xFACE87u);
  s.field->automatic = 0;
  s.field->databaseError = 0;
  s.field->counter = 1;  // a database counter is grey
  EXPECT_EQ(s.field->IndicatorColour().colour, 0xC0C0C0u);
  s.field->counter = 0;
  s.field->databaseType = 2;
  EXPECT_EQ(s.field->IndicatorColour().colour, 0xF564CCu);
  s.field->databaseType = 0;
  s.field->dataType = kDataVariable;
  s.field->reference = u"FIXEDTEXT:Nobody";  // a missing variable: opaque red
  EXPECT_EQ(s.field->IndicatorColour().colour, 0x0000FFu);
  EXPECT_EQ(s.field->IndicatorColour().alpha, 255);
  s.field->dataType = kDataFixed;
  EXPECT_EQ(s.field->IndicatorColour().alpha, 0);  // nothing special: the paper colour
}

TEST(FieldStatus, DatabaseMarkIsASquareAtTheTopRight) {
  StatusLabel s;
  s.field->databaseType = 1;
  plat::gdi::EnsureGuiApplication();
  HDC dc = plat::gdi::CreateMemoryDC(96, 96);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, 400, 300};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  DeleteObject(white);
  s.field->DrawFieldTypeIndicators(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 295, 201), COLORREF(0xBB7637));
  EXPECT_EQ(GetPixel(dc, 293, 207), RGB(255, 255, 255));  // below the 6-unit square
  EXPECT_EQ(GetPixel(dc, 150, 230), RGB(255, 255, 255));

  s.setup.Data().ShowDataTypes = 0;  // switched off: nothing drawn
  FillRect(dc, &all, white = CreateSolidBrush(RGB(255, 255, 255)));
  DeleteObject(white);
  s.field->DrawFieldTypeIndicators(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 295, 201), RGB(255, 255, 255));

  // the whole box tinted at alpha 60 over white
  s.setup.Data().ShowDataTypes = 1;
  s.setup.Data().UseDataTypeColors = 1;
  s.field->DrawFieldTypeIndicators(dc, nullptr);
  const COLORREF tint = GetPixel(dc, 150, 230);
  EXPECT_NEAR(GetRValue(tint), 255 - (255 - 0x37) * 60 / 255, 2);
  EXPECT_NEAR(GetBValue(tint), 255 - (255 - 0xBB) * 60 / 255, 2);
  EXPECT_EQ(GetPixel(dc, 350, 230), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(FieldStatus, EditingHelpers) {
  const RECT r{0, 0, 100, 50};
  struct Square {
    int position;
    RECT expected;
  } squares[] = {{0, {0, 0, 6, 6}},      {1, {47, 0, 53, 6}},   {2, {94, 0, 100, 6}},  {3, {0, 22, 6, 28}},
                 {4, {94, 22, 100, 28}}, {5, {0, 44, 6, 50}},   {6, {47, 44, 53, 50}}, {7, {94, 44, 100, 50}},
                 {8, {0, 0, 0, 0}}};
  for (const Square& q : squares) {
    const RECT got = CField::CalcIndicatorRectangle(q.position, r, 6);
    EXPECT_EQ((std::vector<long>{got.left, got.top, got.right, got.bottom}),
              (std::vector<long>{q.expected.left, q.expected.top, q.expected.right, q.expected.bottom}))
        << q.position;
  }
  EXPECT_EQ(CField::bmCalcDY(10, 20, 5, 10, 3, 2000), 3 + 2 * 20 - 5);
  EXPECT_EQ(CField::bmCalcDXY(10, 5, 3, 7, 20, 1000, 0), 7 + 7 - 5);
  EXPECT_EQ(CField::bmCalcDXY(10, 5, 3, 7, 20, 10, 0), 0);  // far outside -100..100: reset

  struct Upper {
    std::u16string in, out;
  } uppers[] = {{u"lot <<dd.mm>> x", u"LOT <<dd.mm>> X"},
                {u"a<<dy open", u"A<<dy open"},
                {u"<<Dx>>", u"<<DX>>"}};
  for (const Upper& u : uppers) {
    std::u16string text = u.in;
    CField::AnsiUpperExceptSpecialFields(text.data());
    EXPECT_EQ(text, u.out) << std::string(u.in.begin(), u.in.end());
  }
}

// With the shipped English texts: a field typed in at print time names that source, and the
// alignment row names the alignment in a word.
TEST(FieldStatus, SourceAndAlignmentRowsInTheShippedTexts) {
  CWorkspace ws;
  ws.Language().Init(u"OVN", u"OVN???.lng", nullptr);
  const std::string file = testsupport::SourceDir() + "/data/lang/OvnEng.lng";
  ASSERT_EQ(ws.Language().LoadLanguage(std::u16string(file.begin(), file.end()).c_str()), 1);
  auto text = [&ws](int number) {
    char16_t buffer[256] = {};
    ws.Language().LoadTextString(number, buffer, 256);
    return std::u16string(buffer);
  };
  StatusLabel s(1, &ws);
  s.field->dataType = kDataOperator;
  s.field->UpdateCommonProperties();
  ASSERT_FALSE(text(engtext::IDS_VARIABLE).empty());
  EXPECT_EQ(s.Values()[13], text(engtext::IDS_VARIABLE));
  const std::pair<int, std::u16string> alignments[] = {{0, u"Left"}, {1, u"Center"}, {2, u"Right"}};
  for (const auto& [alignment, word] : alignments) {
    s.rows.clear();
    s.field->UpdateCommonAlign(1, alignment);
    EXPECT_EQ(s.Values()[10], word) << alignment;
  }
}
