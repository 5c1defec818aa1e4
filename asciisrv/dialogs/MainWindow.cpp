/*
 * Runs the server's window on one thread of events: a 500 ms timer and queued folder notices both
 * lead to the record view being reloaded, the list filled and the preview drawn, or, while
 * serving, to the server's own tick. Prints borrow the same designer channel as the preview, so
 * busy_ marks the stretches in which ticks, notices and row changes must leave records and channel
 * alone. Watcher and server mode exclude each other: serving stops the watcher, and WatchFolder
 * declines while serving or after the exit. The menus and the panel are built without texts and
 * get them from RenewTexts, so both must exist before it runs. Once exited_ is set, ticks,
 * watching and a second Exit do nothing.
 */
#include "asciisrv/dialogs/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/ChooserPaths.h"
#include "asciisrv/core/RecordTable.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/QtBridge.h"
#include "ui/QtText.h"
#include "platform/trace/Clock.h"
#include "ui/list/AutoListCtrl.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

namespace {

// Gives an empty string when either part is missing, so a folder without a file name is not shown
// as if it were a file.
std::u16string Joined(const std::u16string& folder, const std::u16string& name) {
  if (folder.empty() || name.empty()) return {};
  return plat::WideFromPath(plat::PathFromWide(folder) / plat::PathFromWide(name));
}
}  // namespace

// The members are built in the order the header declares them, not in the order of this list.
// statusText_ and the two settle objects stand ahead of server_ and view_ there and must stay
// ahead, since both are handed them here. text and options are moved from, so later code has to
// use text_ and options_.
MainWindow::MainWindow(ServerSetup& setup, DesignerChannel& channel, TextSource text, Options options, QWidget* parent)
    : QMainWindow(parent),
      setup_(setup),
      channel_(channel),
      text_(std::move(text)),
      options_(std::move(options)),
      statusText_(text_),
      server_(setup_, channel_, channel_.Version().major, statusText_, serverSettle_),
      view_(viewSettle_),
      watcher_([this](const std::vector<std::filesystem::path>& movedIn) {
        // never from inside the watcher's own call: the window takes the notice in turn
        QMetaObject::invokeMethod(
            this,
            [this, movedIn] {
              // Both settle objects hear of the file even when nothing is read now, because the
              // server and the view each keep their own. The paths are captured by value, as the
              // watcher's vector may be gone by the time this queued call runs.
              for (const auto& p : movedIn) {
                serverSettle_.Arrived(p);
                viewSettle_.Arrived(p);
              }
              // A notice that comes while busy or serving reads nothing, so the records are not
              // exchanged under a running print. Nothing is lost by that: the next free tick
              // outside server mode calls Reload again.
              if (!busy_ && !server_.On() && view_.Reload(setup_)) Fill();
            },
            Qt::QueuedConnection);
      }) {
  if (!options_.trayExists) options_.trayExists = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  // Has to come before BuildMenus, which ticks the menu item equal to look_. Without a settings
  // file look_ keeps the header's default of 218.
  if (!options_.programSettingsFile.empty()) look_ = ReadApplicationLook(options_.programSettingsFile);
  server_.statusChanged = [this] { ShowCaption(); };
  // The order counts: RenewTexts writes to the actions and to the panel's labels, and ShowCaption
  // uses the status line, the server button and the two serving actions.
  BuildMenus();
  BuildPanel();
  RenewTexts();
  ShowCaption();
  timer_.setInterval(500);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  // The start-up actions, once the window is up.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Being queued, this runs from the event loop and not inside the constructor, so set-up
        // commands the caller adds right after construction are already in place.
        WatchFolder();
        if (view_.Reload(setup_)) Fill();
        if (options_.line.automatic) {
          // The tick is called by hand so that a file already waiting is looked at now and not
          // after the first 500 ms.
          SetServing(true);
          Tick();
          timer_.start();
        } else if (options_.line.printAndEnd) {
          // printed once the data file is done being written, on a tick
          printPending_ = true;
          timer_.start();
        } else if (options_.line.hidden) {
          // the label set-up alone, then the end
          hide();
          // trigger() runs the label command directly and comes back when it has ended, so Exit
          // follows the set-up. The action is enabled when SetSetupCommand has given it a function
          // and "-po" is not set; otherwise the program goes straight to its end.
          if (QAction* label = Action(FrameCommand::Label); label && label->isEnabled()) label->trigger();
          Exit();
        } else {
          timer_.start();
        }
      },
      Qt::QueuedConnection);
}

