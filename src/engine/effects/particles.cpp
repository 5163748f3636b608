/*
 * Runs two effects that rebuild their triangles at each draw from a list kept between frames.
 * ParticleSystem's OnUpdate emits what is due, then moves and ages the particles, then drops the
 * dead, and Draw turns the rest into quads in the node's space. The clock, random generator and
 * emitting state live in Swarm, which Play and Stop change and OnUpdate advances. TrailRenderer
 * samples its node's world position in OnLateUpdate, and its Draw joins the samples into a ribbon
 * shaped by their ages.
 */
#include "engine/effects/particles.h"

#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/scene/properties.h"
#include "engine/services/random.h"
#include "engine/services/time.h"

namespace quennet {
namespace {

constexpr size_t kMaxParticles = 500;

struct Particle {
  /// Where the node was at birth, in the world.
  Vec3 birthplace;
  Vec2 position;
  Vec2 velocity;
  Color color;
  float age = 0;
  float lifetime = 0;
  float size = 0;
  float angle = 0;
  float spin = 0;
};

Vec2 Heading(float degrees) { return {std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))}; }

}  // namespace

struct ParticleSystem::Swarm {
  float Pick(Vec2 range) { return random.Range(range.x, range.y); }

  // At kMaxParticles the rest of `count` is dropped, not saved for later. The reference from
  // emplace_back holds only until the next one, which may move the vector.
  void Emit(const ParticleSystem& system, int count) {
    for (; count > 0 && particles.size() < kMaxParticles; --count) {
      Particle& particle = particles.emplace_back();
      particle.birthplace = system.worldSpace ? system.node->Position() : Vec3(0);
      particle.position.x = system.area.x * Pick({-0.5f, 0.5f});
      particle.position.y = system.area.y * Pick({-0.5f, 0.5f});
      particle.velocity = Heading(system.direction + system.spread * Pick({-0.5f, 0.5f}));
      particle.velocity *= Pick(system.speed);
      // A clear `otherColor` gives a factor of 0, so plain `startColor`, and draws no random
      // number.
      particle.color = Lerp(system.startColor, system.otherColor, system.otherColor == kClear ? 0 : random.Value());
      particle.lifetime = Pick(system.lifetime);
      particle.size = Pick(system.size);
      particle.angle = Pick(system.angle);
      particle.spin = Pick(system.spin);
    }
  }

  // The clock is negative while the delay runs, and nothing is emitted or earned until it reaches
  // zero.
  void EmitDue(const ParticleSystem& system, float dt) {
    clock += dt;
    if (clock < 0) return;
    if (std::exchange(burstDue, false)) Emit(system, system.burst);
    // At a rate of 90 and frames of 1/60 second, 1.5 is owed: one particle leaves and 0.5 stays,
    // so the next frame owes 2 and emits both.
    owed += system.rate * dt;
    Emit(system, static_cast<int>(owed));
    owed -= std::floor(owed);
    if (clock < system.duration) return;
    // `loop` decides both whether emission goes on and whether the next round has its burst. The
    // clock returns to 0, not to `-delay`, so only the first round is delayed.
    emitting = burstDue = system.loop;
    clock = 0;
  }

  // Living particles stay, so a replay adds to what is still in flight.
  void Restart(const ParticleSystem& system) {
    emitting = burstDue = true;
    clock = -system.delay;
  }

  RandomGenerator random;
  std::vector<Particle> particles;
  float clock = 0;
  /// The fraction of a particle that the rate has earned so far.
  float owed = 0;
  bool emitting = false;
  bool burstDue = false;
};

