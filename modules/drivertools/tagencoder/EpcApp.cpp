/*
 * Shows the EPC panel in place of a numbered control on the host's page and takes it down again.
 * Activate hides that control and keeps the panel if its OnInitDialog succeeds; the other calls
 * work on the panel and answer kEpcNotShown without one. The host may destroy page and panel in
 * between, so both are held by QPointer and tested before use.
 */
#include "modules/drivertools/tagencoder/EpcApp.h"

#include <QVariant>
#include <QWidget>

QWidget* FindHostControl(QWidget* parent, int controlId) {
  if (!parent || controlId == 0) return nullptr;
  for (QWidget* w : parent->findChildren<QWidget*>()) {
    const QVariant v = w->property(kEpcControlIdProperty);
    // The panel's own controls share the numbering; never cover one of them.
    if (v.isValid() && v.toInt() == controlId && !dynamic_cast<CEpcDlg*>(w) &&
        !dynamic_cast<CEpcDlg*>(w->parentWidget()))
      return w;
  }
  return nullptr;
}

CEpcApp::~CEpcApp() {
  if (placeholder_) placeholder_->show();
  delete dialog_.data();
}

int CEpcApp::Activate(QWidget* parent, int capacityBits, int placeholderId, EPC_HOSTDATA* host,
                      std::intptr_t unused) {
  // active_ alone is not enough: after the host has destroyed the page it is still true while
  // dialog_ is null, and a new activation must then go on.
  if (active_ && dialog_) return 0;
  QWidget* placeholder = FindHostControl(parent, placeholderId);
  if (!parent || !callback_ || placeholderId == 0 || !placeholder || !host) return kEpcCannotShow;
  parent_ = parent;
  placeholder_ = placeholder;
  placeholderId_ = placeholderId;
  capacityBits_ = capacityBits;
  unused_ = unused;
  host_ = host;
  placeholder->hide();
  auto* dialog = new CEpcDlg(parent, {host, placeholder, capacityBits, callback_, user_});
  if (!dialog->OnInitDialog()) {
    // No scheme fits the tag: nothing to show.
    delete dialog;
    placeholder->show();
    return kEpcCannotShow;
  }
  dialog_ = dialog;
  active_ = true;
  return 0;
}

int CEpcApp::Deactivate() {
  if (!active_) return kEpcNotShown;
  if (placeholder_) placeholder_->show();
  // The host may have destroyed its page, and the panel with it: the session stays active.
  if (!dialog_) return kEpcNotShown;
  delete dialog_.data();
  active_ = false;
  return 0;
}

int CEpcApp::GetSettingFromControls(EPC_HOSTDATA* host) {
  if (!active_ || !dialog_) return kEpcNotShown;
  // The new record must reach the panel before the encoding, which writes the tag data and flags
  // into it.
  host_ = host;
  dialog_->SetHost(host);
  return dialog_->EncodeFromControls() ? 0 : kEpcInvalid;
}

int CEpcApp::ScreenMerge(std::u16string_view text) {
  if (!active_ || !dialog_) return kEpcNotShown;
  return dialog_->ScreenMerge(text);
}
