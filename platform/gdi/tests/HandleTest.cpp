// Handles: freed, forged and foreign handles are refused without being read (the tests run
// under the address sanitiser, which stops at any read of freed memory), deleting twice is
// harmless, and objects shared by contexts on several threads keep their counts.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/gdi/detail/Handles.h"
#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;

struct Misuse {
  const char* name;
  std::function<bool()> refused;  // true when the layer refused the misuse
};

std::vector<Misuse> MisuseCases() {
  return {
      {"drawing on a deleted context",
       [] {
         HDC dc = plat::gdi::CreateMemoryDC(96, 96);
         DeleteDC(dc);
         return !Rectangle(dc, 0, 0, 5, 5) && SetMapMode(dc, MM_LOMETRIC) == 0 && GetDeviceCaps(dc, LOGPIXELSX) == 0;
       }},
      {"deleting a context twice",
       [] {
         HDC dc = plat::gdi::CreateMemoryDC(96, 96);
         return DeleteDC(dc) && !DeleteDC(dc) && !ReleaseDC(nullptr, dc);
       }},
      {"selecting a deleted pen",
       [] {
         Canvas cv(4, 4);
         HPEN pen = CreatePen(PS_SOLID, 1, 0);
         return DeleteObject(pen) && SelectObject(cv.dc, pen) == nullptr && GetObjectType(pen) == 0;
       }},
      {"deleting an object twice",
       [] {
         HBRUSH br = CreateSolidBrush(RGB(1, 2, 3));
         return DeleteObject(br) && !DeleteObject(br);
       }},
      {"filling with a deleted brush",
       [] {
         Canvas cv(4, 4);
         HBRUSH br = CreateSolidBrush(0);
         DeleteObject(br);
         RECT rc{0, 0, 4, 4};
         return FillRect(cv.dc, &rc, br) == 0 && cv.Ink().right < 0;
       }},
      {"reading a deleted bitmap",
       [] {
         HBITMAP b = CreateBitmap(8, 8, 1, 32, nullptr);
         DeleteObject(b);
         BITMAP bm;
         std::uint8_t buf[256];
         return GetObject(b, sizeof bm, &bm) == 0 && GetBitmapBits(b, sizeof buf, buf) == 0;
       }},
      {"a deleted context as a blit source",
       [] {
         Canvas cv(4, 4);
         HDC src = plat::gdi::CreateMemoryDC(96, 96);
         DeleteDC(src);
         return !BitBlt(cv.dc, 0, 0, 4, 4, src, 0, 0, SRCCOPY);
       }},
      {"a forged context",
       [] {
         alignas(16) static std::uint8_t junk[4096] = {1, 2, 3};
         HDC dc = reinterpret_cast<HDC>(junk);
         return !LineTo(dc, 5, 5) && GetTextColor(dc) == CLR_INVALID && !DeleteDC(dc);
       }},
      {"a forged object",
       [] {
         Canvas cv(4, 4);
         alignas(16) static std::uint8_t junk[4096] = {7};
         auto* obj = reinterpret_cast<HGDIOBJ>(junk);
         RECT rc{0, 0, 4, 4};
         return SelectObject(cv.dc, obj) == nullptr && !DeleteObject(obj) &&
                FillRect(cv.dc, &rc, reinterpret_cast<HBRUSH>(junk)) == 0 && GetObjectType(obj) == 0;
       }},
      {"a pen where a brush belongs",
       [] {
         Canvas cv(4, 4);
         HPEN pen = CreatePen(PS_SOLID, 1, 0);
         RECT rc{0, 0, 4, 4};
         bool refused = FillRect(cv.dc, &rc, reinterpret_cast<HBRUSH>(pen)) == 0 && cv.Ink().right < 0;
         return refused && DeleteObject(pen);
       }},
      {"a brush where a context belongs",
       [] {
         HBRUSH br = CreateSolidBrush(0);
         bool refused = !Rectangle(reinterpret_cast<HDC>(br), 0, 0, 2, 2) && !DeleteDC(reinterpret_cast<HDC>(br));
         return refused && DeleteObject(br);
       }},
      {"a context where an object belongs",
       [] {
         Canvas cv(4, 4);
         auto* asObject = reinterpret_cast<HGDIOBJ>(cv.dc);
         // Refused, and the context still works afterwards.
         return !DeleteObject(asObject) && GetObjectType(asObject) == 0 && SetPixel(cv.dc, 1, 1, 0) == 0;
       }},
      {"a region where a bitmap belongs",
       [] {
         HRGN r = CreateRectRgn(0, 0, 2, 2);
         std::uint8_t buf[64];
         bool refused = GetBitmapBits(reinterpret_cast<HBITMAP>(r), sizeof buf, buf) == 0;
         return refused && DeleteObject(r);
       }},
      {"deleting a stock object",
       [] { return !DeleteObject(GetStockObject(BLACK_PEN)) && GetObjectType(GetStockObject(BLACK_PEN)) == OBJ_PEN; }},
      {"deleting a selected object",
       [] {
         Canvas cv(4, 4);
         HPEN pen = CreatePen(PS_SOLID, 1, 0);
         HGDIOBJ old = SelectObject(cv.dc, pen);
         bool refused = !DeleteObject(pen);
         SelectObject(cv.dc, old);
         return refused && DeleteObject(pen);
       }},
      {"a bitmap selected into two contexts",
       [] {
         Canvas a(4, 4), b(4, 4);
         return SelectObject(b.dc, a.bmp) == nullptr;
       }},
      {"a deleted region as the clip",
       [] {
         Canvas cv(4, 4);
         HRGN r = CreateRectRgn(0, 0, 2, 2);
         DeleteObject(r);
         return SelectClipRgn(cv.dc, r) == RGN_ERROR && CombineRgn(r, r, r, RGN_OR) == RGN_ERROR;
       }},
  };
}