// The window can be destroyed without Exit having run. The watcher's callback posts calls to this
// window, so it is stopped before the members go.
MainWindow::~MainWindow() { watcher_.Stop(); }

// Null for a command that has no entry in the window's menus, such as the tray's own commands,
// which ToTray makes without storing them here.
QAction* MainWindow::Action(FrameCommand command) const {
  auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::BuildMenus() {
  // Makes a menu action without text and stores it under its command; that entry is how RenewTexts
  // finds it to give it its caption, tool tip and status tip.
  auto add = [&](QMenu* menu, FrameCommand command, std::function<void()> run) {
    QAction* a = menu->addAction(QString());
    actions_[command] = a;
    if (run)
      connect(a, &QAction::triggered, this, [run] { run(); });
    else
      a->setEnabled(false);
    return a;
  };
  QMenu* file = menuBar()->addMenu(QString());
  QMenu* setup = menuBar()->addMenu(QString());
  QMenu* view = menuBar()->addMenu(QString());
  QMenu* help = menuBar()->addMenu(QString());
  // The menus' own actions go into the same map, so their titles change with the language in the
  // same loop as the items.
  actions_[FrameCommand::ViewMenu] = view->menuAction();
  actions_[FrameCommand::FileMenu] = file->menuAction();
  actions_[FrameCommand::SetupMenu] = setup->menuAction();
  actions_[FrameCommand::HelpMenu] = help->menuAction();
  // The function is looked up when the item is chosen, not captured now, so SetSetupCommand can
  // supply or replace it later. The item starts disabled and is enabled there.
  add(file, FrameCommand::New, [this] {
    auto it = setupCommands_.find(FrameCommand::New);
    if (it != setupCommands_.end() && it->second && !options_.line.printOnly) it->second();
  })->setEnabled(false);
  file->addSeparator();
  add(file, FrameCommand::Print, [this] { PrintAll(); })->setEnabled(false);
  file->addSeparator();
  add(file, FrameCommand::ServeFolder, [this] { SetServing(true); });
  add(file, FrameCommand::StopServing, [this] { SetServing(false); });
  file->addSeparator();
  add(file, FrameCommand::Exit, [this] { Exit(); });
  for (FrameCommand command :
       {FrameCommand::DataFile, FrameCommand::DataFields, FrameCommand::Label, FrameCommand::Options}) {
    QAction* a = add(setup, command, [this, command] {
      auto it = setupCommands_.find(command);
      if (it != setupCommands_.end() && it->second && !options_.line.printOnly) it->second();
    });
    a->setEnabled(false);
  }
  QAction* caption = add(view, FrameCommand::CaptionBar, [this] {
    captionBar_->setVisible(!captionBar_->isVisible());
    Action(FrameCommand::CaptionBar)->setChecked(captionBar_->isVisible());
  });
  caption->setCheckable(true);
  caption->setChecked(true);
  QMenu* looks = view->addMenu(QString());
  actions_[FrameCommand::LookMenu] = looks->menuAction();
  // An action group is exclusive by default, so one look is ticked at a time. If look_ is not
  // among kMenuLooks, none is ticked at the start.
  auto* lookGroup = new QActionGroup(this);
  for (int look : kMenuLooks) {
    QAction* a = looks->addAction(QString());
    a->setCheckable(true);
    a->setChecked(look == look_);
    lookGroup->addAction(a);
    looks_[look] = a;
    connect(a, &QAction::triggered, this, [this, look] { SetLook(look); });
  }
  QAction* helpItem = add(help, FrameCommand::Help, [this] {
    if (help_) help_();
  });
  helpItem->setShortcut(QKeySequence::HelpContents);
  helpItem->setEnabled(false);
  add(help, FrameCommand::About,
      [this] { QMessageBox::about(this, Q(text_(IDS_ABOUT)), Q(text_(IDS_ABOUTDESCRIPTION))); });
}

void MainWindow::BuildPanel() {
  auto* panel = new QWidget(this);
  auto* outer = new QVBoxLayout(panel);
  // the caption bar: the print status and the server's button
  captionBar_ = new QWidget(panel);
  auto* caption = new QHBoxLayout(captionBar_);
  caption->setContentsMargins(0, 0, 0, 0);
  status_ = new QLabel(captionBar_);
  serverButton_ = new QPushButton(captionBar_);
  serverButton_->setCheckable(true);
  // the button shows the state; pressing it changes nothing
  connect(serverButton_, &QPushButton::clicked, this, [this] { serverButton_->setChecked(server_.On()); });
  caption->addWidget(status_, 1);
  caption->addWidget(serverButton_);
  outer->addWidget(captionBar_);

  auto* grid = new QGridLayout;
  dataCaption_ = new QLabel(panel);
  dataLine_ = new QLineEdit(panel);
  dataLine_->setReadOnly(true);
  labelCaption_ = new QLabel(panel);
  labelLine_ = new QLineEdit(panel);
  labelLine_->setReadOnly(true);
  grid->addWidget(dataCaption_, 0, 0);
  grid->addWidget(dataLine_, 0, 1);
  grid->addWidget(labelCaption_, 1, 0);
  grid->addWidget(labelLine_, 1, 1);
  // the record's own label, in the same place; one pair shows at a time
  recordLabelCaption_ = new QLabel(panel);
  recordLabelLine_ = new QLineEdit(panel);
  recordLabelLine_->setReadOnly(true);
  recordLabelLine_->setBackgroundRole(QPalette::ToolTipBase);
  recordLabelCaption_->hide();
  recordLabelLine_->hide();
  grid->addWidget(recordLabelCaption_, 1, 0);
  grid->addWidget(recordLabelLine_, 1, 1);
  outer->addLayout(grid);

  preview_ = new QLabel(panel);
  preview_->setMinimumSize(320, 200);
  preview_->setAlignment(Qt::AlignCenter);
  outer->addWidget(preview_, 1);

  auto* searchRow = new QHBoxLayout;
  count_ = new QLabel(panel);
  search_ = new QLineEdit(panel);
  searchButton_ = new QPushButton(panel);
  searchRow->addWidget(count_);
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(searchButton_);
  outer->addLayout(searchRow);
  // Typing changes just the button's text; the list is filtered when Search runs, by the button or
  // the Return key.
  connect(search_, &QLineEdit::textChanged, this,
          [this] { searchButton_->setText(Q(SearchButtonText(search_->text().toStdU16String(), text_))); });
  connect(searchButton_, &QPushButton::clicked, this, [this] { Search(); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(); });

  list_ = new ui::CListCtrlAuto(panel);
  outer->addWidget(list_, 1);
  // Can be called only now, since it shows or hides the list and the three search widgets made
  // above.
  ShowListRows();
  // A preview fills the label through the same channel a print uses, so moving through the list
  // during a print must not draw one.
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!busy_) ShowPreview();
  });

  auto* buttons = new QHBoxLayout;
  print_ = new QPushButton(panel);
  quit_ = new QPushButton(panel);
  buttons->addStretch(1);
  buttons->addWidget(print_);
  buttons->addWidget(quit_);
  outer->addLayout(buttons);
  print_->setEnabled(false);  // until there are records
  connect(print_, &QPushButton::clicked, this, [this] { PrintAll(); });
  connect(quit_, &QPushButton::clicked, this, [this] { Exit(); });
  setCentralWidget(panel);
}

