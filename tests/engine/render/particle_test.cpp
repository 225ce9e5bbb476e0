// Particle effects: bursts, rates, lifetimes, pause, seeding and drawing.
#include "tests/engine/render/recording_backend.h"

namespace rendertest {
namespace {

using eng::Vec3;

// Builds particle effects in a test world, steps it by frames or seconds, then checks the live
// particles or the draw calls recorded by the backend. Each effect is configured inside the
// world's build step, so its starting burst already uses the test's settings. Several tests choose
// lifetimes longer than the run, which makes the particle count equal the number emitted.
class ParticleTest : public RenderTest {
 protected:
  // The world owns the returned effect, so the reference holds until its object is destroyed.
  // Effects made earlier in a test stay in the same world and keep advancing with later frames.
  eng::ParticleEffect& make(const std::function<void(eng::ParticleEffect&)>& setup) {
    // Set up before the effect is enabled, as a template does.
    eng::ParticleEffect* effect = nullptr;
    world.build([&](eng::World& w) {
      auto& o = w.create("Explosion");
      effect = &o.add<eng::ParticleEffect>();
      setup(*effect);
      return &o;
    });
    return *effect;
  }
};

TEST_F(ParticleTest, BurstAtOnceCappedByTheLimit) {
  auto& e = make([](auto& p) {
    p.burstCount = 25;
    p.lifetime = {2, 3};
  });
  EXPECT_EQ(e.particleCount(), 25u) << "a burst comes as soon as the effect plays";
  auto& capped = make([](auto& p) {
    p.burstCount = 50;
    p.maxParticles = 20;
  });
  EXPECT_EQ(capped.particleCount(), 20u);
  auto& idle = make([](auto& p) {
    p.burstCount = 5;
    p.playOnAwake = false;
  });
  EXPECT_EQ(idle.particleCount(), 0u);
  idle.play();
  EXPECT_EQ(idle.particleCount(), 5u);
}

TEST_F(ParticleTest, ParticlesGoAtTheEndOfTheirLifetime) {
  auto& e = make([](auto& p) {
    p.burstCount = 10;
    p.lifetime = {0.5f, 0.5f};
    p.duration = 0.1f;
  });
  // 29 frames are 0.483 s, just short of the 0.5 s lifetime, and the two frames below bring it to
  // 0.517 s. Stopping on either side of frame 30 keeps rounding out of the result.
  frame(29);
  EXPECT_EQ(e.particleCount(), 10u);
  EXPECT_TRUE(e.isAlive());
  EXPECT_FALSE(e.isPlaying()) << "the cycle is over, the particles live on";
  frame(2);
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_FALSE(e.isAlive());
}

TEST_F(ParticleTest, RateEmitsOverTheCycleAndLoopsRepeatTheBurst) {
  auto& steady = make([](auto& p) {
    p.rate = 30;
    p.duration = 1;
    p.lifetime = {10, 10};
  });
  runFor(1.0);
  EXPECT_NEAR(static_cast<double>(steady.particleCount()), 30, 1);
  runFor(1.0);
  EXPECT_NEAR(static_cast<double>(steady.particleCount()), 30, 1) << "one cycle only";

  auto& looping = make([](auto& p) {
    p.burstCount = 5;
    p.loop = true;
    p.duration = 0.5f;
    p.lifetime = {10, 10};
  });
  runFor(1.0);
  // Bursts fall at 0, 0.5 and 1.0 s, giving 3 * 5 = 15. The two extra frames carry the clock past
  // the 1.0 s boundary, whichever way the steps round.
  frame(2);
  EXPECT_EQ(looping.particleCount(), 15u) << "the first burst and one per new cycle";
  EXPECT_TRUE(looping.isPlaying());
  looping.stop();
  // Another second would bring two more bursts if stop() did not end the cycles; the living
  // particles stay.
  frame(60);
  EXPECT_EQ(looping.particleCount(), 15u);
}

TEST_F(ParticleTest, FrozenWhileTheTimeScaleIsZero) {
  auto& e = make([](auto& p) {
    p.burstCount = 8;
    p.rate = 20;
    p.lifetime = {1, 1};
    p.startSpeed = {2, 4};
    p.gravity = {0, -9.8f, 0};
  });
  frame(5);
  // This must be a snapshot: a view of the live list would compare the particles with themselves.
  const auto before = e.particles();
  world.clock.timeScale = 0;
  // 120 frames would be 2 s at normal speed, twice the lifetime, so an effect that ignored the
  // time scale would lose these particles.
  frame(120);
  ASSERT_EQ(e.particles().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(e.particles()[i].position, before[i].position);
    EXPECT_EQ(e.particles()[i].age, before[i].age);
  }
  world.clock.timeScale = 1;
  frame();
  EXPECT_NE(e.particles()[0].position, before[0].position);
}

TEST_F(ParticleTest, MotionFollowsSpeedDirectionAndGravity) {
  auto& e = make([](auto& p) {
    p.burstCount = 20;
    p.startSpeed = {3, 3};
    p.direction = 90;
    p.spreadAngle = 0;
    p.lifetime = {5, 5};
  });
  frame(30);
  // 3 units per second for 0.5 s along 90 degrees is 1.5 up; with no spread all 20 particles land
  // on the same point.
  for (auto& p : e.particles()) expectNear(p.position, {0, 1.5f, 0}, 1e-3f);

  auto& falling = make([](auto& p) {
    p.burstCount = 1;
    p.startSpeed = {0, 0};
    p.gravity = {0, -10, 0};
    p.lifetime = {5, 5};
  });
  runFor(1.0);
  EXPECT_NEAR(falling.particles()[0].velocity.y, -10, 1e-3f);
  // The exact fall is 10 / 2 = 5. Sixty discrete steps give about 5.08 or 4.92, depending on
  // whether velocity or position is updated first, hence the wide tolerance.
  EXPECT_NEAR(falling.particles()[0].position.y, -5, 0.1f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindLocalOnesTravelAlong) {
  auto setup = [](bool inWorld) {
    return [inWorld](eng::ParticleEffect& p) {
      p.burstCount = 1;
      p.startSpeed = {0, 0};
      p.lifetime = {5, 5};
      p.worldSpace = inWorld;
    };
  };
  auto& inWorld = make(setup(true));
  auto& local = make(setup(false));
  inWorld.object().setPosition({2, 0, 0});
  local.object().setPosition({2, 0, 0});
  frame();
  // Both draw: the world one where it was emitted, the local one with its object.
  auto calls = backend->worldCalls();
  ASSERT_EQ(calls.size(), 2u);
  // Vertices 0 and 2 are opposite corners, so their midpoint is the particle's centre. At 100
  // pixels per unit the origin lies at x 360, and the local particle moved by 2 units at 560.
  expectNear(calls[0].vertices[0].pos + (calls[0].vertices[2].pos - calls[0].vertices[0].pos) * 0.5f, {360, 640});
  expectNear(calls[1].vertices[0].pos + (calls[1].vertices[2].pos - calls[1].vertices[0].pos) * 0.5f, {560, 640});
}

TEST_F(ParticleTest, SeededRunsRepeatAndEffectsDiffer) {
  auto setup = [](eng::ParticleEffect& p) {
    p.burstCount = 6;
    p.startSpeed = {1, 5};
    p.lifetime = {0.5f, 2};
    p.startColorA = {1, 0, 0, 1};
    p.startColorB = {1, 1, 0, 1};
  };
  auto velocities = [](const eng::ParticleEffect& e) {
    std::vector<Vec3> v;
    for (auto& p : e.particles()) v.push_back(p.velocity);
    return v;
  };
  eng::Random::setRunSeed(1234);
  auto first = velocities(make(setup));
  auto second = velocities(make(setup));
  // The seed has to be set before the effect is built, because its burst draws random values at
  // once.
  eng::Random::setRunSeed(1234);
  EXPECT_EQ(velocities(make(setup)), first);
  EXPECT_NE(second, first) << "each effect draws from its own generator";
  // The run seed is static state, so leaving it set would carry over into later tests.
  eng::Random::setRunSeed(std::nullopt);
}

TEST_F(ParticleTest, DrawnAsOneBatchThatShrinksAndFades) {
  auto& e = make([](auto& p) {
    p.sprite = makeSprite("Sprite/Particle/Spark", 32, 32);
    p.burstCount = 3;
    p.startSpeed = {0, 0};
    p.lifetime = {1, 1};
    p.startSize = {0.5f, 0.5f};
    p.endSizeFactor = 2;
    p.startColorA = p.startColorB = {1, 0.5f, 0, 0.8f};
    p.endAlpha = 0;
    p.sortingOrder = 7;
  });
  frame();
  auto calls = backend->worldCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texture, e.sprite);
  // Three particles of four vertices and two triangles each share one call.
  EXPECT_EQ(calls[0].vertices.size(), 12u);
  EXPECT_EQ(calls[0].triangles(), 6u);
  EXPECT_NEAR((calls[0].vertices[1].pos - calls[0].vertices[0].pos).length(), 50 * (1 + 1.0f / 60), 0.1f);
  // Sized for the largest the effect gets.
  expectNear(calls[0].texturePixels, {100, 100});
  // The particles are now about 31/60 s old: the edge is 50 * 1.52 = 75.8 pixels and alpha 0.8 *
  // 0.48 = 0.39, both inside the tolerances around the halfway values.
  runFor(0.5);
  calls = backend->worldCalls();
  EXPECT_NEAR((calls[0].vertices[1].pos - calls[0].vertices[0].pos).length(), 50 * 1.5f, 1);
  EXPECT_NEAR(calls[0].color().a, 0.4f, 0.02f);
}

TEST_F(ParticleTest, HidingClearsAndShowingPlaysAgain) {
  auto& e = make([](auto& p) {
    p.burstCount = 4;
    p.lifetime = {5, 5};
  });
  e.object().setActive(false);
  EXPECT_EQ(e.particleCount(), 0u);
  // Showing the object is enough to replay the burst; neither play() nor a frame is needed.
  e.object().setActive(true);
  EXPECT_EQ(e.particleCount(), 4u);
}

TEST_F(ParticleTest, AFinishedEffectCanRemoveItsObject) {
  auto& e = make([](auto& p) {
    p.burstCount = 4;
    p.lifetime = {0.2f, 0.2f};
    p.duration = 0.1f;
    p.destroyWhenDone = true;
  });
  // Taken before the object goes, since e dangles afterwards. The cycle ends after 6 frames but
  // the particles live for 12, so the object must still exist at frame 10 and be gone by frame 15.
  auto handle = e.object().ref();
  frame(10);
  EXPECT_TRUE(handle);
  frame(5);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace rendertest
