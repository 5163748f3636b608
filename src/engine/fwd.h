// The engine's types by name, with the handle and the maths: all that most headers of the layers above need.
#pragma once

#include "base/dictionary.h"
#include "base/event.h"
#include "base/list.h"
#include "engine/maths.h"
#include "engine/scene/ref.h"

namespace quennet {

class BoneFollower;
class BoxCollider;
class Button;
class Camera;
class CanvasGroup;
class Component;
class Graphic;
class Image;
class InputField;
class Node;
class ParticleSystem;
class Properties;
class Routine;
class ScrollView;
class Shadow;
class Skeleton;
class SkeletonData;
class Slider;
class SpriteRenderer;
class Text;
class Toggle;
class TrailRenderer;
struct Sprite;
struct TrackEntry;

}  // namespace quennet
