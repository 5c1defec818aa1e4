// The command bars through the running editor: the bars and controls each tool brings (and
// how they look, against our own reference pictures), what a tool switch finishes, the zoom,
// thickness, size and font lists with the keys they keep (read back by Python's
// configparser), and the colour buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "logoeditor/BarLists.h"
#include "logoeditor/BarStyle.h"
#include "logoeditor/ColourPickers.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/TextEditControl.h"
#include "logoeditor/tests/LogoTestHost.h"
#include "logoeditor/tests/RunScript.h"
#include "testsupport/Eventually.h"
#include "testsupport/ImageCompare.h"
#include "testsupport/TestPaths.h"

namespace {

using logo::LogoFrame;
namespace fs = std::filesystem;

using logotest::OnFrame;

// The per-tool bars shown, each with the names of its controls, sorted.
std::map<std::string, std::vector<std::string>> ToolBarsOf(LogoFrame& f) {
  std::map<std::string, std::vector<std::string>> bars;
  for (QToolBar* bar : f.findChildren<QToolBar*>()) {
    const std::string name = bar->objectName().toStdString();
    if (name == "StandardBar" || name == "ZoomBar" || !bar->isVisible() || bar->parentWidget() != &f) continue;
    std::vector<std::string>& controls = bars[name];
    for (QAction* a : bar->actions()) {
      QWidget* w = bar->widgetForAction(a);
      QObject* named = a->objectName().isEmpty() && w ? static_cast<QObject*>(w) : a;
      if (!named->objectName().isEmpty() && !a->isSeparator()) controls.push_back(named->objectName().toStdString());
    }
    std::sort(controls.begin(), controls.end());
  }
  return bars;
}

std::uint32_t Pixel(logo::LogoImage& m, int x, int y) {
  return logo::LogoImage::ColourAt(m.Image(), m.Width(), m.Height(), x, y) & 0xFFFFFF;
}
int NonWhite(logo::LogoImage& m) {
  int n = 0;
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.LogoWidth(); ++x) n += Pixel(m, x, y) != 0xFFFFFF;
  return n;
}

void Drag(LogoFrame& f, QPoint from, QPoint to) {
  QWidget* port = f.View().viewport();
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(port, (from + to) / 2);
  QTest::mouseMove(port, to);
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
}

QComboBox* ComboOn(LogoFrame& f, logo::ToolBar bar, const char* name) {
  QToolBar* b = f.Bars().Bar(bar);
  return b ? b->findChild<QComboBox*>(name) : nullptr;
}

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

struct BarsCase {
  int command;
  const char* tool;
  std::map<std::string, std::vector<std::string>> bars;
};

