/*
 * Exercises the services that live as long as a game: singletons, timers, object pools, coroutines
 * and event buses. A recorder component listens through its methods and collects what it hears in
 * one string, so the order and number of calls can be compared at once. Most tests share a fixture
 * that is itself the Stage; the singleton tests open and close their own stages, because they
 * check what survives the end of one. Several tests destroy the recorder to show that timers and
 * listeners are dropped with it.
 */
#include <thread>

#include "base/json.h"
#include "framework/behaviour_bases.h"
#include "framework/coroutine_mgr.h"
#include "framework/event_system.h"
#include "framework/pool_mgr.h"
#include "framework/resources/game_config_so.h"
#include "framework/stage.h"
#include "framework/timer_mgr.h"

namespace quennet {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Recorder : Component {
  void OnTimer(const std::string& param) { heard += param; }
  void OnNumber(int key, const Json&) { heard += std::to_string(key); }
  // The cast throws when the payload is not a string, so calling this without a payload would be
  // noticed.
  void OnText(const std::string&, const std::any& payload) { heard += std::any_cast<std::string>(payload); }

  std::string heard;
};

struct Services : testing::Test, Stage {
  Ref<Recorder> recorder = Node::Create("recorder")->Add<Recorder>();
  // Members are initialised in the order of their declaration, so recorder has to stay above this
  // handler, which binds to it.
  TimerMgr::TimerHandler record{recorder.Get(), &Recorder::OnTimer};
  TimerMgr& timers = *TimerMgr::Instance();
};

TEST(Singletons, TheFirstManagerStaysAndNoneOutlivesItsGame) {
  {
    Stage stage;
    const Ref<TimerMgr> first = TimerMgr::Instance();
    EXPECT_EQ(first->node->name, "TimerMgr");
    const Ref<TimerMgr> second = Node::Create("again")->Add<TimerMgr>();
    stage.Step();
    // The duplicate is gone after one step, and the reference to it turns false.
    EXPECT_FALSE(second);
    EXPECT_EQ(TimerMgr::Instance(), first);
    MyEventSystem::RegisterEvent("key", [](auto&, auto&) {});
  }
  EXPECT_FALSE(TimerMgr::Existing());
  // Unregistering after the stage has ended must be harmless, as cleanup code may run that late.
  MyEventSystem::UnRegisterEvent("key", [](auto&, auto&) {});
  Stage next;
  // A new stage starts with an empty bus: the listener registered under the same key before is not
  // called.
  EXPECT_FALSE(QEventSystem::GetInstance().Send_Obj("key", {}));
}

TEST(Singletons, ConfigurationComesFromTheFirstAsset) {
  {
    Stage stage({{"template:SingletonSo/a", R"(<node name="a"><GameConfigSo battleDebugFlags="6"/></node>)"},
                 {"template:SingletonSo/b", R"(<node name="b"><GameConfigSo/></node>)"},
                 {"template:Acts/npc_act_2", R"(<node name="npc_act_2"><NPCActConfig delay="3"/></node>)"},
                 {"template:Acts/ui_7", R"(<node name="ui_7"><NPCActConfig/></node>)"}});
    EXPECT_EQ(GameConfigSo::Instance()->battleDebugFlags, 6);
    EXPECT_EQ(GameConfigSo::Instance()->InstanceName(), "GameConfigSo");
    // The number in npc_act_2 is the index, so the list has three places; ui_7 does not add any.
    ASSERT_EQ(GameConfigSo::Instance()->actConfigs.Count(), 3);
    EXPECT_EQ(GameConfigSo::Instance()->actConfigs[2]->delay, 3);
    EXPECT_THAT(stage.Logged(LogType::Log).Items(), Contains("Duplicated sso found: b").Times(1));
  }
  Stage empty;
  EXPECT_FALSE(GameConfigSo::Instance());
  EXPECT_THAT(empty.Errors(), ElementsAre("No singleton so found at runtime!"));
}

TEST_F(Services, TheOtherBasesMakeOneInstance) {
  struct Plain : Singleton<Plain> {};
  std::shared_ptr<Plain> fromThread;
  std::thread thread([&] { fromThread = Plain::Instance(); });
  const auto fromHere = Plain::Instance();
  thread.join();
  EXPECT_EQ(fromThread, fromHere);
  const auto replacement = std::make_shared<Plain>();
  Plain::SetInstance(replacement);
  EXPECT_EQ(Plain::Instance(), replacement);
  Plain::SetInstance(nullptr);
  // The test still holds replacement, so its address cannot be reused and the comparison is
  // reliable.
  EXPECT_NE(Plain::Instance(), replacement);
  EXPECT_TRUE(Plain::Instance());

  EXPECT_EQ(&TestSingletonComponent::Instance(), &TestSingletonComponent::Instance());
  EXPECT_THROW(BaseSingletonComponent<Plain>::Instance(), Error);

  struct Keeper : BaseBehaviourSingleton<Keeper> {};
  const Ref<Node> named = Node::Create("Keeper");
  Keeper::GetInstance()->Dispose();
  // The node that already bears the name is used as the host, also for the new instance made after
  // Dispose.
  EXPECT_EQ(Keeper::GetInstance(), named->Get<Keeper>());
}

TEST_F(Services, TimersKeepTheirDelaySpaceAndCount) {
  const int once = timers.ScheduleOnce(record, "o", 0.625f);
  timers.Schedule(record, "r", 2, 0.5f, 0, false);
  const int loop = timers.ScheduleLoop(record, "l", 0.5f, 1);
  timers.UnSchedule(loop);  // Too early to reach it.
  for (int frame = 0; frame < 6; ++frame) {
    Step(1, 0.25f);
    recorder->heard += '.';
  }
  // Frames end at 0.25 s, 0.5 s and so on. The second r comes at 0.5 s, not 0.75 s, so the space
  // counts from when the first was due and not from the frame that ran it. The o due at 0.625 s
  // waits for the frame at 0.75 s, and the loop runs at 1 s and 1.5 s.
  EXPECT_EQ(recorder->heard, "r.r.o.l..l.");
  EXPECT_FALSE(timers.AlreadyScheduled(once));

  DestroyNow(recorder->node);
  Step();
  EXPECT_FALSE(timers.AlreadyScheduled(loop));
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(Services, TimersAreRemovedByTheirMethodAndSurviveFailures) {
  timers.ScheduleOnce([](auto&) { Fail("broken"); }, 0);
  timers.ScheduleOnce([&](auto&) { timers.UnSchedule({recorder.Get(), &Recorder::OnTimer}); }, 0);
  timers.ScheduleLoop(record, "a", 0, 0);
  timers.ScheduleLoop(record, "b", 0, 0);
  Step(3);
  // Unscheduling by method removes one timer, the earliest match. That is a, which goes before its
  // turn in the same frame, while b runs in all three.
  EXPECT_EQ(recorder->heard, "bbb");
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("broken")));
}

