// The rich-text editing control of the rich-text field's page: a text edit that loads RTF
// through our reader into the same layout the renderer draws, and writes it back with our
// writer. Bold, italic, underline, strike-out, super- and subscript, faces, sizes, colours,
// alignment and indents survive an edit; what RTF holds beyond that subset is lost.
#pragma once
#include <QTextEdit>
#include <string>
#include <string_view>

class CRichEditControl50W : public QTextEdit {
 public:
  explicit CRichEditControl50W(QWidget* parent = nullptr);
  // Loads 8-bit RTF: true when it was read (a damaged text partly: Problem() says why);
  // false and an empty text when it is not RTF.
  bool SetRtf(std::string_view rtf);
  // The edited text as 8-bit RTF.
  std::string GetRtf() const;
  const std::string& Problem() const { return problem_; }

 private:
  std::string problem_;
};
