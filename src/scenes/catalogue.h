// SPDX-License-Identifier: GPL-3.0-or-later
// Every scene of the build: build indices 0..150 and the named scenes, each with its builder.
#pragma once

namespace Kinnoli {
class Engine;
namespace Scenes {

/// Registers every scene with the engine, and the clips and sprite resources the scenes use.
void RegisterAll(Engine& engine);

}  // namespace Scenes
}  // namespace Kinnoli
