// What each type of tutorial step points at, and where its label goes.
#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/enemy_view.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/mid_bar.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/data/card_data.h"
#include "game/data/static_config.h"
#include "game/map/map_hero.h"
#include "game/online/account/user_mgr.h"
#include "game/shell/image_inner_clip.h"
#include "game/shell/tutorial.h"

namespace quennet {
namespace {

const Vec2 kLabelSize{5, 2};
/// Around the label's words, on its ground.
const Vec2 kLabelMargin{0.3f, 0.12f};
/// Kept clear around that plate, so that it does not touch what it rises over.
constexpr float kLabelRoom = 0.1f;
/// Between that plate and the edge of the screen.
constexpr float kLabelEdgeRoom = 0.3f;
constexpr float kGapAboveCard = 0.5f;
constexpr float kGapAboveElement = 1;
constexpr float kGapBelowElement = 2;
/// Where no room above an element is clear, its label stands this far below or beside it.
constexpr float kGapBelowLabel = 0.4f;
constexpr float kGapBesideElement = 0.4f;
/// A button may still be sliding in, and an element may not have been laid out, when its step begins.
constexpr float kFollowButtonSeconds = 0.5f;
constexpr float kLayoutSeconds = 0.02f;
constexpr float kHeroWorldOffset = 0.6f;
constexpr float kHeroUiOffset = -1.6f;
/// How far the tapping hand reaches right of the point that it taps.
constexpr float kHandReach = 1.6f;
/// The lessons of what serves only a signed-in account.
constexpr std::array<std::string_view, 2> kAccountLessons = {"tut_runeDraw", "tut_heroDraw"};
/// Around a card's label that has to make way for the cards raised for play.
constexpr float kGapAboveTurnButtons = 0.2f;
/// How far a label moves at a time as it looks for a clear place.
constexpr float kSlideStep = 0.25f;
/// And how far at a time as it looks for one nearer its element than its usual gap.
constexpr float kTightStep = 0.05f;
/// The narrowest that a label's words may wrap to.
constexpr float kNarrowestLabel = 1;
/// The sizes, as shares of its own, that a label's words over a turn button may take to keep to fewer lines.
constexpr std::array kLabelShrinkSteps = {1.f, 0.93f, 0.86f, 0.8f, 0.74f};
/// Words drawn smaller than this share of their size have shrunk to fit a width narrower than one of them.
constexpr float kWholeWord = 0.99f;
/// In units: how far into the box of a piece of the hero's figure a label's plate may reach, over its empty edge.
constexpr float kFigureSlack = 0.25f;
/// In units: how far the hero's pieces move as he stands and breathes.
constexpr float kFigureSway = 0.15f;
/// The most lines that a label over a turn button keeps there; past that, or in a column of a word a line, it stands
/// under the row of buttons instead, this far below what it leaves in sight.
constexpr size_t kMostLinesOverButton = 3;
constexpr size_t kMostLinesUnderRow = 3;
/// How far beside its button, in units, a label under the row may stand, or as far as its plate is high.
constexpr float kNearButton = 1.5f;
constexpr float kGapBelowRow = 0.2f;

Vec3 WorldPointOf(const Node& rect, Vec2 fraction = {0.5f, 0.5f}) {
  return rect.TransformPoint({rect.LocalRect().At(fraction), 0});
}

/// A rectangle as the world sees it, from its lower left corner to its upper right.
Rect WorldRectOf(const Node& rect) {
  const Vec3 a = WorldPointOf(rect, {0, 0});
  const Vec3 b = WorldPointOf(rect, {1, 1});
  const Vec2 low(std::min(a.x, b.x), std::min(a.y, b.y));
  return {low, Vec2(std::max(a.x, b.x), std::max(a.y, b.y)) - low};
}

bool IsWithin(const Node& node, const Node& ancestor) {
  for (Ref<Node> at = node.Parent(); at; at = at->Parent()) {
    if (at.Get() == &ancestor) return true;
  }
  return false;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

/// The hand positions of the cards that two letters name. Finding none is an error of the script.
List<int> MatchingCards(const RunState& run, const std::string& letters) {
  const auto wanted = CardWeaponAndElement::FromChar(letters.at(0), letters.at(1));
  List<int> positions;
  for (int i = 0; i < run.card_inHand.Count(); ++i) {
    const auto card = run.GetCardData(run.card_inHand[i]);
    if (card->elementType == wanted.element && card->weaponType == wanted.weapon) positions.Add(i);
  }
  if (positions.Empty()) Log::Error("Card Not Found {} + {}", Number(wanted.element), Number(wanted.weapon));
  return positions;
}

/// The first active node at that path from `root` or from any active node below it.
Ref<Node> FindActive(const Node& root, const std::string& path) {
  if (const Ref<Node> found = root.TryFind(path); found && found->IsActiveInHierarchy()) return found;
  for (const Ref<Node>& child : root.Children()) {
    if (const Ref<Node> found = child->IsActiveSelf() ? FindActive(*child, path) : nullptr) return found;
  }
  return nullptr;
}

/// "path", or "path&1" for the first active child of what is there.
Ref<Node> FindElement(const Node& uiRoot, const std::string& address) {
  const List<std::string> parts = Split(address, '&');
  const Ref<Node> element = uiRoot.TryFind(parts[0]);
  if (!element || parts.Count() == 1) return element;
  if (parts[1] != "1") return nullptr;
  return element->Children().Find([](const Ref<Node>& child) { return child->IsActiveSelf(); });
}

/// A player who has not signed in also learns where to.
std::string LessonText(const std::string& key) {
  const bool needsAccount = std::ranges::find(kAccountLessons, key) != kAccountLessons.end();
  if (!needsAccount || YorvuUserMgr::HasLoggedIn()) return Tr(key);
  const std::string lesson = Tr(key);
  return lesson + (lesson.ends_with("。") ? "" : " ") + Tr("ui_hint_login");
}

}  // namespace

bool Tutorial::RunStep(TutorialType type, const Fields& fields) {
  const bool hasArgument = fields.Count() > 1;
  switch (type) {
    case TutorialType::选牌: return hasArgument && PointAtCard(fields);
    case TutorialType::出牌: PointAtTurnButton(game.midBar->btn_playCard, fields); return true;
    case TutorialType::换牌: PointAtTurnButton(game.midBar->btn_changeCard, fields); return true;
    case TutorialType::全屏文字: return hasArgument && ShowFullScreenText(fields);
    case TutorialType::手牌区:
      tutorial_clip->innerTrans = HandArea();
      PointHandAt(WorldPointOf(*HandArea()));
      return true;
    case TutorialType::背底文字:
    case TutorialType::慢速背底文字:
    case TutorialType::黑屏背底文字:
      if (hasArgument) activate_tutorial_textWithBg(true, LessonText(fields[1]), type == TutorialType::慢速背底文字);
      return hasArgument;
    case TutorialType::英雄角色: PointAtWorld(nullptr); return true;
    case TutorialType::场景物品:
      PointAtWorld(hasArgument ? FindActive(Scene::Get().Top(), fields[1]) : nullptr);
      tutorial_clip->innerTransFrame->raycastTarget = false;
      return true;
    case TutorialType::屏蔽操作:
      if (const float seconds = hasArgument ? TryParseFloat(fields[1]).value_or(0) : 0; seconds > 0) {
        tutorial_blockInputDuration = seconds;
      }
      return true;
    case TutorialType::点按UI: return hasArgument && PointAtElement(fields, true);
    case TutorialType::高亮UI: return hasArgument && PointAtElement(fields, false);
    default: Log::Error("不支持的TutorialType: [{}]", Number(type)); return true;
  }
}

CardItemUI* Tutorial::CardViewAt(int handIndex) const {
  const List<int>& hand = game.run->card_inHand;
  return hand.HasIndex(handIndex) ? game.cardViews->GetHandCardItemWithId(hand[handIndex]) : nullptr;
}

Ref<Node> Tutorial::HandArea() const { return game.hand->drawCardRoot->Find("areaRef_handCard"); }

void Tutorial::PointHandAt(Vec3 point) {
  tutorial_tapHint->SetPosition(point);
  // The hand reaches in from the lower right; by the right edge of the screen it comes from the left instead.
  const Rect screen = WorldRectOf(*game.roots->uiRoot);
  const float unit = screen.size.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  const bool byRightEdge = point.x > screen.Max().x - kHandReach * unit;
  tutorial_tapHint->localScale.x = std::abs(tutorial_tapHint->localScale.x) * (byRightEdge ? -1.f : 1.f);
}

/// Puts the label `offset` away from a point of the world, and keeps it on the screen.
void Tutorial::PlaceLabel(Vec3 anchor, Vec2 offset) {
  const Ref<Node> label = tutorial_highlightTmp->node;
  label->SetPosition(anchor);
  const Rect screen = WorldRectOf(*game.roots->uiRoot);
  const float unit = screen.size.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  // On a narrow screen the box gives way, so that its plate keeps clear of both edges.
  const float widest = screen.size.x / unit - 2 * (kLabelMargin.x + kLabelEdgeRoom);
  if (label->sizeDelta.x > widest) label->sizeDelta.x = std::max(widest, 1.f);
  StaticConfig::_FitOnScreenHAtPosL(label, Vec2(label->LocalPosition()) + offset, game.roots->uiCam);
  // The words may be narrower than their box; their plate stands a little inside the screen, never flush with its
  // edge nor cut by it.
  const Rect words = tutorial_highlightTmp->ShownRect();
  const Vec3 left = label->TransformPoint({words.min.x - kLabelMargin.x, 0, 0});
  const Vec3 right = label->TransformPoint({words.Max().x + kLabelMargin.x, 0, 0});
  const float room = kLabelEdgeRoom * unit;
  float shift = std::max(screen.min.x + room - std::min(left.x, right.x), 0.f);
  shift -= std::max(std::max(left.x, right.x) - (screen.Max().x - room), 0.f);
  if (shift != 0) label->SetPosition(label->Position() + Vec3(shift, 0, 0));
  const Ref<Node> ground = tutorial_highlightBg;
  ground->SetActive(label->IsActiveSelf());
  ground->sizeDelta = words.size + 2.f * kLabelMargin;
  ground->SetPosition(label->TransformPoint({words.At({0.5f, 0}) - Vec2(0, kLabelMargin.y), 0}));
}

void Tutorial::ShowLabel(const std::string& key, Vec2 size) {
  DoTweenConfig::Stop(std::exchange(refusedHint, nullptr));
  stepWords.reset();
  tutorial_highlightTmp->text = Tr(key);
  if (!labelWordsSize) labelWordsSize = tutorial_highlightTmp->fontSize;
  tutorial_highlightTmp->fontSize = *labelWordsSize;
  tutorial_highlightTmp->node->sizeDelta = labelSize = size;
  tutorial_highlightTmp->node->SetActive(true);
}

void Tutorial::KeepLabelClearOfPlay() {
  const Ref<Node> label = tutorial_highlightTmp->node;
  if (!label->IsActiveSelf()) return;
  const Rect placed = WorldRectOf(*label);
  const RunState& run = *game.run;
  List<Rect> raised;
  for (int i = 0; i < run.card_inHand.Count(); ++i) {
    const CardItemUI* view = run.card_played.Contains(run.card_inHand[i]) ? CardViewAt(i) : nullptr;
    if (view) raised.Add(WorldRectOf(*view->transform));
  }
  // A button that waits beyond the edge of the screen is no part of the row.
  const Rect screen = WorldRectOf(*game.roots->uiRoot);
  List<Rect> row;
  for (const Ref<Button>& button : {game.midBar->btn_changeCard, game.midBar->btn_playCard}) {
    const Rect face = WorldRectOf(*button->node->Find("bg"));
    if (face.Max().x > screen.min.x && face.min.x < screen.Max().x) row.Add(face);
  }
  const auto meets = [](const Rect& rect, const List<Rect>& others) {
    return others.Any([&](const Rect& other) { return Overlap(rect, other); });
  };
  // Nor may it stand over the hero, his HP or the enemy's, which the player reads while he picks.
  const List<Rect> figures = FightFigures();
  if (!meets(placed, raised) && !meets(placed, row) && !meets(LabelPlate(), figures)) return;

  // As wide and high as its words. First it keeps its height over the card and slides along the row to the nearest
  // place that the raised cards leave, while it still stands beside the card that the hand points at: over the raised
  // cards or the turn buttons it would point at those instead.
  label->sizeDelta.x = std::min(labelSize.x, tutorial_highlightTmp->PreferredWidth());
  label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
  const float unit = placed.size.y / labelSize.y;
  const float margin = kGapAboveTurnButtons * unit;
  std::optional<std::pair<float, Vec2>> best;  // the width, and the way from its first place
  float bestHidden = std::numeric_limits<float>::max();
  const Vec3 over = label->Position();
  if (const CardItemUI* pointed = CardViewAt(tutorial_cardSelectionIdx)) {
    const Rect card = WorldRectOf(*pointed->transform);
    const auto plateOf = [&] { return LabelPlate(); };
    // On one line, wider than its box where the screen has the room, or in more lines, down to a word a line, to fit
    // the gap beside a raised card.
    const float across = screen.size.x / unit;
    const float widest = across - 2 * (kLabelMargin.x + kLabelEdgeRoom);
    const float oneLine =
        std::max(label->sizeDelta.x, std::min(tutorial_highlightTmp->PreferredWidth() + kLabelRoom, widest));
    const float least = std::min(label->sizeDelta.x, kNarrowestLabel);
    // No further from the card, across, than the words are high on one line.
    label->sizeDelta.x = oneLine;
    label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
    const float lineHeight = std::max(label->sizeDelta.y, 1e-3f);
    PlaceLabel(over, {0, 0});
    const float reach = plateOf().size.y;
    // Where every place beside the card meets a raised card, it takes the one that hides the least of them, which the
    // veil dims, rather than stand over the raised cards or the turn buttons, away from the card: what the plate
    // itself hides, not the room kept around it.
    const auto hidden = [room = kLabelRoom * unit](const Rect& plate, const List<Rect>& others) {
      float area = 0;
      for (const Rect& other : others) {
        const Vec2 size = glm::min(plate.Max() - room, other.Max()) - glm::max(plate.min + room, other.min);
        if (size.x > 0 && size.y > 0) area += size.x * size.y;
      }
      return area;
    };
    // Words in more than two lines read as a column of words: only where every place on one or two hides more than
    // the sliver of a raised card's edge that the veil dims ("Und / die / letzte" beside "Und die / letzte"). Words
    // that the label's usual width holds on one line never take more than two: in a narrow window a column of them
    // broke a word in two ("И / последн- / юю"), where two lines could rise a little over the raised card's edge.
    constexpr float kColumnCost = 0.25f;
    // Beside the card, away from it across, the words seem to speak of the raised card between: a unit further off
    // weighs as much as a little more of a raised card's corner hidden ("그리고 다른 하나도" over the far side of the
    // hand while the hand points at the last card but one).
    constexpr float kFarCost = 0.5f;
    // Within about its height above the card, a label that hides less than this share of any raised card comes before
    // any that stands further up or hides more: over the raised cards, just under the turn buttons, only where every
    // place by the card hides the most of one ("И последнюю", "그리고 다른 하나도" in a narrow window).
    constexpr float kLeastReach = 1.2f, kLittleOfACard = 0.3f, kNotNear = 100;
    const bool columnAllowed = tutorial_highlightTmp->PreferredWidth() > labelSize.x;
    float bestGap = std::numeric_limits<float>::max();
    bool bestTall = false;
    for (float width = oneLine; width >= least - 1e-3f && !(bestHidden <= 0 && bestGap <= 0 && !bestTall);
         width -= kSlideStep) {
      label->sizeDelta.x = width;
      label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
      const bool tall = label->sizeDelta.y > 2.5f * lineHeight;
      if (tall && !columnAllowed) break;
      // Or just over the raised cards beside it, where a narrow screen leaves too little room beside them, or part of
      // the way up their edge.
      PlaceLabel(over, {0, 0});
      float raisedTop = plateOf().min.y;
      for (const Rect& raisedCard : raised) raisedTop = std::max(raisedTop, raisedCard.Max().y);
      const float overRaised = (raisedTop - plateOf().min.y) / unit;
      List<float> lowers = {0.f, kGapAboveCard - kLabelRoom};
      for (float lift = kSlideStep; lift < overRaised; lift += kSlideStep) lowers.Add(-lift);
      if (overRaised > 0) lowers.Add(-overRaised);
      for (float slide = 0; slide <= across; slide += kSlideStep) {
        for (const float side : {1.f, -1.f}) {
          // And as far up as the turn buttons and the hero's bar let it, just under them.
          PlaceLabel(over, {side * slide, 0});
          const Rect first = plateOf();
          float ceiling = std::numeric_limits<float>::max();
          for (const List<Rect>* above : {&std::as_const(row), &figures}) {
            for (const Rect& rect : *above) {
              const bool overIt = rect.min.x < first.Max().x && first.min.x < rect.Max().x;
              if (overIt && rect.min.y >= first.Max().y) ceiling = std::min(ceiling, rect.min.y);
            }
          }
          const float underThem = (ceiling - first.Max().y) / unit - 1e-3f;
          List<float> each = lowers;
          if (underThem > 0 && underThem < overRaised) each.Add(-underThem);
          // Where the turn buttons come down close, it may also stand nearer the card's top than its first place.
          for (const float lower : each) {
            PlaceLabel(over, {side * slide, -lower});
            const Rect plate = plateOf();
            const float gap = std::max({plate.min.x - card.Max().x, card.min.x - plate.Max().x, 0.f});
            if (gap > reach || plate.min.y < card.Max().y || meets(plate, row) || meets(plate, figures)) continue;
            // Near the card, and hiding at most a little of a raised card's face, before anywhere else.
            const float above = (WorldRectOf(*label).min.y - card.Max().y) / unit;
            const bool near =
                above <= std::max(kLeastReach, label->sizeDelta.y) && raised.All([&](const Rect& raisedCard) {
                  return hidden(plate, {raisedCard}) <= kLittleOfACard * raisedCard.size.x * raisedCard.size.y;
                });
            const float covers = hidden(plate, raised) / (unit * unit) + (tall ? kColumnCost : 0.f) +
                                 kFarCost * gap / unit + (near ? 0.f : kNotNear);
            if (covers > bestHidden + 1e-3f) continue;
            if (covers > bestHidden - 1e-3f && (tall > bestTall || (tall == bestTall && gap >= bestGap - 1e-3f)))
              continue;
            bestHidden = covers;
            bestGap = gap;
            bestTall = tall;
            best = {width, Vec2(side * slide, -lower)};
          }
        }
      }
    }
    if (best) {
      label->sizeDelta.x = best->first;
      label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
      return PlaceLabel(over, best->second);
    }
  }
  // With no room beside the card at all, straight over the raised cards, where the turn buttons leave room for it.
  label->sizeDelta.x = std::min(labelSize.x, tutorial_highlightTmp->PreferredWidth());
  label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
  float raisedTop = placed.min.y;
  for (const Rect& card : raised) raisedTop = std::max(raisedTop, card.Max().y);
  PlaceLabel({tutorial_tapHint->Position().x, raisedTop + margin, 0}, {0, 0});
  const Rect lifted = WorldRectOf(*label);
  const Rect roomy{lifted.min - Vec2(margin), lifted.size + Vec2(2 * margin)};
  if (row.Empty() || !meets(roomy, row)) return;

  // The raised cards reach up to the turn buttons, so the words go over the button on the card's side, beside the
  // hero rather than over him: no wider than from that button's inner edge to the edge of the screen.
  const bool left = tutorial_tapHint->Position().x < screen.Center().x;
  const Rect& side = left ? row[0] : row.Last();
  float top = side.Max().y;
  for (const Rect& face : row) top = std::max(top, face.Max().y);
  const Node& parent = *label->Parent();
  const float from = parent.InverseTransformPoint({left ? screen.min.x : side.min.x, top, 0}).x;
  const float to = parent.InverseTransformPoint({left ? side.Max().x : screen.Max().x, top, 0}).x;
  label->sizeDelta.x = std::min({labelSize.x, tutorial_highlightTmp->PreferredWidth(), std::abs(to - from)});
  label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
  PlaceLabel({(left ? screen.min.x + side.Max().x : side.min.x + screen.Max().x) / 2, top + margin, 0}, {0, 0});
}

bool Tutorial::ShowFullScreenText(const Fields& fields) {
  tutorial_fullClickTmp->text = Tr(fields[1]);
  if (fields.Count() < 3) return true;

  Ref<Node> target;
  switch (ParseTutorialType(fields[2])) {
    case TutorialType::选牌: {
      if (fields.Count() < 4 || fields[3].size() < 2) return false;
      const List<int> matches = MatchingCards(*game.run, fields[3]);
      const CardItemUI* card = matches.Empty() ? nullptr : CardViewAt(matches[0]);
      if (card) target = card->transform->Find("fit/clickArea");
      break;
    }
    case TutorialType::出牌: target = game.midBar->btn_playCard->node; break;
    case TutorialType::换牌: target = game.midBar->btn_changeCard->node; break;
    case TutorialType::手牌区: target = HandArea(); break;
    default: break;
  }
  tutorial_clip->innerTrans = target;
  tutorial_clip->node->SetActive(true);
  return true;
}

bool Tutorial::PointAtCard(const Fields& fields) {
  if (fields[1].size() < 2) return false;
  // The last match that is not selected yet, or else the first.
  tutorial_cardSelectionIdx = -1;
  for (const int position : MatchingCards(*game.run, fields[1])) {
    const bool selected = game.run->card_played.Contains(game.run->card_inHand[position]);
    if (tutorial_cardSelectionIdx < 0 || !selected) tutorial_cardSelectionIdx = position;
  }
  const CardItemUI* view = CardViewAt(tutorial_cardSelectionIdx);
  if (!view) return false;

  const Ref<Node> card = view->transform;
  tutorial_clip->innerTrans = card->Find("fit/clickArea");
  if (fields.Count() > 2) ShowLabel(fields[2], kLabelSize);
  Follow(card, {0, card->Size().y / 2 + kGapAboveCard}, true);
  return true;
}

// The label stands over the button's face and keeps to its width, wrapping if it must: beside the button stands the
// hero, whose figure it would cover.
void Tutorial::PointAtTurnButton(Ref<Button> button, const Fields& fields) {
  const Ref<Node> face = button->node->Find("bg");
  tutorial_clip->innerTrans = face;
  if (fields.Count() > 1) ShowLabel(fields[1], kLabelSize);
  Follow(button->node->Find("textIcon"), {0, kGapAboveTurnButtons}, false, face);
}

/// Keeps the tap hint on `anchor`, and the label beside it, while that moves into place.
void Tutorial::Follow(Ref<Node> anchor, Vec2 labelOffset, bool clearOfPlay, Ref<Node> labelOver) {
  KeepPlacing([this, anchor, labelOffset, clearOfPlay, labelOver, over = static_cast<bool>(labelOver),
               step = _lastTutorialIdx] {
    if (step != _lastTutorialIdx || !anchor || over != static_cast<bool>(labelOver)) return;
    PointHandAt(anchor->Position());
    tutorial_highlightTmp->node->sizeDelta = labelSize;
    if (!labelOver) {
      PlaceLabel(anchor->Position(), labelOffset);
    } else {
      const Rect over = WorldRectOf(*labelOver);
      const Rect label = WorldRectOf(*tutorial_highlightTmp->node);
      const float unit = label.size.y / std::max(labelSize.y, 0.01f);
      Ref<Node> node = tutorial_highlightTmp->node;
      if (labelWordsSize) tutorial_highlightTmp->fontSize = *labelWordsSize;
      node->sizeDelta.x = std::min(labelSize.x, over.size.x / std::max(unit, 1e-6f));
      node->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
      PlaceLabel(WorldPointOf(*labelOver, {0.5f, 1}), labelOffset);
      const bool whole = KeepLabelOffFigures(WorldPointOf(*labelOver, {0.5f, 1}), labelOffset, over);
      PlaceLabelUnderRow(over, !whole);
    }
    if (clearOfPlay) KeepLabelClearOfPlay();
  });
}

List<Rect> Tutorial::FightFigures() const {
  const SceneRoots& roots = *game.roots;
  List<Rect> figures;
  const bool panelOpen =
      roots.popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); });
  if (!roots.stage_fight || !roots.battleCtn->IsActiveInHierarchy() || panelOpen) return figures;
  for (const Ref<Node>& bar : {game.heroHp->slider_playerHp->node, game.enemy->slider_enemyHp->node}) {
    if (bar->IsActiveInHierarchy()) figures.Add(WorldRectOf(*bar));
  }
  // The pieces' boxes hold a little empty room around what they show: a plate may touch that.
  const float unit = WorldRectOf(*roots.uiRoot).size.y / std::max(roots.uiRoot->sizeDelta.y, 1.f);
  const float slack = kFigureSlack * unit;
  const Camera& camera = *roots.uiCam;
  for (const Rect& part : FigurePartsOnScreen(*roots.stageCam, *game.mapHero->map_player_spine())) {
    const Vec2 low(camera.ScreenToWorldPoint({part.min, 0})), high(camera.ScreenToWorldPoint({part.Max(), 0}));
    const Vec2 size = high - low - Vec2(2 * slack);
    if (size.x > 0 && size.y > 0) figures.Add({low + Vec2(slack), size});
  }
  return figures;
}

