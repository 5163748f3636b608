// The framework's components that scene files may name.
#pragma once

namespace quennet {

class ComponentTypes;

void RegisterFrameworkComponents(ComponentTypes& types);

}  // namespace quennet
