#include "engine/label/files/LabelAutoSaveSite.h"

#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"

int CLabelAutoSaveSite::IsLabelModified() { return label_->IsLabelModified(); }
void CLabelAutoSaveSite::SetLabelModified(int modified) { label_->SetLabelModified(modified); }
void CLabelAutoSaveSite::RaiseBusy() { ++label_->Data().busy; }
void CLabelAutoSaveSite::LowerBusy() { --label_->Data().busy; }

int CLabelAutoSaveSite::SaveCopy(const std::u16string& path) {
  // the copy is written without taking the copy's name as the label's file
  CFileIO& io = label_->FileIO();
  return io.doSaveLabel(path.c_str(), label_->Data().file.unicodeFile);
}

int CLabelAutoSaveSite::OpenCopy(const std::u16string& path) {
  // a restored copy leaves the label under the name it had, never the copy's
  const std::u16string name = label_->GetLabelFileName();
  int unicode = 1;
  const int opened = label_->FileIO().OpenLabel(path.c_str(), unicode, nullptr, 1);
  label_->SetLabelFileName(name.c_str());
  return opened;
}
