// Requests on label files: open, create, delete, rename, list and save them, the label's
// driver and settings, and fields as property text. Every file name from outside goes
// through the interface's one containment check of the label folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "platform/file/Paths.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/model/LabelRecords.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace remotereq {

namespace {

using Got = CommandArgs::Got;

constexpr std::size_t kPathBytes = 260;
constexpr std::size_t kLabelFilesNameBytes = 1040;  // a file or driver name in UTF-8, 260 characters at most
constexpr std::size_t kListBlockBytes = 2097152;
constexpr std::size_t kListNameBytes = 519;
constexpr int kPropertyDriver = 1;

int Refused(CommandCall& c, const char* word, const char* why, const char* reply = "0") {
  plat::Trace("remote", std::string(word) + " refused: " + why);
  Reply(c, reply);
  return 1;
}

clsPrinters* Printers(CommandCall& c) {
  CWorkspace* ws = c.ep.Workspace();
  return ws ? PrintersOf(*ws) : nullptr;
}

// A driver name from outside names an installed driver only when a printer configuration
// uses it.
clsPrinterConfig* ConfigForDriver(CommandCall& c, const std::u16string& driver) {
  clsPrinters* printers = Printers(c);
  if (!printers || driver.empty()) return nullptr;
  clsPrinterConfig* config = printers->GetFirstPrinterForDriver(driver, 0);
  return config && config->IsValid() && config->HasValidName() ? config : nullptr;
}

int LoadLabel(CommandCall& c, int mode, const char* word) {
  std::string path;
  if (c.args.Rest(path, kPathBytes) != Got::kValue) return Refused(c, word, "no file name or a name too long");
  if (CWorkspace* ws = c.ep.Workspace()) ws->externalProgram = 1;
  auto file = c.ep.LabelFileInside(plat::Utf16ToUtf8(Widen(path)));
  if (!file) return Refused(c, word, "file outside the label folder");
  IRemoteLabelServices* services = c.ep.LabelServices();
  const int opened = services ? services->LoadLabel(*file, mode) : 0;
  Reply(c, opened ? "1" : "0");
  return 1;
}

// Takes a write lease on an open file: granted only while no other process has it open.
bool NobodyElseHasItOpen(int fd) {
#ifdef F_SETLEASE
  if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
    fcntl(fd, F_SETLEASE, F_UNLCK);
    return true;
  }
  // a file system without leases cannot tell; only a refusal because of other openers counts
  return errno != EAGAIN && errno != EBUSY;
#else
  (void)fd;
  return true;
#endif
}

}  // namespace

int Label(CommandCall& c) { return LoadLabel(c, 0, "LABEL"); }
int LabelF(CommandCall& c) { return LoadLabel(c, 1, "LABELF"); }

