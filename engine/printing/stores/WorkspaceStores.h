// The stores a workspace owns, opened by the printing floor: the engine's start-up opens
// them, and printing code reaches the store classes of a workspace through these.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/printing/stores/DbLogging.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/Printers.h"

class CWorkspace;

// Opens the printer definition store "Ovn.dbc" and the password store "Ovn.psw" in the
// folder, reads them and hands them to the workspace; 1 when the printer store could be read.
int OpenStores(CWorkspace& workspace, const std::u16string& configFolder);
// The two steps of OpenStores a program runs on its own: the stores made and handed to the
// workspace (nothing opened yet), and the passwords read, the ones an older installation
// kept in the printer definition store taken over (as salted hashes, their rows deleted in
// the same transaction); 1 when passwords were read by either way.
void MakeStores(CWorkspace& workspace, const std::u16string& configFolder);
int ReadStorePasswords(CWorkspace& workspace, const std::u16string& configFolder);
// A new action log session on "Log.dbc" in the workspace's setup folder, under its lock.
std::unique_ptr<clsDbLogging> MakeActionLog(CWorkspace& workspace, std::uint32_t callerId);
// The workspace's stores; null before OpenStores.
clsPrinters* PrintersOf(const CWorkspace& workspace);
clsPasswords* PasswordsOf(const CWorkspace& workspace);
