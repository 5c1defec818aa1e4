#include "designer/shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "designer/shell/ClipboardFormats.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/CustomiseDialog.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/DesignerUtils.h"
#include "designer/shell/HelpTopics.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/MainFrameServices.h"
#include "designer/shell/HelpMessage.h"
#include "designer/shell/PrinterCatalogue.h"
#include "designer/shell/QtTaskMessage.h"
#include "engine/core/workspace/Stores.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "designer/shell/RibbonImages.h"
#include "designer/shell/RibbonLayout.h"
#include "designer/shell/WindowList.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/ribbon/RibbonBar.h"

namespace designer {
namespace {

using namespace cmd;

constexpr Look kLookTable[] = {
    {210, QColor(240, 240, 240)}, {211, QColor(240, 240, 240)}, {212, QColor(240, 240, 240)},
    {213, QColor(204, 230, 255)}, {214, QColor(240, 240, 240)}, {215, QColor(213, 228, 242)},
    {216, QColor(235, 235, 235)}, {217, QColor(233, 238, 247)}, {218, QColor(206, 212, 225)},
};

// The window colour of each look's palette: the surroundings, a little lighter.
QPalette LookPalette(int look, const QColor& surroundings) {
  QPalette p = QApplication::style()->standardPalette();
  if (look == 216) {
    p.setColor(QPalette::Window, QColor(83, 83, 83));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Button, QColor(100, 100, 100));
  } else if (look >= 213) {
    p.setColor(QPalette::Window, surroundings.lighter(104));
    p.setColor(QPalette::Button, surroundings.lighter(108));
  }
  return p;
}

bool IsCheckRule(Rule r) {
  switch (r) {
    case Rule::U16Ruler: case Rule::U16Grid: case Rule::U16Borders: case Rule::U16Markers:
    case Rule::U17FieldStatus: case Rule::U17FieldList: case Rule::U17Database:
    case Rule::U21Blue: case Rule::U21Black: case Rule::U21Silver: case Rule::U21Aqua:
    case Rule::U23:
      return true;
    default:
      return false;
  }
}

// The record bar of the database pane: control and the text number of its tooltip.
constexpr ToolTipPair kRecordBarTips[] = {{1070, engtext::IDSR_FIRSTRECORD},   {1071, engtext::IDSR_NEXTRECORD},
                                          {1072, engtext::IDSR_PREVRECORD},    {1073, engtext::IDSR_LASTRECORD},
                                          {1076, engtext::IDSR_SEARCHRECORDS}, {0, 0}};
constexpr std::pair<int, int> kRecordBarCommands[] = {
    {1070, kFirstRecord}, {1071, kNextRecord}, {1072, kPrevRecord}, {1073, kLastRecord}, {1076, kTableViewer}};

constexpr std::pair<int, int> kLookCommands[] = {{kLookBlue, 215}, {kLookBlack, 216}, {kLookSilver, 217}, {kLookAqua, 218}};

bool ClipboardHasFieldsOrPicture() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return false;
  return data->hasImage() || data->hasFormat(kFieldsMime) || data->hasFormat(kFieldMime);
}

}  // namespace

std::span<const Look> Looks() { return kLookTable; }

