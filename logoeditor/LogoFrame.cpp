#include "logoeditor/LogoFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>

#include "logoeditor/BarLists.h"
#include "logoeditor/EditorTexts.h"
#include "logoeditor/FileCommands.h"
#include "logoeditor/Guarded.h"
#include "platform/text/Codepage.h"

namespace logo {

namespace {
QString FromHost(const std::string& text) {
  const std::u16string wide = plat::AnsiToUtf16(text);
  return QString::fromUtf16(wide.data(), qsizetype(wide.size()));
}

// The menus: the title's text key and host text, and its items.
struct MenuItem {
  int command;
  const char* key;
  int hostText;  // 0: none
};
struct MenuRow {
  const char* key;
  int hostText;
  std::vector<MenuItem> items;
};
const std::vector<MenuRow>& Menus() {
  static const std::vector<MenuRow> menus = {
      {"IDM_TITLE_FILE",
       10040,
       {{kCmdFileNew, "ID_FILE_NEW", 10000},
        {kCmdFileOpen, "ID_FILE_OPEN", 10001},
        {kCmdFileSave, "ID_FILE_SAVE", 10002},
        {kCmdFileSaveAndReturn, "ID_FILE_SAVEANDRETURN", 10003},
        {kCmdFileSaveAs, "ID_FILE_SAVEAS", 10004},
        {kCmdFileExit, "ID_FILE_EXIT", 10005}}},
      {"IDM_TITLE_EDIT",
       10041,
       {{kCmdEditCut, "ID_EDIT_CUT", 10010},
        {kCmdEditCopy, "ID_EDIT_COPY", 10011},
        {kCmdEditPaste, "ID_EDIT_PASTE", 10012},
        {kCmdEditSelectAll, "ID_EDIT_SELECTALL", 10013},
        {kCmdEditClearAll, "ID_EDIT_CLEARALL", 10014}}},
      {"IDM_TITLE_VIEW",
       10042,
       {{kCmdViewGrid, "ID_VIEW_GRID", 10020},
        {kCmdViewTools, "ID_VIEW_TOOLS", 10021},
        {kCmdViewZoom, "ID_VIEW_ZOOM", 10022}}},
      {"IDM_TITLE_PICTURE",
       10044,
       {{kCmdPictureGreyScale, "ID_PICTURE_SHOWGREYSCALE", 10030},
        {kCmdPictureAttributes, "ID_PICTURE_ATTRIBUTIES", 10031},
        {kCmdPictureInvert, "ID_PICTURE_INVERTCOLORS", 10032},
        {kCmdPictureClearItem, "ID_PICTURE_CLEARIMAGE", 10033}}},
      {"IDM_TITLE_HELP", 10043, {{kCmdHelpAbout, "ID_HELP_ABOUT", 0}}},
  };
  return menus;
}

constexpr int kQuestionText = 10100, kUntitledText = 10101;
constexpr int kQuestionSize = 100, kMenuTextSize = 200;
}  // namespace

LogoFrame::LogoFrame(EditorState& state, QWidget* owner)
    : QMainWindow(owner, owner ? Qt::Window : Qt::WindowFlags()), state_(state) {
  setWindowTitle(EditorText("IDR_TITLE"));
  setObjectName("LogoEditor");
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowModality(Qt::ApplicationModal);
  // text drawn in the editor keeps its hard pixel edges; the rest of the desktop is left as it is
  QFont plain = font();
  plain.setStyleStrategy(QFont::NoAntialias);
  setFont(plain);
  state_.frame = this;
  Guarded(state_.log, "OnCreate LogoEditorWnd failed\n", [&] {
    statusBar();
    view_ = new LogoView(state_, this);
    setCentralWidget(view_);
    BuildMenus();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { OnClipboardChanged(); });
    OnClipboardChanged();
  });
  if (!view_) view_ = new LogoView(state_, this);
  tools_ = std::make_unique<EditorTools>(state_, *view_);
  state_.tools = tools_.get();
  files_ = std::make_unique<FileCommands>(state_, *view_, *this);
  state_.files = files_.get();
  bars_ = std::make_unique<CommandBars>(state_, *this, *view_, *tools_, textStyles);
  panes_ = std::make_unique<DockingPanes>(state_, *this);
  panes_->GetToolbarFromInit();
  UpdateCommands();
  qApp->installEventFilter(this);
}

