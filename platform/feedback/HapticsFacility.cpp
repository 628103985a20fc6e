#include "platform/feedback/HapticsFacility.h"

#include "platform/core/Assert.h"

namespace platform {

HapticsFacility::HapticsFacility(std::unique_ptr<Haptics> backEnd, Store& store)
    : _backEnd(std::move(backEnd)), _store(store) {
    BAKELINE_ASSERT(_backEnd != nullptr, "HapticsFacility needs a back end");
}

void HapticsFacility::Play(HapticPreset preset) {
    if (IsEnabled()) _backEnd->Play(preset);
}

void HapticsFacility::PlayClip(const std::string& clip) {
    if (IsEnabled()) _backEnd->PlayClip(clip);
}

// Read from the store every time, so the setting is never stale (a reset of the store turns
// vibration back on).
bool HapticsFacility::IsEnabled() const {
    return _store.GetInt(_key, 1) != 0;
}

void HapticsFacility::SetEnabled(bool enabled) {
    _store.SetInt(_key, enabled ? 1 : 0);
}

} // namespace platform
