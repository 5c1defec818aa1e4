// A small host for the editor's view without its frame: it opens a run on a bitmap (or a
// blank logo), shows the view offscreen, takes pictures of it and records what the run
// hands back. Files go to a temporary folder of its own.
#pragma once
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "logoeditor/EditorState.h"
#include "logoeditor/LogoView.h"
#include "logoeditor/Raster.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "testsupport/TempFolder.h"
#include "ui/tests/UiTestApp.h"

namespace logotest {

using uitest::EnsureApp;

// What the view tells its frame.
struct RecordingFrame : logo::FrameSeam {
  std::vector<int> sliders;
  std::vector<std::string> zoomTexts;
  bool greyPane = false;
  void SetZoomSlider(int v) override { sliders.push_back(v); }
  void SetZoomText(const std::string& t) override { zoomTexts.push_back(t); }
  bool GreyPaneShown() const override { return greyPane; }
};

// Every key of a section as configparser reads it (key names folded to lower case).
inline std::map<std::string, std::string> PythonSection(const std::filesystem::path& file, const std::string& section) {
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None)\n"
      "c.read(sys.argv[1])\n"
      "for k,v in (c.items(sys.argv[2]) if c.has_section(sys.argv[2]) else []): print(k+'='+v)\n";
  const std::string out = testsupport::RunCommand("python3 -c " + testsupport::ShellQuote(script) + " " +
                                                  testsupport::ShellQuote(file.string()) + " " +
                                                  testsupport::ShellQuote(section));
  std::map<std::string, std::string> keys;
  std::size_t at = 0;
  for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = out.substr(at, end - at);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

class LogoHost {
 public:
  // `start`'s ini and log paths default to files of the host's folder; the log is created
  // as the run's start does.
  explicit LogoHost(logo::RunStart start, bool withFrame = true) {
    EnsureApp();
    if (start.iniPath.empty()) start.iniPath = dir / "LogoEditor.ini";
    if (start.logPath.empty()) start.logPath = dir / "LogoEditor.log";
    state = logo::EditorState::Open(start);
    if (!state) return;
    state->log.Create();
    if (withFrame) state->frame = &frame;
  }
  ~LogoHost() {
    view.reset();
    if (handedBack) DeleteObject(handedBack);
  }

  // The view made, as the frame makes it; `configure` runs on the state first.
  logo::LogoView& Open() {
    view = std::make_unique<logo::LogoView>(*state);
    return *view;
  }
  // The view shown at a client size and painted; its viewport as the user sees it.
  QImage Show(int width, int height) {
    view->resize(width + 2 * view->frameWidth(), height + 2 * view->frameWidth());
    view->show();
    QApplication::processEvents();
    return Picture();
  }
  QImage Picture() {
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Save and Return when asked, then the view closed; the bitmap the run hands back.
  HBITMAP Close(bool saveAndReturn) {
    if (saveAndReturn) view->SaveCurrImage();
    view.reset();
    handedBack = state->HandBack();
    return handedBack;
  }
  std::string LogText() const { return testsupport::ReadAll(state->log.Path()); }

  testsupport::TempFolder dir;
  RecordingFrame frame;
  std::unique_ptr<logo::EditorState> state;
  std::unique_ptr<logo::LogoView> view;
  HBITMAP handedBack = nullptr;
};

// A PNG made by ImageMagick, and the same as a bitmap of the drawing layer.
inline std::string Magick(const std::string& args) {
  int status = 0;
  testsupport::RunCommand("convert " + args, &status);
  return status == 0 ? std::string() : "convert failed: " + args;
}
inline HBITMAP BitmapOfFile(const std::filesystem::path& png) {
  QImage img(QString::fromStdString(png.string()));
  return img.isNull() ? nullptr : plat::gdi::BitmapFromImage(img);
}
inline bool SavePng(HBITMAP bmp, const std::filesystem::path& png) {
  return plat::gdi::ImageFromBitmap(bmp).save(QString::fromStdString(png.string()), "PNG");
}
inline bool SavePng(const QImage& img, const std::filesystem::path& png) {
  return img.save(QString::fromStdString(png.string()), "PNG");
}

// Sets of image pixels (column, row), as the drawing tests compare them.
using Pixels = std::set<std::pair<int, int>>;
inline Pixels Span(int x0, int x1, int y0, int y1) {
  Pixels p;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) p.insert({x, y});
  return p;
}
inline Pixels Join(Pixels a, const Pixels& b) {
  a.insert(b.begin(), b.end());
  return a;
}
// The pickers' "No Line" and "No Fill".
constexpr logo::COLORREF kNoColour = 0xFF000000;

}  // namespace logotest
