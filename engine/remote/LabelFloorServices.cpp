#include "engine/remote/LabelFloorServices.h"

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/LabelTools.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelRecords.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

int CLabelFloorServices::SaveLabel(CLabel& label, int flag, const std::filesystem::path& file) {
  const std::string name = file.empty() ? std::string() : plat::Utf16ToUtf8(plat::WideFromPath(file));
  return label.SaveCurrentLabel(flag, name.c_str());
}

int CLabelFloorServices::LoadLabel(const std::filesystem::path& file, int mode) {
  CAppIf* app = owner_.AppIf();
  const std::u16string path = plat::WideFromPath(file);
  if (mode == 0)
    if (CLabel* active = app ? dynamic_cast<CLabel*>(app->GetActiveLabel()) : nullptr) {
      if (CLabelTools::IsLabelFileAlreadyOpen(path, active)) {
        app->ActivateLabel(active);
        return 1;
      }
      CloseLabel(*active);
    }
  CLabel* opened = nullptr;
  if (app && app->HasHost()) {
    tagHOSTBLOCK block{};
    block.w[0] = reinterpret_cast<HostWord>(path.c_str());
    opened = dynamic_cast<CLabel*>(FromWord<ILabel>(app->Send(appif::kOpenLabelFile, &block)));
  } else {
    tagBASIC_LABEL_DATA basic{};
    basic.valid = 1;
    basic.printerNumber = -1;
    ovn::CopyStringW(basic.labelFileName, path.c_str(), kLabelFileNameChars);
    auto* label = new CLabel(nullptr, app, owner_.Workspace(), app ? app->GetSetupData() : nullptr);
    label->InitializeLabel(1, &basic);
    if (label->RawOpenLabelFile(path.c_str(), 0)) {
      owner_.CloseMyLabel(1);
      owner_.AdoptLabel(label);
      opened = label;
    } else {
      delete label;
    }
  }
  if (!opened && app) app->LogEvent(logevent::kLabelNotOpened, path.c_str());
  return opened ? 1 : 0;
}

int CLabelFloorServices::PrintLabel(CLabel& label) {
  label.RemotePrintCommand();
  return 1;
}

int CLabelFloorServices::CloseLabel(CLabel& label) {
  if (&label == owner_.MyLabel()) {
    owner_.CloseMyLabel(1);
    return 1;
  }
  if (owner_.ContextLabel() == &label) owner_.SetLabelContext(nullptr);
  if (CGuiIf* gui = label.GetGuiIf(); gui && gui->HasHost()) gui->CloseLabel(&label, 1);
  return 1;
}
