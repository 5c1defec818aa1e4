#include "asciisrv/core/Composite.h"

#include "platform/text/WideStrings.h"
#include "platform/text/Codepage.h"

namespace asciisrv {
namespace {

enum class Token { None, LineBreak, Arithmetic };

struct Scan {
  std::u16string_view text;
  std::size_t pos = 0;
};

bool IsNameChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// Blanks, "<", one of + - * / L l, ">"; on success `end` is after the token.
Token ReadOperatorToken(std::u16string_view text, std::size_t pos, char16_t* op, std::size_t* end) {
  while (pos < text.size() && text[pos] == u' ') ++pos;
  if (pos + 2 >= text.size()) return Token::None;
  if (text[pos] != u'<' || text[pos + 2] != u'>') return Token::None;
  const char16_t c = text[pos + 1];
  *end = pos + 3;
  *op = c;
  if (c == u'L' || c == u'l') return Token::LineBreak;
  if (c == u'+' || c == u'-' || c == u'*' || c == u'/') return Token::Arithmetic;
  return Token::None;
}

bool StartsItem(std::u16string_view text, std::size_t pos) {
  return pos + 1 < text.size() && text[pos] == u'%' && (text[pos + 1] == u'{' || text[pos + 1] == u'[');
}

// The item at pos ("%{" or "%["): its value; pos moves past its closing bracket (or to the
// end of the command when it has none).
std::u16string ParseCompositeItem(Scan& s, const std::vector<std::u16string>& names,
                                  const std::vector<std::u16string>& values) {
  const bool reference = s.text[s.pos + 1] == u'{';
  const char16_t close = reference ? u'}' : u']';
  const std::size_t start = s.pos + 2;
  std::size_t end = s.text.find(close, start);
  const std::size_t next = end == std::u16string_view::npos ? s.text.size() : end + 1;
  if (end == std::u16string_view::npos) end = s.text.size();
  const std::u16string_view inner = s.text.substr(start, std::min(end - start, kCompositeItemChars));
  s.pos = next;
  return reference ? LookUpFieldValue(inner, names, values) : std::u16string(inner);
}

std::u16string ReadOperand(Scan& s, const std::vector<std::u16string>& names,
                           const std::vector<std::u16string>& values) {
  while (s.pos < s.text.size() && s.text[s.pos] == u' ') ++s.pos;
  if (StartsItem(s.text, s.pos)) return ParseCompositeItem(s, names, values);
  const std::size_t start = s.pos;
  while (s.pos < s.text.size() && s.pos - start < kCompositeItemChars && IsNameChar(s.text[s.pos])) ++s.pos;
  return std::u16string(s.text.substr(start, s.pos - start));
}

std::u16string EvaluateArithmetic(std::u16string left, char16_t op, std::size_t opPos, Scan& s,
                                  const std::vector<std::u16string>& names, const std::vector<std::u16string>& values,
                                  std::vector<CompositeProblem>* problems) {
  for (;;) {
    const std::u16string right = ReadOperand(s, names, values);
    ArithmeticResult r = ApplyArithmeticOperator(left, right, op);
    if (r.fault != ArithmeticFault::None && problems)
      problems->push_back({.fault = r.fault, .left = left, .right = right, .op = op, .position = opPos});
    left = std::move(r.text);
    std::size_t end = 0;
    char16_t nextOp = 0;
    if (ReadOperatorToken(s.text, s.pos, &nextOp, &end) != Token::Arithmetic) return left;
    opPos = s.pos;
    op = nextOp;
    s.pos = end;
  }
}

void ApplyDecimalsRule(std::u16string& value, CompositeFlags flags) {
  const std::size_t sep = value.find_first_of(u".,");
  if (flags.skipDecimals) {
    if (sep != std::u16string::npos) value.resize(sep);
  } else if (flags.onlyDecimals) {
    value = sep == std::u16string::npos ? std::u16string() : value.substr(sep + 1);
  }
}

}  // namespace

std::u16string LookUpFieldValue(std::u16string_view reference, const std::vector<std::u16string>& names,
                                const std::vector<std::u16string>& values) {
  std::u16string_view name = reference, range;
  if (const std::size_t colons = reference.find(u"::"); colons != std::u16string_view::npos) {
    name = reference.substr(0, colons);
    range = reference.substr(colons + 2);
  }
  auto number = [](std::u16string_view t) {
    std::size_t n = 0;
    for (char16_t c : t) {
      if (c < u'0' || c > u'9') break;
      n = std::min<std::size_t>(n * 10 + (c - u'0'), kCompositeValueChars + 1);
    }
    return n;
  };
  std::size_t start = 0, count = 0;
  if (!range.empty()) {
    const std::size_t dots = range.find(u"..");
    start = number(range.substr(0, dots));
    if (dots != std::u16string_view::npos) count = number(range.substr(dots + 2));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (ovn::CompareNoCase(names[i], name) != 0) continue;
    if (i >= values.size()) return {};
    const std::u16string& value = values[i];
    if (start >= value.size()) return {};
    return value.substr(start, count > 0 ? count : std::u16string::npos);
  }
  return {};
}

std::u16string ExpandCompositeField(std::u16string_view command, CompositeFlags flags,
                                    const std::vector<std::u16string>& names, const std::vector<std::u16string>& values,
                                    std::vector<CompositeProblem>* problems) {
  std::u16string out;
  Scan s{command, 0};
  while (s.pos < command.size() && out.size() < kCompositeValueChars) {
    char16_t op = 0;
    std::size_t end = 0;
    if (ReadOperatorToken(command, s.pos, &op, &end) == Token::LineBreak) {
      out += u"\r\n";
      s.pos = end;
      continue;
    }
    if (command.substr(s.pos, 2) == u"%%") {
      out += u'%';
      s.pos += 2;
      continue;
    }
    if (!StartsItem(command, s.pos)) {
      out += command[s.pos++];
      continue;
    }
    std::u16string value = ParseCompositeItem(s, names, values);
    if (ReadOperatorToken(command, s.pos, &op, &end) == Token::Arithmetic) {
      const std::size_t opPos = s.pos;
      s.pos = end;
      value = EvaluateArithmetic(std::move(value), op, opPos, s, names, values, problems);
    }
    ApplyDecimalsRule(value, flags);
    out += value;
  }
  if (out.size() > kCompositeValueChars) out.resize(kCompositeValueChars);
  return out;
}

std::string DescribeCompositeProblem(const CompositeProblem& p) {
  const std::string left = "\"" + plat::Utf16ToUtf8(p.left) + "\"", right = "\"" + plat::Utf16ToUtf8(p.right) + "\"";
  const std::string where = " at position " + std::to_string(p.position);
  const char op = static_cast<char>(p.op);
  switch (p.fault) {
    case ArithmeticFault::NotANumber:
      return left + " " + op + " " + right + where + ": an operand is no number; the left value stands";
    case ArithmeticFault::DivisionByZero:
      return left + " / " + right + where + ": division by zero; the left value stands";
    case ArithmeticFault::Overflow:
      return left + " " + op + " " + right + where + ": the result is too large; the left value stands";
    case ArithmeticFault::None:
      break;
  }
  return {};
}

}  // namespace asciisrv
