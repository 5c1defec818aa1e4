// The line, rectangle and circle pages over the real shape fields on the recording test
// driver: sizes by orientation, the thickness limits, patterns, "Invert Area", colours,
// and what is refused.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "designer/fieldpages/content/ShapePages.h"
#include "designer/fieldpages/content/tests/ContentFixture.h"
#include "designer/labeldialogs/SelectColorDialog.h"
#include "ui/widgets/ColorButtons.h"
#include "engine/fields/ShapeFields.h"
#include "testsupport/label/TestFields.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"
#include "ui/widgets/LengthStepper.h"
#include "ui/widgets/SwatchButton.h"

namespace {

using contenttest::Box;
using contenttest::CPrpFldGeneralSheet;
using designer::ShapeKind;

struct ShapeFixture : contenttest::Fixture {
  ShapeFixture() {
    RegisterShapeFieldTypes();
    Metric(true);
    Colours(2);
  }
  CFldShape* Make(int type, RECT box, int rotation, int thickness) {
    CFldShape* f = type == kFieldLine        ? static_cast<CFldShape*>(new CFldLine(&Label()))
                   : type == kFieldRectangle ? static_cast<CFldShape*>(new CFldRectangle(&Label()))
                                             : static_cast<CFldShape*>(new CFldCircle(&Label()));
    f->Record().box = box;
    f->Record().rotation = std::int16_t(rotation);
    f->SetThickness(std::uint16_t(thickness));
    Label().AddFieldEx(f, 0, 0);
    return f;
  }
};

const designer::ShapePageKind& KindOf(int type) {
  return designer::ShapeKindOf(type == kFieldLine        ? ShapeKind::Line
                               : type == kFieldRectangle ? ShapeKind::Rectangle
                                                         : ShapeKind::Circle);
}
ui::LengthStepper* Length(QWidget& s, int id) { return ui::Control<ui::LengthStepper>(&s, id); }

TEST(ShapePages, SizesThicknessAndPatterns) {
  struct Case {
    const char* what;
    int type;
    RECT box;
    int rotation, thickness, lineType;
    int patterns, largestDots;
    // typed before OK (nullptr: left as shown)
    const char *first, *second, *thicknessText, *pattern;
    const char* shownThickness;  // as the page opens
    bool patternShown;
    int storedThickness, storedLineType;
    RECT storedBox;
  } cases[] = {
      // clang-format off
      {"line turned a quarter", kFieldLine, {100, 50, 400, 55}, 1, 5, 0, 4, 0, "0.5", "30.0", nullptr, nullptr, "0.5",
       true, 5, 0, {100, 50, 105, 350}},
      {"line flat", kFieldLine, {100, 50, 400, 55}, 0, 5, 0, 4, 0, nullptr, nullptr, nullptr, nullptr, "0.5", true, 5, 0,
       {100, 50, 400, 55}},
      {"rectangle thicker than itself", kFieldRectangle, {0, 0, 100, 40}, 0, 10, 0, 4, 0, nullptr, nullptr, "6.0",
       nullptr, "1.0", true, 40, 0, {0, 0, 100, 40}},
      {"rectangle resized", kFieldRectangle, {10, 20, 110, 60}, 0, 10, 0, 4, 0, "20.0", "5.5", nullptr, nullptr, "1.0",
       true, 10, 0, {10, 20, 210, 75}},
      {"circle above the printer's widest line", kFieldCircle, {0, 0, 500, 500}, 0, 50, 0, 4, 30, nullptr, nullptr,
       nullptr, nullptr, "3.0", true, 30, 0, {0, 0, 500, 500}},
      {"typed above the printer's widest line", kFieldCircle, {0, 0, 500, 500}, 0, 10, 0, 4, 30, nullptr, nullptr, "4.5",
       nullptr, "1.0", true, 30, 0, {0, 0, 500, 500}},
      {"pattern beyond the printer's", kFieldRectangle, {0, 0, 100, 100}, 0, 10, 0, 4, 0, nullptr, nullptr, nullptr, "7",
       "1.0", true, 10, 3, {0, 0, 100, 100}},
      {"one pattern", kFieldLine, {0, 0, 100, 5}, 0, 5, 2, 1, 0, nullptr, nullptr, nullptr, nullptr, "0.5", false, 5, 0,
       {0, 0, 100, 5}},
      {"no pattern", kFieldCircle, {0, 0, 100, 100}, 0, 5, 2, 0, 0, nullptr, nullptr, nullptr, nullptr, "0.5", false, 5,
       0, {0, 0, 100, 100}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeFixture f;
    f.labels.driver.answers[subcode::LinePatterns] = c.patterns;
    f.labels.driver.answers[subcode::MaxLineWidth] = c.largestDots;
    CFldShape* field = f.Make(c.type, c.box, c.rotation, c.thickness);
    field->SetLineType(std::uint16_t(c.lineType));
    const designer::ShapePageKind& k = KindOf(c.type);
    const int thicknessId = k.thickness ? k.thickness : k.first;
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      EXPECT_EQ(Length(s, thicknessId)->text().toStdString(), c.shownThickness);
      EXPECT_EQ(ui::Control(&s, k.pattern)->isVisible(), c.patternShown);
      EXPECT_EQ(ui::Control(&s, k.patternCaption)->isVisible(), c.patternShown);
      if (c.first) Length(s, k.first)->lineEdit()->setText(c.first);
      if (c.second) Length(s, k.second)->lineEdit()->setText(c.second);
      if (c.thicknessText) Length(s, k.thickness)->lineEdit()->setText(c.thicknessText);
      if (c.pattern) ui::Control<designer::IntStepper>(&s, k.pattern)->lineEdit()->setText(c.pattern);
      s.OkButton()->click();
      EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(field->Thickness(), c.storedThickness);
    EXPECT_EQ(field->LineType(), c.storedLineType);
    EXPECT_EQ(Box(*field),
              std::vector<LONG>({c.storedBox.left, c.storedBox.top, c.storedBox.right, c.storedBox.bottom}));
  }
}

TEST(ShapePages, UntouchedInchTextsKeepTheExactLengths) {
  ShapeFixture f;
  f.Metric(false);
  CFldShape* field = f.Make(kFieldRectangle, RECT{100, 100, 200, 150}, 0, 10);  // 0.39 x 0.20 inch, 0.04 thick
  const int changed = f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(Length(s, 8331)->text(), "0.39");  // read back as 99
    s.OkButton()->click();
  });
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(Box(*field), std::vector<LONG>({100, 100, 200, 150}));
  EXPECT_EQ(field->Thickness(), 10);
}

