#include "content/register.h"

namespace content {

void registerContent() {
  // Scenes and templates register here as they are built.
}

}  // namespace content
