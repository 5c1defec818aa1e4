#include "designer/shell/LabelFileKind.h"

#include <fstream>

#include "engine/label/files/DbFileIO.h"
#include "platform/file/FileIO.h"

namespace designer {
namespace {

std::u16string LowerExtension(const std::u16string& path) {
  const std::size_t dot = path.rfind(u'.');
  const std::size_t slash = path.rfind(u'/');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::u16string ext = path.substr(dot + 1);
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return ext;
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

}  // namespace designer
