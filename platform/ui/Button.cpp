/*
 * Runs a button's click listeners while allowing them to add, remove or click again. Removal only
 * marks an entry with a run number; Sweep erases the marked ones once no run is under way, so
 * indices and the running listener stay valid. IsClickable is a separate question:
 * RunClickListeners doesn't ask it.
 */
#include "platform/ui/Button.h"

#include "platform/audio/AudioFacility.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace platform {

Button::ListenerId Button::AddClickListener(Listener listener) {
    const ListenerId id = _nextId++;
    _listeners.push_back(std::make_unique<Entry>(Entry{id, std::move(listener)}));
    return id;
}

void Button::RemoveClickListener(ListenerId id) {
    // An existing mark is kept: a later number would let runs begun since the first removal call
    // the listener again.
    for (const std::unique_ptr<Entry>& e : _listeners)
        if (e->id == id && e->removedIn == 0) e->removedIn = _runs + 1;
    if (_running == 0) Sweep();
}

void Button::RemoveAllClickListeners() {
    for (const std::unique_ptr<Entry>& e : _listeners)
        if (e->removedIn == 0) e->removedIn = _runs + 1;
    if (_running == 0) Sweep();
}

size_t Button::ClickListenerCount() const {
    return static_cast<size_t>(
        std::count_if(_listeners.begin(), _listeners.end(),
                      [](const std::unique_ptr<Entry>& e) { return e->removedIn == 0; }));
}

void Button::Sweep() {
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(),
                                    [](const std::unique_ptr<Entry>& e) { return e->removedIn != 0; }),
                     _listeners.end());
}

bool Button::IsClickable() const {
    return IsActiveAndEnabled() && interactable && Canvas::AllOn(GetGameObject());
}

void Button::RunClickListeners() {
    GetWorld().GetAudio().Play(SoundCue::ButtonClick, 0.6f);
    // What is listed now runs, in order, whatever the listeners add or remove meanwhile; nothing
    // is copied, so a click takes nothing from the heap.
    const uint64_t run = ++_runs;
    // Entries added by a listener land past this count and wait for the next run.
    const size_t count = _listeners.size();
    ++_running;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *_listeners[i];
        // Example: run 1 clicks again, and a listener in run 2 removes an entry, marking it 3.
        // Runs 1 and 2 still call it, as 3 is greater than both; a run 3 nested inside them skips
        // it.
        const bool listedAtStart = e.removedIn == 0 || e.removedIn > run;
        if (listedAtStart && e.listener) e.listener();
    }
    if (--_running == 0) Sweep();
}

} // namespace platform
