#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Label.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/autosave/AutoSave.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/label/control/PendingPicture.h"
#include "engine/label/barcode/Ean128.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/core/pages/ColRow.h"
#include "engine/core/pages/DualPage.h"
#include "engine/core/graphics/Dither.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/Rotate.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/CommandInterpreter.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/undo/UndoRedo.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/view/MappingMode.h"
#include "engine/core/view/Units.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/model/LabelMembers.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/model/LabelUndoSite.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "engine/label/printer/LabelJob.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/trace/Clock.h"

namespace {
constexpr int kMaxDefaultSize = 1000;
// set once by the host at start-up, read by every new label
std::atomic<RecordSetMaker> recordSetMaker{nullptr};
}  // namespace

void CLabel::SetRecordSetMaker(RecordSetMaker maker) { recordSetMaker.store(maker); }
CRecordSet& CLabel::Records() { return hostRecords_ ? *hostRecords_ : NewDb(); }
CNewDb& CLabel::NewDb() {
  if (!newDb_) newDb_ = std::make_unique<CNewDb>(this, &data_);
  return *newDb_;
}

ILabel* CreateLabel(CGuiIf* gui, CAppIf* app, CWorkspace* workspace, CSetupData* setup) {
  return new CLabel(gui, app, workspace, setup);
}

void RegisterLabelCreator() { CAppIf::SetLabelCreator(&CreateLabel); }

CLabel::CLabel(CGuiIf* gui, CAppIf* app, CWorkspace* workspace, CSetupData* setup)
    : workspace_(workspace),
      setup_(setup),
      setupBlock_(setup       ? &setup->Data()
                  : workspace ? workspace->SetupBlock()
                              : nullptr),
      gui_(gui),
      app_(app) {
  // The member objects first; a failing one unwinds those built before it.
  printLabel_ = MakeLabelJob(this, &data_);
  dualPage_ = std::make_unique<CDualPage>(this);
  autoSave_ = std::make_unique<CAutoSave>(MakeLabelAutoSaveSite(this), setupBlock_);
  mapping_ = std::make_unique<CMappingMode>(&view_, this);
  units_ = std::make_unique<CUnits>(this);
  ttFont_ = std::make_unique<CTTfont>(this, nullptr);
  hibc_ = std::make_unique<CHibcBasic>(this, &data_);
  barUtils_ = std::make_unique<CBarUtils>(this, &data_);
  depend_ = std::make_unique<CDepend>(this, &data_);
  colRow_ = std::make_unique<CColRow>(this);
  srvExtProg_ = std::make_unique<CSrvExtProg>(this, &data_);
  dbValues_ = std::make_unique<CLabelDbValues>(this);
  if (RecordSetMaker maker = recordSetMaker.load()) hostRecords_ = maker(this, &data_);
  graphUtils_ = std::make_unique<CGraphUtils>(&data_, this);
  dither_ = std::make_unique<CDither>(&data_, this, graphUtils_.get());
  rotate_ = std::make_unique<CRotate>(&data_, this);
  multiLine_ = std::make_unique<CMultiLineData>(this, &data_);
  boarder_ = std::make_unique<CFieldBoarder>(this, &data_);
  ean128_ = std::make_unique<CEan128>(this, &data_);
  files_ = MakeLabelFileStore(this, &data_);
  binding_ = MakeLabelPrinterBinding(this, &data_);

  if (gui_) gui_->NotifyLabelCreated(this);
  if (app_) app_->NotifyLabelCreated(this);

  std::uint64_t now = plat::TickCount();
  lastUndo_ = lastChange_ = now;
  currentSide_ = -1;

  fieldList_ = std::make_unique<CFieldList>(this, 1, 0);
  fieldList_->SetFieldTableSortOrder(CFieldList::kDependOrder);

  undoSite_ = std::make_unique<CLabelUndoSite>(this);
  undo_ = std::make_unique<CUndoRedo>();
  undo_->SetLabel(undoSite_.get());

  // The data block is cleared once here; the label number follows the clearing.
  data_ = tagLABEL_DATA{};
  data_.workspace = workspace_;
  data_.setup = setupBlock_;
  data_.label = this;
  data_.labelNumber = 1;
  data_.codePage = 0;
  for (int& option : data_.printOptions) option = 1;
  sqliteLabelFiles_ = workspace_ && workspace_->SqliteLabelFilesOn() ? 1 : 0;
  currentPrinterSlot_ = -1;
  pi_ = std::acos(-1.0);
  // A one-sided view of the front unless the set-up asks for another.
  data_.rec.flags = (data_.rec.flags | kLabelViewFront) & ~kLabelViewBack;

  ownColors_[0] = ownColors_[1] = ownColors_[2] = 255;
  menu_ = app_ ? reinterpret_cast<void*>(app_->Send(appif::kLabelMenu, nullptr)) : nullptr;

  dbFileIO_ = MakeLabelDbFile(this);
  fileName_[0] = 0;
  variablesIO_ = std::make_unique<CLabelVariablesIO>(this, &variables_, workspace_);
  opened_ = 0;
}

