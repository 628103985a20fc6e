#pragma once
// Paints the top-down map of one level onto a raster: the track runs up the picture from the start
// (bottom) to the end line (top); the pieces are drawn to scale and labelled in a column on the
// right; a title, the counts and a legend of the item stages stand above.
#include "app/levelmaps/LevelMapRaster.h"
#include "content/LevelFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

class LevelMapPainter {
public:
    LevelMapPainter(const content::LevelFile& level, float startZ);

    LevelMapRaster& Raster() { return _raster; }
    // Picture coordinates of a world x and a world z.
    float X(float x) const;
    float Y(float z) const;

    void Paint();

private:
    struct Label {
        float y;     // where the piece is
        float fromX; // the piece's right edge, where the leader line starts
        std::string text;
        platform::Vec4 color;
    };

    void Rect(float x0, float z0, float x1, float z1, platform::Vec4 color);
    void Bar(float x, float z, float width, float depth, platform::Vec4 color);
    void Ground();
    void Track();
    void Pieces();
    void Items();
    void Ruler();
    // One line per piece in the right-hand column, pushed apart where pieces stand close together.
    void Labels();
    void Title();

    const content::LevelFile& _level;
    float _startZ;
    float _zMin;
    float _zMax;
    LevelMapRaster _raster;
    std::vector<Label> _labels;
};

// Draws the level seen from above into a PNG: the track from its start place to the end line with every
// piece drawn and labelled, the start place, and a legend. False with a message on failure (the
// font or the file cannot be used); nothing is written then.
bool DrawLevelMap(const content::LevelFile& level, const std::filesystem::path& png, std::string& error);

} // namespace app
