// One printing pass: the driver is prepared, one job is opened, page after page is drawn
// (each page columns x rows labels, each label its fields), the job is ended and the
// counters are advanced by the labels that reached the driver.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>
#include <string>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/label/barcode/Ean128.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/printing/driver/Printer.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/job/PrintTempFile.h"
#include "platform/runtime/ThreadStop.h"

namespace {
constexpr int kNameChars = 100;
constexpr int kFieldTextChars = 65536;
constexpr int kFieldTypeBarcode = 2;
constexpr int kFieldTypeCounterBarcode = 6;

RECT ToDots(CLabel* label, const RECT& in) {
  RECT out = in;
  if (ILabelDriver* d = label->GetDriver()) d->ActualToPrinter(&in, &out);
  return out;
}

// A stop raised for the job's thread (its host stops it from another thread) stops the pass
// as a stop request does; the pass's own clearing of the request at its start cannot lose it.
bool StopRaised(tagPRINT_JOB& j) {
  if (plat::ThreadStopRaised()) j.stopRequest = 1;
  return j.stopRequest != 0;
}

std::u16string LanguageText(CLabel* label, int number) {
  char16_t text[256] = {};
  if (CWorkspace* ws = label->GetWorkspace()) ws->Language().LoadTextString(number, text, 256);
  return text;
}
}  // namespace

int CPrintLabel::PrinterUsesBanding() {
  return (unsigned(label_->GetPrinterName(nullptr, subcode::Capabilities, 0)) & prncap::kBanding) ? 1 : 0;
}

int CPrintLabel::NextPrinterBand() { return label_->GetPrinterName(nullptr, subcode::NextBand, 0); }

void CPrintLabel::CloseStatusWindowWhenDone() {
  tagPRINT_JOB& j = J();
  CGuiIf* gui = label_->GetGuiIf();
  if (gui && j.fieldsDone >= j.fieldsTotal && gui->Send(guiif::kStatusWindowOpen, nullptr))
    gui->Send(guiif::kCloseStatusWindow, nullptr);
}

int CPrintLabel::pCheckIfPrinterCanSerial(tagLABEL_NEW* label, CField* field) {
  tagPRINT_JOB& j = J();
  j.gs1SerialField = 0;
  j.gs1SerialFieldPtr = nullptr;
  j.jobPerLabel = 0;
  j.hasDatabaseFields = 0;
  j.serialFlags = 0;
  j.printerCounters = 0;
  const bool twoSided = (data_->rec.flags & kLabelDoubleSided) != 0;
  int result = 1;
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField() || f->IsFieldDisabled()) continue;
    if (field && f != field) continue;
    label_->GetPrinterName(nullptr, subcode::PageSide, twoSided && f->IsFieldOnBackSide() ? 1 : 0);
    if (!f->pCheckSerial(label, 1)) result = 0;
  }
  if (result == 1 && j.printerCounters > 0) {
    const int has = label_->GetPrinterName(nullptr, subcode::PrinterCounters, j.printerCounters);
    if (has != 0 && has < j.printerCounters) j.serialFlags |= countingreason::TooManyFields;
  }
  if (j.printerCounters > 0 &&
      !(unsigned(label_->GetPrinterName(nullptr, subcode::Capabilities, 0)) & prncap::kPrinterSerial)) {
    j.serialFlags |= countingreason::PrinterHasNoAutonumber;
    return 0;
  }
  return result;
}

// What the steps of one pass share.
struct CPrintLabel::Pass {
  const char16_t* port;
  const char16_t* name;
  tagLABEL_NEW label;
  unsigned char charTable;
  int continuation, updateCounters;
  CGuiIf* gui;
  int result = 1;
  int newCommand = 0;
  char16_t portText[kPrintTextChars + 1] = {};
  // geometry in dots
  int columns = 1, rows = 1, perPage = 1, pages = 0;
  int leftMargin = 0, topMargin = 0, horPitch = 0, verPitch = 0, widthDots = 0, heightDots = 0;
  int blankPages = 0;
  ILabelRemoteLink* link = nullptr;
  bool databaseReady = true;
  int started = 0;
  // Labels count as sent once the driver confirmed their page: by the next page's start or
  // by the job's end. Drawn labels wait in `unconfirmed` until then.
  int sentThisPass = 0, unconfirmed = 0;
  bool outputFailed = false, stopped = false;
  // pages per driver job, and whether the printer makes the copies itself
  int pagesPerJob = 1;
  bool serialises = false;
  // With a port of the job's own, each job after the first writes a new private file
  // that is appended to the port file once the job ended; the file goes on every path.
  std::optional<PrintTempFile> jobFile{};
  std::u16string portBefore{};
  bool jobOpen = true;  // a job whose restart failed is not open: nothing ends it
};

int CPrintLabel::doPrintLabel(const char16_t* port, const char16_t* name, tagLABEL_NEW label, unsigned char charTable,
                              const char16_t* driverParameters, int continuation, int updateCounters) {
  Pass pass{port, name, label, charTable, continuation, updateCounters, label_->GetGuiIf()};
  BeginPass(pass);
  if (!TakeParametersAndPort(pass, driverParameters)) return 0;
  SendPageGeometry(pass);
  OpenStatusWindow(pass);
  PrepareDatabases(pass);
  SendJobSettings(pass);
  PlanFieldCount(pass);
  StartJob(pass);
  if (pass.started != 1) {
    JobDidNotStart(pass);
    return pass.result;
  }
  RunPages(pass);
  EndJob(pass);
  AfterJob(pass);
  return pass.result;
}

