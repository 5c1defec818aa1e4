// Saving the label into a SQLite label file: what the save takes from the label (its texts,
// the versioning settings, the printer configuration kept beside it) and what the label
// takes on once the file holds it; the write itself, with the choice of the version it goes
// to, is in LabelFileWrite.cpp. Also the host's save command, for either form.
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
#include "engine/label/files/LabelFileWrite.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileStore.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/PropText.h"
#include "platform/file/FileIO.h"
#include "platform/file/PathInside.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kDefaultMaxVersions = 20;

}  // namespace

std::u16string LabelFileStore::LanguageText(int number) {
  char16_t text[512] = {};
  if (Workspace()) Workspace()->Language().LoadTextString(number, text, 512);
  return text;
}

void LabelFileStore::SQLite_DisplayOverwriteReleaseVersionError() {
  if (Gui()) Gui()->DisplayErrorMessage(LanguageText(engtext::IDS_ERROROVERWRITERELEASE).c_str());
}

void LabelFileStore::SQLite_DipslayLabelSaveAsError(const char16_t* name) {
  if (Gui())
    Gui()->DisplayErrorMessage((LanguageText(engtext::IDS_ERRORDOWNGRADE) + u"\n\n" + (name ? name : u"")).c_str());
}

int LabelFileStore::SQLite_MainSaveLabelFile(const char16_t* path) {
  std::unique_ptr<SqliteLabelWrite> save = SQLite_PrepareSave(path);
  if (!save) return 0;
  save->Write();
  return SQLite_FinishSave(*save);
}

std::unique_ptr<SqliteLabelWrite> LabelFileStore::SQLite_PrepareSave(const char16_t* path) {
  if (!path || !*path) return nullptr;
  label_->RestoreVariableFields();
  data_->file.unicodeFile = 1;
  data_->file.utf8 = 1;
  auto save = std::make_unique<SqliteLabelWrite>();
  save->file = &File();
  save->path = path;
  const tagINIFILE_SETUPDATA* s = label_->GetSetupBlock();
  const bool versions = s && s->EnableLabelVersions;
  save->manual = versions && s->ManualLabelVersions;
  save->automatic = versions && !s->ManualLabelVersions;
  save->maxVersions = s && s->MaxLabelVersions > 0 ? s->MaxLabelVersions : kDefaultMaxVersions;
  save->openedVersion = openedVersion_;
  save->modified = label_->IsLabelModified() != 0;
  save->format = label_->LabelFormatText(2);
  // Byte blocks go as references to copies in this process; the file stores their bytes.
  save->fields = label_->LabelFieldsText(2, 0);
  // Fields saved for the first time get their rows' ids in the save's own transaction.
  int position = 0;
  for (CField* f = label_->FieldList().FldGetFirstField(); !save->fields.empty() && f;
       f = label_->FieldList().FldGetNextField(f), ++position) {
    if (!f->IsValidField() || f->GetFirstSaveId()) continue;
    save->unsaved.push_back(f);
    save->firstSave.numbers.push_back(position);
  }
  save->printerConfig = PrinterConfigForLabelFile();
  return save;
}

int LabelFileStore::SQLite_FinishSave(SqliteLabelWrite& save) {
  if (save.releasedKept) SQLite_DisplayOverwriteReleaseVersionError();
  if (save.unreadable) SQLite_DipslayLabelSaveAsError(save.path.c_str());
  if (!save.ok) return 0;
  // the label takes on what the file now holds only once the file is in place
  for (auto& [field, id] : save.ids) field->SetFirstSaveId(id);
  if (save.openedAfter) openedVersion_ = *save.openedAfter;
  CAutoSave& autoSave = label_->AutoSave();
  if (autoSave.IsOn() && !autoSave.IsSaving()) {
    autoSave.vEraseAutoSaveFile();
    autoSave.vSetAutoSaveFileName(save.path.c_str());
  }
  return 1;
}

std::unique_ptr<CLabelFileWrite> LabelFileStore::PrepareSave(const char16_t* path, int unicode) {
  if (label_->IsSqliteLabelFiles()) return SQLite_PrepareSave(path);
  return label_->FileIO().PrepareSave(path, unicode);
}

int LabelFileStore::FinishSave(CLabelFileWrite& save) {
  if (auto* sqlite = dynamic_cast<SqliteLabelWrite*>(&save)) return SQLite_FinishSave(*sqlite);
  if (auto* binary = dynamic_cast<BinaryLabelWrite*>(&save)) return label_->FileIO().FinishSave(*binary) == 0 ? 1 : 0;
  return 0;
}

int LabelFileStore::IsInsideLabelFolder(const std::u16string& name, std::u16string* full) const {
  const std::u16string folder = label_->GetSetupBlock() ? std::u16string(label_->GetSetupBlock()->LabelDirectory) : std::u16string();
  if (folder.empty()) return 0;
  auto inside = plat::ResolveInside(plat::PathFromWide(folder), plat::Utf16ToUtf8(name));
  if (!inside) return 0;
  if (full) *full = plat::WideFromPath(*inside);
  return 1;
}

int LabelFileStore::SaveCurrentLabel(int flag, const char* name) {
  std::u16string wanted = plat::Utf8ToUtf16(name ? name : "");
  if (wanted.size() > kLabelFileNameChars - 1) wanted.resize(kLabelFileNameChars - 1);
  std::u16string target;
  if (wanted.empty()) {
    target = label_->GetLabelFileName();
  } else if (!IsInsideLabelFolder(wanted, &target)) {
    // Names come from remote clients too: only the label folder takes them.
    return 0;
  }
  if (target.empty() || target.size() > 520) return 0;
  label_->SetLabelFileName(target.c_str());
  if (Gui() && Gui()->HasHost()) {
    tagHOSTBLOCK block;
    block.w[0] = static_cast<HostWord>(flag);
    block.w[1] = reinterpret_cast<HostWord>(label_->GetLabelFileName());
    // the host saves; its answer is the result the requester hears
    return Gui()->Send(guiif::kSaveLabel, &block) ? 1 : 0;
  }
  int ok = 0;
  if (label_->IsSqliteLabelFiles()) {
    ok = SQLite_MainSaveLabelFile(label_->GetLabelFileName());
  } else {
    ok = label_->FileIO().SaveLabelToFile(label_->GetLabelFileName(), data_->file.unicodeFile) == 0 ? 1 : 0;
  }
  if (ok) label_->SetLabelModified(0);
  return ok;
}
