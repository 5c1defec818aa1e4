// The file part of the label, and the label's old names for it.
#include "engine/label/files/LabelFileStore.h"

#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/files/LabelAutoSaveSite.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LabelFileWrite.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"

// The binary reader and writer gets the same label and data pointers, so both forms work on one
// shared state.
LabelFileStore::LabelFileStore(CLabel* label, tagLABEL_DATA* data)
    : CLabelMember(label, data), fileIO_(std::make_unique<CFileIO>(label, data)) {}
// Defined here and not in the header, where CFileIO and clsPrinterConfig are only declared: the
// unique_ptr members need the complete types to delete them.
LabelFileStore::~LabelFileStore() = default;

// These four ask the label on every call and keep no copy, so a host or workspace changed on the
// label takes effect at once.
CAppIf* LabelFileStore::App() const { return label_->GetAppIf(); }
CGuiIf* LabelFileStore::Gui() const { return label_->GetGuiIf(); }
CWorkspace* LabelFileStore::Workspace() const { return label_->GetWorkspace(); }
CDbFileIO& LabelFileStore::File() const { return label_->DbFileIO(); }

// Hands the store out as its base class, so the label can own it without knowing the full type;
// CLabel::Files() casts it back.
std::unique_ptr<CLabelMember> MakeLabelFileStore(CLabel* label, tagLABEL_DATA* data) {
  return std::make_unique<LabelFileStore>(label, data);
}

// Lets other code hold the file object by unique_ptr with CDbFileIO merely declared, as the delete
// is compiled here.
void DbFileDelete::operator()(CDbFileIO* file) const { delete file; }

// Works for a label without a workspace too: the SQL engine is then null and the last argument 0.
// The engine is borrowed from the workspace, not owned by the new object.
std::unique_ptr<CDbFileIO, DbFileDelete> MakeLabelDbFile(CLabel* label) {
  CWorkspace* workspace = label->GetWorkspace();
  return std::unique_ptr<CDbFileIO, DbFileDelete>(
      new CDbFileIO(label, workspace ? &workspace->SqlEngine() : nullptr, CDbFileIO::kFileVersion,
                    u"" OVN_PROGRAM_VERSION, workspace ? workspace->Get_SQLite_LabelPassword() : u"",
                    workspace ? workspace->sqliteLabelFilesWithoutKey : 0));
}

std::unique_ptr<IAutoSaveSite> MakeLabelAutoSaveSite(CLabel* label) { return std::make_unique<CLabelAutoSaveSite>(label); }

LabelFileStore& LabelFiles(CLabel& label) { return label.Files(); }

// The cast is unchecked, so files_ must hold a LabelFileStore before any of the forwarders below
// is called.
LabelFileStore& CLabel::Files() { return static_cast<LabelFileStore&>(*files_); }
CFileIO& CLabel::FileIO() { return Files().FileIO(); }

