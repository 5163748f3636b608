// Pop-ups, navigation, the screen fit, web links, the camera, script commands and the diagnostics.
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/resources/game_build_so.h"
#include "game/battle/anchor_button.h"
#include "game/battle/hand.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/core/diagnostics.h"
#include "game/core/in_town.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/core/ui_helpers.h"
#include "game/data/local_string.h"
#include "game/data/local_tmp.h"
#include "game/data/localization.h"
#include "game/data/localization_type.h"
#include "game/data/static_config.h"
#include "game/events/event_flow.h"
#include "game/map/map_flow.h"
#include "game/online/account/user_mgr.h"
#include "game/runes/rune_bar.h"
#include "game/shell/config_window.h"
#include "game/shell/widgets/layout_widgets.h"
#include "playtest/start.h"

namespace quennet {
namespace {

using testing::ElementsAre;

using InterfaceTest = InTown;

// Drives the running game and checks what a player would see and could tap: pop-ups, panels,
// music, the fit to the window, effects and typeset texts. The fixture's tests start in the town,
// change something through Game(), Screen or RunCommand, let the driver step or wait, and then
// read the nodes. Animations and refits need that time, so the waits are part of what is checked.
// The plain tests build their own Driver when they need special options, or use none. Loops over
// cases share one game, so each round has to leave it fit for the next.
TEST_F(InterfaceTest, APopUpClosesAsItsFlagsSay) {
  struct Case {
    bool isBlock, closeOnConfirm, closeOnCancel;
    /// Whether confirm, cancel and the backdrop close it.
    std::array<bool, 3> closes;
  };
  // A pop-up that doesn't block is closed by its backdrop, and by a button only if that button's
  // flag is set. One that blocks ignores the backdrop; with neither flag set both its buttons
  // close it, as nothing else on it would.
  const Case cases[] = {{false, false, false, {false, false, true}},
                        {false, true, false, {true, false, true}},
                        {true, false, false, {true, true, false}},
                        {true, false, true, {false, true, false}}};
  // The node named "cancel" is the button that confirms, and "confirm" the one that cancels, so
  // this order does match that of `closes`: in the second case closeOnConfirm makes the first
  // entry true.
  const std::array controls = {"detail/confirm_cancel/cancel", "detail/confirm_cancel/confirm", "BlackImg"};
  for (const Case& c : cases) {
    for (size_t i = 0; i < controls.size(); ++i) {
      std::array<int, 3> calls{};
      const Ref<Node> popup = Game().popups->CallHintPopwindow({.confirmCallback = [&] { ++calls[0]; },
                                                                .cancelCallback = [&] { ++calls[1]; },
                                                                .isBlock = c.isBlock,
                                                                .closeOnConfirm = c.closeOnConfirm,
                                                                .closeOnCancel = c.closeOnCancel});
      driver.Wait(0.2f);
      popup->Get<Button>(controls[i])->Press();
      // The second press tells the two outcomes apart. A pop-up that closed at the first press
      // must not answer again, so one call is counted; one that stays open answers both, so two
      // are. The backdrop calls nothing either way.
      popup->Get<Button>(controls[i])->Press();
      driver.Wait(0.3f);
      // The pointer difference is the row of the case in the table, which names it when the check
      // fails.
      EXPECT_EQ(!popup->IsActiveSelf(), c.closes[i]) << &c - cases << controls[i];
      EXPECT_EQ(calls[0] + calls[1], i == 2 ? 0 : c.closes[i] ? 1 : 2);
      // Those that stayed open are put away here, or they would lie over the next round's pop-up.
      popup->SetActive(false);
    }
  }
}

TEST_F(InterfaceTest, MessagesToldTogetherComeUpOneAtATimeInTheirOrder) {
  // Gathers the texts of the messages on show, in the order of the layer's children. Other
  // children of the layer have no "detail/statement" and are passed over, as are pop-ups that have
  // been switched off.
  const auto open = [] {
    List<std::string> texts;
    for (const Ref<Node>& popup : Game().roots->PopoutWindowLayer->Children()) {
      if (popup->IsActiveSelf() && popup->TryFind("detail/statement")) {
        texts.Add(popup->Get<Text>("detail/statement/Text")->text);
      }
    }
    return texts;
  };
  int closed = 0;
  Game().popups->Tell("The saves", [&] { ++closed; });
  Game().popups->Tell("The account");
  Game().popups->Tell("The server");
  driver.Wait(0.3f);
  EXPECT_THAT(open(), ElementsAre("The saves"));
  const Ref<Node> told = Game().roots->PopoutWindowLayer->Children().Last();
  EXPECT_EQ(told->Get<Text>("detail/confirm_cancel/cancel/Text")->text, "OK") << "a message asks nothing to confirm";
  ConfirmPopup(driver);
  // Only the first message was given a callback, and it runs once that message is confirmed.
  EXPECT_EQ(closed, 1);
  EXPECT_THAT(open(), ElementsAre("The account"));
  // Put away without a tap, as a change of screen may do: the next still comes.
  Game().roots->PopoutWindowLayer->Children().Last()->SetActive(false);
  driver.Wait(0.1f);
  EXPECT_THAT(open(), ElementsAre("The server"));
  ConfirmPopup(driver);
  EXPECT_THAT(open(), ElementsAre());
}

TEST_F(InterfaceTest, ATapBesideAHintGoesOnToWhatItCoversButNotBesideAQuestion) {
  const Ref<Node> question = Game().popups->CallHintPopwindow({.descBefore = "Sure?", .confirmCallback = [] {}});
  driver.Wait(0.2f);
  EXPECT_FALSE(driver.CanTap("btn_longQuest"));
  question->SetActive(false);

  // The two calls differ in the confirmCallback alone: with one the pop-up asks a question and
  // holds back taps beside it, without one it is a hint.
  const Ref<Node> hint = Game().popups->CallHintPopwindow({.descBefore = "A diamond."});
  driver.Wait(0.2f);
  driver.Tap("btn_longQuest");
  driver.Wait(0.5f);
  EXPECT_FALSE(hint->IsActiveSelf());
  EXPECT_TRUE(driver.TryFind("UniversalTaskPanel")->IsActiveInHierarchy()) << "the tap went on to the button";
}

// Green confirms and red leaves: a question whose confirming answer leaves the run turns the colours round, and the
// pop-up that next asks a plain question from the same pool has them the usual way again.
TEST_F(InterfaceTest, AnAnswerThatLeavesIsRedAndTheOtherGreen) {
  // The confirming button's picture comes first in the pair, although its node is the one named
  // "cancel".
  const auto faces = [](const Ref<Node>& popup) {
    return std::pair{popup->Get<Image>("detail/confirm_cancel/cancel")->sprite->path,
                     popup->Get<Image>("detail/confirm_cancel/confirm")->sprite->path};
  };
  for (const bool leaves : {true, false}) {
    const Ref<Node> popup = Game().popups->CallHintPopwindow(
        {.descBefore = "Sure?", .confirmCallback = [] {}, .cancelCallback = [] {}, .confirmLeaves = leaves});
    driver.Wait(0.2f);
    const auto [confirming, cancelling] = faces(popup);
    EXPECT_EQ(confirming, leaves ? "UI/button_red" : "UI/button_green");
    EXPECT_EQ(cancelling, leaves ? "UI/button_green" : "UI/button_red");
    popup->SetActive(false);
  }
}

TEST_F(InterfaceTest, EachToastClosesItself) {
  Game().popups->OpenTempPopHint(true, "older", TempPopHint::red);
  Game().popups->OpenTempPopHint(true, "newer", TempPopHint::purple);
  // The toasts are closed in the opposite order to their opening, so a button that closed
  // whichever toast came first would be noticed.
  driver.Tap("TempHint/purple/btn");
  driver.Tap("TempHint/red/btn");
  driver.Wait(0.4f);
  EXPECT_FALSE(driver.TryFind("TempHint"));
}

TEST_F(InterfaceTest, ANewMapTrackFadesOutTheOldOneEvenWhileAFightPausesIt) {
  Sound& sound = *Game().sound;
  for (const bool paused : {false, true}) {
    sound.Bgm_Play("event:/bgm/town", BgmType::MapBgm);
    // A handle of its own, since mapBgmPlaying names the new track as soon as one starts.
    const SoundInstance old = sound.mapBgmPlaying;
    if (paused) sound.Bgm_Play("event:/bgm/battle/bgm_battle_normal", BgmType::Others);
    // Music of another type silences the map's track but leaves it in place, so the second round
    // starts its fade from a pause.
    EXPECT_EQ(old.IsSounding(), !paused);

    sound.Bgm_Play("event:/bgm/map/forest", BgmType::MapBgm);
    driver.Wait(0.2f);
    // At 0.2 s the old and the new track sound together, also when the old one was paused before:
    // it has to run again to fade. At 0.7 s it must be gone.
    EXPECT_TRUE(old.IsSounding()) << "paused: " << paused;
    EXPECT_TRUE(sound.mapBgmPlaying.IsSounding());
    driver.Wait(0.5f);
    EXPECT_FALSE(old.IsSounding()) << "paused: " << paused;
  }
}

TEST_F(InterfaceTest, ASceneSwitchActsOnceAtItsMiddle) {
  int calls = 0;
  // The switch takes one second and calls back at 0.5 s. The checks stand at 0.45 s and 0.6 s, on
  // either side of it, and the last at 1.3 s, when the cover is gone.
  Game().popups->MakeSceneSwitch(1, [&] { ++calls; });
  driver.Wait(0.45f);
  EXPECT_EQ(calls, 0);
  driver.Wait(0.15f);
  EXPECT_EQ(calls, 1);
  // While the cover is up nothing beneath it can be tapped.
  EXPECT_TRUE(driver.Controls().Empty());
  driver.Wait(0.7f);
  EXPECT_FALSE(driver.TryFind("sceneSwitch"));
}

TEST_F(InterfaceTest, APanelThatIsOpenedWhileItFadesOutStays) {
  const Ref<Node> panel = Game().roots->mainTownCtn;
  FadeOut(panel);
  driver.Wait(0.1f);
  // Begun 0.1 s into the fade-out. If that fade still ran to its end, it would take the panel away
  // again and the button could not be tapped.
  FadeIn(panel);
  driver.Wait(0.5f);
  EXPECT_TRUE(driver.CanTap("btn_longQuest"));
}

TEST_F(InterfaceTest, TheTownBarCountsDiamondsHeroTicketsRuneDustAndSouls) {
  // Four different amounts, so that a counter showing another item's number is noticed. Items 4,
  // 5, 2 and 11 belong to resDiamond, resL, resDust and resR, in that order.
  Game().playerData->SetItemNum("4", 7);
  Game().playerData->SetItemNum("5", 3);
  Game().playerData->SetItemNum("2", 12);
  Game().playerData->SetItemNum("11", 40);
  driver.Step();
  const Ref<Node> purse = Game().roots->mainTownCtn->Find("upBar/ctn_up/mid/resBar");
  EXPECT_EQ(purse->Get<Text>("resDiamond/tmp")->text, "7");
  EXPECT_EQ(purse->Get<Text>("resL/tmp")->text, "3");
  EXPECT_EQ(purse->Get<Text>("resDust/tmp")->text, "12");
  EXPECT_EQ(purse->Get<Text>("resR/tmp")->text, "40");

  // A tap on a counter says what it is for: hero tickets call heroes at the tent.
  driver.Tap(purse->Find("resL"));
  driver.WaitUntil("the ticket's note", [] { return Contains(PopupText(), Tr("item_5_desc")); });
}

TEST_F(InterfaceTest, ClosingAPanelBringsBackTheOneBeneath) {
  using enum UIType;
  Navigation& navigation = *Game().navigation;
  navigation.PopUI();
  // The second RuneBag does not stand in the stack twice: RuneGacha and Collection, opened over
  // the first one, are dropped, and DailyTask then comes on top. Five pushes leave two entries.
  for (const UIType ui : {RuneBag, RuneGacha, Collection, RuneBag, DailyTask}) navigation.PushUI(ui);
  EXPECT_THAT(navigation.uiStack.Items(), ElementsAre(RuneBag, DailyTask));
  navigation.PopUI();
  EXPECT_THAT(navigation.uiStack.Items(), ElementsAre(RuneBag));
  // Popping must also show the panel beneath again, not merely shorten the stack.
  EXPECT_TRUE(Game().RuneBagCtn->root_runeBag->IsActiveInHierarchy());
}

TEST_F(InterfaceTest, ThePlaytestSeesOnlyTextsThatNoPanelCovers) {
  // The quotes are part of what is searched for, so "Tasks" has to be a whole text and not a piece
  // of a longer one.
  const auto shows = [&](std::string_view text) { return Contains(driver.Texts(), fmt::format("\"{}\"", text)); };
  EXPECT_TRUE(shows("Tasks"));
  const Ref<Node> popup = Game().popups->CallHintPopwindow({.descBefore = "A question", .confirmCallback = [] {}});
  driver.Wait(0.5f);
  EXPECT_TRUE(shows("A question"));
  EXPECT_FALSE(shows("Tasks"));
  popup->SetActive(false);
  driver.Wait(0.5f);
  EXPECT_TRUE(shows("Tasks"));
}

TEST(ProblemWatchTest, KeepsWhatALenientDriverPassesOverAndNothingThatWasExpected) {
  // Made before the driver and read after it is gone, so that whatever the driver reports until
  // its end is still seen.
  const ProblemWatch watch;
  {
    Driver driver({.lenient = true});
    // An error logged inside CollectErrors counts as expected, and the watch does not keep it. The
    // same kind of error outside is kept, even though a lenient driver lets it pass.
    driver.CollectErrors([] { Log::Error("an expected error"); });
    EXPECT_EQ(watch.First(), std::nullopt);
    Log::Error("an error passed over");
    driver.Step();
  }
  EXPECT_EQ(watch.First(), "an error passed over");
}

TEST(ScreenMetricsTest, CountsInWholePixelsPerUnit) {
  // The screen is 23 units high, and 1920 / 23 = 83.5 is cut to 83 whole pixels a unit. That gives
  // a width of 1080 / 83 = 13.012 units, a scale of 13.012 / 12.5 = 1.041, and 100 / 83 units for
  // the 100 pixels outside the safe height.
  const ScreenMetrics phone(1080, 1920, 1820);
  EXPECT_NEAR(phone.uiWidth, 13.012, 0.001);
  EXPECT_NEAR(phone.screenScale, 1.041, 0.001);
  EXPECT_FLOAT_EQ(phone.safeUnits, 100 / 83.f);
  EXPECT_EQ(phone.barScale, 0.75f);
  // On a wide screen the scale stops at 1.25: 1080 / 23 is cut to 46 pixels a unit, and 1920 / 46
  // / 12.5 would be 3.3.
  EXPECT_EQ(ScreenMetrics(1920, 1080, 1080).screenScale, 1.25f);
  // A unit is never less than one pixel. 20 / 23 would be cut to 0, and the width could not be
  // worked out; with 1 it is 10.
  EXPECT_EQ(ScreenMetrics(10, 20, 20).uiWidth, 10);
}

TEST_F(InterfaceTest, ResizingBackAndForthDoesNotMoveTheBars) {
  const Ref<Node> talismans = Game().runeBar->root_talisman;
  const Vec2 designed = talismans->anchoredPosition;
  Screen::Get().width -= 50;
  driver.Step();
  // Makes sure that the narrower window did move the bar, without which the check after the return
  // would prove nothing.
  EXPECT_NE(talismans->anchoredPosition, designed);
  Screen::Get().width += 50;
  driver.Step();
  // Compared exactly: each refit has to start from the designed place, as one that started from
  // the last place could drift a little with every change.
  EXPECT_EQ(talismans->anchoredPosition, designed);
}

TEST_F(InterfaceTest, AFightButtonThatWaitsOffTheScreenStaysOffItInAWiderWindow) {
  const Ref<Node> change = Game().roots->battleCtn->Find("midBar/btn_changeCard");
  const Ref<Node> play = Game().roots->battleCtn->Find("midBar/btn_playCard");
  SetAnchorBtnShow(change, false);
  SetAnchorBtnShow(play, true);
  Screen::Get().width += 200;
  driver.Step();
  // The wider window must have enlarged the button, or the next check could not tell its scaled
  // width from its plain one.
  ASSERT_GT(change->localScale.x, 1);
  // Its pivot is on its outer edge, so the whole button lies beyond the screen's side by exactly its scaled width,
  // wherever on the screen it is anchored when shown.
  const float fromSide = change->anchorMin.x * change->Parent()->Size().x + change->anchoredPosition.x;
  // For example, a button 2 units wide at a scale of 1.2 has to wait at -2.4. At -2 it would still
  // show 0.4 units at the side.
  EXPECT_FLOAT_EQ(fromSide, -change->localScale.x * change->Size().x);
  EXPECT_EQ(play->anchoredPosition.x, 0);
  // The draw pile waits beyond the right side of the column beside the hand between deals, and the column, narrower
  // than the window here, hides it there.
  const Ref<Node> pile = Game().hand->drawCardDeck_card;
  const Ref<Node> column = pile->Parent();
  // Without a mask on the column the pile would be seen beside it, since the window goes on beyond
  // the column's edge.
  ASSERT_TRUE(column->TryGet<Mask>());
  EXPECT_LT(column->Size().x, column->Parent()->Size().x - 0.1f);
  const float pileWidth = column->Size().x;
  // The pile's pivot is on its right edge, so its left edge is found by taking off its whole
  // width. That edge must touch the column's right side from outside.
  EXPECT_FLOAT_EQ(pile->anchorMin.x * pileWidth + pile->anchoredPosition.x - pile->Size().x, pileWidth);
}

TEST_F(InterfaceTest, TheMapsBackdropReachesTheEdgesOfAnyWindow) {
  const Ref<SpriteRenderer> backdrop = Game().map->stage_map_bg->Get<SpriteRenderer>();
  const Camera& camera = *Game().roots->stageCam;
  // Windows much wider than high as well as a narrow one, so that both the width and the height
  // get to be the side that is harder to cover.
  for (const auto& [width, height] : {std::pair{2400, 900}, {3000, 700}, {450, 1000}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Step();
    const Node& node = *backdrop->node;
    const Rect drawn{-backdrop->size / 2.f, backdrop->size};
    // Two opposite corners of the picture, taken through the node's transform and the camera into
    // pixels. The checks use the smaller and the larger of each coordinate, so they don't depend
    // on which corner ends up lower or further left.
    const Vec3 low = camera.WorldToScreenPoint(node.TransformPoint({drawn.min, 0}));
    const Vec3 high = camera.WorldToScreenPoint(node.TransformPoint({drawn.Max(), 0}));
    EXPECT_LE(std::min(low.x, high.x), 0) << width << "x" << height;
    EXPECT_GE(std::max(low.x, high.x), static_cast<float>(width)) << width << "x" << height;
    EXPECT_LE(std::min(low.y, high.y), 0) << width << "x" << height;
    EXPECT_GE(std::max(low.y, high.y), static_cast<float>(height)) << width << "x" << height;
  }
}

TEST_F(InterfaceTest, AChangeOfHeightAloneRefitsEvenATinyWindow) {
  const Ref<Node> backdrop = Node::Create("backdrop", Game().roots->uiRoot);
  backdrop->sizeDelta = {1, 1};
  // With a picture of one unit by one, the scale that the fit chooses is also the size that is
  // covered, and can be compared directly below.
  backdrop->Add<SizeFitImg>()->imgSize = {1, 1};
  // A window narrower than the narrowest phone, as the first, keeps that phone's width and grows higher.
  for (const int height : {1380, 460, 20}) {
    Screen::Get().height = height;
    driver.Step();
    const float aspect = static_cast<float>(driver.options.width) / static_cast<float>(height);
    // The height is 23 units until the window is narrower than 0.45 of its height. At an aspect of
    // 0.3 it grows to 23 * 1.5 = 34.5 units, and the width stays at 0.45 * 23 = 10.35.
    const float high = 23.f * std::max(1.f, 0.45f / aspect), width = aspect * high;
    EXPECT_FLOAT_EQ(Game().roots->uiRoot->Size().x, width);
    EXPECT_FLOAT_EQ(Game().roots->uiRoot->Size().y, high);
    EXPECT_FLOAT_EQ(Game().screenFit->ScreenScale(), std::min(width / 12.5f, 1.25f));
    // The longer side decides, so that a square picture covers the root in both directions.
    EXPECT_FLOAT_EQ(backdrop->localScale.x, std::max(width, high)) << height;
  }
}

TEST(WebLinksTest, OnlyThoseWithAnAddressAreShown) {
  constexpr const char* kGroup = "https://example.org/group";
  // The address has to be set before the launch, so that the game finds it when it builds its
  // links. It is the only one given here.
  Driver driver({.beforeLaunch = [&] { GameBuildSo::Instance()->groupLink = kGroup; }});
  StartInTown(driver);
  // Even with a new version announced, its button stays hidden while there is no address for it to
  // open.
  YorvuUserMgr::Instance()->_gameHasNewVersion = 1;
  const auto expectLinks = [&](const List<std::string>& shown, const List<std::string>& hidden) {
    for (const std::string& link : shown) {
      driver.Tap(link);
      // The address is taken out as it is read, so a link that opens nothing cannot pass on the
      // address left by the one before.
      EXPECT_EQ(std::exchange(driver.GetPlatform().openedUrl, ""), kGroup) << link;
    }
    for (const std::string& link : hidden) EXPECT_FALSE(driver.TryFind(link)) << link;
  };

  Game().navigation->OpenConfig(true, ConfigType::setting, false);
  expectLinks({"feedback", "Follow/Bar/group"}, {"user_privacy", "Follow/Bar/news", "btn_newVersion"});
  // The second group of links is looked for outside the settings panel, so the panel is left
  // first.
  driver.Tap("SettingPanel/Panel/exit");
  expectLinks({"post", "Follow/Bar/discord"}, {"content_setting/privacy", "Follow/Bar/x"});
}

// Calls a script's action directly, without a script file. The arguments go into the search for
// the command as well as into the call. No time passes here, so callers step or wait before they
// look at an effect that takes time.
void RunCommand(const std::string& name, List<float> numbers = {}) {
  const CutArguments arguments{std::move(numbers)};
  CutSceneMgr::Instance()->commands.Find(name, CutCommandTable::Kind::Action, arguments)(arguments);
}

/// The highest point of a bone's picture that the screen and its masks let show, in the space of `space`, which fills
/// the screen.
float VisibleTop(const Skeleton& skeleton, const PlacedBone& bone, const Node& space) {
  const Rect art = bone.sprite->bounds;
  // lowest() and not min(), which for a float is the smallest positive number and would hide a top
  // below zero.
  float top = std::numeric_limits<float>::lowest();
  // A bone can be turned, so any of the four corners may be the highest; all are compared after
  // the bone's transform.
  for (const Vec2& corner : {art.min, art.Max(), Vec2(art.min.x, art.Max().y), Vec2(art.Max().x, art.min.y)}) {
    const Vec3 local = bone.transform * Vec3(corner, 1);
    top = std::max(top, space.InverseTransformPoint(skeleton.node->TransformPoint({local.x, local.y, 0})).y);
  }
  // Each mask above the skeleton can only lower the visible top, so the lowest of their upper
  // edges counts, and finally that of the screen.
  for (Ref<Node> above = skeleton.node->Parent(); above; above = above->Parent()) {
    if (above->TryGet<Mask>()) top = std::min(top, above->BoundsIn(space).Max().y);
  }
  return std::min(top, space.LocalRect().Max().y);
}

// The god who comes to the rune tree comes down in a beam of light from the sky, which the town's bar stands for: the
// beam reaches the bar's foot and goes no further, where it crossed the player's level for two seconds.
TEST_F(InterfaceTest, TheGodsLightComesDownBehindTheTownsBar) {
  const Ref<Node> pool = Game().roots->vfx_pool;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    std::tie(Screen::Get().width, Screen::Get().height) = std::pair{width, height};
    driver.Wait(0.5f);
    SCOPED_TRACE(Format("{0}x{1}", width, height));
    RunCommand("godCome");
    driver.Step(1);
    // The light is known by its bone named "beam", as the pool holds other effects too. The last
    // such rig in the tree is taken.
    const Ref<Skeleton> light = pool->AllInTree<Skeleton>()
                                    .Where([](const Ref<Skeleton>& rig) { return rig->Bone("beam").has_value(); })
                                    .Last();
    const float barFoot = Game().roots->mainTownCtn->Find("upBar")->BoundsIn(*pool).min.y;
    float highest = std::numeric_limits<float>::lowest();
    // Follows the light through its whole animation, because the beam's highest point may come in
    // any frame. If no light was found, `highest` stays at the lowest float and the check after
    // the loop fails.
    while (light && !light->Current()->IsComplete()) {
      const PlacedBone beam = *light->Bone("beam");
      // A beam that is fully transparent is not seen and does not count.
      if (beam.color.a > 0) highest = std::max(highest, VisibleTop(*light, beam, *pool));
      driver.Step(1);
    }
    EXPECT_NEAR(highest, barFoot, 0.01f);
    // Lets this effect run out before the window changes, so that the next round finds its own
    // light.
    driver.Wait(5);
  }
}

TEST_F(InterfaceTest, TheCameraSettlesAtItsDistanceAfterAZoomAndAShake) {
  RunCommand("camZoomRel", {2, 0.2f});
  // Asked for while the first zoom has yet to run. Both must count, 2 + 2 = 4 units beyond the
  // default distance, and not just the later one.
  RunCommand("camZoomRel", {2, 0.2f});
  RunCommand("camShake", {1});
  driver.Step(5);
  const Ref<Node> camera = Game().roots->stageCam->node;
  // The shake moves the camera's node but not the place that StageCamPos gives, so the two differ
  // until it has died down.
  EXPECT_NE(camera->Position(), Game().camera->StageCamPos());
  driver.Wait(4);
  const StageCamera& stage = *Game().camera;
  EXPECT_NEAR(stage._mapCamDis, DefaultMapCamDis + 4, 0.01);
  const Vec3 hero = Game().roots->map_player->Position();
  EXPECT_NEAR(glm::distance(camera->Position(), stage.FramedCamPos(hero)), 0, 0.01);
  EXPECT_NEAR(glm::distance(camera->Position(), stage.FramedWithLand(hero)), stage.FramingDistance(), 0.01);
}

TEST_F(InterfaceTest, ScriptsRemoveGreyCardsAndLeaveNoEffectBehind) {
  RunState& run = *Game().run;
  const List<int> deck = run.card_all;
  // Cards of the element `length` are those that the command takes for grey. Two are added, so
  // that removing only the first would be noticed.
  for (int i = 0; i < 2; ++i) run.AddNewCard(CardElementType::length, CardWeaponType::方方);
  RunCommand("deleteAllGrayCardsFromDeck");
  EXPECT_EQ(run.card_all, deck);
  // The new cards must leave both lists, that of all cards and that of the deck, with the rest in
  // their old order.
  EXPECT_EQ(run.card_deck, deck);

  const int effects = Game().roots->vfx_pool->ChildCount();
  // The last effect is started twice, so two of its kind run at once and both have to be gone at
  // the end.
  for (const char* command : {"showGreenTrailTowardsHero", "featherVFX", "featherVFXLight", "featherVFXLight"}) {
    RunCommand(command);
  }
  driver.Wait(2.5f);
  EXPECT_EQ(Game().roots->vfx_pool->ChildCount(), effects);
}

TEST_F(InterfaceTest, ASceneDumpRestoresWhatWasShownAndSkipsWhatIsGone) {
  const Ref<Node> extra = Node::Create("an extra", Game().roots->uiRoot);
  // As the first child it comes before its siblings in the dump, so what follows it must still be
  // restored once it is gone.
  extra->SetAsFirstSibling();
  const std::string dump = PrintNowScene();
  DestroyNow(extra);
  // Taken while the town still shows but without the extra node: the dump holds one node more than
  // the scene can restore.
  const std::string expected = PrintNowScene();

  // Two changes in opposite directions, one node hidden and one shown, and restoring the dump has
  // to undo both.
  Game().roots->mainTownCtn->SetActive(false);
  Game().navigation->OpenLoading(true);
  ReproduceScene(dump);
  EXPECT_EQ(PrintNowScene(), expected);
}

TEST_F(InterfaceTest, TheDiagnosticsCountEveryRollAndNameOnlyMissingTexts) {
  int rolls = 0;
  for (const std::string& line : Split(Korund_test_roll_1000(), '\n')) {
    // The count is the last word of its line. Adding up all of them shows that no roll was left
    // out of the lists.
    if (!line.empty()) rolls += ParseInt(line.substr(line.rfind(' ')));
  }
  EXPECT_EQ(rolls, 3000);

  // One key without a text is planted, and exactly one report may follow: a second would mean that
  // a label with a text was reported too.
  Game().roots->uiRoot->FirstInTree<LocalTmp>()->key = "nowhere";
  List<std::string> reports;
  const LogHook hook([&](const LogEntry& entry) { reports.Add(entry.message); });
  Debug_CheckAllLocalTmpValuesInScene();
  EXPECT_THAT(reports.Items(), ElementsAre(testing::StartsWith("key [nowhere] with empty value")));
}

// A rune's live number keeps to the word before it in every script, also where each letter takes two or three bytes and
// the number is long: "(ตอนนี้ +120)" and "（当前+120）" stand whole after a word of their line, in a box as wide as the
// rune's, or a little narrower or wider.
TEST_F(InterfaceTest, ALiveNumberKeepsToItsWordsInEveryScript) {
  for (const LocalizationType language :
       {LocalizationType::th, LocalizationType::lo, LocalizationType::ru, LocalizationType::hi, LocalizationType::chs,
        LocalizationType::zhTW, LocalizationType::jpn, LocalizationType::eng}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    for (const int rune : {4, 12, 15}) {
      // The 5 and the 120 fill the description's places, so the number in the aside has three
      // digits and makes it long.
      const std::string text = KeepLastAsideWhole(Tr(fmt::format("rune_{}_desc", rune), 5, 120));
      for (float width = 6; width < 7.5f; width += 0.1f) {
        // The smallest size equals the size asked for, so the text cannot shrink to fit and has to
        // be broken at the box's width.
        const List<std::string> lines(
            Typesetter::Get().Set({.text = text, .fontSize = 0.48f, .minSize = 0.48f, .box = {width, 0}})->LineTexts());
        const std::string whole = Join(lines, "");
        const bool wide = whole.rfind("\uFF08") != std::string::npos;
        const size_t open = wide ? whole.rfind("\uFF08") : whole.rfind('(');
        ASSERT_NE(open, std::string::npos) << Number(language) << ": " << whole;
        // The end lies just after the closing bracket, which takes three bytes in UTF-8 when it is
        // full-width and one when it is not.
        const size_t close = wide ? whole.find("\uFF09", open) + 3 : whole.find(')', open) + 1;
        const std::string aside = whole.substr(open, close - open);
        const bool kept = lines.Any([&](const std::string& line) {
          // The aside must lie whole in one line, with more than blanks before it. In "x (+5)" the
          // first letter is at 0 and the aside at 2, which will do; in " (+5)" both are at 1, so
          // the aside has lost its word.
          const size_t at = line.find(aside);
          return at != std::string::npos && line.find_first_not_of(" \u00A0\u200B\u2060") < at;
        });
        EXPECT_TRUE(kept) << Number(language) << " rune " << rune << " at " << width << ": " << Join(lines, " | ");
      }
    }
  }
}

// A card's kind and a mark are names: in the smithy's word on an enchantment, at any width of its box, no line parts
// "Red Cube" or "Twin Star", in a spaced language or one without spaces.
TEST_F(InterfaceTest, ACardsKindAndAMarkStayOnOneLine) {
  // Gives a name as the typesetter puts it out with no box to break it, since KeepWhole may have
  // changed the characters that hold it together. The lines below come from the same typesetter,
  // so the two can be compared.
  const auto plain = [](const std::string& text) {
    return Join(List<std::string>(Typesetter::Get().Set({.text = text, .fontSize = 0.62f})->LineTexts()), "");
  };
  for (const LocalizationType language : {LocalizationType::eng, LocalizationType::de, LocalizationType::th,
                                          LocalizationType::my, LocalizationType::jpn}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    // Names are made whole before they go into the sentence, so the words around them can still be
    // parted.
    const std::string mark = KeepWhole(Tr("cardRune_4_title"));
    for (const CardElementType element : {CardElementType::红, CardElementType::紫, CardElementType::length}) {
      for (const CardWeaponType weapon : {CardWeaponType::方方, CardWeaponType::三角}) {
        const std::string kind = KeepWhole(StaticConfig::GetNameStr(element, weapon));
        const std::string text = Tr("cs_enchanted", kind, 2, mark);
        // Steps through many widths, so that the place where a line has to end falls at different
        // points of the names.
        for (float width = 6.5f; width < 9.2f; width += 0.1f) {
          const List<std::string> lines(Typesetter::Get()
                                            .Set({.text = text, .fontSize = 0.62f, .minSize = 0.62f, .box = {width, 0}})
                                            ->LineTexts());
          for (const std::string& name : {plain(kind), plain(mark)}) {
            EXPECT_TRUE(lines.Any([&](const std::string& line) { return line.find(name) != std::string::npos; }))
                << Number(language) << " at " << width << ": " << Join(lines, " | ");
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quennet
