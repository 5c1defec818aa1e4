// The interface's current label after the label was drawn and after it was destroyed.
#include <gtest/gtest.h>

#include "engine/remote/tests/RemoteFixture.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/DeviceContext.h"

using remotetest::RemoteFixture;

TEST(ReleaseLabel, DrawnLabelIsNoLongerCurrentButStaysTheContext) {
  RemoteFixture f;
  ASSERT_EQ(f.ep.ConnectToActiveLabel(), f.label.get());
  ASSERT_EQ(&f.ep.CurrentData(), &f.label->Data());
  plat::gdi::EnsureGuiApplication();
  HDC dc = plat::gdi::CreateMemoryDC(203, 203);
  EXPECT_EQ(f.label->Draw2(dc, RECT{0, 0, 100, 100}, 1, 1, 0), 1);
  DeleteDC(dc);
  EXPECT_EQ(&f.ep.CurrentData(), &f.ep.OwnData());
  EXPECT_EQ(f.ep.ContextLabel(), f.label.get());
  EXPECT_EQ(f.Exec("POKE NAME Drawn"), 1);  // the next command binds again
  EXPECT_EQ(f.name->content, u"Drawn");
}

TEST(ReleaseLabel, DestroyedLabelIsForgotten) {
  RemoteFixture f;
  ASSERT_EQ(f.ep.ConnectToActiveLabel(), f.label.get());
  f.label.reset();
  EXPECT_EQ(&f.ep.CurrentData(), &f.ep.OwnData());
  EXPECT_EQ(f.ep.ContextLabel(), nullptr);
  EXPECT_EQ(f.ep.ConnectToActiveLabel(), nullptr);
  EXPECT_EQ(f.Exec("XYOFFSET 12 13"), 1);
  EXPECT_EQ(f.ep.OwnData().rec.leftMargin, 12);
}
