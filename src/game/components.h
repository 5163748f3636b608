// The components that the game's scene files may name.
#pragma once

namespace quennet {

class ComponentTypes;

/// Those of the game and of the framework.
void RegisterGameComponents(ComponentTypes& types);

}  // namespace quennet
