#include "scenes/catalogue.h"
namespace Kinnoli::Scenes {
void RegisterAll(Engine&) {}
}
