-- Playback through OpenAL Soft's wave writer (see alsoft.conf): a WAV plays
-- once, then a looping Ogg stream fades in, fades out into a pause, plays at
-- half gain inside its range and falls silent beyond it. At the end the script
-- reads what was written so far and measures it, counting from the first
-- sound heard (the beep), so that start-up time does not matter.
-- The device mixes on its own thread and keeps real time: when the machine is
-- busy, the frames (which hand the script's changes to the device) may stall
-- while the device goes on, so every window is placed by device time read
-- before and after a change reached the device, never by frames. The case runs
-- beside a busy loop on every core (its file "busy-loops").

-- At 15 frames per second the frame clock finds 4 frames in each window of just over a quarter
-- second and reads 16 per second: every fade step is then 1/16 s, and the steps of a fade add
-- up to exactly its length, where a fade-out must end as well. (A machine too busy to keep the
-- rate takes other steps.)
engine.limitFps = 15
dofile("verdict.lua")
dofile("wave.lua")

local beep, loop, clock
local at = {} -- the device time at which each step ran
-- The device time read in the frame after each step: the engine's sound step, at the start
-- of every frame, has handed the step's changes to the device by then.
local seen = {}
local fadeEnd -- the device time last read while the fade-out still played
function main()
	-- The listener is the camera: a walking camera would fall away from the sounds.
	physics.gravity.y = 0
	beep = audio.load("beep.wav")
	loop = audio.load("loop.ogg")
	clock = audio.load("clock.wav")
	beep:loop(false)
	clock:loop(false)
	clock:play()
end

local function measure()
	local s = waveSamples("out.wav")
	local start
	for i = 1, #s do
		if math.abs(s[i]) > 1000 then start = i break end
	end
	if not start then
		expect(false, "nothing audible was written")
		return
	end
	local rate = 44100
	local function window(from, to)
		local a, b = start + math.floor(from * rate), start + math.floor(to * rate)
		if b > #s then
			expect(false, "the file ends before " .. to .. " s")
			return 0, 0
		end
		local sum, crossings = 0, 0
		for i = a, b do
			sum = sum + s[i] * s[i]
			if i > a and (s[i - 1] < 0) ~= (s[i] < 0) then crossings = crossings + 1 end
		end
		return math.sqrt(sum / (b - a + 1)), crossings / 2 / (to - from)
	end
	-- A window after a step starts once the step surely reached the device; a window before
	-- a step ends before the step ran.
	local function after(name, from, to)
		local since = seen[name] - at.beep
		return window(since + from, since + to)
	end
	local function before(name, from, to)
		local since = at[name] - at.beep
		return window(since - from, since - to)
	end
	local beepLevel, beepPitch = window(0.05, 0.45) -- it starts the count
	local gap = before("stream", 0.4, 0.1)
	local fadeEarly = after("stream", 0.05, 0.25)
	local fadeLate, loopPitch = before("pause", 0.4, 0.1)
	if not fadeEnd then
		expect(false, "the fade-out ended at once")
		return
	end
	local fading = fadeEnd - seen.pause -- how long the fade-out played
	local fadeOut = after("pause", 0.6 * fading, fading)
	local paused = after("paused", 0.1, 0.4)
	local inRange = after("range", 0.3, 0.8)
	local beyond = after("beyond", 0.25, 0.55)
	local report = string.format("beep %d at %d Hz, gap %d, fade-in %d then %d at %d Hz, fade-out %d, paused %d, " ..
		"in range %d, beyond %d", beepLevel, beepPitch, gap, fadeEarly, fadeLate, loopPitch, fadeOut, paused,
		inRange, beyond)
	expect(beepLevel > 8000 and math.abs(beepPitch - 440) < 20, "the beep: " .. report)
	expect(gap < 300, "no silence after the beep: " .. report)
	expect(fadeLate > 5000 and math.abs(loopPitch - 880) < 40, "the stream: " .. report)
	expect(fadeEarly < 0.6 * fadeLate, "no fade-in: " .. report)
	expect(fadeOut < 0.8 * fadeLate and paused < 300, "no fade-out to a pause: " .. report)
	expect(math.abs(inRange / fadeLate - 0.5) < 0.15, "not half gain at half the range: " .. report)
	expect(beyond < 300, "audible beyond its range: " .. report)
end

-- The script keeps time by what the device has played of the silent clock sound (longer than
-- any run, so that it never stops). Each step comes a while after the one before it reached
-- the device: a late frame delays what follows, but never shortens the time a sound has
-- before the next step.
local step = 0
local timeline = {
	{"beep", 0.2, function() beep:play() end},
	{"stream", 1.0, function()
		loop:fade(1)
		loop:play()
	end},
	{"playing", 1.5, function() expect(loop:state() == "playing", "the stream is not playing") end},
	{"pause", 0.7, function()
		loop:pause()
		expect(loop:state() == "playing", "a fading pause stopped at once")
	end},
	-- The fade-out steps with the frame clock, which a busy machine slows: its end is waited for.
	-- The frame clock counts the frames of a measuring window of up to a second as if it lasted a
	-- quarter, so on slow frames a one-second fade can take four seconds and more; the wait ends
	-- only well within the clock sound's minute.
	{"paused", 0, function() end, function(now)
		if loop:state() ~= "playing" then return true end
		fadeEnd = now
		return now >= seen.pause + 40
	end},
	{"range", 0.5, function()
		expect(loop:state() == "paused", "the fade-out did not end in a pause")
		loop:fade(0)
		loop:range(10)
		loop:pos(0, 0, 5)
		loop:play()
	end},
	{"beyond", 1.0, function() loop:pos(0, 0, 20) end},
	{"measure", 0.8, function()
		measure()
		finish()
	end},
}

function perframe()
	local now = clock:offset()
	local last = step > 0 and timeline[step][1]
	if last and not seen[last] then seen[last] = now end
	local previous = last and seen[last] or 0
	local next = timeline[step + 1]
	if next and now >= previous + next[2] and (next[4] == nil or next[4](now)) then
		step = step + 1
		at[next[1]] = now
		next[3]()
	end
end
