// The progress of a large picture on a slow local port, as the engine shows it (server
// requests 8, 9 and 10): a start with the row count, a step after every tenth of the rows
// (after every row when there are fewer than ten) and after the last, and an end.
#pragma once
#include "PrinterDrivers/framework/DriverFrame.h"

class RowProgress {
 public:
  // Shown for pictures of more than 100 rows or 100 dots, on a local port, with an engine.
  RowProgress(const PRNIO_SESSION* session, bool localPort, int rows, int width);
  RowProgress(const RowProgress&) = delete;
  RowProgress& operator=(const RowProgress&) = delete;
  ~RowProgress();
  // After `done` rows of the picture have gone out.
  void Sent(int done);
  bool Shown() const { return shown_; }

 private:
  const PRNIO_SESSION* session_;
  int rows_, tenth_;
  bool shown_;
};
