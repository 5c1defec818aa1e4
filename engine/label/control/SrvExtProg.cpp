#include "engine/label/control/SrvExtProg.h"

#include <algorithm>
#include <cstring>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/pages/DualPage.h"
#include "engine/core/util/Rects.h"
#include "engine/core/util/WideText.h"
#include "engine/core/view/LabelView.h"
#include "engine/core/view/MappingMode.h"
#include "engine/core/workspace/EngineLocks.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

constexpr int kPortChars = 260;
constexpr int kFieldContentCut = 301;
constexpr int kTextLengthBuffer = 0x8000;  // characters: the 64 KiB of the content buffer
constexpr int kTextLengthLimit = 0x4000;

// Raises a count for the life of a scope.
struct Nest {
  explicit Nest(std::int32_t& n) : n_(n) { ++n_; }
  ~Nest() { --n_; }
  std::int32_t& n_;
};

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool AllDigits(const std::u16string& s, std::size_t from, std::size_t to, std::size_t maxDigits) {
  if (to <= from || to - from > maxDigits) return false;
  for (std::size_t i = from; i < to; ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return true;
}

// COMn, LPTn, USBn (an optional colon after), or IP:host:port.
bool PlainDeviceName(const std::u16string& p) {
  std::u16string u;
  for (char16_t c : p) u.push_back((c >= u'a' && c <= u'z') ? char16_t(c - 32) : c);
  for (const char16_t* prefix : {u"COM", u"LPT", u"USB"}) {
    if (u.rfind(prefix, 0) != 0) continue;
    std::size_t end = u.size() - (u.size() > 3 && u.back() == u':' ? 1 : 0);
    return AllDigits(u, 3, end, 3);
  }
  if (u.rfind(u"IP:", 0) == 0) {
    std::size_t colon = u.rfind(u':');
    if (colon <= 3 || !AllDigits(u, colon + 1, u.size(), 5)) return false;
    for (std::size_t i = 3; i < colon; ++i) {
      char16_t c = u[i];
      bool ok = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
      if (!ok) return false;
    }
    return true;
  }
  return false;
}

// An IP port whose host is this machine: the loopback addresses and the name localhost.
bool LocalIpPort(const std::u16string& p) {
  if (p.size() < 3 || !EqualNoCase(p.substr(0, 3), u"IP:")) return true;  // a device of this machine
  const std::u16string host = p.substr(3, p.rfind(u':') - 3);
  return EqualNoCase(host, u"localhost") || host.rfind(u"127.", 0) == 0;
}

}  // namespace

CField* CSrvExtProg::Find(const char16_t* name) { return name && *name ? label_->FindFieldFromName(name) : nullptr; }

void CSrvExtProg::RedrawRule() {
  if (data_->noDisplay) return;
  CAppIf* app = label_->GetAppIf();
  if (app && app->Send(appif::kAskBeforeRedraw, nullptr)) return;
  if (data_->holdViewUpdates) return;
  if (CGuiIf* gui = label_->GetGuiIf()) gui->Send(guiif::kRedrawLabelView, nullptr);
}

// --- Print-session marks ---

void CSrvExtProg::EXTSetNoSame(std::uint16_t n) { data_->remote.noSame = n; }

// The print job reads the external-print flag and the quantity asked for from its own
// state: the marks go there too.
void CSrvExtProg::EXTOpenPrintSession() {
  tagREMOTE_MARKS& m = data_->remote;
  m.endJob = m.newJob = m.firstLabel = m.externalPrint = 1;
  data_->job.externalPrint = 1;
  label_->MakeNextPrintJobTheFirst();
}

int CSrvExtProg::EXTAcceptPrintCommand(int n) {
  data_->remote.printQuantity = n;
  data_->remote.printCommand = data_->remote.newJob = 1;
  // a print command from outside is a job an external program asked for
  data_->remote.externalPrint = 1;
  data_->job.externalPrint = 1;
  data_->job.externalQuantity = n;
  return 1;
}

void CSrvExtProg::EXTEndJob() { data_->remote.endJob = 1; }

// --- Field content ---

