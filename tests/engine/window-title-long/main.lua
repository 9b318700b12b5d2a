-- A title longer than the window system takes in one request (16 MB): the window opens with
-- the title's start and the game runs.

dofile("verdict.lua")

engine.title = string.rep("long title ", 2 * 1024 * 1024)

function main() end

function perframe()
	if engine.frame == 2 then finish() end
end
