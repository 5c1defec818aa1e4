// iconv as the independent encoder of the tests' Japanese texts.
#pragma once
#include <iconv.h>

#include <string>

// iconv's bytes for a UTF-8 text in the named encoding.
inline std::string Iconv(const std::string& utf8, const char* to) {
  iconv_t cd = iconv_open(to, "UTF-8");
  if (cd == iconv_t(-1)) return "(no " + std::string(to) + ")";
  std::string in = utf8, out(utf8.size() * 4 + 16, '\0');
  char* ip = in.data();
  char* op = out.data();
  std::size_t il = in.size(), ol = out.size();
  const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  if (r != std::size_t(-1)) iconv(cd, nullptr, nullptr, &op, &ol);  // back to ASCII
  iconv_close(cd);
  if (r == std::size_t(-1)) return "(iconv failed)";
  out.resize(out.size() - ol);
  return out;
}

// ISO-2022-JP without its shift sequences: the JIS bytes and the ASCII between them.
inline std::string WithoutShifts(std::string s) {
  for (const char* shift : {"\x1b$B", "\x1b(B"})
    for (std::size_t at; (at = s.find(shift)) != std::string::npos;) s.erase(at, 3);
  return s;
}

