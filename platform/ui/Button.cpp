#include "platform/ui/Button.h"

#include "platform/audio/AudioFacility.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace platform {

Button::ListenerId Button::AddClickListener(Listener listener) {
    const ListenerId id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveClickListener(ListenerId id) {
    _listeners.erase(
        std::remove_if(_listeners.begin(), _listeners.end(), [id](const Entry& e) { return e.id == id; }),
        _listeners.end());
}

void Button::RemoveAllClickListeners() {
    _listeners.clear();
}

bool Button::IsClickable() const {
    return IsActiveAndEnabled() && interactable && Canvas::AllOn(GetGameObject());
}

void Button::RunClickListeners() {
    GetWorld().GetAudio().Play(SoundCue::ButtonClick, 0.6f);
    // A listener may change the list (or destroy this button at the end of the frame): run a copy.
    const std::vector<Entry> listeners = _listeners;
    for (const Entry& e : listeners) {
        if (e.listener) e.listener();
    }
}

} // namespace platform
