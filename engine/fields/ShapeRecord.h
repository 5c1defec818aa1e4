// The stored forms of the shape fields: the type part of the binary label file's record,
// the members of the clipboard form and the property text lines, each little-endian and
// written byte by byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/labelconfig/PropEntry.h"
#include "engine/label/model/FieldRecord.h"
#include "platform/gdi/GdiTypes.h"

namespace proptext {
struct PropValue;
}

constexpr std::uint8_t kCircleFillInterior = 0x10;

// The members a shape adds to the common record (the line uses invertArea, the circle
// circleFlags).
struct ShapeMembers {
  std::uint16_t thickness = 0;  // 0.1 mm
  std::uint16_t lineType = 0;
  std::uint8_t invertArea = 0;
  std::uint8_t circleFlags = 0;
};

namespace shapefile {

// Offsets in the type part (the record from its byte 2).
enum Offset : int {
  kName = 0,
  kFlags = 14,
  kThickness = 15,
  kLineType = 17,
  kCircleColor = 19,
  kCircleBackColor = 20,
  kCircleState = 21,
  kLineInvert = 22,
  kColor = 23,
  kState = 24,
};
constexpr std::uint8_t kBackSideBit = 0x80;

// Writes the members and the flags the shape keeps in its type part; other bytes stay as
// they are (the name is the label writer's).
void Write(std::uint8_t* part, std::uint16_t fieldType, const ShapeMembers& shape, const tagFIELD& field);
void Read(const std::uint8_t* part, std::uint16_t fieldType, ShapeMembers& shape, tagFIELD& field);

// The clipboard members: line and circle 5 bytes, rectangle 4.
std::size_t ClipBytes(std::uint16_t fieldType);
void WriteClip(std::uint8_t* out, std::uint16_t fieldType, const ShapeMembers& shape);
void ReadClip(const std::uint8_t* in, std::uint16_t fieldType, ShapeMembers& shape);

}  // namespace shapefile

namespace shapeprop {

enum Id : int {
  kRectThickness = 1600,
  kRectLineType = 1601,
  kLineThickness = 1700,
  kLineLineType = 1701,
  kLineInvertArea = 1702,
  kCircleThickness = 1800,
  kCircleLineType = 1801,
  kCircleFill = 1802,
};

extern const proptext::PropEntry* const kLineTable;
extern const proptext::PropEntry* const kRectTable;
extern const proptext::PropEntry* const kCircleTable;
const proptext::PropEntry* TableOf(std::uint16_t fieldType);

// What the text needs besides the records, and what reading gives back.
struct Extras {
  int fieldNumber = 0;
  int orgAutoId = 0;
  COLORREF foreground = 0;
  COLORREF background = 0xFFFFFF;
  bool foregroundGiven = false;  // set by the reader
  bool backgroundGiven = false;
};

// The whole block: head, common lines, the type's lines, COLORINDEX and (a filled circle)
// COLORBACKGINDEX, closing brace.
std::string Describe(const tagFIELD& field, const ShapeMembers& shape, const Extras& extras, int indent);
// Reads a block: the common lines, the type's table, then the colours.
void Apply(tagFIELD& field, ShapeMembers& shape, const char* block, Extras& extras);
// One of the type's own properties by id (the colours are the field's, not the shape's):
// 1 when the type has it.
int GetValue(std::uint16_t fieldType, int id, const ShapeMembers& shape, proptext::PropValue& value);
int SetValue(std::uint16_t fieldType, int id, const proptext::PropValue& value, ShapeMembers& shape);

}  // namespace shapeprop
