// The designer's file dialog: Qt's own dialog, whose chosen name is checked after it
// returns (one of the accepted extensions, the chosen filter's added to a bare name, and a
// question before an existing file is replaced); a refused name opens the dialog again.
// Also the folder chooser.
#pragma once
#include <QString>

#include <functional>
#include <string>

#include "designer/shell/DesignerFiles.h"
#include "designer/shell/TaskMessage.h"

class QWidget;

namespace designer {

class CFileDialogEx {
 public:
  // filter: "text|pattern|text|pattern|"; extensions: "bmp|jpg|"; the title ends at its
  // first ":".
  CFileDialogEx(bool open, std::u16string filter, std::u16string extensions, std::u16string title,
                QWidget* parent = nullptr);

  // The two parts of the overwrite question; with checkExisting an existing file is
  // questioned (overwritePrompt: asked, else the dialog stays open).
  std::u16string existsText1, existsText2;
  bool checkExisting = false;
  bool overwritePrompt = false;
  std::u16string initialFolder;
  // The question's answer (the program's message box); Yes is kResultYes.
  TaskMessageFunction message;

  // True when a name was chosen and accepted.
  bool DoModal();
  // The accepted path, the extension of the filter index (from 1; the first below 1).
  std::u16string PathName() const { return path_; }
  int FilterIndex() const { return filterIndex_; }
  std::u16string GetExtension(int index) const;
  // The Qt name filters the filter text gives.
  QStringList NameFilters() const;
  // The dialog on screen while DoModal runs (for tests), else null.
  static QWidget* Current();

 private:
  bool open_;
  std::u16string filter_, title_;
  std::vector<std::u16string> extensions_;
  QWidget* parent_;
  std::u16string path_;
  int filterIndex_ = 1;
};

// The shell's folder chooser: true with the folder in `path` when one was chosen, else
// `path` is left as it was.
bool BrowseForFolder(std::u16string& path, const std::u16string& title, QWidget* parent = nullptr);

}  // namespace designer