Rect Tutorial::LabelPlate() const {
  const Ref<Node> label = tutorial_highlightTmp->node;
  const Rect words = tutorial_highlightTmp->ShownRect();
  const Vec3 a = label->TransformPoint({words.min - kLabelMargin - Vec2(kLabelRoom), 0});
  const Vec3 b = label->TransformPoint({words.Max() + kLabelMargin + Vec2(kLabelRoom), 0});
  return Rect{Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), glm::abs(Vec2(b - a))};
}

// "Now attack" over the Attack button reached past its face over the hero's tail. The words slide along the button
// away from him, as far as its far side, or else wrap to fewer words a line, so that they keep over their button.
bool Tutorial::KeepLabelOffFigures(Vec3 anchor, Vec2 offset, const Rect& over) {
  // The hero sways as he stands, and his tail with him: the words keep that much further off than where he is now.
  const float sway =
      kFigureSway * WorldRectOf(*game.roots->uiRoot).size.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  List<Rect> figures;
  for (const Rect& figure : FightFigures()) figures.Add({figure.min - Vec2(sway), figure.size + Vec2(2 * sway)});
  const auto meets = [&] {
    const Rect plate = LabelPlate();
    return figures.Any([&](const Rect& figure) { return Overlap(plate, figure); });
  };
  if (!meets()) return true;
  const Ref<Node> label = tutorial_highlightTmp->node;
  Text& words = *tutorial_highlightTmp;
  const Rect figure = FigureOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine());
  const float hero = game.roots->uiCam->ScreenToWorldPoint({figure.Center(), 0}).x;
  const float away = over.Center().x >= hero ? 1.f : -1.f;
  const Vec2 first = label->sizeDelta;
  const float designed = labelWordsSize.value_or(words.fontSize);
  const float unit = WorldRectOf(*game.roots->uiRoot).size.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  const float reach = over.size.x / 2 / unit;
  // Narrower words take more lines, and a column of short lines reads poorly ("Damage / x / combo. / Attack!"): the
  // words first keep their lines a little smaller, and only then narrow. Of the places clear of him, the fewest lines,
  // then the larger words.
  struct Place {
    size_t lines;
    float size, width, slide;
  };
  std::optional<Place> best;
  bool whole = true;
  // A width narrower than one of its words shrinks that word below the steps, smaller than every other lesson's label
  // ("Change / them" beside the hero's sword): such a width only where no other place is clear.
  for (const bool wholeWords : {true, false}) {
    for (float width = first.x; width >= kNarrowestLabel - 1e-3f; width -= kSlideStep) {
      size_t ownLines = 0;
      for (const float share : kLabelShrinkSteps) {
        words.fontSize = designed * share;
        label->sizeDelta.x = width;
        label->sizeDelta.y = words.PreferredHeight();
        const size_t lines = words.LineTexts().size();
        if (wholeWords && words.ShownSize() < words.fontSize * kWholeWord) continue;
        // Smaller words only where they save a line.
        if (share == 1) ownLines = lines;
        if (share < 1 && lines >= ownLines) continue;
        if (best && (lines > best->lines || (lines == best->lines && words.fontSize <= best->size))) continue;
        for (float slide = 0; slide <= reach; slide += kSlideStep) {
          PlaceLabel(anchor, offset + Vec2(away * slide, 0));
          if (meets()) continue;
          best = Place{lines, words.fontSize, width, slide};
          break;
        }
      }
    }
    if (best) break;
    whole = false;
  }
  words.fontSize = best ? best->size : designed;
  label->sizeDelta = {best ? best->width : first.x, 0};
  label->sizeDelta.y = words.PreferredHeight();
  PlaceLabel(anchor, offset + Vec2(best ? away * best->slide : 0, 0));
  return whole;
}