// The quantity (a page's worth when none was given) and the driver's new-command flag.
void CPrintLabel::BeginPass(Pass& pass) {
  tagPRINT_JOB& j = J();
  j.quantityWasZero = 0;
  if (j.quantity == 0) {
    j.quantityWasZero = 1;
    j.quantity = (pass.label.columns ? pass.label.columns : 1) * (pass.label.rows ? pass.label.rows : 1);
  }
  j.passRunning = 1;
  j.passDrawing = 1;
  // the pass's first label: a count that starts again takes new global counter values
  const std::int64_t first = CounterStepAfter(data_->printState, j.labelsBeforePass);
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f))
    f->BeginCounterPass(first);
  if (j.collectMultiUp && j.collectPassStarted)
    pass.newCommand = label_->GetPrinterName(nullptr, subcode::NewCommand, j.collectNewCommand);
  else
    label_->GetPrinterName(nullptr, subcode::NewCommand, 1);
}

// The driver's parameters and the port; false when the driver refused the port.
bool CPrintLabel::TakeParametersAndPort(Pass& pass, const char16_t* driverParameters) {
  tagPRINT_JOB& j = J();
  // the parameters' room is made only for a pass that hands them over: a record of a series does not
  auto sendParameters = [&] {
    char16_t parameters[kPrintTextChars + 1] = {};
    ovn::CopyStringW(parameters, driverParameters ? driverParameters : u"", kPrintTextChars);
    label_->GetPrinterName(parameters, subcode::DriverParameters, kPrintTextChars);
  };
  bool askPort = true;
  if (j.collectMultiUp) {
    if (j.collectPassStarted) {
      j.passRunning = 0;
      askPort = false;
    }
    if (!j.collectNewCommand && !j.remoteSessionLabel && !j.printDialogShown) j.firstPass = 0;
    if (j.firstPass) sendParameters();
    j.collectNewCommand = 0;
  } else {
    sendParameters();
  }
  label_->GetPrinterName(nullptr, subcode::FirstPass, (j.firstPass || pass.newCommand) ? 1 : 0);
  ovn::CopyStringW(pass.portText, pass.port ? pass.port : u"", kPrintTextChars);
  if (askPort &&
      label_->GetPrinterName(nullptr, subcode::CheckPort, reinterpret_cast<std::intptr_t>(pass.portText)) == -1) {
    j.passRunning = 0;
    j.passDrawing = 0;
    return false;
  }
  return true;
}

// The page's geometry in dots, the set-up record for the driver host, the track text and
// the number of pages.
void CPrintLabel::SendPageGeometry(Pass& pass) {
  tagPRINT_JOB& j = J();
  tagLABEL_NEW& label = pass.label;
  j.labelsRemaining = j.quantity;
  if (!j.seriesOfPasses) j.stopRequest = 0;
  if (!label.columns) label.columns = 1;
  if (!label.rows) label.rows = 1;
  pass.columns = label.columns;
  pass.rows = label.rows;
  pass.perPage = pass.columns * pass.rows;
  label_->SetPaperSizeToPrinter(label, &data_->extra);
  const SIZE page = label_->ActualToPrinter(SIZE{pass.columns * label.horPitch, pass.rows * label.verPitch});
  label_->GetPrinterName(nullptr, subcode::PageSize, (std::intptr_t(page.cx) << 16) | (page.cy & 0xFFFF));
  const SIZE margin = label_->ActualToPrinter(SIZE{label.leftMargin, label.topMargin});
  const SIZE pitch = label_->ActualToPrinter(SIZE{label.horPitch, label.verPitch});
  const SIZE size = label_->ActualToPrinter(SIZE{label.width, label.height});
  pass.leftMargin = margin.cx;
  pass.topMargin = margin.cy;
  pass.horPitch = pitch.cx;
  pass.verPitch = pitch.cy;
  pass.widthDots = size.cx;
  pass.heightDots = size.cy;

  tagPRINTERINFO info{};
  auto* bytes = reinterpret_cast<unsigned char*>(&info);
  auto putWord = [&](int index, std::uint32_t value) {
    for (int b = 0; b < 4; ++b) bytes[index * 4 + b] = static_cast<unsigned char>(value >> (8 * b));
  };
  bytes[0] = static_cast<unsigned char>(pass.rows);
  bytes[1] = static_cast<unsigned char>(pass.columns);
  putWord(1, std::uint32_t(pass.horPitch) & 0xFFFF);
  putWord(2, std::uint32_t(pass.verPitch) & 0xFFFF);
  putWord(3, std::uint32_t(std::int32_t(std::int16_t(pass.leftMargin))));
  putWord(4, std::uint32_t(std::int32_t(std::int16_t(pass.topMargin))));
  bytes[36] = j.printOption;
  putWord(10, 0x12345678u);
  putWord(11, std::uint32_t(pass.rows * j.cutAfterNo * pass.columns));
  putWord(12, std::uint32_t(j.quantity));
  if (ILabelDriver* d = label_->GetDriver())
    if (CPrinter* host = d->Host()) host->SendSetupPrinterInfo(&info);

  if (data_->file.printerTrackTextOn) {
    char16_t track[kPrintTextChars + 1] = {};
    ovn::CopyStringW(track, data_->file.printerTrackText, kPrintTextChars);
    label_->GetPrinterName(track, subcode::TrackText, kPrintTextChars);
  }

  j.printerSerialises = pCheckIfPrinterCanSerial(&label, nullptr);
  pass.pages = j.quantity / pass.perPage + (j.quantity % pass.perPage ? 1 : 0);
  // the driver takes its copies in 16 bits: more pages than that are drawn one by one
  if (pass.pages > 0xFFFF) j.printerSerialises = 0;
}

