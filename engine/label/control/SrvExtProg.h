// The operations remote commands and requests perform on one label: field content,
// position, alignment, visibility, the print-session marks, the printer and port chosen
// by a device text, and the size of the label's bitmap. Every label has one.
#pragma once
#include <cstdint>
#include <string>

#include "engine/label/model/LabelMembers.h"
#include "platform/gdi/GdiTypes.h"

class CField;
class clsPrinterConfig;
class clsPrinters;

class CSrvExtProg : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;

  // --- Print-session marks ---
  void EXTSetNoSame(std::uint16_t n);
  void EXTOpenPrintSession();
  int EXTAcceptPrintCommand(int n);
  void EXTEndJob();

  // --- Field content; a missing field gives 0 ---
  int PokeFieldWithData(const char16_t* fieldName, const char16_t* data);
  int PatchFieldData(const char16_t* fieldName, const char16_t* data);
  int HandleGetFieldContent(const char16_t* fieldName, char16_t* content, char16_t* format);
  int HandleSetFieldContent(const char16_t* fieldName, const char16_t* content, const char16_t* format);
  int SetDatabaseFieldName(const char16_t* fieldName, const char16_t* column);
  int CalculateTextFieldDimensions(const char16_t* fieldName, const char16_t* text, SIZE* size);

  // The width of the field's content as the text field would lay it out with font `font`
  // (a: the field's font value, b: the height, 0 for the default); 0 without such a field.
  int ExtHandleTextLengthRequest(const char16_t* fieldName, int a, const char16_t* font, int b, int ignored, int flag1,
                                 int flag2, int flag3);

  // --- Position, visibility, view ---
  int ExtHandleSetFieldXYpos(const char16_t* fieldName, int value, int vertical);
  int ExtHandleFieldEnableCommand(const char16_t* fieldName, int n);
  void HandleExternalViewmodeCommand(int n);
  // The text field's properties; -1 leaves a value as it is. b to g go to the field as its
  // ten numbers in the order b, c, d, e, f, h, i, j, c2, g.
  void ExtHandleTextFieldCommand(const char16_t* fieldName, int a, const char16_t* font, int b, int c, int d, int e,
                                 int f, int h, int i, int j, int c2, int g, const RECT& rect);
  void EXTHandleFieldAlign(const char16_t* fieldName, const char16_t* referenceName, int type, int distance);

  // --- Printer and port from a device text ("alias|port", "#port", "__alias", "port").
  // A port that is not accepted (below) is refused, and so is a new port for a printer
  // configuration, which every session prints through, unless the settings let clients
  // change printers: nothing goes to the driver and nothing is stored. 1 done, 0 refused.
  int EXTHandleSetDevice(const std::u16string& text);
  // Whether an outside port text may reach a driver: a port a printer configuration or the
  // settings' list of other machines' ports names; a plain device name of this machine
  // (COMn, LPTn, USBn, IP to a loopback host) only where the settings let clients change
  // printers.
  int IsAcceptedPort(const std::u16string& port) const;

  // The size of the label's bitmap for a target rectangle (the fitting rule of the label
  // bitmap); the label's view rectangle when the target is empty. Sizes beyond the cap are
  // refused (0 x 0).
  SIZE LabelBitmapSize(const RECT& target, int noRotation) const;
  static constexpr int kMaxBitmapSide = 20000;
  // A bitmap of the label drawn for the target rectangle on its paper colour, with the
  // label's drawing state set for it and restored afterwards; the caller owns it. Null
  // when the size is refused.
  HBITMAP ExLabelToBitmap(HDC dc, const RECT& target, int value, int noRotation);

  // A bitmap of the field alone, drawn into a rectangle of the target's size on `colour`
  // (the field's box moved to the origin and the label sized to it for the drawing, both
  // restored); the caller owns it. Null without field or for a refused size.
  HBITMAP FieldToBitmap(CField* field, const RECT& target, COLORREF colour);
  // Draws only that field into the memory device, fitted to the rectangle.
  void PaintSingleFieldInMemDevice(HDC memory, CField* field, const RECT& rect);

  // The redraw that several handlers end with, unless suppressed.
  void RedrawRule();

 private:
  void DrawLabelInto(HDC memory, SIZE size, int noRotation);
  CField* Find(const char16_t* name);
  void SendPort(const std::u16string& port);
  // 1 when the configuration keeps its port or the settings let clients change printers.
  int MayChangeSlotPort(const clsPrinterConfig& slot, const std::u16string& port) const;
  // Gives the configuration of that slot the port, where it may change; 0 where it may not.
  int ChangeSlotPort(clsPrinters& printers, int slot, const std::u16string& port);
};
