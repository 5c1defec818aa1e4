// The graphic field (field type 5): a picture loaded from a graphic file, or from the file a
// database column names at refresh and print time. The picture is kept unturned in the
// common record's bitmap slot (the label's quarter turns turn it there); a free angle adds a
// turned copy. It is scaled into the field box, mirrored, inverted and, for printers
// without colour, dithered.
//
// Files: FldGraphic.cpp (record, copies, names, kinds), FldGraphicLoad.cpp (loading,
// limiting, poking, refresh, turning), FldGraphicOutput.cpp (drawing, printing, print check,
// long data for callers), FldGraphicFile.cpp (picture bytes, binary label file, clipboard),
// FldGraphicProp.cpp (property text).
#pragma once
#include "engine/core/labelconfig/PropEntry.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/label/files/FieldClipSteps.h"
#include "engine/label/model/FieldCopies.h"
#include "platform/gdi/Owned.h"

constexpr int kGraphicImageNameChars = 260;
constexpr int kGraphicDbNameChars = 300;
// The member block of the clipboard form.
constexpr std::size_t kGraphicClipBlockBytes = 1184;

// Bits of GraphicMembers::flags; bits 0 and 1 carry pre-printed and locked in the binary
// record only.
enum GraphicFlag : std::uint8_t {
  kGrInverse = 0x04,
  kGrMirror = 0x40,
};

// Bits of the dither option: brightness as given (else negated), and the matrix.
enum GraphicDither : std::uint8_t {
  kGrBrightnessAsGiven = 0x02,
  kGrMatrix4x4 = 0x04,
  kGrMatrix6x6 = 0x08,
  kGrMatrix8x8 = 0x10,
  kGrMatrix10x10 = 0x20,
};

// Property ids of the text.
namespace graphicprop {
enum GraphicPropId : int {
  kGpDataSource = 1500,
  kGpImageName = 1501,
  kGpDitherOption = 1502,
  kGpBrightness = 1503,
  kGpUsePlaceholder = 1504,
  kGpWidth = 1505,
  kGpHeight = 1506,
  kGpWidthBytes = 1507,
  kGpPlanes = 1508,
  kGpBitsPerPixel = 1509,
  kGpBits = 1510,
  kGpInverse = 1511,
  kGpMirror = 1512,
};
}  // namespace graphicprop

struct GraphicMembers {
  std::uint8_t flags = 0;
  char dataSource = kDataFixed;  // ' ' fixed, '#' database column, '$' written for databases 2 and above
  std::uint8_t databaseNumber = 0;
  std::uint8_t reserved1 = 0;
  BITMAP description{};  // of the picture; the bits pointer stays null
  char16_t imageName[kGraphicImageNameChars] = {};
  RECT originalBox{};  // the unturned box while the field is turned by a free angle
  char16_t dbFieldName[kGraphicDbNameChars] = {};
  std::uint8_t paletteOwned = 0;
  std::uint32_t reserved2 = 0;
  std::uint8_t ditherOption = 0;
  std::uint8_t brightness = 0;
  std::uint8_t usePlaceholder = 0;
  std::uint8_t reserved3 = 0;
};

class CFldGraphic : public CFieldClip<CFldGraphic, CFieldCopies<CFldGraphic>> {
 public:
  // The kind's property table, registered with the kind.
  static const proptext::PropEntry* PropertyTable();
  explicit CFldGraphic(CLabel* label);
  ~CFldGraphic() override;

  GraphicMembers& Graphic() { return gr_; }
  const GraphicMembers& Graphic() const { return gr_; }
  // The unturned picture (owned by the field; null without one).
  HBITMAP Picture() const { return rec_.rotatedBitmap; }
  // The picture turned by the free angle (null unless the field is turned so).
  HBITMAP TurnedPicture() const { return turned_; }
  HBITMAP ScreenBitmap() const { return scrBitmap_; }
  bool IsFreeAngle() const { return (std::uint16_t(rec_.rotation) & 0x8000) != 0; }
  int FreeAngle() const { return (std::uint16_t(rec_.rotation) >> 2) & 0x1FF; }

