// The captions of a dialog from the current language, by control number, and its help key.
#pragma once
#include <Qt>

#include <functional>
#include <span>
#include <string>

class QDialog;
class QDialogButtonBox;
class QString;
class QWidget;

namespace designer {

class DialogHost;

// One caption: the control's number (0: the dialog's own window caption) and its text
// number. A table ends at the first entry whose text number is 0.
struct tagDIALOGTEXT {
  int control;
  int text;
};
inline constexpr int kDialogTextChars = 400;

// Puts each text on its control (found by its number, `ui::ControlName`); a text the
// language lacks, or an empty one, leaves the control's own caption, and a control the
// dialog lacks is skipped. Texts are cut at 400 characters.
void SetDialogItemTexts(QWidget* dialog, std::span<const tagDIALOGTEXT> table,
                        const std::function<std::u16string(int)>& textOf);
void SetDialogItemTexts(QWidget* dialog, std::span<const tagDIALOGTEXT> table, const DialogHost& host);
// Sets a control's caption, whatever kind of control it is (button, label, group, edit).
void SetControlText(QWidget* control, const QString& text);
// F1 in the dialog opens the help topic of its number (the start page when it has none).
void InstallDialogHelp(QWidget* dialog, int dialogId, const DialogHost& host);
// The OK and Cancel buttons of a dialog (controls 1 and 2, texts IDS_OK and IDS_CANCEL) wired to its
// accept and reject, with F1 for `dialogId` (none for 0).
QDialogButtonBox* AddOkCancel(QDialog* dialog, int dialogId, const DialogHost& host,
                              Qt::Orientation orientation = Qt::Horizontal);

}  // namespace designer
