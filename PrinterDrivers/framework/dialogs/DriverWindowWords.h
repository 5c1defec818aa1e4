// The host's windows as a driver sees them. A printer-function word that hands a driver a
// list, a menu, a dialog's controls or a text control of the host points to one of these interfaces, never to a
// toolkit widget, so that a host without widgets (the engine answering a remote request)
// answers the same sub-codes as the designer's pages do. The one toolkit word is the parent
// window of a driver's own page: a QWidget*.
//
// Texts are UTF-16; a driver widens its 8-bit texts with plat::AnsiToUtf16. Each interface
// carries a check word, so that a word that is none (0, an older host's widget) is refused
// by DriverWindowOf rather than called.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "PrinterDrivers/framework/PrnIO.h"

// A list of the host (a combo box, a list box, or a list kept without widgets): the entries
// of sub-codes 122, 124, 126 and 195, and the host's port list of sub-code 91.
class IDriverList {
 public:
  static constexpr std::uint32_t kCheck = 0x4C445644;
  virtual void Clear() = 0;
  // Appends an entry with its item data; its index.
  virtual int Add(std::u16string_view text, PrnWord data) = 0;
  virtual int Count() const = 0;
  // Empty text and 0 data outside 0..Count()-1.
  virtual std::u16string Text(int index) const = 0;
  virtual PrnWord Data(int index) const = 0;
  // -1 when none is selected; selecting outside the entries selects none.
  virtual int Selected() const = 0;
  virtual void Select(int index) = 0;

  const std::uint32_t check = kCheck;

 protected:
  IDriverList() = default;
  IDriverList(const IDriverList&) = default;
  IDriverList& operator=(const IDriverList&) { return *this; }
  ~IDriverList() = default;
};

// A menu of the host (the designer's "MENU_BARCODE" and "MENU_TEXT_FAKE", the label menu of
// sub-codes 158 and 160): items found by their command id, in the menu and its submenus.
class IDriverMenu {
 public:
  static constexpr std::uint32_t kCheck = 0x4D445644;
  // Every item with the id; false when none has it.
  virtual bool Enable(int id, bool enable) = 0;
  virtual bool Check(int id, bool check) = 0;
  virtual bool Remove(int id) = 0;
  virtual bool Has(int id) const = 0;
  // True when an item with the id is checked.
  virtual bool IsChecked(int id) const = 0;
  // A new item at the end of the menu itself ('&' marks its access key).
  virtual void Append(int id, std::u16string_view text) = 0;
  virtual void AppendSeparator() = 0;

  const std::uint32_t check = kCheck;

 protected:
  IDriverMenu() = default;
  IDriverMenu(const IDriverMenu&) = default;
  IDriverMenu& operator=(const IDriverMenu&) { return *this; }
  ~IDriverMenu() = default;
};

// A text control of the host: the driver parameter text, the code-page number and the
// caption of the printer set-up page (DRIVERPARAMS). A driver page that takes the host's
// place hides them while it shows.
class IDriverHostText {
 public:
  static constexpr std::uint32_t kCheck = 0x54445644;
  virtual std::u16string Text() const = 0;
  virtual void SetText(std::u16string_view text) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;

  const std::uint32_t check = kCheck;

 protected:
  IDriverHostText() = default;
  IDriverHostText(const IDriverHostText&) = default;
  IDriverHostText& operator=(const IDriverHostText&) { return *this; }
  ~IDriverHostText() = default;
};

// A dialog of the host whose controls a driver enables and checks by their ids: the
// designer's barcode page of sub-code 27 ("Human Readable" is 1601).
class IDriverControls {
 public:
  static constexpr std::uint32_t kCheck = 0x43445644;
  // The control with the id; false when the dialog has none.
  virtual bool Enable(int id, bool enable) = 0;
  virtual bool Check(int id, bool check) = 0;

  const std::uint32_t check = kCheck;

 protected:
  IDriverControls() = default;
  IDriverControls(const IDriverControls&) = default;
  IDriverControls& operator=(const IDriverControls&) { return *this; }
  ~IDriverControls() = default;
};

// A window of the host that takes a menu command as if the user had chosen it, once the
// printer function that posts it has returned: the designer's barcode page, whose bar-width
// command a driver chooses when it greys the width that was chosen.
class IDriverCommands {
 public:
  static constexpr std::uint32_t kCheck = 0x50445644;
  virtual void Post(int command) = 0;

  const std::uint32_t check = kCheck;

 protected:
  IDriverCommands() = default;
  IDriverCommands(const IDriverCommands&) = default;
  IDriverCommands& operator=(const IDriverCommands&) { return *this; }
  ~IDriverCommands() = default;
};

// The interface a word points to, or null for 0 and for a word that is not one.
template <class Interface>
Interface* DriverWindowOf(PrnWord word) {
  auto* p = reinterpret_cast<Interface*>(word);
  return p && p->check == Interface::kCheck ? p : nullptr;
}

template <class Interface>
PrnWord DriverWindowWord(Interface* window) {
  return reinterpret_cast<PrnWord>(window);
}
