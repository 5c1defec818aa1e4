// The labels of a TCP session while the engine runs without a host: each label gets a
// driver host of its own, is made or opened from a label file as the client asks, printed
// for the client, saved and closed. The session owns its current label and that label's
// driver host.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/hostif/HostBlock.h"
#include "engine/remote/ExternProg.h"

class CLabel;
class ILabelRemoteLink;
struct IpClientSession;
struct tagBASIC_LABEL_DATA;

// The driver host of one session label: the label's answers to its driver and the binding
// through which the label reaches the driver.
class IpSessionPrinter;
struct IpSessionPrinterDeleter {
  void operator()(IpSessionPrinter* printer) const;
};
using IpSessionPrinterPtr = std::unique_ptr<IpSessionPrinter, IpSessionPrinterDeleter>;

namespace ipsession {

// Code 26: a new label replacing the current one; null while no printer slot is configured.
CLabel* CreateLabel(IpClientSession& s, const tagBASIC_LABEL_DATA* data);
// Code 34: the label file opened into a new label that becomes the current one; null (and
// no current label) when it does not open.
CLabel* OpenLabelFile(IpClientSession& s, const std::u16string& file);
// Code 7: the current label printed for the client (its print quantity); 1 when the job
// ran to its end, 0 when there is no label or the job was cancelled or failed.
int PrintCurrent(IpClientSession& s);
// Cancels the job the session runs (its printer's port gives up at once) and lets no other
// start; called from another thread when the server stops.
void CancelJob(IpClientSession& s);
// Deletes the current label and its driver host.
void DeleteCurrentLabel(IpClientSession& s);
// The label tells that it is going away (code 4): the session lets go of it.
void ForgetLabel(IpClientSession& s, CLabel* label);
// Releases what the session still holds (at its end).
void Release(IpClientSession& s);

}  // namespace ipsession

// Opens a label file into a new label of the session: the driver of printer slot 0, the
// label's printer parameters, then the SQLite or the binary form; non-zero on success.
int OpenLabelForSession(IpClientSession& s, const std::u16string& file, CLabel& label);

// The label file commands of a session's interpreter (LABEL, SAVE, PRINT, UNLOADLABEL).
class IpSessionLabelServices : public IRemoteLabelServices {
 public:
  explicit IpSessionLabelServices(IpClientSession& session) : session_(session) {}
  int SaveLabel(CLabel& label, int flag, const std::filesystem::path& file) override;
  int LoadLabel(const std::filesystem::path& file, int mode) override;
  int PrintLabel(CLabel& label) override;
  int CloseLabel(CLabel& label) override;
  // Every label of a session is the session's: the interpreter's own label is closed here.
  int CloseOwnLabel(CLabel& label, int flag) override;
  bool LabelsOfOneClient() const override { return true; }

 private:
  IpClientSession& session_;
};
