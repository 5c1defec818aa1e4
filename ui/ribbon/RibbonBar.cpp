/*
 * Builds a ribbon from a flat table of rows and keeps a tree of nodes beside the widgets. The
 * constructor reads the rows once, in order: buttons before the first category go to the
 * application menu, later ones to the panels of the current tab. UpdateTexts then fetches the
 * texts and can be called again, since the nodes keep their text numbers. Buttons, check boxes and
 * menu entries take their QAction from actionOf, and state and texts reach them through it.
 * Lookups and key tips work from the nodes, the context menu from the ribbonCommand property.
 */
#include "ui/ribbon/RibbonBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/ribbon/PanelStrip.h"

namespace ui {

// One element of the ribbon, holding its sub-items by value. The pointers do not own: widgets and
// menus belong to their Qt parents, and actions come from actionOf.
struct RibbonBar::Node {
  RibbonKind kind = RibbonKind::Button;
  int command = 0;
  int text = 0;
  QAction* action = nullptr;   // buttons and check boxes
  QWidget* widget = nullptr;   // tool button, check box, panel title, category page
  QMenu* menu = nullptr;       // the drop-down of an element with sub-items, or its sub-menu
  QString label, keyTip, toolTip, description;
  std::vector<Node> children;
};

namespace {
// Declared ahead of its definition because Impl initialises appRoot with it. The default arguments
// stand here and must not be repeated below.
RibbonBar::Node MakeNode(RibbonKind kind, int command, int text, QWidget* widget = nullptr, QMenu* menu = nullptr);
}

struct RibbonBar::Impl {
  std::span<const RibbonRow> rows;
  AppButton app;
  ActionOf actionOf;
  TextOf textOf;
  QTabWidget* tabs = nullptr;
  QToolButton* appButton = nullptr;
  QMenu* appMenu = nullptr;
  QMenu* recentMenu = nullptr;
  int recentText = 0;
  QWidget* tabRow = nullptr;
  Node appRoot = MakeNode(RibbonKind::Button, 0, 0);
  std::vector<Node> categories;  // and, last, the tab-row buttons as kind TabButton
  std::vector<Node> tabButtons;
  // The size found at construction; UpdateTexts reckons from it, so repeated calls do not shrink
  // the font further.
  int menuFontSize = 0;
  // The labels now on show; an empty list means that key tips are off.
  std::vector<QLabel*> tips;
  std::function<void(const QString&)> openRecent;
  // True from a press of Alt until another key is pressed or Alt is released.
  bool altAlone = false;
  QuickAccessTexts qaTexts;
  std::function<void()> customise;
  std::function<void()> layoutChanged;
  // Commands in toolbar order, without duplicates, each of which had an action when the list was
  // set.
  std::vector<int> quickAccess;
  bool below = false;
  bool minimised = false;
  QWidget* quickRow = nullptr;
};

namespace {

RibbonBar::Node MakeNode(RibbonKind kind, int command, int text, QWidget* widget, QMenu* menu) {
  RibbonBar::Node n;
  n.kind = kind;
  n.command = command;
  n.text = text;
  n.widget = widget;
  n.menu = menu;
  return n;
}

struct Texts {
  QString label, keyTip, toolTip, description;
};

// An element has four text numbers in a row: 100 gives its label, 101 the key tip, 102 the tool
// tip and 103 the description. Zero or less means no texts, and textOf is not asked.
Texts TextsOf(const RibbonBar::TextOf& textOf, int n) {
  if (n <= 0) return {};
  return {textOf(n), textOf(n + 1), textOf(n + 2), textOf(n + 3)};
}

// A panel button's caption over two lines, broken at the space that makes the longer line
// shortest, as a desktop ribbon shows its large buttons: the button is about half as wide
// and shows its caption whole where a one-line caption would be cut short.
QString TwoLines(const QString& label, const QFontMetrics& metrics) {
  QString best = label;
  int widest = metrics.horizontalAdvance(label);
  // Counting characters as width, "Save all open files" is 19 wide; its three breaks give 14, 10
  // and 13, so "Save all" over "open files" wins. A label without a space stays on one line, and
  // of equal breaks the first is kept.
  for (qsizetype at = label.indexOf(' '); at >= 0; at = label.indexOf(' ', at + 1)) {
    const QString first = label.left(at), second = label.mid(at + 1);
    const int w = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
    if (w < widest) {
      widest = w;
      best = first + QLatin1Char('\n') + second;
    }
  }
  return best;
}

// QMenu does not show the tool tips of its actions unless told to, so every menu here is made
// through this function.
QMenu* NewMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setToolTipsVisible(true);
  return menu;
}

}  // namespace

