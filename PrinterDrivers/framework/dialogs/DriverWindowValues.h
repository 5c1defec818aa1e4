// The host windows of DriverWindowWords.h kept without widgets: for hosts that have none
// (the engine's remote requests) and for tests, which read back what a driver did.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"

class DriverListValues final : public IDriverList {
 public:
  struct Entry {
    std::u16string text;
    PrnWord data = 0;
    bool operator==(const Entry&) const = default;
  };
  void Clear() override {
    entries.clear();
    selected = -1;
  }
  int Add(std::u16string_view text, PrnWord data) override {
    entries.push_back({std::u16string(text), data});
    return int(entries.size()) - 1;
  }
  int Count() const override { return int(entries.size()); }
  std::u16string Text(int index) const override { return In(index) ? entries[std::size_t(index)].text : u""; }
  PrnWord Data(int index) const override { return In(index) ? entries[std::size_t(index)].data : 0; }
  int Selected() const override { return selected; }
  void Select(int index) override { selected = In(index) ? index : -1; }

  std::vector<Entry> entries;
  int selected = -1;

 private:
  bool In(int index) const { return index >= 0 && index < Count(); }
};

class DriverMenuValues final : public IDriverMenu {
 public:
  struct Item {
    int id = 0;  // 0 for a separator
    std::u16string text;
    bool enabled = true, checked = false, separator = false;
    std::shared_ptr<DriverMenuValues> submenu;
  };
  bool Enable(int id, bool enable) override {
    return Each(id, [enable](Item& i) { i.enabled = enable; });
  }
  bool Check(int id, bool check) override {
    return Each(id, [check](Item& i) { i.checked = check; });
  }
  bool Remove(int id) override {
    bool found = false;
    for (Item& i : items)
      if (i.submenu) found |= i.submenu->Remove(id);
    const auto before = items.size();
    std::erase_if(items, [id](const Item& i) { return !i.separator && i.id == id; });
    return found || items.size() != before;
  }
  bool Has(int id) const override {
    for (const Item& i : items)
      if ((!i.separator && i.id == id) || (i.submenu && i.submenu->Has(id))) return true;
    return false;
  }
  bool IsChecked(int id) const override {
    for (const Item& i : items)
      if ((!i.separator && i.id == id && i.checked) || (i.submenu && i.submenu->IsChecked(id))) return true;
    return false;
  }
  void Append(int id, std::u16string_view text) override {
    Item item;
    item.id = id;
    item.text = text;
    items.push_back(std::move(item));
  }
  void AppendSeparator() override {
    Item item;
    item.separator = true;
    items.push_back(std::move(item));
  }

  // The first item with the id, in the menu and its submenus, or null.
  const Item* Find(int id) const {
    for (const Item& i : items) {
      if (!i.separator && i.id == id) return &i;
      if (i.submenu)
        if (const Item* inner = i.submenu->Find(id)) return inner;
    }
    return nullptr;
  }

  std::vector<Item> items;

 private:
  template <class Change>
  bool Each(int id, const Change& change) {
    bool found = false;
    for (Item& i : items) {
      if (!i.separator && i.id == id) {
        change(i);
        found = true;
      }
      if (i.submenu) found |= i.submenu->Each(id, change);
    }
    return found;
  }
};

class DriverControlValues final : public IDriverControls {
 public:
  struct Control {
    bool enabled = true, checked = false;
  };
  bool Enable(int id, bool enable) override { return Change(id, [enable](Control& c) { c.enabled = enable; }); }
  bool Check(int id, bool check) override { return Change(id, [check](Control& c) { c.checked = check; }); }

  std::map<int, Control> controls;

 private:
  template <class F>
  bool Change(int id, const F& f) {
    auto c = controls.find(id);
    if (c == controls.end()) return false;
    f(c->second);
    return true;
  }
};

class DriverHostTextValue final : public IDriverHostText {
 public:
  DriverHostTextValue() = default;
  explicit DriverHostTextValue(std::u16string initial) : text(std::move(initial)) {}
  std::u16string Text() const override { return text; }
  void SetText(std::u16string_view t) override { text = t; }
  bool IsVisible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }

  std::u16string text;
  bool visible = true;
};