int CSrvExtProg::PokeFieldWithData(const char16_t* fieldName, const char16_t* data) {
  CField* field = Find(fieldName);
  if (!field) return 0;
  int result;
  {
    std::int32_t saved = data_->remote.nesting;
    data_->remote.nesting = 1;
    result = field->PokeFieldWithNewData(data);
    data_->remote.nesting = saved;
  }
  if (!data_->noDisplay) {
    label_->RefreshLabel(-1);
    RedrawRule();
  }
  return result;
}

int CSrvExtProg::PatchFieldData(const char16_t* fieldName, const char16_t* data) {
  CField* field = Find(fieldName);
  return field ? field->PatchFieldWithData(data) : 0;
}

int CSrvExtProg::HandleGetFieldContent(const char16_t* fieldName, char16_t* content, char16_t* format) {
  CField* field = Find(fieldName);
  if (!field) return 0;
  field->GetFieldContentAndFormat(content, format, 0);
  return 1;
}

int CSrvExtProg::HandleSetFieldContent(const char16_t* fieldName, const char16_t* content, const char16_t* format) {
  CField* field = Find(fieldName);
  if (!field) return 0;
  std::u16string c(content ? content : u""), f(format ? format : u"");
  if (c.size() > kFieldContentCut) c.resize(kFieldContentCut);
  if (f.size() > kFieldContentCut) f.resize(kFieldContentCut);
  return field->SetFieldContent(c.c_str(), f.c_str());
}

int CSrvExtProg::SetDatabaseFieldName(const char16_t* fieldName, const char16_t* column) {
  CField* field = Find(fieldName);
  return field ? field->SetDatabaseFieldName(column) : 0;
}

int CSrvExtProg::CalculateTextFieldDimensions(const char16_t* fieldName, const char16_t* text, SIZE* size) {
  CField* field = Find(fieldName);
  if (!field) return 0;
  std::int32_t saved = data_->remote.nesting;
  data_->remote.nesting = 1;
  int result = field->CalcFieldDimension(text, size);
  data_->remote.nesting = saved;
  return result;
}

int CSrvExtProg::ExtHandleTextLengthRequest(const char16_t* fieldName, int a, const char16_t* font, int b, int,
                                            int flag1, int flag2, int flag3) {
  CField* field = Find(fieldName);
  if (!field || !field->IsTextField()) return 0;
  int mode = 0x1000 + (flag1 ? 2 : 0) + (flag2 ? 4 : 0);
  if (flag3) mode |= 0x1008;
  Nest nest(data_->remote.nesting);
  HDC dc = ::GetDC(nullptr);
  if (!dc) return 0;
  label_->Mapping().SetLabelViewModeEx(dc, kViewModeActual, 0);
  std::u16string content(kTextLengthBuffer, u'\0');
  std::u16string format(kTextLengthBuffer, u'\0');
  field->GetFieldContentAndFormat(content.data(), format.data(), 1);
  content.resize(std::char_traits<char16_t>::length(content.c_str()));
  SIZE size{0, 0};
  field->CalcTextFieldSize(dc, 0, kTextLengthLimit, b ? b : kTextLengthLimit, mode, &size, content.c_str(),
                           field->GetCharInterspace(), 0, a, font);
  ::ReleaseDC(nullptr, dc);
  return size.cx;
}

// --- Position, visibility, view ---

int CSrvExtProg::ExtHandleSetFieldXYpos(const char16_t* fieldName, int value, int vertical) {
  CField* field = Find(fieldName);
  if (!field) return 0;
  RECT& box = field->Record().box;
  if (vertical) {
    box.bottom += value - box.top;
    box.top = value;
  } else {
    box.right += value - box.left;
    box.left = value;
  }
  RedrawRule();
  return 1;
}

int CSrvExtProg::ExtHandleFieldEnableCommand(const char16_t* fieldName, int n) {
  CField* field = Find(fieldName);
  if (!field) return 0;
  const std::uint8_t disabled = n == 0 ? 1 : 0;
  field->Record().printDisabled = disabled;
  field->Record().skipDisplay = disabled;
  RedrawRule();
  return 1;
}