TEST(LogoBars, EachToolShowsItsOwnBarsAndControls) {
  logotest::UserFolders user;  // the ini file of the test's own
  const std::vector<BarsCase> cases = {
      {logo::kCmdToolLine, "line", {{"LineBar", {"LineStyle", "LineThickness"}}, {"LineColorBar", {"LineColour"}}}},
      {logo::kCmdToolText,
       "text",
       {{"FormatBar", {"Bold", "Italic", "TextFont", "TextSize", "Underline"}},
        {"FormatColorBar", {"TextBackColour", "TextColour"}}}},
      {logo::kCmdToolRectangle,
       "rectangle",
       {{"ShapesBar", {"OutlineStyle", "OutlineThickness"}}, {"EdgeColorBar", {"FillColour", "LineColour"}}}},
      {logo::kCmdToolEllipse,
       "ellipse",
       {{"ShapesBar", {"OutlineStyle", "OutlineThickness"}}, {"EdgeColorBar", {"FillColour", "LineColour"}}}},
      {logo::kCmdToolBrush, "brush", {{"LineBar", {"LineThickness"}}, {"BrushColorBar", {"FillColour"}}}},
      {logo::kCmdToolSelect, "select", {}},
      {logo::kCmdToolEraser, "eraser", {{"LineBar", {"LineThickness"}}}},
  };
  const fs::path refs = fs::path(testsupport::SourceDir()) / "logoeditor" / "tests" / "data" / "bars";
  const char* write = std::getenv("OVN_WRITE_REFERENCE");
  testsupport::TempFolder tmp;
  OnFrame([&](LogoFrame& f) {
    for (const BarsCase& c : cases) {
      // from a tool of no group in common, so that every row builds its bars anew
      f.OnMsgFromToolView(c.command == logo::kCmdToolSelect ? logo::kCmdToolLine : logo::kCmdToolSelect);
      EXPECT_EQ(f.OnMsgFromToolView(c.command), 1);
      QApplication::processEvents();
      EXPECT_EQ(ToolBarsOf(f), c.bars) << c.tool;
      for (const auto& [name, controls] : c.bars) {
        QToolBar* bar = f.findChild<QToolBar*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(bar, nullptr);
        const std::string file = std::string(c.tool) + "-" + name + ".png";
        const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (write) {
          shot.save(QString::fromStdString((fs::path(write) / file).string()));
          continue;
        }
        const fs::path got = tmp / file;
        ASSERT_TRUE(shot.save(QString::fromStdString(got.string())));
        const long differ = testsupport::DifferentPixels(got.string(), (refs / file).string(), 10);
        EXPECT_GE(differ, 0) << file;
        EXPECT_LE(differ, shot.width() * shot.height() / 50) << file;
      }
    }
  });
}

TEST(LogoBars, RepeatedPicksAndTheRectangleEllipseGroup) {
  logotest::UserFolders user;  // the ini file of the test's own
  OnFrame([](LogoFrame& f) {
    f.OnMsgFromToolView(logo::kCmdToolRectangle);
    QToolBar* shapes = f.Bars().Bar(logo::kBarShapes);
    QToolBar* edge = f.Bars().Bar(logo::kBarEdgeColor);
    QWidget* style = shapes->findChild<QWidget*>("OutlineStyle");
    f.OnMsgFromToolView(logo::kCmdToolEllipse);
    EXPECT_EQ(f.State().drawing.currentTool, logo::kToolEllipse);
    f.OnMsgFromToolView(logo::kCmdToolRectangle);
    EXPECT_EQ(f.State().drawing.currentTool, logo::kToolRectangle);
    EXPECT_EQ(f.Bars().Bar(logo::kBarShapes), shapes);
    EXPECT_EQ(f.Bars().Bar(logo::kBarEdgeColor), edge);
    EXPECT_EQ(shapes->findChild<QWidget*>("OutlineStyle"), style);

    // the line a second time keeps its bars; the eraser builds its bar again
    f.OnMsgFromToolView(logo::kCmdToolLine);
    QPointer<QToolBar> line = f.Bars().Bar(logo::kBarLine);
    f.OnMsgFromToolView(logo::kCmdToolLine);
    EXPECT_EQ(f.Bars().Bar(logo::kBarLine), line.data());
    EXPECT_EQ(line->allowedAreas(), Qt::TopToolBarArea);
    EXPECT_EQ(f.Bars().Bar(logo::kBarLineColor)->allowedAreas(), Qt::AllToolBarAreas);
    f.OnMsgFromToolView(logo::kCmdToolEraser);
    QPointer<QToolBar> eraser = f.Bars().Bar(logo::kBarLine);
    f.OnMsgFromToolView(logo::kCmdToolEraser);
    EXPECT_TRUE(eraser.isNull()) << "the second pick of the eraser rebuilds its bar";
    EXPECT_NE(f.Bars().Bar(logo::kBarLine), nullptr);
  });
}

