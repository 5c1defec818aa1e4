// The print job as its label and the field classes see it. The label owns its job but
// includes none of the job's headers: the print job (engine/printing/job) implements this
// interface and MakeLabelJob, and defines CLabel::PrintJob(), the whole job for the rooms
// above the fields.
#pragma once
#include <memory>

#include "engine/label/model/LabelRecords.h"
#include "platform/gdi/GdiTypes.h"

class CField;
class CLabel;
struct tagLABEL_DATA;

class ILabelJob {
 public:
  virtual ~ILabelJob() = default;

  // One job; 1 when it ran, 0 when refused (a job runs) or the dialog was cancelled.
  virtual int StartPrintDialog(void* menu, int noDialog) = 0;
  // One label format on one printer (also the test print).
  virtual int PrintLabel_z(const char16_t* port, const char16_t* name, tagLABEL_NEW label, unsigned char charTable,
                           const char16_t* driverParameters) = 0;
  // The job's copy of the label's cut settings.
  virtual void TakeCutSettings() = 0;
  virtual int pCheckIfPrinterCanSerial(tagLABEL_NEW* label, CField* field) = 0;
  // A field's bitmap to the printer. The caller's bitmap stays the caller's.
  virtual int SendBitmapToPrinter(RECT* rect, HBITMAP bitmap, HDC dc, int keepAspect, int mirror, int inverse,
                                  int flags, int brightness) = 0;
  // A bitmap of colour filling the rectangle the driver makes of rect, in the driver's
  // colours; the caller owns it.
  virtual HBITMAP LineToBitmap(RECT* rect, COLORREF colour) = 0;
};

// The job of a new label, made by the print job library.
std::unique_ptr<ILabelJob> MakeLabelJob(CLabel* label, tagLABEL_DATA* data);
