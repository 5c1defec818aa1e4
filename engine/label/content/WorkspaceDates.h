// The process's date object: made and loaded once at start-up, kept by the workspace, and
// found by every label that has none of its own.
#pragma once

class CDates;
class CWorkspace;

// Reads the date settings of the workspace's settings file, the day and month names of the
// current language (language files in the module folder) and the shift codes into a new
// date object of the workspace; 0 without a settings file.
int InitWorkspaceDates(CWorkspace& workspace);
// Reads the shift codes of the workspace's date object again; 0 when it has none.
int LoadWorkspaceShiftCodes(CWorkspace& workspace);
// The workspace's date object; null before the start-up made it.
const CDates* WorkspaceDates(const CWorkspace* workspace);
