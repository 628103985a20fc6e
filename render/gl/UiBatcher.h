#pragma once
#include "platform/ui/UiSystem.h"
#include "render/model/TextLayout.h"
#include "render/model/UiFrame.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Text;
class World;
} // namespace platform

namespace render {

class FontAtlas;

// Turns the shown UI elements into quads, in the UI system's drawing order: per element its Image,
// then its Text. Buttons tint their own image while pressed and while not interactable.
class UiBatcher {
public:
    explicit UiBatcher(const FontAtlas& font);

    // Lays the canvases out for the world's screen size first.
    void Build(platform::World& world, UiFrame& out);

private:
    void AddImage(const platform::UiElement& element, const platform::Image& image, platform::Vec4 tint,
                  std::vector<UiVertex>& out);
    void AddText(const platform::UiElement& element, const platform::Text& text, std::vector<UiVertex>& out);
    UiShape ShapeOf(platform::World& world, const platform::GameObject& object, const std::string& sprite);

    const FontAtlas& _font;
    TextLayout _layout;
    std::vector<platform::UiElement> _elements;
    std::vector<GlyphQuad> _glyphs;
    std::vector<std::string> _warned;
};

} // namespace render