CMainFrame::CMainFrame(DesignerStartup& state, WindowProfile& profile) : DesignerWindow(state, profile) {
  surroundings_ = kLookTable[std::size(kLookTable) - 1].surroundings;
  catalogue_ = std::make_unique<PrinterCatalogue>(state.workspace, state.setupFolder, [this] {
    TaskMessageBox(Text(engtext::IDS_CANNOTOPENPRINTERDATABASE).toStdU16String() + u"\n\n" +
                       Text(engtext::IDS_PROGRAMWILLTERMINATE).toStdU16String(),
                   Text(engtext::IDS_ERROR).toStdU16String(), kIconError, this, {}, kButtonsOk);
  });
  state.manufacturerHelp = [this](int slot, const std::u16string& id) { return ShowManufacturerHelp(slot, id); };
  BuildCommands();
  // the commands' pictures, from the first row that shows each command
  {
    RibbonPictures pictures;
    for (const ui::RibbonRow& row : RibbonLayout()) {
      if (row.kind == ui::RibbonKind::End) break;
      QAction* action = row.command ? Action(row.command) : nullptr;
      if (!action || !action->icon().isNull()) continue;
      if (const QIcon icon = pictures.RowImage(row); !icon.isNull()) action->setIcon(icon);
    }
  }
  ribbon_ = new ui::RibbonBar(
      RibbonLayout(),
      {engtext::IDS_MAINFILEMENUBUTTON, engtext::IDS_MAINFILEMENUBUTTON_SC, engtext::IDS_MAINFILEMENUBUTTON_TT},
      [this](int id) { return Action(id); }, [this](int n) { return Text(n); }, this);
  setMenuWidget(ribbon_);
  ribbon_->SetRecentFiles(Profile().RecentFiles(), nullptr);
  ribbon_->SetQuickAccessTexts(
      {engtext::IDS_OV_AFXBARRES_ADD_TO_QAT, engtext::IDS_OV_AFXBARRES_CUSTOMIZE_QAT,
       engtext::IDS_OV_AFXBARRES_CUSTOMIZE_QAT_TOOLTIP, engtext::IDS_OV_AFXBARRES_MINIMIZE_RIBBON,
       engtext::IDS_OV_AFXBARRES_PLACE_ABOVE_RIBBON, engtext::IDS_OV_AFXBARRES_PLACE_BELOW_RIBBON,
       engtext::IDS_OV_AFXBARRES_REMOVE_FROM_QAT},
      [this] { OpenCustomise(); });
  {
    // the saved ribbon state; a saved minimised ribbon is shown all the same
    const WindowProfile::RibbonState saved = Profile().ReadRibbonState();
    ribbon_->SetQuickAccessCommands(saved.quickAccess);
    ribbon_->SetQuickAccessBelow(saved.below);
  }
  ribbon_->SetLayoutChanged([this] {
    Profile().WriteRibbonState({ribbon_->QuickAccessCommands(), ribbon_->QuickAccessBelow(), ribbon_->Minimised()});
  });

  mdi_ = new QMdiArea(this);
  mdi_->setViewMode(QMdiArea::TabbedView);
  mdi_->setDocumentMode(true);
  mdi_->setTabsClosable(false);
  setCentralWidget(mdi_);

  status120_ = new QLabel(this);
  status120_->setObjectName("status120");
  status121_ = new QLabel(this);
  status121_->setObjectName("status121");
  statusBar()->addWidget(status120_, 1);
  statusBar()->addPermanentWidget(status121_);
  statusEdge_ = new QLabel(this);
  statusEdge_->setObjectName("status122");
  statusEdge_->setStyleSheet("QLabel { color: #b00000; font-weight: bold; }");
  // however many fields it names, it never widens the window: the tip holds the whole text
  statusEdge_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusEdge_->hide();
  statusBar()->addWidget(statusEdge_, 1);

  BuildPanes();
  BuildShortcuts();
  RegisterOwnCommands();
  SetApplicationLook(Profile().ReadLook(kDefaultLook));
  RestoreLayout();
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { StateChanged(); });
  setAcceptDrops(true);
  RefreshTexts();
  StateChanged();
  // a client's SETLANGUAGE arrives on a pipe thread: the texts change on this one
  State_().switchLanguage = [this](const std::u16string& code) {
    int loaded = 0;
    QMetaObject::invokeMethod(
        this, [&] { loaded = ChangeLanguage(code) ? 1 : 0; },
        QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
    return loaded;
  };
}

// The panes outlive the members (the window's children go last): they stop telling.
CMainFrame::~CMainFrame() {
  State_().switchLanguage = nullptr;
  State_().manufacturerHelp = nullptr;
  QObject::disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  for (const auto& [id, pane] : panes_) pane->disconnect(this);
}

