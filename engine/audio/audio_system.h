#pragma once
// Owns the sound back end (silence until one is set) and the listener volume,
// the master volume of every sound the game makes.
#include <memory>
#include <vector>

#include "engine/audio/backend.h"
#include "engine/core/world.h"

namespace eng {

class AudioSource;

class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // Replaces the back end; the listener volume carries over, looping clips go on.
  void setBackend(std::shared_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // 0..1 (clamped); muting works through this alone. While the window is
  // minimised the back end plays at volume 0 whatever this says.
  void setListenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }

  // Step 8: the back end hears the real time that passed; volumes follow the sources.
  void render() override;

  // Registration, done by sources as they are enabled and disabled.
  void addSource(AudioSource* s);
  void removeSource(AudioSource* s);

 private:
  World& world_;
  std::shared_ptr<AudioBackend> backend_;
  float listenerVolume_ = 1;
  bool quiet_ = false;  // the window is minimised
  std::vector<AudioSource*> sources_;
};

}  // namespace eng
