// The print job of a label: how many labels in how many passes, on which printers, from
// which records and with which cuts; each pass opens a driver job, draws page after page
// and ends it, then advances the counters. A member object of the label; all of it runs on
// the thread that started the job.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/time/TimeDate.h"
#include "engine/label/model/LabelMembers.h"
#include "engine/label/printer/LabelJob.h"
#include "engine/label/model/LabelRecords.h"
#include "platform/gdi/GdiTypes.h"

class CField;
struct tagPRINT_JOB;

// One record of a record list, and one print entry made of it.
struct tagDBRECORD {
  std::int32_t record;
  std::int32_t quantity;
};
struct tagLABELTOPRINT {
  std::int32_t record;
  std::int32_t quantity;
  std::int32_t cut;          // 0 none, 1 after this entry, else the labels after which it falls
  std::int32_t partialPage;  // the entry ends on a partly filled multi-up page
};

class CPrintLabel : public CLabelMember, public ILabelJob {
 public:
  CPrintLabel(CLabel* label, tagLABEL_DATA* data);

  // One job; 1 when it ran, 0 when refused (a job runs) or the dialog was cancelled.
  int StartPrintDialog(void* menu, int noDialog) override;
  // One label format on one printer (also the test print).
  int PrintLabel_z(const char16_t* port, const char16_t* name, tagLABEL_NEW label, unsigned char charTable,
                   const char16_t* driverParameters) override;
  // One pass; 1 completed, 0 port refused, job not started or stopped.
  int doPrintLabel(const char16_t* port, const char16_t* name, tagLABEL_NEW label, unsigned char charTable,
                   const char16_t* driverParameters, int continuation, int updateCounters);
  int pCheckIfPrinterCanSerial(tagLABEL_NEW* label, CField* field) override;
  // Announces the first enabled RFID field's tag data to the driver before the job.
  void PrePassRfIdFieldToDriver();
  // Fetches and merges every RFID field's data of the label before any field is sent; 0
  // when a tag cannot take its data (the field has shown and logged why).
  int PrepareRfIdFields();
  int DisplayPrintStartDialog(int* databaseFlag, int* source, int* mode);
  int ShowVariablePrintScreen(int count);
  int TestCancelPrint();
  int PrinterFunctionEx(char16_t* buffer, int subCode, std::intptr_t parameter, int skip);
  void ResetCountersOnResetTime();
  int PrinterUsesBanding();
  // The next GS1 serial into the field's data and the fixed characters of its mask.
  void CalculateNextAIserial(CField* field);
  // Bitmaps of the fields. The caller's bitmap stays the caller's; the made ones are new.
  int SendBitmapToPrinter(RECT* rect, HBITMAP bitmap, HDC dc, int keepAspect, int mirror, int inverse, int flags,
                          int brightness) override;
  HBITMAP LineToBitmap(RECT* rect, COLORREF colour) override;
  int RealDBbitmapField();
  int NextPrinterBand();

  // Record lists.
  int PrintMultiDataset(int hostSelection, int source, void* menu);
  // The print entries of a record list under the job's cut settings (the settings are put
  // back afterwards).
  std::vector<tagLABELTOPRINT> MakeCutEntries(const std::vector<tagDBRECORD>& records);
  static void SortSizeArray(std::vector<tagDBRECORD>& records);
  void SetCounterFieldsToUpdate();
  int RestoreCounterFieldsFromUpdate();

  // The job's own counts, read by tests and the status window.
  int statusByPasses = 0;
  int passCount = 0;
  int passIndex = 0;
  int printedBefore = 0;
  int driverRepeatsBitmaps = 0;
  int pageIndex = 0;
  int seriesActive = 0;

 private:
  tagPRINT_JOB& J();
  int LabelsPerPage() const;
  void Notice(int code, std::intptr_t w0 = 0);
  int AppAsk(int code);
  int PrintCurrentDataSet(void* menu);
  int PrintCurrentDataSetHandleCount(int total, int cutEvery, void* menu);
  void UpdateCountersAfterSeries(int sent);
  int PrintLabel_NoDatabase_HandleCounters(void* menu);
  int PrintCutRecordsWithQuantity(const std::vector<tagDBRECORD>& records, void* menu);
  int PrintRecordsWithQuantity(const std::vector<tagLABELTOPRINT>& entries, void* menu);
  void XPrintLabel(const char16_t* port, const char16_t* name, const tagLABEL_NEW& label, unsigned char charTable,
                   const char16_t* driverParameters);
  int locPrintLabel(const char16_t* port, const char16_t* name, const tagLABEL_NEW& label, unsigned char charTable,
                    const char16_t* driverParameters, int continuation);
  // A page the multi-up collector stands in for the label: printed with the page's record
  // and copies, its counters left to the record list.
  int PrintCollectedPage(int copies, int empty);
  int pDrawPage(const tagLABEL_NEW& label, int labelsLeft, int copies, int page, int updateAuto, int leftMargin,
                int topMargin, int horPitch, int verPitch);
  int pDrawLabel(int x, int y, int pageFull, int updateAuto);
  // The label being drawn cannot go out whole: it is held back (a label the printer repeats
  // itself with its copies), and the job stops before it and fails.
  void HoldBackLabel();
  // The steps of one pass (doPrintLabel), in their order.
  struct Pass;
  void BeginPass(Pass& pass);
  bool TakeParametersAndPort(Pass& pass, const char16_t* driverParameters);
  void SendPageGeometry(Pass& pass);
  void OpenStatusWindow(Pass& pass);
  void PrepareDatabases(Pass& pass);
  void SendJobSettings(Pass& pass);
  void PlanFieldCount(Pass& pass);
  void StartJob(Pass& pass);
  void RunPages(Pass& pass);
  bool OpenNextPage(Pass& pass, int page);
  bool DrawPageBands(Pass& pass, int page, int* drawn);
  bool NextPageRecord(Pass& pass);
  void AppendJobOutput(Pass& pass);
  // The drawn labels the driver just confirmed count as sent; the driver marks where
  // their bytes end in the port's stream.
  void ConfirmLabels(Pass& pass);
  // After output that failed: the labels of the failed port that its printer took.
  void CountLabelsTaken(Pass& pass);
  void EndJob(Pass& pass);
  void AfterJob(Pass& pass);
  void AdvanceCountersAfterPass(Pass& pass);
  void JobDidNotStart(Pass& pass);
  void UpdateDependencies(int mode);
  void EndOfJob(int isDatabaseJob, int rememberedRecord);
 public:
  // The job's copy of the label's cut settings.
  void TakeCutSettings() override;

