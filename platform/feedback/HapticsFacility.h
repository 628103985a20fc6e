#pragma once
#include "platform/feedback/Haptics.h"
#include "platform/store/Store.h"

#include <memory>
#include <string>

namespace platform {

// What the game plays haptics through: passes every preset and clip to its back end unless the
// player has turned vibration off. The setting lives in the store under VIBRATION_KEY (1 on, 0 off;
// on when missing), so it survives restarts; the game never reads or writes it, the settings
// screen does through SetEnabled.
class HapticsFacility final : public Haptics {
public:
    static constexpr const char* VIBRATION_KEY = "settings.vibration";

    // The store must outlive the facility (both belong to the same world's services).
    HapticsFacility(std::unique_ptr<Haptics> backEnd, Store& store);

    void Play(HapticPreset preset) override;
    void PlayClip(const std::string& clip) override;

    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    Haptics& BackEnd() { return *_backEnd; }

private:
    std::unique_ptr<Haptics> _backEnd;
    Store& _store;
    const std::string _key = VIBRATION_KEY; // built once: looking it up then allocates nothing
};

} // namespace platform
