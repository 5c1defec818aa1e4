// One open label: the document of a label window. It owns the label and its driver host,
// names and titles the label, asks before a modified label closes, and writes the label in
// its file form: every write goes to a new file beside the target that takes the target's
// place only once it is complete, so a failed save never destroys a file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/GlobalMem.h"

class CLabel;
class LabelDriverHost;
struct tagHOSTBLOCK;

namespace designer {

class COVNView;
class LabelDocuments;

// What a document holds (the file kinds of the label-file classifier, and 1 for a label
// never saved).
enum DocumentKind { kDocNew = 1, kDocNewFromTemplate = 2, kDocLabel = 3, kDocTemplate = 4 };
// The save commands' kinds: save, save as label, save as template, a copy in the old form.
enum SaveKind { kSave = 1, kSaveAsLabel = 2, kSaveAsTemplate = 3, kSaveOldForm = 4 };

// The new-label settings of an external program's request (or of the new-label command).
struct NewLabelSettings {
  bool inUse = false;
  std::u16string fileName;
  int printerIndex = 0;
  int width = 0, height = 0;
};

class COVNDoc {
 public:
  explicit COVNDoc(LabelDocuments& hub);
  ~COVNDoc();
  COVNDoc(const COVNDoc&) = delete;
  COVNDoc& operator=(const COVNDoc&) = delete;

  CLabel* Label() const { return label_.get(); }
  COVNView* View() const { return view_; }
  void SetView(COVNView* view) { view_ = view; }
  LabelDocuments& Hub() const { return hub_; }

  // Makes the label with its view host and driver host (a label made before is deleted).
  void CreateLabelForView();
  // A new label: the printer of the settings (else the first configured one), its
  // defaults, a numbered name; true when the label was made.
  bool OnNewDocument(const NewLabelSettings* settings = nullptr);
  // Opens a label file into this document; false when the file does not exist, its
  // printer's driver cannot be loaded or the file does not read. remote (a remote start or
  // a client's open) shows no message or question.
  bool OnOpenDocument(const std::u16string& path, bool remote = false);

  // The question before a close; true lets the close go on.
  bool SaveModified();
  // The save road with the format choice and the name prompt; true when written.
  bool DoSave(const std::u16string& path);
  void SetSaveKind(int kind) { saveKind_ = kind; }
  // Writes the label to path (the current file or a new one) and takes the path as the
  // label's file; false when the write failed (the document stays as it was).
  bool OnSaveDocument(const std::u16string& path, bool replaceOther);

  // The file-name prompt of the saves (kinds 1 to 4) and the open commands (kind 0, with
  // the open mode); true with the chosen name.
  bool PromptLabelFileName(int kind, int mode, const std::u16string& path, std::u16string& out);

  void SetModifiedFlag(bool modified);
  bool IsModified() const { return modified_; }
  void UpdateDisplayName(bool unnamed);
  void SetLabelFileName(const std::u16string& path);
  const std::u16string& LabelPath() const { return labelPath_; }
  const std::u16string& DisplayName() const { return displayName_; }
  void UpdateTitle();
  const std::u16string& Title() const { return title_; }
  std::u16string TitleSuffix() const;
  int TitleChanges() const { return titleChanges_; }
  int FileKind() const { return fileKind_; }
  void SetFileKind(int kind) { fileKind_ = kind; }
  bool DatabaseForm() const { return databaseForm_; }
  // Another program asked to close the label; the window closes shortly.
  bool CloseRequested() const { return closeRequested_; }
  bool OpenedForClient() const { return openedForClient_; }
  // A client asked the user to edit the label (EDIT): the program does not end under it.
  bool EditedForClient() const { return editedForClient_; }
  void SetOpenedForClient(bool on) { openedForClient_ = on; }