TEST_F(Services, PoolsReuseHiddenCopiesAndDropDestroyedOnes) {
  const Ref<Node> original = TemplateBuilder().Build(R"(<node name="hint" active="false"/>)");
  const auto take = [&] { return PoolMgr::Of(original)->Usable(recorder->node)->node; };
  const Ref<Node> first = take();
  const Ref<Node> second = take();
  EXPECT_EQ(second->FullPath(), "recorder/hint_Pooled_1");
  second->SetActive(false);
  DestroyNow(first);
  EXPECT_EQ(take(), second);
  EXPECT_TRUE(second->IsActiveInHierarchy());
  // Numbers are not given out twice: only one copy is left, yet the new one gets 2.
  EXPECT_EQ(take()->name, "hint_Pooled_2");
}

// The routine keeps a reference to steps, so the counter has to live as long as the routine is
// being advanced. The last wait ends within the same frame, so the routine finishes in the step
// that reaches the limit.
Routine Count(int& steps, int limit) {
  while (++steps < limit) co_yield NextFrame();
  co_yield EndOfFrame();
}

TEST_F(Services, ATaskPausesAndTellsHowItEnded) {
  int steps = 0;
  int otherSteps = 0;
  std::vector<bool> endings;
  const auto task = std::make_shared<CoroutineMgr::TaskState>(Count(steps, 3));
  const auto other = std::make_shared<CoroutineMgr::TaskState>(Count(otherSteps, 99));
  for (const auto& each : {task, other}) {
    each->Finished.Add([&](bool stopped) { endings.push_back(stopped); });
    each->Start();
  }
  Step(2);
  task->Pause();
  other->Stop();
  Step(3);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(task->Paused());
  task->Unpause();
  EXPECT_FALSE(task->Paused());
  Step();
  // Start does not run the body at once: two steps give a count of 2.
  EXPECT_EQ(otherSteps, 2);
  // The flag is true for the task that was stopped and false for the one that ran to its end after
  // the pause.
  EXPECT_THAT(endings, ElementsAre(true, false));
}

