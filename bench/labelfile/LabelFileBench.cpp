// A label of 1,000 fields saved as a SQLite label file and opened again, against a
// reference measured in the same run: the same rows written in one transaction and read
// back through the SQLite access layer alone. Rounds alternate, so that the load of the
// machine weighs on both alike; the goal is under 50 ms each way. The save is also timed
// step by step, and the key's cost in one open (a keyed file against one without key) is
// measured alone; the engine derives a file's key once and keeps it, so the run also counts
// its derivations. Then the same through the label: a label of 1,000 text fields saved with
// its save command and opened into a new label, against the same file-layer save and open;
// and a new label's first save, which also gives its fields their first save ids. The
// label's own share of a save, the property text it hands the file layer, is timed apart.
// With arguments `label N`, `first N` or `layer N` it runs only N saves of that kind (a save
// through the label, a new label's first save, the file layer's), for profilers.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/Interleaved.h"
#include "bench/common/TextFieldBlocks.h"
#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/sql/Sql3KeyCache.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/files/PropText.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFields = 1000;
constexpr const char16_t* kKey = u"Qx7tRw2nBv";

const char kFormat[] =
    "LABELFILE\r\n{\r\n  LABELFORMAT\r\n  {\r\n    PRINTERNAME=\"LZebra 203\"\r\n    WIDTH=1000\r\n"
    "    HEIGHT=500\r\n  }\r\n";

std::u16string Lit(const std::string& s) {
  return u"'" + CSql3If::DecorateSQLite3Data(plat::Utf8ToUtf16(s)) + u"'";
}

// A workspace of the print server that keeps its labels as SQLite files, and a label of it
// with kFields text fields, each with its own name and content.
struct LabelOfFields {
  CSetupData setup;
  CWorkspace ws;
  explicit LabelOfFields(const fs::path& dir) {
    ws.WS_Init(nullptr, &setup.Data(), nullptr);
    ws.SetMainDataDir(plat::WideFromPath(dir).c_str());
    ws.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0);
    ws.sqliteLabelFiles = 1;
    ws.remoteStart = 1;  // as the print server opens labels: no printer chosen in a dialog
    RegisterTextFieldTypes();
  }
  std::unique_ptr<CLabel> NewLabel(bool withFields) {
    auto label = std::make_unique<CLabel>(nullptr, nullptr, &ws, &setup);
    label->Data().formatDefined = 1;
    label->Record().width = 1000;
    label->Record().height = 500;
    std::char_traits<char16_t>::copy(label->Record().printerName, u"DrvZpl", 7);  // a file names its printer
    for (int i = 0; withFields && i < kFields; ++i) {
      auto* f = new CFldText(label.get());
      const std::string n = std::to_string(i);
      f->SetFieldName(plat::Utf8ToUtf16("Field" + n).c_str());
      f->SetFieldContent(plat::Utf8ToUtf16("Content of field " + n).c_str(), nullptr);
      f->Record().box = RECT{10, 20, 310, 60};
      label->AddFieldEx(f, 0, 0);
    }
    return label;
  }
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long PageFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}

}  // namespace

