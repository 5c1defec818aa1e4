// Automatic saving of a label being edited: every AutoSaveInterval timer checks the label
// is saved into a separate file beside its label file ("<name>.TMP"), or, for a label
// never saved, into an untitled file in the label folder, so that work survives a crash.
//
// An untitled file belongs to one label at a time, across processes: the first free one
// of "UNTITLED.TMP", "UNTITLED-2.TMP", ... is claimed with a named lock, which a crashed
// instance gives up, so the next instance finds and restores its work.
#pragma once
#include <memory>
#include <string>

struct tagINIFILE_SETUPDATA;

// What automatic saving asks of its label.
class IAutoSaveSite {
 public:
  virtual ~IAutoSaveSite() = default;
  virtual int IsLabelModified() = 0;
  // Sets the flag and tells the host.
  virtual void SetLabelModified(int modified) = 0;
  virtual void RaiseBusy() = 0;
  virtual void LowerBusy() = 0;
  // Saves the label in the binary file form; 0 when saved.
  virtual int SaveCopy(const std::u16string& path) = 0;
  // Opens a file as the label, accepting a missing printer configuration; 1 when opened.
  virtual int OpenCopy(const std::u16string& path) = 0;
};

class CAutoSave {
 public:
  // setup may be null: automatic saving is then off.
  CAutoSave(std::unique_ptr<IAutoSaveSite> site, const tagINIFILE_SETUPDATA* setup);
  virtual ~CAutoSave();
  CAutoSave(const CAutoSave&) = delete;
  CAutoSave& operator=(const CAutoSave&) = delete;

  // The settings to follow from now on (null: off).
  void SetSetupBlock(const tagINIFILE_SETUPDATA* setup) { setup_ = setup; }
  bool IsOn() const;
  void AutoSaveTimerInit();
  void AutoSaveCheck();
  void vSetAutoSaveFileName(const std::u16string& labelPath) { vLocalMakeAutoSaveFileName(labelPath, name_); }
  // The copy's name for a label path: the path without the extension of its file name,
  // plus ".TMP". An empty path makes the object's own name the untitled one and leaves
  // out alone. Nothing while automatic saving is off or a save runs.
  void vLocalMakeAutoSaveFileName(const std::u16string& labelPath, std::u16string& out);
  int bDoesAutoSaveFileExist(const std::u16string& name) const;
  void vEraseAutoSaveFile();
  // Opens an untitled copy left from an earlier session as the label, wherever it stands
  // in the numbering; 1 when one opened.
  int vAutoFileCheckUntitled();
  // Opens the label's copy as the label, which keeps its own name; 1 when opened.
  int OpenCopy();
  // Whether a copy newer than the label file exists for that path, to offer its recovery
  // to the user; the label file itself is what gets opened.
  int RecoveryOffered(const std::u16string& labelPath) const;

  const std::u16string& FileName() const { return name_; }
  int IsSaving() const { return saving_; }
  int Countdown() const { return countdown_; }

 private:
  int Interval() const;
  // The untitled name this label holds, claiming one first; leftBehind prefers a free name
  // whose file exists.
  std::u16string UntitledName(bool leftBehind = false);

  std::unique_ptr<IAutoSaveSite> site_;
  const tagINIFILE_SETUPDATA* setup_;
  std::u16string name_;
  int countdown_ = 0;
  int saving_ = 0;
  struct Claim;
  std::unique_ptr<Claim> claim_;
};
