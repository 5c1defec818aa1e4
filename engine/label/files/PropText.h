// The property text: a label block and one block per field, each a list of KEY=VALUE
// lines. One grammar, one set of value encodings and keyword tables, shared by the label
// file, the clipboard, remote commands, the text export and every field type.
//
// The text is 8-bit; text values inside it are UTF-8. Writers end lines with CR LF;
// readers also take a CR alone as a line end.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/labelconfig/PropEntry.h"
#include "platform/memory/GlobalMem.h"

namespace proptext {

// Value types of a keyword table entry.
enum ValueType : int {
  kFlag = 0,
  kInteger = 1,
  kSigned = 2,
  kText = 3,
  kColor = 4,
  kPercent = 5,
  kRotation = 6,
  kDataSource = 7,
  kAlignment = 8,
  kFontStyle = 9,
  kBitList = 10,
  kDataBarKind = 11,
  kBarcodeType = 12,
  kBarRatio = 13,
  kTextPosition = 14,
  kPictureSource = 15,
  kDitherMatrix = 16,
  kDatabaseKind = 17,
  kBytes = 18,
  kDmErrorCorrection = 19,
  kQrModel = 20,
  kQrErrorLevel = 21,
  kQrCharMode = 22,
  kText8 = 23,
  kUnsigned16 = 24,
};


// Line classes the reader reports instead of a property id.
constexpr int kLineLabelFile = -1;
constexpr int kLineLabelFormat = -2;
constexpr int kLineFieldHead = -3;
constexpr int kLineOpen = -4;
constexpr int kLineClose = -5;

constexpr int kMaxKeyChars = 199;
constexpr int kMaxIndent = 99;
constexpr int kMaxPercentChars = 99;

// The value to write: a number, a wide text (types 3 and 5), an 8-bit text (type 23) or
// a byte block (type 18).
struct PropValue {
  std::int32_t number = 0;
  std::u16string_view wide{};
  std::string_view bytes{};
};

// The key of an entry's name (after the last underscore).
std::string_view EntryKey(const PropEntry& entry);
// The first entry whose key matches (case ignored), or null.
const PropEntry* FindKey(const PropEntry* table, std::string_view key);
const PropEntry* FindId(const PropEntry* table, int id);

// Decodes value by the type of key's entry; returns the entry's id, or 0 for an unknown
// key. number and text are cleared first.
int DecodePropertyFromTable(std::string_view key, std::string_view value, std::int32_t* number, std::u16string& text,
                            const PropEntry* table);
// Decodes value under one value type.
void DecodeValue(int type, std::string_view value, std::int32_t* number, std::u16string& text);

// Appends the text of value under type to out. count is the byte count of type 18; size
// bounds the text of types 3 and 23 to size - 1 bytes (0: no bound). Returns 1, or 0
// for a rotation code that has no text.
int MakeLabelPropParamtypeString(std::string& out, int type, const PropValue& value, std::uint32_t count = 0,
                                 int size = 0);

// (value - minimum + 1) * 100 / (maximum - minimum + 1) as "%f", at most size characters.
std::u16string MakePercentValue(int size, int minimum, int maximum, int value);

void AddIndent(std::string& out, int count);
// Appends indent spaces, key, "=", value and CR LF.
void MakeNewPropLine(std::string& out, std::string_view key, std::string_view value, int indent);
// Appends the line of table entry id when its value has a text; 0 when nothing was written.
int MakeTablePropLine(std::string& out, const PropEntry* table, int id, const PropValue& value, int indent,
                      int size = 0);
// The same for an entry at hand (the one its table finds by its id).
int MakeEntryPropLine(std::string& out, const PropEntry& entry, const PropValue& value, int indent, int size = 0);

// Reads the line at p (blank lines skipped). code gets the line class or property id (0
// when none), number and text the decoded value (a field head's type name in text).
// Returns the start of the next line, or null (outputs untouched) when p is null or no
// line is left.
const char* GetNextPropertyLine(const char* p, int* code, std::int32_t* number, std::u16string& text,
                                const PropEntry* table);
// The same over the data-source table.
const char* GetNextCommonPropertyLine(const char* p, int* code, std::int32_t* number, std::u16string& text);

// The data-source line of id into out (replacing it), with a 1,000-byte value buffer; out
// stays empty when id is not in that table or the value's text is empty.
void MakeCommonFieldStringProperty(std::string& out, int indent, int id, const PropValue& value);

// Field type of a field-head keyword (case ignored); 0 when unknown.
int FieldTypeFromKeyword(std::u16string_view keyword);
// The keyword of a field type, or null.
const char* FieldTypeKeyword(int fieldType);
constexpr std::string_view kExtraDataKeyword = "EXTRADATA";
// True when text begins with head, letters compared without case.
bool StartsNoCase(std::string_view text, std::string_view head);

// Byte blocks handed within one process (the label root to its file writer) travel as
// "<kind,count,token>", the token naming a live movable block (never an address). Text
// from outside (files, remote commands, imports) must not carry the form.
std::string MakeBlockReference(std::string_view kind, std::uint32_t count, plat::HGLOBAL block);
enum class TextSource { kSameProcess, kOutside };
// The block a reference names, for the receiver to free; null when the text comes from
// outside, is malformed, names no live block or counts more bytes than the block has.
plat::HGLOBAL TakeBlockReference(std::string_view value, TextSource source, std::string* kind, std::uint32_t* count);
// Frees every block the references of a text of this process still name: what a receiver
// took is gone already, what it never reached (a refused save) would stay for good.
void FreeBlockReferences(std::string_view text);

// The common table every field writes first, and the data-source table.
extern const PropEntry kCommonFieldTable[];
extern const PropEntry kDataSourceTable[];

// Ids of the common field table.
enum CommonFieldId : int {
  kPropLocked = 1,
  kPropDisablePrinting = 2,
  kPropPrePrinted = 3,
  kPropSkipDisplay = 4,
  kPropOnBackside = 5,
  kPropXPos = 6,
  kPropYPos = 7,
  kPropWidth = 8,
  kPropHeight = 9,
  kPropName = 10,
  kPropRotation = 11,
  kPropFieldNumber = 12,
  kPropOrgAutoId = 13,
  kPropDriverId = 14,
  kPropComment = 15,
};

// Ids of the data-source table.
enum DataSourceId : int {
  kPropDataSource = 30,
  kPropOtherFieldNames = 31,
  kPropDbFieldName = 32,
  kPropDbType = 33,
  kPropTtFontName = 34,
  kPropOtherStartPos = 35,
  kPropColorIndex = 36,
  kPropColorBackIndex = 37,
  kPropPrinterVariable = 38,
  kPropIsTempDatabase = 39,
};

}  // namespace proptext
