// Saving the label into a SQLite label file: which version the save writes (a new one or
// the newest overwritten), the refusal to overwrite a released version, and the printer
// configuration kept beside the label. Also the host's save command, for either form.
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/autosave/AutoSave.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostBlock.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/PropText.h"
#include "platform/file/FileIO.h"
#include "platform/file/PathInside.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kDefaultMaxVersions = 20;

bool Readable(const char16_t* path) {
  std::error_code ec;
  const auto p = plat::PathFromWide(path);
  if (!std::filesystem::exists(p, ec)) return false;
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool Exists(const char16_t* path) {
  std::error_code ec;
  return std::filesystem::exists(plat::PathFromWide(path), ec);
}

}  // namespace

std::u16string CLabel::LanguageText(int number) {
  char16_t text[512] = {};
  if (workspace_) workspace_->Language().LoadTextString(number, text, 512);
  return text;
}

void CLabel::SQLite_DisplayOverwriteReleaseVersionError() {
  if (gui_) gui_->DisplayErrorMessage(LanguageText(engtext::IDS_ERROROVERWRITERELEASE).c_str());
}

void CLabel::SQLite_DipslayLabelSaveAsError(const char16_t* name) {
  if (gui_)
    gui_->DisplayErrorMessage((LanguageText(engtext::IDS_ERRORDOWNGRADE) + u"\n\n" + (name ? name : u"")).c_str());
}

int CLabel::SQLite_MainSaveLabelFile(const char16_t* path) {
  if (!path || !*path) return 0;
  RestoreVariableFields();
  data_.file.unicodeFile = 1;
  data_.file.utf8 = 1;
  const int ok = SQLite_DoMainSaveLabelFile(path);
  CAutoSave& autoSave = *autoSave_;
  if (ok && autoSave.IsOn() && !autoSave.IsSaving()) {
    autoSave.vEraseAutoSaveFile();
    autoSave.vSetAutoSaveFileName(path);
  }
  return ok;
}

// The oldest version that may go at the versioning limit: never the released one.
static int OldestDeletable(int count, int released) {
  for (int v = 0; v < count - 1; ++v)
    if (v != released) return v;
  return -1;
}

