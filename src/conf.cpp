/*
 * Defines the settings pointer, null until assigned, and detects texture-level changes by
 * comparing applied with wanted.
 */
#include "conf.hpp"

Conf* conf = nullptr;

bool Conf::textureLevelChanged() const { return appliedTextureLevel != textureLevel; }

void Conf::resetTextureLevel() { appliedTextureLevel = textureLevel; }

void Conf::forceTextureLevelChanged() { appliedTextureLevel = 0; }

bool Conf::load() { return true; }

bool Conf::save() { return true; }
