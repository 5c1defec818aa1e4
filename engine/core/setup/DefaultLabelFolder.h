// Where labels go when the settings name no label folder.
#pragma once
#include <filesystem>

class CSetupData;

namespace setupdefaults {

// A setup that names no label folder keeps its labels in the user's data folder, made at
// the first start: the folder is put into the setup's label folder (not stored) and
// returned. Nothing when the setup names one, or when there is no data folder.
std::filesystem::path FillDefaultLabelFolder(CSetupData& setup);

}  // namespace setupdefaults
