/*
 * Reads a cut-scene script in one pass as a state machine. Run feeds tokens to OnToken, words go
 * to the reader for the current _ps, and that reader fills the pending clip and names the next
 * state; EndLine hands the clip to the scene. JumpTo and tween lines are the exception: they pull
 * all their tokens within ReadClipType. An error that cannot be passed over is logged and thrown
 * as Refusal, which TryParse turns into false.
 */
#include "framework/cutscene/cut_scene_parser.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/log.h"
#include "base/numbers.h"
#include "framework/cutscene/cut_clips.h"
#include "framework/cutscene/cut_tokenizer.h"
#include "framework/text/str_conv.h"

namespace quennet::CutSceneParser {
namespace {

using Token = CutTokenizer::Token;
using TokenT = CutTokenizer::TokenT;

// What the parser expects next. The first line with words holds metadata, and each later line
// starts at waitTimestamp and is complete at doneOneline.
enum class PS {
  waitMetadata,
  metadataRead,
  waitTimestamp,
  waitClipType,
  waitActorID,
  waitMountGo,
  waitSpineID,
  waitAnimID,
  waitFmodEvent,
  waitMethodName,
  waitMethodArgs,
  doneOneline,
};
// Indexed by the value of PS, so both lists must keep the same order and length.
constexpr std::string_view kStateNames[] = {"waitMetadata",  "metadataRead",   "waitTimestamp",  "waitClipType",
                                            "waitActorID",   "waitMountGo",    "waitSpineID",    "waitAnimID",
                                            "waitFmodEvent", "waitMethodName", "waitMethodArgs", "doneOneline"};

/// Ends the parse, once the reason is in the log.
struct Refusal {};

/// "seconds|frames" or "frames". What cannot be read counts as the digits before it.
struct ScriptTime {
  // "2|15" gives 2 seconds and 15 frames, and "15" gives 15 frames with seconds left at 0.
  explicit ScriptTime(std::string_view word) {
    if (const size_t bar = word.find('|'); bar != word.npos) {
      StrConv::TryParseI64(JUtf8String(word.substr(0, bar)), seconds);
      word.remove_prefix(bar + 1);
    }
    StrConv::TryParseI64(JUtf8String(word), frames);
  }

  // At 60 fps "2|15" is 120 + 15 = 135 frames here, and 2.25 seconds in InSeconds.
  int InFrames(float fps) const { return TruncateToInt(fps * static_cast<float>(seconds)) + static_cast<int>(frames); }
  float InSeconds(float fps) const { return static_cast<float>(frames) / fps + static_cast<float>(seconds); }

