/*
 * Cuts ABC source into blocks at blank lines and makes a tune of each block that starts with `X:`.
 * Blocks before the first tune form a header, which is read again into every tune. Each line
 * carries its number in the source, from which errors and `sourceLines` take theirs. The first
 * mistake throws and ends the parsing.
 */
#include "pack/tune.h"

#include <fmt/format.h>

#include <sstream>

namespace quennet {
namespace {

constexpr std::string_view kDirective = "%%sound ";
/// Beyond these, a sound would stand out of its kind: lost under the music, or over every other effect.
constexpr float kLowestGainDb = -12;
constexpr float kHighestGainDb = 3;

struct Line {
  int number;
  std::string text;
};

using Block = std::vector<Line>;

/// The runs of lines between blank ones.
std::vector<Block> SplitBlocks(std::string_view source) {
  // There is always a last block to append to. Runs of blank lines leave empty ones, erased at the
  // end so that callers may use `front()`.
  std::vector<Block> blocks(1);
  std::istringstream lines{std::string(source)};
  int number = 0;
  for (std::string text; std::getline(lines, text);) {
    ++number;
    // On a line of nothing but blanks the search gives `npos`, and adding 1 wraps to 0, so the
    // whole line is erased.
    text.erase(text.find_last_not_of(" \t\r") + 1);
    // A comment is dropped but still counted, and it does not end a block as a blank line would.
    const bool isComment = text.starts_with('%') && !text.starts_with("%%");
    if (text.empty()) {
      blocks.emplace_back();
    } else if (!isComment) {
      blocks.back().push_back({number, text});
    }
  }
  std::erase_if(blocks, [](const Block& block) { return block.empty(); });
  return blocks;
}

void ReadDirective(const Line& line, Tune& tune) {
  std::istringstream words(line.text.substr(kDirective.size()));
  std::string name;
  words >> name;
  if (name == "loop") {
    tune.loop = true;
  } else if (name == "gain") {
    words >> tune.gainDb;
    if (words && (tune.gainDb < kLowestGainDb || tune.gainDb > kHighestGainDb)) {
      throw TuneError(line.number,
                      fmt::format("a gain lies between {} and {} decibels", kLowestGainDb, kHighestGainDb));
    }
  } else if (name == "lowpass") {
    words >> tune.lowPassParameter;
  } else {
    words.setstate(std::ios::failbit);
  }
  // Trailing blanks are already gone, so reading the last word reaches the end of the stream.
  // "gain -3" passes, while "gain -3 4" stops short of the end and "gain" alone fails to read.
  if (words.fail() || !words.eof()) {
    throw TuneError(line.number, "expected `loop`, `gain <decibels>` or `lowpass <parameter>`");
  }
}

void ReadLine(const Line& line, Tune& tune) {
  if (line.text.starts_with(kDirective)) {
    ReadDirective(line, tune);
  } else if (line.text.starts_with("T:")) {
    std::istringstream words(line.text.substr(2));
    if (!(words >> tune.titles.emplace_back()) || !words.eof()) throw TuneError(line.number, "a title is one word");
  } else if (line.text.starts_with("X:")) {
    throw TuneError(line.number, "a blank line must come before a tune");
  } else {
    // These two grow together, one number for each line; titles and directives enter neither.
    tune.abc += line.text + '\n';
    tune.sourceLines.push_back(line.number);
  }
}

Tune ReadTune(const Block& header, const Block& block) {
  Tune tune;
  tune.line = block.front().number;
  tune.abc = "X:1\n";
  tune.sourceLines = {tune.line};
  for (const Line& line : header) ReadLine(line, tune);
  for (size_t i = 1; i < block.size(); ++i) ReadLine(block[i], tune);
  if (tune.titles.empty()) throw TuneError(tune.line, "the tune has no T: field");
  return tune;
}

}  // namespace

std::vector<Tune> ParseTunes(std::string_view source) {
  std::vector<Tune> tunes;
  Block header;
  for (const Block& block : SplitBlocks(source)) {
    if (block.front().text.starts_with("X:")) {
      tunes.push_back(ReadTune(header, block));
    } else if (tunes.empty()) {
      header.insert(header.end(), block.begin(), block.end());
    } else {
      throw TuneError(block.front().number, "outside any tune: a blank line ends a tune, and X: starts one");
    }
  }
  return tunes;
}

}  // namespace quennet
