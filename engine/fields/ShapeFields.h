// The shape fields of a label: a line (field type 9), a rectangle frame (8) and an ellipse
// (12). Fixed content only; drawn on the screen, printed through the driver's own shape
// output or as bitmaps when the driver has none.
#pragma once
#include <cstdint>

#include "engine/fields/ShapeRecord.h"
#include "engine/label/files/FieldClipSteps.h"
#include "engine/label/model/FieldCopies.h"

// What the three shapes share: line thickness (0.1 mm) and line type (0 solid; other values
// are patterns the driver defines).
class CFldShape : public CFieldClip<CFldShape, CFieldCopies<CFldShape>> {
 public:
  std::uint16_t Thickness() const { return shape_.thickness; }
  void SetThickness(std::uint16_t t) { shape_.thickness = t; }
  std::uint16_t LineType() const { return shape_.lineType; }
  void SetLineType(std::uint16_t t) { shape_.lineType = t; }
  ShapeMembers& Shape() { return shape_; }
  const ShapeMembers& Shape() const { return shape_; }

  void UpdateStatusWindow() override;
  int RefreshField(HDC) override { return 1; }
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  void PasteField(const tagCLIP_FIELD* record) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int GetProperty(int id, proptext::PropValue& value) const override;
  int SetProperty(int id, const proptext::PropValue& value) override;
  int FieldHasVariableFilePart() override { return 0; }
  int GetFieldListBitmapNoForDataType() override { return 0; }
  int GetFieldVariableNameAndType(char16_t*, int, int*) override { return 0; }
  int OkToResizeWithMouse() override { return 1; }
  int ImpossibleToPrintField() override { return ImpossibleToPrintField(Capabilities()); }
  int ImpossibleToPrintField(unsigned capabilities) override;

  // The driver's second capability word (sub-code 91).
  std::uint32_t Capabilities() const;
  // The colour the shape draws and prints in (background: the circle's fill).
  COLORREF ShapeColor(int background);
  // The colour of the bitmaps the shape prints as.
  COLORREF PrintColor(int background);

 protected:
  explicit CFldShape(CLabel* label, std::uint16_t type);
  // The label's current colour index becomes the field's; the driver is told the side.
  void SelectFieldColor();
  // Tenths of a millimetre to printer dots along x and y.
  SIZE ThicknessInDots() const;

  ShapeMembers shape_;

 private:
  // --- Copy steps (FieldCopies.h): the content is all in the members, and takes only a
  // shape of the same type ---
  friend class CFieldCopies<CFldShape>;
  // The registry's class for the type; a line, rectangle or circle by the type when the
  // label's registry makes another class.
  CFldShape* NewCopy(CLabel* label) const;
  void CopyKindMembers(const CFldShape& other) { shape_ = other.shape_; }
  void ModifyFrom(CFldShape& other) { CopyContentFrom(other); }
  int CopyContentFrom(CFldShape& other);
  int CloneContentFrom(CFldShape& /*original*/) { return 1; }
  // The clipboard step (FieldClipSteps.h): the type part is as long as the shape type asks.
  friend CFieldClip;
  std::size_t ClipBlockBytes() const { return shapefile::ClipBytes(rec_.fieldType); }
  void WriteClipBlock(std::uint8_t* out) const { shapefile::WriteClip(out, rec_.fieldType, shape_); }
};

class CFldLine : public CFldShape {
 public:
  explicit CFldLine(CLabel* label);
  std::uint8_t InvertArea() const { return shape_.invertArea; }
  void SetInvertArea(std::uint8_t v) { shape_.invertArea = v; }

  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  int GetFieldListBitmapID() override { return 14; }
  int GetFieldTypeID() override { return kFieldLine; }
  int IsPrinterEmbedded() override { return (Capabilities() & 0x1000) == 0; }
  int IsBitmapColors() override;
  int SupportStdSizing() override { return 0; }
  int OkToShowFieldBoarder() override { return 0; }
  int CalcNewOrientRotate() override { return (rec_.rotation + 1) % 4; }
  int FieldSizeWithMouse_KeepPhysicalSameRatio() override { return 0; }
  // horizontal and vertical: the caller's answers of the two sizing directions; a line
  // changes only its length.
  int FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* horizontal, int* vertical) override;
  void FieldSizeWithMouse_Exit(int mode, RECT* rect, int, int, int, int) override;

};

class CFldRectangle : public CFldShape {
 public:
  explicit CFldRectangle(CLabel* label);
  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  int GetFieldListBitmapID() override { return 13; }
  int GetFieldTypeID() override { return kFieldRectangle; }
  int IsPrinterEmbedded() override { return (Capabilities() & 0x1000) == 0; }
  int IsBitmapColors() override;
  int SupportStdSizing() override { return 1; }
  int OkToShowFieldBoarder() override { return 0; }
  // The word stays; only width and height are swapped by the turn.
  int CalcNewOrientRotate() override { return rec_.rotation - 1; }

};

class CFldCircle : public CFldShape {
 public:
  explicit CFldCircle(CLabel* label);
  std::uint8_t Flags() const { return shape_.circleFlags; }
  void SetFlags(std::uint8_t f) { shape_.circleFlags = f; }
  bool Filled() const { return (shape_.circleFlags & kCircleFillInterior) != 0; }

  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  int GetFieldListBitmapID() override { return 15; }
  int GetFieldTypeID() override { return kFieldCircle; }
  int IsPrinterEmbedded() override { return (Capabilities() & 0x4000) != 0; }
  int IsBitmapColors() override;
  int SupportStdSizing() override { return 1; }
  int OkToShowFieldBoarder() override { return 1; }
  int ImpossibleToPrintField() override;
  int ImpossibleToPrintField(unsigned) override { return 0; }

 private:
  // A picture of the ellipse at size (dots) with a pen of width pen; null when GDI fails.
  HBITMAP EllipseBitmap(SIZE size, int pen, bool screenCompatible);
};

// Registers the three shape classes for their field types (8, 9, 12) with the label.
void RegisterShapeFieldTypes();
