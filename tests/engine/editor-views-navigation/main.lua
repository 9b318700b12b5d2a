-- The editor views game of views.lua, which the drive works through expert mode and navigation.
dofile("views.lua")
