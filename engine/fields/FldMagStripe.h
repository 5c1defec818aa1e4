// The magnetic-stripe field (field type 16): up to three ISO tracks, each with fixed text,
// text from other fields or a database server's value. Drawn on screen as a card with one
// bar per track; at print time the tracks are filtered to their character sets and handed
// to the driver, which encodes the stripe.
#pragma once
#include "engine/core/labelconfig/PropEntry.h"
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/fields/FldMedia.h"
#include "engine/label/files/FieldClipSteps.h"

// The members the field adds: the 16-byte record, the three source names, the display flag
// and the reserved bytes form one 1828-byte block; the reserved word follows it.
struct MagStripeMembers {
  std::uint8_t flags = 0;   // bit 4 only while a test-data refresh runs
  std::uint8_t flags2 = 0;
  std::uint16_t word = 0;
  std::uint8_t enabled[3] = {};
  std::uint8_t source[3] = {};  // see magstripe::kSourceFixed and kin
  std::uint8_t iso[3] = {};
  std::uint8_t hex[3] = {};
  char16_t sourceName[3][300] = {};
  std::uint8_t singleStripe = 0;
  std::uint8_t reserved[11] = {};
  std::uint16_t reservedWord = 0;
};

namespace magstripe {

constexpr int kTracks = 3;
constexpr int kNameChars = 300;
constexpr std::size_t kBlockBytes = 1828;
constexpr std::size_t kClipBytes = kBlockBytes + 2;
constexpr std::size_t kContentBytes = 455;
constexpr std::size_t kDriverTextBytes = 400;
constexpr int kRecordBytes = 138;  // the type part of the binary file's record

// Property ids of the text: seven per track from the first, then the single stripe.
constexpr int kPropFirst = 2400;
constexpr int kPropSingleStripe = 2421;

// Track data sources.
constexpr std::uint8_t kSourceFixed = 127;
constexpr std::uint8_t kSourceOther = 126;
constexpr std::uint8_t kCopiedDatabase = 0x80;  // a copy's database track: not fetched again

// The area of each track in the content block.
struct Area {
  std::size_t offset, size;
};
constexpr Area kAreas[kTracks] = {{0, 159}, {159, 81}, {240, 215}};

// A source fetched from database server 1 to 125.
inline bool IsDbConnection(std::uint8_t source) { return source >= 1 && source <= 125; }

// The 1830 bytes of the clipboard and copies, little-endian.
void WriteBlock(std::uint8_t* out, const MagStripeMembers& m);
void ReadBlock(const std::uint8_t* in, MagStripeMembers& m);

// The 7-bit track 1 code (odd parity) of a character, or 255.
std::uint8_t EncodeTrack1Character(char c, int restrict, int sentinels);
// The 5-bit track 2 and 3 code (odd parity) of a character, or 255.
std::uint8_t EncodeTrack23Character(char c, int separator, int sentinels);
// Sets bit n when the n low bits hold an even number of ones, else clears it.
std::uint8_t MakeOddParity(std::uint8_t value, int n);
// The text the driver gets for a track (0 to 2): unchanged in hex format; else track 1
// keeps the characters that have a code (the caller upper-cases first), tracks 2 and 3
// the digits and '='.
std::string FilterTrack(int track, std::string_view text, bool hexFormat);

// The track's text in a content block (null: empty).
std::string TrackText(plat::HGLOBAL block, int track);
// Writes text into the track's area, cut to it; creates the block (455 bytes, zeroed) when
// *block is null. An empty text changes nothing. False when memory is short.
bool MergeTrackText(plat::HGLOBAL* block, std::string_view text, int track);

}  // namespace magstripe

class CFldMagStripe : public CFieldClip<CFldMagStripe, CFldMediaCopies<CFldMagStripe>> {
 public:
  // The kind's property table, registered with the kind.
  static const proptext::PropEntry* PropertyTable();
  explicit CFldMagStripe(CLabel* label);
  ~CFldMagStripe() override;

  MagStripeMembers& Mag() { return mag_; }
  const MagStripeMembers& Mag() const { return mag_; }
  plat::HGLOBAL Content() const { return rec_.dataObject; }
  // The track's stored text (8-bit).
  std::string TrackText(int track) const { return magstripe::TrackText(rec_.dataObject, track); }
  // Sets a track's text as MergeTrackDataIntoObject does (wide text narrowed, cut).
  int MergeTrackDataIntoObject(std::u16string_view text, int track);

  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;
  int RefreshField(HDC dc) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  void PasteField(const tagCLIP_FIELD* record) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int GetProperty(int id, proptext::PropValue& value) const override;
  int SetProperty(int id, const proptext::PropValue& value) override;
  int GetFieldListBitmapID() override { return 16; }
  int GetFieldListBitmapNoForDataType() override { return 0; }
  int GetFieldTypeID() override { return kFieldMagStripe; }
  int CheckIfDBflagSetForField() override;
  void SetFieldToFixedData() override;
  char GetFieldDataType() override;
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  int GetDatabaseFieldName(char16_t* name) override;
  int PatchFieldWithData(const char16_t* text) override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  BYTE GetDatabaseNumber() override;
  void SetDatabaseNumber(BYTE number) override;
  int pCheckSerial(tagLABEL_NEW* record, int mode) override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  void RefreshDataFromOtherFields(int mode) override;
  // TextUpdateFieldFromOtherFieldData: the tracks whose expression reads the changed field.
  void UpdateFieldFromOtherFieldData(int mode, const char16_t* changedName, const char16_t* content, int flags,
                                     char16_t* text) override;
  int FldDatabaseType() override;
  int CheckIfFieldDataChangesDuringPrint() override;

  // The print-time fetch of every track; 1, or 0 on a database error.
  int GetMagStripeDatabaseData();
  // Filters the tracks of block and hands them to the driver (sub-code 193); the driver's
  // answer, 0 without a block.
  int EncodeMagStripeField(plat::HGLOBAL block);
  // 3 when a source is a copy's database track, 2 for 128, 1 from other fields, else 0.
  int GetMagfieldDataType() const;

 protected:

 private:
  // The source names of the copied database tracks joined by ",".
  std::u16string CopiedDatabaseNames() const;
  bool AnyDbConnection() const;
  // --- Copy steps (FldMagStripe.cpp) ---
  friend class CFieldCopies<CFldMagStripe, CFldMedia>;
  friend class CFldMediaCopies<CFldMagStripe>;
  void CopyKindMembers(const CFldMagStripe& other) { mag_ = other.mag_; }
  int CopyContentFrom(CFldMagStripe& other);
  // The clipboard step (FieldClipSteps.h).
  friend CFieldClip;
  std::size_t ClipBlockBytes() const { return magstripe::kClipBytes; }
  void WriteClipBlock(std::uint8_t* out) const { magstripe::WriteBlock(out, mag_); }
  // Rebuilds a from-other-fields track from the fields its expression names.
  void RefreshTrackFromOthers(int track);
  void FreeContent();
  // Long source names (26 characters or more) waiting to be written after the content.
  std::string pendingNames_[magstripe::kTracks];

  MagStripeMembers mag_;
};

// Registers the class for field type 16 with the label.
void RegisterMagStripeFieldType();
