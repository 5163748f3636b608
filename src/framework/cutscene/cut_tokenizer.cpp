/*
 * Produces tokens on demand: each call skips blanks, judges from the next byte what starts there,
 * and cuts it out as a slice of the input. Offset, line and line start move together in `Advance`,
 * so none may be changed alone. At the end of the input the position stays put and each further
 * call gives `EoF` again.
 */
#include "framework/cutscene/cut_tokenizer.h"

#include <fmt/core.h>

#include "framework/text/str_conv.h"

namespace quennet {
namespace {

constexpr std::string_view kWordSeparators = "\r\n# @:;,()";

std::string_view NameOf(CutTokenizer::TokenT type) {
  using enum CutTokenizer::TokenT;
  switch (type) {
    case None: return "None";
    case EoF: return "EoF";
    case Ident: return "Ident";
    case LineFeed: return "LineFeed";
    case Comment: return "Comment";
    case ParentheisL: return "ParentheisL";
    case ParentheisR: return "ParentheisR";
    case Comma: return "Comma";
    case Colon: return "Colon";
    case Semicolon: return "Semicolon";
    case At: return "At";
    case Invalid: break;
  }
  return "Invalid";
}

}  // namespace

std::string CutTokenizer::Token::ToString() const {
  return fmt::format("{}:{}:{}[{}]", NameOf(type), line, col, text.View());
}

void CutTokenizer::TextPosition::Advance(JUtf8String text, int64_t by) {
  for (; by > 0 && ++offset < text.count; --by) {
    if (text.At(offset) == '\n') {
      ++lineIdx;
      lineStartOffset = offset;
    }
  }
}

CutTokenizer::Token CutTokenizer::NextToken() {
  while (pos.offset < input.count && IsSpace(input.At(pos.offset))) pos.Advance(input, 1);
  if (pos.offset >= input.count) return {.type = TokenT::EoF};

  JUtf8String rest = input.Slice(pos.offset);
  const uint8_t first = rest.At(0);
  if (first == '#') return Take(TokenT::Comment, StrConv::EatWord(rest, "\n").count);
  const JUtf8String word = StrConv::EatWord(rest, kWordSeparators);
  // Blanks and `#` are dealt with by now, so a separator found here is one whose byte is a
  // `TokenT` number.
  return word.count > 0 ? Take(TokenT::Ident, word.count) : Take(static_cast<TokenT>(first), 1);
}

CutTokenizer::Token CutTokenizer::Take(TokenT type, int64_t length) {
  const Token token{input.Slice(pos.offset, length), type, static_cast<uint16_t>(pos.lineIdx + 1),
                    static_cast<uint16_t>(pos.offset - pos.lineStartOffset)};
  // Must follow the building of the token, which records where it starts.
  pos.Advance(input, length);
  return token;
}

}  // namespace quennet