// On a narrow window the hero stands close beside the Attack button, and in a long language the words that keep over
// the button take a column of a word a line ("Obrażenia / razy / kombo. / Atakuj!"). They stand under the row of turn
// buttons instead, at their own size and as wide as the screen allows, above the cards and beside the hand that taps
// the button; where no place there is clear, they stay where they were.
void Tutorial::PlaceLabelUnderRow(const Rect& over, bool cramped) {
  Text& words = *tutorial_highlightTmp;
  const Ref<Node> label = words.node;
  const size_t lines = words.LineTexts().size();
  const size_t spaced = Split(words.PlainText(), ' ').Count();
  if (!cramped && lines <= kMostLinesOverButton && (spaced < 3 || lines < spaced)) return;

  const Rect screen = WorldRectOf(*game.roots->uiRoot);
  const float unit = screen.size.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  const float sway = kFigureSway * unit;
  const auto grown = [](const Rect& rect, float by) { return Rect{rect.min - Vec2(by), rect.size + Vec2(2 * by)}; };
  // What the words leave in sight: the hero, both bars, both buttons, every card of the hand, and the tapping hand.
  List<Rect> kept;
  for (const Rect& figure : FightFigures()) kept.Add(grown(figure, sway));
  for (const Ref<Button>& button : {game.midBar->btn_changeCard, game.midBar->btn_playCard})
    kept.Add(WorldRectOf(*button->node->Find("bg")));
  float cardsTop = screen.Max().y;
  const RunState& run = *game.run;
  for (int i = 0; i < run.card_inHand.Count(); ++i) {
    const CardItemUI* view = CardViewAt(i);
    if (!view || !view->transform->IsActiveInHierarchy()) continue;
    const Rect card = WorldRectOf(*view->transform);
    kept.Add(card);
    cardsTop = std::min(cardsTop, card.Max().y);
  }
  if (const Ref<Skeleton> hand = tutorial_tapHint->TryGet<Skeleton>(); hand && tutorial_tapHint->IsActiveSelf()) {
    const Rect drawn = FigureOnScreen(*game.roots->uiCam, *hand);
    const Camera& camera = *game.roots->uiCam;
    const Vec2 low(camera.ScreenToWorldPoint({drawn.min, 0})), high(camera.ScreenToWorldPoint({drawn.Max(), 0}));
    if (drawn.size.x > 0) kept.Add(grown({glm::min(low, high), glm::abs(high - low)}, sway));
  }

  const float fontSize = words.fontSize;
  const Vec2 size = label->sizeDelta;
  const Vec3 at = label->Position();
  const float designed = labelWordsSize.value_or(fontSize);
  const Vec3 under(over.Center().x, over.min.y, at.z);
  const float toCentre = over.Center().x > screen.Center().x ? -1.f : 1.f;
  const float across = screen.size.x / unit;
  const float widest = across - 2 * (kLabelMargin.x + kLabelEdgeRoom);
  // At each size, a little smaller first where the room is low, the widths that keep the words to three lines at most,
  // and to fewer lines than words, from the widest.
  List<std::pair<float, List<float>>> sizes;
  for (const float share : kLabelShrinkSteps) {
    words.fontSize = designed * share;
    List<float> widths;
    label->sizeDelta = {widest, 0};
    for (float width = std::min(widest, words.PreferredWidth() + kLabelRoom); width >= kNarrowestLabel;
         width -= kSlideStep) {
      label->sizeDelta.x = width;
      const size_t taken = words.LineTexts().size();
      if (taken > kMostLinesUnderRow || (spaced >= 3 && taken >= spaced)) break;
      // Narrower than one of its words, it would shrink that word: narrower still, more so.
      if (words.ShownSize() < words.fontSize * kWholeWord) break;
      widths.Add(width);
    }
    if (!widths.Empty()) sizes.Add({words.fontSize, widths});
  }
  // Nearest the button first: down from just under its foot, at each height the largest and widest words that a place
  // beside the hand leaves clear, from under the button towards the middle of the screen, until even the smallest
  // reach the cards.
  bool cardsReached = sizes.Empty();
  for (float drop = kGapBelowRow; !cardsReached; drop += kSlideStep) {
    cardsReached = true;
    for (const auto& [wordsSize, widths] : sizes) {
      words.fontSize = wordsSize;
      for (const float width : widths) {
        label->sizeDelta = {width, 0};
        label->sizeDelta.y = words.PreferredHeight();
        PlaceLabel(under, {0, 0});
        // From the plate's top where the label stands at the button's foot, down to just under it.
        const float lift = (under.y - LabelPlate().Max().y) / unit;
        PlaceLabel(under, {0, lift - drop});
        if (LabelPlate().min.y < cardsTop) continue;
        cardsReached = false;
        for (float slide = 0; slide <= across; slide += kSlideStep) {
          PlaceLabel(under, {toCentre * slide, lift - drop});
          const Rect plate = LabelPlate();
          // Still beside its button, not under the other one.
          const float apart = toCentre > 0 ? plate.min.x - over.Max().x : over.min.x - plate.Max().x;
          if (apart > std::max(kNearButton, plate.size.y / unit) * unit) break;
          if (!kept.Any([&](const Rect& thing) { return Overlap(plate, thing); })) return;
        }
      }
    }
  }
  words.fontSize = fontSize;
  label->sizeDelta = size;
  label->SetPosition(at);
  PlaceLabel(at, {0, 0});
}