void CMainFrame::BuildCommands() {
  for (const CommandInfo& c : CommandTable()) {
    if (c.runs != c.id && c.text == 0) continue;  // takes its command's action below
    auto* action = new QAction(this);
    action->setObjectName(QString("command%1").arg(c.id));
    action->setCheckable(IsCheckRule(c.rule));
    const int runs = c.runs;
    connect(action, &QAction::triggered, this, [this, runs] { RunCommand(runs); });
    addAction(action);
    actions_[c.id] = action;
  }
  for (const CommandInfo& c : CommandTable())
    if (!actions_.count(c.id)) actions_[c.id] = actions_.at(c.runs);
}

QAction* CMainFrame::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::SetHandler(int id, std::function<void()> handler) { handlers_[id] = std::move(handler); }

void CMainFrame::RunCommand(int id) {
  const CommandInfo* info = FindCommand(id);
  if (info && info->beepsWithoutLabel && !state_.hasLabel) {
    // a beep alone is silent on most desktops
    QApplication::beep();
    statusBar()->showMessage(Text(engtext::IDS_NOLABELS), 4000);
    return;
  }
  const auto it = handlers_.find(id);
  if (it != handlers_.end() && it->second) it->second();
}

bool CMainFrame::Execute(int id) {
  const CommandInfo* info = FindCommand(id);
  QAction* action = Action(id);
  if (!info || !action) return false;
  if (info->beepsWithoutLabel && !state_.hasLabel) {
    RunCommand(info->runs);
    return false;
  }
  if (!action->isEnabled()) return false;
  action->trigger();
  return true;
}

void CMainFrame::SetLabelState(std::function<CommandState()> source) {
  labelState_ = std::move(source);
  StateChanged();
}

void CMainFrame::StateChanged() {
  CommandState s = labelState_ ? labelState_() : CommandState{};
  s.editLock = State_().editLock;
  s.secondRestriction = State_().secondRestriction;
  s.alignToLabel = State_().alignToLabel;
  s.look = look_;
  s.clipboardHasFieldsOrPicture = s.hasLabel && ClipboardHasFieldsOrPicture();
  s.fieldListPaneVisible = Pane(kFieldListPane) && !Pane(kFieldListPane)->isHidden();
  s.fieldStatusPaneVisible = Pane(kFieldStatusPane) && !Pane(kFieldStatusPane)->isHidden();
  s.databasePaneVisible = Pane(kDatabasePane) && !Pane(kDatabasePane)->isHidden();
  if (!firstUpdate_ && s == state_) return;
  firstUpdate_ = false;
  state_ = s;
  ApplyUpdates();
}

void CMainFrame::ApplyUpdates() {
  for (const CommandInfo& c : CommandTable()) {
    if (c.runs != c.id && c.text == 0) continue;
    const CommandUpdate u = EvaluateRule(c.rule, state_);
    QAction* action = actions_.at(c.id);
    if (u.enabled) action->setEnabled(*u.enabled);
    if (u.checked) action->setChecked(*u.checked);
  }
}