CLabel::~CLabel() {
  // an image a remote client did not fetch to its end
  pendingpicture::Drop(data_.remote);
  dbFileIO_.reset();
  MultiUpSwapOut();
  multiUpList_.reset();

  ++data_.busy;
  CloseServerConversations();
  if (app_) app_->NotifyFieldsCleared();
  fieldList_->Clear();
  --data_.busy;
  numberOfFields_ = 0;
  data_.mouseAction = 0;
  menu_ = nullptr;

  // the conversation with the driving program counts this label's use down
  if (remoteLink_) remoteLink_->CloseNamedPipeConnection(1);
  LongHandle_Cleanup();

  // The history may hold fields that are out of the list; it destroys them.
  undo_.reset();
  undoSite_.reset();
  fieldList_.reset();

  if (app_ && app_->GetActiveLabel() == this) app_->NotifyLabelDeleted(this);
  if (app_ && app_->GetInterpreter()) app_->GetInterpreter()->ReleaseLabel(this);

  gui_.reset();

  for (CLabelVariable* variable : variables_) delete variable;
  variables_.clear();
  variablesIO_.reset();
  if (refreshDC_) DeleteDC(refreshDC_);
  // The remaining members go in reverse order of construction with the label.
}

void CLabel::SetRemoteLink(ILabelRemoteLink* link) {
  if (remoteLink_ && remoteLink_ != link) CloseServerConversations();
  remoteLink_ = link;
}

void CLabel::CloseServerConversations() {
  if (remoteLink_) remoteLink_->CloseDataBaseServers(*this);
}

void CLabel::SendApp(int code) {
  if (app_) app_->Send(code, nullptr);
}

void CLabel::SendGui(int code) {
  if (gui_) gui_->Send(code, nullptr);
}

int CLabel::AskRedrawBlocked() { return app_ && app_->Send(appif::kAskBeforeRedraw, nullptr) ? 1 : 0; }

// --- A new label ---

void CLabel::SetupDefaultNewLabel(int clearFormat, void* menu, IViewWindow* window) {
  tagLABEL_NEW record = data_.rec;
  if (clearFormat) {
    std::uint32_t viewFlags = record.flags & (kLabelViewFront | kLabelViewBack);
    record = tagLABEL_NEW{};
    record.flags = viewFlags;
    SIZE printable = driver_ ? driver_->PrintableSize() : SIZE{0, 0};
    record.width = std::uint16_t(std::clamp<int>(printable.cx, 0, kMaxDefaultSize));
    record.height = std::uint16_t(std::clamp<int>(printable.cy, 0, kMaxDefaultSize));
    record.columns = 1;
    record.rows = 1;
  }
  NewLabelCreateEx(0, &record, menu);
  data_.formatDefined = 1;
  if (window) {
    view_.viewWindow = window;
    data_.viewRect = window->ClientRect();
  }
  SendGui(guiif::kDriverLoaded);
}

int CLabel::NewLabelCreateEx(int viewMode, const tagLABEL_NEW* format, void* menu) {
  if (format) data_.rec = *format;
  if (fieldList_->FldGetFirstSelectedField()) {
    for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) f->SetFieldSelected(0);
    data_.mouseAction = 0;
    TellHostsSelectionCleared();
  }
  SendApp(appif::kSelectionCleared);
  data_.formatDefined = 1;
  NewLabelSizeExEx(1, viewMode, 0);
  return menu ? 1 : 0;
}

void CLabel::TellHostsSelectionCleared() {
  if (!app_) return;
  app_->Send(appif::kSelectionCleared, nullptr);
  app_->NotifySelectionChanged();
}

void CLabel::NewLabelSizeExEx(int setViewMode, int redraw, int viewMode) {
  if (!data_.rec.width || !data_.rec.height || data_.sizeReentry) return;
  ++data_.sizeReentry;
  LocNewLabelSizeExEx(setViewMode, viewMode);
  CalcLabelViewRotationMatrix();
  if (redraw && !data_.printing && !AskRedrawBlocked() && !data_.busy) SendGui(guiif::kRedrawLabelView);
  --data_.sizeReentry;
}

