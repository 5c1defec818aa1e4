// The job: the print dialog decision, the stages of quantities, pages and blank labels, the
// data-set print on one printer or a set of printers, and the end of the job.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/Ean128.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/pages/ColRow.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/printing/driver/Printer.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/content/NewDb.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/job/PrintTempFile.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "platform/gdi/PrintQueue.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "platform/runtime/RuntimeDir.h"

namespace {
// One data-set print at a time on a thread: the pass and its driver session are not
// re-entrant. Sessions of the print server print on threads of their own, each with its
// own label and driver session.
thread_local std::atomic<int> g_dataSetNesting{0};

bool IsBarePort(std::u16string_view port) {
  if (port.size() != 3) return false;
  auto is = [port](std::u16string_view bare) {
    for (std::size_t i = 0; i < 3; ++i) {
      char16_t c = port[i];
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
      if (c != bare[i]) return false;
    }
    return true;
  };
  return is(u"COM") || is(u"LPT") || is(u"USB") || is(u"IP:");
}
}  // namespace

std::unique_ptr<ILabelJob> MakeLabelJob(CLabel* label, tagLABEL_DATA* data) {
  return std::make_unique<CPrintLabel>(label, data);
}

CPrintLabel& CLabel::PrintJob() { return static_cast<CPrintLabel&>(Job()); }

CPrintLabel::CPrintLabel(CLabel* label, tagLABEL_DATA* data) : CLabelMember(label, data) {
  // pages the multi-up collector flushes print through this job
  label->SetMultiUpPrinter([this](const MultiUpRecord&, const MultiUpPrintTexts&, int copies, int empty) {
    PrintCollectedPage(copies, empty);
  });
}

tagPRINT_JOB& CPrintLabel::J() { return data_->job; }

int CPrintLabel::LabelsPerPage() const {
  const int columns = data_->rec.columns ? data_->rec.columns : 1;
  const int rows = data_->rec.rows ? data_->rec.rows : 1;
  return columns * rows;
}

void CPrintLabel::Notice(int code, std::intptr_t w0) {
  CGuiIf* gui = label_->GetGuiIf();
  if (!gui) return;
  tagHOSTBLOCK block;
  block.w[0] = w0;
  gui->Send(code, &block);
}

int CPrintLabel::AppAsk(int code) {
  CAppIf* app = label_->GetAppIf();
  return app ? int(app->Send(code, nullptr)) : 0;
}

int CPrintLabel::PrinterFunctionEx(char16_t* buffer, int subCode, std::intptr_t parameter, int skip) {
  return skip ? 0 : label_->GetPrinterName(buffer, subCode, parameter);
}

int CPrintLabel::ShowVariablePrintScreen(int count) {
  CGuiIf* gui = label_->GetGuiIf();
  return gui && gui->HasHost() ? gui->ShowVariablePrintScreen(count) : 1;
}

int CPrintLabel::TestCancelPrint() {
  CGuiIf* gui = label_->GetGuiIf();
  return gui ? gui->TestCancelPrint(reinterpret_cast<HostWord>(&J())) : 0;
}

int CPrintLabel::DisplayPrintStartDialog(int* databaseFlag, int* source, int* mode) {
  CGuiIf* gui = label_->GetGuiIf();
  int result = 1;
  tagHOSTBLOCK block;
  block.w[0] = reinterpret_cast<HostWord>(databaseFlag);
  block.w[1] = reinterpret_cast<HostWord>(source);
  block.w[2] = reinterpret_cast<HostWord>(mode);
  block.w[3] = reinterpret_cast<HostWord>(&result);
  block.w[4] = reinterpret_cast<HostWord>(&J());
  const HostWord answer = gui ? gui->Send(guiif::kPrintDialog, &block) : 0;
  J().driverTextFetched = 0;
  J().printDialogShown = 1;
  return answer == 1 ? 1 : 0;
}

void CPrintLabel::ResetCountersOnResetTime() {
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f))
    f->ResetCounterOnResetTime();
}