// The status window, unless the host keeps one open or the job runs without.
void CPrintLabel::OpenStatusWindow(Pass& pass) {
  tagPRINT_JOB& j = J();
  CGuiIf* gui = pass.gui;
  if (!(gui && gui->Send(guiif::kStatusWindowOpen, nullptr)) && !j.noStatusWindow && gui) {
    gui->OpenPrintStatusWindow(reinterpret_cast<HostWord>(label_->View().viewWindow), reinterpret_cast<HostWord>(&j),
                               reinterpret_cast<HostWord>(label_), reinterpret_cast<HostWord>(this));
    if (seriesActive) {
      gui->SetPrintProgressRange(passCount);
      gui->SetPrintProgressPos(0);
      gui->SetPrintCountText(0);
    }
  }
  j.stopRequest = 0;
  j.labelsPrinted = 0;
  j.cannotSerialise = j.printerSerialises ? 0 : 1;
}

// The records of the database servers: refreshed, opened and rewound.
void CPrintLabel::PrepareDatabases(Pass& pass) {
  tagPRINT_JOB& j = J();
  pass.link = label_->GetRemoteLink();
  if (j.hasDatabaseFields && !j.realDbBitmap1 && !(j.serialFlags & countingreason::DatabaseField)) {
    label_->RefreshLabel(j.firstPass);
    UpdateDependencies(0);
    j.hasDatabaseFields = 0;
  }
  const bool firstServer = label_->CheckIfDatabaseFieldOnLabel(0) != 0;
  j.hasDatabaseFields = firstServer || label_->CheckIfDatabaseFieldOnLabel(1);
  if (j.hasDatabaseFields && firstServer && pass.link) {
    if (!pass.link->OpenDataBaseServers(*label_)) pass.databaseReady = false;
    if (pass.databaseReady && !statusByPasses && !pass.link->RewindDatabases(*label_)) pass.databaseReady = false;
  }
}

// The driver's text, the label's extra settings, the date and the media values.
void CPrintLabel::SendJobSettings(Pass& pass) {
  tagPRINT_JOB& j = J();
  j.remoteSessionLabel = 0;
  if (!(j.collectMultiUp && !j.collectPassStarted && !pass.continuation && !j.printDialogShown)) {
    if (!j.driverTextFetched) {
      label_->GetPrinterName(j.driverText, subcode::JobDriverText, kPrintTextChars);
      if (j.collectMultiUp) j.driverTextFetched = 1;
    }
  }
  if (!extraFormMade_ || std::memcmp(&extraOfForm_, &data_->extra, sizeof extraOfForm_) != 0) {
    CLabel::CopyExtraInfoFromInternalToFileFormat(extraForm_, data_->extra, 0);
    std::memcpy(&extraOfForm_, &data_->extra, sizeof extraOfForm_);
    extraFormMade_ = true;
  }
  // the driver gets a copy of its own: what it may write in it stays out of the kept form
  tagLBL_LABEL_EXTRAINFO extraFile = extraForm_;
  label_->GetPrinterName(nullptr, subcode::ExtraInfo, reinterpret_cast<std::intptr_t>(&extraFile));
  const std::time_t now = std::time(nullptr);
  if (now != dateSecond_) {
    // one broken-down time a second: the passes of a series mostly start within one
    std::tm t{};
    localtime_r(&now, &t);
    date_.year = static_cast<std::uint16_t>(t.tm_year + 1900);
    date_.month = static_cast<std::uint8_t>(t.tm_mon + 1);
    date_.day = static_cast<std::uint8_t>(t.tm_mday);
    date_.dayOfWeek = static_cast<std::uint8_t>(t.tm_wday);
    date_.hour = static_cast<std::uint8_t>(t.tm_hour);
    date_.minute = static_cast<std::uint8_t>(t.tm_min);
    date_.second = static_cast<std::uint8_t>(t.tm_sec);
    dateSecond_ = now;
  }
  // the driver gets a copy of its own, as it does the extra settings (byte for byte: the
  // record goes whole, the byte after its fields too)
  TIMEDATE_struc date{};
  std::memcpy(&date, &date_, sizeof date);
  label_->GetPrinterName(nullptr, subcode::DateTime, reinterpret_cast<std::intptr_t>(&date));
  label_->GetPrinterName(nullptr, subcode::Sensor, data_->extra.sensor);
  label_->GetPrinterName(nullptr, subcode::PrintMode, data_->extra.printMode);
  label_->GetPrinterName(nullptr, subcode::MediaType, data_->extra.mediaType);
  label_->GetPrinterName(nullptr, subcode::Adjust1, data_->extra.gap);
  label_->GetPrinterName(nullptr, subcode::Adjust2, data_->extra.gapOffset);
  j.databaseError = 0;
  if (label_->GetPrinterName(nullptr, subcode::RibbonSaver, 0) && data_->extra.foilSaver)
    if (ILabelDriver* d = label_->GetDriver())
      if (CPrinter* host = d->Host()) host->SendFoilSaverInfoToPrinter();
  label_->GetPrinterName(nullptr, subcode::AdjustBoth,
                         std::intptr_t((std::uint32_t(data_->extra.gap) << 16) | data_->extra.gapOffset));
  driverRepeatsBitmaps = label_->GetPrinterName(nullptr, subcode::RepeatsBitmaps, 0);
}

