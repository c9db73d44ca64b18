// Faces the service gives members who have not composed their own: a composed face vector chosen
// from the screen name (without case), the same on every run and for every host.
#pragma once

#include <string>
#include <string_view>

namespace zlvhost {

// The face vector as the client sends one: "0," then the twelve parts (body, head, hair, nose,
// eyes, eyebrows, mouth, ears, glasses, moustache, beard, hat), each followed by a comma. The first
// eight are always drawn; glasses, moustache, beard and hat now and then.
std::string GeneratedFace(std::string_view screenName);

} // namespace zlvhost
