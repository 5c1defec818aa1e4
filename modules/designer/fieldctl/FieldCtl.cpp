// The module's entry points: the class "ulabfield" registered per caller instance.
#include "modules/designer/fieldctl/FieldCtl.h"

#include "modules/designer/fieldctl/LabFieldWidget.h"
#include "platform/module/EntryGuard.h"

namespace {

void* CreateLabFieldWindow(void* parent) {
  QWidget* widget = new fieldctl::LabFieldWidget(static_cast<QWidget*>(parent));
  return widget;
}

}  // namespace

OVN_EXPORT int LabField_Register(void* instance) {
  return plat::GuardEntry("FieldCtl", "LabField_Register", 0, [&] {
    return plat::RegisterWindowClass(fieldctl::kClassName, instance, &CreateLabFieldWindow) ? 1 : 0;
  });
}

OVN_EXPORT int LabField_Unregister(void* instance) {
  return plat::GuardEntry("FieldCtl", "LabField_Unregister", 0, [&] {
    return plat::UnregisterWindowClass(fieldctl::kClassName, instance) ? 1 : 0;
  });
}