// --- The job ---

int CPrintLabel::StartPrintDialog(void* menu, int noDialog) {
  tagPRINT_JOB& j = J();
  statusByPasses = 0;
  Notice(guiif::kPrintJobStart, 0);

  int databaseJob = 0;
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f))
    if (f->IsValidField() && !f->IsFieldDisabled() && f->GetDatabaseNumber() == 2) databaseJob = 1;

  if (j.jobBusy) return 0;
  int remembered = 0;
  if (databaseJob) remembered = label_->Records().GetCurRecord();
  label_->Ean128().ResetGroupCounter();
  j.jobBusy = 1;
  TakeCutSettings();
  // A stop belongs to the job it happened in: a new job prints its first pass.
  j.passCounter = 0;
  j.cancelled = 0;
  j.outputAborted = 0;
  j.labelsSent = 0;
  j.labelsPending = 0;
  j.outputFailed = 0;
  j.labelsIncomplete = 0;
  j.databaseErrorShown = 0;  // each job may show one database message

  int result = 1;
  CGuiIf* gui = label_->GetGuiIf();
  const bool hostDialog = gui && gui->HasHost();
  if (j.externalPrint) {
    j.quantity = j.externalQuantity;
    label_->GetDefaultPrinterPortEx(data_->rec);
  } else if ((!databaseJob && noDialog) || !hostDialog) {
    // without a host no dialog is shown: the job prints as it stands
    label_->GetDefaultPrinterPortEx(data_->rec);
  } else {
    int flag = databaseJob;
    if (!DisplayPrintStartDialog(&flag, &j.recordSource, &j.databaseMode)) result = 0;
  }

  if (result) {
    // The command's jobs ask the spooler for its queues once, after the dialog: a queue
    // added while it was open is found.
    const plat::gdi::QueueListScope queues;
    j.passesDone = 0;
    const int cutAfterPrint = j.cutAfterPrint;
    const int quantity = j.quantity;
    j.blankLabelsCopy = j.blankLabels;
    int blanks = 0;
    if (j.blankLabels) {
      blanks = j.blankLabels;
      j.blankLabels = 0;
      label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 1);
      j.blankRoundPending = 1;
      if (cutAfterPrint) j.cutAfterPrint = j.cutAfterNo = 0;
    }

    bool printed = false;
    if (databaseJob) {
      statusByPasses = 1;
      Notice(guiif::kPrintJobStart, 1);
      if (j.databaseMode) {
        if (j.cutAfterRecord) j.cutAfterNo = j.recordSource;
        if (PrintMultiDataset(j.databaseMode == 2, j.recordSource, menu) < 0) j.cancelled = 1;
        printed = true;
      }
    } else {
      j.passesDone = 0;
      if (j.quantity > 1) {
        j.printerSerialises = pCheckIfPrinterCanSerial(&data_->rec, nullptr);
        if (!j.printerSerialises) {
          PrintLabel_NoDatabase_HandleCounters(menu);
          printed = true;
        }
      }
    }
    if (!printed) {
      j.dataSetPrint = 1;
      if (databaseJob) j.databasePrint = 1;
      const int keep = j.keepLabelCount;
      j.keepLabelCount = 1;
      // a single pass is the job's first: the driver sends the whole format set-up and
      // downloads the label's graphics
      j.firstPass = 1;
      PrintCurrentDataSet(menu);
      j.firstPass = 0;
      j.keepLabelCount = keep;
      j.dataSetPrint = 0;
      j.databasePrint = 0;
    }

    if (blanks) {
      // the blank stage: the same job with no fields
      j.blankStage = 1;
      j.quantity = blanks;
      j.dataSetPrint = 1;
      j.firstPass = 1;
      j.driverTextFetched = 0;
      if (cutAfterPrint) {
        j.cutAfterPrint = 1;
        j.cutAfterNo = j.quantity;
      }
      if (!j.cancelled) PrintCurrentDataSet(menu);
      label_->GetPrinterName(nullptr, subcode::ReleasePort, 0);
      j.blankStage = 0;
      j.blankRoundPending = 0;
      j.dataSetPrint = 0;
      j.quantity = quantity;
      j.cutAfterPrint = cutAfterPrint;
    }
  }

  EndOfJob(databaseJob, remembered);
  // a job whose output did not reach the printer whole failed, whatever the dialog said
  return j.outputFailed || j.labelsIncomplete ? 0 : result;
}

