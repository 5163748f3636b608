// Cuts a cut-scene script into words and punctuation. Tokens are views into the script.
#pragma once

#include <cstdint>
#include <string>

#include "framework/native/jutf8_string.h"

namespace quennet {

/// Copy it to look ahead.
class CutTokenizer {
 public:
  /// The number of a one-byte token is that byte.
  enum class TokenT {
    None = 0,
    EoF = 1,
    Ident = 2,
    LineFeed = '\n',
    Comment = '#',
    ParentheisL = '(',
    ParentheisR = ')',
    Comma = ',',
    Colon = ':',
    Semicolon = ';',
    At = '@',
    Invalid = 255,
  };

  struct Token {
    std::string ToString() const;

    JUtf8String text;
    TokenT type = TokenT::None;
    /// A line feed counts as column 0 of the line that follows it.
    uint16_t line = 0;
    uint16_t col = 0;
  };

  explicit CutTokenizer(JUtf8String input) : input(input), pos{.lineIdx = input.View().starts_with('\n') ? 1 : 0} {}

  Token NextToken();
  Token Peek() const { return CutTokenizer(*this).NextToken(); }

 private:
  struct TextPosition {
    void Advance(JUtf8String text, int64_t by);

    int64_t offset = 0;
    int lineIdx = 0;
    int64_t lineStartOffset = 0;
  };

  /// A tab is not a blank.
  static bool IsSpace(uint8_t byte) { return byte == ' ' || byte == '\r'; }
  Token Take(TokenT type, int64_t length);

  JUtf8String input;
  TextPosition pos;
};

}  // namespace quennet