void Tutorial::KeepPlacing(std::function<void()> place) {
  placeStep = place;
  placedForScreen = Screen::Get().Size();
  place();
  DoTweenConfig::DoUpdate(
      game.node, [place](DoTweenClip&) { place(); }, kFollowButtonSeconds);
}

void Tutorial::PointAtWorld(Ref<Node> object) {
  tutorial_clip->innerTrans = game.roots->ui_playerRect;
  KeepPlacing([this, object, given = static_cast<bool>(object), step = _lastTutorialIdx] {
    if (step != _lastTutorialIdx || given != static_cast<bool>(object)) return;
    if (object) {
      game.screenFit->RefreshUIPlayerRectPos(object, 0, 0);
    } else {
      game.screenFit->RefreshUIPlayerRectPos(nullptr, kHeroWorldOffset, kHeroUiOffset);
    }
    PointHandAt(game.roots->ui_playerRect->Position());
  });
}

bool Tutorial::PointAtElement(const Fields& fields, bool tap) {
  const Ref<Node> target = FindElement(*game.roots->uiRoot, fields[1]);
  Log::Info("TutorialType.{}: {}", tap ? "点按UI" : "高亮UI", target ? target->name : "None");
  if (!target) return false;

  if (tap) _lastTutorialUIBtn = target->FirstInParents<Button>();
  tutorial_clip->innerTrans = target;
  tutorial_tapHint->SetActive(tap);
  PointHandAt(WorldPointOf(*target));
  DoTweenConfig::DoDelay(game.node, kLayoutSeconds, [this, target, fields, step = _lastTutorialIdx] {
    if (step != _lastTutorialIdx || !target || !IsTutorialOpen()) return;
    // The label holds its words before it is placed, so that the panel may make room for as many lines as they take.
    if (fields.Count() > 2) ShowLabel(fields[2], kLabelSize);
    // Once the tap that ended the step before has acted on what it landed on.
    onPointAt.Invoke(target);
    // What the panel then shows may still be moving into place, as a tab of the hero hall.
    KeepPlacing([this, target, fields, step] {
      if (step != _lastTutorialIdx || !target) return;
      PointHandAt(WorldPointOf(*target));
      if (fields.Count() > 2) PlaceElementLabel(target, fields[2]);
    });
  });
  return true;
}

