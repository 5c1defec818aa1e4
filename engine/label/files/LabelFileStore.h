// The label's files: opening and saving SQLite label files (and either form by name), the
// printer configuration a file keeps beside the label, and the file forms of the label
// record and its extra settings. The label makes one and keeps its old names as forwarders;
// code that only opens and saves reaches it through LabelFiles().
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/label/model/LabelMembers.h"

class CAppIf;
class CDbFileIO;
class CFileIO;
class CGuiIf;
class CWorkspace;
class CLabelFileWrite;
class SqliteLabelWrite;
class clsPrinterConfig;
struct tagLABEL_NEW;
struct tagLABEL_NEW_FILE;
struct tagLABEL_EXTRAINFO;
struct tagLBL_LABEL_EXTRAINFO;

class LabelFileStore : public CLabelMember {
 public:
  LabelFileStore(CLabel* label, tagLABEL_DATA* data);
  ~LabelFileStore() override;

  // Opens a SQLite label file: the newest version, or the released one where manual
  // versions ask for it; 1 opened, 0 not (the label keeps what it had).
  int SQLite_MainOpenLabelFile(const char16_t* path);
  // Saves as a new version or over the newest one; 1 only when the file holds the label.
  int SQLite_MainSaveLabelFile(const char16_t* path);
  // The save of either form (SQLite label files on or off; unicode for the binary form) in
  // the steps of LabelFileWrite.h: what the file takes, copied from the label (null when
  // the name is empty); its Write, which touches nothing of the label or of the engine's
  // shared state; then the label taking on what the file now holds, 1 when it was written.
  std::unique_ptr<CLabelFileWrite> PrepareSave(const char16_t* path, int unicode);
  int FinishSave(CLabelFileWrite& save);
  // The number of versions of a usable SQLite label file at path; 0 otherwise or when SQLite
  // label files are off; -1 for a database refused as a label file (its reason reported).
  int SQLite_IsLabelFile(const char16_t* path, int upgrade);
  int SQLite_IsOKfile(const char16_t* path, int flag);
  void SQLite_ReloadLabelVariables();
  void SQLite_DisplayOverwriteReleaseVersionError();
  void SQLite_DipslayLabelSaveAsError(const char16_t* name);
  // Writes the configuration of the label's printer as "PRINTERCONFIG" into the open file.
  int SavePrinterConfigInLabelFile();
  // What that writes (nothing when the label's printer is not a configured slot), and the
  // writing of it into a file.
  std::optional<std::u16string> PrinterConfigForLabelFile() const;
  static int WritePrinterConfig(CDbFileIO& file, const std::u16string& json);
  int SQLite_LoadPrinterConfigFromLabelFile();
  // Escapes every character JSON does not allow raw (and "/").
  static std::string EscapeStringToJson(const char* text);
  // The ten members of a configuration as one JSON object, and back: null when the text is
  // no JSON object or any member is missing or of another type.
  static std::u16string PrinterConfigJson(const clsPrinterConfig& config);
  static std::unique_ptr<clsPrinterConfig> PrinterConfigFromJson(std::u16string_view text);
  // Either file form by name; logFailure writes event 2 to the action log on failure.
  int RawOpenLabelFile(const char16_t* path, int logFailure = 1);
  // The host's save command under a UTF-8 name: empty for the label's own file, a name
  // without a folder goes into the label folder; a name that leads outside the label folder
  // is refused (0).
  int SaveCurrentLabel(int flag, const char* name);
  // Whether name (relative to the label folder, or absolute) lies inside the label folder;
  // full gets the resolved path.
  int IsInsideLabelFolder(const std::u16string& name, std::u16string* full) const;
  int GetOpenedVersion() const { return openedVersion_; }
  int GetVersionCount() const { return versionCount_; }
  const clsPrinterConfig* FilePrinterConfig() const { return filePrinterConfig_.get(); }
  int GetMatchedPrinter() const { return matchedPrinter_; }
  // After an open: a newer automatic-save copy of the file exists, for the host to offer.
  int SQLite_RecoveryOffered() const { return recoveryOffered_; }
  int IsOperatorMode();
  // The binary label file form.
  CFileIO& FileIO() { return *fileIO_; }

  // The 36-byte file form of the label record; reading checks the printer number.
  static void CopyLabelFormatFromMemoryToFile(tagLABEL_NEW_FILE& file, const tagLABEL_NEW& record);
  void CopyLabelFormatFromFileToMemory(tagLABEL_NEW& record, const tagLABEL_NEW_FILE& file);
  // The extra settings and their file form; the password goes as UTF-8 when `utf8` is set.
  static void CopyExtraInfoFromFileFormatToInternal(tagLABEL_EXTRAINFO& extra, const tagLBL_LABEL_EXTRAINFO& file,
                                                    int utf8);
  static void CopyExtraInfoFromInternalToFileFormat(tagLBL_LABEL_EXTRAINFO& file, const tagLABEL_EXTRAINFO& extra,
                                                    int utf8);

 private:
  // The label's hosts, workspace and open file, as the label holds them.
  CAppIf* App() const;
  CGuiIf* Gui() const;
  CWorkspace* Workspace() const;
  CDbFileIO& File() const;
  int SQLite_DoMainOpenLabelFile(const char16_t* path);
  std::unique_ptr<SqliteLabelWrite> SQLite_PrepareSave(const char16_t* path);
  int SQLite_FinishSave(SqliteLabelWrite& save);
  // 1 matched or accepted, 0 refused (the file is closed then when `closed` is set).
  int MatchFilePrinter(const char16_t* path, bool& closed);
  int ChooseVersionToOpen(int count);
  std::u16string LanguageText(int number);

  std::unique_ptr<CFileIO> fileIO_;
  int openedVersion_ = -1;
  int versionCount_ = 0;
  int matchedPrinter_ = -1;
  int recoveryOffered_ = 0;
  std::unique_ptr<clsPrinterConfig> filePrinterConfig_;
};

// The file part of a label.
LabelFileStore& LabelFiles(CLabel& label);
