// The entry point of MailCodePanel.so, the input panel's module.
#include "modules/barcode/1DBarDll/MailCodeUi/PanelCalls.h"
#include "platform/module/Export.h"

OVN_EXPORT const mailcodeui::PanelCalls* MailCodePanel_Calls() { return mailcodeui::WidgetPanelCalls(); }