Ref<Node> Tutorial::NextStepsElement() const {
  if (TutorialIndex + 1 >= TutorialList.Count()) return nullptr;
  const Fields fields = Split(TutorialList[TutorialIndex + 1], '$');
  const TutorialType type = ParseTutorialType(fields[0]);
  if ((type != TutorialType::点按UI && type != TutorialType::高亮UI) || fields.Count() < 2) return nullptr;
  const Ref<Node> element = FindElement(*game.roots->uiRoot, fields[1]);
  return element && element->IsActiveInHierarchy() ? element : nullptr;
}

void Tutorial::PlaceElementLabel(Ref<Node> target, const std::string& key) {
  ShowLabel(key, kLabelSize);
  // As high as its words, so that they keep to the gap beside the element and need not spill over what is near it.
  const Ref<Node> label = tutorial_highlightTmp->node;
  label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
  // The hero stands on his bar, so its label goes below, in the room before the hand.
  const bool heroBar = IsWithin(*target, *game.heroHp->root_playerHp);
  if (heroBar || tutorial_tapHint->LocalPosition().y > 0) {
    // Where the hand shows what to tap, it hangs below the element too: the words stand under it.
    const float hand = tutorial_tapHint->IsActiveSelf() && !heroBar ? kHandReach : 0;
    const float drop = std::max(kGapBelowElement, label->sizeDelta.y + kGapAboveCard) + hand;
    PlaceLabel(WorldPointOf(*target, {0.5f, 0}), {0, -drop});
    if (heroBar) KeepLabelAboveHand(target);
  } else {
    PlaceLabel(WorldPointOf(*target, {0.5f, 1}), {0, kGapAboveElement});
    LiftLabelOverWords(target);
  }
}

