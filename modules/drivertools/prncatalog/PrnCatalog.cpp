// The entry points of PrnCatalog.
#include "modules/drivertools/prncatalog/PrnCatalog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/text/WideStrings.h"
#include "modules/drivertools/prncatalog/CatalogApp.h"
#include "platform/memory/SessionHandles.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Module.h"

namespace {

constexpr const char* kModule = "PrnCatalog";
constexpr std::uint32_t kCheckWord = 0x5A5A5A5A;

plat::SessionHandles<CPrnCatalogApp, kCheckWord>& Sessions() {
  static plat::SessionHandles<CPrnCatalogApp, kCheckWord> sessions;
  return sessions;
}

void CopyCut(const std::u16string& text, char16_t* buffer, std::int32_t size) {
  if (!buffer || size < 1) return;
  const std::size_t n = std::min(text.size(), std::size_t(size - 1));
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
}

// The driver's file name in lower case, as catalogue readers compare it, without folder
// and without anything from its first "." on. (The store keeps the case: module file names
// are case-sensitive here.)
std::u16string BareDriverName(const std::u16string& name) {
  const std::size_t slash = name.find_last_of(u"/\\");
  const std::u16string bare = name.substr(slash == std::u16string::npos ? 0 : slash + 1);
  return ovn::ToLower(bare.substr(0, bare.find(u'.')));
}

}  // namespace

void* OpenCatalogSessionIn(const std::filesystem::path& moduleFolder) {
  auto app = std::make_unique<CPrnCatalogApp>(moduleFolder);
  if (!app->Open()) return nullptr;
  void* h = Sessions().Open(app.get());
  if (h) app.release();
  return h;
}

OVN_EXPORT PRNCATALOG_HANDLE PrnCatalog_OpenSession() {
  return plat::GuardEntry(kModule, "PrnCatalog_OpenSession", PRNCATALOG_HANDLE(nullptr), [] {
    const std::filesystem::path self = plat::ModuleFileContaining(reinterpret_cast<const void*>(&PrnCatalog_OpenSession));
    return self.empty() ? nullptr : OpenCatalogSessionIn(self.parent_path());
  });
}

OVN_EXPORT int PrnCatalog_CloseSession(PRNCATALOG_HANDLE session) {
  return plat::GuardEntry(kModule, "PrnCatalog_CloseSession", 0, [&] {
    std::unique_ptr<CPrnCatalogApp> app(Sessions().Close(session));
    return app ? 1 : 0;
  });
}

OVN_EXPORT int PrnCatalog_GetSinglePrinterConfig(PRNCATALOG_HANDLE session, std::int32_t index, std::uint32_t,
                                                 char16_t* manufacturerId, std::int32_t manufacturerIdSize,
                                                 char16_t* producerName, std::int32_t producerNameSize,
                                                 char16_t* modelNickName, std::int32_t modelNickNameSize,
                                                 char16_t* driverName, std::int32_t driverNameSize,
                                                 std::uint8_t* portType, char16_t* model, std::int32_t modelSize,
                                                 char16_t* driverParameters, std::int32_t driverParametersSize,
                                                 char16_t* description, std::int32_t descriptionSize, char16_t* port,
                                                 std::int32_t portSize, std::uint8_t* charTable) {
  return plat::GuardEntry(kModule, "PrnCatalog_GetSinglePrinterConfig", 0, [&] {
    CPrnCatalogApp* app = Sessions().Find(session);
    if (!app) return 0;
    if (index == 0) app->ReadAll();
    const clsPrinterConfig* p = app->Slot(index);
    if (!p || p->DriverName().empty()) return 0;
    CopyCut(BareDriverName(p->DriverName()), driverName, driverNameSize);
    char16_t id[16] = {};
    p->GetManufacturerID(id, 16);
    CopyCut(id, manufacturerId, manufacturerIdSize);
    CopyCut(p->ProducerName(), producerName, producerNameSize);
    CopyCut(p->ModelNickName(), modelNickName, modelNickNameSize);
    if (portType) *portType = p->GetPortType();
    if (charTable) *charTable = p->GetCharTable();
    CopyCut(p->GetModel(), model, modelSize);
    CopyCut(p->DriverParameters(), driverParameters, driverParametersSize);
    CopyCut(p->Description(), description, descriptionSize);
    CopyCut(p->Port(), port, portSize);
    return 1;
  });
}
