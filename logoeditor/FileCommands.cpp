#include "logoeditor/FileCommands.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QWidget>

#include "logoeditor/EditorTexts.h"
#include "logoeditor/Guarded.h"
#include "logoeditor/ImportSizeDialog.h"
#include "logoeditor/LogoFiles.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/LogoView.h"
#include "platform/text/Codepage.h"

namespace logo {
namespace {

constexpr int kSaveQuestionText = 10100, kUntitledNameText = 10101, kHostTextSize = 100;

QString FromHostText(const std::string& text) {
  const std::u16string wide = plat::AnsiToUtf16(text);
  return QString::fromUtf16(wide.data(), qsizetype(wide.size()));
}

QString Caption(const QString& name) { return EditorText("IDR_TITLE") + " - " + name; }

}  // namespace

FileCommands::FileCommands(EditorState& state, LogoView& view, QWidget& window)
    : state_(state), view_(view), window_(window) {}

QString FileCommands::Untitled() const {
  const std::string host = state_.HostText(kUntitledNameText, kHostTextSize);
  return host.empty() ? EditorText("IDS_UNTITLED") : FromHostText(host);
}

int FileCommands::AskSave(const QString& name, bool withCancel) {
  const std::string question = state_.HostText(kSaveQuestionText, kHostTextSize);
  if (question.empty()) return 0;
  const QString text = FromHostText(question) + (name.isEmpty() ? QString() : " " + name);
  auto buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::NoIcon, QString(), text, buttons, &window_);
  box.setObjectName("LogoSaveQuestion");
  box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
  return box.exec();
}

