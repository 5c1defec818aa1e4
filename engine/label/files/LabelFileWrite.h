// A save of a label into its file in three steps, so that the long part, writing the file,
// can run while other work on the engine goes on: CLabel::PrepareSave copies from the label
// and from the engine's shared state everything the file takes; Write writes it, touching
// neither the label nor anything shared, one writer at a time per file name in this
// process; CLabel::FinishSave lets the label take on what the file now holds (and tells
// the user what went wrong). A failed write leaves the old file whole.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/label/files/DbFileIO.h"

class CField;

class CLabelFileWrite {
 public:
  virtual ~CLabelFileWrite() = default;
  // Writes the file; whether it did, FinishSave tells.
  virtual void Write() = 0;
};

// The SQLite form: the label's property text and what decides which version it goes to.
class SqliteLabelWrite : public CLabelFileWrite {
 public:
  ~SqliteLabelWrite() override;
  void Write() override;

  // taken from the label
  CDbFileIO* file = nullptr;  // the label's own reader, which nothing else uses meanwhile
  std::u16string path;
  bool manual = false, automatic = false;
  int maxVersions = 20;
  int openedVersion = -1;
  bool modified = false;
  std::string format;
  std::string fields;  // its byte blocks are references to copies, freed with the object
  CDbFileIO::FirstSaveIds firstSave;
  std::vector<CField*> unsaved;  // the fields of firstSave.numbers
  std::optional<std::u16string> printerConfig;

  // what the write did
  int ok = 0;
  int version = -1;
  bool releasedKept = false;                 // refused: it would overwrite the released version
  bool unreadable = false;                   // refused: this reader would not read what was written
  std::vector<std::pair<CField*, int>> ids;  // first save ids the fields take
  std::optional<int> openedAfter;            // the version the label is now open at

 private:
  int DoWrite();
};

// The binary form: the file's bytes, built from the label.
class BinaryLabelWrite : public CLabelFileWrite {
 public:
  void Write() override;

  std::u16string path;
  int unicode = 1;
  std::string bytes;
  int result = -1;  // CFileIO::doSaveLabel's code: 0 written
};
