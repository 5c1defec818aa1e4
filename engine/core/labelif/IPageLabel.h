// What a label's two-sided and multi-up pages ask of their label. The label floor's label
// root implements it; the page objects of the core hold it and never the label itself.
#pragma once
#include <cstdint>

class IPageLabel {
 public:
  virtual ~IPageLabel() = default;

  // The label record's flags (two-sided 0x04, front page shown 0x08, back page shown 0x10).
  virtual std::uint32_t PageLabelFlags() const = 0;
  // The label record's width in tenths of a millimetre.
  virtual int PageLabelWidth() const = 0;
  virtual void SetPageLabelWidth(int width) = 0;
  // Moves the box of every field in use that lies on the back page right by dx.
  virtual void MoveBackSideFields(int dx) = 0;
  // The label rectangle (0, 0, width, height) again, and in device units of the view.
  virtual void UpdateLabelRect() = 0;
  // The distance back-side fields are moved by, kept in the label's data block.
  virtual std::int32_t& PageOffset() = 0;
  // Tells the label's driver which page (front 0, back 1) the next fields go to.
  virtual void SelectPrinterPageSide(int back) = 0;
};