  // The automatic-save timer's tick (every 100 ms): every AutoSaveInterval ticks the label
  // is written to its automatic-save copy; the modified flag stays.
  void AutoSaveTick();
  // The label's automatic-save copy ("" while there is none yet).
  std::u16string AutoSaveCopy() const;
  // The label closes normally: its copy goes and automatic saving ends.
  void CloseAutoSave();
  // Whether the label came back from a copy an earlier run left (it is then modified, and
  // the copy stays until the label is saved or discarded).
  bool Recovered() const { return recovered_; }

  // The driver's answer to a printer function, 0 without a driver.
  int PrinterFunction(int subCode, std::intptr_t parameter);
  // Whether the label's driver adds its service item to a menu; asked again only once the
  // label's printer or driver changed.
  bool DriverServiceItem();

 private:
  static std::intptr_t GuiHost(int code, tagHOSTBLOCK* block, std::intptr_t user);
  std::intptr_t OnGuiNotice(int code, tagHOSTBLOCK* block);
  // The print job's question which records to print (host event 65), answered through the
  // program's record choice.
  int AnswerRecordChoice(CLabel& label, int quantity, int source, int* pairs, plat::HGLOBAL* block);
  // The label's questions while it opens a file whose printer is not set up here (host
  // events 68, 69 and 50), put to the user.
  std::intptr_t AnswerPrinterQuestion(int code, const std::intptr_t* w);
  // Loads the driver of a printer configuration slot; false when it does not load.
  bool LoadSlotDriver(int slot);
  // Reads the file into the (emptied) label in its form; false when it does not read.
  bool ReadLabelFile(const std::u16string& path);
  bool WriteTo(const std::u16string& path, bool databaseForm, int unicode);
  // Writes into a new file beside path that then takes its place (without replaceOther
  // only while nothing is there); the document's own file is written by the writers,
  // which replace it only once the new content is whole.
  bool WriteNew(const std::u16string& path, bool databaseForm, int unicode, bool replaceOther);
  bool ShowError(const std::u16string& text);
  // After a file was opened: a newer automatic-save copy of it is offered; Yes reads the
  // copy into the label, which keeps its name and becomes modified. A client's open takes
  // the copy without a question.
  void OfferNewerCopy(const std::u16string& path, bool remote);
  std::u16string T(int number) const;

  LabelDocuments& hub_;
  COVNView* view_ = nullptr;
  std::unique_ptr<CLabel> label_;
  std::unique_ptr<LabelDriverHost> driverHost_;
  std::u16string driverName_;  // the driver loaded for the label
  std::u16string labelPath_;
  std::u16string displayName_;
  std::u16string title_;
  int fileKind_ = kDocNew;
  int saveKind_ = 0;
  bool modified_ = false;
  int titleChanges_ = 0;
  bool openedForClient_ = false;
  bool editedForClient_ = false;
  bool databaseForm_ = true;     // written in the database form (false once read from a binary file)
  bool settingModified_ = false;  // the label's modified notice of our own change
  bool replaceConfirmed_ = false;
  bool closeRequested_ = false; // the name prompt's user agreed to replace another file
  bool recovered_ = false;
  bool autoSaveClosed_ = false;
  // The engine's messages (its host notice) go to the user unless a client drives the label;
  // while the document opens or saves they are held, to be told with its own outcome.
  bool remoteOpen_ = false;  // an open of a remote start: no user to answer a box
  bool openStopped_ = false;  // the user stopped the open in a question about its printer
  std::vector<std::u16string>* heldMessages_ = nullptr;
  // The held messages as one text (empty when none), after `lead` when it is given.
  static std::u16string Joined(const std::vector<std::u16string>& messages, const std::u16string& lead = {});
  // The printer the service item was asked for, and the driver's answer.
  struct ServiceItemAnswer {
    bool known = false;
    const void* driver = nullptr;
    const void* config = nullptr;
    int printerNumber = -1;
    std::u16string printerName;
    bool has = false;
  } serviceItem_;
};

}  // namespace designer
