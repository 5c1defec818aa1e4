// Starting a label from basic data, finding fields by name, number and position, guarding
// names against duplicates, the default font of a new text field, label-level notices to
// the view, and the long handles a text export hands out.
#include <string>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/undo/UndoRedo.h"
#include "platform/text/Numbers.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/WinMath.h"
#include "platform/trace/Trace.h"

namespace {
constexpr int kLongHandleStep = 1000;
constexpr int kPrinterSlots = 100;
constexpr int kDriverFontBuffer = 200;

std::u16string Upper(const char16_t* text) { return ovn::ToUpper(text ? text : u""); }
}  // namespace

int CLabel::InitializeLabel(int logFailures, const tagBASIC_LABEL_DATA* data) {
  const std::uint32_t viewFlags = data_.rec.flags & (kLabelViewFront | kLabelViewBack);
  data_.rec = tagLABEL_NEW{};
  data_.rec.flags = viewFlags;
  const bool valid = data && data->valid;
  std::u16string driverName;
  int printerIndex = 0;
  if (valid) {
    printerIndex = data->printerNumber < 0 ? 0 : data->printerNumber;
    if (data->driverName[0] && workspace_)
      printerIndex = workspace_->CalcPrinterIndexFromDriverName(printerIndex, data->driverName);
    ovn::CopyStringW(data_.rec.printerName, data->driverName, kPrinterNameChars);
    data_.rec.printerNumber = static_cast<std::uint8_t>(printerIndex < 0 ? 0 : printerIndex);
    data_.rec.width = static_cast<std::uint16_t>(data->width);
    data_.rec.height = static_cast<std::uint16_t>(data->height);
    data_.rec.columns = static_cast<std::uint8_t>(data->columns);
    data_.rec.rows = static_cast<std::uint8_t>(data->rows);
    data_.rec.horPitch = static_cast<std::uint16_t>(data->horPitch);
    data_.rec.verPitch = static_cast<std::uint16_t>(data->verPitch);
    data_.rec.leftMargin = static_cast<std::int16_t>(data->leftMargin);
    data_.rec.topMargin = static_cast<std::int16_t>(data->topMargin);
    SetLabelFileName(data->labelFileName);
    driverName = data->driverName;
  }
  clsPrinters* printers = workspace_ ? PrintersOf(*workspace_) : nullptr;
  if (printers && printerIndex >= 0 && printerIndex < kPrinterSlots) {
    clsPrinterConfig* config = printers->GetPrinterByIndex(printerIndex);
    if (config && config->HasValidName()) driverName = config->DriverName();
  }
  data_.printerIndex = static_cast<std::int16_t>(printerIndex);
  // Loading the driver belongs to the printer binding; a label has a working driver when
  // the binding it was given answers.
  const bool driverLoaded = !driverName.empty() && Printer().DriverWorks() != 0;

  if (!(valid && data->printerNumber < 0)) {
    if (Printer().PageSide(1))
      data_.rec.flags |= kLabelDoubleSided | kLabelViewFront | kLabelViewBack;
    else
      data_.rec.flags &= ~kLabelViewBack;
  }

  SetupDefaultNewLabel(valid ? 0 : 1, menu_, view_.viewWindow);

  if (!valid || !data->labelFileName[0]) fileName_[0] = 0;
  if (!driverLoaded && !valid) data_.noPrinter = 1;
  modified_ = 0;
  if (gui_) gui_->SetLabelModified(0);

  int configured = 0;
  for (int slot = 0; printers && slot < kPrinterSlots; ++slot) {
    clsPrinterConfig* config = printers->GetPrinterByIndex(slot);
    if (config && config->IsValid()) ++configured;
  }
  if (valid && configured > 0) return 1;
  if (logFailures) {
    const std::u16string count = ovn::Utf8StringToWide(std::to_string(configured));
    if (app_) app_->LogEvent(logevent::kNoPrintersDefined, count.c_str());
    return 0;
  }
  SendGui(guiif::kNoPrinter);
  return 1;
}

int CLabel::NewLabelDelete() {
  if (!data_.formatDefined) return 1;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) f->SetFieldSelected(0);
  data_.selectionCount = 0;
  TellHostsSelectionCleared();
  undo_->ClearAll();
  fieldList_->Clear();
  InitDatabaseServerNames();
  data_.formatDefined = 0;
  return 1;
}

int CLabel::CloseExtProgLabel(int a) {
  if (!gui_) return 0;
  gui_->CloseLabel(this, a);
  return 1;
}

// --- Lookup ---