TEST_F(Services, AManagedRoutineStartsAtOnceAndStopsThroughACopy) {
  int steps = 0;
  const Routine routine = Count(steps, 99);
  CoroutineMgr::CreateTask(routine);
  EXPECT_EQ(steps, 1);
  Step(2);
  // The manager recognises the task by its routine, as copies of a routine share one state.
  CoroutineMgr::StopTask(routine);
  Step(3);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(routine.IsDone());
}

TEST_F(Services, ListenersAreKnownByObjectAndMethod) {
  enum class Sent { Seven = 7 };
  QEventSystem& bus = QEventSystem::GetInstance();
  EXPECT_FALSE(bus.Send(7, {}));
  EXPECT_TRUE(bus.Register(7, {recorder.Get(), &Recorder::OnNumber}));
  EXPECT_FALSE(bus.Register(7, {recorder.Get(), &Recorder::OnNumber}));
  MyEventSystem::RegisterEvent("7", {recorder.Get(), &Recorder::OnText});
  bus.Send(Sent::Seven, {});
  bus.UnRegister(7, {recorder.Get(), &Recorder::OnNumber});
  // Send tells whether the key is known, not whether anyone was called: it was false before the
  // first registration and stays true after the only listener has left.
  EXPECT_TRUE(bus.Send(7, {}));
  MyEventSystem::SendEvent("7", std::string("!"));
  EXPECT_EQ(recorder->heard, "7!");

  DestroyNow(recorder->node);
  // Had the destroyed recorder been called, its cast would have thrown on the missing payload.
  EXPECT_NO_THROW(MyEventSystem::SendEvent("7"));
}

TEST_F(Services, ListenersMayChangeTheListWhileItIsFired) {
  std::string order;
  const auto note = [&](char letter) { return OnEvent_Obj([&order, letter](auto&, auto&) { order += letter; }); };
  const OnEvent_Obj removed = note('b');
  std::optional<OnEvent_Obj> first;
  first = [&, letter = std::string(20, 'a')](const std::string& key, auto&) {
    // The listener has to name itself in order to unregister, hence the optional captured by
    // reference.
    MyEventSystem::UnRegisterEvent(key, *std::exchange(first, std::nullopt));
    MyEventSystem::UnRegisterEvent(key, removed);
    MyEventSystem::RegisterEvent(key, note('d'));
    // This reads a captured string after the listener has removed itself, so the bus must keep a
    // running listener alive until it returns.
    order += letter[0];
  };
  for (const OnEvent_Obj& listener : {*first, removed, note('c')}) MyEventSystem::RegisterEvent("key", listener);
  MyEventSystem::SendEvent("key");
  MyEventSystem::SendEvent("key");
  // The first round gives acd: b is removed before its turn, and d, added meanwhile, is still
  // called. The second round gives cd.
  EXPECT_EQ(order, "acdcd");
}

}  // namespace
}  // namespace quennet
