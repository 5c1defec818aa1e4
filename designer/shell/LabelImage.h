// The label as a picture: on the clipboard or in a BMP or JPEG file, with or without a
// black frame. An existing file is replaced only after a question, and the view is never
// left holding back its repaints.
#pragma once
#include <QImage>

#include <string>

class CJpg;

namespace designer {

class COVNView;

// Writes the picture as a BMP file (extension "bmp" in any case) or else as a JPEG file;
// false when it was not written whole. jpg: the loaded JPEG module.
bool SaveLabelImageFile(const QImage& image, const std::u16string& path, const std::u16string& extension, CJpg* jpg);

// The four label picture commands: with a frame, to a file (the save dialog) or the
// clipboard. True when the picture went where it was asked to.
bool CopyLabelImage(COVNView& view, bool withFrame, bool toFile);

}  // namespace designer