int CLabel::SQLite_DoMainSaveLabelFile(const char16_t* path) {
  const tagINIFILE_SETUPDATA* s = setupBlock_;
  const bool versions = s && s->EnableLabelVersions;
  const bool manual = versions && s->ManualLabelVersions;
  const bool automatic = versions && !s->ManualLabelVersions;
  const int maxVersions = s && s->MaxLabelVersions > 0 ? s->MaxLabelVersions : kDefaultMaxVersions;

  int count = 0, released = 0;
  // the versions a SQLite file holds are kept, whatever form new labels are saved in
  if (Readable(path)) {
    count = dbFileIO_->GetNoLabelVersionsCheckOK(path, 1);
    if (count) released = dbFileIO_->GetHighestReleaseVersion();
  }
  if (manual && count > 0 && openedVersion_ == released && released >= 0 && released < count - 1) {
    SQLite_DisplayOverwriteReleaseVersionError();
    dbFileIO_->CloseLabelFile();
    return 0;
  }
  dbFileIO_->CloseLabelFile();
  // A file of that name without a usable label (count 0) is replaced by a new one when it
  // is a label file of ours (one a crash or an older program left without version 0);
  // anything else there (another program's file, a binary label file, one this process
  // may not read) is never replaced.
  if (count == 0 && Exists(path)) {
    const bool ours = Readable(path) && dbFileIO_->CheckIfLabelFileExists(path);
    if (!ours || dbFileIO_->GetNoLabelVersionsCheckOK(path, 0) > 0) return 0;
  }

  // The save is written into a copy beside the file that takes the file's place only once
  // it is complete and reads back: a save killed half way leaves the file as it was.
  const std::u16string copy = dbFileIO_->BeginWorkingCopy(path, count == 0);
  if (copy.empty()) return 0;
  const std::string format = LabelFormatText(2);
  // Byte blocks go as references to copies in this process; the file stores their bytes.
  // Whatever copies the writer did not take (a save refused half way) are freed here.
  const std::string fields = LabelFieldsText(2, 0);
  const char* fieldText = fields.empty() ? nullptr : fields.c_str();
  struct FreeCopies {
    const std::string& text;
    ~FreeCopies() { proptext::FreeBlockReferences(text); }
  } freeCopies{fields};
  // Fields saved for the first time get their rows' ids in the save's own transaction.
  CDbFileIO::FirstSaveIds firstSave;
  std::vector<CField*> unsaved;
  int position = 0;
  for (CField* f = fieldList_->FldGetFirstField(); fieldText && f; f = fieldList_->FldGetNextField(f), ++position) {
    if (!f->IsValidField() || f->GetFirstSaveId()) continue;
    unsaved.push_back(f);
    firstSave.numbers.push_back(position);
  }
  int ok = 0;
  int version = -1;
  if (count == 0) {
    version = 0;
    ok = dbFileIO_->SaveLabel(0, format.c_str(), fieldText, 1, &firstSave);
  } else if ((automatic && modified_) || released == count - 1) {
    const int doomed = automatic && modified_ && count >= maxVersions ? OldestDeletable(count, released) : -1;
    version = dbFileIO_->SaveLabelAsNewVersion(format.c_str(), fieldText, doomed, &firstSave);
    ok = version >= 0;
  } else {
    version = count - 1;
    ok = dbFileIO_->SaveLabel(version, format.c_str(), fieldText, 0, &firstSave);
  }
  std::vector<std::pair<CField*, int>> ids;
  for (std::size_t i = 0; ok && i < unsaved.size() && i < firstSave.ids.size(); ++i)
    if (firstSave.ids[i]) ids.emplace_back(unsaved[i], firstSave.ids[i]);
  if (ok) SavePrinterConfigInLabelFile();
  if (!ok) {
    dbFileIO_->DiscardWorkingCopy(copy);
    return 0;
  }
  // A label this reader would refuse (no printer name, no size) is not written at all.
  if (!dbFileIO_->CommitWorkingCopy(copy, path, version)) {
    SQLite_DipslayLabelSaveAsError(path);
    return 0;
  }
  // the label takes on what the file now holds only once the file is in place
  for (auto& [field, id] : ids) field->SetFirstSaveId(id);
  if (count > 0 && !(automatic && modified_) && released == count - 1) openedVersion_ = version;
  return 1;
}

int CLabel::IsInsideLabelFolder(const std::u16string& name, std::u16string* full) const {
  const std::u16string folder = setupBlock_ ? std::u16string(setupBlock_->LabelDirectory) : std::u16string();
  if (folder.empty()) return 0;
  auto inside = plat::ResolveInside(plat::PathFromWide(folder), plat::Utf16ToUtf8(name));
  if (!inside) return 0;
  if (full) *full = plat::WideFromPath(*inside);
  return 1;
}

int CLabel::SaveCurrentLabel(int flag, const char* name) {
  std::u16string wanted = plat::Utf8ToUtf16(name ? name : "");
  if (wanted.size() > kLabelFileNameChars - 1) wanted.resize(kLabelFileNameChars - 1);
  std::u16string target;
  if (wanted.empty()) {
    target = fileName_;
  } else if (!IsInsideLabelFolder(wanted, &target)) {
    // Names come from remote clients too: only the label folder takes them.
    return 0;
  }
  if (target.empty() || target.size() > 520) return 0;
  SetLabelFileName(target.c_str());
  if (gui_ && gui_->HasHost()) {
    tagHOSTBLOCK block;
    block.w[0] = static_cast<HostWord>(flag);
    block.w[1] = reinterpret_cast<HostWord>(fileName_);
    // the host saves; its answer is the result the requester hears
    return gui_->Send(guiif::kSaveLabel, &block) ? 1 : 0;
  }
  int ok = 0;
  if (sqliteLabelFiles_) {
    ok = SQLite_MainSaveLabelFile(fileName_);
  } else {
    ok = fileIO_->SaveLabelToFile(fileName_, data_.file.unicodeFile) == 0 ? 1 : 0;
  }
  if (ok) SetLabelModified(0);
  return ok;
}
