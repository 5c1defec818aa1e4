/*
 * Fills a combo box with TrueType family names and paints the entries through a delegate.
 * SetItemFont stores the choice of typeface and the row height, and the delegate asks the combo
 * for both at each use, so a change needs no new delegate. FillScalableFonts gathers the names
 * through an enumeration callback, then sorts them and replaces the list.
 */
#include "ui/widgets/FontCombo.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/WinMath.h"
#include "platform/gdi/FontList.h"

namespace ui {

namespace {

// 96 logical pixels per inch: Qt scales logical pixels to the screen.
constexpr int kLogicalDpi = 96;

// The combo is the delegate's parent and deletes it; combo_ is a pointer back, not owned.
class FontItemDelegate : public QStyledItemDelegate {
 public:
  explicit FontItemDelegate(CTTfontComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), combo_->ItemHeight());
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!index.isValid()) return;
    const QString name = index.data().toString();
    QStyleOptionViewItem o(option);
    o.text.clear();
    QStyledItemDelegate::paint(p, o, index);  // background and selection
    QFont f = combo_->font();
    if (combo_->OwnTypefaces()) {
      // A face name holds at most 31 characters, LF_FACESIZE less the terminating zero. The pixel
      // size is kept at 1 or more because Qt refuses a size of 0.
      f = QFont(name.left(31));
      f.setPixelSize(std::max(1, combo_->ItemHeight()));
    }
    p->save();
    p->setFont(f);
    p->setPen((option.state & QStyle::State_Selected) ? QColor(0x80, 0, 0) : option.palette.color(QPalette::Text));
    p->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    p->restore();
  }

 private:
  CTTfontComboBox* combo_;
};

// `user` carries the address of the caller's QStringList. The length scan stops at LF_FACESIZE in
// case the name has no terminator, and returning 1 keeps the enumeration going where 0 would end
// it.
int CollectFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM user) {
  if (type & TRUETYPE_FONTTYPE) {
    const auto* w = lf->lfFaceName;
    std::size_t n = 0;
    while (n < LF_FACESIZE && w[n]) ++n;
    reinterpret_cast<QStringList*>(user)->append(QString::fromUtf16(w, qsizetype(n)));
  }
  return 1;
}

}  // namespace

CTTfontComboBox::CTTfontComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new FontItemDelegate(this));
  SetItemFont(true);
}

void CTTfontComboBox::SetItemFont(bool ownTypefaces, const QFont* font) {
  ownTypefaces_ = ownTypefaces;
  if (ownTypefaces) {
    // 15 points are 15 * 96 / 72 = 20 logical pixels.
    itemHeight_ = plat::MulDiv(15, kLogicalDpi, 72);
  } else {
    if (font) {
      listFont_ = *font;
    } else {
      listFont_ = QFont(QStringLiteral("Tahoma"));
      listFont_.setPixelSize(plat::MulDiv(8, kLogicalDpi, 72));
    }
    // The delegate draws with the combo's own font in this mode, so this call is what brings the
    // list font to the entries.
    setFont(listFont_);
    itemHeight_ = QFontMetrics(QFont()).height();
  }
  update();
}

void CTTfontComboBox::FillScalableFonts() {
  QStringList names;
  EnumFontFamiliesExW(nullptr, nullptr, CollectFamily, reinterpret_cast<LPARAM>(&names), 0);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    // The views point into the strings without copying, which works because QChar and char16_t are
    // both 16 bits wide.
    return plat::LstrCmp(std::u16string_view(reinterpret_cast<const char16_t*>(a.constData()), std::size_t(a.size())),
                         std::u16string_view(reinterpret_cast<const char16_t*>(b.constData()), std::size_t(b.size()))) < 0;
  });
  // The first of equal names is kept, so the sorted order survives.
  names.removeDuplicates();
  // Clearing first makes a second call replace the names instead of adding to them; the earlier
  // selection is lost.
  clear();
  addItems(names);
}

}  // namespace ui
