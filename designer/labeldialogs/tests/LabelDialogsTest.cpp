// The rotation, save format and colour dialogs and the label bitmap window, on a label of
// the started designer with the recording test driver.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "designer/labeldialogs/LabelBitmapWindow.h"
#include "designer/labeldialogs/RotationDialog.h"
#include "designer/labeldialogs/SaveFormatDialog.h"
#include "designer/labeldialogs/SelectColorDialog.h"
#include "designer/labeldialogs/tests/LabelFixture.h"
#include "engine/fields/FldText.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/printing/driver/LabelDriver.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"
#include "ui/widgets/ColorButtons.h"

namespace {

using designertest::IniValue;

TEST(RotationDialog, TheSpinStopsAt0And359AndOkWritesTheAngle) {
  dialogtest::Designer d;
  struct Case {
    int start, steps;
    int after;
  } cases[] = {{359, 1, 359}, {0, -1, 0}, {358, 3, 359}, {1, -2, 0}, {90, 1, 91}};
  for (const Case& c : cases) {
    int angle = c.start;
    designer::CDlgGetRotation dialog(angle, *d.host);
    dialog.Angle()->stepBy(c.steps);
    EXPECT_EQ(dialog.Angle()->value(), c.after) << c.start;
    dialog.accept();
    EXPECT_EQ(angle, c.after);
  }
  int angle = 45;
  designer::CDlgGetRotation dialog(angle, *d.host);
  dialog.show();
  dialog.AngleText()->setText("");
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());  // not a number: the dialog stays
  EXPECT_FALSE(ui::RefusalOf(dialog.Angle()).isEmpty());
  EXPECT_EQ(angle, 45);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Rotation");  // text 439
}

TEST(SaveFormatDialog, PatternsAndTheQuestionThatNeverReturns) {
  EXPECT_EQ(designer::NewFilePattern(u"/l/a.lbtu"), u"*.lbtd");
  EXPECT_EQ(designer::NewFilePattern(u"/l/a.lblu"), u"*.lbld");
  dialogtest::Designer d;
  const std::u16string ini = d.state->settingsFile;
  designer::CDlgSaveLabelFormat templ(u"/labels/Box.lbtu", ini, *d.host);
  EXPECT_TRUE(templ.ConvertButton()->text().endsWith("(.lbtd)"));
  EXPECT_TRUE(templ.KeepButton()->text().endsWith("(.lbtu)"));
  EXPECT_TRUE(templ.ConvertButton()->isChecked());
  designer::CDlgSaveLabelFormat label(u"/labels/Box.lblu", ini, *d.host);
  EXPECT_TRUE(label.ConvertButton()->text().endsWith("(.lbld)"));
  EXPECT_FALSE(designer::SaveFormatQuestionSkipped(ini));
  label.KeepButton()->setChecked(true);
  label.DoNotShowAgain()->setChecked(true);
  label.accept();
  EXPECT_FALSE(label.Convert());
  const std::filesystem::path file = plat::PathFromWide(ini);
  EXPECT_EQ(IniValue(file, "LabelFormat", "SkipShowWarningScreen"), "1");
  EXPECT_TRUE(designer::SaveFormatQuestionSkipped(ini));  // read anew, as after a restart
}

