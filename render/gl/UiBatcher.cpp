/*
 * Flattens the visible UI into vertex lists, four vertices to a quad, with one list for screen
 * canvases and one for canvases in the scene. Build lays the UI out, collects the visible elements
 * and then adds the image of an element before its text, so a label follows its own background.
 * Shape and fill data travel in every vertex, which lets images and glyphs share one list and one
 * shader program. The element and glyph buffers are reused, while _warned is kept between builds.
 */
#include "render/gl/UiBatcher.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/model/FontAtlas.h"
#include "render/model/SpriteNames.h"

#include <algorithm>
#include <fmt/format.h>

namespace render {

using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// How a button shows that it is held down, and that it takes no presses.
const Vec4 PRESSED_TINT{0.8f, 0.8f, 0.8f, 1.0f};
const Vec4 DISABLED_TINT{0.75f, 0.75f, 0.75f, 0.6f};
// Light labels get a soft dark outline so they read over any background.
constexpr float OUTLINE_LUMINANCE = 0.6f;
// Measured in font texture values: the shader draws the outline where the texture is above about
// 0.5 - 0.14 = 0.36, and the letter itself above 0.5.
constexpr float OUTLINE = 0.14f;

// The corners go (min, min), (min, max), (max, max), (max, min). The uv arrays in AddImage and
// AddText use the same order and must change together with it, or pictures and letters would come
// out turned or mirrored.
void Corners(const platform::Mat4& m, bool flat, Vec2 min, Vec2 max, Vec3 out[4]) {
    const Vec2 local[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    for (int i = 0; i < 4; ++i) {
        out[i] = Vec3(m * Vec4(local[i], 0.0f, 1.0f));
        // Screen-space elements are flat: their z plays no part on screen.
        if (flat) out[i].z = 0.0f;
    }
}

// The codes are the ones Filled in UI_FRAGMENT compares against. A negative code means that the
// whole rectangle shows, so a simple image ignores its fill settings.
float FillMethodCode(const platform::Image& image) {
    if (image.type == platform::ImageType::Simple) return -1.0f;
    switch (image.fillMethod) {
    case platform::FillMethod::Horizontal:
        return 0.0f;
    case platform::FillMethod::Vertical:
        return 1.0f;
    case platform::FillMethod::Radial360:
        return 2.0f;
    }
    return -1.0f;
}

// A button that cannot be clicked looks disabled even while it is the pressed one. White leaves
// the image colour unchanged, as the tint is multiplied in.
Vec4 ButtonTint(platform::World& world, const platform::GameObject& object) {
    const platform::Button* button = object.GetComponent<platform::Button>();
    if (button == nullptr) return Vec4(1.0f);
    if (!button->IsClickable()) return DISABLED_TINT;
    if (world.Ui().PressedButton() == button) return PRESSED_TINT;
    return Vec4(1.0f);
}

} // namespace

UiBatcher::UiBatcher(const FontAtlas& font) : _font(font) {}

void UiBatcher::Build(platform::World& world, UiFrame& out) {
    out.Clear();
    // Layout comes first so that the rectangles and matrices read below belong to this frame.
    world.Ui().LayOut();
    world.Ui().CollectVisible(_elements);
    for (const platform::UiElement& element : _elements) {
        const platform::GameObject& object = element.rect->GetGameObject();
        const bool screen = element.rootCanvas->space == platform::CanvasSpace::Screen;
        std::vector<UiVertex>& target = screen ? out.screen : out.world;
        const platform::Image* image = object.GetComponent<platform::Image>();
        if (image != nullptr && image->IsEnabled()) {
            AddImage(element, *image, ButtonTint(world, object), target);
            ++out.images;
        }
        const platform::Text* text = object.GetComponent<platform::Text>();
        if (text != nullptr && text->IsEnabled() && !text->text.empty()) {
            const size_t before = target.size();
            AddText(element, *text, target);
            // Counted from what was really added, so text that yields no quads adds nothing: 20
            // new vertices are 5 glyphs.
            out.glyphs += static_cast<int>((target.size() - before) / 4);
        }
    }
}

void UiBatcher::AddImage(const platform::UiElement& element, const platform::Image& image, Vec4 tint,
                         std::vector<UiVertex>& out) {
    const platform::Rect r = element.rect->LocalRect();
    if (r.IsEmpty()) return;
    const bool flat = element.rootCanvas->space == platform::CanvasSpace::Screen;
    Vec3 corners[4];
    Corners(element.rect->GetTransform().LocalToWorld(), flat, r.min, r.max, corners);
    const UiShape shape = ShapeOf(element.rect->GetWorld(), element.rect->GetGameObject(), image.sprite);
    const Vec2 size = r.Size();
    float param = 0.0f;
    if (shape == UiShape::Rounded) {
        // Half the shorter side makes the ends of a pill full half circles. At 100 by 40 a pill
        // gets a radius of 20 and any other rounded shape 8, including an unknown sprite.
        param =
            image.sprite == sprite::PILL ? std::min(size.x, size.y) * 0.5f : std::min(size.x, size.y) * 0.2f;
    }
    // For a ring this is the band's thickness as a share of the outer radius, so the hole reaches
    // out to 0.8.
    if (shape == UiShape::Ring) param = 0.2f;
    const Vec4 shapeData(static_cast<float>(shape), param, size.x, size.y);
    // The origin goes over as a plain number, which the shader reads as 0 bottom, 1 right, 2 top,
    // 3 left.
    const Vec4 fill(FillMethodCode(image), image.FillAmount(), static_cast<float>(image.fillOrigin),
                    image.fillClockwise ? 1.0f : 0.0f);
    const Vec2 uv[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
        out.push_back({corners[i], uv[i], image.color * tint, shapeData, fill});
}

void UiBatcher::AddText(const platform::UiElement& element, const platform::Text& text,
                        std::vector<UiVertex>& out) {
    _glyphs.clear();
    _layout.Lay(_font, text.text, text.fontSize, text.alignment, element.rect->LocalRect(), _glyphs,
                text.shrinkToFit);
    if (_glyphs.empty()) return;
    const bool flat = element.rootCanvas->space == platform::CanvasSpace::Screen;
    const platform::Mat4& m = element.rect->GetTransform().LocalToWorld();
    // Weighted by how bright each channel looks to the eye: white gives 1 and gets the outline,
    // pure red gives 0.299 and does not.
    const float luminance = glm::dot(Vec3(text.color), Vec3(0.299f, 0.587f, 0.114f));
    const Vec4 shape(static_cast<float>(UiShape::Glyph), luminance > OUTLINE_LUMINANCE ? OUTLINE : 0.0f, 0.0f,
                     0.0f);
    // Glyph quads carry the same vertex layout as images, so the fill needs a value; -1 stands for
    // no fill.
    const Vec4 noFill(-1.0f, 1.0f, 0.0f, 1.0f);
    for (const GlyphQuad& g : _glyphs) {
        Vec3 corners[4];
        Corners(m, flat, g.min, g.max, corners);
        const Vec2 uv[4] = {
            {g.uvMin.x, g.uvMin.y}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}};
        for (int i = 0; i < 4; ++i)
            out.push_back({corners[i], uv[i], text.color, shape, noFill});
    }
}

UiShape UiBatcher::ShapeOf(platform::World& world, const platform::GameObject& object,
                           const std::string& name) {
    if (name.empty() || name == sprite::SQUARE) return UiShape::Rect;
    if (name == sprite::ROUNDED || name == sprite::PILL) return UiShape::Rounded;
    if (name == sprite::CIRCLE) return UiShape::Circle;
    if (name == sprite::RING) return UiShape::Ring;
    // An unknown name is logged once, not on every frame, and the image still appears, so the
    // mistake is visible on screen as well.
    if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.push_back(name);
        world.GetLog().Warning(fmt::format("Image on '{}': no sprite named '{}'; drawn as a rounded "
                                           "rectangle (see render/model/SpriteNames.h)",
                                           object.name, name));
    }
    return UiShape::Rounded;
}

} // namespace render
