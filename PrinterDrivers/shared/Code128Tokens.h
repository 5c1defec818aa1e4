// The engine's answer to host request 4 (the shortest Code 128 symbol string of a text)
// decoded once into a neutral token stream, which each driver renders in its printer's own
// notation from a table rather than reading the engine's bytes itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PRNIO_SESSION;

enum class Code128Op : std::uint8_t { Start, Code, Shift, Fnc1, Fnc2, Fnc3, Fnc4, Pair, Data, Stop };

struct Code128Token {
  Code128Op op;
  std::uint8_t value = 0;  // Start, Code: 'A', 'B' or 'C'; Pair: 0-99; Data: the character 0-127
  bool operator==(const Code128Token&) const = default;
};

// The tokens of an answer (one byte a symbol character, ended by 255 within `size` bytes);
// nothing for a byte that stands for no symbol character or an answer without its end.
std::optional<std::vector<Code128Token>> DecodeCode128Answer(const std::uint8_t* answer, std::size_t size);
// The answer's bytes again, its end byte included; FNC4 takes the byte of the set in use.
std::string EncodeCode128Answer(const std::vector<Code128Token>& tokens);

// Request 4 for the text: `gs1` asks for FNC1 after the start. Nothing without an engine
// entry, for a text longer than the request takes, or for an answer that does not decode.
std::optional<std::vector<Code128Token>> AskCode128Tokens(PRNIO_SESSION* session, std::string_view text, bool gs1);

// A symbol ends at its Stop: what follows it is no part of the symbol for any of these.

// The symbol character value (0 to 105) of each token in the code set in force where it
// stands (FNC4 is 101 in set A, 100 in set B); -1 for Stop.
std::vector<int> Code128Values(const std::vector<Code128Token>& tokens);
// The modulus-103 check value of the tokens (Stop passed over).
int Code128CheckValue(const std::vector<Code128Token>& tokens);
// The code set ('A', 'B' or 'C') in force after the tokens ('B' before any start).
char Code128SetAfter(const std::vector<Code128Token>& tokens);

// A printer's Code 128 notation: the text each operation is written as; data characters go
// out as they are unless `escape` gives their form (for a language's delimiters and
// control characters); a pair as two digits unless `pairAsByte`. `fnc4InSet`, when given,
// writes FNC4 by the set in force (A, B) in place of fnc[3]. The printers add the check
// character and stop themselves, so rendering ends at Stop.
struct Code128Notation {
  const char* start[3];  // A, B, C
  const char* code[3];
  const char* shift;
  const char* fnc[4];
  bool pairAsByte = false;
  std::string (*escape)(std::uint8_t character) = nullptr;
  const char* fnc4InSet[2] = {nullptr, nullptr};
};
std::string RenderCode128(const std::vector<Code128Token>& tokens, const Code128Notation& notation);
