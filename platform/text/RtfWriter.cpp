// The RTF writer: one group per run, so that each run states its whole format and nothing
// leaks from one run into the next.
#include <algorithm>

#include "platform/text/Rtf.h"

namespace plat::rtf {
namespace {

template <class T>
int IndexOf(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) return int(it - list.begin());
  list.push_back(value);
  return int(list.size()) - 1;
}

void Word(std::string& out, const char* word, int value) {
  out += '\\';
  out += word;
  out += std::to_string(value);
}

}  // namespace

std::string Write(const Document& document, unsigned codePage) {
  std::vector<std::u16string> faces;
  std::vector<std::uint32_t> colours;
  for (const Paragraph& p : document.paragraphs)
    for (const Run& r : p.runs) {
      if (!r.format.face.empty()) IndexOf(faces, r.format.face);
      if (r.format.hasColour) IndexOf(colours, r.format.colour);
    }
  std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "\\uc1";
  if (!faces.empty()) {
    out += "{\\fonttbl";
    for (std::size_t i = 0; i < faces.size(); ++i) {
      out += "{\\f" + std::to_string(i) + "\\fnil";
      if (codePage == 1252) out += "\\fcharset0";
      out += ' ';
      AppendText(out, faces[i], codePage);
      out += ";}";
    }
    out += '}';
  }
  if (!colours.empty()) {
    out += "{\\colortbl ;";
    for (std::uint32_t c : colours)
      out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
             std::to_string((c >> 16) & 0xFF) + ';';
    out += '}';
  }
  out += "\r\n";
  const std::size_t count = document.paragraphs.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Paragraph& p = document.paragraphs[i];
    const bool inTable = p.row >= 0 && std::size_t(p.row) < document.rows.size();
    if (inTable && (i == 0 || document.paragraphs[i - 1].row != p.row)) {
      const TableRow& row = document.rows[std::size_t(p.row)];
      out += "\\trowd";
      if (row.gap) Word(out, "trgaph", row.gap);
      if (row.left) Word(out, "trleft", row.left);
      for (int right : row.cellRight) Word(out, "cellx", right);
      out += "\r\n";
    }
    out += "\\pard";
    if (inTable) out += "\\intbl";
    static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    out += kAlign[std::clamp(p.alignment, 0, 3)];
    if (p.leftIndent) Word(out, "li", p.leftIndent);
    if (p.rightIndent) Word(out, "ri", p.rightIndent);
    if (p.firstIndent) Word(out, "fi", p.firstIndent);
    if (p.spaceBefore) Word(out, "sb", p.spaceBefore);
    if (p.spaceAfter) Word(out, "sa", p.spaceAfter);
    for (const Run& r : p.runs) {
      if (r.text.empty()) continue;
      const CharFormat& f = r.format;
      out += '{';
      if (!f.face.empty()) Word(out, "f", IndexOf(faces, f.face));
      if (f.halfPoints > 0) Word(out, "fs", f.halfPoints);
      if (f.bold) out += "\\b";
      if (f.italic) out += "\\i";
      if (f.underline) out += "\\ul";
      if (f.strike) out += "\\strike";
      if (f.vertical > 0) out += "\\super";
      if (f.vertical < 0) out += "\\sub";
      if (f.hasColour) Word(out, "cf", IndexOf(colours, f.colour) + 1);
      if (out.back() != '{') out += ' ';  // ends the last control word
      AppendText(out, r.text, codePage);
      out += '}';
    }
    const Paragraph* next = i + 1 < count ? &document.paragraphs[i + 1] : nullptr;
    if (!inTable) {
      if (next) out += "\\par\r\n";
    } else if (next && next->row == p.row && next->cell == p.cell) {
      out += "\\par\r\n";
    } else {
      // The cell's last paragraph; cells left without one in between are written empty.
      out += "\\cell";
      const int nextCell = next && next->row == p.row ? next->cell : p.cell + 1;
      for (int c = p.cell + 1; c < nextCell; ++c) out += "\\pard\\intbl\\cell";
      if (!next || next->row != p.row) out += "\\row";
      out += "\r\n";
    }
  }
  out += "}";
  return out;
}

}  // namespace plat::rtf