 private:
  void SaveAfterPrint();
  void ShowJobStartError(int code);
  void CloseStatusWindowWhenDone();
  // The GS1 serial field the serial check found, while it is still a barcode field of the label.
  CField* SerialFieldOfPage();
  int DrvWindowspBitBlt(RECT* rect, HBITMAP bitmap);
  int EXpBitBlt(int x, int y, HBITMAP bitmap);
  static HBITMAP ClipThisBitmap(HBITMAP bitmap, const BITMAP& info, int x, int y);
  // A dithered copy for a printer without colour, or null when none is needed.
  HBITMAP DitherForPrinter(HBITMAP bitmap, const RECT& rect, int brightness, int flags);

  // The printer of the last pass, for a collected page printed when the collector is flushed.
  std::u16string pagePort_, pageName_, pageParameters_;
  unsigned char pageCharTable_ = 0;
  bool pageTarget_ = false;
  // The GS1 serial data after each label of a page's first band, replayed by later bands.
  std::vector<std::pair<std::u16string, std::u16string>> bandSerials_;
  bool replaySerials_ = false;
  // The pictures each field print of a page's first band sent, by their places: a later
  // band whose driver needs only the places of pictures gets a text field's calls again
  // with null bitmaps instead of its whole print path (BandPicturePlaces).
  struct BandFieldPictures {
    CField* field = nullptr;
    std::vector<POINT> places;
    bool otherOutput = false;  // sent through a path that is not replayed
    bool replayable = false;
  };
  enum class BandPictures { Off, Record, Replay };
  BandPictures bandPictures_ = BandPictures::Off;
  std::vector<BandFieldPictures> bandFieldPictures_;
  std::size_t bandFieldAt_ = 0;
  BandFieldPictures* recordingPictures_ = nullptr;
  // The band's field print: the field's own, recorded in a first band; or, in a band that
  // needs only the places of pictures, the recorded places of that field when it is a
  // text field that sent nothing but pictures. Null when the field prints in full.
  const BandFieldPictures* ReplayableInBand(CField* field);
  int PrintFieldInBand(CField* field, int x, int y, int pageFull, bool twoSided, unsigned caps);
  int BandBitBlt(int x, int y, HBITMAP bitmap);
  // The label's driver as a pass of a series (labels drawn one by one, records) found it
  // loaded: the passes after it need not ask the driver's name while the host loaded and let
  // go no driver since. Kept only while a series runs.
  struct SeriesDriver {
    bool on = false;
    bool found = false;
    const void* host = nullptr;
    std::uint64_t stamp = 0;
    std::u16string name;
  };
  SeriesDriver seriesDriver_;
  // A series keeps what its passes found only while it runs.
  struct SeriesDriverScope {
    explicit SeriesDriverScope(CPrintLabel& job) : job_(job), before_(std::move(job.seriesDriver_)) {
      job.seriesDriver_ = SeriesDriver{};
      job.seriesDriver_.on = true;
    }
    ~SeriesDriverScope() { job_.seriesDriver_ = std::move(before_); }
    SeriesDriverScope(const SeriesDriverScope&) = delete;
    SeriesDriverScope& operator=(const SeriesDriverScope&) = delete;
    CPrintLabel& job_;
    SeriesDriver before_;
  };
  // Loads the configured driver when another is loaded (LoadPrinterDriverIfNeeded).
  void LoadConfiguredDriver(char16_t* loaded, const char16_t* driver, const char16_t* parameters, void* menu);
  // The label's extra settings of the last pass and their file form for the driver, made
  // again only when the settings changed (a record set prints a pass a record).
  tagLABEL_EXTRAINFO extraOfForm_{};
  tagLBL_LABEL_EXTRAINFO extraForm_{};
  bool extraFormMade_ = false;
  // The local time of the last pass and the second it belongs to.
  std::time_t dateSecond_ = -1;
  TIMEDATE_struc date_{};
  int passResult_ = 1;
  int labelStopped_ = 0;
  int labelHeldBack_ = 0;  // stopped by a field that failed, not by the user
  bool portMarked_ = false;  // the driver marked confirmed labels in its port's stream
  int partialPage_ = 0;
};
