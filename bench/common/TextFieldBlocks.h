// The property text of a label's text fields, one block a field, each with its own number,
// name and content, as the engine writes them.
#pragma once
#include <string>

namespace benchutil {

inline std::string TextFieldBlocks(int fields) {
  std::string text;
  for (int i = 0; i < fields; ++i) {
    std::string n = std::to_string(i);
    text += "  FIELD(TEXT)\r\n  {\r\n    FIELDNUMBER=" + n + "\r\n    ORGAUTOID=0\r\n    NAME=\"Field" + n +
            "\"\r\n    XPOS=10\r\n    YPOS=20\r\n    WIDTH=300\r\n    HEIGHT=40\r\n    ROTATION=0\r\n"
            "    LOCKED=0\r\n    DISABLEPRINTING=0\r\n    PREPRINTED=0\r\n    SKIPDISPLAY=0\r\n    ONBACKSIDE=0\r\n"
            "    TEXTFONTID=0\r\n    TEXTSIZEHEIGHT=16424\r\n    TEXTSIZEWIDTH=16384\r\n    TEXTSTYLE=NORMAL+BOLD\r\n"
            "    INVERSE=0\r\n    CONTENT=\"Content of field " +
            n + "\"\r\n    TEXTALIGN=LEFT\r\n    DATASOURCE=FIXED\r\n  }\r\n";
  }
  return text;
}

}  // namespace benchutil
