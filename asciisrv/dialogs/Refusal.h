// A refusal says why: the reason shows beside the control, not a beep alone.
#pragma once
#include <QString>

class QLineEdit;
class QWidget;

namespace asciisrv {

void ShowRefusal(QWidget* at, const QString& reason);
// A typed character the edit's validator refuses shows the reason.
void ExplainRefusedInput(QLineEdit* edit, const QString& reason);

}  // namespace asciisrv