void CMainFrame::BuildPanes() {
  struct PaneRow {
    int id;
    Qt::DockWidgetArea area;
  } rows[] = {{kFieldListPane, Qt::LeftDockWidgetArea}, {kDatabasePane, Qt::LeftDockWidgetArea},
              {kFieldStatusPane, Qt::RightDockWidgetArea}};
  for (const PaneRow& r : rows) {
    auto* pane = new QDockWidget(this);
    pane->setObjectName(QString("pane%1").arg(r.id));
    pane->setWindowIcon(PaneImage(r.id));
    pane->setAllowedAreas(r.id == kFieldStatusPane ? Qt::AllDockWidgetAreas : Qt::AllDockWidgetAreas);
    pane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(pane);
    body->setMinimumSize(200, 200);
    pane->setWidget(body);
    connect(pane, &QDockWidget::visibilityChanged, this, [this] { StateChanged(); });
    panes_[r.id] = pane;
  }
  // the database pane's record bar
  auto* bar = new QWidget(panes_[kDatabasePane]->widget());
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  for (const auto& [control, command] : kRecordBarCommands) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::number(control));
    const int c = command;
    connect(button, &QToolButton::clicked, this, [this, c] { Execute(c); });
    barLayout->addWidget(button);
    recordBar_[control] = button;
  }
  auto* dbLayout = new QVBoxLayout(panes_[kDatabasePane]->widget());
  dbLayout->addWidget(bar);
  dbLayout->addStretch(1);

  addDockWidget(Qt::LeftDockWidgetArea, panes_[kDatabasePane]);
  tabifyDockWidget(panes_[kDatabasePane], panes_[kFieldListPane]);
  panes_[kFieldListPane]->show();
  panes_[kFieldListPane]->raise();
  addDockWidget(Qt::RightDockWidgetArea, panes_[kFieldStatusPane]);
}

void CMainFrame::BuildShortcuts() {
  // F1 on the main window: its topic; a dialog gives its own.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] { ShowHelpTopic(HelpTopicOfDialog(kMainWindowDialog)); });
  // The editing keys reach the label only when no text box takes them: a focused line
  // edit claims its own copy, paste, cut, undo and redo before a window shortcut fires.
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_C), kCopy},  {QKeySequence(Qt::CTRL | Qt::Key_P), kPrint},
      {QKeySequence(Qt::CTRL | Qt::Key_V), kPaste}, {QKeySequence(Qt::CTRL | Qt::Key_X), kCut},
      {QKeySequence(Qt::CTRL | Qt::Key_Y), kRedo},  {QKeySequence(Qt::CTRL | Qt::Key_Z), kUndo}};
  for (const auto& [sequence, command] : keys) {
    auto* shortcut = new QShortcut(sequence, this);
    const int c = command;
    connect(shortcut, &QShortcut::activated, this, [this, c] { Execute(c); });
  }
}

void CMainFrame::RegisterOwnCommands() {
  auto togglePane = [this](int pane) {
    return [this, pane] {
      QDockWidget* d = panes_.at(pane);
      d->setVisible(d->isHidden());
      if (d->isVisible()) d->raise();
      StateChanged();
    };
  };
  SetHandler(kPaneFieldStatus, togglePane(kFieldStatusPane));
  SetHandler(kPaneFieldList, togglePane(kFieldListPane));
  SetHandler(kPaneDatabase, togglePane(kDatabasePane));
  for (const auto& [command, look] : kLookCommands) {
    const int l = look;
    SetHandler(command, [this, l] { SetApplicationLook(l); });
  }
  SetHandler(kHelp, [this] { ShowHelpTopic(kNoTopic); });
  SetHandler(kAbout, [this] { OpenAboutBox(); });
  SetHandler(kExit, [this] { close(); });
  SetHandler(kPrinterConfig, [this] {
    if (State_().printerConfiguration) State_().printerConfiguration();
    StateChanged();
  });
  SetHandler(kWindowList, [this] { OpenWindowList(); });
  for (int dropDown : {kShapes, kFieldOrder, kAlignGroup, kPanes})
    SetHandler(dropDown, [this, dropDown] { ribbon_->OpenDropDown(dropDown); });
  SetHandler(kLanguage, [this] {
    if (State_().language && State_().chooseLanguage && State_().language->SelectLanguage(State_().chooseLanguage, false))
      RefreshTexts();
  });
}