// Below the hero's bar the label has the room down to the hand. Words that take many lines at the label's width, as
// in Lao or Burmese, would reach over its cards: they take the screen's width then, in fewer lines.
void Tutorial::KeepLabelAboveHand(Ref<Node> target) {
  const Ref<Node> label = tutorial_highlightTmp->node;
  const RunState& run = *game.run;
  float handTop = std::numeric_limits<float>::lowest();
  // What is drawn of a card, as the mark that stands over its top edge, as well as its frame.
  for (int i = 0; i < run.card_inHand.Count(); ++i) {
    const CardItemUI* view = CardViewAt(i);
    if (!view) continue;
    handTop = std::max(handTop, WorldRectOf(*view->transform).Max().y);
    for (const Ref<Image>& face : view->transform->AllInTree<Image>(Search::ActiveOnly)) {
      if (face->IsEnabled() && face->sprite && face->color.a > 0)
        handTop = std::max(handTop, WorldRectOf(*face->node).Max().y);
    }
  }
  const Rect screen = WorldRectOf(*game.roots->uiRoot);
  const float unit = screen.size.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  const auto bottom = [&] {
    const Rect words = tutorial_highlightTmp->ShownRect();
    return label->TransformPoint({0, words.min.y - kLabelMargin.y - kLabelRoom, 0}).y;
  };
  if (bottom() >= handTop) return;
  const float widest = screen.size.x / unit - 2 * (kLabelMargin.x + kLabelEdgeRoom);
  label->sizeDelta.x =
      std::max(label->sizeDelta.x, std::min(tutorial_highlightTmp->PreferredWidth() + kLabelRoom, widest));
  label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
  const float drop = std::max(kGapBelowElement, label->sizeDelta.y + kGapAboveCard);
  PlaceLabel(WorldPointOf(*target, {0.5f, 0}), {0, -drop});
}

