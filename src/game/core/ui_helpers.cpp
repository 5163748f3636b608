#include "game/core/ui_helpers.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "base/text.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/sound.h"
#include "game/data/local_tmp.h"

namespace quennet {
namespace {

/// Remembers the fade that its panel is in.
class PanelFade : public Component {
 public:
  void In(Action onEnd) {
    Interrupt();
    Start(0, 1, std::move(onEnd));
  }

  /// `remove` takes the panel away once it is invisible.
  void Out(void (*remove)(Ref<Node>), Action onEnd) {
    Interrupt();
    closing = Group()->interactable;
    Group()->interactable = false;
    // What it uncovers takes the taps that miss its buttons: a tap on its Take is still its own.
    Group()->leaving = true;
    Start(Group()->alpha, 0, [self = Ref(this), remove, onEnd = std::move(onEnd)] {
      if (self) {
        self->Interrupt();
        self->Group()->alpha = 1;
        remove(self->node);
      }
      Invoke(onEnd);
    });
  }

 private:
  Ref<CanvasGroup> Group() const { return node->GetOrAdd<CanvasGroup>(); }

  void Start(float from, float to, Action onEnd) {
    task = DoTweenConfig::DoCanvasAlpha(Group(), from, to, kPanelFadeSeconds, EaseType::DecelerateStrongly, onEnd);
  }

  void Interrupt() {
    DoTweenConfig::Stop(std::exchange(task, nullptr));
    Group()->leaving = false;
    if (std::exchange(closing, false)) Group()->interactable = true;
  }