// The text bar's switches and lists reach an open box.
TEST(LogoBars, TheTextBarFormatsTheOpenBox) {
  logotest::UserFolders user;  // the ini file of the test's own
  OnFrame([](LogoFrame& f) {
    f.OnMsgFromToolView(logo::kCmdToolText);
    Drag(f, {10, 10}, {110, 55});
    for (const char ch : std::string("HI")) QTest::keyClick(&f.Tools().Text().Edit(), ch);
    ASSERT_TRUE(f.Tools().Text().BoxOpen());
    QToolBar* bar = f.Bars().Bar(logo::kBarFormat);
    QAction* bold = bar->findChild<QAction*>("Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(f.Tools().Text().Edit().IsBold(), 0);
    QTest::mouseClick(bar->widgetForAction(bold), Qt::LeftButton);
    EXPECT_TRUE(f.textStyles.bold);
    EXPECT_NE(f.Tools().Text().Edit().IsBold(), 0);
    QComboBox* size = bar->findChild<QComboBox*>("TextSize");
    const int before = f.Tools().Text().FontSize();
    Choose(size, size->findText("20"));
    EXPECT_GT(f.Tools().Text().FontSize(), before);
  });
}

// A checked bar button is a rounded rectangle of the checked fill; one at rest has none.
TEST(LogoBars, CheckedButtonsShowTheCheckedFill) {
  logotest::UserFolders user;
  OnFrame([](LogoFrame& f) {
    f.OnMsgFromToolView(logo::kCmdToolText);
    QApplication::processEvents();
    QToolBar* bar = f.Bars().Bar(logo::kBarFormat);
    QAction* italic = bar->findChild<QAction*>("Italic");
    QWidget* button = bar->widgetForAction(italic);
    auto filled = [&] {
      const QImage face = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
      int n = 0;
      for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) n += face.pixelColor(x, y) == logo::BarStyle::kChecked;
      return std::pair(n, face.width() * face.height());
    };
    EXPECT_EQ(filled().first, 0);
    italic->setChecked(true);
    const auto [n, all] = filled();
    EXPECT_GT(n, all / 3);
    // the corners stay the bar's
    const QImage face = button->grab().toImage();
    EXPECT_NE(face.pixelColor(0, 0), logo::BarStyle::kOutline);
  });
}

TEST(LogoBars, SelectAllLeavesNoToolBars) {
  logotest::UserFolders user;  // the ini file of the test's own
  OnFrame([](LogoFrame& f) {
    f.OnMsgFromToolView(logo::kCmdToolEraser);
    ASSERT_FALSE(ToolBarsOf(f).empty());
    f.Action(logo::kCmdEditSelectAll)->trigger();
    EXPECT_EQ(f.State().drawing.currentTool, logo::kToolSelect);
    EXPECT_TRUE(ToolBarsOf(f).empty());
    EXPECT_EQ(f.Bars().EraserTimerId(), 0);
  });
}

// Picking a tool while it is already current (as the tool state says): the line does
// nothing, select runs the whole switch and so commits an open text box.
TEST(LogoBars, PickingTheCurrentToolAgain) {
  logotest::UserFolders user;  // the ini file of the test's own
  struct Case {
    int command, tool;
    bool commits;
  };
  for (const Case c : {Case{logo::kCmdToolLine, logo::kToolLine, false}, Case{logo::kCmdToolSelect, logo::kToolSelect, true},
                       Case{logo::kCmdToolEraser, logo::kToolEraser, true}}) {
    OnFrame([&](LogoFrame& f) {
      f.OnMsgFromToolView(logo::kCmdToolText);
      Drag(f, {10, 10}, {100, 50});
      for (const char ch : std::string("HI")) QTest::keyClick(&f.Tools().Text().Edit(), ch);
      ASSERT_TRUE(f.Tools().Text().BoxOpen());
      f.State().SetCurrentTool(c.tool);
      f.OnMsgFromToolView(c.command);
      EXPECT_EQ(!f.Tools().Text().BoxOpen(), c.commits) << c.command;
      EXPECT_EQ(NonWhite(f.View().Model()) > 0, c.commits) << c.command;
    });
  }
}

