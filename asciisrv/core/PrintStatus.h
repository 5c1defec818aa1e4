// The print status line of the main window and the server's caption button: records and
// labels counted for the life of the process, each record once however often it is shown.
#pragma once
#include <string>

#include "asciisrv/core/DialogServices.h"

namespace asciisrv {

class PrintStatus {
 public:
  explicit PrintStatus(TextSource text) : text_(std::move(text)) {}

  // Printing record `index` (0-based) of `count` with `quantity` labels; not printing: idle.
  void Set(bool printing, int index, int count, int quantity);
  void Idle() { Set(false, 0, 0, 0); }
  // A new run counts its first record again, even at the index the last run ended on.
  void NewRun() { lastCounted_ = -1; }
  const std::u16string& Text() const { return line_; }
  int Records() const { return records_; }
  int Labels() const { return labels_; }

 private:
  TextSource text_;
  std::u16string line_;
  int records_ = 0, labels_ = 0, lastCounted_ = -1;
};

// The caption bar's button: the served-file count while the folder is served.
std::u16string ServerButtonText(bool serving, int servedFiles, const TextSource& text);

}  // namespace asciisrv
