// The field list pane: one item per field of the active label, the last field of the list
// first and numbered 1 ("%d: %s", padded to line up up to 99), with an info tip naming the
// field's type, printing and lock. Choosing an item selects its field; Delete cuts.
#pragma once
#include <QWidget>

#include <functional>
#include <string>

class CField;
class CLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace designer {

class CFieldListView : public QWidget {
 public:
  struct Hooks {
    std::function<bool()> editLocked;
    // The main window is minimised or busy: the tree is not rebuilt.
    std::function<bool()> busy;
    // A field was selected through the pane (the view redraws, the status pane follows).
    std::function<void(CField* field)> fieldSelected;
    std::function<void()> cut;
    std::function<std::u16string(int number)> text;
    // The six format characters of the set-up data.
    std::function<std::u16string()> formatCharacters;
  };
  explicit CFieldListView(Hooks hooks, QWidget* parent = nullptr);

  // The tree again for the label (null: empty).
  void UpdateFieldTree(CLabel* label);
  // The items of the label's selected fields marked, the current one scrolled into view; the
  // tree is built again when it shows another label or other fields.
  void FollowSelection(CLabel* label);
  // One item's text again; false when the field has no item.
  bool UpdateFieldItem(CField* field);
  // The field's item and its position from 1 (null and -1 when none).
  QTreeWidgetItem* FindFieldItem(CField* field, int* position = nullptr) const;
  // An item's text: position and name, the name left out when it starts with "@" or a
  // format character.
  static QString ItemText(int position, const std::u16string& name, const std::u16string& formatCharacters);
  QTreeWidget* Tree() const { return tree_; }
  CLabel* Label() const { return label_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Chosen(QTreeWidgetItem* item, bool doubleClick);
  QString InfoTip(CField* field) const;

  Hooks hooks_;
  QTreeWidget* tree_;
  CLabel* label_ = nullptr;
  int suppress_ = 0;
};

}  // namespace designer
