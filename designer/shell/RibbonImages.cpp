/*
 * Cuts square pictures out of horizontal strips held as resources and joins a small and a large
 * one into an icon. A layout row goes through RowImage, which picks pair and index by the row's
 * kind, then Image, Cut and Strip, where the decoded strips are cached. A number or index that
 * leads to no picture ends in a null icon, not an error.
 */
#include "designer/shell/RibbonImages.h"

#include <QPixmap>

#include <algorithm>
#include <iterator>

namespace designer {
namespace {

struct ImagePair {
  int small, large;
};
// The large strip is not always the next number: 440 goes with 442. A pair missing here yields no
// icon, even when its strips exist.
constexpr ImagePair kImagePairs[] = {
    {416, 417}, {418, 419}, {420, 421}, {422, 423}, {424, 425}, {426, 427}, {428, 429},
    {430, 431}, {432, 433}, {436, 437}, {438, 439}, {440, 442}, {443, 443}, {474, 475},
    {478, 479}, {482, 483}, {484, 485}, {486, 487}, {32843, 32844},
};

struct PanePictureRow {
  int pane, picture;
};
constexpr PanePictureRow kPanePictures[] = {{133, 601}, {134, 603}, {150, 605}};

}  // namespace

const QPixmap& RibbonPictures::Strip(int resource) {
  auto it = strips_.find(resource);
  if (it == strips_.end()) {
    ++decodes_;
    // A strip that failed to decode is stored as a null pixmap as well, so it is not tried again.
    // References into a std::map survive later insertions, so the returned one stays good while
    // the object lives.
    it = strips_.emplace(resource, QPixmap(QStringLiteral(":/ribbon/ribbon%1.xpm").arg(resource))).first;
  }
  return it->second;
}

QPixmap RibbonPictures::Cut(int resource, int index, int size) {
  const QPixmap& strip = Strip(resource);
  // Index 2 at size 16 needs a strip at least 48 wide; it is then cut from x = 32.
  if (strip.isNull() || index < 0 || (index + 1) * size > strip.width() || strip.height() < size) return {};
  return strip.copy(index * size, 0, size, size);
}

QIcon RibbonPictures::Image(int pair, int index) {
  const auto* p = std::find_if(std::begin(kImagePairs), std::end(kImagePairs), [pair](const ImagePair& q) { return q.small == pair; });
  if (p == std::end(kImagePairs)) return {};
  QIcon icon;
  const QPixmap small = Cut(p->small, index, 16);
  // The small picture decides: without it the icon is null and the large strip is not looked at.
  if (small.isNull()) return {};
  icon.addPixmap(small);
  // a pair whose two numbers are one has small pictures only
  if (p->large != p->small)
    if (const QPixmap large = Cut(p->large, index, 32); !large.isNull()) icon.addPixmap(large);
  return icon;
}

QIcon RibbonPictures::RowImage(const ui::RibbonRow& row) {
  switch (row.kind) {
    case ui::RibbonKind::Button:
      // Pair 0 marks a button without a picture, such as the look choices in the layout.
      return row.pair ? Image(row.pair, row.index) : QIcon();
    case ui::RibbonKind::Panel:
    case ui::RibbonKind::TabButton:
      return Image(kPanelImages, row.index);
    case ui::RibbonKind::MainButton:
      return Image(kMainImages, row.index);
    default:
      return {};
  }
}

// The cache dies with this temporary, so every call decodes anew; callers with many icons do
// better to keep one RibbonPictures.
QIcon RibbonImage(int pair, int index) { return RibbonPictures().Image(pair, index); }
QIcon RibbonRowImage(const ui::RibbonRow& row) { return RibbonPictures().RowImage(row); }

QIcon PaneImage(int pane) {
  const auto* p = std::find_if(std::begin(kPanePictures), std::end(kPanePictures), [pane](const PanePictureRow& q) { return q.pane == pane; });
  if (p == std::end(kPanePictures)) return {};
  const QPixmap picture(QStringLiteral(":/ribbon/pane%1.xpm").arg(p->picture));
  return picture.isNull() ? QIcon() : QIcon(picture);
}

}  // namespace designer
