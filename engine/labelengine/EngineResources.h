// What the engine library brings along for the fields of every label: the tag-data merge
// module of the module folder, the pictures of tag fields and of pictures that cannot be
// shown, and the default fixed font. Made by the start-up, released by the stop.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/module/Module.h"

class CWorkspace;

namespace guiless {

inline constexpr char kTagMergeModule[] = "TagMergeLib.dll";
inline constexpr char kTagMergeEntry[] = "TAGML_MergeVariableData";

// Loads the merge module from the folder and binds its entry into the workspace; a module
// without the entry is unloaded again. Null (and no entry) when absent.
std::unique_ptr<plat::Module> BindTagMerge(CWorkspace& ws, const std::filesystem::path& moduleFolder);
void UnbindTagMerge(CWorkspace& ws, std::unique_ptr<plat::Module>& module);

// The three shared pictures ("RFID", "RFIDGRAY" and the placeholder) into the workspace.
void LoadSharedPictures(CWorkspace& ws);
void DeleteSharedPictures(CWorkspace& ws);

// The field types label files may hold, registered with the label model.
void RegisterFieldTypes();

// "Courier New", height -14, weight 700, default character set.
void CreateDefaultFixedFont(CWorkspace& ws);

}  // namespace guiless
