// The label as a picture, offscreen: saved as BMP and JPEG through the save dialog and
// decoded by PIL and djpeg, compared with the view's own rendering; the extension rules,
// the question before an existing file is replaced, and the view after a failed save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <fstream>
#include <memory>

#include "designer/shell/DesignerFileDialog.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelImage.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/DesignerWindows.h"
#include "engine/core/graphics/Jpg.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "platform/module/Module.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "ui/tests/UiTestApp.h"

namespace {

struct ImageFixture : designertest::DesignerWindows {
  ImageFixture() {
    // the JPEG module in the program folder
    std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("JpegIO.dll"),
                                    inst.program() / plat::ModuleFileName("JpegIO.dll"));
    Start();
    state->message = [this](const designer::TaskMessage& m) {
      shown.push_back(m);
      return answer;
    };
    frame->show();
    doc = docs->NewDocument();
    view = doc->View();
    doc->Label()->Record().width = 400;
    doc->Label()->Record().height = 200;
    doc->Label()->NewLabelSizeExEx(1, 0, 0);
    CField* f = doc->Label()->GetNewFieldFromType(kFieldText);
    f->SetFieldContent(u"HELLO", nullptr);
    f->Record().box = RECT{20, 20, 300, 120};
    doc->Label()->AddFieldEx(f, 0, 0);
    view->LabelChanged();
  }
  ~ImageFixture() override { Stop(); }
  // Answers the next save dialogs: the filter row (from 1) and the name typed; row 0 cancels.
  void Choose(std::vector<std::pair<int, std::string>> answers) {
    auto pending = std::make_shared<std::vector<std::pair<int, std::string>>>(std::move(answers));
    auto step = std::make_shared<std::function<void()>>();
    auto polls = std::make_shared<int>(0);
    auto answered = std::make_shared<QPointer<QFileDialog>>();
    // each answer waits at most two seconds for its dialog
    *step = [pending, step, polls, answered] {
      auto* d = qobject_cast<QFileDialog*>(designer::CFileDialogEx::Current());
      if (!d || !d->isVisible() || d == answered->data()) {
        if (++*polls < 100) {
          QTimer::singleShot(20, *step);
        } else {
          *step = nullptr;  // the chain ends: its own reference goes
        }
        return;
      }
      *polls = 0;
      auto [filter, name] = pending->front();
      pending->erase(pending->begin());
      *answered = d;
      if (filter == 0) {  // cancel
        QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
        if (pending->empty()) *step = nullptr;
        return;
      }
      const std::filesystem::path chosen(name);
      d->setDirectory(QString::fromStdString(chosen.parent_path().string()));
      d->selectNameFilter(d->nameFilters().at(filter - 1));
      QApplication::processEvents();
      // the name as typed: a change of filter may have rewritten it
      if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit"))
        edit->setText(QString::fromStdString(chosen.filename().string()));
      QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
      if (pending->empty()) {
        *step = nullptr;
      } else {
        QTimer::singleShot(50, *step);
      }
    };
    QTimer::singleShot(0, *step);
  }
  // The picture as PIL or djpeg decodes it, as an RGB image.
  QImage Decoded(const std::string& path, bool jpeg) {
    const std::string ppm = path + ".ppm";
    if (jpeg) {
      testsupport::RunCommand("djpeg -pnm -outfile " + testsupport::ShellQuote(ppm) + " " + testsupport::ShellQuote(path));
    } else {
      testsupport::RunCommand("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                              "Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2], 'PPM')\" " +
                              testsupport::ShellQuote(path) + " " + testsupport::ShellQuote(ppm));
    }
    return QImage(QString::fromStdString(ppm)).convertToFormat(QImage::Format_RGB32);
  }
  static double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
      }
    return sum / (3.0 * a.width() * a.height());
  }

  designer::COVNDoc* doc = nullptr;
  designer::COVNView* view = nullptr;
  std::vector<designer::TaskMessage> shown;
  int answer = designer::kResultOk;
};

TEST_F(ImageFixture, BmpAndJpegFilesDecodeToTheViewsRendering) {
  const QImage rendered = view->LabelImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(rendered.isNull());
  // some ink: the text was drawn
  int dark = 0;
  for (int y = 0; y < rendered.height(); ++y)
    for (int x = 0; x < rendered.width(); ++x) dark += qGray(rendered.pixel(x, y)) < 128;
  EXPECT_GT(dark, 20);

  const std::string bare = (inst.tmp / "plain").string();
  Choose({{2, bare}});  // the JPEG row: ".jpg" is added
  ASSERT_TRUE(designer::CopyLabelImage(*view, false, true));
  ASSERT_TRUE(std::filesystem::exists(bare + ".jpg"));
  EXPECT_LT(MeanDifference(Decoded(bare + ".jpg", true), rendered), 6.0);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().text.find(plat::WideFromPath(bare + ".jpg")), std::u16string::npos);

  const std::string upper = (inst.tmp / "upper.BMP").string();
  Choose({{2, upper}});  // written as BMP whatever row is chosen
  ASSERT_TRUE(designer::CopyLabelImage(*view, false, true));
  std::ifstream in(upper, std::ios::binary);
  char magic[2] = {};
  in.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "BM");
  EXPECT_EQ(MeanDifference(Decoded(upper, false), rendered), 0.0);

  // with a frame: the border is black
  const std::string framed = (inst.tmp / "framed.bmp").string();
  Choose({{1, framed}});
  ASSERT_TRUE(designer::CopyLabelImage(*view, true, true));
  const QImage f = Decoded(framed, false);
  EXPECT_EQ(f.pixel(1, f.height() / 2), qRgb(0, 0, 0));
  EXPECT_EQ(f.pixel(f.width() / 2, 1), qRgb(0, 0, 0));
}

TEST_F(ImageFixture, AnExistingFileIsReplacedOnlyAfterYes) {
  const std::string path = (inst.tmp / "kept.bmp").string();
  std::ofstream(path) << "keep me";
  answer = designer::kResultNo;
  Choose({{1, path}, {0, ""}});  // asked, No keeps the dialog open, then cancelled
  EXPECT_FALSE(designer::CopyLabelImage(*view, false, true));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().buttons, designer::kButtonsYesNo);
  EXPECT_EQ(*plat::ReadFileBytes(path), "keep me");
  answer = designer::kResultYes;
  Choose({{1, path}});
  EXPECT_TRUE(designer::CopyLabelImage(*view, false, true));
  EXPECT_EQ(plat::ReadFileBytes(path)->substr(0, 2), "BM");
}

TEST_F(ImageFixture, AWrongExtensionKeepsTheDialogOpenAndAFailedSaveLeavesTheViewPainting) {
  const std::string png = (inst.tmp / "pic.png").string();
  const std::string jpeg = (inst.tmp / "pic.jpg").string();
  // without the JPEG module the JPEG file cannot be written
  state->workspace.Jpg().jpgExit();
  Choose({{1, png}, {2, jpeg}});
  EXPECT_FALSE(designer::CopyLabelImage(*view, false, true));
  EXPECT_FALSE(std::filesystem::exists(png));
  EXPECT_FALSE(std::filesystem::exists(jpeg));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().icon, designer::kIconError);
  EXPECT_EQ(doc->Label()->Data().holdViewUpdates, 0);
}

TEST_F(ImageFixture, TheClipboardGetsThePicture) {
  ASSERT_TRUE(designer::CopyLabelImage(*view, false, false));
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), view->LabelImage().size());
  EXPECT_EQ(shown.back().icon, designer::kIconInformation);
}

}  // namespace
