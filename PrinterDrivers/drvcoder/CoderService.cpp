// The coder's service (sub-code 161): the port chosen when the driver's printers use several,
// jobs refused while the service sheet is open, and the sheet from the dialogs module, which
// reaches the coder only through the link made here.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/drvcoder/CoderServiceLink.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/ini/Profile.h"

namespace {

constexpr const char* kServiceDialogs = "CoderDialogs.so";
constexpr const char* kServiceDocument = "CoderService";
constexpr const char* kServiceDriver = "DrvCoder";
constexpr const char* kGermanTexts = "DEM";

class SessionServiceLink : public CoderServiceLink {
 public:
  explicit SessionServiceLink(CoderState& z) : z_(z) {}
  bool Open() override {
    if (z_.port.open) return true;
    if (!z_.port.Open(z_.portName, kServiceDocument)) return false;
    z_.link.NewJob();
    return true;
  }
  void Close() override { z_.port.Close(); }
  bool StartSession() override { return CoderStartPrinterSession(z_, kCoderReplyStart); }
  bool Query(std::string_view query, int type) override { return CoderQueryReply(z_, query, type); }
  bool SendSetting(std::string_view command) override {
    if (!CoderAcquireLine(z_)) return false;
    const bool sent = CoderSendQuery(z_, command);
    CoderReleaseLine(z_);
    return sent;
  }
  bool QueryFixed(std::string_view query, std::size_t count, std::string* reply) override {
    if (!CoderAcquireLine(z_)) return false;
    const bool read = CoderSendQuery(z_, query) && z_.link.ReadFixedReply(reply, count);
    CoderReleaseLine(z_);
    return read;
  }
  const CoderReplyValues& Replies() const override { return z_.replies; }
  const CoderSettings& Settings() const override { return z_.settings; }
  bool LongForm() const override { return z_.longConfigReply || z_.replies.longForm; }
  std::string& PortName() override { return z_.portName; }
  std::filesystem::path ModuleFolder() const override { return DriverModuleFile().parent_path(); }

 private:
  CoderState& z_;
};

// German texts when the engine speaks German ("DE" in either case), else when label.ini
// beside the driver names the German language file.
bool GermanTexts(CoderState& z) {
  if (HasDriverHostCallback(z.session)) {
    const auto letters = std::uint32_t(CallDriverHostCallback(SRV_FormatValues, 0, z.session));
    if (std::toupper(int(letters & 0xFF)) == 'D' && std::toupper(int((letters >> 8) & 0xFF)) == 'E') return true;
  }
  std::string dll = plat::ini::Get(CoderFolderFile("label.ini").string(), "Language", "CountryDLL");
  for (char& c : dll) c = char(std::toupper(static_cast<unsigned char>(c)));
  return dll == "DEM.LNG";
}

}  // namespace

PrnWord CoderServiceEntry(PRNIO_SESSION* s, PrnWord owner) {
  CoderState& z = State(s);
  if (!DriverHasScreen()) return 0;
  std::vector<std::string> ports;
  if (CoderCountConfiguredPorts(z, {kServiceDriver}, &ports) >= 2) {
    using Select = int (*)(void*, const std::vector<std::string>*, std::string*);
    const auto select = reinterpret_cast<Select>(DriverDialogsEntry(kServiceDialogs, "CoderDialogs_SelectPort"));
    std::string chosen = z.servicePort;
    if (!select || select(FromPrnWord<void>(owner), &ports, &chosen) != 1) return 0;
    z.servicePort = chosen;
    z.portName = chosen;
  }
  for (char& c : z.portName) c = char(std::toupper(static_cast<unsigned char>(c)));
  const bool german = GermanTexts(z);
  using Sheet = void (*)(void*, CoderServiceLink*, const char*);
  const auto sheet = reinterpret_cast<Sheet>(DriverDialogsEntry(kServiceDialogs, "CoderDialogs_ServiceSheet"));
  if (!sheet) return 0;
  SessionServiceLink link(z);
  z.serviceMode = z.serviceSession = true;  // jobs are refused meanwhile
  sheet(FromPrnWord<void>(owner), &link, german ? kGermanTexts : "");
  z.serviceMode = z.serviceSession = false;
  z.replies.ForgetPassword();
  CoderCloseJobPort(z);
  return 1;
}
