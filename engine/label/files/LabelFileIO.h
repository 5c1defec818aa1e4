// The binary label file: a fixed header, a table of field records with a closing record,
// the printer driver's configuration, a block of two label texts and the fields'
// variable-length data. "LAB0" files keep 8-bit texts in the ANSI code page, "LABU" files
// in UTF-8. Numbers are little-endian and written byte by byte.
//
// A save builds the whole file in memory and writes it under a temporary name in the same
// folder that then replaces the old file, so a failed save leaves the previous file whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/label/model/LabelMembers.h"

class CField;
class BinaryLabelWrite;

namespace labelfile {
constexpr int kHeaderBytes = 142;
constexpr int kEntryBytes = 201;
constexpr int kTextBlockBytes = 565;
constexpr int kExtraDataBytes = 360;
constexpr int kDbConnectionBytes = 201;
constexpr std::uint16_t kClosingType = 99;
// Load results.
constexpr int kLoaded = 1;
constexpr int kCannotOpen = -1;
constexpr int kShortFile = -2;  // empty, or shorter than its header and field table
constexpr int kNotALabelFile = -3;
constexpr int kNoMemory = -5;
constexpr int kNoPrinterConfiguration = -6;  // and the caller did not accept that
constexpr int kUnknownFieldKinds = -7;  // fields of a kind without a class
constexpr int kTextsBeyondAnsi = -14;   // save result: an ANSI file cannot hold a field's texts
constexpr int kBeyondBinaryForm = -15;  // save result: the binary form cannot hold a field's property
constexpr std::uint16_t kConfigMarker = 0x55AA;
constexpr std::uint32_t kTextBlockMarker = 0x12091952;
constexpr std::uint32_t kLongNameMarker = 0x12345678;
constexpr int kNameBytes = 14;

// Where the header keeps its parts (byte offsets from the start of the file).
namespace hdr {
constexpr int kMagic = 0;  // "LAB0" or "LABU"
constexpr int kLabelRecord = 4;
constexpr int kDriverName = 30;  // 9 bytes, inside the label record
constexpr int kConfigNumber = 13;
constexpr int kRecordCount = 40;
constexpr int kVersionMajor = 42, kVersionMinor = 43;
constexpr int kHasConfig = 78, kConfigLength = 80, kConfigOffset = 84;  // kConfigMarker at kHasConfig
constexpr int kHasSettings = 88;  // 'Z' when the settings below are present
constexpr int kScreenX = 89, kScreenY = 91, kEncoding = 93, kCodePage = 94, kViewRotation = 96;
constexpr int kPaperColor = 97, kHeadColors = 101;  // four 32-bit colours
constexpr int kCutAtStart = 117, kCutAfterNo = 118, kCutFlag2 = 120, kCutAfterEach = 121, kCutFlag3 = 122;
constexpr int kDbFieldsToDisplay = 123, kShowInDbView = 124;
constexpr int kHasTextBlock = 125, kTextBlockOffset = 129;  // kTextBlockMarker at kHasTextBlock
// The older layout: 32-bit numbers where the label record now is.
constexpr int kOldCode = 4, kOldWidth = 8, kOldHeight = 12, kOldColumns = 16, kOldHorPitch = 20,
              kOldVerPitch = 24, kOldLeftMargin = 28, kOldTopMargin = 32;
}  // namespace hdr

// Where a field table entry keeps its parts.
namespace ent {
constexpr int kType = 0, kDataOffset = 2, kDataLength = 6, kName = 12;
constexpr int kLongNameLength = 20, kLongNameOffset = 22;  // when kName holds kLongNameMarker
}  // namespace ent
}  // namespace labelfile

// The file being built, handed to the fields' own writers as their file.
class CLabelFileBuffer {
 public:
  // Writes count bytes at position, growing the file as needed; false when the file
  // would pass its largest size.
  bool WriteAt(std::uint32_t position, const void* bytes, std::size_t count);
  const std::string& Bytes() const { return bytes_; }
  std::string TakeBytes() { return std::move(bytes_); }
  // Cuts (or grows) the file to length bytes.
  void Resize(std::uint32_t length) { bytes_.resize(length); }

 private:
  std::string bytes_;
};

class CFileIO : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;

  const std::u16string& GetFileName() const { return fileName_; }
  // 0 saved; negative not saved (the previous file at path is left as it was).
  int SaveLabelToFile(const char16_t* path, int unicode);
  // The same in the steps of LabelFileWrite.h: the bytes built from the label, then (after
  // their Write) the label taking on the save; FinishSave gives SaveLabelToFile's result.
  std::unique_ptr<BinaryLabelWrite> PrepareSave(const char16_t* path, int unicode);
  int FinishSave(BinaryLabelWrite& save);
  // -1 the file could not be written, -11 the field table, -12 a field's data, -13 no
  // memory for the field table, -14 an ANSI file cannot hold a field's texts (the user is
  // told which field).
  int doSaveLabel(const char16_t* path, int unicode);
  // 1 loaded; -1 cannot open, -2 empty or short, -3 not a label file, -5 no memory,
  // -6 the label's printer has no configuration and accept was not given, -7 the file
  // holds fields of a kind without a class (the user is told which).
  int OpenLabel(const char16_t* path, int& unicode, void* menu, int accept);
  // The driver name (9 bytes) and printer configuration number of a file's header; 1, or
  // 0 when the file cannot be read or is shorter than a header.
  // After OpenLabel: an automatic-save copy newer than the opened file exists (the file
  // itself was opened; the host may offer the copy).
  int RecoveryOffered() const { return recoveryOffered_; }
  static int GetDriverNameAndConfigIndexFromLabelFile(const char16_t* path, char* driverName,
                                                      std::uint8_t* configNumber);

  // For the fields' writers: the whole block at position, its length as 16 bits 8 bytes
  // into recordPart, position advanced (1; 0 on a failed write; 1 without block).
  static int WriteLongFieldnameData(void* file, std::uint8_t* recordPart, const std::string& block,
                                    std::uint32_t* position);
  static int WriteLongMultiLineOtherFields(void* file, std::uint32_t* position, const void* bytes, int count);
  static void InitHeader(std::uint8_t* header, std::uint8_t kind, std::uint32_t length);
  // After a read: date fields taking their data from other fields whose format was too
  // short for the date code get the missing placeholders.
  void FixBadDateFieldsFromTooShortFormats();

 protected:
  int DoLoadLabel(const char16_t* path, int& unicode, void* menu, int accept);

 private:
  // The steps of DoLoadLabel, in their order: the checks that may refuse the file (the open
  // label unchanged), the label record and its printer, the records of the fields.
  int CheckFile(const std::string& bytes, const std::u16string& path, std::vector<std::uint8_t>& table, int& unicode);
  int TakeLabelRecord(const std::string& bytes, void* menu, int accept);
  void ReadRecords(const std::string& bytes, const std::vector<std::uint8_t>& table, int unicode);
  void FixupBrokenDateFormatAndData(CField* field);
  int BuildFile(CLabelFileBuffer& file, int unicode);
  // doSaveLabel's refusals and the file's bytes: 0 when built.
  int BuildBytes(int unicode, std::string& bytes);
  int WriteFieldNameAsLongData_MarkInFile(CLabelFileBuffer& file, std::uint8_t* entry, const std::string& name,
                                          std::uint32_t* position);

  std::u16string fileName_;
  int recoveryOffered_ = 0;
};