// How many field outputs the pass makes, for the status window; the RFID data goes ahead.
void CPrintLabel::PlanFieldCount(Pass& pass) {
  tagPRINT_JOB& j = J();
  const int drawnPages = j.printerSerialises ? 1 : pass.pages;
  const int labelsToDraw = drawnPages * pass.perPage;
  int fieldPrints = label_->GetPrinterName(nullptr, subcode::FieldPrints, 0);
  if (fieldPrints == 0) fieldPrints = 1;
  j.fieldsTotal = (j.blankStage ? 0 : label_->CalcNoFieldToPrint()) * std::min(j.quantity, labelsToDraw) * fieldPrints;
  j.fieldsDone = 0;
  if (pass.gui)
    pass.gui->UpdatePrintStatus(j.labelsPrinted, j.printerSerialises && j.quantityCopy < 2 ? 1 : j.quantity,
                                pass.columns, pass.rows);
  pass.blankPages = j.blankLabels / pass.perPage;
  PrePassRfIdFieldToDriver();
}

// The driver job, when the databases are ready.
void CPrintLabel::StartJob(Pass& pass) {
  tagPRINT_JOB& j = J();
  if (!pass.databaseReady) return;
  const int copies = j.quantityWasZero ? 0 : (j.printerSerialises ? pass.pages : 1);
  const int cut = (j.printerSerialises || j.cutAfterNo < 1) ? j.cutAfterNo : (copies >= j.cutAfterNo ? 1 : 0);
  pass.started = label_->OVNStartPrintLabel(pass.portText, pass.name, static_cast<unsigned short>(copies),
                                            pass.heightDots, pass.widthDots, pass.charTable,
                                            static_cast<unsigned char>(pass.label.speed & 0xFF),
                                            static_cast<unsigned char>(pass.label.density & 0xFF),
                                            static_cast<unsigned short>(cut));
}

void CPrintLabel::AppendJobOutput(Pass& pass) {
  if (J().portOverride && pass.portBefore != pass.portText)
    PrintTempFile::AppendFileAndDelete(pass.portText, pass.portBefore);
  pass.jobFile.reset();
}

// The page after the first: a new driver job for it (one job a label) or the next label of
// the open job. False when the output failed or the job file could not be made.
bool CPrintLabel::OpenNextPage(Pass& pass, int p) {
  tagPRINT_JOB& j = J();
  const int n = pass.pagesPerJob;
  if (n > 1 && j.jobPerLabel) {
    const int ended = label_->EndPrintLabel(0);
    pass.jobOpen = false;
    if (!ended) {
      pass.outputFailed = true;
      return false;
    }
    ConfirmLabels(pass);
    CloseStatusWindowWhenDone();
    if (j.portOverride) {
      AppendJobOutput(pass);
      pass.jobFile.emplace(PrintTempFile::Make());
      if (pass.jobFile->Path().empty()) return false;
      ovn::CopyStringW(pass.portText, pass.jobFile->PortName().c_str(), kPrintTextChars);
    }
    const int cut = (pass.serialises || j.cutAfterNo < 1) ? j.cutAfterNo
                                                          : (((p + 1) % j.cutAfterNo == 0 || p + n >= pass.pages) ? 1 : 0);
    if (label_->OVNStartPrintLabel(pass.portText, pass.name, 1, pass.heightDots, pass.widthDots, pass.charTable,
                                   static_cast<unsigned char>(pass.label.speed & 0xFF),
                                   static_cast<unsigned char>(pass.label.density & 0xFF),
                                   static_cast<unsigned short>(cut)) != 1) {
      pass.outputFailed = true;
      return false;
    }
    pass.jobOpen = true;
  } else {
    if (!label_->NextLabel()) {
      pass.outputFailed = true;
      return false;
    }
    ConfirmLabels(pass);
  }
  j.labelsPrinted = std::min(j.labelsPrinted + n * pass.perPage, j.quantity);
  if (pass.gui) pass.gui->UpdatePrintStatus(j.labelsPrinted, j.quantity, pass.columns * n, pass.rows);
  return true;
}