  // --- CField operations ---
  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int unicode) override;
  void UpdateStatusWindow() override;
  int RefreshField(HDC dc) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int unicode) override;
  void PasteField(const tagCLIP_FIELD* record) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int GetProperty(int id, proptext::PropValue& value) const override;
  int SetProperty(int id, const proptext::PropValue& value) override;
  int GetFieldListBitmapID() override { return 12; }
  int FieldHasVariableFilePart() override { return 1; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldGraphic; }
  void RotateOneDegreeTextOrBitmap(int angle, RECT* rect) override;
  int IsBitmapColors() override { return 1; }
  int HasVariableBitmap() override { return gr_.dataSource == kDataDatabase; }
  void DeleteObjectForField() override;
  HPALETTE HasPalette() override { return gr_.paletteOwned ? palette_.get() : nullptr; }
  void DeleteScrBitmap() override;
  void SetScrBitmap(HBITMAP bitmap) override;
  void SetFieldToFixedData() override { gr_.dataSource = kDataFixed; }
  char GetFieldDataType() override;
  void SizeBitmap() override { DeleteScrBitmap(); }
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  int SetDatabaseFieldName(const char16_t* name) override;
  int GetDatabaseFieldName(char16_t* name) override;
  int PokeFieldWithNewData(const char16_t* text) override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  BYTE GetDatabaseNumber() override { return gr_.dataSource == kDataDatabase ? gr_.databaseNumber : 255; }
  void SetDatabaseNumber(BYTE number) override { gr_.databaseNumber = number; }
  int pCheckSerial(tagLABEL_NEW* record, int mode) override;
  int OkToResizeWithMouse() override { return 1; }
  int SupportStdSizing() override { return 1; }
  void UpdateOriginalFieldBox(const RECT* rect) override;
  int ImpossibleToPrintField(unsigned capabilities) override { return (capabilities & 0x400) != 0; }
  int ImpossibleToPrintField() override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  void FieldSizeWithMouse_Exit(int, RECT*, int, int, int, int) override { SizeBitmap(); }
  plat::HGLOBAL FieldMakeClipLongDataField(long* size) override;
  // The picture bytes behind the common part (null without a picture).
  plat::HGLOBAL FieldMakeClipFieldObject(int mode, long* size) override;
  int FldDatabaseType() override { return gr_.dataSource == kDataDatabase ? gr_.databaseNumber : 0; }
  int CalcNewOrientRotate() override;
  void unRotateField(int deleteTurned, int angle, int fieldType) override;
  plat::HGLOBAL AddDataToField(BYTE source, BYTE database, const char16_t* unused, const char16_t* path) override;
  int DatabaseDataIsFileName() override { return FldDatabaseType() != 0; }
  int CheckIfFieldDataChangesDuringPrint() override;
  int UpdateDatabaseFieldAfterPrint() override { return gr_.dataSource == kDataDatabase; }
  void Set_ConvertBinaryToHexFlag(int flag) override { hexFlag_ = flag; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }
  int GetFieldVariableNameAndType(char16_t*, int, int*) override { return 0; }
  void SetMirrorField(int mirror, int) override;

  // --- Other operations ---
  // Loads a picture file (a relative name from the graphics folder) as the field's picture:
  // dithered for a printer without colour when allowed, limited to the label when the
  // setting asks, the box sized from it when asked, turned by the rotation word. The new
  // picture, or null (the field unchanged) when the file cannot be read.
  HBITMAP LoadNewBitmap(const std::u16string& path, int rotation, int sizeFromPicture, int mayDither);
  // A picture named by a client, a label or a database value (the designer's own choice of
  // file goes straight to LoadNewBitmap): the file in the picture folders, its extension
  // found as the graphics folder has it; nothing outside them, through ".." or a link. A
  // database value names a file in the folders, never a whole path.
  std::optional<std::u16string> PictureInFolders(std::u16string name, bool fromDatabase) const;
  // A copy of the picture stretched to fit the label, or null when it fits already.
  HBITMAP PossiblyMakeNewLimitedBitmapSize(HBITMAP bitmap);
  // The screen bitmap from a picture stretched into the rectangle's device size.
  int OrgBitmapCreate(HBITMAP bitmap, const RECT* rect, int fromClipboard);
  // A monochrome description gives a device bitmap with the bytes, any other a bitmap from
  // the packed DIB. Null when the bytes do not hold what the description says.
  static HBITMAP GetBitmapHandleFromData(const BITMAP& description, const std::uint8_t* bytes, std::size_t length);
  // The picture's stored bytes: monochrome device rows, else a packed DIB. Empty on failure.
  static std::vector<std::uint8_t> PictureBytes(HBITMAP picture, BITMAP* description);
  int IsMirrorField();
  int IsInverseBitmap() const { return (gr_.flags & kGrInverse) != 0; }
  // The picture the field draws and prints: the turned one for a free angle.
  HBITMAP ShownPicture() const { return IsFreeAngle() && turned_ ? turned_.get() : Picture(); }
  // Replaces the picture (the old one deleted; the field owns the new one) and takes its
  // description.
  void SetPicture(HBITMAP picture);
  // The picture of a property text's bits line (hex digits, or a block reference this
  // process wrote) read with description; the old picture is dropped first.
  void TakePictureLine(const BITMAP& description, const std::u16string& text);

 private:
  // The common members and the member block of another field; this field's pictures are
  // deleted and its label kept.
  void CopyMembersFrom(const CFldGraphic& other);
  // The copy steps (FieldCopies.h). A copy never owns the other's palette.
  friend class CFieldCopies<CFldGraphic>;
  void CopyKindMembers(const CFldGraphic& other);
  void ModifyFrom(CFldGraphic& other);
  int CopyContentFrom(CFldGraphic& other);
  int CloneContentFrom(CFldGraphic& original) { return CopyContentFrom(original); }
  void DeletePalette();
  // Deletes the picture and its turned copy; the description is cleared.
  void DropPictures();
  // Remakes the turned picture from the picture by the free angle.
  void MakeTurnedPicture();
  // The column value for a database picture: 0 or more, or a negative code (the error
  // shown, the database-error flag set).
  int RequestFileName(std::u16string& name);
  // Fitted into the field's aspect (database pictures); null when no fitting is needed.
  HBITMAP FitToAspect(HBITMAP picture, SIZE box) const;
  // The clipboard step (FieldClipSteps.h).
  friend CFieldClip;
  std::size_t ClipBlockBytes() const { return kGraphicClipBlockBytes; }
  void WriteClipBlock(std::uint8_t* out) const;
  void ReadClipBlock(const std::uint8_t* in);

  GraphicMembers gr_;
  plat::gdi::OwnedBitmap scrBitmap_;
  plat::gdi::OwnedPalette palette_;  // deleted only while gr_.paletteOwned says the field made it
  plat::gdi::OwnedBitmap turned_;
  int hexFlag_ = 0;
};

// Registers CFldGraphic for field type 5 with the label's field registry.
void RegisterGraphicFieldType();
