#pragma once
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A control that runs its click listeners when the pointer is pressed and released on it. On a UI
// element its RectTransform is the area it answers to (its images and labels pass their hits on
// to it); on a scene object with a box collider it is reached by a ray from the main camera.
// A button takes presses only while it is clickable: enabled, on an object active in the hierarchy,
// interactable, and with every canvas above it switched on. One that is not clickable lets the
// pointer through to whatever lies behind it.
class Button final : public Component {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    bool interactable = true;

    ListenerId AddClickListener(Listener listener);
    void RemoveClickListener(ListenerId id);
    void RemoveAllClickListeners();
    size_t ClickListenerCount() const;

    bool IsClickable() const;

private:
    friend class UiSystem;
    // Listeners run in the order they were added; ones added or removed by a listener take effect
    // from the next click.
    void RunClickListeners();

    // Each listener lives in its own block, so that one added while the list is being run cannot
    // move the one that is running. A listener removed while a click runs stays until the last run
    // returns, marked with the run it was removed in: a click runs what was there when it began.
    struct Entry {
        ListenerId id;
        Listener listener;
        uint64_t removedIn = 0; // 0 while listed; else one more than the runs begun when it was removed
    };
    void Sweep();

    std::vector<std::unique_ptr<Entry>> _listeners;
    ListenerId _nextId = 1;
    uint64_t _runs = 0; // runs begun
    int _running = 0;   // runs under way (a listener may click its own button)
};

} // namespace platform
