// The warning sound of a refused input (MessageBeep). A host with a user interface installs
// how it sounds (its toolkit's bell); without one nothing sounds.
#pragma once
#include <functional>

#include "platform/WinTypes.h"

namespace plat {

// Called with the sound type the caller asked for.
using BeepSound = std::function<void(UINT type)>;

// Set at start-up by the host (empty function: silent).
void SetBeepSound(BeepSound sound);

}  // namespace plat

// Sounds the warning; TRUE, as there is always a sound or a chosen silence.
BOOL MessageBeep(UINT type);
