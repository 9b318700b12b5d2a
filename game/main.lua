-- Orrery sample game: a round plaza at dusk with an orrery turning on its
-- pedestal, sparks round its sun, a comet on a path round the sky, a singing
-- orb, a pool, a bed of grass in the wind, a sign and music.
-- Walk with the arrow keys (up and down walk, left and right turn, comma
-- and period step sideways, shift or ctrl to hurry); the mouse turns and its
-- buttons walk too.
-- Press tab for the console (frame statistics, messages, a Lua prompt).
--
-- Each part of the scene is a file of its own: start() (where it has one)
-- runs once at the start, keep() makes whatever of the part the level lacks,
-- and update(t) moves it, t being seconds since the start. The game's level
-- is named "sample". Each frame in which it is the current level, every part
-- is kept and then moved, so the scene comes back after ctrl-r in the
-- console (a reload, which takes away the level's meshes, lights,
-- materials and the rest of what a level file holds). While another
-- level is current (after levelManager.new()), the game leaves it alone;
-- levelManager.show("sample") brings the game's level back.

engine.title = "Orrery sample"
-- A wide window, and the whole of it for the view: no letterbox bars, at
-- this size or any other the window is given.
engine.window.size.x = 1024
engine.window.size.y = 576
engine.window.windowed = true
engine.widescreen.on = false
-- Sixty frames a second are plenty here; without a limit the engine draws as fast as it can.
engine.limitFps = 60

-- Sound files are made by tools/make_game_sounds when the engine is built.
sounds = {}
function sounds.load(name)
	local path = "sounds/" .. name
	if not os.fileExists(path) then
		print(path .. " is missing: building the engine makes it")
		return nil
	end
	return audio.load(path)
end

-- Sounds start from a frame once the frame clock has measured its rate:
-- fades step by the clock's time, which counts a whole second per frame
-- before that, and a placed sound is put in its place by the frames.
local waiting = {}
function sounds.playSoon(sound)
	if sound then waiting[#waiting + 1] = sound end
end
local function startWaitingSounds()
	if #waiting == 0 or fps == 0 then return end
	for _, sound in ipairs(waiting) do sound:play() end
	waiting = {}
end

dofile("elements.lua")
dofile("meshes.lua")
dofile("plaza.lua")
dofile("orrery.lua")
dofile("sky.lua")
dofile("comet.lua")
dofile("orb.lua")
dofile("pool.lua")
dofile("grass.lua")
dofile("sparks.lua")
dofile("board.lua")
dofile("sign.lua")
dofile("overlay.lua")

-- In the order they are kept: meshes are drawn in the order they were made,
-- and the sun, drawn unlit, comes after every lit one (meshes.makeGlowingBall).
local parts = {plaza, pool, orb, grass, orrery, sky, comet, sparks, board, sign, overlay}
local levelName = "sample"

local function keepScene()
	for _, part in ipairs(parts) do part.keep() end
	orrery.keepSun()
	plaza.bake()
end

-- Wall-clock seconds, summed from the engine's frame clock: frameTime runs from
-- the start of each measuring window of a second or less, and falls back when a
-- new window begins. The first frame's window began when the clock did.
local clock = {closed = 0, last = 0}
local function elapsed()
	if frameTime < clock.last then clock.closed = clock.closed + clock.last end
	clock.last = frameTime
	return clock.closed + frameTime
end

local start = 0
local lastReport = 0

function main()
	print("Welcome to " .. engine.title .. " (engine " .. engine.version .. ")")
	print("press tab to show or hide this console")
	print("arrows walk and turn, comma and period step sideways, shift hurries")
	if not hardware.audio then print("no sound device: running silent") end

	-- The name levelManager.show finds the level by.
	level.name = levelName
	for _, part in ipairs(parts) do
		if part.start then part.start() end
	end
	keepScene()

	-- The camera starts at the south side of the plaza, looking north at the
	-- orrery; it walks under gravity and stands on the collision meshes.
	camera.pos.x, camera.pos.y, camera.pos.z = 0, 9, 72
	camera.rot.x, camera.rot.y = 0, 0
	-- Degrees from the bottom of the view to its top: about as much of the
	-- plaza across the wide window as a square one shows, without the
	-- stretching of a wider angle at its sides.
	camera.fov = 70

	-- The cursor glows warm: its red and alpha stay, perframe pulses the rest.
	mouse.color.r, mouse.color.a = 1, 0.9

	-- Streamed music: a stereo Ogg Vorbis loop that fades in, heard everywhere.
	local music = sounds.load("music.ogg")
	if music then
		music:loop(true)
		music:volume(0.5)
		music:fade(4)
		sounds.playSoon(music)
	end
end

function perframe()
	local now = elapsed()
	if engine.frame <= 1 then start = now end
	local t = now - start

	-- While another level is current, nothing in it is the game's to drive.
	if level.name == levelName then
		keepScene()
		for _, part in ipairs(parts) do part.update(t) end
	end
	startWaitingSounds()

	-- The cursor's pulse.
	local pulse = math.sin(t * 3)
	mouse.color.g, mouse.color.b = 0.85 + 0.15 * pulse, 0.6 + 0.4 * pulse

	-- A line on the console every ten seconds.
	if t - lastReport >= 10 then
		lastReport = t
		print(string.format("%.0f s, frame %d, %d fps", t, engine.frame, fps))
	end
end