TEST(Handles, MisuseIsRefused) {
  for (const Misuse& m : MisuseCases()) {
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(m.refused());
  }
}

// Contexts on several threads share one pen, one brush and one font: selected, used and
// put back many times, the hold counts come back to nothing, so the objects can be deleted.
TEST(Handles, ObjectsSharedAcrossThreads) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Liberation Sans");
  // Also filled with by every thread while another keeps trying to delete it: each fill
  // draws or is refused, and the delete succeeds exactly once.
  HBRUSH contested = CreateSolidBrush(RGB(9, 9, 9));
  constexpr int kThreads = 4, kRounds = 200;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      Canvas cv(16, 16);
      for (int i = 0; i < kRounds; ++i) {
        HGDIOBJ op = SelectObject(cv.dc, pen), ob = SelectObject(cv.dc, brush), of = SelectObject(cv.dc, font);
        if (!op || !ob || !of) ++wrong;
        if (!Rectangle(cv.dc, 2, 2, 10, 10)) ++wrong;
        RECT rc{12, 12, 14, 14};
        if (!FillRect(cv.dc, &rc, brush)) ++wrong;
        RECT corner{0, 14, 2, 16};
        FillRect(cv.dc, &corner, contested);
        SelectObject(cv.dc, op);
        SelectObject(cv.dc, ob);
        SelectObject(cv.dc, of);
      }
      if (cv.At(5, 5) != RGB(0, 128, 0) || cv.At(2, 2) != RGB(0, 0, 0) || cv.At(13, 13) != RGB(0, 128, 0)) ++wrong;
    });
  std::atomic<bool> done{false};
  std::atomic<int> deleted{0};
  std::thread deleter([&] {
    // one more try after the fills have all ended, so the delete cannot miss its chance
    for (;;) {
      bool last = done;
      if (DeleteObject(contested)) ++deleted;
      if (last) break;
      std::this_thread::yield();
    }
  });
  for (auto& th : threads) th.join();
  done = true;
  deleter.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(deleted.load(), 1);
  EXPECT_FALSE(DeleteObject(contested));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
}