LogoFrame::~LogoFrame() {
  qApp->removeEventFilter(this);
  bars_.reset();
  state_.ResetDrawingSettings();
  state_.files = nullptr;
  state_.tools = nullptr;
  files_.reset();
  tools_.reset();
  delete view_;
  view_ = nullptr;
  if (state_.frame == this) state_.frame = nullptr;
}

void LogoFrame::BuildMenus() {
  for (const MenuRow& row : Menus()) {
    QMenu* menu = menuBar()->addMenu(EditorText(row.key));
    menus_.push_back(menu);
    for (const MenuItem& item : row.items) {
      QAction* action = menu->addAction(EditorText(item.key));
      action->setData(item.command);
      actions_[item.command] = action;
      connect(action, &QAction::triggered, this, [this, c = item.command] { Run(c); });
    }
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
  }
  for (int c : {kCmdViewGrid, kCmdViewTools, kCmdViewZoom, kCmdPictureGreyScale}) actions_[c]->setCheckable(true);
  UpdateCommands();
}

QAction* LogoFrame::Action(int command) const {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* LogoFrame::Menu(int position) const {
  return position >= 0 && position < int(menus_.size()) ? menus_[std::size_t(position)] : nullptr;
}

void LogoFrame::SetLocaleMenu() {
  if (!state_.hostText) return;
  const auto& menuRows = Menus();
  for (std::size_t i = 0; i < menuRows.size() && i < menus_.size(); ++i) {
    // the title's text only: its drop-down stays as it is
    const std::string title = state_.HostText(menuRows[i].hostText, kMenuTextSize);
    if (!title.empty()) menus_[i]->setTitle(FromHost(title));
    for (const MenuItem& item : menuRows[i].items) {
      if (item.hostText == 0) continue;
      const std::string text = state_.HostText(item.hostText, kMenuTextSize);
      if (!text.empty()) actions_[item.command]->setText(FromHost(text));
    }
  }
}

void LogoFrame::Traced(const char* handler, const std::function<void()>& body) {
  state_.Trace(std::string(handler) + " LogoEditorWnd Called\n");
  Guarded(state_.log, std::string(handler) + " LogoEditorWnd failed\n", body);
}

void LogoFrame::UpdateCommands() {
  if (actions_.empty()) return;
  const DragState& drag = view_->Drag();
  Traced("OnUpdateEditCut", [&] { actions_[kCmdEditCut]->setEnabled(drag.canCut); });
  Traced("OnUpdateEditCopy", [&] { actions_[kCmdEditCopy]->setEnabled(drag.canCopy); });
  Traced("OnUpdateEditPaste", [&] { actions_[kCmdEditPaste]->setEnabled(drag.canPaste); });
  Traced("OnUpdatePictureShowgreyscale", [&] {
    actions_[kCmdPictureGreyScale]->setEnabled(!state_.blackWhite);
    actions_[kCmdPictureGreyScale]->setChecked(!state_.blackWhite && greyShown);
  });
  Traced("OnUpdateViewZoom", [&] { actions_[kCmdViewZoom]->setChecked(!zoomHidden); });
  Traced("OnUpdateViewGrid", [&] { actions_[kCmdViewGrid]->setChecked(showGrid); });
  Traced("OnUpdateViewTools", [&] { actions_[kCmdViewTools]->setChecked(!toolsHidden); });
  // the menu's Clear Image has no command behind it
  actions_[kCmdPictureClearItem]->setEnabled(false);
}

void LogoFrame::Run(int command) {
  ToolSeam none;
  FileSeam noFiles;
  ToolSeam& tools = state_.tools ? *state_.tools : none;
  FileSeam& files = state_.files ? *state_.files : noFiles;
  switch (command) {
    case kCmdFileNew:
      Traced("OnFileNew", [&] { files.OnFileNew(); });
      break;
    case kCmdFileOpen:
      Traced("OnFileOpen", [&] { files.OnFileOpen(); });
      break;
    case kCmdFileSave:
      Traced("OnFileSave", [&] { files.OnFileSave(); });
      break;
    case kCmdFileSaveAs:
      Traced("OnFileSaveas", [&] { files.OnFileSaveas(); });
      break;
    case kCmdFileSaveViewModes:
      Traced("OnFileSaveviewmodes", [&] { files.SaveInViewMode(); });
      break;
    case kCmdFileSaveAndReturn:
      OnFileSaveandreturn();
      break;
    case kCmdFileExit:
      OnFileExit();
      break;
    case kCmdEditCut:
      Guarded(state_.log, "", [&] { tools.CutCopySelectedRegion(); });
      break;
    case kCmdEditCopy:
      Traced("OnEditCopy", [&] { tools.CopySelectedRegion(); });
      break;
    case kCmdEditPaste:
      Traced("OnEditPaste", [&] { tools.PasteSelectedRegion(); });
      break;
    case kCmdEditSelectAll:
      Traced("OnEditSelectall", [&] {
        tools.SelectAll();
        bars_->SelectAllTaken();
      });
      break;
    case kCmdEditClearAll:
      Guarded(state_.log, "", [&] { tools.ClearAll(); });
      break;
    case kCmdViewGrid:
      OnViewGrid();
      break;
    case kCmdViewTools:
      Traced("OnViewTools", [&] { panes_->OnViewTools(); });
      break;
    case kCmdViewZoom:
      Traced("OnViewZoom", [&] { panes_->OnViewZoom(); });
      break;
    case kCmdPictureGreyScale:
      Traced("OnPictureShowgreyscale", [&] { panes_->OnPictureShowgreyscale(); });
      break;
    case kCmdPictureAttributes:
      Traced("OnPictureAttributies", [&] { view_->OnPictureAttributies(); });
      break;
    case kCmdPictureInvert:
      Traced("OnPictureInvertcolors", [&] { view_->OnPictureInvertcolors(); });
      break;
    case kCmdPictureClear:
      Traced("OnPictureClearimage", [&] { view_->OnPictureClearimage(); });
      break;
    case kCmdHelpAbout:
      Traced("OnHelpAbout", [] {});
      break;
    default:
      break;
  }
  if (!ended_) UpdateCommands();
}

void LogoFrame::OnViewGrid() {
  Traced("OnViewGrid", [&] {
    if (!showGrid) {
      showGrid = true;
    } else {
      view_->greyScale = false;
      showGrid = false;
      view_->InvalidateAll();
    }
    view_->OnToggleGrid();
  });
}

void LogoFrame::OnFileSaveandreturn() {
  Traced("OnFileSaveandreturn", [&] {
    view_->SaveCurrImage();
    state_.SaveIniSettings();
  });
  EndRun();
}

void LogoFrame::OnFileExit() {
  bool stay = false, keep = false;
  Traced("OnFileExit", [&] {
    if (!view_->Model().modified) return;
    const QString name = UntitledName();
    const std::string host = state_.HostText(kQuestionText, kQuestionSize);
    // asked also without the host's text, so a changed logo is never dropped unasked
    switch (Ask(host.empty() ? EditorText("IDS_SAVE_CHANGES") : FromHost(host), name)) {
      case QMessageBox::Cancel:
        stay = true;
        break;
      case QMessageBox::Yes:
        keep = true;
        break;
      default:
        break;
    }
  });
  if (stay) return;
  if (keep) {
    OnFileSaveandreturn();
    return;
  }
  EndRun();
}

// A close from the host: the settings are kept, and a changed logo is asked about in the
// host's words (no question when the host has none).
bool LogoFrame::OnClose() {
  bool close = true;
  Traced("OnClose", [&] {
    if (state_.blackWhite)
      state_.SetIniBWFileInfo();
    else
      state_.SetIniFileInfo();
    if (!view_->Model().modified) return;
    const std::string question = state_.HostText(kQuestionText, kQuestionSize);
    if (question.empty()) return;
    const int answer = Ask(FromHost(question), UntitledName());
    if (answer == QMessageBox::Cancel) close = false;
    if (answer == QMessageBox::Yes && state_.files) state_.files->OnFileSave();
  });
  return close;
}

QString LogoFrame::UntitledName() const {
  std::string name = state_.files ? state_.files->FileName() : std::string();
  if (name.empty()) name = state_.HostText(kUntitledText, kQuestionSize);
  return name.empty() ? EditorText("IDS_UNTITLED") : FromHost(name);
}

int LogoFrame::Ask(const QString& question, const QString& name) {
  QMessageBox box(QMessageBox::NoIcon, QString(), name.isEmpty() ? question : question + " " + name,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setObjectName("LogoSaveQuestion");
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec();
}

void LogoFrame::closeEvent(QCloseEvent* e) {
  if (ended_) {
    e->accept();
    return;
  }
  e->ignore();
  if (e->spontaneous()) {
    // the close button and the window manager's close key end the run as Exit does
    QMetaObject::invokeMethod(
        this, [this] { OnFileExit(); }, Qt::QueuedConnection);
    return;
  }
  if (OnClose()) EndRun();
}

void LogoFrame::EndRun() {
  if (ended_) return;
  // the panes' layout as the user leaves it
  Guarded(state_.log, "", [&] { panes_->SetToolbarIntoInit(); });
  ended_ = true;
  hide();
  if (ended) ended();
}

void LogoFrame::SetZoomText(const std::string& text) {
  if (bars_ && bars_->ZoomBox()) bars_->ZoomBox()->setEditText(QString::fromStdString(text));
}

void LogoFrame::SetZoomSlider(int position) {
  if (panes_) panes_->SetZoomSlider(position);
}

void LogoFrame::ShowNotice(const QString& text) { statusBar()->showMessage(text); }

void LogoFrame::OnClipboardChanged() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  view_->Drag().canPaste = data && data->hasImage();
  if (!actions_.empty()) UpdateCommands();
}

bool LogoFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // keys of the frame's own window only: its dialogs and menus keep theirs
  if (!widget || widget->window() != this || ended_) return false;
  return RouteKey(watched, static_cast<QKeyEvent&>(*event));
}

bool LogoFrame::RouteKey(QObject* target, QKeyEvent& key) {
  ToolSeam none;
  ToolSeam& tools = state_.tools ? *state_.tools : none;
  if (tools.TextBoxOpen()) return tools.TextBoxKey(target, key);
  if (key.type() != QEvent::KeyPress) return true;
  if (key.modifiers() & Qt::ControlModifier) {
    switch (key.key()) {
      case Qt::Key_C:
        tools.CopySelectedRegion();
        break;
      case Qt::Key_V:
        tools.PasteSelectedRegion();
        break;
      case Qt::Key_X:
        tools.CutCopySelectedRegion();
        break;
      case Qt::Key_A:
        tools.SelectAll();
        bars_->SelectAllTaken();
        break;
      default:
        break;
    }
  }
  if (key.key() == Qt::Key_Delete) tools.DeleteSelectedRegion();
  if (key.key() == Qt::Key_Escape) tools.EscapeSelectedRegion();
  return true;
}

}  // namespace logo
