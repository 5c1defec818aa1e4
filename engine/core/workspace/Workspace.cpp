#include "engine/core/workspace/Workspace.h"

#include <filesystem>
#include <system_error>

#include "engine/core/setup/SetupBlock.h"
#include "engine/core/util/OvnUtil.h"
#include "platform/gdi/Gdi.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace {

std::u16string Limited(const char16_t* text, std::size_t chars) {
  std::u16string s = text ? text : u"";
  if (s.size() > chars) s.resize(chars);
  return s;
}

// UTF-8 of the text cut at a character boundary so that it fits `bytes` with the terminator.
void CopyUtf8(char* buffer, int bytes, const std::u16string& text) {
  if (!buffer || bytes <= 0) return;
  std::string utf8 = plat::Utf16ToUtf8(text);
  std::size_t n = std::min<std::size_t>(utf8.size(), static_cast<std::size_t>(bytes - 1));
  while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  utf8.copy(buffer, n);
  buffer[n] = 0;
}

}  // namespace

CWorkspace::CWorkspace() : labelTools_(this, nullptr), log_(nullptr, u"") {}

CWorkspace::~CWorkspace() {
  // The stores and the catalogue go before the SQLite engine that they use.
  printers_.reset();
  passwords_.reset();
  labelConfig_.reset();
  printerCatalog_.SQL3_CloseDatabase();
  fonts_.FreeBuffers();
  jpg_.jpgExit();
  language_.Cleanup();
}

int CWorkspace::WS_Init(void* moduleInstance, tagINIFILE_SETUPDATA* setup, CAppIf* host) {
  moduleInstance_ = moduleInstance;
  setup_ = setup;
  host_ = host;
  labelTools_.SetSetupBlock(setup);
  log_.SetSetupBlock(setup);
  return 1;
}

void CWorkspace::WS_SetIniFilePath(const char16_t* p) { iniFilePath_ = Limited(p, kPathChars - 1); }
void CWorkspace::WS_GetIniFilePath(char16_t* b, int s) const { ovn::CopyStringW(b, iniFilePath_.c_str(), s); }
void CWorkspace::WS_SetProgramLoadPath(const char16_t* p) { programLoadPath_ = Limited(p, kPathChars - 1); }
void CWorkspace::WS_GetProgramLoadPath(char16_t* b, int s) const { ovn::CopyStringW(b, programLoadPath_.c_str(), s); }
void CWorkspace::WS_SetDllPath(const char16_t* p) { dllPath_ = Limited(p, kPathChars - 1); }
void CWorkspace::WS_GetDllPath(char16_t* b, int s) const { ovn::CopyStringW(b, dllPath_.c_str(), s); }
void CWorkspace::SetMainDataDir(const char16_t* f) {
  mainDataDir_ = Limited(f, kPathChars - 1);
  log_.SetDataFolder(mainDataDir_);
}

void CWorkspace::SetMissingFieldName(const std::u16string& name) {
  std::lock_guard lock(missingFieldLock_);
  missingField_ = name;
}

std::u16string CWorkspace::MissingFieldName() const {
  std::lock_guard lock(missingFieldLock_);
  return missingField_;
}

HBITMAP CWorkspace::SharedBitmapHandle(int which) const {
  return which >= 0 && which < kSharedBitmaps ? sharedBitmaps_[which].get() : nullptr;
}

void CWorkspace::SetSharedBitmap(int which, HBITMAP bitmap) {
  if (which < 0 || which >= kSharedBitmaps) return;
  sharedBitmaps_[which].reset(bitmap);
}

void CWorkspace::SetDefaultFixedFont(HFONT font) {
  fixedFont_.reset(font);
}

int CWorkspace::SqliteLabelFilesOn() const {
  constexpr std::int32_t kConfigurationCode = 7956;
  return sqliteLabelFiles || (setup_ && setup_->Config == kConfigurationCode) ? 1 : 0;
}

const char16_t* CWorkspace::DefaultLabelFileKey() { return u"Qx7tRw2nBv"; }

const char16_t* CWorkspace::DefaultPasswordCodingKey() {
  return u"x7#qm2!vc9b4n8@zk1j5h6g&3pw0e7r9t4y1u8i5o2a6s3d0f7l9k2m4n6b8";
}

void CWorkspace::ApplyRootSettings(const std::u16string& rootIniFile) {
  passwordCodingKey = PasswordCodingKeyFromRootFile(rootIniFile);
  labelFileKey = plat::ini::GetW(rootIniFile, u"Orvane", u"LabelFileKey");
  if (labelFileKey.empty()) labelFileKey = DefaultLabelFileKey();
  const std::u16string sqliteFiles = plat::ini::GetW(rootIniFile, u"Orvane", u"SQLiteLabelFiles");
  sqliteLabelFiles = 0;
  for (char16_t c : sqliteFiles)
    if (c >= u'1' && c <= u'9') sqliteLabelFiles = 1;
    else if (c != u'0' && c != u' ') break;
  sqlEngine_.SetBusyTimeout(CSql3Engine::BusyTimeoutFromRootFile(rootIniFile));
  remotePrinterCommands = plat::ini::GetW(rootIniFile, u"Orvane", u"AllowRemotePrinterCommands") == u"1" ? 1 : 0;
}