TEST(ShapePages, UnreadableOrZeroThicknessIsRefused) {
  struct Case {
    int type;
    const char* typed;
  } cases[] = {{kFieldLine, "0.0"},       {kFieldLine, "x"},     {kFieldRectangle, "0"},
               {kFieldRectangle, "1,,5"}, {kFieldCircle, "0.0"}, {kFieldCircle, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " \"" + c.typed + "\"");
    ShapeFixture f;
    CFldShape* field = f.Make(c.type, RECT{0, 0, 100, 100}, 0, 7);
    const designer::ShapePageKind& k = KindOf(c.type);
    const int id = k.thickness ? k.thickness : k.first;
    QString refusal;
    const int changed = f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      Length(s, id)->lineEdit()->setText(c.typed);
      s.OkButton()->click();
      EXPECT_TRUE(s.isVisible());
      refusal = ui::RefusalOf(Length(s, id));
    });
    EXPECT_TRUE(refusal.startsWith("This value is not valid: ")) << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(QString("\"%1\"").arg(c.typed))) << refusal.toStdString();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(field->Thickness(), 7);  // never 20 mm
  }
}

TEST(ShapePages, InvertAreaOnlyWithTheCapability) {
  for (bool capable : {false, true}) {
    SCOPED_TRACE(capable);
    ShapeFixture f;
    if (capable) f.labels.driver.answers[subcode::Capabilities2] = int(prncap::k2XorLines);
    auto* line = static_cast<CFldLine*>(f.Make(kFieldLine, RECT{0, 0, 100, 5}, 0, 5));
    line->SetInvertArea(1);
    f.Edit(*line, [&](CPrpFldGeneralSheet& s) {
      auto* box = ui::Control<QCheckBox>(&s, 2807);
      EXPECT_EQ(box->isVisible(), capable);
      EXPECT_EQ(box->isChecked(), capable);
      s.OkButton()->click();
    });
    EXPECT_EQ(line->InvertArea(), capable ? 1 : 0);
  }
}

