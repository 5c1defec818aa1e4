// What the engine core asks of a label: the host interfaces, the view, the workspace's
// label tools and the print log call a label only through this. The label floor's label
// root implements it. Host words that carry a label carry this interface's pointer.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/labelif/PrinterSetting.h"

class CAppIf;
class CGuiIf;
class CSetupData;
class CWorkspace;
class IField;
struct tagBASIC_LABEL_DATA;
struct tagLABEL_VIEW;

class ILabel {
 public:
  virtual ~ILabel() = default;

  // The label's view interface (null for labels of the server without a user interface);
  // the label owns it.
  virtual CGuiIf* GetGuiIf() const = 0;
  virtual CAppIf* GetAppIf() const = 0;
  virtual CWorkspace* GetWorkspace() const = 0;
  virtual CSetupData* GetSetupData() const = 0;
  virtual tagLABEL_VIEW& View() = 0;

  // Refreshes the fields' contents; -1 refreshes all.
  virtual int RefreshLabel(int how) = 0;
  virtual int IsNoRedraw() const = 0;
  virtual int GetBusyCount() const = 0;
  // Turns the whole label by 180 degrees through its rotation object.
  virtual void RotateLabel180(int fields, int label) = 0;
  virtual void SetModifiedFlag(int modified) = 0;
  virtual int InitializeLabel(int mode, const tagBASIC_LABEL_DATA* data) = 0;
  virtual void SetAutoSaveInterval(int minutes) = 0;
  // The full path of the label's file; empty for a label never saved.
  virtual const char16_t* GetLabelFileName() const = 0;
  // The field at that place of the field list; null at the first empty slot.
  virtual IField* GetFieldAt(int index) const = 0;
  // The printer function of the label's driver: 0 when no driver is loaded.
  virtual int GetPrinterName(char16_t* buffer, int subCode, std::intptr_t parameter) = 0;
  // The printer's speed or darkness: read (the driver puts its value, stepped, into *value)
  // and set.
  virtual void ReadPrinterSetting(PrinterSetting which, int* value) = 0;
  virtual void SetPrinterSetting(PrinterSetting which, int* value) = 0;

  // Whether a text holds a special field ("<<d" ... ">>"). One without any expands to itself,
  // so the label, its fields and the driver host skip the expansion and what it asks the
  // printer.
  static constexpr std::u16string_view kSpecialFieldStart = u"<<d";
  static bool HasSpecialFields(std::u16string_view text) { return text.find(kSpecialFieldStart) != text.npos; }
  static bool HasSpecialFields(std::string_view text) { return text.find("<<d") != text.npos; }
};
