-- The main.lua of bench_sample_game: runs the sample game (its own main.lua, brought in as
-- sample-main.lua) without a frame limit and, once it has run a while, measures its frame time;
-- then adds extra one-triangle meshes in front of the camera, measures the frame time again, and
-- deletes them all in one frame. Writes what it measured to "bench-result.txt" and exits.

dofile("sample-main.lua")
engine.limitFps = 100000

-- benchShortRun is set for the short run of the test run: a few meshes and frames.
local extra = benchShortRun and 100 or 10000
local settle, measured = benchShortRun and 2 or 60, benchShortRun and 2 or 150
local names = {}
for i = 1, extra do names[i] = "benchExtra" .. i end

-- Wall-clock seconds from the frame clock, as the game keeps them (wallclock.lua is the engine
-- cases' own, copied beside this script).
dofile("wallclock.lua")

-- A 100-wide grid of small triangles between the camera's start and the orrery.
local function corner(x, y)
	return {pos = {x = x, y = y, z = 40}, normal = {x = 0, y = 0, z = 1}, uv = {x = 0, y = 0}}
end
local function addMeshes()
	for i = 1, extra do
		level.add(names[i], "mesh")
		local x, y = (i - 1) % 100 * 0.4 - 20, math.floor((i - 1) / 100) * 0.2 + 2
		obj[names[i]]:addPolygon({corner(x, y), corner(x + 0.3, y), corner(x, y + 0.15)})
	end
end

local results = {}
local function write()
	local file = io.open("bench-result.txt", "w")
	for key, value in pairs(results) do file:write(key, " ", string.format("%.6f", value), "\n") end
	file:close()
	os.exit()
end

local gameMain, gamePerframe = main, perframe
function main()
	gameMain()
	physics.gravity.y = 0
end

-- The CPU time of a phase (every thread of the process, the renderer's among them) beside its
-- wall time: on a shared machine the wall time also holds the time others had the cores.
local phase, phaseFrame, phaseStart, phaseCpu, now = "settle", 0, 0, 0, 0
local function nextPhase(name)
	phase, phaseFrame, phaseStart, phaseCpu = name, 0, now, os.clock()
end

-- The phase's wall and CPU time a frame, as results[key .. "FrameSeconds"] and
-- results[key .. "FrameCpuSeconds"].
local function recordPhase(key)
	results[key .. "FrameSeconds"] = (now - phaseStart) / measured
	results[key .. "FrameCpuSeconds"] = (os.clock() - phaseCpu) / measured
end

-- The CPU time work takes.
local function cpuSecondsOf(work)
	local before = os.clock()
	work()
	return os.clock() - before
end

function perframe()
	gamePerframe()
	now = wallClock()
	phaseFrame = phaseFrame + 1
	if phase == "settle" and phaseFrame == settle then
		nextPhase("plain")
	elseif phase == "plain" and phaseFrame == measured then
		recordPhase("plain")
		results.addSeconds = cpuSecondsOf(addMeshes)
		nextPhase("settleExtra")
	elseif phase == "settleExtra" and phaseFrame == settle then
		nextPhase("extra")
	elseif phase == "extra" and phaseFrame == measured then
		recordPhase("extra")
		results.deleteSeconds = cpuSecondsOf(function()
			for i = 1, extra do level.delete(names[i]) end
		end)
		results.extraMeshes = extra
		write()
	end
end