// The search row goes with the list; without them the preview takes all the room.
void MainWindow::ShowListRows() {
  const bool shown = setup_.showDataFileInMainScreen != 0;
  list_->setVisible(shown);
  for (QWidget* w :
       {static_cast<QWidget*>(count_), static_cast<QWidget*>(search_), static_cast<QWidget*>(searchButton_)})
    w->setVisible(shown);
}

QAction* MainWindow::LookAction(int look) const {
  auto it = looks_.find(look);
  return it == looks_.end() ? nullptr : it->second;
}

// setChecked does not emit triggered, so ticking the actions here does not lead back into SetLook.
void MainWindow::SetLook(int look) {
  look_ = look;
  for (auto& [number, action] : looks_) action->setChecked(number == look_);
  WriteApplicationLook(options_.programSettingsFile, look_);
  update();
}

void MainWindow::MissingLabelNotice() {
  if (noticeShown_) return;
  // The message box runs its own event loop, in which the timer goes on firing; busy_ turns those
  // ticks away until the box is closed.
  busy_ = true;
  std::u16string message = text_(IDS_CANNOTDISPLAYLABEL);
  // Used when the language texts have no entry for this message, so the box is not blank.
  if (message.empty()) message = u"Cannot Display Label. Missing?";
  if (!labelLine_->text().isEmpty()) message += u"\n\n\"" + labelLine_->text().toStdU16String() + u"\"";
  QMessageBox::warning(this, Q(text_(IDS_ERROR)), Q(message));
  noticeShown_ = true;
  busy_ = false;
}

