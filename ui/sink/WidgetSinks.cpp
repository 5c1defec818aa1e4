#include "ui/sink/WidgetSinks.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>
#include <memory>

#include "platform/WinMath.h"

namespace ui {

namespace {

constexpr int kItemIdRole = Qt::UserRole + 1;
constexpr std::uintptr_t kRootId = 1;

QString ToQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

std::u16string_view WidgetSinksView(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

class ListSink : public plat::IListSink {
 public:
  explicit ListSink(QListWidget* w) : widget_(w) {}
  Kind GetKind() const override { return Kind::ListBox; }
  int AddString(std::u16string_view text, std::u16string_view itemData) override {
    if (!widget_) return -1;
    auto* item = new QListWidgetItem(ToQ(text), widget_);
    if (!itemData.empty()) item->setData(Qt::UserRole, ToQ(itemData));
    return widget_->row(item);
  }
  void* InsertItem(void*, std::u16string_view, int) override { return nullptr; }

 private:
  QPointer<QListWidget> widget_;
};

class ComboSink : public plat::IListSink {
 public:
  explicit ComboSink(QComboBox* w) : widget_(w) {}
  Kind GetKind() const override { return Kind::ComboBox; }
  int AddString(std::u16string_view text, std::u16string_view itemData) override {
    if (!widget_) return -1;
    widget_->addItem(ToQ(text), itemData.empty() ? QVariant() : QVariant(ToQ(itemData)));
    return widget_->count() - 1;
  }
  void* InsertItem(void*, std::u16string_view, int) override { return nullptr; }

 private:
  QPointer<QComboBox> widget_;
};

class TreeSink : public plat::IListSink {
 public:
  explicit TreeSink(QTreeWidget* w) : widget_(w) {}
  Kind GetKind() const override { return Kind::Tree; }
  int AddString(std::u16string_view, std::u16string_view) override { return -1; }

  void* InsertItem(void* parent, std::u16string_view text, int image) override {
    QTreeWidgetItem* p = Item(parent);
    if (!p) return nullptr;
    // Sorted among its siblings as the tree control sorts: by text without regard to case.
    int at = 0;
    while (at < p->childCount() && plat::LstrCmpI(WidgetSinksView(p->child(at)->text(0)), text) <= 0) ++at;
    auto* item = new QTreeWidgetItem();
    item->setText(0, ToQ(text));
    item->setData(0, kTreeImageRole, image);
    const std::uintptr_t id = ++lastId_;
    item->setData(0, kItemIdRole, QVariant::fromValue<qulonglong>(id));
    p->insertChild(at, item);
    return reinterpret_cast<void*>(id);
  }

  // Found by walking the tree: a handle never stands for an item that is gone.
  QTreeWidgetItem* Item(void* handle) const {
    if (!widget_) return nullptr;
    const auto id = reinterpret_cast<std::uintptr_t>(handle);
    if (id == kRootId) return widget_->invisibleRootItem();
    if (id == 0) return nullptr;
    return Find(widget_->invisibleRootItem(), id);
  }

  void* Handle(QTreeWidgetItem* item) {
    if (!widget_ || !item) return nullptr;
    if (item == widget_->invisibleRootItem()) return reinterpret_cast<void*>(kRootId);
    QVariant id = item->data(0, kItemIdRole);
    if (!id.isValid()) {
      id = QVariant::fromValue<qulonglong>(++lastId_);
      item->setData(0, kItemIdRole, id);
    }
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id.toULongLong()));
  }

 private:
  static QTreeWidgetItem* Find(QTreeWidgetItem* under, std::uintptr_t id) {
    for (int i = 0; i < under->childCount(); ++i) {
      QTreeWidgetItem* c = under->child(i);
      if (c->data(0, kItemIdRole).toULongLong() == id) return c;
      if (QTreeWidgetItem* found = Find(c, id)) return found;
    }
    return nullptr;
  }

  QPointer<QTreeWidget> widget_;
  std::uintptr_t lastId_ = kRootId;
};

plat::ListSinkHandle Register(QObject* widget, std::shared_ptr<plat::IListSink> sink) {
  if (!widget) return nullptr;
  plat::ListSinkHandle h = plat::RegisterListSink(std::move(sink));
  QObject::connect(widget, &QObject::destroyed, widget, [h] { plat::UnregisterListSink(h); });
  return h;
}

std::shared_ptr<TreeSink> Tree(plat::ListSinkHandle tree) {
  return std::dynamic_pointer_cast<TreeSink>(plat::FindListSink(tree));
}

}  // namespace

plat::ListSinkHandle RegisterListWidget(QListWidget* list) { return Register(list, std::make_shared<ListSink>(list)); }

plat::ListSinkHandle RegisterComboBox(QComboBox* combo) { return Register(combo, std::make_shared<ComboSink>(combo)); }

plat::ListSinkHandle RegisterTreeWidget(QTreeWidget* tree) {
  return Register(tree, std::make_shared<TreeSink>(tree));
}

void* TreeRootItem(plat::ListSinkHandle tree) { return Tree(tree) ? reinterpret_cast<void*>(kRootId) : nullptr; }

void* TreeItemHandle(plat::ListSinkHandle tree, QTreeWidgetItem* item) {
  auto t = Tree(tree);
  return t ? t->Handle(item) : nullptr;
}

QTreeWidgetItem* TreeItem(plat::ListSinkHandle tree, void* item) {
  auto t = Tree(tree);
  return t ? t->Item(item) : nullptr;
}

}  // namespace ui
