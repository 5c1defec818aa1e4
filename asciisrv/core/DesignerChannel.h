// The designer's command channel as the server drives it: the CmdLink module bound by
// ordinal, the channel opened (the designer started when it must be), the data link of a
// label, the record's values, the print request and the closing sequence. Every wait on
// the designer has a time limit and notices a designer that has gone.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asciisrv/core/PrintChoice.h"
#include "asciisrv/core/PrintRun.h"
#include "asciisrv/core/Startup.h"
#include "platform/gdi/Owned.h"

namespace plat {
struct BoundModule;
}

namespace asciisrv {

struct ChannelSettings {
  std::u16string address;  // empty: this machine's command pipe
  int port = 0;
  std::u16string designerPath;
  bool doNotStart = false;
  int idleTimeoutSeconds = 300;
};

class DesignerChannel : public DesignerLink {
 public:
  // `pause` waits the milliseconds given (the thread sleeps when it is empty); time is
  // counted on the platform's tick source, so tests run the waits on their own clock.
  explicit DesignerChannel(const std::filesystem::path& cmdLinkModule, std::function<void(int)> pause = {});
  ~DesignerChannel() override;

  bool Loaded() const { return api_ != nullptr; }
  // Opens the channel and reads the designer's version; false when it cannot be reached.
  bool Open(const ChannelSettings& settings);
  bool IsOpen() const { return handle_ != nullptr; }
  const DesignerVersion& Version() const { return version_; }
  void Close();

  bool Connect(const std::u16string& label, const std::u16string& printer) override;
  bool WaitUntilIdle() override;
  void BeginRecord() override;
  void SendValue(const std::string& name, const std::string& value) override;
  void EndRecord() override;
  void SetState(int state) override;
  int PrintCounter() override;
  void ResetResult() override;
  void Print(int quantity, int cutInterval, bool quiet) override;
  void EndRun() override;
  // A picture of the open label with the record's values, fitted into width by height
  // pixels and framed in black; none when the designer gives none.
  plat::gdi::OwnedBitmap GetLabelImage(int height, int width);

  // What the label and print set-up ask the designer.
  bool PrinterChoice();  // labels may print on other printers of the same kind
  // The designer's printer configurations in its order.
  std::vector<PrinterConfig> PrinterConfigurations();
  int PrinterIndex();  // the designer's current printer place; -1 without a channel
  bool SharesFiles();  // the designer sees this machine's files
  // The designer's label files; none when it gives no list.
  std::optional<std::vector<std::u16string>> LabelFiles();
  std::u16string LabelFolder();
  // A new label of that path, which becomes the open one; `replace` removes a file of the
  // path first (the user agreed to overwrite it).
  bool NewLabel(const std::u16string& path, bool replace);
  // The designer edits the label it has open, `wayBack` naming its way back here; it
  // returns when the editing ends. A changed label is saved when `agreeToSave` says so,
  // and then the answer is true. With nothing pending the label is opened afresh later.
  bool EditLabel(std::intptr_t owner, const std::u16string& wayBack, const std::function<bool()>& agreeToSave);
  // The path of the label edited last; empty when nothing is pending.
  std::u16string EditedLabel();

  struct Api;

 private:
  void Pause(int ms);
  std::unique_ptr<plat::BoundModule> module_;
  std::unique_ptr<Api> api_;
  std::function<void(int)> pause_;
  void* handle_ = nullptr;
  std::u16string label_, printer_;
  std::intptr_t windowFlag_ = 0;
  int idleTimeoutSeconds_ = 300;
  DesignerVersion version_;
};

}  // namespace asciisrv
