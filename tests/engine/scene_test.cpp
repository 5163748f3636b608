#include "engine/scene/scene.h"

#include <gmock/gmock.h>

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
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
    void OnUpdate() override { Invoke(onUpdate); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    Action onUpdate;
  };

  static List<std::string> TakeDiary() { return std::exchange(diary, {}); }
  void SetUp() override {
    diary.Clear();
    Scene::Get().componentTypes.Add<Probe>("Probe");
  }

  static inline List<std::string> diary;
  TestEngine engine{{{"template:Two", R"(<node><node name="a"><Probe/><node name="hidden" active="false"><Probe/></node>
                                         </node><node name="b" ref="second"><Probe/><value name="speed">2.5</value></node></node>)"}}};
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_LT(glm::distance(actual, expected), 0.01f) << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(SceneTest, CallbacksComeInOrder) {
  Scene::Get().Load("Two");
  engine.Step();
  EXPECT_THAT(TakeDiary(), ElementsAre("a awake", "a enable", "b awake", "b enable", "a start", "b start"));

  const Ref<Node> a = Scene::Get().TryFind("a"), hidden = a->Find("hidden");
  Destroy(a);
  EXPECT_TRUE(a);
  engine.Step();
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
  leaving->onUpdate = [leaving] { DestroyNow(leaving->node); };
  engine.Step();
  EXPECT_THAT(engine.Logged(LogType::Exception), ElementsAre("broken"));
  EXPECT_FALSE(leaving);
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

  const Ref<Node> copy = Instantiate(original, original);
  EXPECT_EQ(copy->ChildCount(), 1);
  EXPECT_EQ(copy->Get<Slider>()->fill, copy->Find("fill"));
  EXPECT_EQ(copy->Get<Slider>()->handle, outside);
  EXPECT_EQ(copy->Get<Slider>()->Value(), 0.5f);
  EXPECT_TRUE(copy->Get<Slider>()->onValueChanged.Empty());
  EXPECT_THROW(original->SetParent(copy), Error);
}

TEST_F(SceneTest, TransformsSurviveFlatScalesAndReparenting) {
  const Ref<Node> parent = Node::Create("parent"), child = Node::Create("child", parent);
  parent->sizeDelta = {10, 4};
  parent->localScale = {2, 2, 0};
  parent->localRotation = Euler({0, 0, 90});
  child->anchorMin = child->anchorMax = {1, 0.5f};
  ExpectNear(child->Position(), {0, 10, 0});
  child->SetPosition({4, 2, 3});
  child->SetParentKeepingWorld({});
  ExpectNear(child->Position(), {4, 2, 3});
  ExpectNear(child->localScale, {2, 2, 1});

  child->localRotation = Euler({-30, 200, -10});
  ExpectNear(child->EulerAngles(), {330, 200, 350});
  parent->SetScale(0);
  ExpectNear(parent->InverseTransformPoint({1, 1, 0}), {0, 0, 0});
}

TEST_F(SceneTest, RaysFromTheCameraHitTheNearestColliderFirst) {
  const Ref<Camera> camera = Node::Create("camera")->Add<Camera>();
  camera->node->SetLocalPosition({0, 8, -9});
  camera->node->localRotation = Euler({50, 0, 0});
  const Vec3 target(1, 0, -2);
  for (const auto& [name, share] : {std::pair("far", 1.f), std::pair("near", 0.5f)}) {
    const Ref<Node> box = Node::Create(name);
    box->Add<BoxCollider>();
    box->SetPosition(Lerp(camera->node->Position(), target, share));
    box->localScale.z = 0;
  }
  const Vec3 onScreen = camera->WorldToScreenPoint(target);
  ExpectNear(camera->ScreenToWorldPoint(onScreen), target);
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
  Screen::Get().width = RoundToInt(0.45 * 990);
  EXPECT_NEAR(narrow, camera->HalfViewAt(10).x, 0.02f) << "as wide as the narrowest shape";
}

Routine Inner(List<std::string>& steps) {
  steps.Add("inner");
  co_yield WaitSeconds(1);
}

Routine Outer(List<std::string>& steps) {
  co_yield Inner(steps);
  steps.Add("waited");
  co_yield WaitRealSeconds(1);
  steps.Add("end");
}

TEST_F(SceneTest, RoutinesRunToTheirFirstWaitAndEndWithTheirHost) {
  const Ref<Probe> host = Node::Create("host")->Add<Probe>();
  List<std::string> steps;
  host->StartRoutine(Outer(steps));
  EXPECT_THAT(steps, ElementsAre("inner"));
  Time::Get().timeScale = 0;
  engine.Wait(2);
  EXPECT_THAT(steps, ElementsAre("inner"));
  Time::Get().timeScale = 2;
  engine.Wait(0.55f);
  EXPECT_THAT(steps, ElementsAre("inner", "waited"));

  host->node->SetActive(false);
  host->node->SetActive(true);
  engine.Wait(2);
  EXPECT_THAT(steps, ElementsAre("inner", "waited"));
}

Routine DestroyOwnHost(Ref<Node> host, int& resumed) {
  co_yield NextFrame();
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
  EXPECT_EQ(Object::LiveCount(), objects + 4);

  Destroy(branch);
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
