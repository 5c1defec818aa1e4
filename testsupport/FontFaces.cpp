#include "testsupport/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <set>
#include <string_view>

namespace testsupport {
namespace {

struct FaceSet {
  std::string_view family;
  std::string_view package;
  std::initializer_list<std::string_view> styles;
};

// Bold and condensed faces are picked for bold and narrow texts; scripts/packages/graphics.txt
// installs these packages.
const FaceSet kFaces[] = {
    {"DejaVu Sans", "fonts-dejavu-core", {"Book", "Bold"}},
    {"DejaVu Sans", "fonts-dejavu-extra",
     {"Oblique", "Bold Oblique", "Condensed", "Condensed Bold", "Condensed Oblique", "Condensed Bold Oblique"}},
    {"DejaVu Serif", "fonts-dejavu-core", {"Book", "Bold"}},
    {"DejaVu Serif", "fonts-dejavu-extra",
     {"Italic", "Bold Italic", "Condensed", "Condensed Bold", "Condensed Italic", "Condensed Bold Italic"}},
    {"Liberation Sans", "fonts-liberation", {"Regular", "Bold", "Italic", "Bold Italic"}},
    {"Liberation Serif", "fonts-liberation", {"Regular", "Bold", "Italic", "Bold Italic"}},
    {"Liberation Mono", "fonts-liberation", {"Regular", "Bold", "Italic", "Bold Italic"}},
};

// Every style name fontconfig lists for the family (a face may carry several, as
// "Condensed Bold" and "Bold").
std::set<std::string, std::less<>> InstalledStyles(const char* family) {
  std::set<std::string, std::less<>> styles;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_STYLE, nullptr);
  if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* style = nullptr;
      for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_STYLE, n, &style) == FcResultMatch; ++n)
        styles.emplace(reinterpret_cast<const char*>(style));
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return styles;
}

}  // namespace

std::string MissingFaces(const char* family) {
  const auto installed = InstalledStyles(family);
  std::string why;
  for (const FaceSet& set : kFaces) {
    if (set.family != family) continue;
    std::string missing;
    for (std::string_view style : set.styles)
      if (!installed.contains(style)) missing += (missing.empty() ? "" : ", ") + std::string(style);
    if (!missing.empty())
      why += std::string(family) + " lacks " + missing + ": install the Debian package " + std::string(set.package) + ". ";
  }
  return why;
}

}  // namespace testsupport