// A label over an element may land on the words or the controls near it, as over the button above a lesson's button,
// or over a hero's level and stars above a panel's box. It then stands below the element, or beside it where the
// screen has room, so that it still points at it; with no clear place next to the element it stays next to it all the
// same, its plate hiding the least it can of what is dimmed there, rather than standing by something else.
void Tutorial::LiftLabelOverWords(Ref<Node> target) {
  const Ref<Node> label = tutorial_highlightTmp->node;
  // The panel that the element is part of, whose words the label could hide.
  Ref<Node> panel = target;
  while (panel->Parent() && panel->Parent() != game.roots->uiRoot && panel->Parent()->name != "popPanelRoot")
    panel = panel->Parent();
  const List<Ref<Text>> words = panel->AllInTree<Text>(Search::ActiveOnly).Where([&](const Ref<Text>& text) {
    return text->IsEnabled() && !text->text.empty() && text->color.a > 0 && !IsWithin(*text->node, *target) &&
           text->node != target;
  });
  // A row of icons, such as a hero's stars, says as much as words, and the label keeps off it too.
  const List<Ref<LayoutGroup>> rows = panel->AllInTree<LayoutGroup>(Search::ActiveOnly).Where([&](const auto& row) {
    const Node& node = *row->node;
    return node.Children().Any([](const Ref<Node>& child) {
      const Ref<Image> icon = child->TryGet<Image>();
      return child->IsActiveSelf() && icon && icon->IsEnabled() && icon->sprite;
    }) && node.AllInTree<Text>(Search::ActiveOnly).Empty() &&
           !IsWithin(node, *target) && row->node != target;
  });
  // And a button, such as one that shows only an icon.
  const List<Ref<Button>> buttons = panel->AllInTree<Button>(Search::ActiveOnly).Where([&](const Ref<Button>& button) {
    const Node& node = *button->node;
    return button->IsEnabled() && !IsWithin(node, *target) && &node != target.Get() && !IsWithin(*target, node) &&
           node.Size().y < panel->Size().y / 2;
  });
  const Rect screen = WorldRectOf(*game.roots->uiRoot);
  const Rect element = WorldRectOf(*target);
  const float unit = screen.size.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  List<Rect> near;
  // A text's words count where its lines are drawn, which may reach past its box or leave much of it empty, as a
  // button's name does on its face: the face is the button's.
  for (const Ref<Text>& text : words) {
    const Rect shown = text->ShownRect();
    const Vec3 a = text->node->TransformPoint({shown.min, 0}), b = text->node->TransformPoint({shown.Max(), 0});
    near.Add(Rect{Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), glm::abs(Vec2(b - a))});
  }
  for (const Ref<LayoutGroup>& row : rows) near.Add(WorldRectOf(*row->node));
  for (const Ref<Button>& button : buttons) near.Add(WorldRectOf(*button->node));
  // Its words, which may be narrower than their box, with the plate behind them and a little room around that.
  const auto shown = [&] {
    const Rect local = tutorial_highlightTmp->ShownRect();
    const Vec2 room = kLabelMargin + kLabelRoom;
    const Vec3 a = label->TransformPoint({local.min - room, 0}), b = label->TransformPoint({local.Max() + room, 0});
    return Rect{Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), glm::abs(Vec2(b - a))};
  };
  const auto clear = [&] {
    const Rect placed = shown();
    const bool inside = placed.min.x >= screen.min.x && placed.Max().x <= screen.Max().x &&
                        placed.min.y >= screen.min.y && placed.Max().y <= screen.Max().y;
    return inside && !Overlap(placed, element) && !near.Any([&](const Rect& rect) { return Overlap(placed, rect); });
  };
  if (clear()) return;
  const Vec3 first = label->Position();
  const Vec2 firstSize = label->sizeDelta;
  // Where no side of the element is clear at the label's width, as where a panel's grid reaches down to the bar of
  // buttons that it points at, the label tries one line as wide as the screen allows, and slides along the element's
  // sides and away from them, no further from it than about its own height: across the screen it would seem to speak
  // of something else. It stands in the clear place nearest to the element; where none is, in the place that hides the
  // least of what is near it, which the veil dims, and never over the element, which the veil's hole keeps lit.
  List<float> widths = {firstSize.x};
  const float widest = screen.size.x / unit - 2 * (kLabelMargin.x + kLabelEdgeRoom);
  const float oneLine = std::min(tutorial_highlightTmp->PreferredWidth() + kLabelRoom, widest);
  if (oneLine > firstSize.x) widths.Add(oneLine);
  constexpr float kStep = 0.25f;
  // And the narrowest that keeps them to two lines, to fit between the words and the buttons beside the element
  // ("Choose them here." between the hero's level and the button that changes him).
  label->sizeDelta.x = firstSize.x;
  const float firstLines = tutorial_highlightTmp->PreferredHeight();
  label->sizeDelta.x = 0;
  const float lineHeight = tutorial_highlightTmp->PreferredHeight();
  if (firstLines < 2.5f * lineHeight) {
    float twoLines = firstSize.x;
    for (float width = firstSize.x - kStep; width >= kNarrowestLabel; width -= kStep) {
      label->sizeDelta.x = width;
      if (tutorial_highlightTmp->PreferredHeight() > 2.5f * lineHeight ||
          tutorial_highlightTmp->ShownRect().size.x > width + 1e-3f)
        break;
      twoLines = width;
    }
    if (twoLines < firstSize.x) widths.Add(twoLines);
  }
  label->sizeDelta = firstSize;
  /// In units: the least reach, where the label is a single short line, and what it may stand further than its height.
  constexpr float kLeastReach = 1.2f, kReachSlack = 0.5f;
  struct Place {
    float width;
    Vec3 anchor;
    Vec2 offset;
    /// How far it slides along the element's side: a little further off, straight above, below or beside it, reads
    /// better than a corner over the control next to it.
    float slide = 0;
  };
  constexpr float kSlideCost = 0.1f;
  std::optional<Place> best;
  // What the best place hides, in square units, and how far it stands.
  float bestHidden = std::numeric_limits<float>::max();
  float bestGap = std::numeric_limits<float>::max();
  bool bestHidesWords = false;
  const auto gapTo = [&](const Rect& placed) {
    const Vec2 gap = glm::max(glm::max(element.min - placed.Max(), placed.min - element.Max()), Vec2(0));
    return std::max(gap.x, gap.y) / unit;
  };
  // Hidden words weigh far more than the edge of a row of icons or of a button: they are read, and the label keeps
  // off them wherever some place next to the element does.
  constexpr float kWordsWeight = 50;
  const auto hiddenBy = [&](const Rect& placed, bool wordsOnly = false) {
    float hidden = 0;
    for (int i = 0; i < near.Count(); ++i) {
      const Vec2 size = glm::min(placed.Max(), near[i].Max()) - glm::max(placed.min, near[i].min);
      const float weight = i < words.Count() ? kWordsWeight : wordsOnly ? 0 : 1;
      if (size.x > 0 && size.y > 0) hidden += weight * size.x * size.y / (unit * unit);
    }
    return hidden;
  };
  const auto tryPlace = [&](const Place& place) {
    label->sizeDelta.x = place.width;
    label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
    PlaceLabel(place.anchor, place.offset);
    const Rect placed = shown();
    const bool inside = placed.min.x >= screen.min.x && placed.Max().x <= screen.Max().x &&
                        placed.min.y >= screen.min.y && placed.Max().y <= screen.Max().y;
    const float gapOnly = gapTo(placed);
    // Measured by the plate itself, without the room kept around it.
    const float plateGap = gapOnly > 0 ? gapOnly + kLabelRoom : 0.f;
    if (!inside || Overlap(placed, element) ||
        plateGap > std::max(kLeastReach, placed.size.y / unit - 2 * kLabelRoom) + kReachSlack)
      return;
    const float hidden = hiddenBy(placed);
    const float gap = gapOnly + kSlideCost * place.slide;
    if (hidden < bestHidden - 1e-3f || (hidden < bestHidden + 1e-3f && gap < bestGap - 1e-3f)) {
      bestHidden = hidden;
      bestGap = gap;
      bestHidesWords = hiddenBy(placed, true) > 0;
      best = place;
    }
  };
  const float across = screen.size.x / unit;
  const float farthest = screen.size.y / unit;
  // Every place `away` from the element's sides, at each width; whether any of them is within the label's reach.
  const auto tryAway = [&](float away) {
    bool inReach = false;
    for (const float width : widths) {
      label->sizeDelta.x = width;
      const float height = tutorial_highlightTmp->PreferredHeight();
      const Vec2 size = tutorial_highlightTmp->ShownRect().size + 2.f * kLabelMargin;
      if (away > std::max(kLeastReach, size.y + 2 * kLabelRoom) + kReachSlack) continue;
      inReach = true;
      for (float slide = 0; slide <= across; slide += 2 * kStep) {
        for (const float side : {-1.f, 1.f}) {
          if (slide == 0 && side > 0) continue;
          tryPlace({width, WorldPointOf(*target, {0.5f, 1}), {side * slide, away}, slide});
          tryPlace({width, WorldPointOf(*target, {0.5f, 0}), {side * slide, -(away + height)}, slide});
        }
      }
      // Beside it, level with it or a little above or below.
      for (const float side : {-1.f, 1.f}) {
        for (const float rise : {0.f, kStep, -kStep, 2 * kStep, -2 * kStep}) {
          tryPlace({width,
                    WorldPointOf(*target, {side < 0 ? 0.f : 1.f, 0.5f}),
                    {side * (size.x / 2 + away), rise - height / 2}});
        }
      }
    }
    return inReach;
  };
  for (float away = kGapBelowLabel; away <= farthest && !(best && bestHidden <= 0); away += kStep) {
    if (!tryAway(away)) break;
  }
  // Where every place at that gap hides words, the label may stand closer, its plate's room still clear of the
  // element, in a narrow strip between the element and the words beyond it: a long line under a panel's last row that
  // fits over the Go button's face but not its name ("Забороніть одну тут." at 540x1080). Only a place there that hides
  // no words: where every place hides some, the one at the usual gap reads better.
  if (best && bestHidesWords) {
    const auto loose = std::tuple(best, bestHidden, bestGap, bestHidesWords);
    for (float away = 0; away < kGapBelowLabel - 1e-3f; away += kTightStep) tryAway(away);
    if (bestHidesWords) std::tie(best, bestHidden, bestGap, bestHidesWords) = loose;
  }
  if (best) {
    label->sizeDelta.x = best->width;
    label->sizeDelta.y = tutorial_highlightTmp->PreferredHeight();
    PlaceLabel(best->anchor, best->offset);
    return;
  }
  label->sizeDelta = firstSize;
  PlaceLabel(first, {0, 0});
}

}  // namespace quennet
