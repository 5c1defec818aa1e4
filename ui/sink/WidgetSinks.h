// List sinks over Qt widgets: a caller registers its list, combo box or tree widget and
// hands the handle to a module that fills it (in place of a window handle). The handle
// dies with the widget. Tree items are named by handles of their own; an item's image
// number is kept in its data under kTreeImageRole.
#pragma once
#include <Qt>

#include "platform/ui/ListSink.h"

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

// List and combo entries carry their item data text under Qt::UserRole.
inline constexpr int kTreeImageRole = Qt::UserRole + 2;

plat::ListSinkHandle RegisterListWidget(QListWidget* list);
plat::ListSinkHandle RegisterComboBox(QComboBox* combo);
plat::ListSinkHandle RegisterTreeWidget(QTreeWidget* tree);

// The handle of the tree's invisible root item, under which top-level items go.
void* TreeRootItem(plat::ListSinkHandle tree);
// The handle of an item of the tree, and the item of a handle (null when none).
void* TreeItemHandle(plat::ListSinkHandle tree, QTreeWidgetItem* item);
QTreeWidgetItem* TreeItem(plat::ListSinkHandle tree, void* item);

}  // namespace ui
