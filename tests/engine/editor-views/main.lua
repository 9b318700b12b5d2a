-- The editor views game of views.lua, which the drive works through the views and the selection.
dofile("views.lua")
