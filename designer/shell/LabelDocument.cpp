#include "designer/shell/LabelDocument.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "designer/shell/DesignerFiles.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/FieldCommands.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelPrinterQuestions.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/QtTaskMessage.h"
#include "engine/core/autosave/AutoSave.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/CommandInterpreter.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/WideText.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/ExternProg.h"
#include "engine/printing/job/LabelDriverHost.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"

namespace designer {
namespace {

namespace fs = std::filesystem;

bool IsFile(const std::u16string& path) { return FileExists(path) && !IsDirectory(path); }

// Read-only: no one may write the file (its write permission bits are all clear).
bool IsReadOnly(const std::u16string& path) {
  struct stat st {};
  return ::stat(plat::PathFromWide(path).c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

std::u16string FolderPart(const std::u16string& path) {
  return plat::WideFromPath(plat::PathFromWide(path).parent_path());
}

// The dialog filter of (text, pattern) pairs: "Text (*.a *.b)" per pair.
QStringList Filter(const std::function<std::u16string(int)>& text, std::initializer_list<std::pair<int, const char*>> rows) {
  QStringList out;
  for (const auto& [number, pattern] : rows)
    out << QString::fromStdU16String(text(number)) + " (" + QString(pattern).replace(';', ' ') + ")";
  return out;
}

}  // namespace

COVNDoc::COVNDoc(LabelDocuments& hub) : hub_(hub) {}

COVNDoc::~COVNDoc() {
  if (driverHost_) driverHost_->Detach();
  if (label_) {
    label_->DeleteAllFields();
    if (CAppIf* app = label_->GetAppIf(); app && app->GetInterpreter()) app->GetInterpreter()->ReleaseLabel(label_.get());
  }
  driverHost_.reset();
  label_.reset();
}

std::u16string COVNDoc::T(int number) const { return hub_.Text(number); }

std::u16string COVNDoc::Joined(const std::vector<std::u16string>& messages, const std::u16string& lead) {
  std::u16string text;
  for (const std::u16string& m : messages) text += (text.empty() ? lead : u"\n\n") + m;
  return text;
}

bool COVNDoc::ShowError(const std::u16string& text) {
  TaskMessageBox(text, T(engtext::IDS_ERROR), kIconError, &hub_.Frame(), {}, kButtonsOk);
  return false;
}

void COVNDoc::CreateLabelForView() {
  if (driverHost_) driverHost_->Detach();
  driverHost_.reset();
  label_.reset();
  DesignerStartup& s = hub_.State();
  label_ = std::make_unique<CLabel>(new CGuiIf(&COVNDoc::GuiHost, ToWord(this)), s.app.get(), &s.workspace, &s.setup);
  driverHost_ = std::make_unique<LabelDriverHost>(label_.get(), s.commandPipe.get(), label_->GetGuiIf(),
                                                  static_cast<QWidget*>(view_));
  driverHost_->Attach();
  // the database fields ask the command pipe's data conversations, as its remote link does
  label_->DbValues().SetSource(s.commandPipe.get());
  label_->View().viewMode = kViewModeActual;
  if (view_) view_->BindLabel(label_.get());
  label_->AutoSave().AutoSaveTimerInit();
  recovered_ = false;
  serviceItem_ = {};
}

int COVNDoc::PrinterFunction(int subCode, std::intptr_t parameter) {
  return label_ ? label_->GetPrinterName(nullptr, subCode, parameter) : 0;
}

bool COVNDoc::DriverServiceItem() {
  if (!label_) return false;
  const tagLABEL_NEW& record = label_->Record();
  const char16_t* name = record.printerName;
  const std::u16string printerName(name, std::find(name, name + kPrinterNameChars, u'\0'));
  const void* driver = label_->GetDriver();
  const void* config = label_->GetPrinterConfig();
  ServiceItemAnswer& a = serviceItem_;
  if (a.known && a.driver == driver && a.config == config && a.printerNumber == record.printerNumber &&
      a.printerName == printerName)
    return a.has;
  // asked into a menu of our own, taken out again
  DriverMenuValues menu;
  const auto menuWord = static_cast<std::intptr_t>(DriverWindowWord<IDriverMenu>(&menu));
  label_->Printer().AddMenu(menuWord);
  const bool has = menu.Has(kDriverServiceItem);
  if (!menu.items.empty()) label_->Printer().RemoveMenu(menuWord);
  a = ServiceItemAnswer{true, driver, config, record.printerNumber, printerName, has};
  return has;
}

bool COVNDoc::LoadSlotDriver(int slot) {
  clsPrinters* printers = PrintersOf(hub_.State().workspace);
  if (!printers || !label_) return false;
  auto driverOf = [&](int i) -> std::u16string {
    const clsPrinterConfig* c = printers->GetPrinterByIndex(i);
    return c && c->IsValid() ? c->DriverName() : std::u16string();
  };
  std::u16string driver = slot >= 0 && slot < 100 ? driverOf(slot) : std::u16string();
  for (int i = 0; driver.empty() && i < 100; ++i)
    if (!(driver = driverOf(i)).empty()) slot = i;
  if (driver.empty() || !label_->GetDriver() || label_->GetDriver()->LoadLabelDriver(driver.c_str(), nullptr) != 1)
    return false;
  label_->Record().printerNumber = static_cast<std::uint8_t>(slot);
  ovn::CopyStringW(label_->Record().printerName, driver.c_str(), kPrinterNameChars);
  driverName_ = driver;
  label_->SetPrinterParametersEx(label_->Record());
  return true;
}

bool COVNDoc::OnNewDocument(const NewLabelSettings* settings) {
  CreateLabelForView();
  fileKind_ = kDocNew;
  databaseForm_ = true;
  const bool inUse = settings && settings->inUse;
  LoadSlotDriver(inUse ? std::max(0, settings->printerIndex) : 0);
  tagBASIC_LABEL_DATA basic{};
  basic.valid = inUse ? 1 : 0;
  basic.printerNumber = label_->Record().printerNumber;
  if (inUse) {
    ovn::CopyStringW(basic.labelFileName, settings->fileName.c_str(), kLabelFileNameChars);
    basic.width = settings->width;
    basic.height = settings->height;
  }
  ovn::CopyStringW(basic.driverName, label_->Record().printerName, kLabelFileNameChars);
  label_->InitializeLabel(0, &basic);
  if (!label_->Record().printerName[0])
    ovn::CopyStringW(label_->Record().printerName, basic.driverName, kPrinterNameChars);
  // an unnamed label left by an earlier run comes back into the first new unnamed label
  if (!inUse || settings->fileName.empty()) recovered_ = label_->AutoSave().vAutoFileCheckUntitled() == 1;
  label_->NewLabelSizeExEx(1, 0, 0);
  if (inUse && !settings->fileName.empty())
    SetLabelFileName(settings->fileName);
  else
    UpdateDisplayName(true);
  SetModifiedFlag(false);
  if (recovered_) SetModifiedFlag(true);
  return true;
}

bool COVNDoc::OnOpenDocument(const std::u16string& path, bool remote) {
  CreateLabelForView();
  if (!IsFile(path)) {
    if (!remote)
      ShowError(T(engtext::IDS_LABELFILE) + u"\n\"" + path + u"\"\n" + T(engtext::IDS_WASNOTFOUND));
    return false;
  }
  // the driver of the current printer configuration: a label that cannot reach a printer
  // is reported as not opened
  if (!LoadSlotDriver(label_->Record().printerNumber)) {
    if (!remote) ShowError(T(engtext::IDS_NOPRINTERDEFINED) + u"\n\n" + path);
    return false;
  }
  std::vector<std::u16string> said;
  heldMessages_ = &said;
  remoteOpen_ = remote;
  openStopped_ = false;
  const bool read = ReadLabelFile(path);
  remoteOpen_ = false;
  heldMessages_ = nullptr;
  if (!read) {
    // the reader's own words say why; without them the file is named as not opened. A
    // user who stopped the open in a question about its printer has read why already.
    if (!remote && !openStopped_)
      ShowError(said.empty() ? T(engtext::IDS_LABELVER_CANNOTOPEN) + u"\n\n" + path : Joined(said));
    return false;
  }
  if (!remote && !said.empty()) ShowError(Joined(said));
  // a binary file names its printer by the configuration only
  if (!label_->Record().printerName[0]) ovn::CopyStringW(label_->Record().printerName, driverName_.c_str(), kPrinterNameChars);
  SetLabelFileName(path);
  label_->SetLabelFileName(path.c_str());
  OfferNewerCopy(path, remote);
  label_->NewLabelSizeExEx(1, 0, 0);
  SetModifiedFlag(recovered_);
  if (view_) view_->LabelChanged();
  return true;
}

bool COVNDoc::ReadLabelFile(const std::u16string& path) {
  label_->NewLabelDelete();
  int ok = 0;
  const int versions = label_->SQLite_IsLabelFile(path.c_str(), 0);
  if (versions > 0) {
    ok = label_->SQLite_MainOpenLabelFile(path.c_str());
    databaseForm_ = true;
  } else if (versions == 0) {  // below 0: a database refused with its reason
    int unicode = 0;
    int result = label_->FileIO().OpenLabel(path.c_str(), unicode, nullptr, 0);
    if (result == -6) result = label_->FileIO().OpenLabel(path.c_str(), unicode, nullptr, 1);
    ok = result == 1;
    if (ok) label_->FileIO().FixBadDateFieldsFromTooShortFormats();
    label_->Data().file.unicodeFile = unicode;
    databaseForm_ = false;
  }
  label_->SetLabelOpened(ok);
  return ok != 0;
}

void COVNDoc::OfferNewerCopy(const std::u16string& path, bool remote) {
  const int offered = databaseForm_ ? label_->SQLite_RecoveryOffered() : label_->FileIO().RecoveryOffered();
  if (!offered) return;
  CAutoSave& autoSave = label_->AutoSave();
  // A client cannot answer the question: its label opens as the copy holds it, as the
  // engine's own open does, so that the work is neither lost nor removed at the close.
  if (!remote) {
    const int answer = TaskMessageBox(T(engtext::IDS_SAVECURRENT) + u"\n\n" + path, T(engtext::IDS_WARNING), kIconWarning,
                                      &hub_.Frame(), autoSave.FileName(), kButtonsYesNo);
    if (answer != kResultYes) {
      autoSave.vEraseAutoSaveFile();
      autoSave.vSetAutoSaveFileName(path);
      return;
    }
  }
  label_->NewLabelDelete();
  if (autoSave.OpenCopy() == 1) {
    recovered_ = true;
    return;
  }
  // an unreadable copy: the file as it was read
  if (!remote) ShowError(T(engtext::IDS_LABELFILE) + u"\n\"" + autoSave.FileName() + u"\"");
  ReadLabelFile(path);
  label_->SetLabelFileName(path.c_str());
}

void COVNDoc::SetModifiedFlag(bool modified) {
  if (label_ && label_->IsLabelModified() != (modified ? 1 : 0)) {
    settingModified_ = true;
    label_->SetLabelModified(modified ? 1 : 0);
    settingModified_ = false;
  }
  if (modified_ != modified) {
    modified_ = modified;
    UpdateTitle();
  }
}

void COVNDoc::UpdateDisplayName(bool unnamed) {
  if (unnamed) {
    displayName_ = T(engtext::IDS_UNTITLED) + u" " + plat::WideFromPath(std::to_string(hub_.NextUnnamedNumber()));
    labelPath_.clear();
  } else {
    displayName_ = ExtractFileName(labelPath_, false);
  }
  UpdateTitle();
}

void COVNDoc::SetLabelFileName(const std::u16string& path) {
  labelPath_ = path;
  if (path.empty()) {
    UpdateDisplayName(true);
    return;
  }
  displayName_ = ExtractFileName(path, false);
  UpdateTitle();
}

std::u16string COVNDoc::TitleSuffix() const {
  if (!label_) return {};
  const std::uint32_t flags = label_->Record().flags;
  if (!(flags & 0x04)) return {};
  int text = 0;
  if ((flags & 0x18) == 0x08) text = engtext::IDS_FRONTPAGE;
  else if (!(flags & 0x08)) text = engtext::IDS_BACKPAGE;
  else text = engtext::IDS_BOTHPAGES;
  return u" [" + T(text) + u"]";
}

void COVNDoc::UpdateTitle() {
  title_ = displayName_ + TitleSuffix() + (modified_ ? u"*" : u"");
  ++titleChanges_;
  if (view_) view_->TitleChanged(title_);
}

bool COVNDoc::SaveModified() {
  if (hub_.ClosingOnRequest()) return true;
  if (!modified_) return true;
  std::u16string name = labelPath_;
  if (name.empty()) name = displayName_;
  if (name.empty()) name = u"Untitled";
  // The question comes also under the edit lock and for a client's label: changes are
  // never dropped unasked.
  const int answer = TaskMessageBox(T(engtext::IDS_SAVECURRENT) + u"\n\n" + name, T(engtext::IDS_WARNING), kIconWarning,
                                    &hub_.Frame(), {}, 3);
  if (answer == kResultCancel) return false;
  if (answer == kResultNo) return true;
  return DoSave(IsReadOnly(labelPath_) ? std::u16string() : labelPath_);
}

bool COVNDoc::DoSave(const std::u16string& given) {
  const std::u16string path = given;  // a copy: the save changes the document's own path
  const int kind = saveKind_ ? saveKind_ : SaveKind::kSave;
  saveKind_ = 0;
  const bool formBefore = databaseForm_;
  std::u16string name;
  bool chosen = false;
  bool convert = false;
  ConversionNames names;
  if (!path.empty() && !databaseForm_ && kind != kSaveOldForm) {
    const int skip = plat::GetPrivateProfileIntW(u"LabelFormat", u"SkipShowWarningScreen", 0,
                                                 hub_.State().settingsFile.c_str());
    if (kind == kSaveAsLabel || kind == SaveKind::kSaveAsTemplate || skip) {
      databaseForm_ = true;
    } else {
      int choice = 0;
      if (hub_.saveFormatQuestion) {
        choice = hub_.saveFormatQuestion(path);
      } else {
        // without the save format dialog: Yes converts, No keeps the old form
        const int answer = TaskMessageBox(T(engtext::IDS_OLDFILEFORMAT1) + u"\n" + T(engtext::IDS_OLDFILEFORMAT2),
                                          T(engtext::IDS_WARNING), kIconWarning, &hub_.Frame(), path, 3);
        choice = answer == kResultCancel ? -1 : answer == kResultYes ? 1 : 0;
      }
      if (choice < 0) return false;
      if (choice > 0) {
        databaseForm_ = true;
        convert = true;
        names = MakeConversionNames(path);
        name = names.newName;
      } else {
        name = path;
      }
      chosen = true;
    }
  }
  replaceConfirmed_ = false;
  if (!chosen && !PromptLabelFileName(kind, fileKind_, path, name)) {
    databaseForm_ = formBefore;
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool ok = false;
  std::vector<std::u16string> said;
  heldMessages_ = &said;
  if (kind == kSaveOldForm) {
    // a copy in the old form: the document keeps its own file, state and automatic copy
    ok = WriteNew(name, false, 0, replaceConfirmed_);
    label_->AutoSave().vSetAutoSaveFileName(labelPath_);
  } else {
    ok = OnSaveDocument(name, replaceConfirmed_);
  }
  heldMessages_ = nullptr;
  QApplication::restoreOverrideCursor();
  if (!ok) {
    databaseForm_ = formBefore;
    return ShowError(T(engtext::IDS_NOTABLETOSAVEFILE) + u"\n\n" + name + Joined(said, u"\n\n"));
  }
  if (!said.empty()) ShowError(Joined(said));
  // the old file is set aside only once the new one is in place
  if (convert && !plat::RenameNoReplace(plat::PathFromWide(path), plat::PathFromWide(names.asideName)))
    ShowError(T(engtext::IDS_NOTABLETOSAVEFILE) + u"\n\n" + names.asideName);
  return true;
}

bool COVNDoc::WriteTo(const std::u16string& path, bool databaseForm, int unicode) {
  if (databaseForm) {
    label_->RestoreVariableFields();
    return label_->SQLite_MainSaveLabelFile(path.c_str()) == 1;
  }
  return label_->FileIO().SaveLabelToFile(path.c_str(), unicode) == 0;
}

bool COVNDoc::WriteNew(const std::u16string& path, bool databaseForm, int unicode, bool replaceOther) {
  const bool exists = PathExists(path);
  // the document's own file: the writers replace it only once the new content is whole
  if (exists && !replaceOther) return WriteTo(path, databaseForm, unicode);
  const fs::path target = plat::PathFromWide(path);
  const fs::path temporary = plat::TemporaryPathBeside(target);
  bool ok = WriteTo(plat::WideFromPath(temporary), databaseForm, unicode);
  if (ok) ok = exists ? plat::ReplaceFile(temporary, target) : plat::RenameNoReplace(temporary, target);
  if (!ok) {
    std::error_code ec;
    fs::remove(temporary, ec);
    fs::remove(fs::path(temporary.string() + "-journal"), ec);
  }
  return ok;
}

bool COVNDoc::OnSaveDocument(const std::u16string& path, bool replaceOther) {
  std::u16string target = path;
  if (plat::PathFromWide(target).parent_path().empty()) {
    const std::u16string folder = hub_.State().setup.Data().LabelDirectory;
    if (!folder.empty()) target = plat::WideFromPath(plat::PathFromWide(folder) / plat::PathFromWide(target));
  }
  const int unicode = 1;
  const bool own = SameLabelFile(target, labelPath_);
  if (!WriteNew(target, databaseForm_, unicode, replaceOther && !own)) return false;
  label_->SetLabelFileName(target.c_str());
  // the writers named the automatic copy after the file they wrote, perhaps a temporary one
  label_->AutoSave().vSetAutoSaveFileName(target);
  recovered_ = false;
  SetModifiedFlag(false);
  SetLabelFileName(target);
  fileKind_ = DocumentKindOf(target, hub_.State().workspace.SqlEngine());
  if (fileKind_ != kDocTemplate) hub_.AddRecentFile(target);
  if (view_) view_->LabelChanged();
  return true;
}

bool COVNDoc::PromptLabelFileName(int kind, int mode, const std::u16string& path, std::u16string& out) {
  const auto& setup = hub_.State().setup.Data();
  QString ext = "lbld";
  std::u16string folder = hub_.LastLabelFolder();
  if (folder.empty()) folder = FolderPart(path);
  if (folder.empty()) folder = setup.LabelDirectory;
  QString title = QString::fromStdU16String(T(kind == 0 ? engtext::IDSR_FILEOPEN_GROUP : engtext::IDSR_FILESAVE));
  QString initial;
  auto text = [this](int n) { return T(n); };
  QStringList filter = Filter(text, {{engtext::IDS_FILTER_LABELFILE, "*.lbld;*.lblu"}, {engtext::IDS_FILTER_LABELFILEOLD, "*.lbl"}});

  if (!path.empty() && kind == 0) {
    if (!IsFile(path)) return false;
    out = path;
    return true;
  }
  int k = kind;
  if (kind == SaveKind::kSave) {
    if (mode == kDocNew || mode == kDocNewFromTemplate) {
      initial = QString::fromStdU16String(path);
      k = kSaveAsLabel;
    } else if (mode == kDocLabel && !HasCurrentLabelExtension(path)) {
      initial = QFileInfo(QString::fromStdU16String(path)).completeBaseName();
      k = kSaveAsLabel;
    } else if (mode == kDocLabel || mode == kDocTemplate) {
      if (PathExists(path) && IsReadOnly(path))
        return ShowError(T(engtext::IDS_NOTABLETOSAVEFILE) + u"\n\n" + T(engtext::IDS_FILEWRITEPROTECTED));
      out = path;
      return true;
    }
  }
  if (k == 0) {
    if (mode == kDocNewFromTemplate || mode == kDocTemplate) {
      if (setup.TemplateLabelDirectory[0]) folder = setup.TemplateLabelDirectory;
      filter = Filter(text, {{engtext::IDS_FILTER_TEMPLATEFILE, "*.lbtd;*.lbtu"}});
      ext = "lbtd";
    }
  } else if (k == kSaveAsLabel) {
    filter = Filter(text, {{engtext::IDS_FILTER_LABELFILE, "*.lbld"}});
  } else if (k == SaveKind::kSaveAsTemplate) {
    if (setup.TemplateLabelDirectory[0]) folder = setup.TemplateLabelDirectory;
    filter = Filter(text, {{engtext::IDS_FILTER_TEMPLATEFILE, "*.lbtd"}});
    ext = "lbtd";
  } else if (k == kSaveOldForm) {
    filter = Filter(text, {{engtext::IDS_FILTER_LABELFILEOLD, "*.lbl"}});
    ext = "lbl";
  }
  QFileDialog dialog(&hub_.Frame(), title, IsDirectory(folder) ? QString::fromStdU16String(folder) : QString());
  dialog.setObjectName("labelFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(k == 0 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(k == 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilters(filter);
  dialog.setDefaultSuffix(ext);
  if (!initial.isEmpty()) dialog.selectFile(initial);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const std::u16string chosen = dialog.selectedFiles().front().toStdU16String();

  COVNDoc* active = hub_.Active();
  if (active && active->Label() && active->databaseForm_ && active->Label()->GetVersionCount() >= 2 &&
      SameLabelFile(chosen, active->LabelPath()))
    return ShowError(T(engtext::IDS_ERRORDOWNGRADE) + u"\n\n" + chosen);
  if (mode == kDocLabel && k != SaveKind::kSaveAsTemplate) hub_.LastLabelFolder() = FolderPart(chosen);
  if (k == 0) {
    out = chosen;
    return true;
  }
  const char16_t* expected = k == kSaveAsLabel                ? u"lbld"
                             : k == SaveKind::kSaveAsTemplate ? u"lbtd"
                             : k == kSaveOldForm              ? u"lbl"
                                                              : nullptr;
  if (expected && LowerExtension(chosen) != expected) {
    const std::u16string typed = LowerExtension(chosen).empty() ? u"" : u"." + LowerExtension(chosen);
    return ShowError(T(engtext::IDS_BADFILETYPEGIVEN) + u": " + typed + u"\n\n" + T(engtext::IDS_CORRECTFILETYPEMUSTBE) +
                     u": ." + expected);
  }
  if (PathExists(chosen)) {
    if (TaskMessageBox(T(engtext::IDS_FILEALREADYEXISTS) + u"\n\n" + T(engtext::IDS_CLICKOKTOOVERWRITE),
                       T(engtext::IDS_WARNING), kIconWarning, &hub_.Frame(), {}, kButtonsOkCancel) != kResultOk)
      return false;
    if (IsReadOnly(chosen))
      return ShowError(T(engtext::IDS_NOTABLETOSAVEFILE) + u"\n\n" + T(engtext::IDS_FILEWRITEPROTECTED));
    // the file is replaced only once the new one is complete, never deleted first
    replaceConfirmed_ = true;
  }
  if (k == kSaveOldForm &&
      TaskMessageBox(T(engtext::IDS_OLDFILEFORMAT1) + u"\n" + T(engtext::IDS_OLDFILEFORMAT2) + u"\n\n" +
                         T(engtext::IDS_OLDFILEFORMAT3) + u"\n" + T(engtext::IDS_OLDFILEFORMAT4),
                     T(engtext::IDS_WARNING), kIconWarning, &hub_.Frame(), {}, kButtonsOkCancel) != kResultOk)
    return false;
  out = chosen;
  return true;
}

// Only a modified label is written: an unchanged one has nothing to lose, and a copy of it
// would be offered as newer than its file after a crash.
void COVNDoc::AutoSaveTick() {
  if (label_ && modified_ && !autoSaveClosed_) label_->AutoSave().AutoSaveCheck();
}

std::u16string COVNDoc::AutoSaveCopy() const {
  if (!label_) return {};
  const std::u16string& name = label_->AutoSave().FileName();
  return label_->AutoSave().bDoesAutoSaveFileExist(name) ? name : std::u16string();
}

void COVNDoc::CloseAutoSave() {
  autoSaveClosed_ = true;  // the window may tick once more before it goes
  if (label_) label_->AutoSave().vEraseAutoSaveFile();
}

std::intptr_t COVNDoc::GuiHost(int code, tagHOSTBLOCK* block, std::intptr_t user) {
  auto* doc = FromWord<COVNDoc>(user);
  return doc ? doc->OnGuiNotice(code, block) : 0;
}

std::intptr_t COVNDoc::OnGuiNotice(int code, tagHOSTBLOCK* block) {
  if (hub_.printHost)
    if (const std::optional<std::intptr_t> answer = hub_.printHost(*this, code, block)) return *answer;
  const HostWord* w = block ? block->w : nullptr;
  switch (code) {
    case guiif::kSetLabelModified:
      if (!settingModified_ && w && w[0] && label_ && !labelPath_.empty()) {
        // another program moved the label's file (RENAMELABEL): the document follows
        const std::u16string name = label_->GetLabelFileName();
        if (!name.empty() && !SameLabelFile(name, labelPath_)) SetLabelFileName(name);
      }
      if (!settingModified_ && w && modified_ != (w[0] != 0)) {
        modified_ = w[0] != 0;
        UpdateTitle();
      }
      return 0;
    case guiif::kSetFieldProperty:
      if (w && hub_.Panes().setStatusItem) {
        const auto* name = FromWord<const char16_t>(w[1]);
        const auto* value = FromWord<const char16_t>(w[2]);
        hub_.Panes().setStatusItem(static_cast<int>(w[0]), name ? name : u"", value ? value : u"", w[3] != 0);
      }
      return 0;
    case guiif::kUpdateFieldInfoInTreeView:
      if (w && hub_.Panes().updateFieldItem) hub_.Panes().updateFieldItem(FromWord<CField>(w[0]));
      return 0;
    case guiif::kRedrawLabelView:
    case guiif::kFieldsMoved:
    case guiif::kSidesChanged:
      if (view_) view_->LabelChanged();
      return 0;
    case guiif::kUpdateTitle:
      UpdateTitle();
      return 0;
    case guiif::kDisplayErrorMessage: {
      // what the engine refuses or fails at (a label file it will not open, a field that
      // cannot print): the user reads it, unless a client drives the label
      const auto* text = w ? FromWord<const char16_t>(w[0]) : nullptr;
      if (!text || !*text || remoteOpen_ || (openedForClient_ && !editedForClient_)) return 0;
      if (heldMessages_)
        heldMessages_->push_back(text);
      else
        ShowError(text);
      return 0;
    }
    case guiif::kSaveLabel: {
      const auto* path = w ? FromWord<const char16_t>(w[1]) : nullptr;
      return RunSaveRequest(*this, w ? static_cast<int>(w[0]) : 0, path ? path : u"");
    }
    case guiif::kViewportOriginX:
    case guiif::kViewportOriginY:
      return view_ ? view_->Margin() : 0;
    case guiif::kCloseLabel:
      // another program closes its label: once the engine's call has returned, and
      // without a question; meanwhile the document no longer counts as showing its file
      closeRequested_ = true;
      QTimer::singleShot(0, &hub_, [hub = &hub_, self = this] {
        for (COVNDoc* d : hub->Documents())
          if (d == self) {
            hub->SetClosingOnRequest(true);
            hub->CloseDocument(self, true);
            hub->SetClosingOnRequest(false);
          }
      });
      return 1;
    case guiif::kEditLabel:
      // a client hands the label to the user: its window comes to the front
      editedForClient_ = true;
      if (QMdiSubWindow* window = hub_.WindowOf(this)) hub_.Frame().MdiArea()->setActiveSubWindow(window);
      hub_.Frame().show();
      hub_.Frame().raise();
      return 1;
    case guiif::kAskSmallAngle: {
      // the label holds the angle the question shows and takes back
      if (!label_ || !hub_.askSmallAngle) return 0;
      int degrees = label_->SmallRotationAngle();
      if (!hub_.askSmallAngle(degrees)) return 0;
      label_->SetSmallRotationAngle(std::clamp(degrees, 0, 359));
      return 1;
    }
    case guiif::kPrintDialog:
      return 1;  // stand-in until the print dialog comes: print as the label stands
    case guiif::kShowVariablePrintScreen:
      return 1;
    case guiif::kSelectPrinterForLabel:
    case guiif::kConfirmPrinterForLabel:
    case guiif::kChoosePrinter:
      return AnswerPrinterQuestion(code, w);
    case guiif::kGetMultiDatasetData:
      return w && label_ ? AnswerRecordChoice(*label_, int(w[0]), int(w[1]), reinterpret_cast<int*>(w[2]),
                                              reinterpret_cast<plat::HGLOBAL*>(w[3]))
                         : 2;
    default:
      return 0;
  }
}

std::intptr_t COVNDoc::AnswerPrinterQuestion(int code, const HostWord* w) {
  // no one to ask (a remote start, a client's open): the label does not open
  const bool unattended = remoteOpen_ || (openedForClient_ && !editedForClient_);
  if (unattended || !label_) return code == guiif::kSelectPrinterForLabel ? -1 : 0;
  PrinterQuestionHost host{[this](int n) { return T(n); }, &hub_.Frame(), hub_.State().printerConfiguration};
  clsPrinters* printers = PrintersOf(hub_.State().workspace);
  switch (code) {
    case guiif::kSelectPrinterForLabel: {
      // a set-up printer only (the store gives none for -1 or an empty slot)
      const clsPrinterConfig* candidate = printers && w ? printers->GetPrinterByIndex(static_cast<int>(w[0])) : nullptr;
      const int choice = AskPrinterForLabel(host, label_->FilePrinterConfig(), candidate);
      if (choice < 0) openStopped_ = true;
      return choice;
    }
    case guiif::kConfirmPrinterForLabel: {
      const auto* message = w ? FromWord<const char16_t>(w[1]) : nullptr;
      const auto* description = w ? FromWord<const char16_t>(w[2]) : nullptr;
      if (ConfirmPrinterForLabel(host, message ? message : u"", description ? description : u"")) return 1;
      openStopped_ = true;
      return 0;
    }
    default: {
      std::u16string reason;
      switch (AskUnservedLabel(host, *label_, reason)) {
        case UnservedAnswer::kServed:
          return 1;
        case UnservedAnswer::kStillUnserved:
          if (heldMessages_) heldMessages_->push_back(reason);
          return 0;
        case UnservedAnswer::kStopped:
          openStopped_ = true;
          return 0;
      }
      return 0;
    }
  }
}

int COVNDoc::AnswerRecordChoice(CLabel& label, int quantity, int source, int* pairs, plat::HGLOBAL* block) {
  // the records to print, each with its number of labels, as pairs of 32-bit words; 2 when
  // the choice was cancelled or no one chooses
  std::vector<std::pair<int, int>> chosen;
  if (!pairs || !block || !hub_.chooseRecords || !hub_.chooseRecords(label, quantity, source, chosen)) return 2;
  *pairs = 0;
  *block = plat::GlobalAlloc(plat::GHND, std::max<std::size_t>(1, chosen.size()) * 8);
  auto* words = static_cast<std::int32_t*>(plat::GlobalLock(*block));
  if (!words) return 2;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    words[2 * i] = chosen[i].first;
    words[2 * i + 1] = chosen[i].second;
  }
  plat::GlobalUnlock(*block);
  *pairs = int(chosen.size());
  return 1;
}

}  // namespace designer