ParticleSystem::ParticleSystem() : swarm(std::make_unique<Swarm>()) {
  raycastTarget = false;
  swarm->random.InitState(InstanceId());
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Describe(Properties& properties) {
  Graphic::Describe(properties);
  properties.Add("sprite", sprite);
  properties.Add("playOnEnable", playOnEnable);
  properties.Add("loop", loop);
  properties.Add("duration", duration);
  properties.Add("delay", delay);
  properties.Add("burst", burst);
  properties.Add("rate", rate);
  properties.Add("area", area);
  properties.Add("direction", direction);
  properties.Add("spread", spread);
  properties.Add("lifetime", lifetime);
  properties.Add("speed", speed);
  properties.Add("size", size);
  properties.Add("angle", angle);
  properties.Add("spin", spin);
  properties.Add("gravity", gravity);
  properties.Add("drag", drag);
  properties.Add("startColor", startColor);
  properties.Add("otherColor", otherColor);
  properties.Add("sizeOverLife", sizeOverLife);
  properties.Add("alphaOverLife", alphaOverLife);
  properties.Add("worldSpace", worldSpace);
  properties.Add("unscaledTime", unscaledTime);
}

void ParticleSystem::Play() {
  for (const Ref<ParticleSystem>& system : node->AllInTree<ParticleSystem>()) system->swarm->Restart(*system);
}

void ParticleSystem::Stop() {
  for (const Ref<ParticleSystem>& system : node->AllInTree<ParticleSystem>()) system->swarm->emitting = false;
}

// True during the delay too, and after the last emission until the last particle has died.
bool ParticleSystem::IsPlaying() const { return swarm->emitting || !swarm->particles.empty(); }

void ParticleSystem::OnEnable() {
  if (playOnEnable) swarm->Restart(*this);
}

void ParticleSystem::OnDisable() {
  swarm->emitting = false;
  swarm->particles.clear();
}

void ParticleSystem::OnUpdate() {
  const float dt = unscaledTime ? Time::Get().unscaledDeltaTime : Time::Get().deltaTime;
  if (swarm->emitting) swarm->EmitDue(*this, dt);
  // Particles emitted just above are in the list already, so they age and move in their first
  // frame.
  for (Particle& particle : swarm->particles) {
    particle.age += dt;
    // The clamp makes heavy drag stop a particle instead of turning it back: a drag of 5 over 0.3
    // seconds would give a factor of -0.5, and gives 0.
    particle.velocity = (particle.velocity - Vec2(0, gravity * dt)) * Clamp01(1 - drag * dt);
    particle.position += particle.velocity * dt;
    particle.angle += particle.spin * dt;
  }
  // Draw divides by `lifetime`; a particle born with a lifetime of 0 is removed here before it
  // gets there.
  std::erase_if(swarm->particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::Draw(Painter& painter) {
  if (swarm->particles.empty()) return;
  // Scaled to a width of 1: bounds of 2 by 4 give (1, 2), so a `size` of 0.5 makes a quad 0.5 wide
  // and 1 high.
  const Vec2 shape = sprite ? sprite->bounds.size / sprite->bounds.size.x : Vec2(1);
  const Quat facing = painter.FacingCamera();
  std::vector<Vertex> vertices;
  for (const Particle& particle : swarm->particles) {
    const float life = particle.age / particle.lifetime;
    const Vec2 extent = shape * particle.size * sizeOverLife.Evaluate(life);
    Color shown = particle.color * color * tint;
    shown.a *= alphaOverLife.Evaluate(life);

    // Vertices are in the node's space. Taking the birthplace back through the node's present
    // transform cancels what the node has moved since.
    const Vec3 origin = worldSpace ? node->InverseTransformPoint(particle.birthplace) : Vec3(0);
    // `across` is `along` turned by 90 degrees: an angle of 90 gives (0, 1) and (-1, 0).
    const Vec2 along = Heading(particle.angle), across(-along.y, along.x);
    const size_t first = vertices.size();
    AddQuad(vertices, {-extent / 2.f, extent}, kWholeSprite, shown);
    for (Vertex& vertex : std::span(vertices).subspan(first)) {
      const Vec2 flat = particle.position + along * vertex.position.x + across * vertex.position.y;
      vertex.position = origin + facing * Vec3(flat, 0);
    }
  }
  painter.DrawTriangles(sprite, vertices);
}

void TrailRenderer::Describe(Properties& properties) {
  Graphic::Describe(properties);
  properties.Add("time", time);
  properties.Add("width", width);
}

void TrailRenderer::OnLateUpdate() {
  constexpr float kShortestStep = 0.02f;
  const double now = Time::Get().time;
  std::erase_if(points, [&](const Point& point) { return now - point.time >= time; });
  const Vec3 position = node->Position();
  // A node at rest adds no points, so its trail runs out and a single point is put back.
  if (points.empty() || glm::distance(points.back().position, position) > kShortestStep)
    points.push_back({position, now});
}

void TrailRenderer::Draw(Painter& painter) {
  // A ribbon needs two points, and `time` is a divisor below.
  if (points.size() < 2 || time <= 0) return;
  const Vec4 dye = material.values.GetOr("_TintColor", Vec4(1));
  const Color shown = color * tint * Color{dye.r, dye.g, dye.b, dye.a};
  const Vec3 view = painter.FacingCamera() * Vec3(0, 0, 1);

  std::vector<Vertex> edges;
  for (size_t i = 0; i < points.size(); ++i) {
    // The direction runs from the previous point to the next; at either end the point itself
    // stands in for the missing neighbour.
    const Vec3 step = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
    // With a `time` of 0.3, a point 0.15 seconds old gives 0.5: half the width and half the alpha.
    const float left = Clamp01(1 - static_cast<float>(Time::Get().time - points[i].time) / time);
    const Vec3 side = Normalized(glm::cross(node->InverseTransformVector(step), view)) * (width * left / 2);
    const Vec3 middle = node->InverseTransformPoint(points[i].position);
    for (const Vec3& edge : {middle - side, middle + side}) edges.push_back({edge, shown.WithAlpha(shown.a * left)});
  }
  std::vector<Vertex> vertices;
  // Each edge point from the third on makes a triangle with the two before it, so 3 points give 6
  // edge points and 4 triangles.
  for (size_t i = 2; i < edges.size(); ++i) vertices.insert(vertices.end(), {edges[i - 2], edges[i - 1], edges[i]});
  painter.DrawTriangles(nullptr, vertices);
}

}  // namespace quennet
