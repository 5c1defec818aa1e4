// `CDlgLabelHandling`: the versions kept in an SQLite label file. The newest version can be
// released with a remark, or deleted while unreleased; any version can be viewed as a
// picture (two at a time) or exported as text. The file changes at once; Cancel puts it
// back from a copy taken at opening, which lives in a private temporary folder and goes
// whichever way the dialog closes.
#pragma once
#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDbFileIO;
class CLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace designer {

class CDlgViewLabelBitmap;
class DialogHost;

namespace print {

class CDlgLabelHandling : public QDialog {
 public:
  static constexpr int kDialogId = 661;
  static constexpr int kMaxPictures = 2;
  CDlgLabelHandling(CLabel& label, const std::u16string& path, const DialogHost& host, QWidget* parent = nullptr);
  ~CDlgLabelHandling() override;

  QTreeWidget* Versions() const { return list_; }
  QLineEdit* ReleaseText() const { return release_; }
  QPushButton* Button(int id) const;
  int Pictures() const { return static_cast<int>(pictures_.size()); }
  // The backup's folder while the dialog is open (empty once it is gone).
  QString BackupFolder() const;
  // After OK: the version the label shows was deleted (the document counts as modified).
  bool CurrentVersionDeleted() const { return currentDeleted_; }

  // The save dialog of the export (tests answer it); empty: nothing chosen.
  std::function<QString(const QString& suggested)> chooseExportFile;

  void MakeRelease();
  void DeleteUnreleased();
  void ViewLabel();
  void ExportLabel();
  void accept() override;
  void reject() override;

 private:
  struct Picture {
    CDlgViewLabelBitmap* window;
    int version;
    std::unique_ptr<CLabel> label;
  };
  std::unique_ptr<CDbFileIO> Reader() const;
  void Fill();
  void Refresh();
  void ClosePicture(CDlgViewLabelBitmap* window);
  void CloseAll();
  int SelectedVersion() const;
  bool VersionText(int version, int textForm, std::string& out);
  void RemoveBackup();

  CLabel& label_;
  std::u16string path_;
  const DialogHost& host_;
  bool manual_;
  std::unique_ptr<QTemporaryDir> backupDir_;
  QString backup_;
  bool changed_ = false, currentDeleted_ = false;
  int versions_ = 0, highestReleased_ = -1;
  std::vector<Picture> pictures_;
  QTreeWidget* list_;
  QLabel* releaseCaption_;
  QLineEdit* release_;
};

}  // namespace print
}  // namespace designer
