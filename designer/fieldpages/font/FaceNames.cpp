#include "designer/fieldpages/font/FaceNames.h"

#include <QFontInfo>

#include <algorithm>

#include "engine/core/fonts/TTfont.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "platform/WinMath.h"

namespace designer {
namespace {

constexpr const char16_t* kWindowsFaces[] = {u"Arial", u"Times New Roman", u"Courier New", u"Tahoma"};

// The label's workspace keeps the list once it is open; without one (a label outside the
// designer) the list is made once for the process.
const CTTfontCommon& FaceList(CLabel& label) {
  if (CWorkspace* ws = label.GetWorkspace()) {
    int count = 0;
    ws->Fonts().GetTrueTypeFontnameBuffer(&count);
    if (count == 0) ws->Fonts().OpenFonts();
    ws->Fonts().GetTrueTypeFontnameBuffer(&count);
    if (count) return ws->Fonts();
  }
  static const CTTfontCommon* own = [] {
    auto* made = new CTTfontCommon;
    made->OpenFonts();
    return made;
  }();
  return *own;
}

}  // namespace

std::vector<std::u16string> TrueTypeFaces(CLabel& label) {
  CTTfont fonts(&label, &FaceList(label));
  fonts.TTfontEntry();
  std::vector<std::u16string> out;
  std::u16string face;
  for (int i = fonts.EnumFontNames(&face, -1); i >= 0; i = fonts.EnumFontNames(&face, i)) {
    const std::u16string slot = FaceList(label).Slot(i);
    if (slot.size() >= 2 && slot[0] == u':' && slot[1] == u':') continue;
    out.push_back(CTTfont::MakeDisplayableFontName(slot));
  }
  for (const char16_t* name : kWindowsFaces)
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  std::sort(out.begin(), out.end(), [](const std::u16string& a, const std::u16string& b) {
    return plat::LstrCmpI(a, b) < 0;
  });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<CharsetEntry> CharacterSetsOf(CLabel& label, const std::u16string& face) {
  // a Windows name stands for the family fontconfig gives it
  std::u16string family = face;
  if (std::find_if(std::begin(kWindowsFaces), std::end(kWindowsFaces),
                   [&](const char16_t* n) { return face == n; }) != std::end(kWindowsFaces))
    family = ResolvedFamily(face);
  CTTfont fonts(&label, &FaceList(label));
  fonts.TTfontEntry();
  std::vector<CharsetEntry> out;
  int charset = 0;
  std::u16string name;
  for (int at = fonts.EnumCharacterSetsForGivenFont(family, &charset, &name, -1); at >= 0;
       at = fonts.EnumCharacterSetsForGivenFont(family, &charset, &name, at)) {
    if (charset != 0 && !name.empty()) out.push_back({charset, name});
  }
  return out;
}

std::u16string ResolvedFamily(const std::u16string& face) {
  return QFontInfo(QFont(QString::fromStdU16String(face))).family().toStdU16String();
}

}  // namespace designer
