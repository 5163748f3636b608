/*
 * Exercises the scene graph with a test engine: callback order, cloning, transforms, raycasts, the
 * camera, routines and the counts of live things. The tests build or load nodes, change them
 * directly, let the engine advance with Step or Wait, and then look at handles, counts or a diary
 * that the probes write. The diary is static and shared by all probes, so it is emptied before a
 * test begins. The largest transform test compares the engine's results bit for bit with the plain
 * recursive formulas in the namespace composed, so both must round in the same places.
 */
#include "engine/scene/scene.h"

#include <gmock/gmock.h>

#include <bit>
#include <random>

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "support/test_engine.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SceneTest : public testing::Test {
 protected:
  /// Writes its callbacks to the test's diary, and runs `onUpdate`.
  struct Probe : Component {
    void Note(const char* what) { diary.Add(node->name + " " + what); }
    void OnAwake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    // Updates are not noted in the diary, so the expected lists do not depend on how many frames a
    // test steps.
    void OnUpdate() override { Invoke(onUpdate); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    Action onUpdate;
  };

  // The exchange leaves an empty diary behind, so a later check sees only what was noted since
  // this one.
  static List<std::string> TakeDiary() { return std::exchange(diary, {}); }
  void SetUp() override {
    // Being static, the diary outlives a test, and probes that ended with an earlier engine may
    // have written to it.
    diary.Clear();
    Scene::Get().componentTypes.Add<Probe>("Probe");
  }

  static inline List<std::string> diary;
  // The probe under "hidden" starts inactive, and the ref and the value under "b" are what the
  // Bind calls look up by name.
  TestEngine engine{{{"template:Two", R"(<node><node name="a"><Probe/><node name="hidden" active="false"><Probe/></node>
                                         </node><node name="b" ref="second"><Probe/><value name="speed">2.5</value></node></node>)"}}};
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_LT(glm::distance(actual, expected), 0.01f) << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(SceneTest, CallbacksComeInOrder) {
  Scene::Get().Load("Two");
  engine.Step();
  // Nodes awake and are enabled one after the other, and the starts follow once both are done. The
  // inactive "hidden" writes nothing.
  EXPECT_THAT(TakeDiary(), ElementsAre("a awake", "a enable", "b awake", "b enable", "a start", "b start"));

  const Ref<Node> a = Scene::Get().TryFind("a"), hidden = a->Find("hidden");
  Destroy(a);
  // Destroy only marks the node, so the handle holds until the next step carries it out.
  EXPECT_TRUE(a);
  engine.Step();
  // The hidden probe never awoke, so its end is not noted either, though its node goes with the
  // parent, as the dead handle shows.
  EXPECT_THAT(TakeDiary(), ElementsAre("a disable", "a destroy"));
  EXPECT_FALSE(hidden);
  EXPECT_THROW(hidden->SetActive(true), DeadReference);

  Ref<Probe> second;
  float speed = 0;
  Bind(second, "second");
  Bind(speed, "speed");
  EXPECT_EQ(second->node->name, "b");
  EXPECT_EQ(speed, 2.5f);
}

TEST_F(SceneTest, ACallbackMayThrowOrDestroyItsOwnNode) {
  const Ref<Probe> failing = Node::Create("failing")->Add<Probe>();
  const Ref<Probe> leaving = Node::Create("leaving")->Add<Probe>();
  failing->onUpdate = [] { Fail("broken"); };
  // The action is a member of the probe that it destroys, so the update loop has to survive losing
  // the component whose callback it is running. The handle is captured by value for use inside.
  leaving->onUpdate = [leaving] { DestroyNow(leaving->node); };
  engine.Step();
  EXPECT_THAT(engine.Logged(LogType::Exception), ElementsAre("broken"));
  EXPECT_FALSE(leaving);
  // The new probe may take the place that the destroyed one left, which must not make the old
  // handle valid again.
  Node::Create("successor")->Add<Probe>();
  EXPECT_FALSE(leaving) << "a handle must not come back to life with a later object";
}

TEST_F(SceneTest, ClonesReferToTheirOwnParts) {
  const Ref<Node> original = Node::Create("slider"), outside = Node::Create("outside");
  const Ref<Slider> slider = original->Add<Slider>();
  slider->fill = Node::Create("fill", original);
  slider->handle = outside;
  slider->SetValue(0.5f);
  slider->onValueChanged.Add([](float) {});

  // The copy is put under the very node being copied. It must hold just the one "fill" child and
  // not a copy of itself. References inside the branch move to the copy's own parts, while the
  // handle, which lies outside, stays shared.
  const Ref<Node> copy = Instantiate(original, original);
  EXPECT_EQ(copy->ChildCount(), 1);
  EXPECT_EQ(copy->Get<Slider>()->fill, copy->Find("fill"));
  EXPECT_EQ(copy->Get<Slider>()->handle, outside);
  EXPECT_EQ(copy->Get<Slider>()->Value(), 0.5f);
  EXPECT_TRUE(copy->Get<Slider>()->onValueChanged.Empty());
  // The copy is a child of the original, so this would close a loop of parents.
  EXPECT_THROW(original->SetParent(copy), Error);
}

TEST_F(SceneTest, TransformsSurviveFlatScalesAndReparenting) {
  const Ref<Node> parent = Node::Create("parent"), child = Node::Create("child", parent);
  parent->sizeDelta = {10, 4};
  parent->localScale = {2, 2, 0};
  parent->localRotation = Euler({0, 0, 90});
  child->anchorMin = child->anchorMax = {1, 0.5f};
  // The parent's rectangle runs from (-5, -2) to (5, 2), so the anchor (1, 0.5) lies at (5, 0).
  // Doubled by the scale that is (10, 0), and the quarter turn brings it to (0, 10).
  ExpectNear(child->Position(), {0, 10, 0});
  child->SetPosition({4, 2, 3});
  child->SetParentKeepingWorld({});
  ExpectNear(child->Position(), {4, 2, 3});
  // The child takes over the parent's doubling to look the same without it, and the parent's flat
  // depth of 0 counts as 1.
  ExpectNear(child->localScale, {2, 2, 1});

  child->localRotation = Euler({-30, 200, -10});
  // Angles are reported from 0 up to 360, so -30 comes back as 330 and -10 as 350.
  ExpectNear(child->EulerAngles(), {330, 200, 350});
  parent->SetScale(0);
  ExpectNear(parent->InverseTransformPoint({1, 1, 0}), {0, 0, 0});
}

// The transforms composed one level at a time, each level asking its parent afresh: what the walks through a lineage
// must give to the last bit.
namespace composed {

// A node without a parent of its own still hangs below the scene's top node, whose transform
// therefore counts. Only the top itself has nothing above it, which ends the recursions below.
const Node* Above(const Node& node) {
  if (const Ref<Node> parent = node.Parent()) return parent.Get();
  return &node == &Scene::Get().Top() ? nullptr : &Scene::Get().Top();
}
// A depth scale of 0 counts as 1, so flat nodes keep their depth and can be inverted. Zeros in x
// and y stay and do collapse the node.
Vec3 UsableScale(Vec3 scale) { return {scale.x, scale.y, scale.z == 0 ? 1 : scale.z}; }
Vec3 DivideOrZero(Vec3 value, Vec3 divisor) {
  for (int i = 0; i < 3; ++i) value[i] = divisor[i] == 0 ? 0 : value[i] / divisor[i];
  return value;
}
Vec2 Size(const Node& node) {
  const Node* parent = Above(node);
  // The early return matters to the last bit: a zero span times an infinite parent size would give
  // NaN, and adding 0 would turn a delta of -0 into 0.
  if (!parent || node.anchorMin == node.anchorMax) return node.sizeDelta;
  return Size(*parent) * (node.anchorMax - node.anchorMin) + node.sizeDelta;
}
Vec3 LocalPosition(const Node& node) {
  const Node* parent = Above(node);
  // The parent's rectangle is laid out around its own pivot, and the node's pivot chooses the
  // point between its two anchors. With a parent 10 wide, its pivot at 0.5 and both anchors at 1,
  // the anchor is at 5.
  const Vec2 anchor = parent ? Rect{-Size(*parent) * parent->pivot, Size(*parent)}.At(
                                   node.anchorMin + (node.anchorMax - node.anchorMin) * node.pivot)
                             : Vec2(0);
  return {anchor + node.anchoredPosition, node.localZ};
}
Vec3 TransformPoint(const Node& node, Vec3 local) {
  // The order is scale, turn, then move; the inverse below undoes these in reverse, starting from
  // the outermost ancestor. Vectors leave out the move.
  const Vec3 inParent = LocalPosition(node) + node.localRotation * (local * UsableScale(node.localScale));
  return Above(node) ? TransformPoint(*Above(node), inParent) : inParent;
}
Vec3 TransformVector(const Node& node, Vec3 local) {
  const Vec3 inParent = node.localRotation * (local * UsableScale(node.localScale));
  return Above(node) ? TransformVector(*Above(node), inParent) : inParent;
}
Vec3 InverseTransformPoint(const Node& node, Vec3 world) {
  const Vec3 inParent = Above(node) ? InverseTransformPoint(*Above(node), world) : world;
  return DivideOrZero(glm::conjugate(node.localRotation) * (inParent - LocalPosition(node)),
                      UsableScale(node.localScale));
}
Vec3 InverseTransformVector(const Node& node, Vec3 world) {
  const Vec3 inParent = Above(node) ? InverseTransformVector(*Above(node), world) : world;
  return DivideOrZero(glm::conjugate(node.localRotation) * inParent, UsableScale(node.localScale));
}
Quat Rotation(const Node& node) {
  return Above(node) ? Rotation(*Above(node)) * node.localRotation : node.localRotation;
}
Vec3 WorldScale(const Node& node) {
  // The ancestors are multiplied together first and then this node, a grouping that matters
  // because float products round differently when regrouped.
  return UsableScale(node.localScale) * (Above(node) ? WorldScale(*Above(node)) : Vec3(1));
}

}  // namespace composed

template <class Vector>
::testing::AssertionResult SameBits(const Vector& actual, const Vector& expected) {
  for (int i = 0; i < Vector::length(); ++i) {
    // Comparing bits tells -0 from 0, and lets a NaN match the same NaN, which == would refuse.
    if (std::bit_cast<uint32_t>(actual[i]) != std::bit_cast<uint32_t>(expected[i]))
      return ::testing::AssertionFailure() << "coordinate " << i << ": " << actual[i] << " for " << expected[i];
  }
  return ::testing::AssertionSuccess();
}

// Turns without an axis, scales of 1 and of 0, stretched rectangles, -0, infinities and a lineage deeper than most.
TEST_F(SceneTest, TransformsGiveTheBitsOfComposingEachLevelInTurn) {
  // The fixed seed makes a failing tree come back in the next run of the same build.
  std::mt19937 random(7);
  // A caller's array is built in full before one entry is taken, so its random numbers are drawn
  // whichever entry wins.
  const auto pick = [&](const auto& choices) { return choices[random() % choices.size()]; };
  const auto number = [&] {
    // The extremes are meant to overflow and underflow: -3e20 squared is beyond a float's range,
    // and 1e-30 squared becomes 0.
    return pick(
        std::array{0.f, -0.f, 1.f, -1.f, 0.5f, 1e-30f, -3e20f, std::uniform_real_distribution<float>(-40, 40)(random)});
  };
  const auto vector = [&] { return Vec3(number(), number(), number()); };
  const auto fraction = [&] {
    return pick(std::array{0.f, 0.5f, 1.f, std::uniform_real_distribution<float>()(random)});
  };

  List<Ref<Node>> nodes;
  for (int i = 0; i < 240; ++i) {
    // A long line first, then branches anywhere.
    const Ref<Node> parent = i == 0   ? Ref<Node>()
                             : i < 40 ? nodes[i - 1]
                                      : pick(std::array{Ref<Node>(), nodes[random() % nodes.Count()]});
    const Ref<Node> node = Node::Create(fmt::format("n{}", i), parent);
    node->anchoredPosition = {number(), number()};
    node->localZ = number();
    node->localRotation = pick(std::array{Quat(1, 0, 0, 0), Quat(1, -0.f, 0, -0.f), Euler(vector()),
                                          Euler({0, 0, std::uniform_real_distribution<float>(-180, 180)(random)})});
    node->localScale =
        pick(std::array{Vec3(1), Vec3(1, 1, 0), Vec3(2, 0.5f, 1), Vec3(0, 1, 1), Vec3(-1, 1, 1), vector()});
    node->sizeDelta = {number(), number()};
    node->pivot = {fraction(), fraction()};
    node->anchorMin = {fraction(), fraction()};
    // About half of the nodes get equal anchors and so a fixed size; the others mostly stretch
    // with their parent.
    node->anchorMax = random() % 2 ? node->anchorMin : Vec2(fraction(), fraction());
    nodes.Add(node);
  }
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const std::array points{Vec3(0), Vec3(-0.f, 0, -0.f), Vec3(1, -2, 3), Vec3(kInfinity, 0, 1), vector(), vector()};
  for (const Ref<Node>& node : nodes) {
    SCOPED_TRACE(node->FullPath());
    EXPECT_TRUE(SameBits(node->Size(), composed::Size(*node)));
    EXPECT_TRUE(SameBits(node->LocalPosition(), composed::LocalPosition(*node)));
    EXPECT_TRUE(SameBits(node->Position(), composed::TransformPoint(*node, Vec3(0))));
    EXPECT_TRUE(SameBits(node->Rotation(), composed::Rotation(*node)));
    EXPECT_TRUE(SameBits(node->WorldScale(), composed::WorldScale(*node)));
    for (const Vec3& point : points) {
      EXPECT_TRUE(SameBits(node->TransformPoint(point), composed::TransformPoint(*node, point)));
      EXPECT_TRUE(SameBits(node->TransformVector(point), composed::TransformVector(*node, point)));
      EXPECT_TRUE(SameBits(node->InverseTransformPoint(point), composed::InverseTransformPoint(*node, point)));
      EXPECT_TRUE(SameBits(node->InverseTransformVector(point), composed::InverseTransformVector(*node, point)));
    }
    const Ray world{vector(), vector()};
    const Node::LocalRay inside = node->RayInside(world);
    EXPECT_TRUE(SameBits(inside.ray.origin, composed::InverseTransformPoint(*node, world.origin)));
    EXPECT_TRUE(SameBits(inside.ray.direction, composed::InverseTransformVector(*node, world.direction)));
    EXPECT_TRUE(SameBits(inside.worldScale, composed::WorldScale(*node)));
    EXPECT_TRUE(SameBits(inside.size, composed::Size(*node)));
    for (const Ref<Node>& child : node->Children()) {
      // Stepping from the parent's ray must give the same bits as walking the child's whole
      // lineage from the world ray.
      const Node::LocalRay stepped = child->RayInside(inside);
      EXPECT_TRUE(SameBits(stepped.ray.origin, composed::InverseTransformPoint(*child, world.origin)));
      EXPECT_TRUE(SameBits(stepped.ray.direction, composed::InverseTransformVector(*child, world.direction)));
    }
    const Rect bounds = node->BoundsIn(*nodes[0]);
    // Starting from the largest float and its negative lets the first finite corner replace both
    // limits.
    Vec2 low(std::numeric_limits<float>::max()), high = -low;
    for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
      const Vec2 at = composed::InverseTransformPoint(
          *nodes[0], composed::TransformPoint(*node, {node->LocalRect().At(corner), 0}));
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
    EXPECT_TRUE(SameBits(bounds.min, low));
    EXPECT_TRUE(SameBits(bounds.size, high - low));
  }
  // A ray may be stepped only from a node's direct parent, and the parent of node 5 is node 4, not
  // node 3.
  EXPECT_THROW(nodes[5]->RayInside(nodes[3]->RayInside(Ray{})), Error) << "a ray from another node's space";

  // The camera's ray, through a turned and moved parent.
  const Ref<Camera> camera = Node::Create("camera", nodes[3])->Add<Camera>();
  camera->node->localRotation = Euler({50, 10, 0});
  for (const bool orthographic : {false, true}) {
    camera->orthographic = orthographic;
    for (const Vec2& screen : {Vec2(0), Vec2(17, 900), Vec2(-5, 2000)}) {
      const Ray ray = camera->ScreenPointToRay(screen);
      const Vec3 origin = camera->ScreenToWorldPoint({screen, 0});
      EXPECT_TRUE(SameBits(ray.origin, origin));
      EXPECT_TRUE(SameBits(ray.direction, Normalized(camera->ScreenToWorldPoint({screen, 1}) - origin)));
    }
  }
}

// Hits go by the components' drawing roles, which must name their kinds.
TEST_F(SceneTest, EachComponentsDrawingRoleIsItsKind) {
  for (const auto& [name, factory] : Scene::Get().componentTypes.factories) {
    const std::unique_ptr<Component> component = factory();
    const Component::Role role = component->DrawingRole();
    // Comparing the two truth values checks both directions: a graphic must claim the role, and
    // nothing else may.
    EXPECT_EQ(role == Component::Role::Graphic, dynamic_cast<Graphic*>(component.get()) != nullptr) << name;
    EXPECT_EQ(role == Component::Role::Mask, dynamic_cast<Mask*>(component.get()) != nullptr) << name;
    EXPECT_EQ(role == Component::Role::CanvasGroup, dynamic_cast<CanvasGroup*>(component.get()) != nullptr) << name;
  }
}

TEST_F(SceneTest, RaysFromTheCameraHitTheNearestColliderFirst) {
  const Ref<Camera> camera = Node::Create("camera")->Add<Camera>();
  camera->node->SetLocalPosition({0, 8, -9});
  camera->node->localRotation = Euler({50, 0, 0});
  const Vec3 target(1, 0, -2);
  // The far box is created first, so hits listed in order of creation would fail the check. The
  // near one stands halfway to the target.
  for (const auto& [name, share] : {std::pair("far", 1.f), std::pair("near", 0.5f)}) {
    const Ref<Node> box = Node::Create(name);
    box->Add<BoxCollider>();
    box->SetPosition(Lerp(camera->node->Position(), target, share));
    box->localScale.z = 0;
  }
  const Vec3 onScreen = camera->WorldToScreenPoint(target);
  ExpectNear(camera->ScreenToWorldPoint(onScreen), target);
  // Dividing by w gives -1 to 1, which is moved to 0 to 1. The w itself is the depth that the
  // viewport point carries as z.
  const Vec4 clip = camera->ViewProjection() * Vec4(target, 1);
  ExpectNear({(Vec2(clip) / clip.w + 1.f) / 2.f, clip.w}, camera->WorldToViewportPoint(target));

  const List<RaycastHit> hits = RaycastAll(camera->ScreenPointToRay(onScreen), 100);
  ASSERT_EQ(hits.Count(), 2);
  EXPECT_EQ(hits[0].node->name, "near");
  EXPECT_THAT(RaycastAll(camera->ScreenPointToRay({5, 5}), 100), IsEmpty());
}

// On a window narrower than the camera's narrowest shape, the world and the drawing agree on a view as wide as that
// shape's, with more above and below; on a wider one the field of view holds.
TEST_F(SceneTest, ANarrowScreenSeesAsWideAsTheNarrowestShapeAndHigher) {
  const Ref<Camera> camera = Node::Create("camera")->Add<Camera>();
  camera->narrowestAspect = 0.45f;
  const Vec3 point(2, 1, 10);
  // The first shape is exactly 0.45 wide for its height. The second is about 0.384, so its view
  // grows higher by 0.45 / 0.384, about 1.17. The third is wider and keeps a factor of 1.
  for (const auto& [width, height] : {std::pair{450, 1000}, {380, 990}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float higher = std::max(1.f, 0.45f / aspect);
    const float halfHigh = 10 * std::tan(glm::radians(camera->fieldOfView) / 2) * higher;
    ExpectNear({camera->HalfViewAt(10), 0}, {halfHigh * aspect, halfHigh, 0});
    const Vec4 clip = camera->ViewProjection() * Vec4(point, 1);
    ExpectNear({(Vec2(clip) / clip.w + 1.f) / 2.f, clip.w}, camera->WorldToViewportPoint(point));
  }
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  const float narrow = camera->HalfViewAt(10).x;
  // The exact width would be 445.5 pixels, so rounding shifts the shape a little and the
  // comparison needs a tolerance.
  Screen::Get().width = RoundToInt(0.45 * 990);
  EXPECT_NEAR(narrow, camera->HalfViewAt(10).x, 0.02f) << "as wide as the narrowest shape";
}

Routine Inner(List<std::string>& steps) {
  steps.Add("inner");
  co_yield WaitSeconds(1);
}

Routine Outer(List<std::string>& steps) {
  // Yielding another routine waits until that one has ended, its own waits included.
  co_yield Inner(steps);
  steps.Add("waited");
  co_yield WaitRealSeconds(1);
  steps.Add("end");
}

TEST_F(SceneTest, RoutinesRunToTheirFirstWaitAndEndWithTheirHost) {
  const Ref<Probe> host = Node::Create("host")->Add<Probe>();
  List<std::string> steps;
  host->StartRoutine(Outer(steps));
  // Starting a routine runs it at once, through the nested one up to the first wait, before any
  // frame passes.
  EXPECT_THAT(steps, ElementsAre("inner"));
  Time::Get().timeScale = 0;
  engine.Wait(2);
  EXPECT_THAT(steps, ElementsAre("inner"));
  Time::Get().timeScale = 2;
  // At double speed 0.55 real seconds are 1.1 scaled ones, enough for WaitSeconds(1) but not for
  // the real second that follows.
  engine.Wait(0.55f);
  EXPECT_THAT(steps, ElementsAre("inner", "waited"));

  // Switching the host off ends its routines, and switching it on again does not resume them, so
  // "end" never comes.
  host->node->SetActive(false);
  host->node->SetActive(true);
  engine.Wait(2);
  EXPECT_THAT(steps, ElementsAre("inner", "waited"));
}

Routine DestroyOwnHost(Ref<Node> host, int& resumed) {
  co_yield NextFrame();
  // The routine is running while its host goes. It still reaches its next yield, which makes the
  // count 1, and is not resumed after that.
  DestroyNow(host);
  ++resumed;
  co_yield NextFrame();
  ++resumed;
}

TEST_F(SceneTest, ARoutineMayDestroyItsOwnHost) {
  const Ref<Node> host = Node::Create("host");
  int resumed = 0;
  host->Add<Probe>()->StartRoutine(DestroyOwnHost(host, resumed));
  engine.Step(3);
  EXPECT_EQ(resumed, 1);
}

Routine WaitForever() {
  for (;;) co_yield NextFrame();
}

TEST_F(SceneTest, TheCountsOfLiveThingsComeBackWhenTheyEnd) {
  // A step first lets the engine settle, so that the baseline is steady.
  engine.Step();
  const Scene::Census before = Scene::Get().Count();
  const int objects = Object::LiveCount();
  const Ref<Node> branch = Node::Create("branch");
  Node::Create("leaf", branch)->Add<Probe>()->StartRoutine(WaitForever());
  DestroyAfter(Node::Create("later"), 5);
  engine.Step();

  const Scene::Census during = Scene::Get().Count();
  EXPECT_EQ(during.nodes, before.nodes + 3);
  EXPECT_EQ(during.components, before.components + 1);
  EXPECT_EQ(during.routines, before.routines + 1);
  EXPECT_EQ(during.doomed, before.doomed + 1);
  // Three nodes and one probe are objects; the routine is counted only in the census.
  EXPECT_EQ(Object::LiveCount(), objects + 4);

  Destroy(branch);
  // Six seconds outlast the five after which "later" is destroyed; the branch takes its leaf,
  // probe and endless routine with it.
  engine.Wait(6);
  const Scene::Census after = Scene::Get().Count();
  EXPECT_EQ(after.nodes, before.nodes);
  EXPECT_EQ(after.components, before.components);
  EXPECT_EQ(after.routines, before.routines);
  EXPECT_EQ(after.doomed, before.doomed);
  EXPECT_EQ(Object::LiveCount(), objects);
}

}  // namespace
}  // namespace quennet
