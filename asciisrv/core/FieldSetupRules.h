// The field set-up's and the composite dialogs' rules without their windows: what the
// composite buttons append, which names and numbers they accept, a data field's rename
// carried into the composite commands, the kinds a row may take, the names from a header
// line, the sample record and the values a label receives.
#pragma once
#include <string>
#include <vector>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

// What the data field button appends: "%{name::start..length}".
std::u16string DataFieldItem(const std::u16string& name, unsigned start, unsigned length);
// A numeric constant: digits, "." and "c" only, not empty.
bool NumericConstantAccepted(const std::u16string& text);
// A composite may be stored: a name and a command, the name no other composite's in any
// letter case.
bool CompositeAccepted(const std::u16string& name, const std::u16string& command,
                       const std::vector<std::u16string>& otherComposites);
// Every "%{old}" in the command becomes "%{new}", matched exactly.
std::u16string RenameInCommand(const std::u16string& command, const std::u16string& oldName,
                               const std::u16string& newName);

// The kinds a row's kind editor offers: Data always, each other kind of data fields only
// when no other row has it.
std::vector<FieldKind> OfferedKinds(const std::vector<FieldKind>& rowKinds, int row);
// The kind whose shown name is the text exactly; Data when none is.
FieldKind KindOfText(const std::u16string& text, const TextSource& texts);
std::u16string KindText(FieldKind kind, const TextSource& texts);

// Names from a header line's values, trailing blanks removed, at most `count`.
std::vector<std::u16string> NamesFromHeader(const std::vector<std::u16string>& values, std::size_t count);

// One value per data field for the composite dialog's sample: the second line when the
// first is skipped (and there are two), else the first; with no line, each field's name,
// a blank and IDS_DATA with its number.
std::vector<std::u16string> SampleValues(const DataFileSetup& setup, const std::vector<std::u16string>& lines,
                                         bool skipFirstLine, const std::vector<std::u16string>& names,
                                         const TextSource& texts);

// The values a label receives for a record: its data values, then each composite's.
std::vector<std::u16string> LabelValuesOf(const std::vector<FieldSetup>& composites,
                                          const std::vector<std::u16string>& dataNames,
                                          const std::vector<std::u16string>& dataValues);

}  // namespace asciisrv
