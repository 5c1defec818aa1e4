// What the main window offers the dialogs and commands: the alignment command for a turned
// label, the code page of a font character set, the database choice of a field, the
// picture path a graphic field keeps, and the password question's decision.
#pragma once
#include <functional>
#include <string>
#include <string_view>

class clsPasswords;

namespace designer {

// The alignment command for a label turned `quarterTurns` times: fields among themselves
// 191 to 196, to the label 211 to 216 (left, top, right, bottom, horizontal and vertical
// centre). A command without a row stays as it is.
int AlignCommandForRotation(int command, int quarterTurns);

// The code page of a character set (its low byte); -1 when the table has none.
int CharsetToCodePage(int charset);

// The database a field's number text names: no number 0, 0 and 1 give 1, 2 and above 2.
int DatabaseChoiceFromNumber(std::u16string_view numberText);
// The number text a database choice writes: "1" for database 1, "2" for any other.
std::u16string DatabaseNumberText(int database);

// A graphic field keeps the full path when it is shorter than 520 characters, else only
// the file name.
inline constexpr std::size_t kPicturePathLimit = 520;
std::u16string PicturePathForField(const std::u16string& path);

// The passwords a question compares the typed text with (as salted hashes).
enum class PasswordSet { Exit, ProgramEditPrint };
// Asks when a question is needed: with `exit`, only when no password was given this run
// and an exit password is set; otherwise with mode 0 always, with another mode only when
// the program or the edit password is set. No question needed: full access.
// The question answers a `PasswordDecision`.
int AskLabelPassword(const clsPasswords* passwords, bool exit, int mode, bool passwordGiven,
                     const std::function<int(PasswordSet, int mode)>& question);
// The decision for a typed text: the exit password (exit set) or the program or edit
// password give full access, the print password print only, anything else refused
// (the decisions of `PasswordDecision`).
int DecideTypedPassword(const clsPasswords& passwords, PasswordSet set, const std::u16string& typed);

}  // namespace designer
