#pragma once
// Offers the settings kept in memory (the file was busy, full or read-only) to
// the file again once a frame, so they reach it as soon as it takes them.
#include "engine/core/world.h"

namespace eng {

class SettingsSaver final : public System {
 public:
  explicit SettingsSaver(World&) {}
  void endFrame() override;
};

}  // namespace eng
