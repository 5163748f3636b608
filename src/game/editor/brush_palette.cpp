/*
 * Fills the right panel and turns its clicks into brush settings. OnClickTag is the centre: a
 * negative tab lists themes and sprites from the map's catalogues, while a tile type's tab sets
 * the brush's type and lists its presets. Both lists share one item group, whose entries answer
 * presses through PaletteEntry. A change to the presets ends in OnClickTag again, which refills
 * the list. The editor's uiRoot, mapConfig and brush must exist before the palette is built.
 */
#include "game/editor/brush_palette.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/sprite.h"
#include "engine/services/application.h"
#include "game/core/ui_helpers.h"
#include "game/editor/brush.h"
#include "game/editor/editor_helpers.h"
#include "game/editor/map_edit.h"
#include "game/map/map_config.h"

namespace quennet {
namespace {

using Catalogue = Dictionary<int, const Sprite*>;

// Brings the pointer's buttons to one event. The callback reports only the primary one;
// RelayOtherButtons invokes the same event for the others.
class PaletteEntry : public Component, public PressHandler {
 public:
  void OnPointerDown(const PointerEvent&) override { onPress.Invoke(PointerButton::Primary); }

  Event<PointerButton> onPress;
};

/// The theme of "4_town_path" is "town".
Dictionary<std::string, List<int>> ThemesOf(const Catalogue& catalogue) {
  Dictionary<std::string, List<int>> themes;
  for (const auto& [id, sprite] : catalogue) {
    if (!sprite) continue;
    const List<std::string> parts = Split(sprite->name, '_');
    // A name without an underscore, such as "grass", has one part and so no theme; its sprite
    // appears only in the tab's full list.
    if (parts.HasIndex(1)) themes.GetOrAdd(parts[1]).Add(id);
  }
  return themes;
}

/// Fills a scrolling list, which starts again from its top.
void FillScroll(Ref<Node> view, int count, const std::function<void(Ref<Node>, int)>& fill) {
  view->Find("ctn")->anchoredPosition = {0, 0};
  FillList(view->Find("ctn"), count, fill);
}

}  // namespace

BrushPalette::BrushPalette(MapEdit& editor)
    : presets(Application::Get().dataFolder / "Editor/MapEdit/MapEdit.txt"),
      editor(editor),
      rightCtn(editor.uiRoot->Find("rightCtn")),
      theme2GroundSprList(ThemesOf(editor.mapConfig->Id2GroundSpr())),
      theme2IconSprList(ThemesOf(editor.mapConfig->Id2IconSpr())) {
  MakeTags();
  OnPress(rightCtn, "preview/btn_addPreset", [this, &brush = *editor.brush] {
    // Presets belong to tile types, so the button does nothing on the ground and icon tabs, whose
    // numbers are below 0.
    if (nowTag >= 0) AddTilePreset(brush.SelectingGroundId(), brush.SelectingIconId(), brush.SelectingMapType());
  });
  OnClickTag(kGroundTag, rightCtn->Find("ctn/tagGroup")->Child(0));
  if (!presets.unreadable.Empty())
    editor.WarningInfo("These presets cannot be read: " + Join(presets.unreadable, ", "));
}

void BrushPalette::MakeTags() {
  const auto setUp = [this](Ref<Node> tag, int type, const std::string& name, std::string_view gloss) {
    SetText(tag, "tmp", name);
    SetText(tag, "gloss", std::string(gloss));
    OnClick(tag, "", [this, tag, type] { OnClickTag(type, tag); });
  };
  const auto setUpType = [&](Ref<Node> tag, MapEventType type) {
    setUp(tag, Number(type), NameOf(type), GlossOf(type));
  };

  // As kGroundTag is -2, this makes Count + 2 entries: entry 0 is ground (-2), entry 1 is icon
  // (-1) and entry 2 is type 0.
  FillList(rightCtn->Find("ctn/tagGroup"), Number(MapEventType::Count) - kGroundTag, [&](Ref<Node> tag, int i) {
    const int type = kGroundTag + i;
    if (type == kGroundTag) return setUp(tag, type, "地板", "ground");
    if (type == kIconTag) return setUp(tag, type, "图标", "icon");
    setUpType(tag, static_cast<MapEventType>(type));
  });
  setUpType(rightCtn->Find("ctn/btn_start"), MapEventType::起点);
  setUpType(rightCtn->Find("ctn/btn_none"), MapEventType::无);
}

// Called without a tag, as after a change to the presets, it leaves the lit tab as it is.
void BrushPalette::OnClickTag(int type, Ref<Node> tag) {
  nowTag = type;
  if (tag) {
    List<Ref<Node>> tags = rightCtn->Find("ctn/tagGroup")->Children();
    tags.AddRange({rightCtn->Find("ctn/btn_start"), rightCtn->Find("ctn/btn_none")});
    for (const Ref<Node>& other : tags) Show(other, "mask", other != tag);
    PressBounce(tag);
  }

  Show(rightCtn, "themeGroup", type < 0);
  if (type >= 0) {
    editor.brush->SetType(static_cast<MapEventType>(type));
    return ShowPresets(static_cast<MapEventType>(type));
  }
  ShowThemes();
  const Catalogue& catalogue = type == kGroundTag ? editor.mapConfig->Id2GroundSpr() : editor.mapConfig->Id2IconSpr();
  ShowSprites(catalogue.Keys().Where([&](int id) { return catalogue[id] != nullptr; }));
}

void BrushPalette::ShowThemes() {
  const List<std::string> themes = ThemesOfTab().Keys();
  FillScroll(rightCtn->Find("themeGroup"), themes.Count(), [&](Ref<Node> entry, int i) {
    SetText(entry, "tmp", themes[i]);
    // The theme is copied into the handler because the local list is gone by the time of the
    // click.
    OnClick(entry, "", [this, theme = themes[i]] { OnClickTheme(theme); });
  });
}

void BrushPalette::OnClickTheme(const std::string& theme) { ShowSprites(ThemesOfTab()[theme]); }

void BrushPalette::ShowSprites(const List<int>& ids) {
  const bool isGround = nowTag == kGroundTag;
  FillScroll(rightCtn->Find("itemGroup"), ids.Count(), [&](Ref<Node> entry, int i) {
    const int id = ids[i];
    ShowTileLook(entry, *editor.mapConfig, isGround ? id : 0, isGround ? 0 : id);
    // The item group also lists presets, whose entries can have this button showing.
    Show(entry, "btn_close", false);
    // isGround is fixed when the entry is filled. The pointer button is ignored, so a secondary or
    // middle press picks the sprite too.
    entry->GetOrAdd<PaletteEntry>()->onPress.Set(
        [this, isGround, id](PointerButton) { isGround ? editor.brush->SetGround(id) : editor.brush->SetIcon(id); });
  });
}

void BrushPalette::ShowPresets(MapEventType type) {
  FillScroll(rightCtn->Find("itemGroup"), presets.Of(type).Count(), [&](Ref<Node> entry, int i) {
    const MapTileData preset = presets.Of(type)[i];
    ShowTileLook(entry, *editor.mapConfig, preset.groundId, preset.iconId);
    // The handler holds the position i, which a removal can shift; ChangePresets refills the list
    // and so renews the positions.
    OnClick(Show(entry, "btn_close", false), "", [this, type, i] { ChangePresets([&] { presets.Remove(type, i); }); });
    entry->GetOrAdd<PaletteEntry>()->onPress.Set([this, entry, preset](PointerButton button) {
      if (button == PointerButton::Primary) editor.brush->Pick(preset);
      if (button == PointerButton::Secondary) Show(entry, "btn_close");
    });
  });
}

void BrushPalette::AddTilePreset(int ground, int icon, MapEventType type) {
  ChangePresets([&] {
    if (!presets.Add(ground, icon, type)) editor.WarningInfo("已有相同类型的预设");
  });
}

// A throw becomes a warning, and either way the tab of the brush's type is refilled from what
// presets now holds.
void BrushPalette::ChangePresets(const Action& change) {
  try {
    change();
  } catch (const std::exception& exception) {
    editor.WarningInfo(Format("The presets could not be saved: {0}", exception.what()));
  }
  OnClickTag(Number(editor.brush->SelectingMapType()));
}

void BrushPalette::RelayOtherButtons(Ref<Node> underPointer) const {
  // The pointer may be on a child of the entry, so the search goes up through the parents.
  const Ref<PaletteEntry> entry = underPointer->FirstInParents<PaletteEntry>();
  for (const PointerButton button : {PointerButton::Secondary, PointerButton::Middle}) {
    if (entry && Input::Get().WentDown(button)) entry->onPress.Invoke(button);
  }
}

}  // namespace quennet