void CPrintLabel::TakeCutSettings() {
  // the job changes its cuts from stage to stage; the label's own settings stay as saved
  tagPRINT_JOB& j = J();
  j.cutAfterNo = data_->extra.cutAfterNo;
  j.cutAfterPrint = data_->extra.cutFlag2;
  j.cutAfterEach = data_->extra.cutAfterEach;
  j.cutAfterRecord = data_->extra.cutFlag3;
}

void CPrintLabel::EndOfJob(int databaseJob, int remembered) {
  tagPRINT_JOB& j = J();
  if (j.externalPrint) {
    if (!j.replyServer[0]) {
      // the label's own names: those a client set with CLIENTNAME, also on a new label
      ovn::CopyStringW(j.replyServer, data_->extra.dbServer[kLabelServerPair], kReplyNameChars);
      ovn::CopyStringW(j.replyTopic, data_->extra.dbTopic[kLabelServerPair], kReplyNameChars);
    }
    if (j.replyServer[0]) {
      std::u16string text = u"PRINTFINISHED";
      // only a job that printed every label whole is reported as finished
      if (j.cancelled || j.outputFailed || j.labelsIncomplete) text += u" ABORTED";
      label_->SendNamedPipeCommandToClient(text.c_str());
    }
  }
  if (databaseJob) label_->Records().ReadGivenRecord(remembered);
  j.printingActive = 0;
  if (!AppAsk(appif::kAskBeforeRedraw)) label_->RedrawLabel(0);
  j.jobBusy = 0;
  label_->RefreshLabel(-1);
}

int CPrintLabel::PrintLabel_NoDatabase_HandleCounters(void* menu) {
  tagPRINT_JOB& j = J();
  const int per = LabelsPerPage();
  int interval = j.cutAfterPrint ? j.quantity : j.cutAfterNo;
  if (interval < 0) interval = 0;
  if (per > 1) interval = (interval + per - 1) / per;
  const int pageByPage = j.pageByPage, cutAfterEach = j.cutAfterEach, quantity = j.quantity,
            cutAfterPrint = j.cutAfterPrint, cutAfterNo = j.cutAfterNo;
  j.pageByPage = 1;
  const int result = PrintCurrentDataSetHandleCount(j.quantity, interval, menu);
  j.pageByPage = pageByPage;
  j.cutAfterEach = cutAfterEach;
  j.quantity = quantity;
  j.cutAfterPrint = cutAfterPrint;
  j.cutAfterNo = cutAfterNo;
  return result;
}

// Each pass of a series drew its labels at their place in the job from the counters'
// values at its start; stepping the kept counters after each pass as well would count
// every earlier label again. They move once, by the labels sent, so that a series whose
// printer dropped it leaves them where the labels it lost began.
void CPrintLabel::UpdateCountersAfterSeries(int sent) {
  tagPRINT_JOB& j = J();
  if (sent <= 0 || label_->IsTestPrint() || j.collectMultiUp) return;
  for (int i = 0; CField* f = label_->GetFieldAt(i); ++i)
    if (f->IsCountField()) f->SetAutoIndex(0);
  if (label_->UpdateCounterFields(sent) && label_->GetLabelFileName()[0]) {
    SaveAfterPrint();
  } else {
    label_->UpdateDBFields();
    label_->UpdateGlobalCounters();
  }
}