// Draws page p, band after band when the printer uses bands; false when a band could not
// go back to the page's first record (the page loop ends).
bool CPrintLabel::DrawPageBands(Pass& pass, int p, int* drawn) {
  tagPRINT_JOB& j = J();
  // the GS1 serial of the page, kept so that every band draws the same serials
  CField* serialField = SerialFieldOfPage();
  std::u16string savedData, savedFormat;
  if (serialField) {
    std::vector<char16_t> content(kFieldTextChars, 0), format(kFieldTextChars, 0);
    serialField->GetFieldContentAndFormat(content.data(), format.data(), 0);
    savedData = content.data();
    savedFormat = format.data();
    label_->Ean128().SaveAiSerialNumber(savedData);
  }
  if (!PrinterUsesBanding()) {
    *drawn = pDrawPage(pass.label, j.labelsRemaining, 1, p, 1, pass.leftMargin, pass.topMargin, pass.horPitch,
                       pass.verPitch);
    return true;
  }
  const int recordsAtPage = j.recordsAdvanced;
  // every band draws the page's labels: a label is incomplete once, however many of its
  // bands failed it
  const int incompleteAtPage = j.labelsIncomplete;
  int mostIncomplete = 0;
  for (bool firstBand = true;; firstBand = false) {
    const int band = NextPrinterBand();
    if (band < 1) break;
    // the first band records the places of the pictures it sends; a later band whose
    // driver needs no more than those places gets them again in place of the fields
    if (firstBand) bandFieldPictures_.clear();
    bandFieldAt_ = 0;
    bandPictures_ = firstBand ? BandPictures::Record
                    : label_->GetPrinterName(nullptr, subcode::BandPicturePlaces, 0) ? BandPictures::Replay
                                                                                      : BandPictures::Off;
    if (serialField) {
      // a later band draws the serials the first band issued: each issue is stored
      // in the shared settings file, so the serials are replayed, never issued again
      replaySerials_ = !firstBand;
      if (firstBand) bandSerials_.clear();
      serialField->SetFieldContent(savedData.c_str(), savedFormat.c_str());
      label_->Depend().UpdateDependentFieldsEx(0, serialField, serialField->FieldName(), savedData.c_str());
    }
    if (j.fieldsDone >= j.fieldsTotal) j.fieldsDone = 0;
    if (!firstBand && pass.perPage > 1 && j.hasDatabaseFields && j.recordsAdvanced > recordsAtPage && pass.link) {
      // the band draws the page's labels again: back to the page's first record
      int answer = pass.link->RewindDatabases(*label_) ? 0 : -1;
      for (int k = 0; answer >= 0 && k < recordsAtPage; ++k) answer = pass.link->NextDatabaseRecord(*label_);
      if (answer < 0) {
        j.databaseError = answer;
        j.labelsRemaining = 0;
        break;
      }
      j.recordsAdvanced = recordsAtPage;
    }
    j.labelsIncomplete = incompleteAtPage;
    *drawn = pDrawPage(pass.label, j.labelsRemaining, 1, p, 1, pass.leftMargin, pass.topMargin, pass.horPitch,
                       pass.verPitch);
    mostIncomplete = std::max(mostIncomplete, j.labelsIncomplete - incompleteAtPage);
    if (StopRaised(j)) break;
  }
  j.labelsIncomplete = incompleteAtPage + mostIncomplete;
  replaySerials_ = false;
  bandPictures_ = BandPictures::Off;
  return !j.databaseError;
}

// The next record for the next page; false when the database ran out or failed.
bool CPrintLabel::NextPageRecord(Pass& pass) {
  tagPRINT_JOB& j = J();
  if (!(j.hasDatabaseFields && !j.dataSetPrint && pass.link && label_->CheckIfDatabaseFieldOnLabel(0))) return true;
  const int answer = pass.link->NextDatabaseRecord(*label_);
  if (answer < 0) {
    j.databaseError = answer;
    j.labelsRemaining = 0;
    return false;
  }
  ++j.recordsAdvanced;
  return true;
}

// The pages of the started job.
void CPrintLabel::RunPages(Pass& pass) {
  tagPRINT_JOB& j = J();
  ResetCountersOnResetTime();
  j.cancelled = 0;
  j.stopRequest = 0;
  if (!j.lastPassOfSeries) {
    if ((!j.collectMultiUp && j.jobPerLabel) || (j.pageByPage && statusByPasses))
      label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 1);
    else if (!j.pageByPage && statusByPasses && !j.blankRoundPending)
      label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 0);
  }
  int n = label_->GetPrinterName(nullptr, subcode::PagesPerJob, 0);
  pass.serialises = j.printerSerialises != 0;
  if (j.skipCount) n = 1;
  if (n <= 0) {
    n = 1;
  } else if (!pass.serialises) {
    n = 1;
  } else if (n < pass.pages) {
    pass.serialises = false;
  }
  pass.pagesPerJob = n;
  passResult_ = 1;
  pass.portBefore = pass.port ? pass.port : u"";
  for (int p = 0; p < pass.pages; p += n) {
    pageIndex = (p == 0 && j.collectMultiUp && !j.collectPassStarted) ? -1 : p;
    if (p > 0 && !OpenNextPage(pass, p)) break;
    if (j.cancelled || StopRaised(j)) break;
    int drawn = 0;
    if (!DrawPageBands(pass, p, &drawn)) break;
    pass.unconfirmed += pass.serialises ? std::min(j.quantity, pass.pages * pass.perPage) : drawn;
    if (StopRaised(j) || pass.serialises) break;
    j.labelsRemaining -= drawn;
    j.labelsBeforePass += drawn;
    if (j.labelsRemaining <= 0) break;
    if (!NextPageRecord(pass)) break;
  }
  if (!passResult_) pass.result = 0;
}

void CPrintLabel::ConfirmLabels(Pass& pass) {
  if (pass.unconfirmed > 0 && label_->GetPrinterName(nullptr, subcode::MarkLabels, pass.unconfirmed))
    portMarked_ = true;
  pass.sentThisPass += pass.unconfirmed;
  pass.unconfirmed = 0;
}

void CPrintLabel::CountLabelsTaken(Pass& pass) {
  tagPRINT_JOB& j = J();
  // the failed port's marks cover the series' labels before this pass and this pass's
  // confirmed ones; a driver that keeps no marks answers 0
  const int before = j.labelsPending;
  const int taken = std::clamp(label_->GetPrinterName(nullptr, subcode::LabelsTaken, 0), 0, before + pass.sentThisPass);
  j.labelsSent += taken;
  j.labelsPending = 0;
  pass.sentThisPass = std::max(taken - before, 0);
}

