// Small text helpers of the label-printer drivers' field commands: graphic names, the marked
// part of a field text, Codabar start and stop characters, option words, wide elements.
#pragma once
#include <string>
#include <vector>

// The name cut to 8 characters; an empty name gives "BM" and the number with at least three
// digits (7 gives BM007, 1234 BM1234).
std::string MakeGraphicName(const char* name, int number);

struct MarkedRun {
  int length = 0;
  int first = -1;
  int last = -1;
  std::string text;
};
inline constexpr int kLongestMarkedRun = 27;
// The run of `marker` in the pattern and the data characters under it (the last 27 of a
// longer run). An empty data text or pattern gives 0 and leaves *run unchanged; a pattern
// without the marker gives 0, first and last -1 and an empty text.
int ExtractMarkedRun(char marker, MarkedRun* run, const char* data, const char* pattern);

// A field text's lines as the printers break them: CR ends a line, LF is dropped; a null
// or empty text gives one empty line.
std::vector<std::string> SplitFieldLines(const char* text);

// "A" in front unless the text begins with A-D, then "A" behind unless it ends with A-D.
void EnsureCodabarStartStop(std::string& text);

// The word appended, with one blank between when the text is not empty.
void AppendWordWithSpace(std::string& text, const char* word);

// The wide element for the engine's ratio type: narrow x 5/2 (rounded) for 1, x 2 for 2,
// x 3 for any other; *outNumber gets the narrow width.
void DotsForResolutionType(int type, int number, int* outNumber, int* outScaled);

// The Nordic letters of the ANSI code page as the printers' fonts number them: Å 155,
// Æ 146, Ø 145, å 143, æ 157, ø 134; other bytes unchanged.
unsigned char MapNordicLetterToPrinterCode(unsigned char byte);