int CPrintLabel::PrintCurrentDataSetHandleCount(int total, int cutEvery, void* menu) {
  tagPRINT_JOB& j = J();
  const int per = LabelsPerPage();
  j.quantity = per;
  const int remainder = total % per;
  const int passes = total / per + (remainder ? 1 : 0);
  j.cutAfterPrint = 0;
  j.passesDone = 0;
  if (passes > 1) {
    label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 1);
    j.seriesOfPasses = 1;
  }
  statusByPasses = 1;
  passCount = passes;
  passIndex = 0;
  Notice(guiif::kPrintSeries, 1);
  seriesActive = 1;
  const int keep = j.keepLabelCount;
  j.keepLabelCount = 1;
  const int sentBefore = j.labelsSent;
  portMarked_ = false;
  const SeriesDriverScope driverScope(*this);
  j.countersAtSeriesEnd = 1;

  for (int i = 0; i < passes; ++i) {
    const bool last = i == passes - 1;
    if (last && remainder) j.quantity = remainder;
    j.labelsBeforePass = i * per;
    j.morePassesFollow = last ? 0 : 1;
    j.firstPass = i == 0 ? 1 : 0;
    passIndex = i;
    j.cutAfterEach = j.cutAfterNo = (cutEvery && (i + 1) % cutEvery == 0) ? 1 : 0;
    if (last) {
      if (passes > 1) {
        // the last pass still writes to the port kept for the series, which closes at its
        // end: one connection and one file for the whole job (a blank stage that follows
        // keeps it and lets it go itself)
        if (!j.blankRoundPending) label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 0);
        j.seriesOfPasses = 0;
        j.lastPassOfSeries = 1;
      } else if (per > 1) {
        j.lastPassOfSeries = 1;
      }
    }
    PrintCurrentDataSet(menu);
    if (j.cancelled) break;
    Notice(guiif::kSetPrintProgressPos, i + 1);
    Notice(guiif::kSetPrintCountText, i + 1);
    j.passesDone = i + 1;
  }
  if (j.cancelled && j.seriesOfPasses) {
    // the port kept open for the series is let go even when the series stops early
    label_->GetPrinterName(nullptr, subcode::ReleasePort, 0);
    // a stop that aborted the port dropped what its printer had not taken yet: of the
    // labels the passes sent, those count that it took
    if (j.outputAborted && portMarked_ && !j.outputFailed)
      j.labelsPending = std::clamp(label_->GetPrinterName(nullptr, subcode::LabelsTaken, 0), 0, j.labelsPending);
  }
  // a stopped series: what its passes sent went out before the stop
  if (!j.outputFailed) j.labelsSent += j.labelsPending;
  j.labelsPending = 0;
  j.countersAtSeriesEnd = 0;
  UpdateCountersAfterSeries(j.labelsSent - sentBefore);
  j.seriesOfPasses = 0;
  j.lastPassOfSeries = 0;
  j.keepLabelCount = keep;
  j.morePassesFollow = 0;
  statusByPasses = 0;
  passCount = 0;
  passIndex = 0;
  Notice(guiif::kPrintSeries, 0);
  seriesActive = 0;
  return j.cancelled ? 0 : 1;
}

