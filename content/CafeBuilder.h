#pragma once
// The two café zones beside the finish, with the nine children the café manager switches, each in
// its initial state: 0 the closed stand and 2 its price (shown until the wallet can pay), 1 the
// purchase button (a scene button; its child 0 lights up with the offer), 3 the offer sign, 4 the
// bought café with its counter (the object whose active flag opens the café for deliveries), 5 the
// cake display that turns during the people-and-cake scene, 6 to 8 the guests and their cake.
#include "content/SceneParts.h"
#include "platform/core/Math.h"

namespace content {

inline const platform::Vec3 CAFE1_PLACE{4.6f, 0.0f, 157.0f};
inline const platform::Vec3 CAFE2_PLACE{4.6f, 0.0f, 163.6f};

void BuildCafes(SceneParts& parts);

} // namespace content