QString FileCommands::AskFileName(bool save) {
  QFileDialog dialog(&window_);
  dialog.setObjectName(save ? "LogoSaveFile" : "LogoImportFile");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(EditorText("IDS_BMP_FILTER"));
  dialog.setDefaultSuffix("bmp");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void FileCommands::Say(const char* name, const QString& text) {
  QMessageBox box(QMessageBox::Warning, EditorText("IDR_TITLE"), text, QMessageBox::Ok, &window_);
  box.setObjectName(name);
  box.exec();
}

bool FileCommands::WritePicture(const QString& path, const BmpPicture& picture) {
  std::string error;
  if (WriteBmpFile(QFile::encodeName(path).toStdString(), picture, error)) {
    view_.Model().modified = false;
    return true;
  }
  state_.Trace("CreateBMPFile failed\n");
  Say("LogoSaveFailed", EditorText("IDS_SAVE_FAILED") + "\n" + QString::fromLocal8Bit(error.c_str()));
  return false;
}

void FileCommands::OnFileSaveas() {
  Guarded(state_.log, "OnFileSaveas failed\n", [&] {
    state_.Trace("OnFileSaveas() called\n");
    const QString path = AskFileName(true);
    if (!path.isEmpty()) WritePicture(path, LogoPicture(view_.Model()));
  });
}

void FileCommands::OnFileSave() {
  Guarded(state_.log, "OnFileSave failed\n", [&] {
    state_.Trace("OnFileSave() called\n");
    // the caption is the record of whether the logo has a file: New and Import show the untitled name
    if (window_.windowTitle().indexOf(Untitled()) >= 1) filePath_.clear(), fileName_.clear();
    view_.setFocus();
    if (state_.tools) state_.tools->TextSave();
    const BmpPicture picture = LogoPicture(view_.Model());
    if (!filePath_.empty()) {
      WritePicture(QString::fromStdString(filePath_), picture);
      return;
    }
    const QString path = AskFileName(true);
    if (path.isEmpty()) return;
    // the name is kept only once the file is there, so a failed save asks again
    if (!WritePicture(path, picture)) return;
    filePath_ = path.toStdString();
    fileName_ = QFileInfo(path).fileName().toStdString();
    window_.setWindowTitle(Caption(QString::fromStdString(fileName_)));
  });
}

void FileCommands::ClearImage() {
  LogoImage& m = view_.Model();
  std::fill(m.Work().begin(), m.Work().end(), std::uint8_t(0xFF));
  std::fill(m.Image().begin(), m.Image().end(), std::uint8_t(0xFF));
  std::fill(m.regionBW.begin(), m.regionBW.end(), 1);
  std::fill(m.regionColour.begin(), m.regionColour.end(), 0x00FFFFFF);
  view_.Drag().marquee = false;
  view_.Drag().selection = RECT{};
  m.LoadLogoBitmap(m.Image());
  view_.InvalidateAll();
}

void FileCommands::OnFileNew() {
  Guarded(state_.log, "OnFileNew failed\n", [&] {
    const bool untitled = window_.windowTitle().indexOf(Untitled()) >= 1;
    std::string keptPath = untitled ? std::string() : filePath_;
    std::string keptName = untitled ? std::string() : fileName_;
    filePath_.clear();
    fileName_.clear();
    state_.Trace("OnFileNew() called\n");
    LogoImage& m = view_.Model();
    if (m.modified) {
      const int answer = AskSave(keptName.empty() ? Untitled() : QString::fromStdString(keptName), true);
      if (answer == QMessageBox::Cancel) {
        filePath_ = keptPath, fileName_ = keptName;
        return;
      }
      if (answer == QMessageBox::Yes) {
        filePath_ = keptPath, fileName_ = keptName;
        OnFileSave();
        // a save that failed leaves the logo as it was
        if (m.modified) return;
      }
      m.modified = false;
    }
    ClearImage();
    window_.setWindowTitle(Caption(Untitled()));
  });
}

void FileCommands::OnFileOpen() {
  Guarded(state_.log, "OnFileOpen failed\n", [&] {
    state_.Trace("OnFileOpen() called\n");
    // asked whether or not the logo was changed; after a No the changes still count as unsaved
    if (AskSave(fileName_.empty() ? Untitled() : QString::fromStdString(fileName_), false) == QMessageBox::Yes)
      OnFileSave();
    const QString path = AskFileName(false);
    if (path.isEmpty()) return;
    Import(path);
  });
}

void FileCommands::Import(const QString& path) {
  QImage picture;
  QFile file(path);
  QByteArray head;
  if (file.open(QIODevice::ReadOnly)) head = file.peek(2);
  file.close();
  if (head == "BM") {
    BmpImage bmp;
    std::string error;
    if (!ReadBmpFile(QFile::encodeName(path).toStdString(), bmp, error)) {
      Say("LogoImportFailed", EditorText("IDS_IMPORT_FAILED") + "\n" + QString::fromLocal8Bit(error.c_str()));
      return;
    }
    picture = QImage(bmp.width, bmp.height, QImage::Format_RGB32);
    for (int y = 0; y < bmp.height; ++y)
      for (int x = 0; x < bmp.width; ++x)
        picture.setPixel(x, y, 0xFF000000u | bmp.pixels[std::size_t(y) * bmp.width + x]);
  } else if (!picture.load(path)) {
    Say("LogoImportFailed", EditorText("IDS_IMPORT_FAILED") + "\n" + path);
    return;
  }
  LogoImage& m = view_.Model();
  ImportSizeDialog sizing(&window_, m.LogoWidth(), m.Height(), picture.width(), picture.height());
  if (sizing.exec() != QDialog::Accepted) return;
  if (sizing.TargetWidth() != picture.width() || sizing.TargetHeight() != picture.height())
    picture =
        picture.scaled(sizing.TargetWidth(), sizing.TargetHeight(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // placed at the top left as a floating region, as a paste places it
  if (state_.tools) state_.tools->PasteImage(picture);
  view_.Model().modified = true;
  view_.InvalidateAll();
}

void FileCommands::SaveInViewMode() {
  const int zf = view_.GetZoomFactor();
  const bool bw = view_.Model().BlackWhite();
  const auto failed = [&] {
    return std::string(bw ? "SaveBWImageInViewMode" : "SaveColorImageInViewMode") + " of zoom " + std::to_string(zf) +
           " failed\n";
  };
  Guarded(state_.log, failed, [&] {
    state_.Trace(bw ? "SaveBWImageInViewMode() called\n" : "SaveColorImageInViewMode() called\n");
    // below 100 % the enlargement has no pixels: nothing worth a file
    if (zf < 1) {
      Say("LogoViewSaveRefused", EditorText("IDS_VIEW_SAVE_ZOOM"));
      return;
    }
    const BmpPicture picture =
        bw ? ZoomedBWPicture(view_.Model(), zf, view_.Grid()) : ZoomedColourPicture(view_.Model(), zf, view_.Grid());
    const QString path = AskFileName(true);
    if (!path.isEmpty()) WritePicture(path, picture);
  });
}

}  // namespace logo