CField* CLabel::FindFieldFromName(const char16_t* name) {
  if (!name) return nullptr;
  fieldList_->UpdateInternalFieldList(CFieldList::kListOrder);
  const int entries = int(fieldList_->GetCount());
  CField* found = nullptr;
  if (name[0] == u'#') {
    int digits = 0;
    int n = ovn::ParseIntW(name + 1, &digits);
    // a number from outside indexes nothing unless it is in range
    if (digits > 0 && n >= 0 && n < entries) found = GetArrayPosFromLogicalField(n);
  }
  if (!found) {
    const std::u16string wanted = Upper(name);
    for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
      if (f->IsValidField() && Upper(f->FieldName()) == wanted) {
        found = f;
        break;
      }
  }
  fieldList_->FillCurrentTable();
  return found;
}

int CLabel::GetLogicalFieldNoFromArrayPos(CField* field) {
  if (!field || !field->IsValidField()) return -1;
  int n = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (f == field) return n;
    if (f->IsValidField()) ++n;
  }
  return -1;
}

CField* CLabel::GetArrayPosFromLogicalField(int n) {
  if (n < 0) return nullptr;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    if (n-- == 0) return f;
  }
  return nullptr;
}

CField* CLabel::FindFieldFromFieldNumber(int n) {
  CField* f = GetFieldAt(n);
  return f && f->IsValidField() ? f : nullptr;
}

int CLabel::GetNoFields() {
  int n = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f->IsValidField()) ++n;
  return n;
}

int CLabel::EnumFromOtherFieldNames(FieldNameCursor& cursor, int restart, char16_t* name, int size) {
  if (restart) cursor.next = 0;
  int position = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f), ++position) {
    if (position < cursor.next) continue;
    const int type = f->Record().fieldType;
    const bool source = type == kFieldText || type == kFieldBarcode || type == kFieldAutonumText ||
                        type == kFieldAutonumBarcode || type == kFieldCodablock;
    if (source && f->FieldName()[0]) {
      ovn::CopyStringW(name, f->FieldName(), size);
      cursor.next = position + 1;
      return 1;
    }
  }
  cursor.next = position;
  return 0;
}

int CLabel::FieldNameAlreadyExists(const char16_t* name) {
  if (!name || !*name) return 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f->IsValidField() && ovn::CompareNoCase(f->FieldName(), name) == 0) return 1;
  return 0;
}

int CLabel::FieldIdAlreadyExists(const char16_t* id) {
  if (!id || !*id) return 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f->IsValidField() && ovn::CompareNoCase(f->Record().driverId, id) == 0) return 1;
  return 0;
}

namespace {
void ShowDuplicate(CLabel* label, int textNumber, const char16_t* value) {
  CGuiIf* gui = label->GetGuiIf();
  if (!gui) return;
  char16_t text[256] = {};
  if (CWorkspace* ws = label->GetWorkspace()) ws->Language().LoadTextString(textNumber, text, 256);
  std::u16string message = std::u16string(text) + u"\r\n\"" + (value ? value : u"") + u"\"";
  gui->DisplayErrorMessage(message.c_str());
}
}  // namespace

void CLabel::DisplayDuplicateFieldNameError(void*, const char16_t* name) {
  ShowDuplicate(this, engtext::IDS_ANOTHERFIELDHASSAMENAME, name);
}

void CLabel::DisplayDuplicateFieldIdError(void*, const char16_t* id) { ShowDuplicate(this, engtext::IDS_ANOTHERFIELDHASSAMENAME, id); }

int CLabel::IsFormatChar(char16_t c) const {
  if (c == u'\'') return 1;
  if (!setupBlock_) return 0;
  const tagINIFILE_SETUPDATA& s = *setupBlock_;
  return c == s.FORMCHAR_ACCEPTALL || c == s.FORMCHAR_ALPHANUM || c == s.FORMCHAR_UPPERCASE ||
                 c == s.FORMCHAR_SIGNEDDECDIGIT || c == s.FORMCHAR_DECDIGIT
             ? 1
             : 0;
}

void CLabel::FakeNewFormatForFieldsWithVarCharInName(char16_t variableChar, char16_t newChar, char16_t keepChar,
                                                     char16_t* format, const char16_t* model) {
  if (!format || !model) return;
  const std::size_t modelLength = std::char_traits<char16_t>::length(model);
  for (std::size_t i = 0; format[i] && i < modelLength; ++i) {
    if (format[i] == variableChar)
      format[i] = newChar;
    else if (format[i] != keepChar)
      format[i] = model[i];
  }
}

