// The label size page's multi-up controls (columns, rows, pitches and their captions) and the
// two print-setup controls a driver takes out of the host's page when its printer sets these
// itself: the page word is the host page's QWidget*. Controls the page does not have are
// skipped.
#pragma once

class QWidget;

// The sixteen fixed option controls, greyed out or enabled again.
void EnableFixedOptionControls(QWidget* page, bool enable);
// Controls 2312 and 2302 hidden.
void HideFixedOptionControls(QWidget* page);
