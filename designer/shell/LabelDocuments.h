// The label windows of the main window: one document and one view per tabbed window. Opens
// files as documents (each file once), makes new labels, saves, closes and prints them,
// registers the label commands with the main window, gives its command state the active
// label, keeps the panes in step, and offers the labels a crash left behind.
#pragma once
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "designer/shell/LabelDocument.h"

class CField;
class QMdiSubWindow;

namespace designer {

class CMainFrame;
class WindowProfile;
struct DesignerStartup;

// What the label windows tell the panes (the field list, the field status pane and the
// database pane).
struct LabelPanes {
  std::function<void(CLabel* label)> updateFieldTree;  // the active label's fields again
  std::function<void(CField* field)> updateFieldItem;
  std::function<void()> resetStatusList;
  std::function<void(int row, const std::u16string& property, const std::u16string& value, bool editable)> setStatusItem;
  std::function<void(CLabel* label)> updateDatabasePane;  // the active label's database tree again
  // The active label's selection changed: the list marks its fields, the status shows the current one.
  std::function<void(CLabel* label)> selectionChanged;
};

class LabelDocuments : public QObject {
 public:
  LabelDocuments(CMainFrame& frame, DesignerStartup& state, WindowProfile& profile);
  ~LabelDocuments() override;

  CMainFrame& Frame() const { return frame_; }
  DesignerStartup& State() const { return state_; }
  WindowProfile& Profile() const { return profile_; }
  std::u16string Text(int number) const;
  bool EditLock() const;
  int NextUnnamedNumber() { return ++unnamed_; }
  std::u16string& LastLabelFolder() { return lastLabelFolder_; }
  void AddRecentFile(const std::u16string& path);
  LabelPanes& Panes() { return panes_; }
  // The question whether a label in the old binary form is converted at its save: 1
  // convert, 0 keep the old form, -1 cancel the save. The program gives the save format
  // dialog; without one a message box with Yes, No and Cancel asks.
  std::function<int(const std::u16string& path)> saveFormatQuestion;
  // The program's answers to a label's print questions and print status (print dialog,
  // variable prompt, progress and cancel): none for a code that is not one of printing;
  // without them a label prints as it stands.
  std::function<std::optional<std::intptr_t>(COVNDoc& doc, int code, tagHOSTBLOCK* block)> printHost;
  // The label format sheet on a label the new-label command just made (the program gives
  // it); a new label whose sheet is cancelled closes again.
  std::function<void(COVNDoc& doc)> formatNewLabel;
  // The records a print job prints from the label's database, each with its number of
  // labels (source: how the number is found); false when the choice was cancelled. The
  // program gives the table viewer.
  std::function<bool(CLabel& label, int quantity, int source, std::vector<std::pair<int, int>>& records)>
      chooseRecords;
  // A database error of a label's field value (conversation kind, text number); the program
  // gives the database message box.
  std::function<void(int kind, int textNumber)> showDatabaseError;
  // Aligns the active label's selected fields by an alignment command, to the label or to
  // the main field as the caller says (the field commands give it).
  std::function<void(int command, bool toLabel)> alignFields;
  // The free angle of the selected field for the small rotation (0 to 359), shown and
  // edited in place; false when cancelled. Without one the label stays as it is.
  std::function<bool(int& degrees)> askSmallAngle;
  // Set while the program closes a label on another program's request: no question.
  bool ClosingOnRequest() const { return closingOnRequest_; }
  void SetClosingOnRequest(bool on) { closingOnRequest_ = on; }

  // The documents of the open windows, in window order, and the active one (null: none).
  std::vector<COVNDoc*> Documents() const;
  COVNDoc* Active() const;
  COVNDoc* DocumentOf(const CLabel* label) const;
  QMdiSubWindow* WindowOf(const COVNDoc* doc) const;

  // Opens a file as a new document of the kind (3 label, 4 template, 2 a new label from a
  // template); with setPath the document takes the path as its name; forClient opens it
  // for another program, without questions. Null when it did not open (the window is gone
  // again).
  COVNDoc* OpenNewDocument(const std::u16string& path, int kind, bool setPath, bool forClient = false);
  // The open of a file by the open commands, the command line, a drop or another program:
  // a file already open only activates its window. True when a document shows it.
  bool OpenLabelDocument(const std::u16string& path, int kind);
  // A label the user hands over (the command line, a drop): a printer is set up first (the
  // user is asked when none is); a template opens as a new label made from it.
  bool OpenDocumentFile(const std::u16string& path, int kind);
  // Whether a document shows that file (compared as canonical paths); with activate its
  // window comes to the front.
  bool FindOpenLabelFile(const std::u16string& path, bool activate);
  // Brings the window that shows the label to the front; false when none shows it.
  bool ActivateLabelWindow(const CLabel* label);
  // A new label window; null when it was not made.
  COVNDoc* NewDocument(const NewLabelSettings* settings = nullptr);
  // The open commands: the name prompt in the open mode (2, 3 or 4), then the open.
  void OpenCommand(int mode);
  // The save commands on the active label; true when written.
  bool SaveLabel(int kind);
  // Closes a document's window (asking first unless `force`); true when it closed.
  bool CloseDocument(COVNDoc* doc, bool force = false);
  // Prints the active label (test print 1: the test print); beeps without one.
  void Print(int testPrint);
  // The driver's printer function 40 with the active label's printer configuration, then
  // the information that it was sent; without a label a beep.
  void PrinterFunction40();
  // The driver's service dialog over the active label's view.
  void DriverService();
  // Another program's redraw: the main window to the front, the active label refreshed.
  void RedrawForClient();
  // The refresh of the state, the title and the panes after a change of the active label.
  void ActiveChanged();
  // The status bar's word on the fields of the document's label past its edge (the active one only).
  void FollowLabelEdge(COVNDoc* doc);
  // Brings back the labels an earlier run left unsaved (with automatic saving on): a label
  // of the recent files whose automatic copy is newer than its file opens and offers the
  // copy; each copy of an unnamed label comes back as a modified unnamed label.
  void OfferRecovery();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RegisterCommands();
  void UpdateStatusBar(COVNDoc* doc);
  QMdiSubWindow* MakeWindow(std::unique_ptr<COVNDoc> doc);
  // A new label window comes to the front with its title.
  void ShowWindow(QMdiSubWindow* window, COVNDoc* doc);

  CMainFrame& frame_;
  DesignerStartup& state_;
  WindowProfile& profile_;
  LabelPanes panes_;
  int unnamed_ = 0;
  std::u16string lastLabelFolder_;
  COVNDoc* lastActive_ = nullptr;
  bool closingOnRequest_ = false;
};

}  // namespace designer
