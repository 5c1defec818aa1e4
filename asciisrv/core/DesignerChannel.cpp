#include "asciisrv/core/DesignerChannel.h"

#include <algorithm>
#include <thread>

#include "asciisrv/core/GlobalBlocks.h"
#include "platform/gdi/Dib.h"
#include "platform/module/Module.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"

namespace asciisrv {

using H = void*;

// The ordinals in the order of kOrdinals.
struct DesignerChannel::Api {
  H (*openLocal)(const char*, std::uint32_t, const char*, const char*);
  H (*openTcp)(const char*, int, const char*, std::uint32_t, const char*, const char*);
  int (*connected)(H);
  int (*answers)();
  int (*clientName)(H, const char*);
  int (*windowOption)(H, int);
  int (*windowMode)(H, std::intptr_t);
  int (*state)(H, int);
  int (*option)(H, int);
  int (*startOption)(H, int);
  int (*version)(H);
  int (*mayOpen)(H);
  int (*openLabel)(H, const char*, const char*, const char*, const char*);
  int (*closeLabel)(H);
  int (*beginRecord)(H);
  int (*endLabel)(H);
  int (*value)(H, const char*, const char*, int);
  int (*endRecord)(H);
  int (*ready)(H);
  int (*printCount)(H);
  int (*resetResult)(H);
  int (*print)(H, int, int, int, int);
  int (*endRun)(H, int);
  int (*runEnded)(H);
  int (*execute)(H, int, int, int, const char*);
  int (*free)(H);
  plat::HGLOBAL (*picture)(H, int, int);
  int (*printerChoice)(H);
  int (*printerIndex)(H);
  int (*sharesFiles)(H);
  plat::HGLOBAL (*labelFiles)(H);
  int (*labelFolder)(H, char*);
  int (*newLabel)(H, int, const char*);
  int (*removeLabel)(H, const char*);
  int (*edit)(H, std::intptr_t, char*);
  int (*edited)(H, char*);
  int (*changed)(H);
  int (*save)(H);
  int (*printerEntry)(H, char*, char*, char*, char*, int);
};

namespace {

constexpr char kPrefix[] = "Dq";
constexpr int kStartRounds = 3600;
constexpr int kRoundMs = 1000;
constexpr int kIdlePollMs = 20;
constexpr std::size_t kTextBytes = 259;  // the channel's text buffers, terminator aside
constexpr std::size_t kWayBytes = 300;   // the edit's way back and its label text, terminator included

std::u16string Trim(const std::u16string& s) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  std::size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

bool SameNoCase(const std::u16string& a, const std::u16string& b) {
  auto low = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return low(x) == low(y); });
}

}  // namespace

DesignerChannel::DesignerChannel(const std::filesystem::path& cmdLinkModule, std::function<void(int)> pause)
    : pause_(std::move(pause)) {
  module_ = plat::OpenWithOrdinals(cmdLinkModule, {100, 314, 134, 152, 207, 140, 221, 150, 270, 272, 212, 131, 102,
                                                   103, 153, 154, 117, 108, 106, 130, 141, 112, 220, 136, 263, 101,
                                                   206, 318, 215, 312, 313, 315, 121, 265, 269, 209, 125, 114, 176});
  if (!module_) return;
  api_ = std::make_unique<Api>();
  static_assert(sizeof(Api) == 39 * sizeof(void*));
  void** table = reinterpret_cast<void**>(api_.get());
  for (std::size_t i = 0; i < module_->symbols.size(); ++i) table[i] = module_->symbols[i];
}

DesignerChannel::~DesignerChannel() { Close(); }

