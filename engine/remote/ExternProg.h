// The command interpreter of the remote control interface as far as it is built yet; the
// remote subsystem builds the class in full on this base.
#pragma once
#include "engine/core/hostif/CommandInterpreter.h"

class CExternProg : public ICommandInterpreter {};
