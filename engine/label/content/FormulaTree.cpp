// Expanding a formula into arithmetic text and computing it through a bounded tree. Every
// call keeps its own nodes and nesting, so labels on several threads compute side by side.
#include <cmath>
#include <limits>
#include <memory>

#include "platform/text/WideStrings.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/content/Formula.h"
#include "engine/label/model/Label.h"

namespace {

constexpr std::size_t kMaxTokenChars = 119;  // constant names
constexpr std::size_t kMaxStripChars = 399;
constexpr int kFieldContentChars = 128;

void Fail(FormulaError* error, FormulaError why) {
  if (error && *error == FormulaError::kNone) *error = why;
}

bool IsComposed(const std::u16string& text) {
  for (char16_t c : text)
    if (c == u'#' || c == u'$' || CFormula::IsDelimitter(c)) return true;
  return false;
}

bool ReadsAsNumber(const std::u16string& token) {
  if (token.empty()) return false;
  char16_t decimal = u'.', thousands = 0;
  CFormula::NumberSeparators(token.c_str(), 0, 0, &decimal, &thousands);
  const char16_t* p = token.c_str();
  int ok = 0;
  CFormula::Formula_DoubleDecin(&p, &ok, decimal, thousands);
  return ok && !*p;
}

// The first token: 1 for a field name, 0 for a number; consumed is how many characters it
// took, "#" and leading delimiters included.
int GetFirstFieldName(const char16_t* text, std::u16string& token, std::size_t& consumed) {
  const char16_t* p = text;
  bool hash = false;
  if (*p == u'#' || CFormula::IsDelimitter(*p)) {
    hash = *p == u'#';
    ++p;
    while (*p && CFormula::IsDelimitter(*p)) ++p;
  }
  token.clear();
  // numbers are copied whole; names longer than any field name simply match none
  while (*p && !CFormula::IsDelimitter(*p)) token.push_back(*p++);
  consumed = static_cast<std::size_t>(p - text);
  if (hash) return 1;
  return ReadsAsNumber(token) ? 0 : 1;
}

std::u16string GetFirstVarName(const char16_t* text, std::size_t& consumed) {
  std::u16string name;
  const char16_t* p = text + 1;
  while (*p && !CFormula::IsDelimitter(*p)) {
    if (name.size() < kMaxTokenChars) name.push_back(*p);
    ++p;
  }
  consumed = static_cast<std::size_t>(p - text);
  return name;
}

struct FormulaTreeNode {
  char16_t op = u' ';
  FormulaTreeNode* left = nullptr;
  FormulaTreeNode* right = nullptr;
  int isNumber = 0;
  double number = 0;
};

struct TreeBuild {
  const CFormula* formula;
  FormulaTreeNode nodes[CFormula::kMaxNodes];
  int used = 0;
  char16_t decimal = u'.', thousands = 0;
  bool haveDecimal = false, haveThousands = false;
  FormulaError* error;
};

std::u16string StripOuterBrackets(std::u16string text) {
  while (text.size() >= 2 && text.front() == u'(') {
    int depth = 0;
    std::size_t close = std::u16string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'(') ++depth;
      if (text[i] == u')' && --depth == 0) {
        close = i;
        break;
      }
    }
    if (close != text.size() - 1) break;
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

bool MakeTree(TreeBuild& b, FormulaTreeNode*& out, const std::u16string& input, int depth);

bool MakeNumber(TreeBuild& b, FormulaTreeNode& node, const std::u16string& text) {
  for (char16_t c : text)
    if (CFormula::IsDelimitter(c)) return Fail(b.error, FormulaError::kBadNumber), false;
  char16_t dec = u'.', thou = 0;
  bool foundDec = false, foundThou = false;
  // the number helpers of the object know the workspace's separators
  b.formula->Formula_GetNoDecimalsInNumber(text.c_str(), &dec, &thou);
  foundDec = text.find(dec) != std::u16string::npos;
  foundThou = thou != 0;
  const char16_t* p = text.c_str();
  int ok = 0;
  const double value = CFormula::Formula_DoubleDecin(&p, &ok, dec, thou);
  if (!ok || *p) return Fail(b.error, FormulaError::kBadNumber), false;
  if (foundDec && !b.haveDecimal) {
    b.decimal = dec;
    b.haveDecimal = true;
  }
  if (foundThou && !b.haveThousands) {
    b.thousands = thou;
    b.haveThousands = true;
  }
  node.isNumber = 1;
  node.number = value;
  return true;
}

bool MakeTree(TreeBuild& b, FormulaTreeNode*& out, const std::u16string& input, int depth) {
  if (input.empty()) return Fail(b.error, FormulaError::kBadNumber), false;
  if (b.used >= CFormula::kMaxNodes) return Fail(b.error, FormulaError::kTooManyNodes), false;
  if (depth > CFormula::kMaxDepth) return Fail(b.error, FormulaError::kTooDeep), false;
  if (input.size() > kMaxStripChars) return Fail(b.error, FormulaError::kTooLong), false;
  FormulaTreeNode& node = b.nodes[b.used++];
  node = FormulaTreeNode{};
  out = &node;
  const std::u16string text = StripOuterBrackets(input);
  if (text.empty()) return Fail(b.error, FormulaError::kBadNumber), false;
  std::size_t plusMinus = std::u16string::npos, mulDiv = std::u16string::npos;
  int level = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'(')
      ++level;
    else if (c == u')')
      --level;
    else if (level == 0 && (c == u'+' || c == u'-'))
      plusMinus = i;
    else if (level == 0 && (c == u'*' || c == u'/'))
      mulDiv = i;
  }
  const std::size_t at = plusMinus != std::u16string::npos ? plusMinus : mulDiv;
  if (at == std::u16string::npos) return MakeNumber(b, node, text);
  node.op = text[at];
  return MakeTree(b, node.left, text.substr(0, at), depth + 1) &&
         MakeTree(b, node.right, text.substr(at + 1), depth + 1);
}

