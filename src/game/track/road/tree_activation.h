#pragma once

namespace engine {
class Node;
}

/// Sets the own active flag of an object and of every object below it. Activation runs each creation and enable step
/// once, with the whole tree already active; deactivation runs each disable step once.
void SetTreeActive(engine::Node& root, bool active);