int CreateLabel(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> name = Word(c.args, kLabelFilesNameBytes);
  std::optional<int> overwrite = Number(c.args);
  std::optional<std::string> driverText = Token(c.args, kLabelFilesNameBytes);
  std::optional<int> configuration = Number(c.args);
  int geometry[8] = {};
  for (int& g : geometry) g = Number(c.args).value_or(0);
  if (!name || name->empty()) return Refused(c, "CREATELABEL", "no file name");
  auto file = c.ep.LabelFormInside(*name);
  if (!file) return Refused(c, "CREATELABEL", "no label file of the label folder");
  std::error_code ec;
  if (std::filesystem::exists(*file, ec) && overwrite.value_or(0) == 0) {
    Reply(c, "2");
    return 1;
  }
  const std::u16string driver = plat::Utf8ToUtf16(driverText.value_or(""));
  int index = configuration.value_or(-1);
  clsPrinters* printers = Printers(c);
  tagBASIC_LABEL_DATA basic{};
  basic.valid = 1;
  ovn::CopyStringW(basic.labelFileName, plat::WideFromPath(*file).c_str(), kLabelFileNameChars);
  basic.printerNumber = -1;
  if (index >= 0 && index <= 99 && printers)
    if (clsPrinterConfig* config = printers->GetPrinterByIndex(index); config && config->HasValidName())
      ovn::CopyStringW(basic.driverName, config->DriverName().c_str(), kLabelFileNameChars);
  basic.width = geometry[0];
  basic.height = geometry[1];
  basic.columns = geometry[2];
  basic.rows = geometry[3];
  basic.horPitch = geometry[4];
  basic.verPitch = geometry[5];
  basic.leftMargin = geometry[6];
  basic.topMargin = geometry[7];
  if (index < 0 || index > 99) index = 0;
  // the driver: a given name only when it is installed, else the configuration's
  std::u16string useDriver;
  if (!driver.empty()) {
    if (!ConfigForDriver(c, driver)) return Refused(c, "CREATELABEL", "driver not installed");
    useDriver = driver;
  } else {
    clsPrinterConfig* config = printers ? printers->GetPrinterByIndex(index) : nullptr;
    if (!config || !config->HasValidName()) return Refused(c, "CREATELABEL", "no printer configuration");
    useDriver = config->DriverName();
  }
  CAppIf* app = c.ep.AppIf();
  if (!app) return Refused(c, "CREATELABEL", "no application interface");
  c.ep.CloseMyLabel(0);
  CLabel* label = dynamic_cast<CLabel*>(app->CreateNewLabel(&basic));
  if (!label) return Refused(c, "CREATELABEL", "no label made");
  c.ep.AdoptLabel(label);
  c.ep.ConnectToActiveLabel();
  tagLABEL_DATA& data = label->Data();
  data.remote.xOffset = data.remote.yOffset = 0;
  tagHOSTBLOCK block{};
  block.w[0] = ToWord(&data.rec);
  app->Send(appif::kLabelFormat, &block);
  CWorkspace* ws = c.ep.Workspace();
  const int slot = ws ? ws->CalcPrinterIndexFromDriverName(index, useDriver.c_str()) : -1;
  if (slot >= 0) {
    data.rec.printerNumber = std::uint8_t(slot);
    data.printerIndex = std::int16_t(slot);
  }
  ovn::CopyStringW(data.rec.printerName, useDriver.c_str(), kPrinterNameChars);
  data.noPrinter = 0;
  // the printer is bound now, as an open binds it: what its driver decides for the fields
  // added next is what it decides for the same label read from its file
  if (slot >= 0 && printers)
    if (clsPrinterConfig* config = printers->GetPrinterByIndex(slot); config && config->IsValid()) {
      label->LoadPrinterDriverIfNeeded(nullptr, config->DriverName().c_str(), config->DriverParameters().c_str(),
                                       nullptr, 1);
      label->SetPrinterParametersEx(data.rec);
      data.codePage = label->Printer().CodePage();
    }
  label->NewLabelSizeExEx(1, 1, 0);
  RefreshLabelView(c, *label);
  if (ws) ws->createdLabel = 1;
  Reply(c, "1");
  return 1;
}

int DeleteLabel(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> name = Word(c.args, kLabelFilesNameBytes);
  if (!name) return Refused(c, "DELETELABEL", "name too long");
  auto file = c.ep.LabelFormInside(*name);
  if (!file) return Refused(c, "DELETELABEL", "no label file of the label folder");
  // The checked folder is held open and the file is opened and removed relative to it, so
  // nothing swapped in after the check is deleted instead.
  const std::string folder = file->parent_path().string(), leaf = file->filename().string();
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Refused(c, "DELETELABEL", "folder not readable");
  auto again = c.ep.LabelFormInside(*name);
  struct stat held {}, now {};
  bool ok = again && *again == *file && fstat(dir, &held) == 0 && stat(folder.c_str(), &now) == 0 &&
            held.st_dev == now.st_dev && held.st_ino == now.st_ino;
  int fd = ok ? openat(dir, leaf.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC) : -1;
  ok = fd >= 0;
  struct stat st {};
  if (ok) ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && NobodyElseHasItOpen(fd);
  if (fd >= 0) close(fd);
  if (ok) ok = unlinkat(dir, leaf.c_str(), 0) == 0;
  close(dir);
  Reply(c, ok ? "1" : "0");
  return 1;
}

