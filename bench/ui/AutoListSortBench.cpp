// 100,000 rows sorted by three ranked columns (an integer, a case-insensitive text and a
// floating-point number) through the auto list, against std::stable_sort of the same
// tuples, already parsed, in the same run. Each call turns the first column's direction, so
// no call finds its rows in order already. Prints the median ratio of alternating rounds.
#include <QApplication>
#include <cstdio>
#include <random>
#include <string_view>
#include <tuple>
#include <vector>

#include "bench/common/Interleaved.h"
#include "platform/WinMath.h"
#include "ui/list/AutoListCtrl.h"

namespace {

constexpr int kRows = 100000;

struct Row {
  long number;
  QString word;
  double real;
};

std::u16string_view View(const QString& s) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(s.constData()), std::size_t(s.size()));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::mt19937 rng(7);
  std::vector<Row> rows;
  ui::CListCtrlAuto list;
  for (int c = 0; c < 3; ++c) list.InsertColumn(c, QString("C%1").arg(c));
  static const char* kWords[] = {"alpha", "Beta", "gamma", "Delta", "epsilon", "Zeta", "eta", "Theta"};
  for (int i = 0; i < kRows; ++i) {
    Row r{long(rng() % 200), QString::fromLatin1(kWords[rng() % 8]) + QString::number(rng() % 50),
          double(rng() % 100000) / 7.0};
    list.InsertRowData({QString::number(r.number), r.word, QString::number(r.real, 'f', 4)});
    rows.push_back(r);
  }
  list.multiColumnSort = true;
  list.SetColumnFormat(0, 1);
  list.SetColumnFormat(1, 5);
  list.SetColumnFormat(2, 2);
  for (int c = 0; c < 3; ++c) list.HeaderClicked(c);  // ranks 0, 1, 2, each ascending

  int direction = 1;
  auto throughList = [&] { list.SortByColumn(0, true); };
  auto plain = [&] {
    direction = -direction;
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
      if (a.number != b.number) return (a.number < b.number) == (direction > 0);
      if (const int t = plat::LstrCmpI(View(a.word), View(b.word))) return t < 0;
      return a.real < b.real;
    });
  };
  const auto m = benchutil::MeasureInterleaved(plain, throughList, 1, 7);
  std::printf("AutoListSortBench: %d rows, 3 ranked columns: auto list %.1f ms, std::stable_sort of parsed tuples %.1f ms, ratio %.2f\n",
              kRows, m.bNanos / 1e6, m.aNanos / 1e6, m.ratio);
  return 0;
}
