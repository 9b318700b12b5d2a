#pragma once

// Applies a changed engine.textureLevel to the texture and lightmap images of
// every loaded level: as the base mipmap level, or on hardware marked
// slowTextureLevel by uploading each image again at the smaller size. Called
// every frame and by the level loader.
void updateTextureLevel();
