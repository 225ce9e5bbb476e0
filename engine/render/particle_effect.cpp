/*
 * Simulates and draws square particles on the CPU. Each frame onUpdate passes the clock's step to
 * simulate, which first moves and drops old particles and then adds new ones through emit; bounds
 * and draw only read the resulting list. play and stop switch emission, while particles already
 * alive run on until their lifetime ends or clear removes them. Positions are stored in world
 * space or in the object's space depending on worldSpace, so emit and particleWorld have to read
 * that flag the same way.
 */
#include "engine/render/particle_effect.h"

#include <cmath>

namespace eng {

// Each effect takes one number from the shared source, so a seeded run repeats only if effects are
// made in the same order.
ParticleEffect::ParticleEffect() : rng_(Random::engine().next64()) {}

void ParticleEffect::onEnable() {
  Renderer::onEnable();
  if (playOnAwake) play();
}

void ParticleEffect::onDisable() {
  // A hidden effect vanishes; shown again it starts over (when it plays on awake).
  clear();
  playing_ = false;
  Renderer::onDisable();
}

void ParticleEffect::play() {
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  emit(burstCount);
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::clear() { particles_.clear(); }

void ParticleEffect::onUpdate() {
  simulate(static_cast<float>(world().clock.deltaTime));
  // Checked after the step, so the object goes in the same update in which its last particle dies.
  if (destroyWhenDone && !loop && !isAlive()) world().destroy(&object());
}

void ParticleEffect::simulate(float dt) {
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(dt > 0)) return;
  // Age and move the live particles.
  const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1;
  // Survivors are packed towards the front in their old order; out never passes i, so no unread
  // particle is overwritten and the resize only cuts the tail.
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Velocity changes before position, so the move uses the new velocity. From rest with gravity
    // -10, drag 0.5 and dt 0.1 it becomes -1 * 0.95 = -0.95, and the particle moves -0.095.
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    particles_[out++] = p;
  }
  particles_.resize(out);

  if (!playing_) return;
  // Emission at the rate, over the part of this step that lies inside the cycle.
  float inCycle = dt;
  // With duration 1, cycleTime_ 0.95 and dt 0.1, only 0.05 s of emission counts, so a long last
  // step does not add extra particles.
  if (!loop && duration > 0) inCycle = std::max(0.0f, std::min(dt, duration - cycleTime_));
  cycleTime_ += dt;
  emitDebt_ += static_cast<double>(std::max(0.0f, rate)) * inCycle;
  if (emitDebt_ >= 1) {
    // Whole particles are paid out and the fraction is kept: at 2.5 owed per step, the first step
    // emits 2 and the next 3. The debt is settled even if emit finds no room, so refused particles
    // do not pile up for later.
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    emit(n);
  }
  if (cycleTime_ < duration) return;
  if (!loop) {
    playing_ = false;
    return;
  }
  if (duration <= 0) return;  // an endless cycle: the rate goes on, no bursts
  // A long step can finish several cycles: with duration 1 and cycleTime_ 2.5, two bursts go out
  // and 0.5 is carried over.
  while (cycleTime_ >= duration) {
    cycleTime_ -= duration;
    emit(burstCount);
  }
}

void ParticleEffect::emit(int count) {
  if (count <= 0) return;
  // Room is negative when maxParticles was lowered below the live count, hence the clamp to 0 on
  // the next line.
  const int room = maxParticles - static_cast<int>(particles_.size());
  count = std::min(count, std::max(0, room));
  if (count <= 0) return;
  const Affine m = Affine::of(object());
  const Quat turn = object().rotation();
  for (int i = 0; i < count; ++i) {
    Particle p;
    // Every draw happens in the same order whatever the settings, so a seed repeats.
    Vec3 offset{rng_.range(-0.5f, 0.5f) * emitArea.x, rng_.range(-0.5f, 0.5f) * emitArea.y, 0};
    // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    const float r = emitRadius * std::sqrt(rng_.value());
    const float theta = rng_.range(0.0f, 2 * kPi);
    offset += Vec3{r * std::cos(theta), r * std::sin(theta), 0};
    const float angle = (direction + rng_.range(-0.5f, 0.5f) * spreadAngle) * kDeg2Rad;
    const float speed = rng_.range(startSpeed.min, startSpeed.max);
    const Vec3 dir{std::cos(angle), std::sin(angle), 0};
    // The floor keeps the lifetime above 0, because draw divides by it.
    p.lifetime = std::max(1e-3f, rng_.range(lifetime.min, lifetime.max));
    p.size = std::max(0.0f, rng_.range(startSize.min, startSize.max));
    p.rotation = rng_.range(startRotation.min, startRotation.max);
    p.spin = rng_.range(rotationSpeed.min, rotationSpeed.max);
    p.color = lerp(startColorA, startColorB, rng_.value());
    p.age = 0;
    if (worldSpace) {
      // World-space particles take the object's transform once, here, and their speed is not
      // scaled. Local ones get it whenever they are drawn, scale included.
      p.position = m.apply(offset);
      p.velocity = turn * dir * speed;
    } else {
      p.position = offset;
      p.velocity = dir * speed;
    }
    particles_.push_back(p);
  }
}

Vec3 ParticleEffect::particleWorld(const Particle& p, const Affine& m) const {
  return worldSpace ? p.position : m.apply(p.position);
}

bool ParticleEffect::bounds(WorldBox& out) const {
  if (particles_.empty()) return false;
  const Affine m = Affine::of(object());
  // Takes the longer axis where draw takes the average of the two, so the box is not too small
  // under uneven scale.
  const float grow = worldSpace ? 1.0f : std::max(m.col[0].magnitude(), m.col[1].magnitude());
  float biggest = 0;
  for (const Particle& p : particles_) {
    out.add(particleWorld(p, m));
    biggest = std::max(biggest, p.size * std::max(1.0f, endSizeFactor));
  }
  out.grow(biggest * grow * 0.71f);  // half the diagonal of the largest square
  return true;
}

void ParticleEffect::draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  const Affine m = Affine::of(object());
  const float scale = worldSpace ? 1.0f : (m.col[0].magnitude() + m.col[1].magnitude()) * 0.5f;
  vertices_.clear();
  indices_.clear();
  for (const Particle& p : particles_) {
    const float t = clamp01(p.age / p.lifetime);
    const float half = p.size * lerpUnclamped(1, endSizeFactor, t) * scale * 0.5f;
    Color c = p.color;
    c.a = lerpUnclamped(p.color.a, endAlpha, t);
    if (half <= 0 || c.a <= 0) continue;
    const Vec2 centre = ctx.view.toScreen(particleWorld(p, m));
    // Screen y runs down, so a counter-clockwise world turn is clockwise on screen.
    const float a = -p.rotation * kDeg2Rad;
    const float h = half * ctx.view.pixelsPerUnit;
    const Vec2 ax{std::cos(a) * h, std::sin(a) * h}, ay{-std::sin(a) * h, std::cos(a) * h};
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({centre - ax - ay, {0, 0}, c});
    vertices_.push_back({centre + ax - ay, {1, 0}, c});
    vertices_.push_back({centre + ax + ay, {1, 1}, c});
    vertices_.push_back({centre - ax + ay, {0, 1}, c});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (indices_.empty()) return;
  // One stable size for the whole effect: its largest particle.
  const float px = startSize.max * std::max(1.0f, endSizeFactor) * scale * ctx.view.pixelsPerUnit;
  ctx.backend.drawTriangles(sprite, wholePixels({px, px}), vertices_, indices_);
}

}  // namespace eng