// The end of the job. A stopped job is ended too, so the driver closes what it has begun;
// the counters then move only by the labels sent.
void CPrintLabel::EndJob(Pass& pass) {
  tagPRINT_JOB& j = J();
  j.collectPassStarted = 0;
  j.passRunning = 0;
  j.passDrawing = 0;
  if (j.stopRequest || pass.outputFailed) {
    // a stop, or output that did not reach the printer: the job ends here and fails
    j.passCounter = -1;
    pass.result = 0;
    j.cancelled = 1;
    if (pass.jobOpen && !pass.outputFailed && (labelStopped_ || pass.unconfirmed == 0)) {
      // the open label was stopped before it was whole, or none followed the last one the
      // driver confirmed: the driver drops it, so that neither a part of a label nor a
      // filler label in its place is printed (once: a host's Cancel may have told it)
      if (!j.outputAborted)
        label_->GetPrinterName(nullptr, subcode::AbortOutput, labelHeldBack_ ? subcode::kAbortHoldsBackLabel : 0);
      j.outputAborted = 1;
      pass.unconfirmed = 0;
    }
    if (pass.jobOpen && label_->EndPrintLabel(0) && !pass.outputFailed) ConfirmLabels(pass);
    if (pass.jobOpen) AppendJobOutput(pass);
  } else {
    if (!j.collectMultiUp && j.jobPerLabel && !j.pageByPage) label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 0);
    if (pass.jobOpen) {
      if (label_->EndPrintLabel(static_cast<unsigned short>(pass.blankPages)))
        ConfirmLabels(pass);
      else
        pass.outputFailed = true;
      AppendJobOutput(pass);
    }
    if (pass.outputFailed) {
      j.passCounter = -1;
      pass.result = 0;
      j.cancelled = 1;
    }
    CloseStatusWindowWhenDone();
    if (j.databaseError == -3 && pass.gui) pass.gui->DisplayErrorMessage(LanguageText(label_, 236).c_str());
  }
  pass.stopped = j.stopRequest != 0 || pass.outputFailed;
  if (pass.outputFailed) {
    // what went through a port kept open may be lost with it: the labels count that its
    // printer took
    j.outputFailed = 1;
    CountLabelsTaken(pass);
  } else if (j.seriesOfPasses) {
    j.labelsPending += pass.sentThisPass;  // the port stays open: its close decides
  } else {
    j.labelsSent += j.labelsPending + pass.sentThisPass;
    j.labelsPending = 0;
  }
}

// After the job: the end notices, the counters and the view.
void CPrintLabel::AfterJob(Pass& pass) {
  tagPRINT_JOB& j = J();
  if (!j.seriesOfPasses) {
    if (seriesActive) Notice(guiif::kPrintSeriesEnd);
    Notice(guiif::kPrintStateReset);
    if (j.hasDatabaseFields && !j.databasePrint && !label_->IsTestPrint() && pass.link)
      pass.link->CloseDataBaseServers(*label_);
  }
  if (CAppIf* app = label_->GetAppIf())
    app->NotifyPrintJob(reinterpret_cast<HostWord>(label_->View().viewWindow), 2, 0, 0);
  if (!j.seriesOfPasses) j.stopRequest = 0;
  AdvanceCountersAfterPass(pass);
  if (!AppAsk(appif::kAskBeforeRedraw) && !pass.continuation && !j.inPrintLabel && !AppAsk(appif::kAskBeforeRedraw))
    Notice(guiif::kRedrawLabelView);
}

// The counters, only outside a test print and on the last printer of a set.
void CPrintLabel::AdvanceCountersAfterPass(Pass& pass) {
  tagPRINT_JOB& j = J();
  if (label_->IsTestPrint() || !j.lastPrinterOfSet) return;
  const bool collected = pass.perPage > 1 && j.quantityCopy >= j.quantity && j.collectMultiUp;
  int changed = 0;
  if (!collected && pass.updateCounters && !j.countersAtSeriesEnd) {
    int k = 1;
    if (j.quantityWasZero)
      k = 0;
    else if (!j.printerSerialises)
      k = 1;
    else if (pass.perPage > 1)
      k = 1;
    else
      k = j.quantity;
    // a stopped pass moves the counters by the labels that reached the driver only
    if (pass.stopped) k = std::min(k, pass.sentThisPass);
    changed = label_->UpdateCounterFields(k);
  }
  if (changed && label_->GetLabelFileName()[0]) {
    if (pass.continuation)
      j.savePending = 1;
    else
      SaveAfterPrint();
  } else if (!pass.continuation) {
    label_->UpdateDBFields();
    label_->UpdateGlobalCounters();
  }
}

// The job did not start: the pass fails.
void CPrintLabel::JobDidNotStart(Pass& pass) {
  tagPRINT_JOB& j = J();
  pass.result = 0;
  j.outputFailed = 1;
  j.labelsPending = 0;
  j.passRunning = 0;
  j.passDrawing = 0;
  Notice(guiif::kPrintStateReset);
  j.stopRequest = 1;
  j.cancelled = 1;
  if (j.collectMultiUp) {
    if (CAppIf* app = label_->GetAppIf()) app->LogEvent(logevent::kCouldNotConnectToPort, u"");
  } else if (pass.databaseReady) {
    ShowJobStartError(pass.started);
  }
}

void CPrintLabel::SaveAfterPrint() {
  if (label_->SaveAfterPrint()) {
    label_->SetLabelModified(0);
    if (CGuiIf* gui = label_->GetGuiIf()) gui->SetLabelModified(0);
  }
  label_->UpdateDBFields();
  label_->UpdateGlobalCounters();
}

