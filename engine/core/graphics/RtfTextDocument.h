// Between our RTF documents and Qt's text documents: the one layout of rich text that the
// renderer draws and the designer's rich-text editor edits, and its reverse for writing an
// edited text back as RTF.
#pragma once
#include "platform/text/Rtf.h"

class QTextDocument;

namespace rtfdoc {

// Replaces the text document's content by the document, with its faces, sizes, styles,
// colours and paragraph formats (no colour: black; no face or size: the default below).
void Fill(QTextDocument& out, const plat::rtf::Document& document);
// The document of a text document's formats and text, for the subset Fill writes.
plat::rtf::Document FromTextDocument(const QTextDocument& document);

// The face and size of the default character format.
inline constexpr char kDefaultFace[] = "Liberation Sans";
inline constexpr int kDefaultHalfPoints = 18;

}  // namespace rtfdoc
