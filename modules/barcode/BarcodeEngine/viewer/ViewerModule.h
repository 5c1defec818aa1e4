// The Bar Code Viewer as a module of its own, loaded from the engine's folder when the
// dialog is first asked for.
#pragma once
#include <cstdint>

namespace bce::viewer {

inline constexpr const char* kViewerModule = "BarcodeViewer.so";
inline constexpr const char* kViewerEntry = "BarcodeViewer_Run";
// Runs the dialog with the parent QWidget `owner` (or none); 1 once a bitmap was copied.
using ViewerEntry = std::intptr_t (*)(void* owner);

}  // namespace bce::viewer