void CLabel::LocNewLabelSizeExEx(int setViewMode, int viewMode) {
  if (!data_.formatDefined) return;
  view_.labelWidth = data_.rec.width;
  view_.labelHeight = data_.rec.height;
  view_.labelFlags = data_.rec.flags;
  view_.viewFlags = (data_.extra.viewRotation & 1) ? kViewRotated : 0;
  POINT origin = data_.viewOrigin;
  // A host that holds redraws back has no view of its own; a picture drawn for a caller
  // keeps the size the caller asked for.
  if (!drawing_.callersPicture && AskRedrawBlocked()) {
    data_.viewRect = RECT{0, 0, 800, 600};
    setViewMode = 1;
  }
  view_.viewRect = data_.viewRect;
  HDC dc = ::GetDC(nullptr);
  if (!dc) return;
  if (setViewMode) mapping_->SetLabelViewModeEx(dc, viewMode ? viewMode : view_.viewMode, 0);
  if (viewMode) view_.viewMode = viewMode;
  if (!mapping_->IsScrollModeChanged()) data_.viewOrigin = origin;
  mapping_->GetMappingConstants(dc);
  RECT label{0, 0, data_.rec.width, data_.rec.height};
  mapping_->ActualToRotatedToDevice(&data_.labelRect, &label);
  ::ReleaseDC(nullptr, dc);
}

void CLabel::CalcLabelViewRotationMatrix() {
  int x = data_.viewOrigin.x, y = data_.viewOrigin.y;
  if (view_.windowExt.cx && view_.windowExt.cy) {
    x = plat::MulDiv(x, view_.viewportExt.cx, view_.windowExt.cx);
    y = plat::MulDiv(y, view_.viewportExt.cy, view_.windowExt.cy);
  }
  data_.viewOriginScaled = POINT{x, y};
  XFORM xf{};
  CalcRotationMatrix(data_.extra.viewRotation * 90, pi_, xf, RECT{0, 0, data_.rec.width, data_.rec.height}, x, y);
  view_.m11 = xf.eM11;
  view_.m12 = xf.eM12;
  view_.m21 = xf.eM21;
  view_.m22 = xf.eM22;
  view_.dx = xf.eDx;
  view_.dy = xf.eDy;
}

void CLabel::CalcRotationMatrix(int a, double pi, XFORM& out, const RECT& box, int dx, int dy) {
  double theta = a * pi / 180.0;
  float c = (a == 90 || a == 270) ? 0.0f : float(std::cos(theta));
  float s = (a == 0 || a == 180) ? 0.0f : float(std::sin(theta));
  float w = float(box.right - box.left), h = float(box.bottom - box.top);
  out.eM11 = c;
  out.eM12 = s;
  out.eM21 = -s;
  out.eM22 = c;
  float x = 0, y = 0;
  if (a >= 0 && a < 90) {
    x = h * s;
  } else if (a >= 90 && a < 180) {
    x = h * s - w * c;
    y = -h * c;
  } else if (a >= 180 && a < 270) {
    x = -w * c;
    y = -w * s - h * c;
  } else if (a >= 270 && a < 360) {
    y = -w * s;
  }
  out.eDx = x + float(dx);
  out.eDy = y + float(dy);
}

void CLabel::RedrawLabel(int flags) {
  if (data_.printing) return;
  if (flags & 2) RefreshLabel(-1);
  if (AskRedrawBlocked() || data_.busy) return;
  if (flags & 4) SendApp(appif::kFieldsChanged);
  if (flags & 1) SendGui(guiif::kRedrawLabelView);
}

void CLabel::SetLabelFileName(const char16_t* name) {
  ovn::CopyStringW(fileName_, name ? name : u"", kLabelFileNameChars);
}

void CLabel::GetLabelFileName(char16_t* buffer, int size) const { ovn::CopyStringW(buffer, fileName_, size); }

void CLabel::SetLabelModified(int flag) {
  modified_ = flag;
  if (gui_) gui_->SetLabelModified(flag);
}

void CLabel::InitDatabaseServerNames() {
  tagLABEL_EXTRAINFO& x = data_.extra;
  ovn::CopyStringW(x.dbServer[kLabelServerPair], u"LabelServer", kServerNameChars);
  ovn::CopyStringW(x.dbTopic[kLabelServerPair], u"LabelData", kServerNameChars);
  for (int i = 0; i < 3; ++i) {
    if (i == kLabelServerPair) continue;
    x.dbServer[i][0] = 0;
    x.dbTopic[i][0] = 0;
  }
}