int CLabel::SQLite_MainOpenLabelFile(const char16_t* path) { return Files().SQLite_MainOpenLabelFile(path); }
int CLabel::SQLite_MainSaveLabelFile(const char16_t* path) { return Files().SQLite_MainSaveLabelFile(path); }
// The result is null for an empty name, so callers have to test it before they write or pass it to
// FinishSave, which takes a reference.
std::unique_ptr<CLabelFileWrite> CLabel::PrepareSave(const char16_t* path, int unicode) {
  return Files().PrepareSave(path, unicode);
}
int CLabel::FinishSave(CLabelFileWrite& save) { return Files().FinishSave(save); }
// Compare the result with 0 instead of using it as a truth value: a refused database gives -1,
// which would count as yes.
int CLabel::SQLite_IsLabelFile(const char16_t* path, int upgrade) { return Files().SQLite_IsLabelFile(path, upgrade); }
int CLabel::SQLite_IsOKfile(const char16_t* path, int flag) { return Files().SQLite_IsOKfile(path, flag); }
void CLabel::SQLite_ReloadLabelVariables() { Files().SQLite_ReloadLabelVariables(); }
void CLabel::SQLite_DisplayOverwriteReleaseVersionError() { Files().SQLite_DisplayOverwriteReleaseVersionError(); }
void CLabel::SQLite_DipslayLabelSaveAsError(const char16_t* name) { Files().SQLite_DipslayLabelSaveAsError(name); }
int CLabel::SavePrinterConfigInLabelFile() { return Files().SavePrinterConfigInLabelFile(); }
// Files() is not const, so the const forwarders cast files_ themselves, to a const store.
std::optional<std::u16string> CLabel::PrinterConfigForLabelFile() const {
  return static_cast<const LabelFileStore&>(*files_).PrinterConfigForLabelFile();
}
// Goes to a static function: it writes to the file it is given, which need not be the one the
// label has open.
int CLabel::WritePrinterConfig(CDbFileIO& file, const std::u16string& json) {
  return LabelFileStore::WritePrinterConfig(file, json);
}
int CLabel::SQLite_LoadPrinterConfigFromLabelFile() { return Files().SQLite_LoadPrinterConfigFromLabelFile(); }
std::string CLabel::EscapeStringToJson(const char* text) { return LabelFileStore::EscapeStringToJson(text); }
std::u16string CLabel::PrinterConfigJson(const clsPrinterConfig& config) {
  return LabelFileStore::PrinterConfigJson(config);
}
// A null result means that the text was not accepted; there is no partly filled configuration to
// deal with.
std::unique_ptr<clsPrinterConfig> CLabel::PrinterConfigFromJson(std::u16string_view text) {
  return LabelFileStore::PrinterConfigFromJson(text);
}
int CLabel::RawOpenLabelFile(const char16_t* path, int logFailure) { return Files().RawOpenLabelFile(path, logFailure); }
int CLabel::SaveCurrentLabel(int flag, const char* name) { return Files().SaveCurrentLabel(flag, name); }
int CLabel::IsInsideLabelFolder(const std::u16string& name, std::u16string* full) const {
  return static_cast<const LabelFileStore&>(*files_).IsInsideLabelFolder(name, full);
}
// Starts at -1, as does the matched printer below, so 0 is a real value for both and not a sign of
// "none".
int CLabel::GetOpenedVersion() const { return static_cast<const LabelFileStore&>(*files_).GetOpenedVersion(); }
int CLabel::GetVersionCount() const { return static_cast<const LabelFileStore&>(*files_).GetVersionCount(); }
// The store keeps ownership. The pointer is null while no configuration is held and must not be
// kept across a call that may replace it.
const clsPrinterConfig* CLabel::FilePrinterConfig() const {
  return static_cast<const LabelFileStore&>(*files_).FilePrinterConfig();
}
int CLabel::GetMatchedPrinter() const { return static_cast<const LabelFileStore&>(*files_).GetMatchedPrinter(); }
int CLabel::SQLite_RecoveryOffered() const {
  return static_cast<const LabelFileStore&>(*files_).SQLite_RecoveryOffered();
}
int CLabel::IsOperatorMode() { return Files().IsOperatorMode(); }
// Static, since it needs nothing but the two records; BuildFile calls the store's version
// directly.
void CLabel::CopyLabelFormatFromMemoryToFile(tagLABEL_NEW_FILE& file, const tagLABEL_NEW& record) {
  LabelFileStore::CopyLabelFormatFromMemoryToFile(file, record);
}
// The way back runs on the label's own store, because reading checks the printer number as well as
// copying.
void CLabel::CopyLabelFormatFromFileToMemory(tagLABEL_NEW& record, const tagLABEL_NEW_FILE& file) {
  Files().CopyLabelFormatFromFileToMemory(record, file);
}
void CLabel::CopyExtraInfoFromFileFormatToInternal(tagLABEL_EXTRAINFO& extra, const tagLBL_LABEL_EXTRAINFO& file,
                                                   int utf8) {
  LabelFileStore::CopyExtraInfoFromFileFormatToInternal(extra, file, utf8);
}
// `utf8` must agree with the encoding stored in the file. BuildFile passes the same flag it uses
// for the header, so a later read can decode the password the way it was written.
void CLabel::CopyExtraInfoFromInternalToFileFormat(tagLBL_LABEL_EXTRAINFO& file, const tagLABEL_EXTRAINFO& extra,
                                                   int utf8) {
  LabelFileStore::CopyExtraInfoFromInternalToFileFormat(file, extra, utf8);
}
