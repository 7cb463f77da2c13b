// Steps the in-scene win handlers share: the progress stars, pieces growing into view, the egg, and the
// look-up a step does when it runs.
#pragma once
#include <string>

#include "platform/object.h"

namespace Kinnoli::Staged {

/// Colour of a progress star once earned.
inline constexpr Color kStarYellow{1, 0.92156863f, 0.015686275f, 1};

/// The object `name` of the scene, or nullptr with an error line "<handler>: '<name>' not found.".
SceneObject* FindForStep(const std::string& name, const char* handler);
/// Turns the star image `name` ("Star3") yellow; false, and logged, when there is none.
bool ColourStar(const std::string& name, const char* handler);
/// A piece grows into view: local scale to (1, 1, 0) in 0.2 s, smooth, and its box collider (its own,
/// else the first among its children) switched on. Made active first when `activate`.
void Grow(const Ref<SceneObject>& piece, bool activate, const char* handler);
/// Plays the audio source of "Suction"; false, and logged, when it is missing.
bool SuctionPlay(const char* handler);
/// Makes the egg active.
void ShowEgg(const Ref<SceneObject>& egg, const char* handler);

}  // namespace Kinnoli::Staged
