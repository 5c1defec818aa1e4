// The field list's composite pictures: 72 x 14 pixels on white, four 14 x 14 icons at x = 0,
// 18, 36 and 54: the field's kind (by its field-list picture number), where its data comes
// from, whether it is locked and whether it prints. Drawn here, made once each.
#pragma once
#include <QIcon>
#include <QImage>

class CField;

namespace designer::fieldicons {

inline constexpr int kIconSize = 14;
inline constexpr int kCompositeWidth = 72;
inline constexpr int kIconX[4] = {0, 18, 36, 54};

// Source kinds in the list's order: fixed, operator, other fields, database 1, database 2.
int SourceKind(char dataSource);

// One icon: a kind by its picture number (0 to 17), and the state icons.
QImage KindIcon(int pictureNumber);
QImage SourceIcon(int sourceKind);
QImage LockIcon(bool locked);
QImage PrintIcon(bool printed);

// The four icons side by side.
QImage Composite(int pictureNumber, int sourceKind, bool locked, bool printed);
// The field's composite as the list shows it, made once for each look; printed means
// neither "Disable printing" nor "Preprinted".
QIcon CompositeFor(CField& field);

}  // namespace designer::fieldicons