int CLabel::AdjustPrinterIndex(unsigned char& number, char16_t* driverName) {
  clsPrinters* printers = workspace_ ? PrintersOf(*workspace_) : nullptr;
  std::u16string name = driverName ? driverName : u"";
  if (printers && number < 100) {
    clsPrinterConfig* config = printers->GetPrinterByIndex(number);
    if (config && config->HasValidName()) {
      std::u16string own = ovn::ToUpper(name), theirs = ovn::ToUpper(config->DriverName());
      if (own == theirs) return number;
      if (!(own.size() && own[0] == u'L') && theirs.size() && theirs[0] == u'L' && u"L" + own == theirs) {
        if (driverName) ovn::CopyStringW(driverName, (u"L" + name).c_str(), kPrinterNameChars);
        return number;
      }
    }
  }
  int first = printers ? printers->GetFirstPrinterIndexForDriver(name) : -1;
  number = static_cast<unsigned char>(first > 0 ? first : 0);
  return number;
}

void CLabel::SelectDriverSide(int side) {
  if (side == selectedSide_) return;
  Printer().PageSide(side);
  selectedSide_ = side;
}

// --- IGraphicsLabel ---

long CLabel::PrinterFunction(int subCode) { return GetPrinterName(nullptr, subCode, 0); }

long CLabel::AskPrinter(PrinterQuery query) {
  switch (query) {
    case PrinterQuery::ScreenResolution: return Printer().ScreenResolution();
    case PrinterQuery::ColourPrinter: return Printer().ColourPrinter();
    case PrinterQuery::CopyBitmaps: return Printer().CopyBitmaps();
  }
  return 0;
}

void CLabel::SelectPrinterPageSide(int back) { Printer().PageSide(back); }
IDefaultPropsLabel::PrinterTakes CLabel::DefaultPropsPrinterTakes() {
  const auto caps = static_cast<unsigned long>(AskForOutside([&](const LabelPrinter& p) { return p.Capabilities2(); }));
  return {.leftMarginOffset = (caps & prncap::k2LeftMarginOffset) != 0, .adjust = (caps & prncap::k2Adjust) != 0};
}

void CLabel::ReadPrinterSetting(PrinterSetting which, int* value) {
  char16_t buffer[1000] = {};
  const auto word = reinterpret_cast<std::intptr_t>(value);
  which == PrinterSetting::Speed ? Printer().ReadSpeed(buffer, word) : Printer().ReadDarkness(buffer, word);
}

void CLabel::SetPrinterSetting(PrinterSetting which, int* value) {
  char16_t buffer[1000] = {};
  const auto word = reinterpret_cast<std::intptr_t>(value);
  which == PrinterSetting::Speed ? Printer().SetSpeed(buffer, word) : Printer().SetDarkness(buffer, word);
}

COLORREF CLabel::MakeColorVisibleIfSameAsPaperColor(COLORREF c) {
  if (testPrint_) return c;
  COLORREF paper = data_.extra.paperColor ? (data_.extra.paperColor & 0xFFFFFF) : 0xFFFFFF;
  return c == paper ? c ^ 0x808080 : c;
}

std::filesystem::path CLabel::ModuleFolder() {
  if (!workspace_) return {};
  std::u16string folder = workspace_->DllPath();
  return std::filesystem::path(folder);
}

std::filesystem::path CLabel::GraphicsFolder() {
  if (!workspace_) return {};
  char16_t buffer[CWorkspace::kPathChars] = {};
  workspace_->GetGraphicFileDirectory(buffer, CWorkspace::kPathChars);
  return std::filesystem::path(std::u16string(buffer));
}

void CLabel::DisplayErrorMessage(const std::u16string& text) { DisplayErrorMessageOnScreen(text.c_str()); }

SIZE CLabel::LabelSize() { return SIZE{data_.rec.width, data_.rec.height}; }

SIZE CLabel::ActualToPrinter(SIZE actual) {
  if (!driver_) return actual;
  RECT in{0, 0, actual.cx, actual.cy}, out{};
  driver_->ActualToPrinter(&in, &out);
  return SIZE{out.right - out.left, out.bottom - out.top};
}

bool CLabel::AllowFontCharsets() { return setupBlock_ && setupBlock_->AllowFontCharsets; }

int CLabel::GetNumberOfFields() const {
  if (fieldList_) fieldList_->SettleRefresh();
  return numberOfFields_;
}

CField* CLabel::GetFieldAt(int index) const {
  CField** array = fieldList_ ? fieldList_->CurrentArray() : nullptr;
  if (!array || index < 0 || index >= numberOfFields_) return nullptr;
  return array[index];
}
