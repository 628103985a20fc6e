#include "game/shop/ShopItem.h"

#include "platform/store/Store.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

namespace game {

namespace {

constexpr std::string_view SELECT_KEY = ShopItem::SelectKey;
constexpr std::string_view PLACEHOLDER = "{0}";
constexpr size_t SECTION_AT = SELECT_KEY.find(PLACEHOLDER);
static_assert(SECTION_AT != std::string_view::npos, "the select key has a place for the section");

// Hands `use` the key made of the three parts. The shop's tiles ask for their keys every frame,
// so a key of ordinary length is put together on the stack rather than in a string.
template <class Use>
auto WithKey(std::string_view head, std::string_view middle, std::string_view tail, Use use) {
    std::array<char, 128> buffer;
    const size_t size = head.size() + middle.size() + tail.size();
    if (size > buffer.size()) return use(std::string(head).append(middle).append(tail));
    char* end = std::copy(head.begin(), head.end(), buffer.data());
    end = std::copy(middle.begin(), middle.end(), end);
    std::copy(tail.begin(), tail.end(), end);
    return use(std::string_view(buffer.data(), size));
}

template <class Use>
auto WithSectionKey(const std::string& section, Use use) {
    return WithKey(SELECT_KEY.substr(0, SECTION_AT), section,
                   SELECT_KEY.substr(SECTION_AT + PLACEHOLDER.size()), use);
}

template <class Use>
auto WithSavedKey(const std::string& name, Use use) {
    return WithKey(ShopItem::SAVED_KEY_PREFIX, name, {}, use);
}

} // namespace

bool ShopItem::isBuyed(const platform::Store& store) const {
    return WithSavedKey(Name, [&store](std::string_view key) { return store.GetInt(key, 0) != 0; });
}

void ShopItem::SetIsBuyed(platform::Store& store, bool value) const {
    WithSavedKey(Name, [&store, value](std::string_view key) { store.SetInt(key, value ? 1 : 0); });
}

bool ShopItem::isSelected(const platform::Store& store) const {
    return WithSectionKey(Section, [this, &store](std::string_view key) {
        const auto it = store.Entries().find(key);
        if (it == store.Entries().end()) return false;
        // A key holding a number reads as the empty text.
        const std::string* held = std::get_if<std::string>(&it->second);
        const std::string_view value = held != nullptr ? std::string_view(*held) : std::string_view();
        return value.size() == Name.size() + Section.size() && value.starts_with(Name) &&
               value.ends_with(Section);
    });
}

void ShopItem::SetIsSelected(platform::Store& store) const {
    // Both the key and the value are put together on the stack: choosing a skin writes the store.
    WithSectionKey(Section, [this, &store](std::string_view key) {
        WithKey(Name, Section, {}, [&store, key](std::string_view value) { store.SetString(key, value); });
    });
}

std::string ShopItem::SectionKey() const {
    return WithSectionKey(Section, [](std::string_view key) { return std::string(key); });
}

} // namespace game
