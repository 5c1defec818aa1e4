// The hidden list box a printer driver fills with its print modes or sensors. The engine
// uses no widgets: a program with a widget toolkit registers how such a list is made (its
// handle is the window handle the driver gets), read and destroyed. Without one the driver
// gets no list and the requests answer as if it had filled none.
#pragma once
#include <string>
#include <vector>

struct DriverListHooks {
  void* (*create)() = nullptr;
  std::vector<std::u16string> (*entries)(void* list) = nullptr;
  void (*clear)(void* list) = nullptr;
  void (*destroy)(void* list) = nullptr;
};

// Null removes them.
void SetDriverListHooks(const DriverListHooks* hooks);
const DriverListHooks* GetDriverListHooks();