std::u16string CWorkspace::PasswordCodingKeyFromRootFile(const std::u16string& rootIniFile) {
  std::u16string key = plat::ini::GetW(rootIniFile, u"Orvane", u"PasswordCodingKey");
  return key.empty() ? std::u16string(DefaultPasswordCodingKey()) : key;
}

void CWorkspace::SetStores(std::unique_ptr<IPrinterStore> printers, std::unique_ptr<IPasswordStore> passwords) {
  printers_ = std::move(printers);
  passwords_ = std::move(passwords);
}

void CWorkspace::SetLabelConfig(std::unique_ptr<CLabelConfig> store) { labelConfig_ = std::move(store); }

int CWorkspace::EnumConfigData(char* buffer, int size, int* index) const {
  if (buffer && size > 0) buffer[0] = 0;
  if (!index || *index >= 100) return 0;
  std::u16string port, driver, params;
  PrinterSlotTexts slot;
  if (*index >= 0 && printers_ && printers_->GetSlotTexts(*index, slot)) {
    port = slot.port.substr(0, kPathChars - 1);
    driver = slot.driverName.substr(0, kPathChars - 1);
    params = slot.driverParameters.substr(0, kPathChars - 1);
  }
  CopyUtf8(buffer, std::min(size, 1000), u"[" + port + u"][" + driver + u"][" + params + u"]");
  ++*index;
  return 1;
}

int CWorkspace::ExEnumConfigData(char* buffer, int size, int* index) const {
  if (buffer && size > 0) buffer[0] = 0;
  if (!index || *index >= 100) return 0;
  std::u16string port, driver, params, description;
  PrinterSlotTexts slot;
  if (*index >= 0 && printers_ && printers_->GetSlotTexts(*index, slot)) {
    port = slot.port.substr(0, kPathChars - 1);
    driver = slot.driverName.substr(0, kPathChars - 1);
    params = slot.driverParameters.substr(0, kPathChars - 1);
    description = slot.description.substr(0, kPathChars - 1);
  }
  CopyUtf8(buffer, std::min(size, 2000), u"[" + port + u"][" + driver + u"][" + params + u"][" + description + u"]");
  ++*index;
  return 1;
}

int CWorkspace::CalcPrinterIndexFromDriverName(int first, const char16_t* driverName) const {
  if (!printers_ || !driverName) return -1;
  std::u16string wanted = Limited(driverName, 299);
  PrinterSlotTexts slot;
  for (int i = 0; i < IPrinterStore::kSlots; ++i) {
    if (printers_->GetSlotTexts(i, slot) && i >= first &&
        ovn::CompareNoCase(slot.driverName.substr(0, 299), wanted) == 0)
      return i;
  }
  return -1;
}

void CWorkspace::GetGraphicFileDirectory(char16_t* buffer, int size) const {
  const char16_t* folder = programLoadPath_.c_str();
  if (!graphicsFolder.empty()) {
    folder = graphicsFolder.c_str();
  } else if (setup_ && setup_->GraphicDirectory[0]) {
    folder = setup_->GraphicDirectory;
  }
  ovn::CopyStringW(buffer, folder, size);
}

void CWorkspace::FileAddBitmapExt(std::u16string& name) const {
  char16_t folder[kPathChars];
  GetGraphicFileDirectory(folder, kPathChars);
  std::u16string full = name;
  ovn::MakeFullPath(full, folder);
  if (ovn::FindExtensionDot(ovn::GetFileNamePart(name)) >= 0) return;
  for (const char16_t* ext : {u".bmp", u".jpg", u".pcx"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(plat::Utf16ToUtf8(full + ext)), ec)) {
      name += ext;
      return;
    }
  }
}

int CWorkspace::V6_CharSetToCodePage(std::uint8_t charSet) {
  static constexpr struct {
    int charSet, codePage;
  } kTable[] = {{0, 1252},  {204, 1251}, {238, 1250}, {161, 1253}, {162, 1254}, {186, 1257}, {177, 1255}, {178, 1256},
                {128, 932}, {129, 949},  {134, 936},  {136, 950},  {222, 874},  {130, 1361}, {163, 1258}};
  for (const auto& e : kTable) {
    if (e.charSet == charSet) return e.codePage;
  }
  return -1;
}

void CWorkspace::RemoveDriverFiletypeFromString(std::u16string& text) {
  std::size_t at = ovn::ToLower(text).find(u".d32");
  if (at != std::u16string::npos) text.resize(at);
}
