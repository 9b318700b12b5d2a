#pragma once

// The projection of 2D drawing over the screen: x from 0 at the left edge to
// width, y from 0 at the top edge down to -height, z from -100 to 100. The
// push saves the projection and modelview matrices and leaves the modelview
// matrix current and the identity; the pop restores both.

void pushOverlayProjection(float width, float height);
void popOverlayProjection();