int CPrintLabel::PrintCurrentDataSet(void* menu) {
  tagPRINT_JOB& j = J();
  const clsPrinterConfig* config = label_->GetPrinterConfig();
  if (g_dataSetNesting.fetch_add(1) != 0) {
    // a second data-set print while one runs is refused, and the job says so
    g_dataSetNesting.fetch_sub(1);
    j.cancelled = 1;
    return -1;
  }
  j.quantityCopy = j.quantity;

  // each text is written whole with its terminator before it is read: none is cleared first
  char16_t port[kPrintTextChars + 1];
  port[0] = 0;
  if (j.portOverride)
    ovn::CopyStringW(port, j.overridePort, kPrintTextChars);
  else if (config)
    config->GetPort(port, kPrintTextChars);
  // the configured port, kept only while a temporary file stands in for it
  std::u16string realPort;
  std::optional<PrintTempFile> temp;
  if (j.appendToFile && !j.pageByPage && port[0] && !IsBarePort(port)) {
    realPort = port;
    temp.emplace(PrintTempFile::Make());
    if (temp->Path().empty())
      temp.reset();
    else
      ovn::CopyStringW(port, temp->PortName().c_str(), kPrintTextChars);
  }

  char16_t driver[kPrintTextChars + 1], parameters[kPrintTextChars + 1];
  driver[0] = parameters[0] = 0;
  unsigned char charTable = 0;
  if (config) {
    config->GetDriverName(driver, kPrintTextChars);
    config->GetDriverParameters(parameters, kPrintTextChars);
    charTable = config->GetCharTable();
  }
  char16_t loaded[kPrintTextChars + 1];
  loaded[0] = 0;
  if (driver[0]) LoadConfiguredDriver(loaded, driver, parameters, menu);
  label_->EnableStopPrintMenu(label_->View().viewWindow);
  j.printingActive = 1;

  char16_t name[kPrintTextChars + 1];
  label_->GetLabelFileName(name, kPrintTextChars);
  if (!name[0]) {
    static constexpr char16_t kUntitled[] = u"Untitled";
    std::copy(std::begin(kUntitled), std::end(kUntitled), name);
  }

  bool anySet = false;
  for (unsigned char byte : j.printerSet) anySet = anySet || byte;
  int result = 1;
  if (anySet) {
    const int before = j.labelsBeforePass;
    clsPrinters* printers = label_->GetWorkspace() ? PrintersOf(*label_->GetWorkspace()) : nullptr;
    auto inSet = [&](int n) { return (j.printerSet[n / 8] >> (n % 8)) & 1; };
    for (int n = 0; n < 100 && printers; ++n) {
      if (!inSet(n)) continue;
      const clsPrinterConfig* c = printers->GetPrinterByIndex(n);
      if (!c || !c->IsValid()) continue;
      j.printerSetPass = 1;
      j.labelsBeforePass = before;
      int higher = 0;
      for (int m = n + 1; m < 100; ++m) higher |= inSet(m);
      j.lastPrinterOfSet = higher ? 0 : 1;
      char16_t setPort[kPrintTextChars + 1] = {}, setDriver[kPrintTextChars + 1] = {},
               setParameters[kPrintTextChars + 1] = {};
      c->GetPort(setPort, kPrintTextChars);
      c->GetDriverName(setDriver, kPrintTextChars);
      c->GetDriverParameters(setParameters, kPrintTextChars);
      char16_t previous[kPrintTextChars + 1] = {};
      label_->LoadPrinterDriverIfNeeded(previous, setDriver, setParameters, menu, 0);
      result = PrintLabel_z(setPort, name, data_->rec, c->GetCharTable(), setParameters) && result;
      if (j.cancelled) break;
    }
    if (driver[0]) label_->LoadPrinterDriverIfNeeded(loaded, driver, parameters, menu, 0);
  } else {
    j.printerSetPass = 1;
    j.lastPrinterOfSet = 1;
    result = PrintLabel_z(port, name, data_->rec, charTable, parameters);
  }

  if (temp) temp->AppendTo(realPort);
  label_->GetPrinterName(nullptr, subcode::Quantity, reinterpret_cast<std::intptr_t>(&j.quantity));
  g_dataSetNesting.fetch_sub(1);
  return result;
}

void CPrintLabel::LoadConfiguredDriver(char16_t* loaded, const char16_t* driver, const char16_t* parameters,
                                       void* menu) {
  ILabelDriver* binding = label_->GetDriver();
  CPrinter* host = binding ? binding->Host() : nullptr;
  SeriesDriver& seen = seriesDriver_;
  if (seen.on && seen.found && host && seen.host == host && seen.stamp == host->DriverStamp() && seen.name == driver)
    return;  // found loaded by an earlier pass, and no driver was loaded or let go since
  const std::uint64_t before = host ? host->DriverStamp() : 0;
  const int answer = label_->LoadPrinterDriverIfNeeded(loaded, driver, parameters, menu, 0);
  if (!seen.on) return;
  // only a driver found loaded as it was: one loaded here is asked again by the next pass
  seen.found = answer == 1 && host && host->DriverStamp() == before;
  seen.host = host;
  seen.stamp = before;
  seen.name = driver;
}

