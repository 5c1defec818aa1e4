// The labeller model as a peer's reading thread and the test share it: fed, read and
// changed under one lock, with every byte it was fed kept in order.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "testsupport/etipack/LabellerModel.h"

namespace testsupport {

class SharedLabeller {
 public:
  explicit SharedLabeller(LabellerModel model = LabellerModel()) : model_(std::move(model)) {}

  // What the labeller answers to the bytes.
  std::string Feed(std::string_view bytes);
  std::string Received();
  LabellerModel Model();
  // Changes the model's state under the lock.
  void Change(const std::function<void(LabellerModel&)>& change);
  bool WaitForPrinted(std::size_t labels, int timeoutMs = 60000);

 private:
  std::mutex lock_;
  LabellerModel model_;
  std::string received_;
};

}  // namespace testsupport
