// Dialogs drawn offscreen with a pinned face and held against reference pictures made once
// with that face (ImageMagick's compare, within a tolerance). The pictures are written again
// only when OVN_WRITE_REFERENCE names a folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/FontFaces.h"
#include "testsupport/ImageCompare.h"
// Qt's keywords after the engine's headers
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace dialogpictures {

inline constexpr const char* kPinnedFamily = "DejaVu Sans";

// The application's face pinned for the life of the object; the one before comes back after.
class PinnedFace {
 public:
  PinnedFace() : kept_(QApplication::font()) {
    QFont face(QString::fromLatin1(kPinnedFamily));
    face.setPixelSize(12);
    face.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(face);
  }
  ~PinnedFace() { QApplication::setFont(kept_); }
  PinnedFace(const PinnedFace&) = delete;
  PinnedFace& operator=(const PinnedFace&) = delete;
  // "" when fontconfig has the face, else what is missing and which package brings it.
  static std::string Missing() { return testsupport::MissingFaces(kPinnedFamily); }

 private:
  QFont kept_;
};

// A window at the size its layout asks for, drawn as it is now.
inline QImage DrawnAtItsSize(QWidget& window) {
  window.resize(window.sizeHint());
  QCoreApplication::processEvents();
  return window.grab().toImage();
}

// A control whose text changes on its own (a running clock) covered with one flat colour.
inline void MaskControl(QImage& picture, const QWidget& window, const QWidget& control) {
  QPainter p(&picture);
  p.fillRect(QRect(control.mapTo(&window, QPoint(0, 0)), control.size()), Qt::darkGray);
}

// `picture` saved as `name`.png in `scratch` and compared with the reference of that name in
// `references`: under half a per cent of its pixels may differ.
inline void ExpectLooksAsReference(const QImage& picture, const std::filesystem::path& references,
                                   const std::filesystem::path& scratch, const std::string& name) {
  namespace fs = std::filesystem;
  SCOPED_TRACE(name);
  const fs::path drawn = scratch / (name + ".png");
  ASSERT_TRUE(picture.save(QString::fromStdString(drawn.string())));
  if (const char* write = std::getenv("OVN_WRITE_REFERENCE"))
    fs::copy_file(drawn, fs::path(write) / (name + ".png"), fs::copy_options::overwrite_existing);
  const long different = testsupport::DifferentPixels((references / (name + ".png")).string(), drawn.string());
  ASSERT_GE(different, 0) << "ImageMagick compare did not run on " << drawn;
  EXPECT_LT(different, picture.width() * picture.height() / 200) << drawn;
}

}  // namespace dialogpictures