  int64_t seconds = 0;
  int64_t frames = 0;
};

std::optional<float> NumberOf(const Token& token) {
  double value = 0;
  // Numbers arrive from the tokenizer as ordinary words, so any other kind of token is no number.
  if (token.type != TokenT::Ident || !StrConv::TryParseF64(token.text, value)) return std::nullopt;
  // Converting a double beyond the range of float is undefined behaviour, so such a value counts
  // as no number.
  if (std::abs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

// Reads one text into one scene. The pending clip, label and frame belong to the current line,
// while labels lasts for the whole script.
class Parser {
 public:
  Parser(JUtf8String input, CutScene& scene, std::string_view filename)
      : tokens(input), scene(scene), filename(filename) {}

  void Run() {
    for (Token token = tokens.NextToken(); token.type != TokenT::EoF; token = tokens.NextToken()) OnToken(token);
    // The last line may end without a line feed, and its clip would otherwise be lost.
    EndLine();
  }

 private:
  void OnToken(const Token& token) {
    switch (token.type) {
      case TokenT::Ident: return OnWord(token);
      case TokenT::Comment: return;
      case TokenT::Invalid: throw Refusal();
      case TokenT::LineFeed:
        // Blank lines before the metadata are skipped; once a metadata word has been read, the end
        // of its line moves on to the clips.
        if (_ps != PS::waitMetadata) EndLine();
        return;
      case TokenT::ParentheisR:
        // Closes an empty argument list such as "Name()"; after an argument, ReadMethodArg
        // normally takes the parenthesis itself.
        if (_ps == PS::waitMethodArgs) _ps = PS::doneOneline;
        return;
      case TokenT::At:
        if (_ps == PS::waitTimestamp) ReadTimestamp(token);
        return;
      // Stray punctuation is only reported, and the line goes on in the same state.
      default: return Report(LogType::Warning, token, Unexpected(token));
    }
  }

  void OnWord(const Token& word) {
    switch (_ps) {
      case PS::waitMetadata:
      case PS::metadataRead: _ps = ReadMetadata(word); break;
      // A word before the '@' labels the line; if there are several, the last one counts.
      case PS::waitTimestamp: label = word.text; break;
      case PS::waitClipType: _ps = ReadClipType(word); break;
      case PS::waitActorID: _ps = ReadActorID(word); break;
      case PS::waitMountGo: _ps = ReadMountGo(word); break;
      case PS::waitSpineID: _ps = ReadSpineID(word); break;
      case PS::waitAnimID: _ps = ReadAnimID(word); break;
      case PS::waitFmodEvent: _ps = ReadFmodEvent(word); break;
      case PS::waitMethodName: _ps = ReadMethodName(word); break;
      case PS::waitMethodArgs: _ps = ReadMethodArg(word); break;
      // A complete line takes no further words; one more ends the whole parse.
      case PS::doneOneline: Refuse(word, Unexpected(word));
    }
  }

  void EndLine() {
    // Also adds the clip of a line that stopped early, with its unread fields at their defaults.
    // Blank and comment lines have no clip to add.
    if (clip) scene._ctor_add_clip(std::move(clip));
    label = {};
    _ps = PS::waitTimestamp;
  }

  // Computes the start frame of the line, either absolute or relative to the label of an earlier
  // line. With "intro" at frame 30 and 60 fps, "@intro+1|30" gives 30 + 90 = 120.
  void ReadTimestamp(const Token& at) {
    const Token word = tokens.NextToken();
    if (word.type != TokenT::Ident) {
      Report(LogType::Warning, at, Unexpected(at));
      throw Refusal();
    }
    const std::string_view text = word.text.View();
    const size_t sign = text.find_first_of("+-");
    // Without a sign the whole word is the time; with one, only the part behind it.
    frame = ScriptTime(sign == text.npos ? text : text.substr(sign + 1)).InFrames(scene.fps);

    // A sign in first place has no label before it, so "+30" is simply frame 30.
    if (sign != text.npos && sign > 0) {
      if (const auto reference = labels.find(JUtf8String(text.substr(0, sign))); reference != labels.end()) {
        frame = text[sign] == '+' ? reference->second + frame : reference->second - frame;
      } else {
        // With an unknown label the parse goes on, and the offset alone serves as the frame.
        Report(LogType::Warning, word, fmt::format("unrecgnized : {} when _ps={}", word.ToString(), StateName()));
      }
    }
    // Stored after the time has been worked out, so a line can refer only to labels set before it.
    // A repeated label takes the newer frame.
    if (label.count > 0) labels[label] = frame;
    _ps = PS::waitClipType;
  }

  // Each of the following takes the word that its state waits for, and gives the next state.

  PS ReadMetadata(const Token& word) {
    // Refuse throws, so nothing after a call of this lambda runs, and the checks below need no
    // else.
    const auto refuse = [&](std::string_view reason) {
      Refuse(word, fmt::format("invalidSyntax @{}: {}", word.ToString(), reason));
    };
    JUtf8String text;
    int64_t value = 0;
    if (word.text.SuffixIfStartsWithAscii("ver=", text)) {
      if (!StrConv::TryParseI64(text, value)) refuse(fmt::format("ver={} need to be a number", text.View()));
      const int version = static_cast<int>(value);
      if (version != 0) Refuse(word, fmt::format("unsupported versionParsed: {}", version));
    } else if (word.text.SuffixIfStartsWithAscii("fps=", text)) {
      if (!StrConv::TryParseI64(text, value)) refuse(fmt::format("fps={} need to be a number", text.View()));
      // InSeconds divides by fps, and the timeline could not advance at 0.
      if (value < 1) refuse(fmt::format("fps={} need to be at least 1", value));
      scene.fps = static_cast<float>(value);
    } else {
      refuse("unrecognized metadata");
    }
    // The state accepts further metadata words, so "ver=" and "fps=" can share the line.
    return PS::metadataRead;
  }

  // Creates the clip for the keyword and gives the state of its first operand. Keywords that
  // return nothing in their branch start with an actor and fall through to waitActorID.
  PS ReadClipType(const Token& word) {
    const std::string_view keyword = word.text.View();
    if (keyword == "Aspine_play" || keyword == "Aspine_playLoop") {
      Begin<CutClip_Aspine_play>(word).shouldLoop = keyword == "Aspine_playLoop";
    } else if (keyword == "Afmod_play") {
      Begin<CutClip_Afmod_play>(word);
    } else if (keyword == "Eactor_fmod") {
      Begin<CutClip_Eactor_fmod>(word);
    } else if (keyword == "Eactor_spine") {
      Begin<CutClip_Eactor_spine>(word);
    } else if (keyword == "Eactor_disable") {
      Begin<CutClip_Eactor_disable>(word);
    } else if (keyword == "fmod_playOne") {
      Begin<CutClip_fmod_playOne>(word);
      return PS::waitFmodEvent;
    } else if (keyword == "Einvoke") {
      Begin<CutClip_Einvoke>(word);
      return PS::waitMethodName;
    } else if (keyword == "WaitIf") {
      Begin<CutClip_WaitIf>(word);
      return PS::waitMethodName;
    } else if (keyword == "JumpTo") {
      ReadJump(Begin<CutClip_JumpTo>(word));
      return PS::doneOneline;
    } else if (keyword == "DoTween" || keyword == "AdoTween") {
      // Both keywords make the same clip; "AdoTween" looks for its target among the spawned
      // actors, "DoTween" among the scene's nodes.
      ReadTween(Begin<CutClip_DoTween>(word), keyword == "AdoTween");
      return PS::doneOneline;
    } else {
      Refuse(word, Unexpected(word));
    }
    return PS::waitActorID;
  }

  PS ReadActorID(const Token& word) {
    // Checked before the separator is taken, because this line ends with the actor.
    if (auto* disable = Pending<CutClip_Eactor_disable>()) {
      disable->actorID = word.text.ToString();
      return PS::doneOneline;
    }
    // Drops the separator between the actor and the next operand without checking which token it
    // is.
    NextInLine();
    if (auto* play = Pending<CutClip_Aspine_play>()) {
      play->actorID = word.text.ToString();
      return PS::waitAnimID;
    }
    if (auto* sound = Pending<CutClip_Afmod_play>()) {
      sound->actorID = word.text.ToString();
      return PS::waitFmodEvent;
    }
    // The clips handled above have returned, so only spawners get here and the cast succeeds.
    Pending<CutClip_EactorSpawnerBase>()->actorID = word.text.ToString();
    return PS::waitMountGo;
  }

  PS ReadMountGo(const Token& word) {
    Pending<CutClip_EactorSpawnerBase>()->mountGo = word.text.ToString();
    // A sound actor is complete with its mount; only a skeleton actor goes on to name a rig.
    if (!Pending<CutClip_Eactor_spine>()) return PS::doneOneline;
    NextInLine();
    return PS::waitSpineID;
  }

  PS ReadSpineID(const Token& word) {
    auto* spawn = Pending<CutClip_Eactor_spine>();
    spawn->spineID = word.text.ToString();
    // The skin is optional: "Card:red" gives the rig "Card" and the skin "red", while "Card" alone
    // keeps the skin "default".
    if (Accept(TokenT::Colon)) {
      if (const auto skin = NextInLine()) spawn->skinName = skin->text.ToString();
    }
    return PS::doneOneline;
  }

  PS ReadAnimID(const Token& word) {
    Pending<CutClip_Aspine_play>()->animID = word.text.ToString();
    return PS::doneOneline;
  }

  PS ReadFmodEvent(const Token& word) {
    Token last = word;
    // A path such as "event:/a/b" arrives as several tokens. If the line ends early, value_or
    // keeps the last token that was read.
    if (word.text.MatchAscii("event")) {
      last = NextInLine().value_or(last);  // The colon,
      last = NextInLine().value_or(last);  // and the path.
    }
    auto* onActor = Pending<CutClip_Afmod_play>();
    // NOLINTNEXTLINE(clang-analyzer-core.NullDereference): only those two clips wait for an event.
    std::string& event = onActor ? onActor->fmodEvent : Pending<CutClip_fmod_playOne>()->fmodEvent;
    // Copies the source text from the start of the first token to the end of the last, colon
    // included. This needs both tokens to point into the same input buffer.
    event.assign(word.text.data, last.text.data + last.text.count);
    return PS::doneOneline;
  }

  PS ReadMethodName(const Token& word) {
    Pending<CutClip_Einvoke>()->methodName = word.text.ToString();
    // Without a parenthesis the command is called with no arguments, and the line is complete.
    return Accept(TokenT::ParentheisL) ? PS::waitMethodArgs : PS::doneOneline;
  }

  // Collects one argument and the token behind it. "(1, 2)" fills argList with 1 and 2, which
  // selects the command registered for two floats; a word that is no number goes to strArg,
  // replacing an earlier one.
  PS ReadMethodArg(const Token& word) {
    CutArguments& arguments = Pending<CutClip_Einvoke>()->arguments;
    if (const auto number = NumberOf(word)) {
      arguments.argList.Add(*number);
    } else {
      arguments.strArg = word.text.ToString();
    }
    const auto separator = NextInLine();
    // At the end of the line there is no separator; the state stays as it is, and EndLine finishes
    // the clip.
    return separator && separator->type == TokenT::ParentheisR ? PS::doneOneline : PS::waitMethodArgs;
  }

  void ReadJump(CutClip_JumpTo& jump) {
    jump.goName = Expect(TokenT::Ident).text.ToString();
    jump.duration = ExpectNumber();
    jump.height = ExpectNumber();
    jump.targetName = Expect(TokenT::Ident).text.ToString();
    // The offset is optional, but once the colon is there all three numbers and both commas are
    // required.
    if (!Accept(TokenT::Colon)) return;
    for (int axis = 0; axis < 3; ++axis) {
      if (axis > 0) Expect(TokenT::Comma);
      jump.targetOffset[axis] = ExpectNumber();
    }
  }

  void ReadTween(CutClip_DoTween& tween, bool targetIsActor) {
    tween.targetIsActor = targetIsActor;
    tween.targetName = Expect(TokenT::Ident).text.ToString();
    tween.tweenType = ExpectMember(DoTweenClipTypeNamed);
    tween.fromV = ExpectVector();
    tween.toV = ExpectVector();
    tween.ease = ExpectMember(EaseTypeNamed);
    // Written as a script time, unlike the plain seconds of a jump: "0|30" at 60 fps is 0.5
    // seconds.
    tween.duration = ScriptTime(Expect(TokenT::Ident).text.View()).InSeconds(scene.fps);
  }

  template <class Clip>
  Clip& Begin(const Token& keyword) {
    // The clip stays here, outside the scene, until EndLine, so that the readers of later words
    // can fill it through Pending.
    clip = std::make_unique<Clip>();
    clip->startFrame = frame;
    clip->line = keyword.line;
    return static_cast<Clip&>(*clip);
  }
  /// The clip of this line, if it is of that class.
  template <class Clip>
  Clip* Pending() const {
    return dynamic_cast<Clip*>(clip.get());
  }

  /// Takes the next token, whatever it is, but never the end of the line: a short line must not swallow the next one.
  std::optional<Token> NextInLine() {
    const TokenT next = tokens.Peek().type;
    if (next == TokenT::LineFeed || next == TokenT::Comment || next == TokenT::EoF) return std::nullopt;
    return tokens.NextToken();
  }
  // Takes the next token only if it has this type; otherwise it stays for whoever reads next.
  bool Accept(TokenT type) {
    const bool found = tokens.Peek().type == type;
    if (found) tokens.NextToken();
    return found;
  }
  // For operands that a line cannot do without. A line feed is refused like any other wrong token,
  // so an unfinished line does not read on into the next.
  Token Expect(TokenT type) {
    const Token token = tokens.NextToken();
    if (token.type != type) Refuse(token, Unexpected(token));
    return token;
  }
  float ExpectNumber() {
    const Token token = tokens.NextToken();
    const auto number = NumberOf(token);
    if (!number) Refuse(token, Unexpected(token));
    return *number;
  }
  Vec3 ExpectVector() {
    Vec3 vector(ExpectNumber(), 0, 0);
    // The second and third numbers are optional and stay 0: "5" gives (5, 0, 0) and "1,2" gives
    // (1, 2, 0).
    for (int axis = 1; axis < 3 && Accept(TokenT::Comma); ++axis) vector[axis] = ExpectNumber();
    return vector;
  }
  /// A member's name, or any number.
  template <class Enum>
  Enum ExpectMember(std::optional<Enum> (*named)(std::string_view)) {
    const Token token = tokens.NextToken();
    // Names are tried first, and a word is read as a number only if no member is called that.
    if (const auto member = named(token.text.View())) return *member;
    const auto number = TryParseInt(token.text.View());
    if (!number) Refuse(token, Unexpected(token));
    return static_cast<Enum>(*number);
  }

  std::string_view StateName() const { return kStateNames[Number(_ps)]; }
  std::string Unexpected(const Token& token) const {
    return fmt::format("unexpected token: {} when _ps={}", token.ToString(), StateName());
  }
  void Report(LogType level, const Token& token, std::string_view message) const {
    Log::Write(level, fmt::format("[{}:{}:{}]: {}", filename, token.line, token.col, message));
  }
  [[noreturn]] void Refuse(const Token& token, std::string_view message) const {
    Report(LogType::Error, token, message);
    throw Refusal();
  }

  CutTokenizer tokens;
  CutScene& scene;
  // A view, so the caller's file name must outlive the parser.
  std::string_view filename;
  PS _ps = PS::waitMetadata;
  std::unordered_map<JUtf8String, int, JUtf8String::EqCmp, JUtf8String::EqCmp> labels;

  // Of the line being read.
  JUtf8String label;
  int frame = 0;
  std::unique_ptr<CutClipBase> clip;
};

}  // namespace

// Fills the scene with clips in script order; they still need BindAllClips before they can play.
// After false the scene may hold the clips read before the error, so the caller should discard it.
bool TryParse(JUtf8String inputText, CutScene& scene, std::string_view inputFilename) {
  // Clears clips and fps left over from an earlier use of the same object.
  scene = CutScene();
  try {
    Parser(inputText, scene, inputFilename).Run();
    return true;
  } catch (const Refusal&) {
    return false;
  }
}

}  // namespace quennet::CutSceneParser
