/*
 * Joins font file names to BAKELINE_FONT_DIR, which must expand to a string at build time.
 */
#include "render/model/RenderSettings.h"

namespace render {

std::string RenderSettings::DefaultFontPath() {
    return std::string(BAKELINE_FONT_DIR) + "/DejaVuSans-Bold.ttf";
}

std::string RenderSettings::FallbackFontPath() {
    return std::string(BAKELINE_FONT_DIR) + "/DejaVuSans.ttf";
}

} // namespace render