void MainWindow::LabelSetupEnded() { noticeShown_ = false; }

void MainWindow::TakeUpAfterLabelEdit(bool languageChanged) {
  if (!options_.line.hidden && !options_.programSettingsFile.empty()) {
    const int stored = ReadApplicationLook(options_.programSettingsFile);
    // Called only for a different look, because SetLook also writes the settings file again.
    if (stored != look_) SetLook(stored);
  }
  if (languageChanged) RenewTexts();
  // RenewTexts sets neither the status text nor the server button's, so ShowCaption must follow it
  // for both to appear in the new language.
  statusText_.Idle();
  ShowCaption();
}

void MainWindow::RenewTexts() {
  setWindowTitle(Q(text_(IDS_ASCIISERVER)));
  for (auto& [command, action] : actions_) {
    const CommandTexts t = TextsOf(command, text_);
    action->setText(Q(t.menu));
    action->setToolTip(Q(t.tip));
    action->setStatusTip(Q(t.prompt));
  }
  for (auto& [look, action] : looks_) action->setText(Q(LookName(look, text_)));
  dataCaption_->setText(Q(text_(IDS_DATAFILE)));
  labelCaption_->setText(Q(text_(IDS_LABELFILE)));
  recordLabelCaption_->setText(Q(text_(IDS_FIELDTYP_LABELNAME)));
  status_->setToolTip(Q(text_(IDS_DISPLAYPRINTSTATUS)));
  searchButton_->setText(Q(SearchButtonText(search_->text().toStdU16String(), text_)));
  print_->setText(Q(text_(IDS_PRINT)));
  quit_->setText(Q(text_(IDS_QUIT)));
  dataLine_->setText(Q(Joined(setup_.file.dataDir, setup_.file.dataFile)));
  labelLine_->setText(Q(Joined(setup_.file.labelDir, setup_.file.labelName)));
}

// Brings status line, server button and the two serving actions in line with server_. "Not active"
// stands in for an empty status only while the server is off; an empty status while serving stays
// empty.
void MainWindow::ShowCaption() {
  const bool on = server_.On();
  status_->setText(Q(statusText_.Text().empty() && !on ? text_(IDS_SERVERNOTACTIVE) : statusText_.Text()));
  serverButton_->setText(Q(server_.ButtonText(text_)));
  serverButton_->setEnabled(on);
  serverButton_->setChecked(on);
  if (QAction* a = Action(FrameCommand::ServeFolder)) a->setEnabled(!on);
  if (QAction* a = Action(FrameCommand::StopServing)) a->setEnabled(on);
}

void MainWindow::SetServing(bool on) {
  // The server is switched before the watcher is touched: WatchFolder returns at once while
  // server_.On() is true, so in the other order switching off would leave the folder unwatched.
  server_.SetOn(on);
  statusText_.Idle();
  // no watcher while serving: the timer looks at the folder
  if (on)
    watcher_.Stop();
  else
    WatchFolder();
  ShowCaption();
}

void MainWindow::SetSetupCommand(FrameCommand command, std::function<void()> run) {
  if (command == FrameCommand::Print) {
    // printing stays with "-po"; the command follows the records
    setupCommands_[command] = std::move(run);
    return;
  }
  // Worked out before the move below, after which run can no longer be asked whether it holds a
  // function.
  const bool on = run && !options_.line.printOnly;
  setupCommands_[command] = std::move(run);
  if (QAction* a = Action(command)) a->setEnabled(on);
}

void MainWindow::SetHelp(std::function<void()> show) {
  help_ = std::move(show);
  Action(FrameCommand::Help)->setEnabled(static_cast<bool>(help_));
}

