// The write step of a label save, for either file form: only the file and what was taken
// from the label, so that it runs without the engine's lock.
#include "engine/label/files/LabelFileWrite.h"

#include <cstdio>
#include <filesystem>

#include "engine/label/files/PropText.h"
#include "engine/label/files/LabelFileStore.h"
#include "platform/file/FileIO.h"
#include "platform/file/FileNameTurn.h"

namespace {

bool Readable(const char16_t* path) {
  std::error_code ec;
  const auto p = plat::PathFromWide(path);
  if (!std::filesystem::exists(p, ec)) return false;
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool Exists(const char16_t* path) {
  std::error_code ec;
  return std::filesystem::exists(plat::PathFromWide(path), ec);
}

// The oldest version that may go at the versioning limit: never the released one.
int OldestDeletable(int count, int released) {
  for (int v = 0; v < count - 1; ++v)
    if (v != released) return v;
  return -1;
}

}  // namespace

SqliteLabelWrite::~SqliteLabelWrite() {
  // whatever copies of byte blocks the writer did not take (a save refused half way)
  proptext::FreeBlockReferences(fields);
}

void SqliteLabelWrite::Write() {
  if (!file || path.empty()) return;
  plat::FileNameTurn turn(plat::PathFromWide(path));
  ok = DoWrite();
}

int SqliteLabelWrite::DoWrite() {
  const char16_t* p = path.c_str();
  int count = 0, released = 0;
  // the versions a SQLite file holds are kept, whatever form new labels are saved in
  if (Readable(p)) {
    count = file->GetNoLabelVersionsCheckOK(p, 1);
    if (count) released = file->GetHighestReleaseVersion();
  }
  if (manual && count > 0 && openedVersion == released && released >= 0 && released < count - 1) {
    releasedKept = true;
    file->CloseLabelFile();
    return 0;
  }
  file->CloseLabelFile();
  // A file of that name without a usable label (count 0) is replaced by a new one when it
  // is a label file of ours (one a crash or an older program left without version 0);
  // anything else there (another program's file, a binary label file, one this process
  // may not read) is never replaced.
  if (count == 0 && Exists(p)) {
    const bool ours = Readable(p) && file->CheckIfLabelFileExists(p);
    if (!ours || file->GetNoLabelVersionsCheckOK(p, 0) > 0) return 0;
  }

  // The save is written into a copy beside the file that takes the file's place only once
  // it is complete and reads back: a save killed half way leaves the file as it was.
  const std::u16string copy = file->BeginWorkingCopy(p, count == 0);
  if (copy.empty()) return 0;
  const char* fieldText = fields.empty() ? nullptr : fields.c_str();
  int saved = 0;
  if (count == 0) {
    version = 0;
    saved = file->SaveLabel(0, format.c_str(), fieldText, 1, &firstSave);
  } else if ((automatic && modified) || released == count - 1) {
    const int doomed = automatic && modified && count >= maxVersions ? OldestDeletable(count, released) : -1;
    version = file->SaveLabelAsNewVersion(format.c_str(), fieldText, doomed, &firstSave);
    saved = version >= 0;
  } else {
    version = count - 1;
    saved = file->SaveLabel(version, format.c_str(), fieldText, 0, &firstSave);
  }
  if (saved && printerConfig) LabelFileStore::WritePrinterConfig(*file, *printerConfig);
  if (!saved) {
    file->DiscardWorkingCopy(copy);
    return 0;
  }
  // A label this reader would refuse (no printer name, no size) is not written at all.
  if (!file->CommitWorkingCopy(copy, p, version)) {
    unreadable = true;
    return 0;
  }
  for (std::size_t i = 0; i < unsaved.size() && i < firstSave.ids.size(); ++i)
    if (firstSave.ids[i]) ids.emplace_back(unsaved[i], firstSave.ids[i]);
  if (count > 0 && !(automatic && modified) && released == count - 1) openedAfter = version;
  return 1;
}

void BinaryLabelWrite::Write() {
  if (result != 0) return;
  if (path.empty()) {
    result = -1;
    return;
  }
  // The old file stays until the new one is complete on disk.
  plat::FileNameTurn turn(plat::PathFromWide(path));
  if (!plat::WriteFileAtomic(plat::PathFromWide(path), bytes)) result = -1;
}
