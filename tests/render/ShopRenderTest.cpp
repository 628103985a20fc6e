// The skin shop as a player opens it from the start screen: each tile shows the runner dressed in
// its skin, and the whole page stays within the draw call budget.
#include "RenderFixture.h"
#include "content/LevelLoader.h"
#include "content/Looks.h"
#include "content/MainScene.h"
#include "content/ShopBuilder.h"
#include "game/shop/ShopManager.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <string>

namespace {

using platform::Vec2;
using platform::Vec4;
using rendertest::RenderFixture;

class ShopRender : public RenderFixture {
protected:
    // The main scene with the wallet holding `money`, the shop open on it.
    std::unique_ptr<platform::World> OpenShop(int32_t money) {
        const content::LevelSetLoad levels = content::LoadLevelSet(content::ShippedLevelsFolder());
        EXPECT_TRUE(levels.errors.empty());
        platform::WorldServices services = platform::WorldServices::Quiet();
        services.store = std::make_unique<platform::MemoryStore>();
        services.store->SetInt(game::ShopManager::MoneyKey, money);
        auto world = std::make_unique<platform::World>(std::move(services));
        EXPECT_TRUE(content::BuildMainScene(*world, levels.levels).empty());
        world->Input().screenSize = {1080, 1920};
        world->Step(1.0 / 60.0);
        EXPECT_TRUE(Press(*world, content::controls::SHOP_OPEN));
        world->Step(1.0 / 60.0);
        return world;
    }

    static bool Press(platform::World& world, const std::string& name) {
        platform::GameObject* object = world.Find(name);
        return object != nullptr && world.Ui().Click(*object->GetComponent<platform::Button>()).Clicked();
    }

    static void Keep(const render::PixelBuffer& picture, const std::string& name) {
        const std::string path = ::testing::TempDir() + name;
        std::string error;
        EXPECT_TRUE(picture.WritePng(path, error)) << error;
        std::printf("picture: %s\n", path.c_str());
    }
};

// Pixels of the rectangle within a hair of the colour.
int PixelsOf(const render::PixelBuffer& p, platform::Rect r, Vec4 colour) {
    int n = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
            const Vec4 c = p.At(x, y);
            if (std::max({std::abs(c.r - colour.r), std::abs(c.g - colour.g), std::abs(c.b - colour.b)}) <
                0.02f)
                ++n;
        }
    return n;
}

// On both phones every tile shows the runner's blue and its own skin's shirt, a share of the tile
// each, within the draw call budget (the figures are UI quads, drawn with the rest of the UI).
TEST_F(ShopRender, EachTileShowsTheRunnerInItsSkin) {
    std::unique_ptr<platform::World> world = OpenShop(5000);
    for (const Vec2 size : {Vec2(1080, 1920), Vec2(1170, 2532)}) {
        const auto width = static_cast<int>(size.x), height = static_cast<int>(size.y);
        const render::PixelBuffer p = Render(*world, width, height);
        Keep(p, fmt::format("bakeline_shop_{}x{}.png", width, height));
        EXPECT_LT(Renderer().Stats().drawCalls, 60);
        int tiles = 0;
        for (const std::shared_ptr<game::ShopItem>& item : content::SkinCatalogue()) {
            platform::GameObject* tile = world->Find(content::controls::PRODUCT_PREFIX + item->Name);
            ASSERT_NE(tile, nullptr) << item->Name;
            const platform::Rect r = tile->GetComponent<platform::RectTransform>()->ScreenRect();
            const float share = r.Size().x * r.Size().y / 100.0f;
            EXPECT_GT(PixelsOf(p, r, item->MyMaterial.color), 2.0f * share) << item->Name << " at " << width;
            EXPECT_GT(PixelsOf(p, r, content::colors::RUNNER_BLUE), 3.0f * share)
                << item->Name << " at " << width;
            ++tiles;
        }
        EXPECT_EQ(tiles, 9);
    }
}

// A wallet short of most skins, one skin worn and one only owned: how a player usually meets the
// shop. Kept as a picture to look at; the marks themselves are the layout test's.
TEST_F(ShopRender, TilesOwnedWornAndOutOfReach) {
    std::unique_ptr<platform::World> world = OpenShop(400);
    for (const char* name : {"Mint", "Berry", "Berry"}) // buy Mint, buy Berry, wear Berry
        ASSERT_TRUE(Press(*world, content::controls::PRODUCT_PREFIX + std::string(name))) << name;
    world->Step(1.0 / 60.0);
    const render::PixelBuffer p = Render(*world, 1080, 1920);
    Keep(p, "bakeline_shop_owned.png");
    EXPECT_LT(Renderer().Stats().drawCalls, 60);
    // The worn skin's shirt still shows in full; a tile out of reach shows its runner under the cover.
    platform::GameObject* berry = world->Find(content::controls::PRODUCT_PREFIX + std::string("Berry"));
    const Vec4 berryShirt = content::SkinCatalogue()[2]->MyMaterial.color;
    EXPECT_GT(PixelsOf(p, berry->GetComponent<platform::RectTransform>()->ScreenRect(), berryShirt), 1000);
}

} // namespace
