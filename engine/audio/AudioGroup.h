#pragma once
// Each source belongs to one group, and each group has a volume of its own under the
// master volume, so music and effects are set apart.
namespace engine {
enum class AudioGroup { Effects = 0, Music = 1 };
}  // namespace engine
