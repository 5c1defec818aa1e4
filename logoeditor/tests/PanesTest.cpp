// The docking panes through the running editor: where they start without and with a stored
// layout (LogoEditor.ini written and read back by Python's configparser), the View and
// Picture switches, their title bars, the pane list, and the pane views.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <string>

#include "logoeditor/DockingPanes.h"
#include "logoeditor/Ini.h"
#include "logoeditor/PaneViews.h"
#include "logoeditor/tests/LogoTestHost.h"
#include "logoeditor/tests/RunScript.h"

namespace {

using logo::LogoFrame;
using logo::PaneDock;
using logotest::OnFrame;
namespace fs = std::filesystem;

fs::path IniOf(const logotest::UserFolders& user) { return user.dir / "XDG_CONFIG_HOME" / "orvane" / "LogoEditor.ini"; }

void WriteLayout(const logotest::UserFolders& user, std::initializer_list<std::pair<const char*, int>> keys) {
  fs::create_directories(IniOf(user).parent_path());
  logo::CIni ini;
  ini.SetPathName(IniOf(user).string().c_str());
  for (const auto& [k, v] : keys) ASSERT_TRUE(ini.WriteString("LOGOEDITOR", k, std::to_string(v).c_str()));
}

PaneDock* Pane(LogoFrame& f, int id) { return f.Panes().Pane(id); }

QRect Available(LogoFrame& f) { return (f.screen() ? f.screen() : QApplication::primaryScreen())->availableGeometry(); }

TEST(LogoPanes, WithoutAnIniFileThePanesDockAtTheLeft) {
  for (const bool bw : {false, true}) {
    logotest::UserFolders user;
    OnFrame(
        [&](LogoFrame& f) {
          for (int id : {logo::kPaneTools, logo::kPaneZoom}) {
            ASSERT_NE(Pane(f, id), nullptr);
            EXPECT_EQ(f.dockWidgetArea(Pane(f, id)), Qt::LeftDockWidgetArea) << id;
            EXPECT_FALSE(Pane(f, id)->isFloating());
            EXPECT_TRUE(Pane(f, id)->isVisible());
          }
          EXPECT_FALSE(f.View().Grid());
          if (bw) {
            EXPECT_EQ(Pane(f, logo::kPaneGrey), nullptr);
          } else {
            ASSERT_NE(Pane(f, logo::kPaneGrey), nullptr);
            EXPECT_EQ(f.dockWidgetArea(Pane(f, logo::kPaneGrey)), Qt::LeftDockWidgetArea);
          }
        },
        bw);
  }
}

TEST(LogoPanes, AFloatingZoomPaneStartsAtTheScreenOriginWithItsDockedSize) {
  logotest::UserFolders user;
  WriteLayout(user, {{"ZOOMFLOAT", 1}, {"ZOOMLEFT", 300}, {"ZOOMTOP", 200}, {"ZOOMRIGHT", 600}, {"ZOOMBOTTOM", 500}});
  OnFrame([](LogoFrame& f) {
    PaneDock* zoom = Pane(f, logo::kPaneZoom);
    ASSERT_TRUE(zoom->isFloating());
    EXPECT_EQ(zoom->geometry().topLeft(), Available(f).topLeft());
    EXPECT_LT(f.Panes().Zoom().width(), 300) << "not the stored rectangle";
  });
}

TEST(LogoPanes, AStoredSideOutsideTheFourDocksAtTheLeft) {
  logotest::UserFolders user;
  WriteLayout(user, {{"TOOLDOCK", 9}, {"ZOOMDOCK", -1}, {"GRAYTONEDOCK", 1}});
  OnFrame([](LogoFrame& f) {
    EXPECT_EQ(f.dockWidgetArea(Pane(f, logo::kPaneTools)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(f.dockWidgetArea(Pane(f, logo::kPaneZoom)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(f.dockWidgetArea(Pane(f, logo::kPaneGrey)), Qt::RightDockWidgetArea);
  });
}

TEST(LogoPanes, AStoredFloatingPaneOffTheScreenIsBroughtInside) {
  logotest::UserFolders user;
  WriteLayout(user, {{"TOOLFLOAT", 1}, {"TOOLLEFT", 5000}, {"TOOLTOP", -900}, {"TOOLRIGHT", 5200}, {"TOOLBOTTOM", -800}});
  OnFrame([](LogoFrame& f) {
    PaneDock* tools = Pane(f, logo::kPaneTools);
    ASSERT_TRUE(tools->isFloating());
    EXPECT_TRUE(Available(f).contains(tools->geometry())) << tools->geometry().x() << "," << tools->geometry().y();
  });
}

TEST(LogoPanes, TheGridKeyIsReadAtStartAndWrittenAtTheEnd) {
  logotest::UserFolders user;
  WriteLayout(user, {{"SHOWGRID", 1}});
  OnFrame([](LogoFrame& f) {
    EXPECT_TRUE(f.View().Grid());
    EXPECT_TRUE(f.showGrid);
    f.Action(logo::kCmdViewGrid)->trigger();
    EXPECT_FALSE(f.View().Grid());
  });
  EXPECT_EQ(logotest::PythonSection(IniOf(user), "LOGOEDITOR")["showgrid"], "0");
}

TEST(LogoPanes, ViewSwitchesAndTheCloseButton) {
  logotest::UserFolders user;
  OnFrame([](LogoFrame& f) {
    struct Case {
      int pane, command;
    };
    for (const Case c : {Case{logo::kPaneTools, logo::kCmdViewTools}, Case{logo::kPaneZoom, logo::kCmdViewZoom}}) {
      PaneDock* pane = Pane(f, c.pane);
      f.Action(c.command)->trigger();
      EXPECT_FALSE(pane->isVisible()) << c.pane;
      EXPECT_FALSE(f.Action(c.command)->isChecked());
      f.Action(c.command)->trigger();
      EXPECT_TRUE(pane->isVisible()) << c.pane;
      EXPECT_TRUE(f.Action(c.command)->isChecked());
      // the docked pane's own close button
      QTest::mouseClick(pane->CloseButton(), Qt::LeftButton);
      EXPECT_FALSE(pane->isVisible()) << c.pane;
      EXPECT_FALSE(f.Action(c.command)->isChecked()) << c.pane;
      f.Action(c.command)->trigger();
      EXPECT_TRUE(pane->isVisible()) << c.pane;
    }
  });
}

TEST(LogoPanes, AToolsPaneStoredHiddenStartsHiddenAndViewToolsBringsItBack) {
  logotest::UserFolders user;
  WriteLayout(user, {{"TOOLHIDE", 1}});
  OnFrame([](LogoFrame& f) {
    PaneDock* tools = Pane(f, logo::kPaneTools);
    EXPECT_FALSE(tools->isVisible());
    EXPECT_FALSE(f.Action(logo::kCmdViewTools)->isChecked());
    f.Action(logo::kCmdViewTools)->trigger();
    EXPECT_TRUE(tools->isVisible());
    EXPECT_TRUE(f.Action(logo::kCmdViewTools)->isChecked());
  });
  EXPECT_EQ(logotest::PythonSection(IniOf(user), "LOGOEDITOR")["toolhide"], "0");
}

TEST(LogoPanes, GreyScaleSwitchShowsTheSliderInColourModeOnly) {
  for (const bool bw : {false, true}) {
    logotest::UserFolders user;
    OnFrame(
        [&](LogoFrame& f) {
          f.Action(logo::kCmdPictureGreyScale)->trigger();
          f.Run(logo::kCmdPictureGreyScale);  // also when the menu item is disabled
          if (bw) {
            EXPECT_FALSE(f.greyShown);
            EXPECT_FALSE(f.View().greyScale);
            return;
          }
          f.Run(logo::kCmdPictureGreyScale);  // three times: on
          QSlider* slider = f.Panes().Grey()->Slider();
          EXPECT_TRUE(f.greyShown);
          EXPECT_TRUE(f.View().greyScale);
          EXPECT_TRUE(slider->isVisible());
          f.Run(logo::kCmdPictureGreyScale);
          EXPECT_FALSE(slider->isVisible());
          EXPECT_FALSE(f.View().greyScale);
        },
        bw);
  }
}

TEST(LogoPanes, TheGreySliderIsHiddenUntilTheFrameShowsIt) {
  logotest::UserFolders user;
  OnFrame([](LogoFrame& f) {
    QSlider* slider = f.Panes().Grey()->Slider();
    EXPECT_FALSE(slider->isVisible());
    EXPECT_EQ(slider->minimum(), -100);
    EXPECT_EQ(slider->maximum(), 100);
    f.Action(logo::kCmdPictureGreyScale)->trigger();
    EXPECT_TRUE(slider->isVisible());
    slider->setValue(30);
    emit slider->sliderReleased();
    EXPECT_EQ(f.State().drawing.greyLevel, 40);
  });
}

TEST(LogoPanes, ALayoutChangedInOneRunComesBackInTheNext) {
  logotest::UserFolders user;
  QRect toolsView;
  OnFrame([&](LogoFrame& f) {
    f.addDockWidget(Qt::RightDockWidgetArea, Pane(f, logo::kPaneZoom));
    f.addDockWidget(Qt::BottomDockWidgetArea, Pane(f, logo::kPaneGrey));
    PaneDock* tools = Pane(f, logo::kPaneTools);
    tools->setFloating(true);
    tools->setGeometry(120, 90, 220, 160);
    QApplication::processEvents();
    toolsView = QRect(f.Panes().Tools().mapToGlobal(QPoint(0, 0)), f.Panes().Tools().size());
  });
  auto keys = logotest::PythonSection(IniOf(user), "LOGOEDITOR");
  EXPECT_EQ(keys["toolfloat"], "1");
  EXPECT_EQ(keys["zoomdock"], "1");
  EXPECT_EQ(keys["graytonedock"], "3");
  EXPECT_EQ(keys["toolleft"], std::to_string(toolsView.left()));
  EXPECT_EQ(keys["toolbottom"], std::to_string(toolsView.top() + toolsView.height()));
  OnFrame([&](LogoFrame& f) {
    PaneDock* tools = Pane(f, logo::kPaneTools);
    EXPECT_TRUE(tools->isFloating());
    QApplication::processEvents();
    EXPECT_EQ(QRect(f.Panes().Tools().mapToGlobal(QPoint(0, 0)), f.Panes().Tools().size()), toolsView);
    EXPECT_EQ(f.dockWidgetArea(Pane(f, logo::kPaneZoom)), Qt::RightDockWidgetArea);
    EXPECT_EQ(f.dockWidgetArea(Pane(f, logo::kPaneGrey)), Qt::BottomDockWidgetArea);
  });
}

TEST(LogoPanes, TheCaptionOfAFloatingPaneListsEveryPane) {
  logotest::UserFolders user;
  OnFrame([](LogoFrame& f) {
    PaneDock* tools = Pane(f, logo::kPaneTools);
    PaneDock* zoom = Pane(f, logo::kPaneZoom);
    EXPECT_TRUE(tools->HelpButton()->isVisible()) << "docked: the ? button shows";
    tools->setFloating(true);
    QApplication::processEvents();
    EXPECT_FALSE(tools->HelpButton()->isVisible());
    f.Action(logo::kCmdViewZoom)->trigger();
    ASSERT_FALSE(zoom->isVisible());
    QStringList listed;
    int shown = 0;
    logotest::WhenShown<QMenu>(
        "LogoPaneList",
        [&](QMenu* menu) {
          for (QAction* a : menu->actions()) listed << a->text();
          for (QAction* a : menu->actions())
            if (a->text() == zoom->windowTitle()) menu->setActiveAction(a);
          QTest::keyClick(menu, Qt::Key_Return);
        },
        &shown);
    QTest::mouseClick(tools->Caption(), Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(listed, (QStringList{"Tools", "Zoom", "Grey Scale"}));
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_TRUE(f.Action(logo::kCmdViewZoom)->isChecked());
    // the client area of the floating pane has no list
    int again = 0;
    logotest::WhenShown<QMenu>("LogoPaneList", [](QMenu* menu) { menu->close(); }, &again);
    QTest::mouseClick(&f.Panes().Tools(), Qt::RightButton, {}, QPoint(10, f.Panes().Tools().height() - 5));
    QApplication::processEvents();
    EXPECT_EQ(again, 0);
  });
}

TEST(LogoPanes, TheToolsPaneSwitchesToolsAndChecksOnlyTheShapeTools) {
  logotest::UserFolders user;
  OnFrame([](LogoFrame& f) {
    QToolBar* bar = f.Panes().Tools().Bar();
    auto button = [&](int command) -> QAction* {
      for (QAction* a : bar->actions())
        if (a->data().toInt() == command) return a;
      return nullptr;
    };
    auto checked = [&] {
      int n = 0;
      for (QAction* a : bar->actions()) n += a->isChecked();
      return n;
    };
    QTest::mouseClick(bar->widgetForAction(button(logo::kCmdToolEllipse)), Qt::LeftButton);
    EXPECT_EQ(f.State().drawing.currentTool, logo::kToolEllipse);
    EXPECT_TRUE(button(logo::kCmdToolEllipse)->isChecked());
    EXPECT_EQ(checked(), 1);
    QTest::mouseClick(bar->widgetForAction(button(logo::kCmdToolBrush)), Qt::LeftButton);
    EXPECT_EQ(f.State().drawing.currentTool, logo::kToolBrush);
    EXPECT_NE(f.Bars().Bar(logo::kBarBrushColor), nullptr);
    EXPECT_EQ(checked(), 0);
  });
}

TEST(LogoPanes, TheZoomSliderAndTheSliderOrientation) {
  logotest::UserFolders user;
  OnFrame([](LogoFrame& f) {
    QSlider* slider = f.Panes().Zoom().Slider();
    for (const auto& [position, percent] : std::vector<std::pair<int, int>>{{0, 100}, {1, 100}, {-5, 50}, {10, 1000}}) {
      slider->setValue(position);
      emit slider->sliderReleased();
      EXPECT_EQ(f.State().drawing.zoomPercent, percent) << position;
    }
    logo::ZoomCtrlView& view = f.Panes().Zoom();
    PaneDock* zoom = Pane(f, logo::kPaneZoom);
    zoom->setFloating(true);
    zoom->resize(60, 300);
    QApplication::processEvents();
    EXPECT_LT(view.width(), view.height());
    EXPECT_EQ(slider->orientation(), Qt::Vertical);
    zoom->resize(300, 60);
    QApplication::processEvents();
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
  });
}

}  // namespace