TEST(LogoBars, LeavingTheTextToolWritesTheOpenBoxFirst) {
  logotest::UserFolders user;  // the ini file of the test's own
  for (const int next : {logo::kCmdToolLine, logo::kCmdToolRectangle, logo::kCmdToolEllipse, logo::kCmdToolBrush,
                         logo::kCmdToolSelect, logo::kCmdToolEraser}) {
    OnFrame([&](LogoFrame& f) {
      f.OnMsgFromToolView(logo::kCmdToolText);
      Drag(f, {10, 10}, {100, 50});
      for (const char ch : std::string("HI")) QTest::keyClick(&f.Tools().Text().Edit(), ch);
      EXPECT_EQ(NonWhite(f.View().Model()), 0);
      f.OnMsgFromToolView(logo::kCmdToolText);  // to text again: nothing is written
      EXPECT_TRUE(f.Tools().Text().BoxOpen());
      EXPECT_EQ(NonWhite(f.View().Model()), 0);
      f.OnMsgFromToolView(next);
      EXPECT_FALSE(f.Tools().Text().BoxOpen()) << next;
      EXPECT_GT(NonWhite(f.View().Model()), 0) << next;
    });
  }
}

TEST(LogoBars, AFloatingSelectionIsWrittenBackForTheDrawingTools) {
  logotest::UserFolders user;  // the ini file of the test's own
  struct Case {
    int command;
    bool writtenBack;
  };
  for (const Case c : {Case{logo::kCmdToolLine, true}, Case{logo::kCmdToolText, true}, Case{logo::kCmdToolBrush, true},
                       Case{logo::kCmdToolEraser, true}, Case{logo::kCmdToolRectangle, false},
                       Case{logo::kCmdToolEllipse, false}, Case{logo::kCmdToolSelect, false}}) {
    OnFrame([&](LogoFrame& f) {
      logo::LogoImage& m = f.View().Model();
      f.OnMsgFromToolView(logo::kCmdToolLine);
      f.State().drawing.lineColor = logo::kBlack;
      Drag(f, {10, 20}, {40, 20});
      ASSERT_EQ(Pixel(m, 20, 20), 0u);
      f.OnMsgFromToolView(logo::kCmdToolSelect);
      Drag(f, {5, 15}, {45, 25});   // the band
      Drag(f, {20, 20}, {60, 40});  // the region lifted and moved
      ASSERT_TRUE(f.View().Drag().marquee);
      ASSERT_EQ(Pixel(m, 60, 40), 0xFFFFFFu) << "the moved region floats";
      f.OnMsgFromToolView(c.command);
      EXPECT_EQ(!f.View().Drag().marquee, c.writtenBack) << c.command;
      EXPECT_EQ(Pixel(m, 60, 40) == 0, c.writtenBack) << c.command;
    });
  }
}

TEST(LogoBars, TheEraserTicksTheViewUntilAnotherToolIsChosen) {
  logotest::UserFolders user;  // the ini file of the test's own
  struct Ticks : QObject {
    int id = 0, count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Timer && static_cast<QTimerEvent*>(e)->timerId() == id) ++count;
      return false;
    }
  };
  OnFrame([](LogoFrame& f) {
    Ticks ticks;
    f.View().installEventFilter(&ticks);
    f.OnMsgFromToolView(logo::kCmdToolEraser);
    ticks.id = f.Bars().EraserTimerId();
    ASSERT_NE(ticks.id, 0);
    EXPECT_TRUE(testsupport::Eventually([&] {
      QApplication::processEvents();
      return ticks.count >= 3;
    }));
    f.OnMsgFromToolView(logo::kCmdToolBrush);
    EXPECT_EQ(f.Bars().EraserTimerId(), 0);
    const int seen = ticks.count;
    QTest::qWait(60);
    EXPECT_EQ(ticks.count, seen);
    f.View().removeEventFilter(&ticks);
  });
}