void CPrintLabel::ShowJobStartError(int code) {
  int text = 2172;
  switch (code) {
    case 5:
    case 53:
    case 67:
    case 1722:
    case 1801:
      text = 2170;
      break;
    case 26:
      text = 658;
      break;
    case 1326:
      text = 2171;
      break;
    case 1223:
      return;
    default:
      break;
  }
  CGuiIf* gui = label_->GetGuiIf();
  if (!gui) return;
  const std::u16string message = LanguageText(label_, 662) + u": " + LanguageText(label_, text);
  gui->DisplayErrorMessage(message.c_str());
}

int CPrintLabel::pDrawPage(const tagLABEL_NEW& label, int labelsLeft, int /*copies*/, int page, int updateAuto,
                           int leftMargin, int topMargin, int horPitch, int verPitch) {
  tagPRINT_JOB& j = J();
  const int columns = label.columns ? label.columns : 1, rows = label.rows ? label.rows : 1;
  j.labelOnPage = 0;
  int row = 0, column = 0;
  if (page == 0 && j.skipCount) {
    row = j.skipCount / columns;
    column = j.skipCount % columns;
  }
  if (row >= rows) return 0;
  int drawn = 0;
  for (; row < rows; ++row, column = 0) {
    for (; column < columns; ++column) {
      if (drawn > 0 && j.hasDatabaseFields) ++j.recordsAdvanced;
      j.notPageFull = j.labelOnPage != columns * rows ? 1 : 0;
      data_->printState.printedCount = j.labelsBeforePass + drawn;
      data_->printState.totalQuantity = j.quantity;
      labelStopped_ = labelHeldBack_ = 0;
      if (!pDrawLabel(leftMargin + column * horPitch, topMargin + row * verPitch, !j.notPageFull, updateAuto))
        passResult_ = 0;
      // a label stopped before its fields were all sent does not count as printed, nor
      // takes a serial number
      if (labelStopped_) return drawn;
      if (CField* serial = SerialFieldOfPage()) {
        const std::size_t at = std::size_t(drawn);
        if (replaySerials_ && at < bandSerials_.size()) {
          serial->SetFieldContent(bandSerials_[at].first.c_str(), bandSerials_[at].second.c_str());
          label_->Depend().UpdateDependentFieldsEx(0, serial, serial->FieldName(), bandSerials_[at].first.c_str());
        } else {
          CalculateNextAIserial(serial);
          std::vector<char16_t> content(kFieldTextChars, 0), format(kFieldTextChars, 0);
          serial->GetFieldContentAndFormat(content.data(), format.data(), 0);
          bandSerials_.emplace_back(content.data(), format.data());
        }
      }
      j.notPageFull = 0;
      ++drawn;
      if (drawn >= labelsLeft || StopRaised(j)) return drawn;
      ++j.labelOnPage;
      if (j.gs1SerialField) UpdateDependencies(0);
    }
  }
  return drawn;
}

int CPrintLabel::pDrawLabel(int x, int y, int pageFull, int updateAuto) {
  tagPRINT_JOB& j = J();
  if (AppAsk(appif::kAskBeforeRedraw)) pageFull = 0;
  j.labelOffsetX = x;
  j.labelOffsetY = y;
  if (j.blankStage) return 1;
  if (updateAuto) label_->Depend().UpdateAllAutofieldDependencies();
  int result = 1;
  if (!label_->FillAllDBfieldsFromFieldNames()) result = 0;
  if (!PrepareRfIdFields()) {
    // a tag whose data cannot be merged stops the job before any of its label is sent
    HoldBackLabel();
    return 0;
  }

  const bool twoSided = (data_->rec.flags & kLabelDoubleSided) != 0;
  const unsigned caps = unsigned(label_->GetPrinterName(nullptr, subcode::Capabilities, 0));
  CFieldList& list = label_->FieldList();
  list.FillCurrentTable();
  const int count = label_->GetNoFields();
  for (int i = 0; CField* f = label_->GetFieldAt(i); ++i) {
    if (!f->IsValidField() || f->IsFieldDisabled()) continue;
    const BandFieldPictures* replay = ReplayableInBand(f);
    if (!replay) label_->GetPrinterName(nullptr, subcode::BeforeField, 0);
    if (TestCancelPrint()) break;
    if (StopRaised(j)) {
      labelStopped_ = 1;
      return 0;
    }
    int printed = 1;
    if (replay) {
      // the driver recalls what the first band sent: only the places go again
      j.realDbBitmap1 = j.realDbBitmap2 = 0;
      for (const POINT& at : replay->places)
        if (!label_->pBitBlt(at.x, at.y, nullptr)) printed = 0;
    } else {
      printed = PrintFieldInBand(f, x, y, pageFull, twoSided, caps);
    }
    ++j.fieldsDone;
    if (!printed) {
      // a field that cannot print fails the label; it is shown and logged, never skipped silently
      const int number = count - list.FldGetDisplayIndex(f);
      const std::string digits = std::to_string(number);
      const std::u16string message = LanguageText(label_, 403) + u"\n" + LanguageText(label_, 662) + u":" +
                                     std::u16string(digits.begin(), digits.end());
      if (CGuiIf* gui = label_->GetGuiIf()) gui->DisplayErrorMessage(message.c_str());
      if (CAppIf* app = label_->GetAppIf()) app->LogEvent(logevent::kPrintLabelIoError, f->FieldName());
      // A label without one of its fields is never printed: the job stops here and the
      // driver drops the open label (the job's end), so only the whole labels before it
      // reach the printer.
      HoldBackLabel();
      return 0;
    }
  }
  return result;
}

