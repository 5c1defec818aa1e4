// Window classes registered by name, in place of the original platform's class registration:
// a module registers a creator for a class name under its own instance value, and any code
// creates a control of that class by name. Windows are opaque pointers (our toolkit's
// widgets); the creator makes a child of the given parent.
#pragma once
#include <string_view>

namespace plat {

using WindowCreator = void* (*)(void* parent);

// False when the class is already registered for that instance or the creator is null.
bool RegisterWindowClass(std::string_view name, const void* instance, WindowCreator creator);
// False when the class was not registered for that instance.
bool UnregisterWindowClass(std::string_view name, const void* instance);
// A new window of the class (the most recent registration); null when none is registered.
void* CreateWindowOfClass(std::string_view name, void* parent);

}  // namespace plat
