// The PDF417 field (field type 10): one PDF417 symbol whose multi-line data is fixed, taken
// from other fields, a database column (its text or the text file it names) or a label
// variable. It keeps the data-source and multi-line members of the Data Matrix field and
// shares that field's code for them; its own are the PDF417 settings, its stored forms and
// its symbol, drawn through StackedEnc or handed to the printer's own command.
//
// Files: FldPDF417.cpp (settings, copies, property text, binary file), FldPDF417Draw.cpp
// (sizing, drawing, printing).
#pragma once
#include <cstdint>
#include <string>

#include "engine/barcodefields/FldDatamatrix.h"

struct PDFData;

// The PDF417 settings of the field's record.
struct tagPDF_SETTINGS {
  std::uint16_t rows = 6;
  std::uint16_t errorLevel = 0;      // 0-8
  std::uint16_t symbolsPerRow = 0;   // data columns asked for with a fixed width
  std::uint8_t fixedWidth = 0;
  std::uint32_t reserved = 0;        // the second reserved word, kept
};

class CFldPDF417 : public CFieldCopies<CFldPDF417, CFldDatamatrix> {
 public:
  static const proptext::PropEntry* PropertyTable();
  explicit CFldPDF417(CLabel* label);

  tagPDF_SETTINGS& Pdf() { return pdf_; }
  const tagPDF_SETTINGS& Pdf() const { return pdf_; }

  int GetFieldTypeID() override { return kFieldPdf417; }
  int GetFieldListBitmapID() override { return 8; }
  int GetFieldListBitmapNoForDataType() override;
  void SetMirrorField(int mirror, int mode) override;

  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;
  // The defaults of a new field; other (a PDF417 field) takes this field's rows and
  // symbols per row.
  void AddGeneralIntoEditField(int flag, CField* other);

  int Draw(HDC dc, int pass) override;
  void UpdateFieldSizeAfterRefresh(const std::u16string& content) override;
  int PrintDatamatrixField(RECT* rect, HDC dc) override;
  // The symbol's size in dots as the field lays it out (with the mirror margin when asked);
  // false when the data makes no symbol.
  bool SymbolSize(const std::u16string& data, bool margin, POINT* size);
  // A white monochrome picture one dot larger than rect (dots) with the symbol turned by
  // rotation quarter turns in its centre; null when the encoder makes no symbol, and, with
  // `cut` given, when the picture cannot hold the whole symbol (*cut then set).
  HBITMAP Pdf417ToBitmap(const RECT& rect, int rotation, const std::u16string& data, bool* cut = nullptr);

 protected:
  friend class CFieldCopies<CFldPDF417, CFldDatamatrix>;
  void CopyKindMembers(const CFldDatamatrix& other) override;
  std::string StatusLine() override;
  int NativeAnswer() const override;
  std::size_t OtherTextAtInFile() const override;
  const char16_t* WriteFailureText() const override { return u"pdf417:write"; }
  const char16_t* PasteFailureText() const override { return u"paste pdf417:galloc"; }
  void AppendKindBytes(std::vector<std::uint8_t>& out) const override;
  bool ReadKindBytes(const std::uint8_t* bytes, std::size_t size) override;

 private:
  void FillRecord(PDFData& record, int rotation) const;
  tagPDF_SETTINGS pdf_{};
};

void RegisterPdf417Field();