void CMainFrame::SetApplicationLook(int look) {
  const auto it = std::find_if(std::begin(kLookTable), std::end(kLookTable), [look](const Look& l) { return l.number == look; });
  look_ = look;
  if (it != std::end(kLookTable)) surroundings_ = it->surroundings;
  setPalette(LookPalette(look, surroundings_));
  mdi_->setBackground(surroundings_);
  Profile().WriteLook(look);
  // repainted at once, not at the next idle moment
  repaint();
  mdi_->viewport()->repaint();
  StateChanged();
}

void CMainFrame::SetStatusLineText(const QString& a, const QString& b, const QString& c) {
  status120_->setText(QString("%1 - %2 - %3").arg(a, b, c));
}

void CMainFrame::SetPastEdgeStatus(const std::u16string& names) {
  if (names.empty()) {
    statusEdge_->clear();
    statusEdge_->hide();
    return;
  }
  const QString text = Text(engtext::IDS_FIELDSPASTLABELEDGE) + " " + QString::fromStdU16String(names);
  statusEdge_->setText(text);
  statusEdge_->setToolTip(text);
  statusEdge_->show();
}

void CMainFrame::SetRotationStatus(int quarterTurns) {
  status121_->setText(QString("%1 = %2%3").arg(Text(engtext::IDS_VIEWROTATION)).arg(quarterTurns * 90).arg(QChar(0xBA)));
  status121_->repaint();
}

bool CMainFrame::ShowHelpTopic(int topic) {
  return ShowHelpOrSayWhy(State_().programFolder, HelpLanguageOf(State_().setup.Data().CountryDLL), topic,
                          [this](int number) { return Text(number).toStdU16String(); },
                          QApplication::activeWindow() ? QApplication::activeWindow() : this);
}

void CMainFrame::InstallDialogHelp(QWidget* dialog, int dialogNumber) {
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
  connect(help, &QShortcut::activated, dialog, [this, dialogNumber] { ShowHelpTopic(HelpTopicOfDialog(dialogNumber)); });
}

QString CMainFrame::Text(int number) const {
  const DesignerLanguage* language = State_().language.get();
  return language ? QString::fromStdU16String(language->Text(number)) : QString();
}

bool CMainFrame::IsAsianLanguage() const {
  const std::u16string& file = State_().setup.Data().CountryDLL;
  if (file.size() < 6) return false;
  const QString code = QString::fromStdU16String(file.substr(3, 3)).toUpper();
  return code == "TWA" || code == "CHI" || code == "JAP" || code == "KOR";
}

void CMainFrame::RefreshTexts() {
  ribbon_->UpdateTexts(IsAsianLanguage());
  panes_.at(kFieldStatusPane)->setWindowTitle(Text(engtext::IDSR_SHOWWINDOW_FIELDSTATUS));
  panes_.at(kFieldListPane)->setWindowTitle(Text(engtext::IDSR_SHOWWINDOW_FIELDLIST));
  panes_.at(kDatabasePane)->setWindowTitle(Text(engtext::IDSR_SHOWWINDOW_DATABASE));
  const auto tips = ComposeToolTips(kRecordBarTips, [this](int n) { return Text(n).toStdU16String(); });
  for (const ToolTip& tip : tips)
    if (QToolButton* button = RecordBarButton(tip.control)) button->setToolTip(QString::fromStdU16String(tip.text));
}

bool CMainFrame::ChangeLanguage(const std::u16string& code) {
  if (!State_().language || !State_().language->ChangeLanguage(code)) return false;
  RefreshTexts();
  return true;
}

void CMainFrame::SetBusyProbe(std::function<bool()> busy) { busy_ = std::move(busy); }

// The close waits for the label without polling: the label says when it is free.
void CMainFrame::LabelFree() {
  if (!closePending_) return;
  closePending_ = false;
  close();
}

