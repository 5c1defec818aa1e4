// The select tool and the Edit commands on a region: a rubber band marks a rectangle, its
// pixels are lifted into the region store and dragged, written back when the selection
// ends; Copy, Cut and Paste go through the system clipboard as an image.
#pragma once
#include <QImage>

#include "logoeditor/EditorState.h"

namespace logo {

class LogoView;

class SelectionTool : public ToolSeam {
 public:
  SelectionTool(EditorState& state, LogoView& view) : state_(state), view_(view) {}

  void UpdateBufferWithSelectedRegion() override;
  // A floating selection written back and committed (another tool takes over).
  void SaveAndRemoveSelectedRegion();
  void SelectDown(int x, int y, int zf) override;
  void SelectMove(int x, int y, int zf) override;
  void SelectUp(int x, int y, int zf) override;
  void CopySelectedRegion() override;
  void CutCopySelectedRegion() override;
  void PasteSelectedRegion() override;
  void PasteImage(const QImage& image) override;
  void SelectAll() override;
  void DeleteSelectedRegion() override;
  void EscapeSelectedRegion() override;
  void ClearAll() override;

 private:
  std::uint32_t WorkPixel(int x, int y) const;
  void SetWorkPixel(int x, int y, std::uint32_t rgb);
  std::uint32_t& Region(int c, int r);
  void Place(int left, int top, int right, int bottom);
  void WhitenInImage(const RECT& r);
  void Capture(int left, int top, int width, int height);
  void CreateClipImage();
  QImage WholeLogo() const;
  void Paste(const QImage& image, bool fromClipboard);
  void ShowWork();
  void ShowImage();
  QPoint Snapped(int x, int y, int zf) const;

  EditorState& state_;
  LogoView& view_;
  QImage clip_;  // the region prepared for the clipboard, or null
};

}  // namespace logo