// N saves of one kind alone, for a profiler, and the median time of one; 2 for an unknown kind.
int ProfileOnly(const std::string& kind, int count, const fs::path& dir, const std::string& fields,
                CSql3Engine& engine) {
  LabelOfFields world(dir);
  std::vector<std::unique_ptr<CLabel>> labels;
  for (int i = 0; kind != "layer" && i < (kind == "first" ? count : 1); ++i) labels.push_back(world.NewLabel(true));
  if (kind == "label" && labels[0]->SQLite_MainSaveLabelFile(plat::WideFromPath(dir / "label.lbld").c_str()) != 1)
    return 1;
  std::vector<double> ms, cpuMs;
  long faults = 0;
  for (int i = 0; i < count; ++i) {
    const std::u16string path = plat::WideFromPath(dir / ("p" + std::to_string(i) + ".lbld"));
    const long faultsBefore = PageFaults();
    const double cpuBefore = ThreadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    if (kind == "layer") {
      CDbFileIO f(nullptr, &engine, u"1.01", u"bench", kKey, 0);
      if (!f.CreateEmptyLabelFile(path.c_str()) || !f.OpenLabelFile(path.c_str(), 0, 0) ||
          !f.SaveLabel(0, kFormat, fields.c_str(), 0))
        return 1;
      f.CloseLabelFile();
    } else if (kind == "label" || kind == "first") {
      if (labels[kind == "first" ? i : 0]->SQLite_MainSaveLabelFile(path.c_str()) != 1) return 1;
    } else {
      return 2;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    cpuMs.push_back(ThreadCpuMs() - cpuBefore);
    faults += PageFaults() - faultsBefore;
  }
  std::printf("%s: %d saves, median %.2f ms (processor %.2f ms), %ld page faults a save\n", kind.c_str(), count,
              benchutil::Median(ms), benchutil::Median(cpuMs), count ? faults / count : 0);
  return 0;
}

// Whether the folder is a memory file system, where a sync costs nothing.
bool InMemory(const fs::path& dir) {
  struct statfs f {};
  constexpr long kTmpfsMagic = 0x01021994;
  return statfs(dir.c_str(), &f) == 0 && static_cast<long>(f.f_type) == kTmpfsMagic;
}

int main(int argc, char** argv) {
  CSql3Engine engine;
  if (!engine.SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 1)) {
    std::fprintf(stderr, "SQLite library not found\n");
    return 1;
  }
  std::string templ = (fs::temp_directory_path() / "ovnlblbench-XXXXXX").string();
  if (!mkdtemp(templ.data())) return 1;
  fs::path dir = templ;
  const std::string fields = benchutil::TextFieldBlocks(kFields);
  if (argc == 3) {
    const int result = ProfileOnly(argv[1], std::atoi(argv[2]), dir, fields, engine);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (result == 2) std::fprintf(stderr, "usage: LabelFileBench [label|first|layer N]\n");
    return result;
  }
  int round = 0;

  CDbFileIO io(nullptr, &engine, u"1.01", u"bench", kKey, 0);
  fs::path saved = dir / "open.lbld";
  std::u16string savedPath = plat::WideFromPath(saved);
  io.CreateEmptyLabelFile(savedPath.c_str());
  io.OpenLabelFile(savedPath.c_str(), 0, 0);
  if (!io.SaveLabel(0, kFormat, fields.c_str(), 0)) throw std::runtime_error("save failed");
  io.CloseLabelFile();

  std::vector<double> createMs, openMs, rowsMs;
  auto saveLabel = [&] {
    std::u16string path = plat::WideFromPath(dir / ("s" + std::to_string(++round) + ".lbld"));
    CDbFileIO f(nullptr, &engine, u"1.01", u"bench", kKey, 0);
    const auto t0 = std::chrono::steady_clock::now();
    if (!f.CreateEmptyLabelFile(path.c_str())) throw std::runtime_error("create failed");
    const auto t1 = std::chrono::steady_clock::now();
    if (!f.OpenLabelFile(path.c_str(), 0, 0)) throw std::runtime_error("open failed");
    const auto t2 = std::chrono::steady_clock::now();
    if (!f.SaveLabel(0, kFormat, fields.c_str(), 0)) throw std::runtime_error("save failed");
    const auto t3 = std::chrono::steady_clock::now();
    f.CloseLabelFile();
    createMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    openMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    rowsMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
  };
  auto saveReference = [&] {
    std::u16string path = plat::WideFromPath(dir / ("r" + std::to_string(++round) + ".db"));
    CSql3If db;
    db.SQL3_OpenDatabase(&engine, path.c_str(), 0, 1, kKey);
    db.SQL3_ExecuteQuery(
        u"CREATE TABLE LABEL (P TEXT, V TEXT, N INTEGER); CREATE TABLE FIELDS (AUTOID INTEGER PRIMARY KEY, "
        u"TYPE TEXT, N INTEGER, NAME TEXT, XPOS INTEGER); CREATE TABLE FIELDSEXTRA (ID INTEGER, P TEXT, V TEXT);");
    db.SQL3_StartTransaction();
    db.SQL3_ExecuteQuery(u"INSERT INTO LABEL VALUES ('PRINTERNAME','\"LZebra 203\"',0), ('WIDTH','1000',0), "
                         u"('HEIGHT','500',0);");
    for (int i = 0; i < kFields; ++i) {
      std::u16string id = plat::Utf8ToUtf16(std::to_string(i + 1));
      db.SQL3_ExecuteQuery(u"INSERT INTO FIELDS VALUES (" + id + u", 'TEXT', 0, " + Lit("\"Field\"") + u", 10);");
      std::u16string rows;
      for (const char* p : {"TEXTFONTID", "TEXTSIZEHEIGHT", "TEXTSIZEWIDTH", "TEXTSTYLE", "INVERSE", "CONTENT",
                            "TEXTALIGN", "DATASOURCE"})
        rows += std::u16string(rows.empty() ? u"" : u", ") + u"(" + id + u", " + Lit(p) + u", " +
                Lit("\"Content of field\"") + u")";
      db.SQL3_ExecuteQuery(u"INSERT INTO FIELDSEXTRA VALUES " + rows + u";");
    }
    db.SQL3_CommitTransaction();
    db.SQL3_CloseDatabase();
  };
  auto openLabel = [&] {
    CDbFileIO f(nullptr, &engine, u"1.01", u"bench", kKey, 0);
    std::string text;
    if (!f.GetNoLabelVersionsCheckOK(savedPath.c_str(), 1) || !f.GetTextLabelImage(0, 1, text))
      throw std::runtime_error("open failed");
    f.CloseLabelFile();
  };
  std::u16string refPath = plat::WideFromPath(dir / ("r" + std::to_string(round + 1) + ".db"));
  saveReference();
  auto openReference = [&] {
    CSql3If db;
    db.SQL3_OpenDatabase(&engine, refPath.c_str(), 1, 0, kKey);
    CSql3If::StringList names, values;
    for (const char16_t* q : {u"SELECT * FROM LABEL WHERE N = 0;", u"SELECT * FROM FIELDS WHERE N = 0;",
                              u"SELECT * FROM FIELDSEXTRA;"}) {
      db.SQL3_ExecuteQuery(q);
      db.SQL3_GetQueryData(names, values);
    }
    db.SQL3_CloseDatabase();
  };

  // one open of a small file with the key, against the same open of a file without one
  const std::u16string keyed = plat::WideFromPath(dir / "keyed.db"), plain = plat::WideFromPath(dir / "plain.db");
  for (const auto& [path, key] : {std::pair{keyed, kKey}, std::pair{plain, u""}}) {
    CSql3If db;
    db.SQL3_OpenDatabase(&engine, path.c_str(), 0, 1, key);
    db.SQL3_ExecuteQuery(u"CREATE TABLE T (A TEXT);");
    db.SQL3_CloseDatabase();
  }
  auto openWith = [&](const std::u16string& path, const char16_t* key) {
    return [&engine, path, key] {
      CSql3If db;
      if (!db.SQL3_OpenDatabase(&engine, path.c_str(), 1, 0, key)) throw std::runtime_error("open failed");
      db.SQL3_CloseDatabase();
    };
  };
  auto keyCost = benchutil::MeasureInterleaved(openWith(plain, u""), openWith(keyed, kKey), 1, 7);

  auto save = benchutil::MeasureInterleaved(saveReference, saveLabel, 1, 7);
  auto open = benchutil::MeasureInterleaved(openReference, openLabel, 1, 7);
  std::printf("label file, %d fields: save %.1f ms (anchor: the same rows through the SQLite access layer alone "
              "%.1f ms, ratio %.2f), open %.1f ms (anchor %.1f ms, ratio %.2f); files in %s %s, each commit synced "
              "(SQLite's default); goal under 50 ms each way\n",
              kFields, save.bNanos / 1e6, save.aNanos / 1e6, save.ratio, open.bNanos / 1e6, open.aNanos / 1e6,
              open.ratio, dir.parent_path().c_str(), InMemory(dir) ? "in memory" : "on disk");
  std::printf("  the save's steps: create %.1f ms, open %.1f ms, rows %.1f ms; the key's cost in one open "
              "%.1f ms (%.1f ms with the key, %.1f ms without); %d key derivations in the run, one per new file\n",
              benchutil::Median(createMs), benchutil::Median(openMs), benchutil::Median(rowsMs),
              (keyCost.bNanos - keyCost.aNanos) / 1e6, keyCost.bNanos / 1e6, keyCost.aNanos / 1e6,
              engine.KeyCache().Derivations());

  // through the label: its save command and an open into a new label
  LabelOfFields world(dir);
  int againDerivations = 0;
  std::unique_ptr<CLabel> designed = world.NewLabel(true);
  const std::u16string labelPath = plat::WideFromPath(dir / "label.lbld");
  if (designed->SQLite_MainSaveLabelFile(labelPath.c_str()) != 1) throw std::runtime_error("label save failed");
  auto saveThroughLabel = [&] {
    std::u16string path = plat::WideFromPath(dir / ("l" + std::to_string(++round) + ".lbld"));
    if (designed->SQLite_MainSaveLabelFile(path.c_str()) != 1) throw std::runtime_error("label save failed");
  };
  auto openThroughLabel = [&] {
    std::unique_ptr<CLabel> opened = world.NewLabel(false);
    if (opened->SQLite_MainOpenLabelFile(labelPath.c_str()) != 1 || !opened->FieldList().FldGetFirstField())
      throw std::runtime_error("label open failed");
  };
  // saving the open document again: the file keeps its salt, so its key is not derived again
  auto saveAgain = [&] {
    const int before = world.ws.SqlEngine().KeyCache().Derivations();
    if (designed->SQLite_MainSaveLabelFile(labelPath.c_str()) != 1) throw std::runtime_error("label save failed");
    againDerivations += world.ws.SqlEngine().KeyCache().Derivations() - before;
  };
  // a label never saved before: its fields get their first save ids in the same save
  std::vector<std::unique_ptr<CLabel>> fresh;
  for (int i = 0; i < 7; ++i) fresh.push_back(world.NewLabel(true));
  std::size_t nextFresh = 0;
  auto saveFirst = [&] {
    std::u16string path = plat::WideFromPath(dir / ("f" + std::to_string(++round) + ".lbld"));
    CLabel& label = *fresh.at(nextFresh++);
    if (label.SQLite_MainSaveLabelFile(path.c_str()) != 1 || !label.FieldList().FldGetFirstField()->GetFirstSaveId())
      throw std::runtime_error("first label save failed");
  };
  // the label's own share of a save: the property text the file layer is handed
  auto labelText = [&] {
    const std::string format = designed->LabelFormatText(2);
    const std::string text = designed->LabelFieldsText(2, 0);
    proptext::FreeBlockReferences(text);
    if (format.empty() || text.empty()) throw std::runtime_error("no label text");
  };
  auto labelSave = benchutil::MeasureInterleaved(saveLabel, saveThroughLabel, 1, 7);
  auto labelSaveAgain = benchutil::MeasureInterleaved(saveLabel, saveAgain, 1, 7);
  auto labelOpen = benchutil::MeasureInterleaved(openLabel, openThroughLabel, 1, 7);
  auto textShare = benchutil::MeasureInterleaved(saveThroughLabel, labelText, 1, 7);
  // last: its new files' keys would push the re-saved file's key out of the cache
  auto labelFirst = benchutil::MeasureInterleaved(saveLabel, saveFirst, 1, 7);
  std::printf("label file through the label, %d text fields: save %.1f ms (anchor: the file layer alone %.1f ms, "
              "ratio %.2f), open %.1f ms (anchor: the file layer alone %.1f ms, ratio %.2f); goal: save under 50 ms\n",
              kFields, labelSave.bNanos / 1e6, labelSave.aNanos / 1e6, labelSave.ratio, labelOpen.bNanos / 1e6,
              labelOpen.aNanos / 1e6, labelOpen.ratio);
  std::printf("  the label's property text alone: %.1f ms (%.0f%% of a save through the label)\n",
              textShare.bNanos / 1e6, 100.0 * textShare.ratio);
  std::printf("  saving the same label file again through the label: %.1f ms (anchor: the file layer's new file %.1f ms, ratio "
              "%.2f), %d key derivations in %d saves; goal: under 50 ms\n",
              labelSaveAgain.bNanos / 1e6, labelSaveAgain.aNanos / 1e6, labelSaveAgain.ratio, againDerivations, 7);
  std::printf("label file, the first save of a new label through the label, %d text fields: %.1f ms (anchor: the "
              "file layer's new file %.1f ms, ratio %.2f); goal: under 50 ms\n",
              kFields, labelFirst.bNanos / 1e6, labelFirst.aNanos / 1e6, labelFirst.ratio);
  fresh.clear();
  designed.reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
