/*
 * Fills the left panel with map kinds, chapters and maps, and loads the map that is clicked. Two
 * sets of fields run side by side: what is listed changes with the buttons, what is loaded changes
 * only in `Load`, and comparing them decides which row is marked. A background waits in
 * `pendingBackground` until the bundles are ready, so the map itself can open before it.
 */
#include "game/editor/map_browser.h"

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/controls.h"
#include "framework/resources/res_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/ui_helpers.h"
#include "game/editor/editor_helpers.h"
#include "game/editor/map_edit.h"
#include "game/map/map_config.h"

namespace quennet {
namespace {

constexpr float kFoldedX = -9;

void SetUpEntry(Ref<Node> entry, const std::string& name, bool isLoaded, Action onClick) {
  SetText(entry, "tmp", name);
  Show(entry, "iconEditing", isLoaded);
  OnClick(entry, "btn", std::move(onClick));
}

}  // namespace

// `spr_bg` remembers the scene's own background before a map replaces it. It is read through `bg`,
// which must therefore stay declared ahead of it.
MapBrowser::MapBrowser(MapEdit& editor)
    : editor(editor),
      leftCtn(editor.uiRoot->Find("leftCtn")),
      bg(editor.stage_cam->node->Get<SpriteRenderer>("bg")),
      spr_bg(bg->sprite) {
  OnClick(leftCtn, "btn_fold", [this] { Fold(); });
  MakeKindButtons();
  WireToggle("btn_mode", editor.isDecoMode, "mode_build", "mode_deco");
  WireToggle("btn_withIsland", isIslandMode, "mode_no", "mode_yes");
  LoadMapDataList(MapIsland::主地图);
}

void MapBrowser::MakeKindButtons() {
  // The old abyss has no maps any more.
  List<MapIsland> kinds{MapIsland::主地图};
  for (int kind = Number(MapIsland::普通怪Block); kind <= Number(MapIsland::章节); ++kind)
    kinds.Add(static_cast<MapIsland>(kind));
  FillList(leftCtn->Find("ctn_btn/btnGroup"), kinds.Count(), [&](Ref<Node> button, int i) {
    SetText(button, "tmp", std::string(NameOf(kinds[i])));
    SetText(button, "gloss", std::string(GlossOf(kinds[i])));
    OnPress(button, "", [this, kind = kinds[i]] { LoadMapDataList(kind); });
  });
}

// The handler keeps a reference to `mode`, which has to outlive the button. Faces switch only on a
// click, so the scene must start out showing the one for the initial value.
void MapBrowser::WireToggle(const char* button, bool& mode, const char* offFace, const char* onFace) {
  OnClick(leftCtn, button, [&mode, offFace, onFace, toggle = leftCtn->Find(button)] {
    mode = !mode;
    Show(toggle, offFace, !mode);
    Show(toggle, onFace, mode);
  });
}

void MapBrowser::Fold() {
  using namespace DoTweenConfig;
  const Ref<Button> button = leftCtn->Get<Button>("btn_fold");
  const Vec2 from = leftCtn->anchoredPosition;
  // Any x but 0 counts as folded. A click halfway, at -4 say, would be read that way and send the
  // panel back to 0, hence the button is off until the move ends.
  const bool folding = from.x == 0;
  button->interactable = false;
  DoMoveAnchor(leftCtn, from, {folding ? kFoldedX : 0, from.y}, kTime, kEaseOut, [button, folding] {
    button->interactable = true;
    button->node->Find("icon")->localScale.x = folding ? 1 : -1;
  });
}

void MapBrowser::LoadMapDataList(MapIsland mapIsland, const std::string& chapterId) {
  nowIslandType = mapIsland;
  nowChapter = chapterId;
  leftCtn->Find("ctn/group")->anchoredPosition = {0, 0};
  MapLibrary& library = editor.mapConfig->library;
  if (mapIsland != MapIsland::章节) return ListMaps(library.GetMapDataList(mapIsland));
  if (chapterId.empty()) return ListChapters();
  ListMaps(library.GetChapterMapList(chapterId));
}

void MapBrowser::ListChapters() {
  const List<std::string> chapters = editor.mapConfig->library.Id2chapterList().Keys();
  FillList(leftCtn->Find("ctn/group"), chapters.Count(), [&](Ref<Node> entry, int i) {
    SetUpEntry(entry, chapters[i], chapters[i] == nowEditingChapter,
               [this, chapter = chapters[i]] { LoadMapDataList(MapIsland::章节, chapter); });
  });
}

// The click handlers refer to `maps` itself, so the table must stay in place while its rows are
// shown. Listing again after a load moves the mark to the new row.
void MapBrowser::ListMaps(const MapTable& maps) {
  List<int> ids = maps.Keys();
  ids.Sort();
  const bool holdsLoaded = nowIslandType == nowEditingIslandType && nowChapter == nowEditingChapter;
  FillList(leftCtn->Find("ctn/group"), ids.Count(), [&](Ref<Node> entry, int i) {
    SetUpEntry(entry, maps[ids[i]].name, holdsLoaded && ids[i] == nowIslandId, [this, &maps, id = ids[i]] {
      Load(id, maps[id]);
      ListMaps(maps);
    });
  });
}

void MapBrowser::ShowPendingBackground() {
  // A start copies the bundles over its first frames, and a bundle asked for before its copy is there stays lost.
  if (!pendingBackground || ResMgr::Instance()->ABLoadProgress() < 1) return;
  // A name that yields no sprite ends up with the default, just as an empty one does. Either way
  // the request is dropped and not tried again.
  const Sprite* background = pendingBackground->empty() ? nullptr : ResMgr::Instance()->LoadSprite(*pendingBackground);
  bg->sprite = background ? background : spr_bg;
  pendingBackground.reset();
}

void MapBrowser::Load(int id, const MapDataObj& asset) {
  // The default goes up at once, so the previous map's background does not linger while the
  // bundles are being copied.
  bg->sprite = spr_bg;
  pendingBackground = asset.bgInfo;
  ShowPendingBackground();
  editor.mapConfig->LoadMap(asset, !isIslandMode, true);
  nowIslandId = id;
  nowEditingIslandType = nowIslandType;
  nowEditingChapter = nowChapter;
  editor.OnGridChanged();
  editor.LookAtMap();
}

}  // namespace quennet
