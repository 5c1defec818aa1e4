// The input panel's calls, apart from the sessions so that MailCodeUi.so itself needs no
// Widgets: the module loads MailCodePanel.so beside it for them when a panel is first shown;
// a program that holds the panel's classes itself (a test) gives them directly.
#pragma once

struct ImbSession;

namespace mailcodeui {

using PanelEdited = void (*)(void* owner, const char* data);

struct PanelCalls {
  // Shows a panel filled from `data` inside `frame` (a QWidget*); each edit of the user goes
  // to edited(owner, data). Null when it cannot be shown (no widget application).
  void* (*show)(ImbSession* encoder, void* frame, const char* data, PanelEdited edited, void* owner);
  void (*setData)(void* panel, const char* data);
  // Removes the panel, unless its frame has already, and forgets it.
  void (*close)(void* panel);
};

inline constexpr const char* kPanelModule = "MailCodePanel.so";
inline constexpr const char* kPanelEntry = "MailCodePanel_Calls";

void SetPanelCalls(const PanelCalls* calls);
// Where the calls come from when none were given: called once, when a panel is first asked for.
void SetPanelLoader(const PanelCalls* (*loader)());
// The calls, or null when there are none.
const PanelCalls* GetPanelCalls();

// The calls over the panel's classes (in the panel's part).
const PanelCalls* WidgetPanelCalls();

}  // namespace mailcodeui
