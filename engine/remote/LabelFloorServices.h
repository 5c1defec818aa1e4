// The label file operations and the print entry of the remote commands, carried out by the
// label model itself: the interface uses these unless the program hands it others.
#pragma once
#include "engine/remote/ExternProg.h"

class CLabelFloorServices : public IRemoteLabelServices {
 public:
  explicit CLabelFloorServices(CExternProg& owner) : owner_(owner) {}
  // The label's own save; the path was checked against the label folder by the caller.
  int SaveLabel(CLabel& label, int flag, const std::filesystem::path& file) override;
  // LABEL (mode 0) first closes the host's active label unless it holds that file, which
  // is then only brought to the front; with a host the host opens the file, without one a
  // new label of the interface reads it. A failure goes to the action log.
  int LoadLabel(const std::filesystem::path& file, int mode) override;
  // The driving program's print request: the global counters again, then the print entry.
  int PrintLabel(CLabel& label) override;
  // The interface's own label is closed and forgotten; another label through its view
  // host; a label the interface neither made nor can reach through a host is let go.
  int CloseLabel(CLabel& label) override;

 private:
  CExternProg& owner_;
};
