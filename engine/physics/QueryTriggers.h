#pragma once
// Whether a ray cast or sweep reports trigger colliders. They do unless asked not to.
namespace engine {

enum class QueryTriggers { Collide, Ignore };

}  // namespace engine