int CPrintLabel::PrintLabel_z(const char16_t* port, const char16_t* name, tagLABEL_NEW label, unsigned char charTable,
                              const char16_t* driverParameters) {
  tagPRINT_JOB& j = J();
  const plat::gdi::QueueListScope queues;
  j.inPrintLabel = 1;
  const int fieldCount = label_->GetNumberOfFields();
  XPrintLabel(port, name, label, charTable, driverParameters);
  j.inPrintLabel = 0;
  j.labelsBeforePass = 0;
  j.externalDevice = 0;
  label_->SetNumberOfFields(fieldCount);
  if (j.printerSettingsChanged) {
    if (clsPrinters* printers = label_->GetWorkspace() ? PrintersOf(*label_->GetWorkspace()) : nullptr)
      printers->LoadPrinters();
    j.printerSettingsChanged = 0;
  }
  return j.cancelled ? 0 : 1;
}

void CPrintLabel::XPrintLabel(const char16_t* port, const char16_t* name, const tagLABEL_NEW& label,
                              unsigned char charTable, const char16_t* driverParameters) {
  tagPRINT_JOB& j = J();
  if ((!j.externalPrint || j.externalKeepMode) && j.collectMultiUp) j.collectNewCommand = j.collectPassStarted = 1;
  printedBefore = 0;
  const int quantity = j.quantity, skip = j.skipCount;
  if (!j.keepLabelCount) j.labelsBeforePass = 0;
  if (CWorkspace* ws = label_->GetWorkspace()) {
    char16_t driver[kPrintTextChars + 1] = {};
    // a records job logs every record: the driver's name is asked only for a line that holds it
    if (ws->Log().NamesPrintDriver()) label_->GetPrinterName(driver, subcode::PrinterName, kPrintTextChars);
    ws->Log().LogPrinting(label_, j.quantity, name, driver, port, label.width, label.height);
  }

  const int per = LabelsPerPage();
  if (per == 1 || j.collectMultiUp) {
    locPrintLabel(port, name, label, charTable, driverParameters, 0);
  } else {
    bool done = false;
    j.skipCount %= per;
    if (j.skipCount) {
      const int first = std::min(j.quantity, per - j.skipCount);
      const int rest = j.quantity - first;
      j.quantity = first;
      locPrintLabel(port, name, label, charTable, driverParameters, rest ? 1 : partialPage_);
      if (j.cancelled || rest <= 0) {
        done = true;
      } else {
        j.skipCount = 0;
        j.quantity = rest;
      }
    }
    if (!done) {
      const int whole = j.quantity / per * per, rest = j.quantity % per;
      if (!rest) {
        locPrintLabel(port, name, label, charTable, driverParameters, partialPage_);
        partialPage_ = 0;
      } else {
        if (whole) {
          j.quantity = whole;
          locPrintLabel(port, name, label, charTable, driverParameters, partialPage_);
          partialPage_ = 0;
        }
        if (!j.cancelled) {
          j.quantity = rest;
          locPrintLabel(port, name, label, charTable, driverParameters, 1);
          partialPage_ = 1;
        }
      }
    }
  }
  if (j.labelsBeforePass) {
    j.labelsBeforePass = 0;
    UpdateDependencies(1);
  }
  // put back on every path, also when the first, partly skipped page held all
  j.quantity = quantity;
  j.skipCount = skip;
}

void CPrintLabel::UpdateDependencies(int mode) {
  label_->Depend().UpdateAllDependencies(mode);
}

