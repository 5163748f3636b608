// Steps of play in town.
#pragma once

#include "playtest/driver.h"

namespace quennet {

struct Tile;

/// By the codes of their tiles.
enum class Building {
  Heroes = -1,
  RuneBag = -2,
  RuneGacha = -3,
  RuneTree = -4,
  CharaGacha = -5,
  Abyss = -6,
  Stages = -9
};

/// The game keys of a player who has opened the town's buildings and seen every introduction to their panels.
List<std::string> PanelTutorialKeys();
/// Those, and the first stage finished: a player who has been on the road for a while.
List<std::string> TravelledKeys();

/// Walks to the building by taps, and waits for that node of its panel.
void Visit(Driver& driver, Building building, std::string_view panel);

/// The hero's figure without its shadow, in pixels.
Rect HeroOnScreen();
/// Each building, caller or sign behind the hero of which his figure covers more than a little, or any of its top,
/// where he stands now: one line for each, naming the figure and how much of it he covers.
List<std::string> FiguresUnderHero();

/// Each figure, in town or on a run's map, whose picture meets his and which the window draws on the wrong side of
/// him: a figure that stands nearer the viewer than his feet is drawn over him, and one that stands further off under
/// him. One line for each.
List<std::string> FiguresOutOfDepthOrder(Driver& driver);

/// Each building, caller or sign of which one standing on the next cell in front of it hides more than a little of its
/// picture, as the view shows them now: one line for each pair. One further off may rise behind another.
List<std::string> FiguresHiddenByFigures();

/// The share of the box around the hero's figure that the art of the figures standing in front of him hides, or of
/// the figure on `only` alone.
float HeroHiddenShare(const Tile* only = nullptr);

/// Each outline that shows where little is hidden, as the window draws it now: his own through a figure in front of him
/// that hides only a little of his art, such as the hand and sword that he holds out to it, where the outline reads as
/// a sword drawn through it; and a figure's over him where he covers only a little of its art. One line for each.
List<std::string> OutlinesOverLittle();

/// Each figure in front of him that hides much of his art, or much of his legs and feet, as a gate's post or a tree
/// may, and through which his outline does not show, as the window draws it now. One line for each.
List<std::string> HiddenWithoutOutline();

/// Each building, caller or sign that one of the town's round buttons (Feats, Tasks, First Week) covers some of, as the
/// view shows them now: of those on the cells beside him with `besideOnly`, or of every one in view. One line for each.
List<std::string> FiguresUnderTownButtons(bool besideOnly);

/// The text of an active node.
std::string TextAt(Driver& driver, std::string_view path);

}  // namespace quennet
