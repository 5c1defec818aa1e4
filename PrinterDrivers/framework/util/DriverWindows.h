// Window, tray, combo box and file dialog members every driver carries. Windows are the
// dialogs' Qt widgets (a window handle of the drivers' interface is a QWidget pointer).
#pragma once
#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QIcon;
class QWidget;

namespace drvutil {

// Raises and shows the window and gives it the focus.
void BringWindowToFront(QWidget* window);
// Activates the window; true when it is the active window afterwards.
bool ForceForegroundWindow(QWidget* window);
// The window's notification-area icon: 0 adds it (tip of up to 127 characters, icon, and
// what a click runs), 1 changes the tip, 2 removes it; 1 on success, 0 when there is no
// notification area. Other actions answer action - 2 and do nothing.
int TrayIconA(int action, const char* tip, QWidget* window, std::function<void()> onActivated, const QIcon* icon);

// A parameter page's edit set from the driver's values, unless the user is typing in it
// (it has the keyboard focus): the number (as unsigned without `isSigned`), or the text in
// the ANSI code page. The text form answers the edit when it was left alone, else null.
void SetDlgItemIntUnlessFocused(QLineEdit* item, int value, bool isSigned);
QWidget* SetDlgItemTextUnlessFocused(QLineEdit* item, const char* text);

// The index of the entry equal to the text, -1 when none.
int FindComboStringExact(QComboBox* combo, const char* text);
// The leading signed number of the selected entry (or of the edit text when none is
// selected), read from up to 100 characters; 0 without digits.
int GetComboNumber(QComboBox* combo);
// Selects the entry that begins with the text; else the first whose leading number is at
// least the text's number; else the last. The index selected, -1 for an empty box.
int SelectComboNumber(QComboBox* combo, const char* text);
// The spooler's queues, upper-cased, each once.
void FillPrinterNameCombo(QComboBox* combo);

// File dialogs. Filters are "text|pattern|text|pattern" (up to 400 characters; 150 for
// ChooseFileFolderA, 800 for the wide forms); a longer filter is cut at its last whole pair.
// 1 when the user chose (OK), 0 when cancelled.
int ChooseFileFolderA(QWidget* owner, const char* filter, std::string& folder, const char* fileName);
int OpenFileDialogA(QWidget* owner, const char* filter, std::string& path, const char* initialFile);
int OpenFileDialogExtA(QWidget* owner, const char* filter, const char* defaultExtension, std::string& path,
                       const char* initialFile);
int OpenFileDialogW(QWidget* owner, const char16_t* filter, std::u16string& path, const char16_t* initialFile);
int OpenFileDialogExtW(QWidget* owner, const char16_t* filter, const char16_t* defaultExtension,
                       std::u16string& path, const char16_t* initialFile);
int SaveFileDialogA(QWidget* owner, const char* filter, const char* defaultExtension, std::string& path,
                    const char* initialFile);

}  // namespace drvutil
