/*
 * Holds the frame's pass flags, all off until a pass sets them.
 */
#include "framePass.hpp"

bool mirrorPass = false;
bool sceneRepeat = false;
bool overlayRepeat = false;