RibbonBar::RibbonBar(std::span<const RibbonRow> rows, AppButton app, ActionOf actionOf, TextOf textOf, QWidget* parent)
    : QWidget(parent), d_(std::make_unique<Impl>()) {
  d_->rows = rows;
  d_->app = app;
  d_->actionOf = std::move(actionOf);
  d_->textOf = std::move(textOf);
  d_->menuFontSize = QApplication::font("QMenu").pointSize();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  d_->tabs = new QTabWidget(this);
  d_->tabs->setObjectName("ribbonCategories");
  d_->tabs->setDocumentMode(true);
  layout->addWidget(d_->tabs);

  d_->appButton = new QToolButton(d_->tabs);
  d_->appButton->setObjectName("ribbonAppButton");
  d_->appButton->setPopupMode(QToolButton::InstantPopup);
  d_->appButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  d_->appMenu = NewMenu(d_->appButton);
  d_->appButton->setMenu(d_->appMenu);
  d_->tabs->setCornerWidget(d_->appButton, Qt::TopLeftCorner);

  d_->tabRow = new QWidget(d_->tabs);
  auto* rowLayout = new QHBoxLayout(d_->tabRow);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  d_->tabs->setCornerWidget(d_->tabRow, Qt::TopRightCorner);
  // First in the tab row, the same place to which SetQuickAccessBelow(false) brings it back.
  d_->quickRow = new QWidget(d_->tabRow);
  d_->quickRow->setObjectName("ribbonQuickAccess");
  auto* quickLayout = new QHBoxLayout(d_->quickRow);
  quickLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addWidget(d_->quickRow);

  // The sub-items that follow a row (rows whose parent is its command), into its drop-down;
  // `at` ends after the last row taken.
  std::function<void(Node&, std::size_t&)> addSubItems = [&](Node& parentNode, std::size_t& at) {
    // For commands 10, 11, 12, 13 with parents 0, 10, 11, 10, the call for 10 takes 11, the inner
    // call for 11 takes 12, and 13 then falls to 10 again. The test against 0 keeps an element
    // without a command from taking every top-level row.
    while (at < rows.size() && rows[at].parent == parentNode.command && rows[at].parent != 0) {
      const RibbonRow& r = rows[at];
      // A row of another kind is left untaken, so the constructor's main loop still sees it.
      if (r.kind != RibbonKind::Button && r.kind != RibbonKind::CheckBox) break;
      ++at;
      Node child = MakeNode(r.kind, r.command, r.text);
      child.action = d_->actionOf(r.command);
      // Made on the first sub-item only, so a null menu tells the callers that there are none.
      if (!parentNode.menu) parentNode.menu = NewMenu(this);
      if (r.kind == RibbonKind::Button && at < rows.size() && rows[at].parent == r.command) {
        child.menu = NewMenu(this);
        addSubItems(child, at);
        // An element with sub-items of its own stands in the menu as a sub-menu, and its action
        // gets no separate entry.
        parentNode.menu->addMenu(child.menu);
      } else if (child.action) {
        parentNode.menu->addAction(child.action);
      }
      parentNode.children.push_back(std::move(child));
    }
  };

  auto makeButton = [&](const RibbonRow& r, std::size_t& at, QWidget* into, QBoxLayout* box) {
    Node node = MakeNode(r.kind, r.command, r.text);
    node.action = d_->actionOf(r.command);
    // This moves `at` past the sub-items, so the main loop does not meet them as buttons of their
    // own.
    addSubItems(node, at);
    if (r.kind == RibbonKind::CheckBox) {
      auto* check = new QCheckBox(into);
      QAction* action = node.action;
      if (action) {
        // setChecked does not emit clicked, so this connection and sync cannot set each other off.
        // The box has already toggled itself when clicked arrives, so its mark is set again from
        // the action, whose state decides.
        QObject::connect(check, &QCheckBox::clicked, action, [action, check] {
          action->trigger();
          check->setChecked(action->isChecked());
        });
        auto sync = [action, check] {
          check->setEnabled(action->isEnabled());
          check->setChecked(action->isChecked());
          check->setToolTip(action->toolTip());
          check->setStatusTip(action->statusTip());
        };
        QObject::connect(action, &QAction::changed, check, sync);
        sync();
      }
      node.widget = check;
    } else {
      auto* button = new QToolButton(into);
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      button->setAutoRaise(true);
      if (node.action) button->setDefaultAction(node.action);
      if (node.menu) {
        button->setMenu(node.menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
      }
      node.widget = button;
    }
    // Read by contextMenuEvent to tell which command lies under the mouse.
    node.widget->setProperty("ribbonCommand", r.command);
    // never narrower than the caption needs
    node.widget->setSizePolicy(QSizePolicy::Minimum, node.widget->sizePolicy().verticalPolicy());
    if (box) box->addWidget(node.widget);
    return node;
  };

  QWidget* page = nullptr;
  QHBoxLayout* pageLayout = nullptr;
  QBoxLayout* panelButtons = nullptr;
  // the panel's check boxes stand in columns of up to three, as in a desktop ribbon
  QVBoxLayout* checkColumn = nullptr;
  // With seven check boxes in a row the fourth and the seventh each open a new column, giving 3, 3
  // and 1. The count starts again with each new column.
  int inColumn = 0;
  constexpr int kChecksPerColumn = 3;
  // Both point into vectors whose elements can move on push_back, so each is set again right after
  // its own vector grows, and panel is cleared when a new category starts.
  Node* category = nullptr;
  Node* panel = nullptr;
  bool bottomStarted = false;
  std::size_t at = 0;
  while (at < rows.size() && rows[at].kind != RibbonKind::End) {
    const RibbonRow& r = rows[at++];
    switch (r.kind) {
      case RibbonKind::Category: {
        page = new QWidget();
        pageLayout = new QHBoxLayout(page);
        pageLayout->setContentsMargins(2, 2, 2, 2);
        pageLayout->setSpacing(4);
        // The stretch stays last: panels are inserted just before it and so keep to the left at
        // their own widths.
        pageLayout->addStretch(1);
        // The tab and its category node are added together, so tab i is always category i.
        // UpdateTexts, ShowKeyTips and eventFilter index one by the other.
        d_->tabs->addTab(new PanelStrip(page, d_->tabs), QString());
        d_->categories.push_back(MakeNode(r.kind, 0, r.text, page));
        category = &d_->categories.back();
        panel = nullptr;
        break;
      }
      case RibbonKind::Panel: {
        if (!category) break;
        auto* frame = new QFrame(page);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(frame);
        v->setContentsMargins(2, 2, 2, 2);
        auto* buttons = new QHBoxLayout();
        // tight, so that a tab's panels fit a 1024-wide screen with their captions whole
        buttons->setSpacing(1);
        v->addLayout(buttons);
        auto* title = new QLabel(frame);
        title->setAlignment(Qt::AlignHCenter);
        v->addWidget(title);
        pageLayout->insertWidget(pageLayout->count() - 1, frame);
        panelButtons = buttons;
        checkColumn = nullptr;
        category->children.push_back(MakeNode(r.kind, 0, r.text, title));
        panel = &category->children.back();
        break;
      }
      case RibbonKind::Button:
      case RibbonKind::CheckBox: {
        // A button needs a panel to stand in: before the first category it goes to the application
        // menu, and between a category and its first panel it makes nothing.
        if (panel) {
          QBoxLayout* into = panelButtons;
          if (r.kind == RibbonKind::CheckBox) {
            if (!checkColumn || inColumn == kChecksPerColumn) {
              checkColumn = new QVBoxLayout();
              checkColumn->setSpacing(0);
              panelButtons->addLayout(checkColumn);
              inColumn = 0;
            }
            ++inColumn;
            into = checkColumn;
          } else {
            // A button ends the column, so check boxes after it start a new one to its right.
            checkColumn = nullptr;
          }
          // The title label's parent is the panel's frame, which becomes the parent of the new
          // element as well.
          panel->children.push_back(makeButton(r, at, panel->widget->parentWidget(), into));
        } else if (!category) {
          // the application menu
          Node node = MakeNode(r.kind, r.command, r.text);
          node.action = d_->actionOf(r.command);
          addSubItems(node, at);
          if (node.menu) {
            d_->appMenu->addMenu(node.menu);
          } else if (node.action) {
            d_->appMenu->addAction(node.action);
          }
          d_->appRoot.children.push_back(std::move(node));
        }
        break;
      }
      case RibbonKind::RecentFiles: {
        d_->recentText = r.text;
        d_->recentMenu = NewMenu(this);
        // For this kind of row the index is the menu's least width in pixels.
        d_->recentMenu->setMinimumWidth(r.index);
        d_->appMenu->addMenu(d_->recentMenu);
        d_->appRoot.children.push_back(MakeNode(r.kind, 0, r.text, nullptr, d_->recentMenu));
        break;
      }
      case RibbonKind::MainButton: {
        // One separator only, before the first of the main buttons.
        if (!bottomStarted) d_->appMenu->addSeparator();
        bottomStarted = true;
        Node node = MakeNode(r.kind, r.command, r.text);
        node.action = d_->actionOf(r.command);
        addSubItems(node, at);
        if (node.action) d_->appMenu->addAction(node.action);
        d_->appRoot.children.push_back(std::move(node));
        break;
      }
      case RibbonKind::TabButton: {
        Node node = makeButton(r, at, d_->tabRow, static_cast<QBoxLayout*>(d_->tabRow->layout()));
        static_cast<QToolButton*>(node.widget)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // makeButton gave the button a separate arrow for its menu; here a click anywhere on it
        // opens the menu.
        if (node.menu) static_cast<QToolButton*>(node.widget)->setPopupMode(QToolButton::InstantPopup);
        d_->tabButtons.push_back(std::move(node));
        break;
      }
      case RibbonKind::End:
        break;
    }
  }
  // Installed on the application because key presses go to the focus widget, which can lie
  // anywhere in the window, outside the ribbon too.
  qApp->installEventFilter(this);
  UpdateTexts(false);
}

RibbonBar::~RibbonBar() {
  // The filter goes first, so no key event can reach a half-destroyed ribbon. ShowKeyTips still
  // needs d_, which lives until this body has ended.
  qApp->removeEventFilter(this);
  ShowKeyTips(false);
}

void RibbonBar::UpdateTexts(bool smallerMenuFont) {
  const TextOf& textOf = d_->textOf;
  // The texts of an element go to its action (shared by every element of the command).
  std::function<void(Node&)> apply = [&](Node& n) {
    const Texts t = TextsOf(textOf, n.text);
    n.label = t.label;
    n.keyTip = t.keyTip;
    n.toolTip = t.toolTip;
    n.description = t.description;
    // Where several elements share an action, the one visited last leaves its texts on it.
    if (n.action) {
      n.action->setText(t.label);
      n.action->setToolTip(t.toolTip);
      n.action->setStatusTip(t.description);
      n.action->setProperty("keyTip", t.keyTip);
    }
    if (auto* check = qobject_cast<QCheckBox*>(n.widget)) check->setText(t.label);
    // The title of the recent files menu is set on its own further down.
    if (n.menu && n.kind != RibbonKind::RecentFiles) n.menu->setTitle(t.label);
    for (Node& c : n.children) apply(c);
  };
  for (Node& n : d_->appRoot.children) apply(n);
  for (Node& n : d_->tabButtons) apply(n);
  for (std::size_t i = 0; i < d_->categories.size(); ++i) {
    Node& category = d_->categories[i];
    // A category uses two texts only, the label and, one number on, the key tip, so it does not go
    // through apply.
    category.keyTip = textOf(category.text + 1);
    category.label = textOf(category.text);
    d_->tabs->setTabText(static_cast<int>(i), category.label);
    for (Node& panel : category.children) {
      // a line break in a panel's text separates its name from its key tip
      const QString text = textOf(panel.text);
      // "Clipboard\nZC" gives the label "Clipboard" and the key tip "ZC"; without a line break the
      // whole text is the label and the key tip is empty.
      const qsizetype br = text.indexOf('\n');
      panel.keyTip = br < 0 ? QString() : text.mid(br + 1);
      panel.label = br < 0 ? text : text.left(br);
      static_cast<QLabel*>(panel.widget)->setText(panel.label);
      for (Node& n : panel.children) {
        apply(n);
        // A tool button shows its action's icon text and a menu shows the text, so only the button
        // gets the line break. This has to follow apply, which fills n.label.
        if (n.action && qobject_cast<QToolButton*>(n.widget)) n.action->setIconText(TwoLines(n.label, n.widget->fontMetrics()));
      }
    }
  }
  if (d_->recentMenu) d_->recentMenu->setTitle(textOf(d_->recentText));
  for (Node& n : d_->appRoot.children)
    if (n.kind == RibbonKind::RecentFiles) n.label = textOf(n.text);
  // the part after the line break is the button's key tip
  d_->appButton->setText(textOf(d_->app.text));
  // The application button has no node, so ShowKeyTips and eventFilter read its key tip from this
  // property.
  d_->appButton->setProperty("keyTip", textOf(d_->app.text2));
  d_->appButton->setToolTip(textOf(d_->app.toolTip));

  QFont menuFont = QApplication::font("QMenu");
  // The point size is -1 for a font set in pixels, and the font is then left alone. Otherwise a 9
  // point font becomes 5 when the smaller one is asked for and 9 again when it is not; a size of 4
  // or less is not reduced. The font is set for all menus of the application.
  if (d_->menuFontSize > 0) {
    menuFont.setPointSize(smallerMenuFont && d_->menuFontSize > 4 ? d_->menuFontSize - 4 : d_->menuFontSize);
    QApplication::setFont(menuFont, "QMenu");
  }
  updateGeometry();
  update();
}

void RibbonBar::SetRecentFiles(const QStringList& files, std::function<void(const QString&)> open) {
  // Without a RecentFiles row there is no menu to fill, and `open` is not kept.
  if (!d_->recentMenu) return;
  d_->openRecent = std::move(open);
  d_->recentMenu->clear();
  for (const QString& file : files) {
    QAction* entry = d_->recentMenu->addAction(file);
    // The entry looks up openRecent when it is chosen, so it calls the function that was set last.
    QObject::connect(entry, &QAction::triggered, this, [this, file] {
      if (d_->openRecent) d_->openRecent(file);
    });
  }
}

void RibbonBar::OpenDropDown(int command) {
  auto* button = qobject_cast<QToolButton*>(ElementWidget(command));
  if (!button || !button->menu()) return;
  // showMenu does not return until the menu closes, so it is run from the event loop and the
  // caller goes on at once. With the button as context, the call lapses if the button is deleted
  // first.
  QTimer::singleShot(0, button, &QToolButton::showMenu);
}

QWidget* RibbonBar::ElementWidget(int command) const {
  // Searches depth first, the categories before the tab row, so a command that stands in several
  // places gives its first widget. Menu entries have no widget and are never returned, nor are
  // quick access buttons, which have no nodes.
  std::function<QWidget*(const Node&)> find = [&](const Node& n) -> QWidget* {
    if (n.command == command && n.widget && n.kind != RibbonKind::Panel) return n.widget;
    for (const Node& c : n.children)
      if (QWidget* w = find(c)) return w;
    return nullptr;
  };
  for (const Node& c : d_->categories)
    if (QWidget* w = find(c)) return w;
  for (const Node& c : d_->tabButtons)
    if (QWidget* w = find(c)) return w;
  return nullptr;
}

std::vector<RibbonBar::Element> RibbonBar::Elements() const {
  // Copies the node with its whole subtree, so the result does not follow later changes of the
  // texts.
  std::function<Element(const Node&)> read = [&](const Node& n) {
    Element e;
    e.kind = n.kind;
    e.command = n.command;
    e.text = n.text;
    e.label = n.label;
    e.keyTip = n.keyTip;
    e.toolTip = n.toolTip;
    e.description = n.description;
    for (const Node& c : n.children) e.children.push_back(read(c));
    return e;
  };
  std::vector<Element> out;
  // The application menu comes first as one element with command 0, then the categories in tab
  // order, then the tab-row buttons.
  out.push_back(read(d_->appRoot));
  for (std::size_t i = 0; i < d_->categories.size(); ++i) {
    out.push_back(read(d_->categories[i]));
  }
  for (const Node& n : d_->tabButtons) out.push_back(read(n));
  return out;
}

QTabWidget* RibbonBar::Categories() const { return d_->tabs; }
QMenu* RibbonBar::ApplicationMenu() const { return d_->appMenu; }
QMenu* RibbonBar::RecentFileMenu() const { return d_->recentMenu; }
int RibbonBar::MenuFontPointSize() const { return QApplication::font("QMenu").pointSize(); }

void RibbonBar::SetQuickAccessTexts(QuickAccessTexts texts, std::function<void()> customise) {
  d_->qaTexts = texts;
  d_->customise = std::move(customise);
  RebuildQuickAccess();
}

std::vector<int> RibbonBar::QuickAccessCommands() const { return d_->quickAccess; }

void RibbonBar::SetQuickAccessCommands(const std::vector<int>& commands) {
  d_->quickAccess.clear();
  // Commands without an action are dropped, and so are repeats: 5, 7, 5 becomes 5, 7.
  // RebuildQuickAccess relies on this, as it hands each action to a button untested.
  for (int c : commands)
    if (d_->actionOf(c) && std::find(d_->quickAccess.begin(), d_->quickAccess.end(), c) == d_->quickAccess.end())
      d_->quickAccess.push_back(c);
  RebuildQuickAccess();
  if (d_->layoutChanged) d_->layoutChanged();
}

bool RibbonBar::QuickAccessBelow() const { return d_->below; }

void RibbonBar::SetQuickAccessBelow(bool below) {
  d_->below = below;
  if (below) {
    // Adding the row to a layout takes it out of the one that held it and gives it a new parent. A
    // change of parent hides a widget, hence the setVisible after both branches.
    static_cast<QBoxLayout*>(layout())->addWidget(d_->quickRow);
  } else {
    static_cast<QBoxLayout*>(d_->tabRow->layout())->insertWidget(0, d_->quickRow);
  }
  d_->quickRow->setVisible(!d_->quickAccess.empty());
  // Called even when the place is the same as before, so a callback that itself calls this method
  // would go round without end.
  if (d_->layoutChanged) d_->layoutChanged();
}

bool RibbonBar::Minimised() const { return d_->minimised; }

// A minimised ribbon shows its tabs only.
void RibbonBar::SetMinimised(bool minimised) {
  d_->minimised = minimised;
  for (int i = 0; i < d_->tabs->count(); ++i) d_->tabs->widget(i)->setVisible(!minimised);
  // The cap brings the tab widget down to the height of its tab bar; QWIDGETSIZE_MAX is Qt's value
  // for no cap.
  d_->tabs->setMaximumHeight(minimised ? d_->tabs->tabBar()->sizeHint().height() : QWIDGETSIZE_MAX);
  if (d_->layoutChanged) d_->layoutChanged();
}

void RibbonBar::SetLayoutChanged(std::function<void()> changed) { d_->layoutChanged = std::move(changed); }

void RibbonBar::RebuildQuickAccess() {
  // Deleting the old buttons also takes them out of the layout, so the new ones start from an
  // empty row. The actions do not belong to the buttons and stay.
  for (QToolButton* b : d_->quickRow->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) delete b;
  auto* row = static_cast<QBoxLayout*>(d_->quickRow->layout());
  for (int c : d_->quickAccess) {
    auto* button = new QToolButton(d_->quickRow);
    button->setDefaultAction(d_->actionOf(c));
    button->setAutoRaise(true);
    button->setProperty("ribbonCommand", c);
    row->addWidget(button);
  }
  d_->quickRow->setVisible(!d_->quickAccess.empty());
}

// The menu has no parent, so the caller owns it. A command of 0 stands for a spot without an
// element and leaves only the general entries.
QMenu* RibbonBar::ContextMenu(int command) {
  auto* menu = NewMenu(nullptr);
  const TextOf& textOf = d_->textOf;
  const QuickAccessTexts& t = d_->qaTexts;
  const bool onToolbar = std::find(d_->quickAccess.begin(), d_->quickAccess.end(), command) != d_->quickAccess.end();
  if (command && onToolbar) {
    QAction* remove = menu->addAction(textOf(t.remove));
    connect(remove, &QAction::triggered, this, [this, command] {
      // The copy is needed: SetQuickAccessCommands clears the stored list before it reads its
      // argument, so passing that list itself would lose every command.
      std::vector<int> commands = d_->quickAccess;
      std::erase(commands, command);
      SetQuickAccessCommands(commands);
    });
  } else if (command && d_->actionOf(command)) {
    QAction* add = menu->addAction(textOf(t.add));
    connect(add, &QAction::triggered, this, [this, command] {
      std::vector<int> commands = d_->quickAccess;
      commands.push_back(command);
      SetQuickAccessCommands(commands);
    });
  }
  if (!menu->isEmpty()) menu->addSeparator();
  QAction* customise = menu->addAction(textOf(t.customise));
  connect(customise, &QAction::triggered, this, [this] {
    if (d_->customise) d_->customise();
  });
  // Offers the place where the row is not at present.
  QAction* place = menu->addAction(textOf(d_->below ? t.above : t.below));
  connect(place, &QAction::triggered, this, [this] { SetQuickAccessBelow(!d_->below); });
  menu->addSeparator();
  QAction* minimise = menu->addAction(textOf(t.minimise));
  minimise->setCheckable(true);
  minimise->setChecked(d_->minimised);
  connect(minimise, &QAction::triggered, this, [this] { SetMinimised(!d_->minimised); });
  return menu;
}

void RibbonBar::contextMenuEvent(QContextMenuEvent* event) {
  int command = 0;
  // childAt gives the innermost widget, so the search climbs through the parents until it meets
  // one with a command. A panel's title or bare ground leaves the command at 0.
  for (QWidget* w = childAt(event->pos()); w && w != this; w = w->parentWidget()) {
    if (w->property("ribbonCommand").isValid()) {
      command = w->property("ribbonCommand").toInt();
      break;
    }
  }
  std::unique_ptr<QMenu> menu(ContextMenu(command));
  // exec returns only after the chosen entry's handler has run, so the menu can be deleted at the
  // end of this scope.
  menu->exec(event->globalPos());
}

bool RibbonBar::KeyTipsShown() const { return !d_->tips.empty(); }

// Key tips of the visible category's elements, the categories and the tab row.
void RibbonBar::ShowKeyTips(bool on) {
  // Clearing first makes a second call with true a refresh, which eventFilter uses after a change
  // of tab.
  for (QLabel* tip : d_->tips) delete tip;
  d_->tips.clear();
  if (!on) return;
  auto place = [&](QWidget* anchor, const QString& keyTip, QWidget* over) {
    // isVisible is also false when a parent is hidden, so elements on a hidden page get no tip.
    if (keyTip.isEmpty() || !anchor || !anchor->isVisible()) return;
    auto* tip = new QLabel(keyTip, over);
    tip->setObjectName("ribbonKeyTip");
    tip->setStyleSheet("background: #ffffe1; border: 1px solid #767676; padding: 0 2px;");
    tip->adjustSize();
    // Centred at the bottom edge of the anchor: on a 60 by 70 button, a 16 by 18 tip starts at 22,
    // 52. mapTo needs `over` to be an ancestor of the anchor.
    const QPoint at = anchor->mapTo(over, QPoint(anchor->width() / 2 - tip->width() / 2, anchor->height() - tip->height()));
    tip->move(at);
    tip->show();
    tip->raise();
    d_->tips.push_back(tip);
  };
  QTabBar* bar = d_->tabs->tabBar();
  for (std::size_t i = 0; i < d_->categories.size(); ++i) {
    auto* tip = new QLabel(d_->categories[i].keyTip, this);
    if (d_->categories[i].keyTip.isEmpty()) {
      delete tip;
      continue;
    }
    tip->setObjectName("ribbonKeyTip");
    tip->adjustSize();
    // A tab is not a widget of its own, so its place comes from the tab bar's rectangle for it.
    tip->move(bar->mapTo(this, bar->tabRect(static_cast<int>(i)).bottomLeft()));
    tip->show();
    d_->tips.push_back(tip);
  }
  const int current = d_->tabs->currentIndex();
  if (current >= 0 && static_cast<std::size_t>(current) < d_->categories.size())
    for (const Node& panel : d_->categories[static_cast<std::size_t>(current)].children)
      for (const Node& n : panel.children) place(n.widget, n.action ? n.action->property("keyTip").toString() : n.keyTip, this);
  for (const Node& n : d_->tabButtons) place(n.widget, n.action ? n.action->property("keyTip").toString() : n.keyTip, this);
  place(d_->appButton, d_->appButton->property("keyTip").toString(), this);
}

// Alt alone shows or hides the key tips; while they show, the letters of one run its
// element (a category's tip opens its tab), Escape hides them.
bool RibbonBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys for other windows, such as dialogs, pass through the application's filter too and are let
  // through here.
  if (!widget || widget->window() != window()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->isAutoRepeat()) return false;
  if (event->type() == QEvent::KeyRelease) {
    // For Alt+F the press of F has cleared the flag, so letting go of Alt does nothing here.
    if (key->key() == Qt::Key_Alt && d_->altAlone) {
      d_->altAlone = false;
      ShowKeyTips(!KeyTipsShown());
      return true;
    }
    return false;
  }
  // Alt alone: pressed and released with no other key between
  d_->altAlone = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
  if (!KeyTipsShown()) return false;
  if (key->key() == Qt::Key_Escape) {
    ShowKeyTips(false);
    return true;
  }
  const QString typed = key->text().toUpper();
  // Keys such as Shift bring no text, and an empty one would match whatever has an empty key tip.
  if (typed.isEmpty()) return false;
  if (d_->appButton->property("keyTip").toString().toUpper() == typed) {
    ShowKeyTips(false);
    QTimer::singleShot(0, d_->appButton, &QToolButton::showMenu);
    return true;
  }
  // The application button is tried first, then the categories, the current category's panels and
  // the tab row, so a category wins over a button with the same key tip.
  for (std::size_t i = 0; i < d_->categories.size(); ++i) {
    if (d_->categories[i].keyTip.toUpper() == typed) {
      d_->tabs->setCurrentIndex(static_cast<int>(i));
      ShowKeyTips(true);
      return true;
    }
  }
  auto run = [&](const Node& n) {
    // A disabled action does not count as a match, and the search goes on to the next element.
    if (n.action && n.action->property("keyTip").toString().toUpper() == typed && n.action->isEnabled()) {
      // The tips go before the trigger, so they are not left standing while an action runs a
      // dialog.
      ShowKeyTips(false);
      n.action->trigger();
      return true;
    }
    return false;
  };
  const int current = d_->tabs->currentIndex();
  if (current >= 0 && static_cast<std::size_t>(current) < d_->categories.size())
    for (const Node& panel : d_->categories[static_cast<std::size_t>(current)].children)
      for (const Node& n : panel.children)
        if (run(n)) return true;
  for (const Node& n : d_->tabButtons)
    if (run(n)) return true;
  // While the tips show, a key with text that matches nothing is swallowed, so it does not reach
  // the focus widget, and the tips stay.
  return true;
}

}  // namespace ui
