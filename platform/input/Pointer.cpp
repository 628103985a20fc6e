/*
 * Folds the pointer events queued since the last frame into one frame's state, in arrival order.
 */
#include "platform/input/Pointer.h"

namespace platform {

void Pointer::BeginFrame() {
    _state.wentDown = false;
    _state.wentUp = false;
    _frameEvents.swap(_queue);
    _queue.clear();
    for (const PointerEvent& e : _frameEvents) {
        _state.position = e.position;
        switch (e.action) {
        case PointerAction::Down:
            // A Down and Up within one frame leave both wentDown and wentUp set, with held false.
            if (!_state.held) _state.wentDown = true;
            _state.held = true;
            break;
        case PointerAction::Up:
            if (_state.held) _state.wentUp = true;
            _state.held = false;
            break;
        case PointerAction::Move:
            break;
        }
    }
}

} // namespace platform