  Tween task;
  /// A fade-out has switched the panel's controls off.
  bool closing = false;
};

void Deactivate(Ref<Node> panel) { panel->SetActive(false); }

}  // namespace

void PressBounce(Ref<Node> node, Action onEnd, std::source_location from) {
  DoTweenConfig::DoJump(node, 1, 1.2f, 0.25f, EaseType::AcDecelerateStrongly, std::move(onEnd), from);
}

Ref<Button> OnClick(Ref<Node> root, std::string_view path, Action action) {
  const Ref<Button> button = root->Get<Button>(path);
  button->onClick.Set(std::move(action));
  return button;
}

Ref<Button> OnTap(Ref<Node> root, std::string_view path, Action action) {
  return OnClick(root, path, [node = root->Find(path), action = std::move(action)] {
    PressBounce(node);
    Game().sound->PlayClick();
    Invoke(action);
  });
}

void FadeIn(Ref<Node> panel, Action onEnd) {
  panel->SetActive(true);
  panel->GetOrAdd<PanelFade>()->In(std::move(onEnd));
}

void FadeOut(Ref<Node> panel, Action onEnd) { panel->GetOrAdd<PanelFade>()->Out(Deactivate, std::move(onEnd)); }

void FadeOutAndDestroy(Ref<Node> panel, Action onEnd) {
  panel->GetOrAdd<PanelFade>()->Out(DestroyNow, std::move(onEnd));
}

Ref<Text> SetText(Ref<Node> root, std::string_view path, std::string text) {
  const Ref<Text> label = root->Get<Text>(path);
  label->text = std::move(text);
  return label;
}

Ref<Text> SetKeyText(Ref<Node> root, std::string_view path, std::string key) {
  const Ref<Node> node = root->Find(path);
  Ref<LocalTmp> keyed = node->TryGet<LocalTmp>();
  if (!keyed) keyed = node->Add<LocalTmp>();
  keyed->key = std::move(key);
  keyed->UpdateStrWithKey();
  return node->Get<Text>();
}

Ref<Image> SetSprite(Ref<Node> root, std::string_view path, const Sprite* sprite) {
  const Ref<Image> image = root->Get<Image>(path);
  image->sprite = sprite;
  return image;
}

Ref<Node> Show(Ref<Node> root, std::string_view path, bool shown) {
  const Ref<Node> node = root->Find(path);
  node->SetActive(shown);
  return node;
}

void FillList(Ref<Node> container, int count, const std::function<void(Ref<Node> item, int index)>& fill) {
  while (container->ChildCount() < count) Instantiate(container->Child(0), container);
  for (int i = 0; i < container->ChildCount(); ++i) {
    container->Child(i)->SetActive(i < count);
    if (i < count) fill(container->Child(i), i);
  }
}

void ButtonRows::Add(Ref<Node> node) { rows.push_back({Placed{node, node->anchoredPosition, node->Size()}}); }

void ButtonRows::AddPair(Ref<Node> left, Ref<Node> right) {
  rows.push_back(
      {Placed{left, left->anchoredPosition, left->Size()}, Placed{right, right->anchoredPosition, right->Size()}});
}

namespace {

/// Lines taller than this many times their font size are more than one line.
constexpr float kOneLineHeight = 1.8f;

/// Whether the button's words shrink below the readable share of their size where it stands now, break into more
/// than one line, which fills a button of one line's height from its top edge to its bottom, or come so near its sides
/// that they fill it from end to end.
bool IsCramped(const Node& button) {
  if (!button.IsActiveSelf()) return false;
  const Ref<Text> label = button.FirstInTree<Text>();
  if (!label || label->text.empty()) return false;
  const float size = label->ShownSize();
  const Rect words = label->ShownRect();
  return size < label->fontSize * ButtonRows::kReadableShare - 0.001f || words.size.y > kOneLineHeight * size ||
         (button.Size().x - words.size.x) / 2 < ButtonRows::kWordsToSide - 0.001f;
}

}  // namespace

void ButtonRows::Fit() const {
  float lower = 0;
  for (const std::vector<Placed>& row : rows) {
    for (const Placed& placed : row) {
      placed.node->anchoredPosition = placed.at - Vec2(0, lower);
      placed.node->SetSize(placed.size);
    }
    if (row.size() != 2 || !row[0].node->IsActiveSelf() || !row[1].node->IsActiveSelf()) continue;
    if (!IsCramped(*row[0].node) && !IsCramped(*row[1].node)) continue;
    const Placed& left = row[0];
    const Placed& right = row[1];
    const float from = left.at.x - left.size.x * left.node->pivot.x;
    const float to = right.at.x + right.size.x * (1 - right.node->pivot.x);
    const float gap = std::max(right.at.x - right.size.x * right.node->pivot.x - (from + left.size.x), 0.f);
    const float height = std::max(left.size.y, right.size.y);
    for (int i = 0; i < 2; ++i) {
      const Placed& placed = row[i];
      placed.node->SetSize({to - from, placed.size.y});
      placed.node->anchoredPosition = {from + (to - from) * placed.node->pivot.x,
                                       left.at.y - lower - static_cast<float>(i) * (height + gap)};
    }
    lower += height + gap;
  }
}

bool BeginsFromTheRight(std::string_view text) {
  for (const char32_t c : DecodeUtf8(text)) {
    if (c < 0x41) continue;
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
  }
  return false;
}

std::string LevelText(int level, LevelLook look) {
  const auto sized = [](std::string_view text, float size) {
    if (text.empty() || size == 1) return std::string(text);
    return fmt::format("<size={:g}>{}</size>", size, text);
  };
  // The language's form, such as "Lv.{0}" or "Ур. {0}": the word stands before or after the number.
  const std::string form = Tr(look.form);
  const size_t at = form.find("{0}");
  if (at == std::string::npos) return form;
  std::string before = form.substr(0, at), after = form.substr(at + 3);
  // Stacked, the word stands on a line of its own.
  if (look.stacked) {
    while (before.ends_with(' ')) before.pop_back();
    while (after.starts_with(' ')) after.erase(0, 1);
    if (!before.empty()) before += '\n';
    if (!after.empty()) after.insert(0, "\n");
  }
  return sized(before, look.word) + sized(std::to_string(level), look.number) + sized(after, look.word);
}

std::string KeepWhole(std::string_view name) {
  // Thai and the other scripts written without spaces part a line between two of their words, and between a word and
  // an icon: a word joiner keeps them together.
  constexpr std::string_view kNoBreakSpace = "\u00A0", kWordJoiner = "\u2060";
  const std::vector<size_t> wordBreaks = WordBreaks(name, false);
  std::string kept;
  bool inTag = false;
  for (size_t at = 0; at < name.size(); ++at) {
    const char c = name[at];
    const bool tagBegins = c == '<';
    inTag = tagBegins || (inTag && c != '>');
    const bool spaced = at > 0 && name[at - 1] == ' ';
    const bool tagEnded = at > 0 && name[at - 1] == '>';
    if (at > 0 && !spaced && c != ' ' &&
        (tagBegins || tagEnded || (!inTag && std::ranges::binary_search(wordBreaks, at))))
      kept += kWordJoiner;
    if (c == ' ' && !inTag) {
      kept += kNoBreakSpace;
    } else {
      kept += c;
    }
  }
  return kept;
}

std::string KeepLastAsideWhole(std::string text) {
  constexpr std::string_view kNoBreakSpace = "\u00A0";
  // Thai and the other scripts written without spaces part a line between two of their words, and Chinese between any
  // two of its characters: a word joiner keeps them together.
  constexpr std::string_view kWordJoiner = "\u2060";
  // Chinese and Japanese set their brackets full width, and nothing spaces them from the words before.
  constexpr std::string_view kWideOpen = "\uFF08", kWideClose = "\uFF09";
  // Longer words could not stand on one line of a narrow box. Counted in letters, which in many scripts take two or
  // three bytes each.
  constexpr size_t kLongest = 24;
  const size_t narrow = text.rfind('(');
  const size_t wideOpen = text.rfind(kWideOpen);
  const bool wide = wideOpen != std::string::npos && (narrow == std::string::npos || wideOpen > narrow);
  const size_t open = wide ? wideOpen : narrow;
  const size_t found = open == std::string::npos ? open : wide ? text.find(kWideClose, open) : text.find(')', open);
  if (found == std::string::npos) return text;
  // Its last byte.
  const size_t close = found + (wide ? kWideClose.size() : 1) - 1;
  // What a reader sees of it, without its tags.
  std::string seen;
  bool inTag = false;
  for (size_t at = open; at <= close; ++at) {
    inTag = text[at] == '<' || (inTag && text[at] != '>');
    if (!inTag && text[at] != '>') seen += text[at];
  }
  if (DecodeUtf8(seen).size() > kLongest || std::ranges::none_of(seen, [](char c) { return c >= '0' && c <= '9'; }))
    return text;
  // The word before it goes along.
  const size_t from = open > 0 && text[open - 1] == ' ' ? open - 1 : open;
  const std::string aside = text.substr(from, close + 1 - from);
  const std::vector<size_t> wordBreaks = WordBreaks(aside, false);
  std::string kept = text.substr(0, from);
  inTag = false;
  bool afterLetter = wide && from > 0;
  for (size_t at = 0; at < aside.size(); ++at) {
    const char c = aside[at];
    inTag = c == '<' || (inTag && c != '>');
    const bool letterBegins = !inTag && c != '>' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (std::ranges::binary_search(wordBreaks, at) || (wide && letterBegins && afterLetter)) kept += kWordJoiner;
    if (letterBegins) afterLetter = true;
    if (c == ' ' && !inTag) {
      kept += kNoBreakSpace;
    } else {
      kept += c;
    }
  }
  return kept + text.substr(close + 1);
}

}  // namespace quennet
