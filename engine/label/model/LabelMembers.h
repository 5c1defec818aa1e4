// The per-label objects that work on a label and reach back through it. Each is given the
// label and its data block; the label owns them and keeps its old names for what they do.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/memory/GlobalMem.h"

class CDbFileIO;
class CLabel;
class IAutoSaveSite;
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

// The parts of the label kept by the rooms above the model, each made (and the SQLite file
// deleted) by its own room, so that the model includes none of their headers.
std::unique_ptr<CLabelMember> MakeLabelFileStore(CLabel* label, tagLABEL_DATA* data);
std::unique_ptr<CLabelMember> MakeLabelPrinterBinding(CLabel* label, tagLABEL_DATA* data);
struct DbFileDelete {
  void operator()(CDbFileIO* file) const;
};
std::unique_ptr<CDbFileIO, DbFileDelete> MakeLabelDbFile(CLabel* label);
std::unique_ptr<IAutoSaveSite> MakeLabelAutoSaveSite(CLabel* label);