bool CMainFrame::ConfirmExit() {
  const DesignerStartup& s = State_();
  if (exitGranted_ || s.closedByPassword || s.switches.printerConfigOnly) return true;
  const int answer = AskLabelPassword(PasswordsOf(s.workspace), true, 0, false, [&s](PasswordSet, int) {
    return s.askExitPassword ? s.askExitPassword() : kPasswordRefused;
  });
  if (answer == kPasswordRefused) {
    QApplication::beep();
    statusBar()->showMessage(Text(engtext::IDS_PASSWORDPROTECTED), 4000);
    return false;
  }
  exitGranted_ = true;
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (busy_ && busy_()) {
    closePending_ = true;
    event->ignore();
    return;
  }
  if (!ConfirmExit()) {
    event->ignore();
    return;
  }
  SaveLayout();
  DesignerWindow::closeEvent(event);
}

void CMainFrame::SaveLayout() { Profile().WriteDockState(saveState()); }

void CMainFrame::RestoreLayout() {
  const QByteArray stored = Profile().ReadDockState();
  if (!stored.isEmpty()) restoreState(stored);
}

void CMainFrame::OpenWindowList() {
  WindowListDialog dialog(mdi_, [this](int n) { return Text(n); }, this);
  dialog.SetHelp([this] { ShowHelpTopic(HelpTopicOfDialog(kMainWindowDialog)); });
  dialog.exec();
}

std::unique_ptr<CustomiseDialog> CMainFrame::MakeCustomiseDialog() {
  std::vector<CustomiseDialog::Command> commands;
  for (const CommandInfo& c : CommandTable()) {
    if (c.text == 0) continue;
    const QString label = Action(c.id)->text();
    if (!label.isEmpty()) commands.push_back({c.id, label});
  }
  // further sources: the application menu and each category, as the ribbon shows them
  std::vector<CustomiseDialog::CommandSource> sources{{Text(engtext::IDS_MAINFILEMENUBUTTON), {}}};
  std::vector<int> tabRow;  // the buttons right of the tabs belong to no category
  for (const ui::RibbonRow& row : RibbonLayout()) {
    if (row.kind == ui::RibbonKind::End) break;
    if (row.kind == ui::RibbonKind::Category) sources.push_back({Text(row.text), {}});
    if (row.kind == ui::RibbonKind::TabButton) tabRow.push_back(row.command);
    if (!row.command || row.kind == ui::RibbonKind::TabButton ||
        std::find(tabRow.begin(), tabRow.end(), row.parent) != tabRow.end())
      continue;
    std::vector<int>& ids = sources.back().ids;
    if (std::find(ids.begin(), ids.end(), row.command) == ids.end()) ids.push_back(row.command);
  }
  return std::make_unique<CustomiseDialog>(commands, ribbon_->QuickAccessCommands(), ribbon_->QuickAccessBelow(),
                                           [this](int n) { return Text(n); }, this, std::move(sources));
}

void CMainFrame::ApplyCustomise(const CustomiseDialog& dialog) {
  ribbon_->SetQuickAccessCommands(dialog.Chosen());
  ribbon_->SetQuickAccessBelow(dialog.Below());
}

void CMainFrame::OpenCustomise() {
  const auto dialog = MakeCustomiseDialog();
  InstallDialogHelp(dialog.get(), kMainWindowDialog);
  if (dialog->exec() == QDialog::Accepted) ApplyCustomise(*dialog);
}

QString CMainFrame::ConfigDatabaseFolder() const {
  const QString configured = QString::fromStdU16String(State_().setup.Data().ConfigFileDirectory);
  return configured.isEmpty() ? QString::fromStdU16String(State_().setupFolder) : configured;
}

void CMainFrame::SetLineBreakHelpText(QWidget* control) const {
  if (!control) return;
  control->setProperty("text", QString("\\r = %1, \\n = %2").arg(Text(engtext::IDS_CARRIAGERETURN), Text(engtext::IDS_LINEFEED)));
}

