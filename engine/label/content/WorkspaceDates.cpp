#include "engine/label/content/WorkspaceDates.h"

#include <memory>

#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/dates/Dates.h"

namespace {

struct WorkspaceDateObject : IWorkspaceDates {
  CDates dates;
};

CDates* Writable(CWorkspace& workspace) {
  auto* held = dynamic_cast<WorkspaceDateObject*>(workspace.Dates());
  return held ? &held->dates : nullptr;
}

}  // namespace

int InitWorkspaceDates(CWorkspace& workspace) {
  if (workspace.IniFilePath().empty()) return 0;
  auto held = std::make_unique<WorkspaceDateObject>();
  held->dates.lDatesInit(workspace.DllPath().c_str(), workspace.IniFilePath().c_str(), &workspace.Language(),
                         &workspace.LabelTools());
  workspace.SetDates(std::move(held));
  return 1;
}

int LoadWorkspaceShiftCodes(CWorkspace& workspace) {
  CDates* dates = Writable(workspace);
  if (!dates) return 0;
  dates->vLoadShiftCodes();
  return 1;
}

const CDates* WorkspaceDates(const CWorkspace* workspace) {
  const auto* held = workspace ? dynamic_cast<const WorkspaceDateObject*>(workspace->Dates()) : nullptr;
  return held ? &held->dates : nullptr;
}

const CDates* CLabel::GetDates() const { return dates_ ? dates_ : WorkspaceDates(workspace_); }
