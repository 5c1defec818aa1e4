/*
 * Moves RTF into the edit's document and back through the same intermediate document form.
 */
#include "designer/shell/RichEditControl.h"

#include "engine/core/graphics/RtfTextDocument.h"
#include "platform/text/Rtf.h"

CRichEditControl50W::CRichEditControl50W(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);  // pasted markup would bring formats our RTF cannot carry
  document()->setDocumentMargin(0);
}

bool CRichEditControl50W::SetRtf(std::string_view rtf) {
  plat::rtf::ReadResult read = plat::rtf::Read(rtf);
  // Kept on success too, since a text read in part also has a problem to report.
  problem_ = read.problem;
  if (read.refused) {
    clear();
    return false;
  }
  rtfdoc::Fill(*document(), read.document);
  // Otherwise undo could step back behind the loaded text.
  document()->clearUndoRedoStacks();
  return true;
}

std::string CRichEditControl50W::GetRtf() const {
  return plat::rtf::Write(rtfdoc::FromTextDocument(*document()));
}