TEST(LogoBars, ZoomAndSizeLists) {
  logotest::EnsureApp();
  int size[2] = {10, 10};
  logotest::LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  (void)view;
  for (const auto& [zoom, shown] : std::vector<std::pair<double, const char*>>{{250, "250"}, {0, "100"}}) {
    host.state->drawing.zoomPercent = zoom;
    logo::ZoomCombo box(*host.state, nullptr);
    EXPECT_EQ(box.currentText(), shown);
    ASSERT_EQ(box.count(), 16);
    EXPECT_EQ(box.itemText(0), "1000%");
    EXPECT_EQ(box.itemText(15), "10%");
  }
  logo::ZoomCombo box(*host.state, nullptr);
  for (const auto& [typed, percent] :
       std::vector<std::pair<const char*, int>>{{"149", 100}, {"151", 200}, {"150", 100}, {"5", 100}, {"2500", 1000}}) {
    box.lineEdit()->setText(typed);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(host.state->drawing.zoomPercent, percent) << typed;
    EXPECT_EQ(box.currentText(), QString::number(percent)) << typed;
  }
  logo::TextSizeCombo sizes(*host.state, nullptr);
  EXPECT_EQ(sizes.itemText(0), "6");
  EXPECT_EQ(sizes.itemText(1), "7");
}

TEST(LogoBars, ThicknessAndFontKeys) {
  struct Case {
    bool bw;
    const char* lineSection;
  };
  for (const Case c : {Case{false, "LOGOEDITOR"}, Case{true, "BWLOGOEDITOR"}}) {
    logotest::UserFolders user;
    const fs::path ini = user.dir / "XDG_CONFIG_HOME" / "orvane" / "LogoEditor.ini";
    int fontIndex = -1;
    std::string fontName;
    OnFrame(
        [&](LogoFrame& f) {
          f.OnMsgFromToolView(logo::kCmdToolLine);
          QComboBox* line = ComboOn(f, logo::kBarLine, "LineThickness");
          ASSERT_NE(line, nullptr);
          EXPECT_EQ(line->itemText(3), "4 pix");
          Choose(line, 3);
          EXPECT_EQ(f.State().drawing.thickness, 4.0);
          f.State().drawing.thickness = 1.0;
          f.OnMsgFromToolView(logo::kCmdToolRectangle);
          QComboBox* outline = ComboOn(f, logo::kBarShapes, "OutlineThickness");
          ASSERT_NE(outline, nullptr);
          Choose(outline, 3);
          EXPECT_EQ(f.State().drawing.thickness, 4.0);
          f.OnMsgFromToolView(logo::kCmdToolText);
          QComboBox* font = ComboOn(f, logo::kBarFormat, "TextFont");
          ASSERT_NE(font, nullptr);
          ASSERT_GT(font->count(), 2);
          fontIndex = font->count() > 5 ? 5 : 1;
          Choose(font, fontIndex);
          fontName = font->currentText().toStdString();
        },
        c.bw);
    auto line = logotest::PythonSection(ini, c.lineSection);
    EXPECT_EQ(line["linethickness"], "3") << c.bw;
    EXPECT_EQ(logotest::PythonSection(ini, "LOGOEDITOR")["rectthickness"], "3") << c.bw;
    const char* fontSection = c.bw ? "BWLOGOEDITOR" : "LOGOEDITOR";
    EXPECT_EQ(logotest::PythonSection(ini, fontSection)[c.bw ? "textfont" : "textfont"], std::to_string(fontIndex));
    if (c.bw) EXPECT_EQ(logotest::PythonSection(ini, "LOGOEDITOR").count("textfont"), 0u);
    // the next run starts with the font chosen
    OnFrame(
        [&](LogoFrame& f) {
          f.OnMsgFromToolView(logo::kCmdToolText);
          QComboBox* font = ComboOn(f, logo::kBarFormat, "TextFont");
          ASSERT_NE(font, nullptr);
          EXPECT_EQ(font->currentIndex(), fontIndex);
          EXPECT_EQ(font->currentText().toStdString(), fontName);
        },
        c.bw);
  }
}

// The colour buttons on a bar (the widgets have no meta-object of their own to cast by).
std::vector<logo::EditorColourPicker*> PickersOn(QWidget* bar) {
  std::vector<logo::EditorColourPicker*> all;
  for (QToolButton* b : bar->findChildren<QToolButton*>())
    if (auto* p = dynamic_cast<logo::EditorColourPicker*>(b)) all.push_back(p);
  return all;
}

