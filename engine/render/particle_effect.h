#pragma once
// A small CPU particle emitter: the crash explosion, the celebration burst, the
// background drift. Simulated in its per-frame hook with the game's frame time
// step, so it stands still while the time scale is 0. Every random draw comes
// from a generator of its own, seeded from the engine's source when the effect is
// made, so a seeded run repeats.
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleEffect : public Renderer {
 public:
  ParticleEffect();

  // Emission.
  SpriteRef sprite;         // null: solid squares
  int burstCount = 0;       // particles at the start of each cycle
  float rate = 0;           // particles per second during a cycle
  float duration = 1;       // length of a cycle, seconds
  bool loop = false;        // start a new cycle when one ends
  int maxParticles = 1000;  // emission pauses while this many are alive
  Vec2 emitArea{0, 0};      // particles start in this rectangle (world units, centred)
  float emitRadius = 0;     // ... or within this circle around the centre

  // Each particle.
  FloatRange lifetime{1, 1};                               // seconds
  FloatRange startSpeed{1, 1};                             // world units per second
  float direction = 90;                                    // degrees, 0 = +x, 90 = up (in the object's frame)
  float spreadAngle = 360;                                 // full width of the cone around direction, degrees
  FloatRange startSize{0.2f, 0.2f};                        // world units
  float endSizeFactor = 1;                                 // size at the end of life as a factor of the start size
  Color startColorA{1, 1, 1, 1}, startColorB{1, 1, 1, 1};  // each particle picks between the two
  float endAlpha = 0;                                      // alpha at the end of life (fades linearly)
  Vec3 gravity{0, 0, 0};                                   // world units per second squared
  FloatRange startRotation{0, 0};                          // degrees
  FloatRange rotationSpeed{0, 0};                          // degrees per second
  float drag = 0;                                          // speed lost per second, as a fraction
  bool worldSpace = true;                                  // false: particles move with the object
  bool playOnAwake = true;                                 // play whenever the effect is enabled or shown
  bool destroyWhenDone = false;                            // destroy the object once a non-looping effect is over

  void play();   // starts a new cycle (with its burst); live particles stay
  void stop();   // no more emission; live particles finish
  void clear();  // removes every live particle
  bool isPlaying() const { return playing_; }
  // Emitting or with particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  // Advances the simulation by dt seconds (the per-frame hook does this).
  void simulate(float dt);

  struct Particle {
    Vec3 position;  // world, or the object's local space when !worldSpace
    Vec3 velocity;
    float age, lifetime;
    float size, rotation, spin;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;
  bool bounds(WorldBox& out) const override;
  void draw(DrawContext& context) override;

 private:
  void emit(int count);
  Vec3 particleWorld(const Particle& p, const Affine& m) const;
  Random rng_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  double emitDebt_ = 0;  // fractional particles owed to the rate
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace eng
