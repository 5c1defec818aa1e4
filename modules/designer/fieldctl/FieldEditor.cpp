#include "modules/designer/fieldctl/FieldEditor.h"

#include <QChar>

#include <algorithm>

#include "platform/event/Beep.h"

namespace fieldctl {

char CommandGlyph(char16_t c) {
  for (int i = 0; i < 12; ++i)
    if (kCommandCodes[i] == c) return kCommandGlyphs[i];
  return 0;
}

void FieldEditor::Beep() { MessageBeep(0); }

char16_t FieldEditor::Class(int i) const {
  if (i < 0 || i >= int(mask_.size())) return 0;
  return ClassOf(mask_[i], options_.formatChars);
}

int FieldEditor::CharWidth(char16_t c) const {
  if (!measure_) return 0;
  if (password) {
    if (!passwordChar) return 0;
    const char16_t p = char16_t(static_cast<unsigned char>(passwordChar));
    return measure_(std::u16string_view(&p, 1));
  }
  if (c == 0) c = u' ';
  if (c < 32) c = char16_t(c + 64);
  return measure_(std::u16string_view(&c, 1));
}

int FieldEditor::TextWidth(int n) const {
  int w = 0;
  for (int i = 0; i < n && i < int(text_.size()); ++i) w += CharWidth(text_[i]);
  return w;
}

std::u16string FieldEditor::Text() const {
  const auto end = text_.find(u'\0');
  return end == std::u16string::npos ? text_ : text_.substr(0, end);
}

void FieldEditor::ComputeGroup() {
  if (!maskMode_ || mask_.empty()) {
    groupStart_ = groupEnd_ = caret_;
    return;
  }
  const int last = int(mask_.size()) - 1;
  const int at = caret_ > last ? last : caret_;
  const char16_t cls = Class(at);
  groupStart_ = groupEnd_ = at;
  while (groupStart_ > 0 && Class(groupStart_ - 1) == cls) --groupStart_;
  while (groupEnd_ < last && Class(groupEnd_ + 1) == cls) ++groupEnd_;
}

int FieldEditor::NextEditable(int from) const {
  for (int i = from + 1; i < int(mask_.size()); ++i)
    if (Class(i)) return i;
  return -1;
}

int FieldEditor::PrevEditable(int from) const {
  for (int i = from - 1; i >= 0; --i)
    if (Class(i)) return i;
  return -1;
}

void FieldEditor::CaretIntoGroup() {
  if (!maskMode_) return;
  if (caret_ < int(mask_.size()) && !Class(caret_)) {
    groupStart_ = groupEnd_ = caret_;
    const int prev = PrevEditable(groupStart_);
    const int next = prev < 0 ? NextEditable(groupEnd_) : -1;
    if (prev >= 0) caret_ = prev;
    else if (next >= 0) caret_ = next;
  }
  ComputeGroup();
}

void FieldEditor::PlaceCaret(int index) {
  caret_ = std::clamp(index, 0, int(text_.size()));
  CaretIntoGroup();
}

void FieldEditor::SetMask(std::u16string_view mask, const FormatChars& formatChars) {
  options_.formatChars = formatChars;
  mask_.assign(mask.substr(0, std::min<std::size_t>(mask.size(), kMaxChars)));
  if (mask_.empty()) {
    maskMode_ = false;
    return;
  }
  text_.resize(mask_.size());
  for (std::size_t i = 0; i < mask_.size(); ++i) text_[i] = Placeholder(mask_[i], options_);
  caret_ = 0;
  maskMode_ = true;
  CaretIntoGroup();
}

void FieldEditor::SetText(std::u16string_view text) {
  if (!maskMode_) {
    text_.assign(text.substr(0, std::min<std::size_t>(text.size(), kMaxChars)));
    if (auto end = text_.find(u'\0'); end != std::u16string::npos) text_.resize(end);
  } else if (!text.empty()) {
    const auto n = text.size();
    for (std::size_t i = 0; i < mask_.size(); ++i) {
      const char16_t m = mask_[i];
      if (i == n && (m == options_.formatChars[kAlphanumeric] || m == kMaskGs1)) {
        for (std::size_t j = i; j < mask_.size(); ++j) text_[j] = 0;
        break;
      }
      char16_t c = i < n ? text[i] : 0;
      text_[i] = i < n && c && Accepts(m, c, options_) ? c : Placeholder(m, options_);
    }
  }
  if (caret_ > int(text_.size())) caret_ = int(text_.size());
  CaretIntoGroup();
}

bool FieldEditor::Fits(int extra) const {
  return TextWidth(int(text_.size())) + extra + 4 < width_ - avgCharWidth_ / 4;
}

bool FieldEditor::PutUnmasked(char16_t c) {
  const int length = int(text_.size());
  if (caret_ < length) {
    if (!Fits(CharWidth(c) - CharWidth(text_[caret_]))) return false;
    text_[caret_] = c;
  } else {
    if ((limit_ != 0 && length >= limit_) || length >= kMaxChars || !Fits(CharWidth(c))) return false;
    text_.push_back(c);
  }
  ++caret_;
  return true;
}

bool FieldEditor::DateAccepts(int pos, char16_t c) const {
  const char16_t date = options_.formatChars[kDate];
  int start = pos;
  while (start > 0 && pos - start < 5 && mask_[start - 1] == date) --start;
  if (pos - start < 5) return true;  // not the sixth position yet
  std::u16string group = text_.substr(start, 6);
  group[pos - start] = c;
  return IsValidDate(group);
}

bool FieldEditor::PutMasked(char16_t c, bool commandCode) {
  if (caret_ >= int(mask_.size())) return false;
  const char16_t m = mask_[caret_];
  if (commandCode) {
    if (!AcceptsCommandCode(m, options_.formatChars)) return false;
  } else {
    if (!IsEditable(m, options_.formatChars) || !Accepts(m, c, options_)) return false;
    if (m == options_.formatChars[kDate] && !DateAccepts(caret_, c)) return false;
  }
  text_[caret_] = c;
  if (caret_ == groupEnd_) {
    const int next = NextEditable(groupEnd_);
    if (next >= 0) caret_ = next;
  } else {
    ++caret_;
  }
  ComputeGroup();
  return true;
}

bool FieldEditor::TypeOne(char16_t c) {
  if (upperCase) c = QChar(c).toUpper().unicode();
  if (c == 0) return false;
  const bool ok = maskMode_ ? PutMasked(c, false) : PutUnmasked(c);
  if (!ok) {
    Beep();
    return false;
  }
  modified_ = true;
  if (!maskMode_) DropControlChars();
  return true;
}

bool FieldEditor::TypeChar(char16_t c) { return TypeOne(c); }

void FieldEditor::DropControlChars() {
  if (showControlChars || keepControlChars || maskMode_) return;
  for (int i = 0; i < int(text_.size());) {
    if (text_[i] != 0 && text_[i] < 32) {
      text_.erase(std::size_t(i), 1);
      if (caret_ > i) --caret_;
    } else {
      ++i;
    }
  }
}

bool FieldEditor::PressKey(Key key, int function) {
  const int length = int(text_.size());
  if (key == Key::Beeping || (key == Key::Function && !commandKeys)) {
    Beep();
    return false;
  }
  if (key == Key::Function) {
    if (function < 1 || function > 12) return false;
    const char16_t code = kCommandCodes[function - 1];
    const bool ok = maskMode_ ? PutMasked(code, true) : PutUnmasked(code);
    if (!ok) {
      Beep();
      return false;
    }
    modified_ = true;
    return true;
  }
  if (maskMode_) {
    switch (key) {
      case Key::Home:
        caret_ = groupStart_;
        break;
      case Key::End:
        caret_ = groupEnd_;
        break;
      case Key::Left: {
        if (caret_ == 0) {
          Beep();
          break;
        }
        if (Class(caret_) && caret_ > groupStart_) {
          --caret_;
        } else {
          const int prev = PrevEditable(groupStart_);
          if (prev < 0) Beep();
          else caret_ = prev;
        }
        break;
      }
      case Key::Right: {
        if (Class(caret_) && caret_ < groupEnd_) {
          ++caret_;
        } else {
          const int next = NextEditable(groupEnd_);
          if (next < 0) Beep();
          else caret_ = next;
        }
        break;
      }
      default:
        break;  // Backspace, Delete and Insert do nothing under a mask
    }
    ComputeGroup();
    return false;
  }
  switch (key) {
    case Key::Backspace:
      if (length == 0 || caret_ == 0) {
        Beep();
        return false;
      }
      text_.erase(std::size_t(caret_ - 1), 1);
      --caret_;
      break;
    case Key::Delete:
      if (length == 0) {
        Beep();
        return false;
      }
      if (caret_ >= length) {
        text_.pop_back();
        caret_ = length - 1;
      } else {
        text_.erase(std::size_t(caret_), 1);
      }
      break;
    case Key::Insert:
      if (length >= kMaxChars ||
          TextWidth(length) + CharWidth(u' ') + 4 >= width_ - avgCharWidth_ / 2) {
        Beep();
        return false;
      }
      text_.insert(std::size_t(caret_), 1, u' ');
      break;
    case Key::Home:
      caret_ = 0;
      return false;
    case Key::End:
      caret_ = length;
      return false;
    case Key::Left:
      if (caret_ == 0) Beep();
      else --caret_;
      return false;
    case Key::Right:
      if (caret_ >= length) Beep();
      else ++caret_;
      return false;
    default:
      return false;
  }
  modified_ = true;
  return true;
}

void FieldEditor::Click(int x) {
  const int length = int(text_.size());
  int sum = 4, i = 0;
  for (; i < length; ++i) {
    sum += CharWidth(text_[i]);
    if (sum > x) break;
  }
  caret_ = i;
  if (i >= length && maskMode_ && length > 0 && mask_[length - 1] != kMaskGs1) caret_ = length - 1;
  CaretIntoGroup();
}

}  // namespace fieldctl