bool CalculateTree(const FormulaTreeNode* node, double& value, FormulaError* error) {
  if (node->isNumber) {
    value = node->number;
    return true;
  }
  double left = 0, right = 0;
  if (!CalculateTree(node->left, left, error) || !CalculateTree(node->right, right, error)) return false;
  switch (node->op) {
    case u'+':
      value = left + right;
      return true;
    case u'-':
      value = left - right;
      return true;
    case u'*':
      value = left * right;
      return true;
    case u'/':
      if (std::fabs(right) < std::numeric_limits<double>::epsilon())
        return Fail(error, FormulaError::kDivisionByZero), false;
      value = left / right;
      return true;
    default:
      return false;
  }
}

}  // namespace

int CFormula::EvaluateFormula(CLabel* label, int fieldType, const char16_t* formula, std::u16string& out, int depth,
                              FormulaError* error) const {
  if (depth <= 0) return Fail(error, FormulaError::kTooDeep), 0;
  std::u16string text;
  for (const char16_t* p = formula ? formula : u""; *p; ++p)
    if (*p != u' ') text.push_back(*p);
  out.push_back(u'(');
  if (!IsComposed(text)) {
    out += text;
    out.push_back(u')');
    if (out.size() > kMaxExpandedChars) return Fail(error, FormulaError::kTooLong), 0;
    return 1;
  }
  const char16_t* p = text.c_str();
  while (*p) {
    if (out.size() > kMaxExpandedChars) return Fail(error, FormulaError::kTooLong), 0;
    std::size_t consumed = 0;
    if (*p == u'$') {
      const std::u16string name = GetFirstVarName(p, consumed);
      std::u16string constant;
      if (!GetFormulaFromVar(name.c_str(), &constant)) return Fail(error, FormulaError::kUnknownName), 0;
      if (!EvaluateFormula(label, fieldType, constant.c_str(), out, depth - 1, error)) return 0;
      p += consumed;
    } else if (IsDelimitter(*p)) {
      out.push_back(*p++);
    } else {
      std::u16string token;
      const int isField = GetFirstFieldName(p, token, consumed);
      if (isField) {
        CField* field = label ? label->Depend().FindOtherField(token.c_str()) : nullptr;
        if (!field) return Fail(error, FormulaError::kUnknownName), 0;
        char16_t content[kFieldContentChars + 1] = {};
        field->CopyToOther(fieldType, content, kFieldContentChars, nullptr, nullptr);
        content[kFieldContentChars] = 0;
        if (!EvaluateFormula(label, fieldType, content, out, depth - 1, error)) return 0;
      } else {
        out += token;
      }
      p += consumed;
    }
  }
  out.push_back(u')');
  if (out.size() > kMaxExpandedChars) return Fail(error, FormulaError::kTooLong), 0;
  return 1;
}

int CFormula::Formula_GetValue(CLabel* label, int fieldType, const char16_t* formula, double* value, char16_t* decimal,
                               char16_t* thousands, FormulaError* error) const {
  FormulaError local = FormulaError::kNone;
  FormulaError* why = error ? error : &local;
  *why = FormulaError::kNone;
  std::u16string expanded;
  if (!EvaluateFormula(label, fieldType, formula, expanded, kMaxDepth, why)) return 0;
  if (expanded.empty()) return Fail(why, FormulaError::kEmpty), 0;
  auto build = std::make_unique<TreeBuild>();
  build->formula = this;
  build->error = why;
  FormulaTreeNode* root = nullptr;
  double result = 0;
  if (!MakeTree(*build, root, expanded, 0) || !CalculateTree(root, result, why)) return 0;
  if (value) *value = result;
  if (decimal) *decimal = build->decimal;
  if (thousands) *thousands = build->thousands;
  return 1;
}

int CFormula::Formula_IsValid(CLabel* label, int fieldType, const char16_t* formula) const {
  if (!formula || !*formula) return 0;
  const std::u16string text(formula);
  const bool enclosed = text.front() == u'(' && text.back() == u')';
  if (!enclosed && text.find_first_of(u"#$()*-/") == std::u16string::npos) return 0;
  double value = 0;
  char16_t decimal = 0, thousands = 0;
  return Formula_GetValue(label, fieldType, formula, &value, &decimal, &thousands);
}

int CFormula::Formula_IsDependentOn(const char16_t* formula, const char16_t* fieldName) {
  if (!formula || !fieldName || !*fieldName) return 0;
  const char16_t* p = formula;
  while (*p) {
    std::size_t consumed = 0;
    if (*p == u'$') {
      GetFirstVarName(p, consumed);
      p += consumed;
      continue;
    }
    if (IsDelimitter(*p)) {
      ++p;
      continue;
    }
    std::u16string token;
    if (GetFirstFieldName(p, token, consumed) && ovn::CompareNoCase(token, fieldName) == 0) return 1;
    p += consumed;
  }
  return 0;
}