// A brush deleted on one thread while others fill with it: every fill either draws or is
// refused, and the brush goes exactly once.
TEST(Handles, DeleteRacingUse) {
  HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
  std::atomic<int> deleted{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> users;
  for (int t = 0; t < 3; ++t)
    users.emplace_back([&] {
      Canvas cv(8, 8);
      while (!go) std::this_thread::yield();
      RECT rc{0, 0, 8, 8};
      for (int i = 0; i < 500; ++i) FillRect(cv.dc, &rc, brush);
    });
  std::thread deleter([&] {
    go = true;
    for (int i = 0; i < 2000; ++i)
      if (DeleteObject(brush)) ++deleted;
  });
  for (auto& th : users) th.join();
  deleter.join();
  if (deleted == 0) deleted += DeleteObject(brush) ? 1 : 0;
  EXPECT_EQ(deleted.load(), 1);
  EXPECT_FALSE(DeleteObject(brush));
}

// The table of live handles against a plain set, through thousands of entries and removals
// in shuffled order (the table grows and closes the gaps removals leave): every live address
// is found with its kind, every removed one is refused, and the count agrees.
TEST(Handles, TableAgreesWithASet) {
  static std::atomic<int> counters[3000];
  auto busyOf = [](void* p) -> std::atomic<int>& { return *static_cast<std::atomic<int>*>(p); };
  const std::size_t before = plat::gdi::LiveHandleCount();
  std::vector<int> order(3000);
  for (int i = 0; i < 3000; ++i) order[std::size_t(i)] = i;
  std::mt19937 random(46);
  std::shuffle(order.begin(), order.end(), random);
  std::set<int> live;
  auto kindOf = [](int i) { return i % 3 ? plat::gdi::HandleKind::Object : plat::gdi::HandleKind::Dc; };
  auto check = [&](int i) {
    SCOPED_TRACE(i);
    void* h = &counters[i];
    const bool isLive = live.count(i) != 0;
    void* got = plat::gdi::BorrowHandle(h, kindOf(i), busyOf);
    EXPECT_EQ(got, isLive ? h : nullptr);
    if (got) counters[i].fetch_sub(1);
    const auto other = kindOf(i) == plat::gdi::HandleKind::Dc ? plat::gdi::HandleKind::Object : plat::gdi::HandleKind::Dc;
    EXPECT_EQ(plat::gdi::BorrowHandle(h, other, busyOf), nullptr);
  };
  for (int round = 0; round < 3; ++round) {
    for (int i : order) {
      plat::gdi::TrackHandle(&counters[i], kindOf(i));
      live.insert(i);
    }
    std::shuffle(order.begin(), order.end(), random);
    // take out two in three, checking the neighbours in the order as it goes
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (k % 3 == 2) continue;
      EXPECT_TRUE(plat::gdi::ForgetHandle(&counters[order[k]], &counters[order[k]], nullptr));
      EXPECT_FALSE(plat::gdi::ForgetHandle(&counters[order[k]], nullptr, nullptr));
      live.erase(order[k]);
      check(order[k]);
      if (k + 1 < order.size()) check(order[k + 1]);
    }
    for (int i = 0; i < 3000; ++i) check(i);
    EXPECT_EQ(plat::gdi::LiveHandleCount(), before + live.size());
  }
  // a held handle is not taken out
  void* held = plat::gdi::BorrowHandle(&counters[order[2]], kindOf(order[2]), busyOf);
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(plat::gdi::ForgetHandle(held, &counters[order[2]], nullptr));
  counters[order[2]].fetch_sub(1);
  for (int i : std::vector<int>(live.begin(), live.end()))
    EXPECT_TRUE(plat::gdi::ForgetHandle(&counters[i], &counters[i], nullptr));
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
}

}  // namespace
