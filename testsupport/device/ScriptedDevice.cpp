#include "testsupport/device/ScriptedDevice.h"

#include <chrono>

#include "testsupport/TestPaths.h"

namespace testsupport {

ScriptedDevice::ScriptedDevice(Line line, const std::string& script) {
  const auto file = folder_.Write("script.json", script);
  device_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      "python3", SourcePath("testsupport/device/scripted_device.py"), file.string(), (folder_ / "report").string()});
  if (line == Line::Pty) {
    pty_ = std::make_unique<PtyPair>();
    toDevice_ = std::thread([this] {
      while (!stop_) {
        const std::string bytes = pty_->Read(1 << 16, 20);
        if (!bytes.empty()) device_->WriteBytes(bytes);
      }
    });
  } else {
    listener_ = std::make_unique<PeerListener>([this](std::string_view bytes) { device_->WriteBytes(bytes); },
                                               PeerListener::OnEnd{});
  }
  fromDevice_ = std::thread([this] {
    while (!stop_) {
      const std::string bytes = device_->ReadSome(std::chrono::milliseconds(20));
      if (bytes.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // also once the device has ended
        continue;
      }
      if (pty_)
        pty_->Write(bytes);
      else
        listener_->Send(bytes);
    }
  });
}

ScriptedDevice::~ScriptedDevice() {
  stop_ = true;
  if (toDevice_.joinable()) toDevice_.join();
  fromDevice_.join();
  listener_.reset();
  device_.reset();
}

std::string ScriptedDevice::Result(int timeoutMs) {
  const int status = device_->Wait(std::chrono::milliseconds(timeoutMs));
  std::string report = ReadAll(folder_ / "report");
  if (report.empty()) report = "no report (exit status " + std::to_string(status) + ")";
  return report;
}

}  // namespace testsupport