int CPrintLabel::locPrintLabel(const char16_t* port, const char16_t* name, const tagLABEL_NEW& label,
                               unsigned char charTable, const char16_t* driverParameters, int continuation) {
  tagPRINT_JOB& j = J();
  label_->ConvertUpperCaseFieldsToUpperCase();
  if (j.passCounter == -1) {
    j.passCounter = 0;
    return 0;
  }
  const int modified = label_->IsLabelModified();
  UpdateDependencies(0);
  j.passBusy = 1;
  ++j.passCounter;
  pagePort_ = port ? port : u"";
  pageName_ = name ? name : u"";
  pageParameters_ = driverParameters ? driverParameters : u"";
  pageCharTable_ = charTable;
  pageTarget_ = true;

  CColRow& pages = label_->ColRow();
  const int perPage = (label.columns ? label.columns : 1) * (label.rows ? label.rows : 1);
  bool refreshed = false;
  int result = 1;
  for (;;) {
    const bool collecting = perPage > 1 && j.quantityCopy >= j.quantity && j.collectMultiUp;
    if (collecting) {
      if (!refreshed) label_->RefreshLabel(0);
      refreshed = true;
      // sub-labels are collected until a physical label is full; then it stands in for the label
      if (!pages.ColRow_HandleNewPrintCommand(CLabel::MultiUpRecordOf(label), j.quantity, 1, MultiUpPrintTexts{}))
        break;
      result = PrintCollectedPage(label_->GetCopies(), 0);
      if (!result) pages.ColRow_FreeAllResources();
    } else {
      result = doPrintLabel(port, name, label, charTable, driverParameters, continuation, 1);
    }
    label_->SetLabelModified(modified);
    if (CGuiIf* gui = label_->GetGuiIf()) gui->SetLabelModified(modified);
    if (!result || !collecting || !pages.ColRow_HandlePrintCommandFinished()) break;
  }
  j.passBusy = 0;
  UpdateDependencies(0);
  label_->Depend().UpdateAllAutofieldDependencies();
  return result;
}

int CPrintLabel::PrintCollectedPage(int copies, int empty) {
  if (!pageTarget_) return 0;
  tagPRINT_JOB& j = J();
  const int quantity = j.quantity, blank = j.blankStage;
  j.quantity = copies > 0 ? copies : 1;
  if (empty) j.blankStage = 1;
  // the swapped-in page: one label of the page's size holding every cell's fields
  const tagLABEL_NEW page = data_->rec;
  const int result = doPrintLabel(pagePort_.c_str(), pageName_.c_str(), page, pageCharTable_,
                                  pageParameters_.c_str(), 1, 0);
  j.quantity = quantity;
  j.blankStage = blank;
  return result;
}

// --- Temporary output file ---

PrintTempFile PrintTempFile::Make() {
  // a folder of this user's alone: another user cannot plant or read the job's output
  const std::filesystem::path folder = plat::TempDir() / ("orvane-print-" + std::to_string(::getuid()));
  if (!plat::EnsurePrivateDir(folder)) return PrintTempFile({});
  std::string pattern = (folder / "ovXXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return PrintTempFile({});
  ::close(fd);
  return PrintTempFile(pattern);
}

PrintTempFile::~PrintTempFile() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

PrintTempFile::PrintTempFile(PrintTempFile&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

std::u16string PrintTempFile::PortName() const { return plat::WideFromPath(path_); }

namespace {
bool AppendFile(const std::filesystem::path& from, const std::u16string& port) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(plat::PathFromWide(port), std::ios::binary | std::ios::app);
  if (!in || !out) return false;
  char block[1024];
  while (in.read(block, sizeof block) || in.gcount() > 0) out.write(block, in.gcount());
  return bool(out);
}
}  // namespace

bool PrintTempFile::AppendTo(const std::u16string& port) { return AppendFile(path_, port); }

bool PrintTempFile::AppendFileAndDelete(const std::u16string& output, const std::u16string& port) {
  const std::filesystem::path from = plat::PathFromWide(output);
  std::error_code ec;
  if (output.empty() || !std::filesystem::is_regular_file(from, ec)) return false;
  const bool appended = AppendFile(from, port);
  std::filesystem::remove(from, ec);
  return appended;
}
