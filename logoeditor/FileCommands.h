// The File menu's commands on the logo: New, Import, Save, Save As and the view-mode save,
// with the save question in the host's words and the file dialogs. Every write is checked:
// a failure is shown and leaves the logo modified.
#pragma once
#include <QString>
#include <string>

#include "logoeditor/EditorState.h"
#include "logoeditor/BmpFile.h"

class QWidget;

namespace logo {

class LogoView;

class FileCommands : public FileSeam {
 public:
  FileCommands(EditorState& state, LogoView& view, QWidget& window);

  void OnFileNew() override;
  void OnFileOpen() override;
  void OnFileSave() override;
  void OnFileSaveas() override;
  void SaveInViewMode() override;
  std::string FileName() const override { return fileName_; }
  std::string FilePath() const { return filePath_; }

 private:
  QString Untitled() const;
  // The host's question with `name`: QMessageBox's Yes, No or Cancel, 0 without a question.
  int AskSave(const QString& name, bool withCancel);
  // The chosen path, empty on Cancel.
  QString AskFileName(bool save);
  bool WritePicture(const QString& path, const BmpPicture& picture);
  void ClearImage();
  void Import(const QString& path);
  void Say(const char* name, const QString& text);

  EditorState& state_;
  LogoView& view_;
  QWidget& window_;
  std::string filePath_, fileName_;
};

}  // namespace logo
