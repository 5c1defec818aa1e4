// A host program for tests of the engine's callbacks: it records every call of its host
// function (code, block words, user value) and answers from a table by code. Hand
// Function() and UserValue() to a CAppIf or CGuiIf.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/hostif/HostBlock.h"

namespace testsupport {

struct HostCall {
  int code = 0;
  bool hasBlock = false;
  std::array<HostWord, 10> words{};
  HostWord user = 0;
};

class RecordingHost {
 public:
  RecordingHost() = default;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  static HostFunction Function() { return &Trampoline; }
  HostWord UserValue() const { return reinterpret_cast<HostWord>(this); }

  // The answer to a code (others answer `defaultAnswer`).
  void Answer(int code, HostWord answer);
  void SetDefaultAnswer(HostWord answer) { defaultAnswer_ = answer; }
  // Called with the live block before the answer is taken from the table; a non-empty
  // result replaces it (e.g. to write through a pointer word).
  void OnCall(std::function<bool(int code, tagHOSTBLOCK* block, HostWord* answer)> handler);

  std::vector<HostCall> Calls() const;
  std::vector<int> Codes() const;
  void Clear();

 private:
  static HostWord Trampoline(int code, tagHOSTBLOCK* block, HostWord user);
  HostWord Handle(int code, tagHOSTBLOCK* block, HostWord user);

  mutable std::mutex lock_;
  std::vector<HostCall> calls_;
  std::map<int, HostWord> answers_;
  HostWord defaultAnswer_ = 0;
  std::function<bool(int, tagHOSTBLOCK*, HostWord*)> handler_;
};

}  // namespace testsupport