void CSrvExtProg::HandleExternalViewmodeCommand(int n) {
  if (n == data_->extra.viewRotation) return;
  data_->extra.viewRotation = n;
  RedrawRule();
}

void CSrvExtProg::ExtHandleTextFieldCommand(const char16_t* fieldName, int a, const char16_t* font, int b, int c, int d,
                                            int e, int f, int h, int i, int j, int c2, int g, const RECT& rect) {
  CAppIf* app = label_->GetAppIf();
  if (!(app && app->Send(appif::kAskBeforeRedraw, nullptr)))
    if (CGuiIf* gui = label_->GetGuiIf()) gui->Send(guiif::kBeforeFieldChange, nullptr);
  CField* field = Find(fieldName);
  if (!field) return;
  const int numbers[10] = {b, c, d, e, f, h, i, j, c2, g};
  field->SetTextFieldProperty(a, font, numbers, &rect);
}

void CSrvExtProg::EXTHandleFieldAlign(const char16_t* fieldName, const char16_t* referenceName, int type,
                                      int distance) {
  CField* moved = Find(fieldName);
  CField* reference = Find(referenceName);
  if (!moved || !reference) return;
  const int rotation = data_->extra.viewRotation & 3;
  const long width = data_->rec.width, height = data_->rec.height;
  RECT m = moved->Record().box, r = reference->Record().box;
  // into the label's own frame
  const int undo = (4 - rotation) & 3;
  ovn::RotateRectQuarterTurns(m, width, height, undo);
  ovn::RotateRectQuarterTurns(r, width, height, undo);
  switch (type) {
    case 0:
      m.right += r.right + distance - m.left;
      m.left = r.right + distance;
      break;
    case 1:
      m.bottom += r.bottom + distance - m.top;
      m.top = r.bottom + distance;
      break;
    case 2:
      m.left += r.left + distance - m.right;
      m.right = r.left + distance;
      break;
    case 3:
      m.bottom = r.top + distance;
      break;
    default:
      break;
  }
  if (rotation & 1)
    ovn::RotateRectQuarterTurns(m, height, width, rotation);
  else
    ovn::RotateRectQuarterTurns(m, width, height, rotation);
  moved->Record().box = m;
  label_->ClearSelection();
  RedrawRule();
}

// --- Device ---

int CSrvExtProg::IsAcceptedPort(const std::u16string& port) const {
  if (port.empty() || port.size() >= kPortChars) return 0;
  CWorkspace* ws = label_->GetWorkspace();
  clsPrinters* printers = ws ? PrintersOf(*ws) : nullptr;
  // the ports the printer configurations name, and the other machines' ports the settings name
  if (printers)
    for (int i = 0; i < clsPrinters::kSlots; ++i) {
      clsPrinterConfig* c = printers->GetPrinterByIndex(i);
      if (c && c->IsValid() && !c->Port().empty() && EqualNoCase(c->Port(), port)) return 1;
    }
  if (ws)
    for (const std::u16string& named : ws->remotePrinterPorts)
      if (EqualNoCase(named, port)) return 1;
  // any other device of this machine only where the settings let clients change printers
  return ws && ws->remotePrinterChanges && PlainDeviceName(port) && LocalIpPort(port) ? 1 : 0;
}

int CSrvExtProg::MayChangeSlotPort(const clsPrinterConfig& slot, const std::u16string& port) const {
  if (EqualNoCase(slot.Port(), port)) return 1;
  // every session prints through the slot: only the settings may let one client move it
  CWorkspace* ws = label_->GetWorkspace();
  return ws && ws->remotePrinterChanges ? 1 : 0;
}

int CSrvExtProg::ChangeSlotPort(clsPrinters& printers, int slot, const std::u16string& port) {
  clsPrinterConfig* config = printers.GetPrinterByIndex(slot);
  if (!config || !MayChangeSlotPort(*config, port)) return 0;
  if (EqualNoCase(config->Port(), port)) return 1;
  // running jobs of every session read the slot meanwhile
  PrinterStoreWriting changing;
  config = printers.GetPrinterByIndex(slot);
  if (!config || !config->IsValid()) return 0;
  config->SetPort(port);
  return 1;
}

