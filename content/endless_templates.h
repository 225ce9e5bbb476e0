#pragma once
// Registers the endless run's object templates under their resource paths.

namespace content {

void registerEndlessTemplates();

}  // namespace content