void DesignerChannel::Pause(int ms) {
  if (pause_)
    pause_(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool DesignerChannel::Open(const ChannelSettings& s) {
  if (handle_) return true;
  if (!api_ || s.designerPath.empty()) return false;
  idleTimeoutSeconds_ = s.idleTimeoutSeconds;
  const std::string service = std::string(kPrefix) + "ORVANE", topic = std::string(kPrefix) + "COMMAND";
  // CmdLink starts the designer from the command line only with its start bit.
  const std::string commandLine = s.doNotStart ? "" : plat::Utf16ToUtf8(s.designerPath) + " -#" + kPrefix;
  const std::uint32_t flags = s.doNotStart ? 0x80000001u : 0x90000001u;
  const bool tcp = !s.address.empty();
  if (tcp) {
    handle_ = api_->openTcp(plat::Utf16ToUtf8(s.address).c_str(), s.port, commandLine.c_str(), flags, service.c_str(),
                            topic.c_str());
    if (!handle_) return false;
    if (!api_->connected(handle_)) {
      api_->free(handle_);
      handle_ = nullptr;
      return false;
    }
  } else {
    handle_ = api_->openLocal(commandLine.c_str(), flags, service.c_str(), topic.c_str());
    if (!handle_) return false;
  }
  bool ready = tcp;
  for (int round = 0; !ready && round < kStartRounds; ++round) {
    Pause(kRoundMs);
    ready = api_->answers() != 0;
  }
  if (ready && !tcp) {
    Pause(kRoundMs);
    ready = api_->connected(handle_) != 0;
  }
  if (!ready) {
    api_->free(handle_);
    handle_ = nullptr;
    return false;
  }
  api_->clientName(handle_, "DQZS");
  if (!tcp) {
    api_->windowOption(handle_, 1);
    api_->windowMode(handle_, windowFlag_);
  }
  api_->state(handle_, 1);
  api_->option(handle_, 1);
  api_->startOption(handle_, 4);
  version_ = DescribeVersion(static_cast<std::uint32_t>(api_->version(handle_)));
  return true;
}

void DesignerChannel::Close() {
  if (!handle_) return;
  api_->execute(handle_, 0, 0, 0, "?");
  api_->closeLabel(handle_);
  api_->beginRecord(handle_);
  api_->endLabel(handle_);
  api_->free(handle_);
  handle_ = nullptr;
  label_.clear();
  printer_.clear();
}

bool DesignerChannel::Connect(const std::u16string& labelIn, const std::u16string& printerIn) {
  const std::u16string label = Trim(labelIn), printer = Trim(printerIn);
  if (!handle_) {
    label_.clear();
    printer_.clear();
    return false;
  }
  if (!label.empty() && SameNoCase(label, label_) && SameNoCase(printer, printer_)) return true;
  const std::u16string sent = SameNoCase(label, label_) ? u"" : label;
  const std::string label8 = plat::Utf16ToUtf8(sent), printer8 = plat::Utf16ToUtf8(printer);
  if (label8.size() > kTextBytes || printer8.size() > kTextBytes) return false;
  if (!api_->mayOpen(handle_)) return false;
  api_->closeLabel(handle_);
  const std::string server = std::string(kPrefix) + "LABELSERVER", topic = std::string(kPrefix) + "LABELDATA";
  if (api_->openLabel(handle_, label8.c_str(), printer8.c_str(), server.c_str(), topic.c_str())) {
    api_->state(handle_, 2);
    label_ = sent;
    printer_ = printer;
    return true;
  }
  api_->closeLabel(handle_);
  api_->beginRecord(handle_);
  api_->endLabel(handle_);
  label_.clear();
  printer_.clear();
  return false;
}

bool DesignerChannel::WaitUntilIdle() {
  if (!handle_) return false;
  const std::uint32_t start = plat::TickCount();
  const std::uint64_t limit = static_cast<std::uint64_t>(std::max(idleTimeoutSeconds_, 0)) * 1000;
  while (!api_->ready(handle_)) {
    // A designer that no longer answers at all will never become idle.
    if (!api_->connected(handle_)) return false;
    if (static_cast<std::uint32_t>(plat::TickCount() - start) >= limit) return false;
    Pause(kIdlePollMs);
  }
  return true;
}

void DesignerChannel::BeginRecord() {
  if (handle_) api_->beginRecord(handle_);
}

void DesignerChannel::SendValue(const std::string& name, const std::string& value) {
  if (handle_) api_->value(handle_, name.c_str(), value.data(), static_cast<int>(value.size()));
}

void DesignerChannel::EndRecord() {
  if (handle_) api_->endRecord(handle_);
}

void DesignerChannel::SetState(int state) {
  if (handle_) api_->state(handle_, state);
}

int DesignerChannel::PrintCounter() { return handle_ ? api_->printCount(handle_) : 0; }

void DesignerChannel::ResetResult() {
  if (handle_) api_->resetResult(handle_);
}

plat::gdi::OwnedBitmap DesignerChannel::GetLabelImage(int height, int width) {
  if (!handle_) return {};
  api_->resetResult(handle_);
  plat::HGLOBAL block = api_->picture(handle_, width, height);
  if (!block) return {};
  plat::gdi::ScreenDC screen;
  plat::gdi::OwnedBitmap drawn;
  if (const void* dib = plat::GlobalLock(block)) {
    drawn.reset(plat::gdi::CreateBitmapFromPackedDib(screen, dib, plat::GlobalSize(block)));
    plat::GlobalUnlock(block);
  }
  plat::GlobalFree(block);
  BITMAP shape{};
  if (!drawn || !GetObject(drawn, sizeof shape, &shape)) return {};
  // A copy of the same shape with a one-pixel black frame on all four edges.
  plat::gdi::OwnedDC from(CreateCompatibleDC(screen)), to(CreateCompatibleDC(screen));
  plat::gdi::OwnedBitmap framed(CreateCompatibleBitmap(screen, shape.bmWidth, shape.bmHeight));
  if (!from || !to || !framed) return {};
  {
    plat::gdi::SelectedObject source(from, drawn), target(to, framed);
    BitBlt(to, 0, 0, shape.bmWidth, shape.bmHeight, from, 0, 0, SRCCOPY);
    plat::gdi::SelectedObject pen(to, GetStockObject(BLACK_PEN)), brush(to, GetStockObject(NULL_BRUSH));
    Rectangle(to, 0, 0, shape.bmWidth, shape.bmHeight);
  }
  return framed;
}

void DesignerChannel::Print(int quantity, int cutInterval, bool quiet) {
  if (handle_) api_->print(handle_, 1, quantity, cutInterval, quiet ? 1 : 0);
  std::this_thread::yield();
}

bool DesignerChannel::PrinterChoice() { return handle_ && api_->printerChoice(handle_) != 0; }

int DesignerChannel::PrinterIndex() { return handle_ ? api_->printerIndex(handle_) : -1; }

std::vector<PrinterConfig> DesignerChannel::PrinterConfigurations() {
  std::vector<PrinterConfig> configs;
  if (!handle_) return configs;
  // a designer has a fixed number of printer places; the bound keeps a faulty one from looping
  for (int n = 0; n < 1000; ++n) {
    const bool first = n == 0;
    char t1[260] = {}, t2[kWayBytes] = {}, t3[kWayBytes] = {}, t4[kWayBytes] = {};
    if (!api_->printerEntry(handle_, t1, t2, t3, t4, first ? 1 : 0)) break;
    t1[sizeof t1 - 1] = t2[kWayBytes - 1] = t3[kWayBytes - 1] = t4[kWayBytes - 1] = 0;
    if (!t1[0] || !t2[0]) break;
    configs.push_back({plat::Utf8ToUtf16(t1), plat::Utf8ToUtf16(t2), plat::Utf8ToUtf16(t3), plat::Utf8ToUtf16(t4)});
  }
  return configs;
}

bool DesignerChannel::SharesFiles() { return handle_ && api_->sharesFiles(handle_) != 0; }

std::optional<std::vector<std::u16string>> DesignerChannel::LabelFiles() {
  if (!handle_) return std::nullopt;
  plat::HGLOBAL block = api_->labelFiles(handle_);
  if (!block) return std::nullopt;
  std::vector<std::u16string> names;
  if (const char* p = static_cast<const char*>(plat::GlobalLock(block))) {
    const std::size_t size = plat::GlobalSize(block);
    for (std::size_t at = 0; at < size && p[at];) {
      const std::size_t end = std::find(p + at, p + size, '\0') - p;
      names.push_back(plat::Utf8ToUtf16(std::string_view(p + at, end - at)).substr(0, 260));
      at = end + 1;
    }
  }
  FreeGlobalBlock(block);
  return names;
}

std::u16string DesignerChannel::LabelFolder() {
  if (!handle_) return {};
  char folder[kTextBytes + 1] = {};
  if (!api_->labelFolder(handle_, folder)) return {};
  folder[kTextBytes] = 0;
  return plat::Utf8ToUtf16(folder);
}

bool DesignerChannel::NewLabel(const std::u16string& path, bool replace) {
  if (!handle_) return false;
  const std::string path8 = plat::Utf16ToUtf8(path);
  if (path8.size() > kTextBytes) return false;
  // the old file goes first, so that the new label is not refused as one that exists
  if (replace) api_->removeLabel(handle_, path8.c_str());
  label_.clear();
  printer_.clear();
  return api_->newLabel(handle_, 0, path8.c_str()) != 0;
}

bool DesignerChannel::EditLabel(std::intptr_t owner, const std::u16string& wayBack,
                                const std::function<bool()>& agreeToSave) {
  if (!handle_) return false;
  api_->windowMode(handle_, 1);
  char way[kWayBytes] = {};
  const std::string way8 = plat::Utf16ToUtf8(wayBack).substr(0, kWayBytes - 1);
  std::copy(way8.begin(), way8.end(), way);
  api_->edit(handle_, owner, way);
  api_->windowMode(handle_, windowFlag_);
  if (EditedLabel().empty()) {
    // nothing pending: the label is opened again with the next record
    label_.clear();
    return false;
  }
  if (!api_->changed(handle_) || !agreeToSave || !agreeToSave()) return false;
  api_->save(handle_);
  return true;
}

std::u16string DesignerChannel::EditedLabel() {
  if (!handle_) return {};
  char out[kWayBytes] = {};
  api_->edited(handle_, out);
  out[kWayBytes - 1] = 0;
  return plat::Utf8ToUtf16(out);
}

void DesignerChannel::EndRun() {
  if (!handle_) return;
  api_->endRun(handle_, 0);
  api_->runEnded(handle_);
}

}  // namespace asciisrv