void MainWindow::SetupChanged() {
  // The view drops what it holds before the reload, as the new set-up may name another folder or
  // split the same records differently.
  view_.Forget();
  ShowListRows();
  // Showing or hiding the list changes the room for the preview, so a redraw is set for when the
  // layout has settled, as after a resize.
  resizePending_ = true;
  lastResize_ = plat::TickCount();
  RenewTexts();
  WatchFolder();
  view_.Reload(setup_);
  // Filled whatever Reload returned, since columns and captions depend on the set-up even when the
  // records are the same.
  Fill();
}

void MainWindow::WatchFolder() {
  // The check sits here so that callers such as RunPrint and SetupChanged can ask for the watcher
  // without knowing the mode, and none can start it again after the exit.
  if (server_.On() || exited_) return;
  watcher_.Watch(plat::PathFromWide(setup_.file.dataDir));
}

void MainWindow::Tick() {
  // Dialogs and message boxes opened by the window keep the timer running, so ticks do arrive in
  // the middle of other work; they are dropped, not saved up.
  if (busy_ || exited_) return;
  // the preview is drawn again once the size has stayed for 300 ms, not on every change
  if (resizePending_ && static_cast<std::uint32_t>(plat::TickCount() - lastResize_) > 300) {
    // The difference is taken as unsigned 32 bits, so it stays right when the tick counter wraps:
    // from 0xFFFFFF00 to 0x00000040 it is 0x140, that is 320 ms, and the preview is drawn.
    resizePending_ = false;
    // While serving, the pending redraw is dropped, leaving the channel to the server.
    if (!server_.On()) ShowPreview();
  }
  if (server_.On()) {
    // Keeps a nested tick, a folder notice or a row change from using the channel while a file is
    // being served.
    busy_ = true;
    const ServedFile served = server_.Tick();
    busy_ = false;
    if (!served.file.empty()) {
      ShowCaption();
      if (options_.line.automatic && options_.line.endAfterFirst) {
        // The wait must come before Exit, which closes the channel.
        channel_.WaitUntilIdle();
        Exit();
      }
    }
    return;
  }
  if (view_.Reload(setup_)) Fill();
  // Waits for as long as a data file is found but has given no records yet. With no file at all
  // there is nothing to wait for: PrintAll then just beeps and the program ends.
  if (printPending_ && (!view_.Records().empty() || FindDataFile(setup_.file).empty())) {
    printPending_ = false;
    PrintAll();
    Exit();
  }
}

// Rebuilds the list from the view's records, narrowed by the search if one is active, then selects
// the first row and draws the preview.
void MainWindow::Fill() {
  const RecordTable table = BuildRecordTable(setup_.file, view_.Records());
  list_->FreeRowData();
  // At least one column is kept, even for a table without any.
  while (list_->GetColumnCount() < std::max<int>(1, static_cast<int>(table.columns.size())))
    list_->InsertColumn(list_->GetColumnCount(), QString());
  for (int c = 0; c < static_cast<int>(table.columns.size()) && c < list_->GetColumnCount(); ++c)
    list_->Column(c)->header = Q(table.columns[c]);
  const std::vector<int> shown = SearchRecords(view_.Records(), filterActive_ ? search_->text().toStdU16String() : u"");
  std::size_t at = 0;
  // Walks rows and hits side by side, which needs both in ascending record order. With hits {1, 3}
  // and rows for records 0 to 3, record 0 is skipped, 1 is added, at moves on to the second hit at
  // record 2, which is skipped, and 3 is added.
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    const int line = static_cast<int>(table.lineOfRow[row]);
    while (at < shown.size() && shown[at] < line) ++at;
    if (at >= shown.size() || shown[at] != line) continue;
    QStringList cells;
    for (const auto& cell : table.rows[row]) cells << Q(cell);
    list_->InsertRowData(cells);
    // Keeps the record's index with the row, as the two differ once a search is active: in the
    // example above rows 0 and 1 stand for records 1 and 3. ShowPreview and PrintPlanned read it
    // back.
    list_->SetItemValue(list_->RowCount() - 1, line);
  }
  count_->setText(Q(text_(IDS_NORECORDS)) + QStringLiteral(" %1").arg(list_->RowCount()));
  if (list_->RowCount() > 0) {
    const QSignalBlocker once(list_->selectionModel());  // the preview follows just below
    list_->selectRow(0);
  }
  ShowPreview();
  // Follows all records and not the rows shown, so a search without hits does not disable
  // printing.
  print_->setEnabled(!view_.Records().empty());
  if (QAction* a = Action(FrameCommand::Print)) a->setEnabled(!view_.Records().empty());
}