void CSrvExtProg::SendPort(const std::u16string& port) {
  char16_t buffer[kPortChars] = {};
  std::copy_n(port.begin(), std::min<std::size_t>(port.size(), kPortChars - 1), buffer);
  label_->AskForOutside([&](const LabelPrinter& p) { return p.PortText(buffer, kPortChars); });
}

int CSrvExtProg::EXTHandleSetDevice(const std::u16string& text) {
  tagREMOTE_MARKS& m = data_->remote;
  clsPrinters* printers = label_->GetWorkspace() ? PrintersOf(*label_->GetWorkspace()) : nullptr;
  std::u16string port = text;
  int form = 4;
  std::size_t bar = text.find(u'|');
  std::u16string alias;
  if (bar != std::u16string::npos) {
    form = 1;
    alias = text.substr(0, bar);
    port = text.substr(bar + 1);
  } else if (!text.empty() && text[0] == u'#') {
    form = 2;
    port = text.substr(1);
  } else if (text.rfind(u"__", 0) == 0) {
    form = 3;
    alias = text.substr(2);
    port.clear();
  }
  if (form != 3 && !IsAcceptedPort(port)) return 0;
  m.externalPrint = 1;
  data_->job.externalPrint = 1;

  auto slotOf = [](int slot) { return static_cast<std::int16_t>(slot >= 100 ? 255 : slot); };
  std::u16string newDriver;
  if (form == 1) {
    clsPrinterConfig* found = printers ? printers->GetPrinterByAlias(alias) : nullptr;
    if (found && found->IsValid()) newDriver = found->DriverName();
    if (found && found->IsValid() && found->GetIndex() != data_->printerIndex) {
      const clsPrinterConfig* current =
          (data_->printerIndex >= 0 && data_->printerIndex < CLabel::kNoPrinter && printers)
              ? printers->GetPrinterByIndex(data_->printerIndex)
              : nullptr;
      const std::u16string oldDriver = current && current->IsValid() ? current->DriverName() : u"";
      data_->rec.printerNumber = static_cast<std::uint8_t>(slotOf(found->GetIndex()));
      data_->printerIndex = slotOf(found->GetIndex());
      ILabelDriver* driver = label_->GetDriver();
      if (driver && !DriverNamesEqual(oldDriver, found->DriverName()) &&
          driver->LoadLabelDriver(found->DriverName().c_str(), nullptr) == 1) {
        char16_t parameters[kPortChars] = {};
        found->GetDriverParameters(parameters, kPortChars);
        label_->AskForOutside([&](const LabelPrinter& p) { return p.DriverParameters(parameters, kPortChars); });
      }
    }
    m.setByAlias = 1;
    SendPort(port);
  }
  if (!data_->formatDefined || !printers) return 1;

  if (form == 3) {
    clsPrinterConfig* found = printers->GetPrinterByAlias(alias);
    if (found && found->IsValid()) {
      data_->rec.printerNumber = static_cast<std::uint8_t>(slotOf(found->GetIndex()));
      data_->printerIndex = slotOf(found->GetIndex());
      m.printerChanged = 1;
    }
    return 1;
  }
  // A port for the label's printer, or for the first configuration of its driver that has it.
  clsPrinterConfig* own = (data_->printerIndex >= 0 && data_->printerIndex < CLabel::kNoPrinter)
                              ? printers->GetPrinterByIndex(data_->printerIndex)
                              : nullptr;
  if (own && !own->IsValid()) own = nullptr;
  const std::u16string labelDriver(data_->rec.printerName);
  auto ofNotedDriver = [&](const clsPrinterConfig& c) {
    return DriverNamesEqual(c.DriverName(), labelDriver) ||
           (!newDriver.empty() && DriverNamesEqual(c.DriverName(), newDriver));
  };
  if (own && (form == 2 || (ofNotedDriver(*own) && EqualNoCase(own->Port(), port)))) {
    if (!ChangeSlotPort(*printers, data_->printerIndex, port)) return 0;
    m.portChanged = 1;
    data_->rec.printerNumber = static_cast<std::uint8_t>(data_->printerIndex);
    label_->UpdateBarControl(data_->rec);
    return 1;
  }
  m.setByAlias = 0;
  int remembered = -1;
  for (int i = 0; i < clsPrinters::kSlots; ++i) {
    clsPrinterConfig* c = printers->GetPrinterByIndex(i);
    if (!c || !c->IsValid() || !ofNotedDriver(*c)) continue;
    if (remembered < 0) remembered = i;
    if (EqualNoCase(c->Port(), port)) {
      data_->rec.printerNumber = static_cast<std::uint8_t>(i);
      data_->printerIndex = static_cast<std::int16_t>(i);
      label_->UpdateBarControl(data_->rec);
      return 1;
    }
  }
  int chosen = remembered;
  if (own && ofNotedDriver(*own)) chosen = data_->printerIndex;
  if (chosen >= 0 && printers->GetPrinterByIndex(chosen)) {
    if (!ChangeSlotPort(*printers, chosen, port)) return 0;
    m.portChanged = 1;
    data_->rec.printerNumber = static_cast<std::uint8_t>(chosen);
    SendPort(port);
    data_->printerIndex = 0;
  }
  if (data_->printerIndex != 0) label_->UpdateBarControl(data_->rec);
  return 1;
}

