// The host windows of DriverWindowWords.h over Qt widgets, for hosts with a screen (the
// designer's pages) and for the drivers' own pages: a host keeps the adapter alive as long
// as a driver may use its word, and passes DriverWindowWord(&adapter).
#pragma once
#include <QPointer>
#include <QString>

#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"

class QComboBox;
class QListWidget;
class QMenu;
class QWidget;

// A combo box or a list box; an adapter whose widget is gone is an empty list.
class QtDriverList final : public IDriverList {
 public:
  explicit QtDriverList(QComboBox* combo);
  explicit QtDriverList(QListWidget* list);
  void Clear() override;
  int Add(std::u16string_view text, PrnWord data) override;
  int Count() const override;
  std::u16string Text(int index) const override;
  PrnWord Data(int index) const override;
  int Selected() const override;
  void Select(int index) override;

 private:
  QPointer<QComboBox> combo_;
  QPointer<QListWidget> list_;
};

// A menu whose items are actions named by their numeric command id (the object name);
// items the driver appends are named so too.
class QtDriverMenu final : public IDriverMenu {
 public:
  explicit QtDriverMenu(QMenu* menu);
  bool Enable(int id, bool enable) override;
  bool Check(int id, bool check) override;
  bool Remove(int id) override;
  bool Has(int id) const override;
  bool IsChecked(int id) const override;
  void Append(int id, std::u16string_view text) override;
  void AppendSeparator() override;

 private:
  QPointer<QMenu> menu_;
};

// A dialog whose controls carry a name made of their id: the number itself, as the drivers'
// own dialogs name them, or the host's own naming.
class QtDriverControls final : public IDriverControls {
 public:
  using Naming = QString (*)(int id);
  explicit QtDriverControls(QWidget* dialog, Naming naming = nullptr);
  bool Enable(int id, bool enable) override;
  bool Check(int id, bool check) override;

 private:
  QString Name(int id) const;
  QPointer<QWidget> dialog_;
  Naming naming_;
};

// An edit, an editable combo box, a label or a button.
class QtHostText final : public IDriverHostText {
 public:
  explicit QtHostText(QWidget* widget);
  std::u16string Text() const override;
  void SetText(std::u16string_view text) override;
  bool IsVisible() const override;
  void SetVisible(bool visible) override;

 private:
  QPointer<QWidget> widget_;
};
