// The QR Code field (field type 14): one QR Code (model 1, model 2 or Micro QR) whose data
// is fixed, taken from a database column or a label variable. It keeps the data-source and
// multi-line members of the Data Matrix field, and shares that field's code for them; its
// own are the QR settings, its stored forms and its symbol, drawn through QuickRespEnc or
// handed to the printer's own command.
//
// Files: FldQRCode.cpp (settings, copies, property text, binary file), FldQRCodeDraw.cpp
// (sizing, drawing, printing).
#pragma once
#include <cstdint>
#include <string>

#include "engine/barcodefields/FldDatamatrix.h"

// The QR settings of the field's record.
struct tagQR_SETTINGS {
  std::uint8_t model = 1;          // 0 model 1, 1 model 2, 2 Micro QR
  std::uint8_t errorLevel = 0;     // 0 L, 1 M, 2 Q, 3 H
  std::uint8_t characterMode = 0;  // 0 automatic, 1 numeric, 2 alphanumeric, 3 8-bit, 4 Kanji, 5 manual
  std::uint8_t hexMode = 0;        // the data is hex text standing for bytes
  std::uint8_t version = 0;        // 0 automatic
};

class CFldQRCode : public CFieldCopies<CFldQRCode, CFldDatamatrix> {
 public:
  static const proptext::PropEntry* PropertyTable();
  explicit CFldQRCode(CLabel* label);

  tagQR_SETTINGS& Qr() { return qr_; }
  const tagQR_SETTINGS& Qr() const { return qr_; }

  int GetFieldTypeID() override { return kFieldQrCode; }
  int GetFieldListBitmapID() override { return 10; }
  int GetFieldListBitmapNoForDataType() override;

  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;
  void AddGeneralIntoEditField(int flag, CField* field);

  int Draw(HDC dc, int pass) override;
  void UpdateFieldSizeAfterRefresh(const std::u16string& content) override;
  int PrintDatamatrixField(RECT* rect, HDC dc) override;
  // A white picture of rect's size (dots) with the symbol inside a border of white dots;
  // null for empty data or when the encoder makes no symbol.
  HBITMAP QRCodeToBitmap(const RECT& rect, int rotation, const std::u16string& data, int border);

 protected:
  friend class CFieldCopies<CFldQRCode, CFldDatamatrix>;
  void CopyKindMembers(const CFldDatamatrix& other) override;
  std::string StatusLine() override;
  int NativeAnswer() const override;
  std::size_t OtherTextAtInFile() const override;
  const char16_t* WriteFailureText() const override { return u"QRCode:write"; }
  const char16_t* PasteFailureText() const override { return u"paste qrcode:galloc"; }
  void AppendKindBytes(std::vector<std::uint8_t>& out) const override;
  bool ReadKindBytes(const std::uint8_t* bytes, std::size_t size) override;

 private:
  int BorderDots() const { return IsInverse() ? DotsFor(10) : 0; }
  tagQR_SETTINGS qr_{};
};

void RegisterQRCodeField();