// Each page opened and closed with OK leaves the field's property text as it was, with the
// kind's option on and a pattern chosen.
TEST(ShapePages, AnUntouchedPageKeepsThePropertyText) {
  struct Case {
    const char* what;
    int type;
    int rotation;
    RECT box;  // a line's box is its thickness across
  } cases[] = {{"line", kFieldLine, 0, {100, 100, 300, 120}},
               {"turned line", kFieldLine, 1, {100, 100, 120, 300}},
               {"rectangle", kFieldRectangle, 0, {100, 100, 300, 140}},
               {"circle", kFieldCircle, 0, {100, 100, 300, 140}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeFixture f;
    f.labels.driver.answers[subcode::LinePatterns] = 4;
    f.labels.driver.answers[subcode::Capabilities2] = int(prncap::k2XorLines);
    CFldShape* field = f.Make(c.type, c.box, c.rotation, 20);
    field->SetLineType(2);
    field->Shape().invertArea = 1;
    field->Shape().circleFlags = kCircleFillInterior;
    field->Record().headNumber = 1;
    const std::string before = testsupport::PropertyText(*field);
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) { s.OkButton()->click(); });
    EXPECT_EQ(testsupport::PropertyText(*field), before);
  }
}

TEST(ShapePages, ColoursAndCancel) {
  for (int colours : {1, 2, 16}) {
    SCOPED_TRACE(colours);
    ShapeFixture f;
    f.Colours(colours);
    auto* circle = static_cast<CFldCircle*>(f.Make(kFieldCircle, RECT{0, 0, 100, 100}, 0, 5));
    circle->SetFlags(kCircleFillInterior);
    designer::Dialogs().run = [](QDialog& dialog) {
      auto* select = dynamic_cast<designer::CDlgSelectColor*>(&dialog);
      EXPECT_NE(select, nullptr);
      if (select) select->Swatches()->selected = 1;
      dialog.accept();
      return int(QDialog::Accepted);
    };
    for (bool ok : {false, true}) {
      f.Edit(*circle, [&](CPrpFldGeneralSheet& s) {
        auto* swatch = ui::Control<ui::SwatchButton>(&s, 8370);
        EXPECT_EQ(swatch->isVisible(), colours > 1);
        EXPECT_EQ(ui::Control(&s, 8371)->isVisible(), colours > 1);  // the fill colour of a filled circle
        if (colours > 1) {
          swatch->click();
          EXPECT_EQ(swatch->Fill(), QColor(15, 240, 255));
        }
        (ok ? s.OkButton() : s.CancelButton())->click();
      });
      // Cancel leaves the colour as it was
      EXPECT_EQ(circle->GetPrinterHeadNumber(), ok && colours > 1 ? 1 : 0);
    }
    // the fill colour swatch follows "Filled circle"
    f.Edit(*circle, [&](CPrpFldGeneralSheet& s) {
      ui::Control<QCheckBox>(&s, 8389)->setChecked(false);
      EXPECT_FALSE(ui::Control(&s, 8371)->isVisible());
      s.OkButton()->click();
    });
    EXPECT_FALSE(circle->Filled());
  }
}

}  // namespace
