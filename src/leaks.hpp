#pragma once

#include "Containers.hpp"
#include "HelperLibString.hpp"

// Allocation counters for hunting leaks: tracked allocation sites raise their counter and releases lower it,
// so a counter left above zero names a site that keeps what it allocates. Callers subscript the table by a
// site name (leaks[LeakSite::levelObjects]++); an untouched site has no entry.
class Leaks : public Map<String, int> {
public:
    ~Leaks();
};

extern Leaks leaks;

// The site names in use.
namespace LeakSite {
inline constexpr const char* imageDataData = "ImageData::data";
inline constexpr const char* imageDataDataLoaded = "ImageData::dataLoaded";
inline constexpr const char* bmpLoadHackdata = "Bmp::Load::hackdata";
inline constexpr const char* bmpSaveExpanded = "Bmp::save::expanded";
inline constexpr const char* padNd = "pad::nd";
inline constexpr const char* emptyTextureData = "EmptyTexture::data";
inline constexpr const char* textureImageData = "TextureImage::data";
inline constexpr const char* textureImageDataLoaded = "TextureImage::dataLoaded";
inline constexpr const char* levelObjects = "Level::objects";
inline constexpr const char* levelPanels = "Level::panels";
inline constexpr const char* levelParticles = "Level::particles";
inline constexpr const char* levelNulls = "Level::nulls";
inline constexpr const char* levelLights = "Level::lights";
inline constexpr const char* levelInstances = "Level::instances";
}  // namespace LeakSite
