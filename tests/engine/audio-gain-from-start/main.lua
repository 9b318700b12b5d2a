-- Every frame a sound plays, its gain is its range and fade gain, from its first: ten sounds
-- 12 units from the camera with a range of 10 are never heard, and ten that fade in over a
-- second never sound above their ramp. The ten pairs start a tenth of a second apart, so that
-- whatever might come round once a second or so finds one of them at each point of its run.
-- What OpenAL Soft's wave writer wrote (see alsoft.conf) is judged by the level of each sound's
-- own tone in 50 ms windows.
-- The device mixes on its own thread in real time while the frames hand it the gains; a busy
-- machine stalls the frames, and the frame clock that steps the fades then runs slow or fast.
-- So the script keeps, for every frame, the device time (the offset of a silent clock sound)
-- and the fade each pair was given; a window is held to the fade of the first frame that came
-- after the window's end. A beep started with the first pair ties device times to the file.
engine.limitFps = 15
dofile("verdict.lua")
dofile("wave.lua")

local rate = 22050
local windowSeconds = 0.05
local window = math.floor(rate * windowSeconds)
local count = 10
local fadeSeconds = 1
local judged = 3 -- seconds after a start
local farLevel = 0.5 * 32767 -- a tone's level at gain 1
local fadeVolume = 0.15 -- ten fading tones together stay clear of clipping
local fadeLevel = farLevel * fadeVolume
local quiet = 0.015 * farLevel
-- How long after a change reaches the device it may take to be heard: the device mixes a
-- period at a time (1024 samples unless set), and smooths a gain over the next one.
local lag = 0.1

local clock, beep
local far, fading = {}, {}
local startedAt = {} -- the device time read in the frame each pair started
local faded = {} -- each pair's fade so far, counted as the engine steps it
local frames = {} -- per frame after the first start: device time, and the fade each pair was given
local lastRead

local function farFrequency(i) return 300 + 80 * (i - 1) end
local function fadeFrequency(i) return 340 + 80 * (i - 1) end

function main()
	physics.gravity.y = 0 -- the listener is the camera: it stays where it is
	clock = audio.load("clock.wav")
	beep = audio.load("beep.wav")
	beep:loop(false)
	beep:volume(0.3)
	for i = 1, count do
		far[i] = audio.load("far" .. (i - 1) .. ".wav")
		fading[i] = audio.load("fade" .. (i - 1) .. ".wav")
	end
	clock:play()
end

local function start(i)
	local sound = far[i]
	sound:loop(false)
	sound:range(10)
	sound:pos(camera.pos.x, camera.pos.y, camera.pos.z + 12)
	sound:play()
	sound = fading[i]
	sound:loop(false)
	sound:volume(fadeVolume)
	sound:fade(fadeSeconds)
	sound:play()
end

-- The most pair i can sound up to device time t: its fade as the first frame that read a
-- device time at or after t gave it (a later frame's gain reaches the device only after that),
-- with room for the device's own smoothing of a gain change and for what the other tones leave
-- in the measure; after the last frame kept, its volume.
local function rampAt(i, t)
	local fade = 1
	for _, frame in ipairs(frames) do
		if frame.device >= t then
			fade = math.min(1, (frame.faded[i] or 0) + 0.1)
			break
		end
	end
	return fadeLevel * (fade + 0.06)
end

-- Judges the file once it holds judged seconds after every start; false while it does not yet.
local function measure()
	local samples = waveSamples("out.wav")
	-- The beep sets in with the first pair, while nothing else sounds: the first loud sample. It
	-- is heard once the device took it up, at most a period after the offset read before it.
	local beepAt
	for x = 1, #samples do
		if math.abs(samples[x]) > 1000 then
			beepAt = x
			break
		end
	end
	if not beepAt then return false end
	-- The sample at device time t, and the device time of a sample, which comes out early by
	-- up to the time the beep took to be heard.
	local function sampleAt(t) return beepAt + math.floor((t - startedAt[1]) * rate) end
	local function deviceAt(x) return startedAt[1] + (x - beepAt) / rate end
	if sampleAt(startedAt[count] + judged) > #samples then return false end

	for i = 1, count do
		local from, to = sampleAt(startedAt[i]) - window, sampleAt(startedAt[i] + judged)
		local peak, over, loud = 0, {}, {}
		for at = from, to, window do
			local level = toneLevel(samples, at, window, fadeFrequency(i), rate)
			local bound = rampAt(i, deviceAt(at + window) + lag)
			peak = math.max(peak, level)
			if level > bound and #over < 3 then
				over[#over + 1] = string.format("%.2f s: %d above %d", (at - from) / rate, level, bound)
			end
			level = toneLevel(samples, at, window, farFrequency(i), rate)
			if level > quiet and #loud < 3 then
				loud[#loud + 1] = string.format("%.2f s: %d", (at - from) / rate, level)
			end
		end
		expect(#over == 0, "fading tone " .. i .. " above its ramp at " .. table.concat(over, ", "))
		expect(peak > 0.25 * fadeLevel, string.format("fading tone %d never grew (peak %d)", i, peak))
		expect(#loud == 0, "tone " .. i .. " beyond its range heard at " .. table.concat(loud, ", "))
	end
	return true
end

function perframe()
	local now = clock:offset()
	local started = #startedAt
	if started > 0 then
		-- This frame's sound step gave each started pair the fade stepped so far, then stepped it.
		local given = {}
		for i = 1, started do
			given[i] = faded[i]
			faded[i] = faded[i] + time / 60 / fadeSeconds -- the frame clock's step
		end
		frames[#frames + 1] = {device = now, faded = given}
	end
	if started < count then
		if (started == 0 and now > 0.5) or (started > 0 and now >= startedAt[1] + 0.1 * started) then
			if started == 0 then beep:play() end
			start(started + 1)
			startedAt[started + 1] = now
			faded[started + 1] = 0
		end
		return
	end
	-- The writer keeps up with the device, but the file may lag by what it buffers.
	if now < startedAt[count] + judged + 0.3 or (lastRead and now < lastRead + 0.25) then return end
	lastRead = now
	if measure() then
		finish()
	elseif now > startedAt[count] + 30 then
		finish("the file never held " .. judged .. " s after every start")
	end
end