TEST(LogoColours, BlackAndWhitePopupsOfferNoColourBlackAndWhite) {
  logotest::UserFolders user;  // the ini file of the test's own
  OnFrame(
      [](LogoFrame& f) {
        f.OnMsgFromToolView(logo::kCmdToolRectangle);
        QApplication::processEvents();
        for (auto* p : PickersOn(f.Bars().Bar(logo::kBarEdgeColor))) {
          QTest::mouseClick(p, Qt::LeftButton);
          ASSERT_NE(p->Popup(), nullptr);
          EXPECT_TRUE(p->Popup()->isVisible());
          const auto cells = p->Popup()->findChildren<QToolButton*>("ColourCell");
          ASSERT_EQ(cells.size(), 3) << p->objectName().toStdString();
          EXPECT_EQ(cells[0]->text(), p->Kind() == logo::PickerKind::kLine ? "No Line" : "No Fill");
          QTest::mouseClick(cells[2], Qt::LeftButton);
          EXPECT_EQ(p->Colour(), logo::kWhite);
          QTest::mouseClick(p, Qt::LeftButton);
          QTest::mouseClick(p->Popup()->findChildren<QToolButton*>("ColourCell")[1], Qt::LeftButton);
          EXPECT_EQ(p->Colour(), logo::kBlack);
        }
      },
      true);
}

TEST(LogoColours, NoLineDrawsNoOutline) {
  logotest::UserFolders user;  // the ini file of the test's own
  OnFrame([](LogoFrame& f) {
    f.OnMsgFromToolView(logo::kCmdToolRectangle);
    logo::EditorColourPicker* line = f.Bars().LineColorControl();
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::LeftButton);
    QToolButton* none = line->Popup()->findChildren<QToolButton*>("ColourCell").value(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), "No Line");
    QTest::mouseClick(none, Qt::LeftButton);
    EXPECT_EQ(f.State().drawing.lineColor >> 24, 0xFFu);
    f.State().drawing.fillColor = 0xFF000000;  // no fill either
    Drag(f, {10, 10}, {60, 40});
    f.OnMsgFromToolView(logo::kCmdToolLine);
    Drag(f, {10, 50}, {60, 50});
    EXPECT_EQ(NonWhite(f.View().Model()), 0);
  });
}

TEST(LogoColours, TheTextButtonShowsAnAInTheTextColour) {
  logotest::UserFolders user;  // the ini file of the test's own
  OnFrame([](LogoFrame& f) {
    f.State().drawing.textColor = 0x000000FF;  // red
    f.OnMsgFromToolView(logo::kCmdToolText);
    QApplication::processEvents();
    auto* text = dynamic_cast<logo::EditorColourPicker*>(f.Bars().Bar(logo::kBarFormatColor)->findChild<QToolButton*>("TextColour"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "A");
    const QImage face = text->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int y = 0; y < face.height(); ++y)
      for (int x = 0; x < face.width(); ++x) red += face.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 4);
    EXPECT_EQ(f.State().drawing.textColor, 0x000000FFu);
  });
}

TEST(LogoColours, TheFillButtonSkipsTheFirstReadAfterAResize) {
  logotest::UserFolders user;  // the ini file of the test's own
  OnFrame([](LogoFrame& f) {
    f.OnMsgFromToolView(logo::kCmdToolBrush);
    QApplication::processEvents();
    logo::EditorColourPicker* fill = f.Bars().FillColorControl();
    ASSERT_NE(fill, nullptr);
    fill->GetColor();
    fill->resize(fill->width() + 4, fill->height());
    fill->SetColour(0x0000FF00);
    const logo::COLORREF before = f.State().drawing.fillColor;
    fill->GetColor();
    EXPECT_EQ(f.State().drawing.fillColor, before);
    fill->GetColor();
    EXPECT_EQ(f.State().drawing.fillColor, 0x0000FF00u);
  });
}

}  // namespace
