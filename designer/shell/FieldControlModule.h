// The field edit control's module of the program folder: loaded at start when it is there,
// its control class registered when it exports the entry point; freed after the shut-down.
// A missing module or entry point is silent: the designer runs without that control.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/module/Module.h"

namespace designer {

inline constexpr char kFieldControlModule[] = "FieldCtl.dll";
inline constexpr char kFieldControlRegister[] = "LabField_Register";

// Null when the module is missing or cannot be loaded.
std::unique_ptr<plat::Module> LoadFieldControl(const std::filesystem::path& programFolder, void* instance);

}  // namespace designer