void CPrintLabel::HoldBackLabel() {
  tagPRINT_JOB& j = J();
  j.labelsIncomplete += j.printerSerialises ? std::max(j.quantity, 1) : 1;
  j.stopRequest = 1;
  labelStopped_ = 1;
  labelHeldBack_ = 1;
}

const CPrintLabel::BandFieldPictures* CPrintLabel::ReplayableInBand(CField* field) {
  if (bandPictures_ != BandPictures::Replay) return nullptr;
  const std::size_t at = bandFieldAt_;
  if (at >= bandFieldPictures_.size() || bandFieldPictures_[at].field != field || !bandFieldPictures_[at].replayable)
    return nullptr;
  ++bandFieldAt_;
  return &bandFieldPictures_[at];
}

// A field's print with what the driver hears before it; in a first band its pictures are
// recorded. Only a fixed single-line text that printed and sent nothing but its pictures
// through the job's picture output is replayed: its kind sends either a printer text or pictures.
int CPrintLabel::PrintFieldInBand(CField* f, int x, int y, int pageFull, bool twoSided, unsigned caps) {
  tagPRINT_JOB& j = J();
  std::optional<BandFieldPictures> record;
  // the field's own pictures only, however its print ends
  struct Recording {
    BandFieldPictures*& into;
    ~Recording() { into = nullptr; }
  } recording{recordingPictures_};
  if (bandPictures_ == BandPictures::Record) {
    record.emplace();
    record->field = f;
    recordingPictures_ = &*record;
  } else if (bandPictures_ == BandPictures::Replay && bandFieldAt_ < bandFieldPictures_.size() &&
             bandFieldPictures_[bandFieldAt_].field == f) {
    ++bandFieldAt_;  // a field of the first band printed in full again
  }
  const int prePrinted = f->GetPrePrinted();
  f->SetPrePrinted(0);
  label_->GetPrinterName(nullptr, subcode::PageSide, twoSided && f->IsFieldOnBackSide() ? 1 : 0);
  char16_t fieldName[kNameChars + 1] = {};
  ovn::CopyStringW(fieldName, f->FieldName(), kNameChars);
  label_->GetPrinterName(fieldName, subcode::FieldName, kNameChars);
  j.realDbBitmap1 = 0;
  RECT box = ToDots(label_, f->Record().box);
  box.left += x;
  box.right += x;
  box.top += y;
  box.bottom += y;
  label_->GetPrinterName(nullptr, subcode::FieldRect, reinterpret_cast<std::intptr_t>(&box));
  label_->GetPrinterName(nullptr, subcode::CutAtStart, data_->extra.cutAtStart);
  j.realDbBitmap2 = 0;
  if (f->CheckIfDBflagSetForField()) label_->GetPrinterName(nullptr, subcode::VariableField, 0);
  if (caps & prncap::kFieldIds) {
    char16_t id[kNameChars + 1] = {};
    ovn::CopyStringW(id, f->Record().driverId, kNameChars);
    label_->GetPrinterName(fieldName, subcode::FieldText1, kNameChars);
    label_->GetPrinterName(id, subcode::FieldText2, kNameChars);
  }
  const int printed = f->Print(nullptr, &box, pageFull);
  f->SetPrePrinted(prePrinted);
  recordingPictures_ = nullptr;
  if (record) {
    const int kind = f->GetFieldTypeID();
    // Only a fixed text: a counter's or a record's print also sets what later fields read
    // (the job's counter settings, dependents' values, the record of a page's label).
    record->replayable = printed && !record->otherOutput && !record->places.empty() && kind == kFieldText &&
                         f->GetFieldDataType() == kDataFixed && !f->CheckIfDBflagSetForField();
    bandFieldPictures_.push_back(std::move(*record));
  }
  return printed;
}

CField* CPrintLabel::SerialFieldOfPage() {
  tagPRINT_JOB& j = J();
  if (!j.gs1SerialField || !j.gs1SerialFieldPtr) return nullptr;
  // only while the field is still one of the label's barcode fields
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f))
    if (f == j.gs1SerialFieldPtr) {
      const int type = f->GetFieldTypeID();
      return type == kFieldTypeBarcode || type == kFieldTypeCounterBarcode ? f : nullptr;
    }
  return nullptr;
}

void CPrintLabel::CalculateNextAIserial(CField* field) {
  if (!field) return;
  std::vector<char16_t> content(kFieldTextChars, 0), format(kFieldTextChars, 0);
  field->GetFieldContentAndFormat(content.data(), format.data(), 0);
  std::u16string data = content.data(), mask = format.data();
  label_->Ean128().NextAiSerialNumber(data);
  // the mask's fixed characters follow the new data; its placeholders stay
  const tagINIFILE_SETUPDATA* setup = label_->GetSetupBlock();
  const char16_t digit = setup ? setup->FORMCHAR_DECDIGIT : u'^';
  const char16_t alnum = setup ? setup->FORMCHAR_ALPHANUM : u'\\';
  for (std::size_t i = 0; i < mask.size() && i < data.size(); ++i)
    if (mask[i] != digit && mask[i] != alnum) mask[i] = data[i];
  field->SetFieldContent(data.c_str(), mask.c_str());
  label_->Depend().UpdateDependentFieldsEx(0, field, field->FieldName(), data.c_str());
  label_->Ean128().WriteAiSetupToFile();
}
