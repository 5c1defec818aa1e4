#include "designer/shell/LabelFileKind.h"

#include <filesystem>
#include <fstream>

#include "engine/label/files/DbFileIO.h"
#include "platform/file/FileIO.h"

namespace designer {

std::u16string LowerExtension(const std::u16string& path) {
  const std::size_t dot = path.rfind(u'.');
  const std::size_t slash = path.rfind(u'/');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::u16string ext = path.substr(dot + 1);
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return ext;
}

namespace {

// The path without the extension of its file name (the whole path without one).
std::u16string Stem(const std::u16string& path) {
  const std::size_t dot = path.rfind(u'.');
  const std::size_t slash = path.rfind(u'/');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// The first name of stem, " - (n)" and tail with n = 1, 2, ... that names nothing.
std::u16string FirstFreeNumbered(const std::u16string& stem, const std::u16string& tail) {
  for (int n = 1;; ++n) {
    const std::string number = " - (" + std::to_string(n) + ")";
    const std::u16string candidate = stem + std::u16string(number.begin(), number.end()) + tail;
    if (!PathExists(candidate)) return candidate;
  }
}

LabelFileKind KindByContent(const std::u16string& path, CSql3Engine& engine) {
  CDbFileIO db(nullptr, &engine, u"1.00", u"7.0.000.151", u"", 0);
  if (db.OpenLabelFile(path.c_str(), 1, 0)) {
    db.CloseLabelFile();
    return kKindLabel;
  }
  std::ifstream in(plat::PathFromWide(path), std::ios::binary);
  char head[4] = {};
  if (!in.read(head, 4)) return kKindRefused;
  const std::string start(head, 4);
  return start == "LAB0" || start == "LABU" ? kKindLabel : kKindRefused;
}

}  // namespace

LabelFileKind GetLabelFileKind(const std::u16string& path, CSql3Engine& engine) {
  const std::u16string ext = LowerExtension(path);
  if (ext == u"lblu" || ext == u"lbl" || ext == u"lbld") return kKindLabel;
  if (ext == u"lbtu" || ext == u"lbtd") return kKindTemplate;
  return KindByContent(path, engine);
}

int DocumentKindOf(const std::u16string& path, CSql3Engine& engine) {
  const LabelFileKind kind = GetLabelFileKind(path, engine);
  return kind == kKindRefused ? kKindLabel : kind;
}

bool HasCurrentLabelExtension(const std::u16string& path) { return LowerExtension(path) == u"lbld"; }

bool SameLabelFile(const std::u16string& a, const std::u16string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec1, ec2;
  const std::filesystem::path pa = std::filesystem::weakly_canonical(std::filesystem::absolute(plat::PathFromWide(a)), ec1);
  const std::filesystem::path pb = std::filesystem::weakly_canonical(std::filesystem::absolute(plat::PathFromWide(b)), ec2);
  if (ec1 || ec2) return a == b;
  return pa == pb;
}

bool PathExists(const std::u16string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(plat::PathFromWide(path), ec);
}

std::u16string MakeUniqueFileName(const std::u16string& path) {
  if (!PathExists(path)) return path;
  const std::u16string stem = Stem(path);
  return FirstFreeNumbered(stem, path.substr(stem.size()));
}

ConversionNames MakeConversionNames(const std::u16string& path) {
  const std::u16string ext = LowerExtension(path);
  const bool binary = ext == u"lbl" || ext == u"lblu" || ext == u"lbtu";
  const std::u16string stem = binary ? Stem(path) : path;
  ConversionNames names;
  names.newName = MakeUniqueFileName(stem + (ext == u"lbtu" ? u".lbtd" : u".lbld"));
  names.asideName = path + u".converted";
  if (PathExists(names.asideName)) names.asideName = FirstFreeNumbered(Stem(path), u".converted");
  return names;
}

}  // namespace designer
