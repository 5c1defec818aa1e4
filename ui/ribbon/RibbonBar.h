// A small ribbon on tabs and tool buttons, built once from a static layout table: an
// application button with its menu (sub-menus, a recent-file list, bottom buttons), one tab
// per category with its panels of buttons and check boxes, split buttons with drop-downs,
// and buttons at the right end of the tab row. Every element shows the owner's action of
// its command (one action per command, shared by every element that carries it); the
// element only gives it texts: label N, key tip N + 1, tooltip N + 2, description N + 3,
// reloaded by `UpdateTexts`. Pressing Alt shows the key tips; typing one runs its element.
#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "ui/ribbon/RibbonRow.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace ui {

class RibbonBar : public QWidget {
 public:
  using TextOf = std::function<QString(int number)>;
  using ActionOf = std::function<QAction*(int command)>;

  struct AppButton {
    int text = 0, text2 = 0, toolTip = 0;  // the label, its key tip, and the tooltip
  };

  RibbonBar(std::span<const RibbonRow> rows, AppButton app, ActionOf actionOf, TextOf textOf,
            QWidget* parent = nullptr);
  ~RibbonBar() override;

  // Reloads every text from its number; `smallerMenuFont` takes 4 from the menu font's
  // height kept at the build (languages whose script needs it), else restores it.
  void UpdateTexts(bool smallerMenuFont = false);
  // The recent-file list of the application menu (one list, whatever the refreshes).
  void SetRecentFiles(const QStringList& files, std::function<void(const QString&)> open);
  // Opens the drop-down of the element of the command (later, from the event loop).
  void OpenDropDown(int command);
  void ShowKeyTips(bool on);
  bool KeyTipsShown() const;

  // The quick access toolbar: commands shown above the ribbon (in the tab row) or below it,
  // and the context menu of the ribbon's elements with its texts by number.
  struct QuickAccessTexts {
    int add = 0, customise = 0, customiseToolTip = 0, minimise = 0, above = 0, below = 0, remove = 0;
  };
  void SetQuickAccessTexts(QuickAccessTexts texts, std::function<void()> customise);
  std::vector<int> QuickAccessCommands() const;
  void SetQuickAccessCommands(const std::vector<int>& commands);
  bool QuickAccessBelow() const;
  void SetQuickAccessBelow(bool below);
  bool Minimised() const;
  void SetMinimised(bool minimised);
  // Told whenever the toolbar, its place or the minimised state change.
  void SetLayoutChanged(std::function<void()> changed);
  // The context menu of an element of the command (0: the ribbon elsewhere); the caller
  // owns it.
  QMenu* ContextMenu(int command);

  // What the build made, for the owner and the tests: kind, command, text number, texts and
  // sub-items, in table order; the application menu first (kind Button, command 0).
  struct Element {
    RibbonKind kind = RibbonKind::Button;
    int command = 0;
    int text = 0;
    QString label, keyTip, toolTip, description;
    std::vector<Element> children;
  };
  std::vector<Element> Elements() const;
  QTabWidget* Categories() const;
  QMenu* ApplicationMenu() const;
  QMenu* RecentFileMenu() const;
  // The first element widget of the command (a tool button or check box), or null.
  QWidget* ElementWidget(int command) const;
  int MenuFontPointSize() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 public:
  struct Node;

 private:
  void RebuildQuickAccess();
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace ui
