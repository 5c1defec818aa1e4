// The ribbon's and the panes' pictures, drawn for this program and kept as resources: per
// image pair a strip of 16 x 16 pictures and one of 32 x 32 (the pair is named by its
// small strip's number), and one 16 x 16 picture per docked pane.
#pragma once
#include <QIcon>
#include <QPixmap>

#include <map>

#include "ui/ribbon/RibbonRow.h"

namespace designer {

// The strip of the panel icons and of the buttons beside the tabs; the application menu's
// bottom buttons take theirs from the main category's strip.
inline constexpr int kPanelImages = 443;
inline constexpr int kMainImages = 440;

// The pictures cut from the strips, each strip decoded once while the object lives.
class RibbonPictures {
 public:
  // The picture at `index` of the pair, small and large; a null icon when the pair has no
  // picture there.
  QIcon Image(int pair, int index);
  // The icon of a layout row (buttons by their pair, the tab row and the panels by the panel
  // strip, the application menu's bottom buttons by the main strip); null when it has none.
  QIcon RowImage(const ui::RibbonRow& row);
  // How many strips were decoded so far.
  int Decodes() const { return decodes_; }

 private:
  const QPixmap& Strip(int resource);
  QPixmap Cut(int resource, int index, int size);

  std::map<int, QPixmap> strips_;  // by resource number; null when it did not decode
  int decodes_ = 0;
};

// One picture or row icon alone (its strips decoded for it).
QIcon RibbonImage(int pair, int index);
QIcon RibbonRowImage(const ui::RibbonRow& row);
// The pane's picture (database 133, field list 134, field status 150); null for another.
QIcon PaneImage(int pane);

}  // namespace designer
