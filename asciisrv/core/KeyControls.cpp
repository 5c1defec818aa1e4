#include "asciisrv/core/KeyControls.h"

namespace asciisrv {
namespace {

bool HasControl(const IniKey& k, std::u16string_view section) {
  return k.section == section && k.control != 0 && k.member && k.kind != KeyKind::None;
}

std::int32_t NumberOf(const KeyMember& m) {
  if (auto* p = std::get_if<std::int32_t*>(&m)) return **p;
  if (auto* p = std::get_if<std::uint8_t*>(&m)) return **p;
  return 0;
}

void StoreNumber(const KeyMember& m, std::int32_t n) {
  if (auto* p = std::get_if<std::int32_t*>(&m)) **p = n;
  if (auto* p = std::get_if<std::uint8_t*>(&m)) **p = static_cast<std::uint8_t>(n);
}

}  // namespace

bool TableFillControlsFromSetupData(ServerSetup& block, std::u16string_view section, ISetupControls& controls,
                                    const IniKey* table) {
  bool found = false;
  for (const IniKey* k = table; !k->section.empty(); ++k) {
    if (k->section == section) found = true;
    if (!HasControl(*k, section)) continue;
    const KeyMember m = k->member(block);
    switch (k->kind) {
      case KeyKind::Integer:
      case KeyKind::Long:
      case KeyKind::Byte:
        controls.SetText(k->control, KeyNumberText(NumberOf(m)));
        break;
      case KeyKind::Flag:
        controls.SetChecked(k->control, NumberOf(m) != 0);
        break;
      case KeyKind::Text:
        if (auto* p = std::get_if<std::u16string*>(&m)) controls.SetText(k->control, **p);
        break;
      case KeyKind::Character:
        if (auto* p = std::get_if<char16_t*>(&m)) controls.SetText(k->control, **p ? std::u16string(1, **p) : u"");
        break;
      case KeyKind::RadioIndex:
        for (int c = k->control; c <= k->lastControl; ++c) controls.SetChecked(c, c - k->control == NumberOf(m));
        break;
      case KeyKind::ListIndex:
        controls.SetListIndex(k->control, NumberOf(m));
        break;
      case KeyKind::None:
        break;
    }
  }
  return found;
}

bool TableGetSetupDataFromControls(ServerSetup& block, std::u16string_view section, const ISetupControls& controls,
                                   const IniKey* table, int* badControl) {
  // every number is checked before anything is stored
  for (const IniKey* k = table; !k->section.empty(); ++k) {
    if (!HasControl(*k, section)) continue;
    const bool number = k->kind == KeyKind::Integer || k->kind == KeyKind::Long || k->kind == KeyKind::Byte;
    if (number && !ParseKeyNumber(*k, controls.Text(k->control))) {
      if (badControl) *badControl = k->control;
      return false;
    }
  }
  for (const IniKey* k = table; !k->section.empty(); ++k) {
    if (!HasControl(*k, section)) continue;
    const KeyMember m = k->member(block);
    switch (k->kind) {
      case KeyKind::Integer:
      case KeyKind::Long:
      case KeyKind::Byte:
        StoreNumber(m, *ParseKeyNumber(*k, controls.Text(k->control)));
        break;
      case KeyKind::Flag:
        StoreNumber(m, controls.Checked(k->control) ? 1 : 0);
        break;
      case KeyKind::Text:
        if (auto* p = std::get_if<std::u16string*>(&m)) {
          std::u16string text = controls.Text(k->control);
          if (k->size > 0 && text.size() >= k->size) text.resize(k->size - 1);
          **p = std::move(text);
        }
        break;
      case KeyKind::Character:
        if (auto* p = std::get_if<char16_t*>(&m)) {
          const std::u16string text = controls.Text(k->control);
          **p = text.empty() ? u'\0' : text[0];
        }
        break;
      case KeyKind::RadioIndex: {
        int index = 0;
        for (int c = k->control; c <= k->lastControl; ++c)
          if (controls.Checked(c)) {
            index = c - k->control;
            break;
          }
        StoreNumber(m, index);
        break;
      }
      case KeyKind::ListIndex:
        StoreNumber(m, std::max(controls.ListIndex(k->control), 0));
        break;
      case KeyKind::None:
        break;
    }
  }
  return true;
}

}  // namespace asciisrv