void MainWindow::ShowPreview() {
  // Cleared first, so each early return below leaves an empty preview and not the picture of
  // another record.
  preview_->clear();
  const std::vector<std::u16string>& records = view_.Records();
  if (records.empty()) return;
  // the selected row's record, else the first
  std::size_t line = 0;
  // With the list hidden its selection is not used and the first record is drawn.
  const int row = list_->currentIndex().row();
  if (list_->isVisible() && row >= 0 && row < list_->RowCount())
    line = static_cast<std::size_t>(list_->Row(row)->item.value);
  if (line >= records.size()) return;
  PrintRun run(setup_.file, channel_.Version().major, channel_);
  // labelName is the position of the label-name field, negative when the set-up has none. The two
  // label lines are exchanged before the channel is checked, so the record's label name shows even
  // without a designer link.
  const bool perRecord = FindSpecialFields(setup_.file).labelName >= 0;
  labelCaption_->setVisible(!perRecord);
  labelLine_->setVisible(!perRecord);
  recordLabelCaption_->setVisible(perRecord);
  recordLabelLine_->setVisible(perRecord);
  if (perRecord) recordLabelLine_->setText(Q(run.RecordLabel(records[line])));
  if (!channel_.IsOpen()) return;
  if (run.FillLabel(records[line]).empty()) return;
  plat::gdi::OwnedBitmap picture = channel_.GetLabelImage(preview_->height(), preview_->width());
  if (picture) preview_->setPixmap(QPixmap::fromImage(plat::gdi::ImageFromBitmap(picture)));
}

void MainWindow::Search() {
  filterActive_ = !search_->text().isEmpty();
  Fill();
}

void MainWindow::PrintAll() {
  if (busy_) return;
  if (view_.Records().empty()) {
    QApplication::beep();
    return;
  }
  auto setup = setupCommands_.find(FrameCommand::Print);
  if (setup == setupCommands_.end() || !setup->second) {
    // without a print set-up: every record with the set-up's copies
    busy_ = true;
    // The last argument takes the quantities from the data, as PrintPlanned asks for with
    // QuantityFrom::Data; the set-up's copies are passed along with it.
    RunPrint([this](PrintRun& run) { return run.PrintAll(view_.Records(), setup_.file.labelCopies, true); });
    busy_ = false;
    return;
  }
  // the timer and the watcher's notices wait while the print set-up is open
  busy_ = true;
  // The set-up prints by calling PrintPlanned while busy_ is still set. That works because
  // PrintPlanned and RunPrint do not test busy_; a test there would stop every print from the
  // set-up.
  setup->second();
  busy_ = false;
}

std::u16string MainWindow::LabelPath() const {
  // isHidden tells whether the line itself was hidden. isVisible would also be false for a line
  // whose window is hidden, and would then pick the wrong label.
  return (recordLabelLine_->isHidden() ? labelLine_ : recordLabelLine_)->text().toStdU16String();
}

// chosen is used for the Selected case alone, where each pair carries its own number of labels;
// the other two take plan.labels.
void MainWindow::PrintPlanned(const PrintPlan& plan, const std::vector<std::pair<int, int>>& chosen) {
  const std::vector<std::u16string>& records = view_.Records();
  RunPrint([&](PrintRun& run) {
    run.SetPrinter(plan.printer);
    switch (plan.selection) {
      case PrintSelection::Selected:
        return run.PrintSelected(records, chosen);
      case PrintSelection::All:
        return run.PrintAll(records, plan.labels, plan.quantity == QuantityFrom::Data);
      case PrintSelection::Current: {
        const int row = list_->currentIndex().row();
        if (row < 0 || row >= list_->RowCount()) return RunEnd::Complete;  // no record chosen: nothing printed
        // The row is turned into its record before printing: row 1 standing for record 3, with
        // plan.labels 2, prints the pair {3, 2}.
        const int line = static_cast<int>(list_->Row(row)->item.value);
        return run.PrintSelected(records, {{line, plan.labels}});
      }
    }
    return RunEnd::Complete;
  });
}