struct ColourLabel : dialogtest::DesignerLabel {
  ColourLabel() {
    RegisterTextFieldTypes();
    field = new CFldText(label.get());
    label->AddFieldEx(field, 0, 0);
  }
  void TrueColour() {
    driver.answers[subcode::ColourPrinter] = 1;
    driver.answers[subcode::Capabilities] = static_cast<int>(prncap::kRgbColours);
    driver.SetColors({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
  }
  CField* field;
};

TEST(SelectColor, FourColoursOrFewerAlwaysGetTheSwatchGrid) {
  ColourLabel l;
  l.driver.answers[subcode::ColourPrinter] = 1;
  l.driver.answers[subcode::Capabilities] = static_cast<int>(prncap::kRgbColours);
  l.driver.SetColors({0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255});
  l.driver.calls.clear();
  designer::CDlgSelectColor dialog(nullptr, *l.field, 1, false, *l.d.host);
  bool grid = false;
  const int chosen = dialog.SelectColor([&](QDialog& shown) {
    grid = &shown == &dialog && dialog.Swatches() && dialog.Swatches()->Count() == 4;
    EXPECT_EQ(dialog.Swatches()->selected, 1);
    QTest::mouseDClick(dialog.Swatches(), Qt::LeftButton, {}, dialog.Swatches()->Swatch(3).center());
    return dialog.result();
  });
  EXPECT_TRUE(grid);
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(l.field->Record().colorMarker, 0);
  // the field's colour context was told before the table was asked for
  auto& calls = l.driver.calls;
  const auto context = std::find(calls.rbegin(), calls.rend(), std::pair<int, std::intptr_t>(117, 1));
  const auto table = std::find_if(calls.rbegin(), calls.rend(), [](auto& c) { return c.first == 92; });
  EXPECT_NE(context, calls.rend());
  EXPECT_LT(table, context);
  designer::CDlgSelectColor again(nullptr, *l.field, 0, false, *l.d.host);
  EXPECT_EQ(again.SelectColor([](QDialog& shown) {
    shown.reject();
    return shown.result();
  }), -1);
}

TEST(SelectColor, TrueColourKeepsTheCustomColoursForTheSessionOnly) {
  ColourLabel l;
  l.TrueColour();
  designer::CDlgSelectColor dialog(nullptr, *l.field, 0, true, *l.d.host);
  const int chosen = dialog.SelectColor([](QDialog& shown) {
    auto* colours = dynamic_cast<QColorDialog*>(&shown);
    EXPECT_NE(colours, nullptr);
    EXPECT_EQ(QColorDialog::customColor(3), designer::DialogHost::CustomColours()[3]);
    QColorDialog::setCustomColor(3, QColor(10, 20, 30));
    colours->setCurrentColor(QColor(1, 2, 3));
    colours->accept();
    return colours->result();
  });
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(l.field->Record().backColor, COLORREF(0x030201));
  EXPECT_EQ(l.field->Record().colorMarker, 0xA5);
  EXPECT_EQ(QColorDialog::customColor(3), QColor(Qt::white));  // nothing left for the toolkit to store
  const COLORREF fore = l.field->Record().foreColor;
  // another dialog host of the same designer run (as each opener makes one)
  designer::DialogHost other(*l.d.state);
  designer::CDlgSelectColor second(nullptr, *l.field, 0, false, other);
  EXPECT_EQ(second.SelectColor([](QDialog& shown) {
    EXPECT_EQ(QColorDialog::customColor(3), QColor(10, 20, 30));  // kept from the last opening
    shown.reject();
    return shown.result();
  }), -1);
  EXPECT_EQ(l.field->Record().foreColor, fore);
}

TEST(LabelBitmapWindow, RendersAnewAtEveryResizeAndSnapsToTheBitmap) {
  dialogtest::DesignerLabel l;
  l.driver.SetColors({0, 0, 0, 255, 255, 255});
  l.label->Record().width = 1000;
  l.label->Record().height = 500;
  HBITMAP first = l.label->MakeLabelBitmapOfGivenSize(200, 100, 0);
  ASSERT_NE(first, nullptr);
  designer::CDlgViewLabelBitmap window("Label - (1).lbl", *l.label, first, QPoint(40, 50));
  const QSize start = window.BitmapSize();
  EXPECT_EQ(window.size(), start);
  window.show();
  for (QSize wanted : {QSize(400, 300), QSize(250, 260), QSize(600, 200)}) {
    const int renders = window.Renders();
    window.resize(wanted);
    EXPECT_EQ(window.Renders(), renders + 1);
    EXPECT_EQ(window.size(), window.BitmapSize());
  }
  int asked = 0;
  window.onCloseRequested = [&](designer::CDlgViewLabelBitmap*) { ++asked; };
  window.close();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
