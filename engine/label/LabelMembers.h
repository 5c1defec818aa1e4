// The per-label objects that work on a label and reach back through it. Each is given the
// label and its data block; the ones built here are still empty and grow with the parts
// of the label that use them.
#pragma once
#include "platform/memory/GlobalMem.h"

class CLabel;
struct tagLABEL_DATA;

class CLabelMember {
 public:
  CLabelMember(CLabel* label, tagLABEL_DATA* data) : label_(label), data_(data) {}
  virtual ~CLabelMember() = default;
  CLabelMember(const CLabelMember&) = delete;
  CLabelMember& operator=(const CLabelMember&) = delete;

 protected:
  CLabel* label_;
  tagLABEL_DATA* data_;
};

class CMultiLineData : public CLabelMember {  // multi-line text from databases and files
 public:
  using CLabelMember::CLabelMember;
  // A new block with the zero-terminated UTF-8 text widened; null when that gives nothing
  // or memory fails. The second argument is not used. (engine/fields/MultiLineData.cpp)
  static plat::HGLOBAL ConvertDataFromUTF_8ToUnicode(const char* text, int unused);
};
