// A driver's correction shown in a control of the host's page (the page word is its
// QWidget*): the control's text replaced as if the user had typed it.
#pragma once
#include <string_view>

class QWidget;

// False when the page has no such control or the control takes no text.
bool SetPageControlText(QWidget* page, int id, std::string_view text);