// --- Bitmap size ---

SIZE CSrvExtProg::LabelBitmapSize(const RECT& target, int noRotation) const {
  std::int64_t W = std::int64_t(target.right) - target.left, H = std::int64_t(target.bottom) - target.top;
  if (!noRotation && (data_->extra.viewRotation & 1)) std::swap(W, H);
  const RECT& view = data_->viewRect;
  const std::int64_t w = std::int64_t(view.right) - view.left, h = std::int64_t(view.bottom) - view.top;
  std::int64_t width = w, height = h;
  if (W > 0 && H > 0) {
    if (H < W) {
      const std::int64_t k = W * 1000 / H;
      height = w * 1000 / k;
      width = w;
      if (h < height) {
        width = h * k / 1000;
        height = h;
      }
    } else {
      const std::int64_t k = H * 1000 / W;
      const std::int64_t e = h * 1000 / k;
      if (w < e) {
        width = w;
        height = w * k / 1000;
      } else {
        width = e;
        height = h;
      }
    }
  } else if (W < 0 || H < 0) {
    return SIZE{0, 0};
  }
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return SIZE{0, 0};
  return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

void CSrvExtProg::DrawLabelInto(HDC memory, SIZE size, int noRotation) {
  // The view fitted to the bitmap (mapping mode 141), without scrolling, view origins,
  // margins, the print offsets of a multi-up cell or the host's scroll bars; all of it is
  // given back afterwards.
  const tagLABEL_VIEW keptView = label_->View();
  const CMappingMode keptMapping = label_->Mapping();
  const RECT keptViewRect = data_->viewRect;
  const std::int32_t keptRotation = data_->extra.viewRotation;
  const POINT keptOrigin = data_->viewOrigin, keptOriginScaled = data_->viewOriginScaled;
  const std::int32_t keptOffsetX = data_->job.labelOffsetX, keptOffsetY = data_->job.labelOffsetY;
  tagLABEL_VIEW& view = label_->View();
  view.viewRect = RECT{0, 0, size.cx, size.cy};
  view.marginX = view.marginY = 0;
  view.viewMode = kViewModeFit;
  view.holdScrollNotices[0] = 1;
  data_->viewRect = view.viewRect;
  data_->viewOrigin = data_->viewOriginScaled = POINT{0, 0};
  data_->job.labelOffsetX = data_->job.labelOffsetY = 0;
  if (noRotation) data_->extra.viewRotation = 0;
  int& callersPicture = label_->Drawing().callersPicture;
  const int keptCallersPicture = callersPicture;
  callersPicture = 1;
  label_->NewLabelSizeEx(0, 0);
  const bool twoSided = label_->IsDoubleSidedLabel();
  if (twoSided) label_->DualPage().ExpandTwoSidedLabel();
  label_->DrawLabelEx(memory, RECT{0, 0, size.cx, size.cy}, 1, 1, 0, 0);
  if (twoSided) label_->DualPage().ShrinkTwoSidedLabel();
  callersPicture = keptCallersPicture;
  view = keptView;
  data_->viewRect = keptViewRect;
  data_->extra.viewRotation = keptRotation;
  data_->viewOrigin = keptOrigin;
  data_->viewOriginScaled = keptOriginScaled;
  data_->job.labelOffsetX = keptOffsetX;
  data_->job.labelOffsetY = keptOffsetY;
  label_->NewLabelSizeEx(0, 0);
  view = keptView;
  label_->Mapping() = keptMapping;
  label_->CalcLabelViewRotationMatrix();
}

HBITMAP CSrvExtProg::ExLabelToBitmap(HDC dc, const RECT& target, int value, int noRotation) {
  const SIZE size = LabelBitmapSize(target, noRotation);
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  HDC screen = dc ? nullptr : ::GetDC(nullptr);
  HDC like = dc ? dc : screen;
  HBITMAP bitmap = nullptr;
  if (const plat::gdi::OwnedDC memory(::CreateCompatibleDC(like)); memory) {
    plat::gdi::OwnedBitmap made(::CreateCompatibleBitmap(like, size.cx, size.cy));
    if (made) {
      const plat::gdi::SelectedObject drawing(memory, made);
      const COLORREF paper = data_->extra.paperColor ? data_->extra.paperColor : RGB(255, 255, 255);
      const RECT all{0, 0, size.cx, size.cy};
      ::FillRect(memory, &all, plat::gdi::OwnedBrush(::CreateSolidBrush(paper)));

      // The fields see the caller's value as the rendering mode while they are drawn.
      const std::int32_t keptMode = data_->remote.renderingMode;
      data_->remote.renderingMode = value;
      DrawLabelInto(memory, size, noRotation);
      data_->remote.renderingMode = keptMode;
    }
    bitmap = made.release();
  }
  if (screen) ::ReleaseDC(nullptr, screen);
  return bitmap;
}

void CSrvExtProg::PaintSingleFieldInMemDevice(HDC memory, CField* field, const RECT& rect) {
  CLabel::DrawState& drawing = label_->Drawing();
  const CLabel::DrawState kept = drawing;
  drawing.singleField = 1;
  drawing.onlyField = field;
  drawing.frameless = 1;  // the caller's background stays: no paper, no frame
  DrawLabelInto(memory, SIZE{rect.right - rect.left, rect.bottom - rect.top}, 1);
  drawing = kept;
}

HBITMAP CSrvExtProg::FieldToBitmap(CField* field, const RECT& target, COLORREF colour) {
  if (!field) return nullptr;
  const LONG width = target.right - target.left, height = target.bottom - target.top;
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return nullptr;
  Nest nest(data_->remote.nesting);
  RECT& box = field->Record().box;
  const RECT keptBox = box;
  const std::uint16_t keptWidth = data_->rec.width, keptHeight = data_->rec.height;
  const LONG fieldWidth = std::max<LONG>(1, keptBox.right - keptBox.left);
  const LONG fieldHeight = std::max<LONG>(1, keptBox.bottom - keptBox.top);
  box = RECT{0, 0, fieldWidth, fieldHeight};
  data_->rec.width = static_cast<std::uint16_t>(std::min<LONG>(fieldWidth, 0xFFFF));
  data_->rec.height = static_cast<std::uint16_t>(std::min<LONG>(fieldHeight, 0xFFFF));
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = nullptr;
  if (const plat::gdi::OwnedDC memory(::CreateCompatibleDC(screen)); memory) {
    plat::gdi::OwnedBitmap made(::CreateCompatibleBitmap(screen, width, height));
    if (made) {
      const plat::gdi::SelectedObject drawing(memory, made);
      const RECT all{0, 0, width, height};
      ::FillRect(memory, &all, plat::gdi::OwnedBrush(::CreateSolidBrush(colour)));
      PaintSingleFieldInMemDevice(memory, field, all);
    }
    bitmap = made.release();
  }
  ::ReleaseDC(nullptr, screen);
  box = keptBox;
  data_->rec.width = keptWidth;
  data_->rec.height = keptHeight;
  label_->NewLabelSizeEx(0, 0);
  return bitmap;
}