int RenameLabel(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> oldName = Word(c.args, kLabelFilesNameBytes), newName = Word(c.args, kLabelFilesNameBytes);
  if (!oldName || !newName || oldName->empty() || newName->empty())
    return Refused(c, "RENAMELABEL", "names missing or too long");
  if (!c.label) return Refused(c, "RENAMELABEL", "no label");
  const std::u16string oldWide = plat::Utf8ToUtf16(*oldName), newWide = plat::Utf8ToUtf16(*newName);
  if (ovn::CompareNoCase(oldWide, newWide) == 0) return Refused(c, "RENAMELABEL", "the same name");
  if (ovn::CompareNoCase(oldWide, ovn::AfterLastSeparator(c.label->GetLabelFileName())) != 0)
    return Refused(c, "RENAMELABEL", "not the current label's file");
  // Both names are checked and the file moved first; the label takes the new name only
  // when the move succeeded, and an existing file is never replaced.
  auto from = c.ep.LabelFormInside(plat::Utf16ToUtf8(c.label->GetLabelFileName()));
  auto to = c.ep.LabelFormInside(*newName);
  if (!from || !to) return Refused(c, "RENAMELABEL", "no label file of the label folder");
  if (!plat::RenameNoReplace(*from, *to)) return Refused(c, "RENAMELABEL", "the file could not be moved");
  c.label->SetLabelFileName(plat::WideFromPath(*to).c_str());
  c.label->SetLabelModified(1);
  if (CGuiIf* gui = c.label->GetGuiIf()) gui->SetLabelModified(1);
  const int readable = access(to->c_str(), R_OK) == 0;
  Reply(c, readable ? "1" : "0");
  return 1;
}

int SetLabelProp(CommandCall& c) {
  Reply(c, "0");
  std::optional<int> property = Number(c.args);
  std::optional<std::string> value = Token(c.args, kLabelFilesNameBytes);
  if (!property || !value) return 1;
  if (!c.label) return 1;
  tagLABEL_DATA& d = c.label->Data();
  tagLABEL_NEW& rec = d.rec;
  tagLABEL_EXTRAINFO& extra = d.extra;
  if (*property == kPropertyDriver) {
    const std::u16string driver = Widen(*value);
    clsPrinterConfig* config = ConfigForDriver(c, driver);
    clsPrinters* printers = Printers(c);
    const int slot = printers ? printers->GetFirstPrinterIndexForDriver(driver) : -1;
    if (!config || slot < 0 || slot > 99) return 1;
    ovn::CopyStringW(rec.printerName, driver.c_str(), kPrinterNameChars);
    rec.printerNumber = std::uint8_t(slot);
    d.printerIndex = std::int16_t(slot);
    c.label->NewLabelSizeExEx(1, 1, 0);
    Reply(c, "1");
    return 1;
  }
  CommandArgs inner(value->c_str());
  std::optional<int> parsed = Number(inner);
  if (!parsed) return 1;
  const int v = *parsed;
  auto bit = [&](std::uint32_t mask) { rec.flags = v ? (rec.flags | mask) : (rec.flags & ~mask); };
  switch (*property) {
    case 3: rec.width = std::uint16_t(v); break;
    case 4: rec.height = std::uint16_t(v); break;
    case 5: rec.columns = std::uint8_t(v); break;
    case 6: rec.rows = std::uint8_t(v); break;
    case 7: rec.horPitch = std::uint16_t(v); break;
    case 8: rec.verPitch = std::uint16_t(v); break;
    case 9: rec.leftMargin = std::int16_t(v); break;
    case 10: rec.topMargin = std::int16_t(v); break;
    case 20: rec.noEmptyLabels = std::uint8_t(v); break;
    case 21: rec.speed = std::uint16_t(v & 0xFF); break;
    case 22: rec.density = std::uint16_t(v & 0xFF); break;
    case 23: bit(kLabelContinuous); break;
    case 25: extra.flipLabel = std::uint8_t(v); break;
    case 26: extra.mediaType = std::uint8_t(v); break;
    case 27: case 40: case 47: case 48: extra.gap = std::uint16_t(v); break;
    case 28: case 46: case 49: case 52: case 53: extra.gapOffset = std::uint16_t(v); break;
    case 29: extra.printMode = std::uint8_t(v); break;
    case 30: extra.foilSaver = std::uint8_t(v); break;
    case 41: case 50: case 51: extra.headPressure = std::uint8_t(v); break;
    case 42: extra.printerSetting16 = std::uint16_t(v); break;
    case 43: extra.doubleCut = std::uint8_t(v); break;
    case 94: extra.tubeDiameter = std::uint8_t(v); break;
    case 95: extra.tubeLength = std::uint8_t(v); break;
    case 96: extra.tubeLabelPosition = std::uint8_t(v); break;
    case 103: d.remote.xOffset = v; break;
    case 104: d.remote.yOffset = v; break;
    case 105: bit(kLabelIgnoreTime); break;
    case 106: bit(kLabelDoubleSided); break;
    case 107: bit(kLabelViewFront); break;
    case 108: bit(kLabelViewBack); break;
    case 109: bit(kLabelPasswordProtected); break;
    default: return 1;
  }
  Reply(c, "1");
  return 1;
}

