// The process's formulas: made and loaded once at start-up, kept by the workspace, and
// found by every label that has none of its own.
#include <memory>

#include "engine/core/setup/SetupBlock.h"
#include "platform/file/Paths.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/Formula.h"
#include "engine/label/model/Label.h"

std::u16string CFormula::WorkspaceFormulaFolder(const CWorkspace& workspace) {
  if (const tagINIFILE_SETUPDATA* setup = workspace.SetupBlock(); setup && setup->FormulaPath[0])
    return setup->FormulaPath;
  return workspace.MainDataDir();
}

int CFormula::InitWorkspaceFormula(CWorkspace& workspace) {
  const std::u16string folder = WorkspaceFormulaFolder(workspace);
  if (folder.empty()) return 0;
  auto formula = std::make_unique<CFormula>();
  formula->SetWorkspace(&workspace);
  const std::u16string file = ovn::CombinePath(u"constant.ini", folder);
  formula->Formula_Init(file.c_str(), folder.c_str());
  workspace.SetFormula(std::move(formula));
  return 1;
}

const CFormula* CLabel::GetFormula() const {
  if (formula_ || !workspace_) return formula_;
  return dynamic_cast<const CFormula*>(workspace_->Formula());
}