QString CMainFrame::ChooseGraphicFile(const QString& current, QWidget* disable, QString* fieldPath) {
  static const std::vector<FilterRow> kRows = {{engtext::IDS_ALLFILES, u"*.bmp *.jpg *.png *.gif *.pcx"},
                                               {engtext::IDS_BMPFILES, u"*.bmp"},
                                               {engtext::IDS_JPEGFILES, u"*.jpg"},
                                               {engtext::IDS_PNGFILES, u"*.png"},
                                               {engtext::IDS_GIFFILES, u"*.gif"},
                                               {engtext::IDS_PCXFILES, u"*.pcx"}};
  // the picture types as the dialog takes them: one type a line
  QStringList filters;
  for (const FilterRow& r : kRows) filters << Text(r.text) + " (" + QString::fromStdU16String(r.pattern) + ")";
  QString folder = lastPictureFolder_;
  if (folder.isEmpty()) folder = QString::fromStdU16String(State_().setup.Data().GraphicDirectory);
  if (folder.isEmpty()) folder = QString::fromStdString(State_().programFolder.string());
  QFileDialog dialog(this, QString(), folder);
  dialog.setObjectName("pictureFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (!current.isEmpty()) dialog.selectFile(current);
  if (disable) disable->setEnabled(false);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (disable) disable->setEnabled(true);
  if (!chosen) return {};
  const QString path = dialog.selectedFiles().front();
  lastPictureFolder_ = QFileInfo(path).absolutePath();
  if (fieldPath) *fieldPath = QString::fromStdU16String(PicturePathForField(path.toStdU16String()));
  return path;
}

bool CMainFrame::EnsurePrinterConfigured(bool forNewLabel) {
  auto anyPrinter = [this] {
    const IPrinterStore* printers = State_().workspace.Printers();
    PrinterSlotTexts t;
    for (int i = 0; printers && i < IPrinterStore::kSlots; ++i)
      if (printers->GetSlotTexts(i, t)) return true;
    return false;
  };
  if (anyPrinter()) return true;
  const std::u16string question = Text(engtext::IDS_NOPRINTERDEFINED).toStdU16String() + u"\n\n" +
                                  Text(engtext::IDS_DEFINENEWPRINTER).toStdU16String();
  if (TaskMessageBox(question, Text(engtext::IDS_WARNING).toStdU16String(), kIconWarning, this, {}, kButtonsOkCancel) !=
      kResultOk)
    return false;
  if (forNewLabel) return true;
  if (State_().printerConfiguration) State_().printerConfiguration();
  return anyPrinter();
}

int CMainFrame::ShowManufacturerHelp(int index, const std::u16string& id) {
  return catalogue_->ShowManufacturerHelp(index, id, [this](int topic) { return ShowHelpTopic(topic); });
}

int CMainFrame::MailBarcodeTextCallback(int number, char16_t* buffer, int size, void* user) {
  if (!user || !buffer || size <= 0) return 0;
  const std::u16string text = static_cast<CMainFrame*>(user)->Text(number + 20100).toStdU16String();
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Each local file of a label kind opens (a template as a new label from it); others are
// left alone.
void CMainFrame::dropEvent(QDropEvent* event) {
  bool any = false;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const std::u16string path = url.toLocalFile().toStdU16String();
    int kind = GetLabelFileKind(path, State_().workspace.SqlEngine());
    if (kind == kKindRefused) continue;
    if (kind == kKindTemplate) kind = kKindNewFromTemplate;
    if (State_().openLabel && State_().openLabel(path, kind)) any = true;
  }
  if (any) event->acceptProposedAction();
}

QDockWidget* CMainFrame::Pane(int id) const {
  const auto it = panes_.find(id);
  return it == panes_.end() ? nullptr : it->second;
}

QLabel* CMainFrame::StatusPane(int id) const {
  return id == kStatusText ? status120_ : id == kStatusRotation ? status121_ : id == kStatusEdge ? statusEdge_ : nullptr;
}

QToolButton* CMainFrame::RecordBarButton(int control) const {
  const auto it = recordBar_.find(control);
  return it == recordBar_.end() ? nullptr : it->second;
}

}  // namespace designer