void CLabel::GetDefaultFontProperties(unsigned char& first, unsigned short& fontNumber, unsigned short& height,
                                      unsigned short& width, unsigned short& style, unsigned short& weight,
                                      char16_t* fontName) {
  constexpr unsigned short kScalable = 0x4000;
  if (fontName) ovn::CopyStringW(fontName, u"Arial", 32);
  first = 8;
  const int h = plat::MulDiv(12, 254, 72);
  height = static_cast<unsigned short>(h + kScalable);
  width = static_cast<unsigned short>(plat::MulDiv(h, 40, 100) + kScalable);
  weight = 400;
  style = 0;
  const auto caps = static_cast<std::uint32_t>(Printer().Capabilities());
  if ((caps & prncap::kPrinterFontDefaults) && driver_) {
    char16_t buffer[kDriverFontBuffer] = {};
    fontNumber = static_cast<unsigned short>(driver_->PrinterEnumFonts(buffer, kDriverFontBuffer, 0));
  } else {
    fontNumber = 0;
    style |= 0x1002;
  }
}

// --- Notices to the view ---

void CLabel::UpdateTitle() { SendGui(guiif::kUpdateTitle); }

void CLabel::EXTEnterEditMode() { SendGui(guiif::kEditLabel); }

void CLabel::DisplayErrorMessageOnScreen(const char16_t* text) {
  if (gui_) gui_->DisplayErrorMessage(text);
}

void CLabel::GUI_SetFieldProperty(int id, const char16_t* name, const char16_t* value, int n) {
  if (gui_) gui_->SetFieldProperty(id, name, value, n);
}

void CLabel::GUI_UpdateFieldInfoInTreeViewWindow(CField* field) {
  if (gui_) gui_->UpdateFieldInfoInTreeView(field);
}

CField* CLabel::GetLabelFieldUnderMouse_SkipLockedFields(POINT point, RECT* rect, int flag) {
  if (!gui_) return nullptr;
  tagHOSTBLOCK block;
  block.w[0] = point.x;
  block.w[1] = point.y;
  block.w[2] = ToWord(rect);
  block.w[3] = flag;
  return FromWord<CField>(gui_->Send(guiif::kGetFieldUnderMouse, &block));
}

int CLabel::EditBitmapDithering(HBITMAP& bitmap, unsigned char& a, unsigned char& b) {
  if (!gui_) return 0;
  tagHOSTBLOCK block;
  block.w[0] = ToWord(&bitmap);
  block.w[1] = a;
  block.w[2] = b;
  return static_cast<int>(gui_->Send(guiif::kEditDithering, &block));
}

void CLabel::UpdateStatusBar() {
  CField* only = nullptr;
  int selected = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f->IsFieldSelected()) {
      only = f;
      ++selected;
    }
  if (selected == 1) only->UpdateStatusWindow();
}

int CLabel::RequestChangeFieldProperty(int id, const char16_t* value) {
  if (!data_.formatDefined) return 0;
  CField* field = GetSelectedField();
  if (!field) return 0;
  int answer = field->SetNewFieldStatusProperty(id, value);
  if (answer && !data_.printing && !(app_ && app_->Send(appif::kAskBeforeRedraw, nullptr)) && !data_.busy)
    SendGui(guiif::kRedrawLabelView);
  return answer;
}

void CLabel::DisplayIntValue(int value, const char16_t* label) {
  std::string text = "Int value (";
  for (const char16_t* p = label; p && *p; ++p) text.push_back(*p < 0x80 ? char(*p) : '?');
  text += "): " + std::to_string(value);
  plat::Trace("LabelEngine", text);
}

// --- Long handles ---

void CLabel::LongHandle_Initialize() {
  longTable_ = nullptr;
  longCount_ = longCapacity_ = 0;
}

int CLabel::LongHandle_SaveHandle(plat::HGLOBAL handle) {
  if (!longTable_) {
    longTable_ = plat::GlobalAlloc(plat::GHND, kLongHandleStep * sizeof(plat::HGLOBAL));
    if (!longTable_) return 0;
    longCapacity_ = kLongHandleStep;
  }
  if (longCount_ >= longCapacity_) {
    plat::HGLOBAL grown = plat::GlobalReAlloc(
        longTable_, std::size_t(longCapacity_ + kLongHandleStep) * sizeof(plat::HGLOBAL), plat::GHND);
    if (!grown) return 0;
    longTable_ = grown;
    longCapacity_ += kLongHandleStep;
  }
  auto* table = static_cast<plat::HGLOBAL*>(plat::GlobalLock(longTable_));
  table[longCount_++] = handle;
  plat::GlobalUnlock(longTable_);
  return longCount_;
}

void CLabel::LongHandle_FreeAll() {
  if (longTable_) {
    auto* table = static_cast<plat::HGLOBAL*>(plat::GlobalLock(longTable_));
    for (int i = 0; i < longCount_; ++i)
      if (table[i]) plat::GlobalFree(table[i]);
    plat::GlobalUnlock(longTable_);
  }
  longCount_ = 0;
}

void CLabel::LongHandle_Cleanup() {
  LongHandle_FreeAll();
  if (longTable_) plat::GlobalFree(longTable_);
  longTable_ = nullptr;
  longCapacity_ = 0;
}
