-- A start script without main(): the start stops in the initialisation after
-- the window opened, and no frame runs (perframe would spoil the verdict).

dofile("verdict.lua")

function perframe()
	finish("a frame ran after main() failed")
end