int GetLabelFiles(CommandCall& c) {
  const std::filesystem::path folder = c.ep.LabelFolder();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (folder.empty() || ec) return 0;
  CWorkspace* ws = c.ep.Workspace();
  const bool sqlite = ws && ws->SqliteLabelFilesOn();
  std::vector<std::string> names;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::u16string wide = plat::WideFromPath(it->path().filename());
    const std::u16string ext = ovn::ToLower(wide.substr(std::min(wide.size(), wide.find_last_of(u'.'))));
    if (ext != u".lblu" && !(sqlite && ext == u".lbld")) continue;
    std::string narrow = Narrow(wide);
    if (narrow.size() > kListNameBytes) continue;
    names.push_back(std::move(narrow));
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& n : names) {
    if (list.size() + n.size() + 1 >= kListBlockBytes - 1) break;
    list += n;
    list += '\0';
  }
  list += '\0';
  return HandOut(c, list) ? 1 : 0;
}

int GetLabelDir(CommandCall& c) {
  Reply(c, plat::Utf16ToUtf8(plat::WideFromPath(c.ep.LabelFolder())));
  return 1;
}

int GetDriverAndIndex(CommandCall& c) {
  std::optional<std::string> name = Word(c.args, kLabelFilesNameBytes);
  char driver[16] = {};
  std::uint8_t index = 0;
  int ok = 0;
  if (name)
    if (auto file = c.ep.LabelFileInside(*name))
      ok = CFileIO::GetDriverNameAndConfigIndexFromLabelFile(plat::WideFromPath(*file).c_str(), driver, &index);
  driver[sizeof driver - 1] = 0;
  Reply(c, std::string(ok ? "1" : "0") + driver + " " + std::to_string(ok ? index : 0));
  return 1;
}

int GetLabelName(CommandCall& c) {
  Reply(c, c.label ? Narrow(ovn::AfterLastSeparator(c.label->GetLabelFileName())) : std::string());
  return 1;
}

int SaveLabelWait(CommandCall& c) {
  const std::string flagWord = Token(c.args, kLabelFilesNameBytes).value_or("");
  CommandArgs inner(flagWord.c_str());
  const int flag = Number(inner).value_or(0);
  std::string name;
  if (c.args.Rest(name, kPathBytes) == Got::kTooLong) return Refused(c, "SAVELABELWAIT", "file name too long");
  Reply(c, "1");
  if (!c.label) return 1;
  std::filesystem::path file;
  if (!name.empty()) {
    auto inside = c.ep.LabelFormInside(plat::Utf16ToUtf8(Widen(name)));
    if (!inside) return Refused(c, "SAVELABELWAIT", "no label file of the label folder");
    file = *inside;
  }
  // a save that did not write the file is not answered as done, and says why when the
  // label knows
  c.label->SetSaveRefusal({});
  if (IRemoteLabelServices* services = c.ep.LabelServices(); services && !services->SaveLabel(*c.label, flag != 0, file)) {
    const std::u16string& why = c.label->SaveRefusal();
    Reply(c, why.empty() ? std::string("0") : "0 " + plat::Utf16ToUtf8(why));
  }
  return 1;
}

int StringSetFieldProps(CommandCall& c) {
  std::string text;
  c.args.Rest(text, std::string::npos);
  if (!c.label) {
    Reply(c, "0");
    return 1;
  }
  c.label->StringToLabelFields(text.c_str());
  const std::u16string& why = c.label->FieldTextRefusal();
  Reply(c, why.empty() ? std::string("1") : "0 " + plat::Utf16ToUtf8(why));
  return 1;
}

}  // namespace remotereq