// The frame around both ways of printing: the watcher is stopped for the run, each record's
// progress goes to the caption, and afterwards the status is idle again.
void MainWindow::RunPrint(const std::function<RunEnd(PrintRun&)>& print) {
  watcher_.Stop();
  RunHooks hooks;
  hooks.printing = [this](int line, int count, int quantity) {
    statusText_.Set(true, line, count, quantity);
    ShowCaption();
  };
  statusText_.NewRun();
  PrintRun run(setup_.file, channel_.Version().major, channel_, std::move(hooks));
  print(run);
  statusText_.Idle();
  ShowCaption();
  // Does nothing if the program's exit came during the run, so the watcher stays stopped.
  WatchFolder();
}

void MainWindow::Exit() {
  if (exited_) return;
  // Set before anything else, so a call that comes back here from the steps below or from onExit
  // returns at once and the channel is closed a single time.
  exited_ = true;
  timer_.stop();
  watcher_.Stop();
  server_.SetOn(false);  // a run in progress stops before its next record
  if (tray_) {
    tray_->hide();
    // Exit can be running from the tray menu's own action, so the icon is deleted later, from the
    // event loop, and not under its caller.
    tray_->deleteLater();
    tray_ = nullptr;
  }
  channel_.Close();
  if (onExit)
    onExit();
  else
    QCoreApplication::exit(0);  // quit() would ask the windows, and this one would refuse
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // TrayState decides from the set-up's wish and from whether a tray exists now; without a tray
  // the window minimises as usual and stays reachable.
  switch (trayState_.OnMinimise(setup_.miniMizeToSystemTray != 0, options_.trayExists())) {
    case TrayState::Minimise::ToTray:
      ToTray();
      break;
    case TrayState::Minimise::AlreadyThere:
    case TrayState::Minimise::Normally:
      break;
  }
}

void MainWindow::ToTray() {
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  tray_->setToolTip(Q(TrayTip(text_(IDS_ASCIISERVER))));
  auto* menu = new QMenu(this);
  auto item = [&](FrameCommand command, std::function<void()> run) {
    QAction* a = menu->addAction(Q(TextsOf(command, text_).menu));
    connect(a, &QAction::triggered, this, [run] { run(); });
  };
  item(FrameCommand::TrayOpen, [this] { FromTray(); });
  item(FrameCommand::TrayAbout, [this] { Action(FrameCommand::About)->trigger(); });
  item(FrameCommand::TrayExit, [this] {
    if (QMessageBox::question(this, Q(text_(IDS_EXIT)), Q(text_(IDS_QUIT) + u" " + text_(IDS_ASCIISERVER))) ==
        QMessageBox::Yes)
      Exit();
  });
  tray_->setContextMenu(menu);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // A double click opens the window directly, while a single press does so only if OnPress
    // accepts its time.
    if (reason == QSystemTrayIcon::DoubleClick ||
        (reason == QSystemTrayIcon::Trigger && trayState_.OnPress(plat::TickCount())))
      FromTray();
  });
  tray_->show();
  // hidden once the state change is over
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Asked again because the window may have been brought back between the posting of this
        // call and its run; hiding it then would leave it without a tray icon.
        if (trayState_.InTray()) hide();
      },
      Qt::QueuedConnection);
}

void MainWindow::FromTray() {
  // One double click can bring more than one activation; after the first has restored the window,
  // the others end here.
  if (!trayState_.InTray()) return;
  trayState_.Left();
  if (tray_) {
    tray_->hide();
    // This runs inside a signal of the icon itself, so the icon may not be deleted on the spot.
    tray_->deleteLater();
    tray_ = nullptr;
  }
  showNormal();
}

// Only notes the time; each further change starts the wait anew. With the last change at 1000 ms,
// a tick at 1200 leaves the preview alone and the one at 1700 draws it.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  resizePending_ = true;
  lastResize_ = plat::TickCount();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // the close box asks nothing: it is the program's exit
  if (exited_) return;
  // Refused, so that Qt does not close the window by itself and the end comes through Exit. When
  // exited_ is already set, the event keeps its accepted state and the window may close.
  event->ignore();
  Exit();
}

}  // namespace asciisrv
