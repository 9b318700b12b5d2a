-- Every sound plays at its own gain from its first sample, however late the frames come: six
-- sounds 12 units from the camera with a range of 10 are never heard, and six that fade in over a
-- second each rise once, from silence to their volume, without falling back on the way. Four pairs
-- are WAV sounds, which play at once, and two streamed Ogg Vorbis sounds, which the sound step
-- starts in the frame after (so a step that started a source before giving it its gain shows). The pairs
-- start a tenth of a second of device time apart, so that whatever might come round once a second
-- or so finds one of them at each point of its run; every tone loops, so that none ends while it
-- is judged, however far apart the frames spread the starts.
-- The case runs beside a busy loop on every core (its file "busy-loops"): the device mixes on its
-- own thread in real time while the frames, which hand it the gains, come late and unevenly. So
-- the script waits on the device's time (the offset of a silent clock sound), on the fades' steps
-- and on what OpenAL Soft's wave writer has written (see alsoft.conf), never on time.
-- The file is judged by the level of each sound's own tone in 50 ms windows between two beeps: one
-- played with the first pair, one once every fade has run its course and three seconds of device
-- time have passed since the last start. With the second beep the far sounds come to half their
-- range: heard then, they show that they were playing, unheard, all along.
engine.limitFps = 15
dofile("verdict.lua")
dofile("wave.lua")

local rate = 22050
local window = math.floor(rate * 0.05)
local count = 6
local fadeSeconds = 1
local judged = 3 -- seconds of device time after the last start
local volume = 0.15 -- twelve tones and a beep together stay clear of clipping
local level = 0.5 * 32767 * volume -- a tone's level at full gain and this volume
-- A sound heard at any gain of its own is far above this; what a sudden change of another tone,
-- 200 Hz away, leaks into its measure stays below.
local quiet = 0.1 * level
local beepFrequency = 6000
local beepLevel = 0.3 * 0.5 * 32767

local clock, beep
local far, fading = {}, {}
local startedAt = {} -- the device time read in the frame each pair started
local faded = {} -- each fading sound's fade so far, counted as the engine steps it
local fullSince -- the device time read in the first frame whose sound step gave every fade its whole volume
local controlAt, controlSeen -- the device time of the second beep, and read in the frame after it
local lastRead

local function farFrequency(i) return 300 + 400 * (i - 1) end
local function fadeFrequency(i) return 500 + 400 * (i - 1) end
local function kind(i) return i <= 4 and ".wav" or ".ogg" end

function main()
	physics.gravity.y = 0 -- the listener is the camera: it stays where it is
	clock = audio.load("clock.wav")
	beep = audio.load("beep.wav")
	beep:loop(false)
	beep:volume(0.3)
	for i = 1, count do
		far[i] = audio.load("far" .. (i - 1) .. kind(i))
		far[i]:volume(volume)
		far[i]:range(10)
		fading[i] = audio.load("fade" .. (i - 1) .. kind(i))
		fading[i]:volume(volume)
		fading[i]:fade(fadeSeconds)
	end
	clock:play()
end

local function placeFar(sound, distance)
	sound:pos(camera.pos.x, camera.pos.y, camera.pos.z + distance)
end

local function start(i)
	placeFar(far[i], 12)
	far[i]:play()
	fading[i]:play()
end

-- The windows (their first samples) in which the beep sets in: its first two onsets.
local function beepOnsets(samples)
	local onsets, inside = {}, false
	for at = 1, #samples - window, window do
		local loud = toneLevel(samples, at, window, beepFrequency, rate) > 0.5 * beepLevel
		if loud and not inside then
			onsets[#onsets + 1] = at
			if #onsets == 2 then break end
		end
		inside = loud
	end
	return onsets
end

-- Up to three "time: level" notes for a tone's windows that break a rule.
local function noter(first)
	local notes = {}
	return notes, function(at, text)
		if #notes < 3 then notes[#notes + 1] = string.format("%.2f s: %s", (at - first) / rate, text) end
	end
end

-- The sound beyond its range is silent from the first beep to the second.
local function judgeFar(samples, i, from, to)
	local loud, note = noter(from)
	for at = from, to - window, window do
		local heard = toneLevel(samples, at, window, farFrequency(i), rate)
		if heard > quiet then note(at, string.format("%d", heard)) end
	end
	expect(#loud == 0, "sound " .. i .. " beyond its range heard at " .. table.concat(loud, ", "))
end

-- The fading sound is silent until it sets in low, then never falls back from the highest level it
-- has reached, never goes above its volume, and ends at it; and once it is clearly heard its tone
-- runs on without a jump of phase, which a source started again from its beginning would make.
local function judgeFade(samples, i, from, to)
	local peak, first, last, phase = 0, nil, 0, nil
	local problems, note = noter(from)
	for at = from, to - window, window do
		local heard, now = toneLevel(samples, at, window, fadeFrequency(i), rate)
		if not first and heard > quiet then
			first = heard
			if heard > 0.6 * level then note(at, string.format("set in at %d", heard)) end
		end
		if first and heard < peak - 0.1 * level then note(at, string.format("fell to %d from %d", heard, peak)) end
		if heard > 1.1 * level then note(at, string.format("%d above its volume", heard)) end
		if heard > 0.2 * level then
			local jump = phase and math.abs((now - phase + math.pi) % (2 * math.pi) - math.pi)
			if jump and jump > 0.5 then note(at, string.format("started again (phase %.1f)", jump)) end
			phase = now
		else
			phase = nil
		end
		peak = math.max(peak, heard)
		last = heard
	end
	expect(#problems == 0, "fading sound " .. i .. " not one rising envelope: " .. table.concat(problems, ", "))
	expect(last > 0.9 * level, string.format("fading sound %d ended at %d, not at its volume", i, last))
end

-- Judges the file once it holds the second beep and the far sounds after it; false while it does not.
local function measure()
	local samples = waveSamples("out.wav")
	local onsets = beepOnsets(samples)
	if #onsets < 2 then return false end
	local from, to = onsets[1], onsets[2]
	-- The far sounds were moved by the sound step of the frame after the second beep: the device
	-- has them at half their range from then on, a device period or two later.
	local near = to + math.floor((controlSeen - controlAt + 0.15) * rate)
	if near + 8 * window > #samples then return false end
	for i = 1, count do
		judgeFar(samples, i, from, to)
		judgeFade(samples, i, from, to)
		local heard = toneLevel(samples, near, 8 * window, farFrequency(i), rate)
		expect(math.abs(heard / level - 0.5) < 0.15,
			string.format("sound %d at half its range heard at %d, not half of %d", i, heard, level))
	end
	return true
end

function perframe()
	local now = clock:offset()
	if controlAt then
		controlSeen = controlSeen or now
		-- The writer keeps up with the device, but the file may lag by what it buffers.
		if now < controlSeen + 1 or (lastRead and now < lastRead + 0.25) then return end
		lastRead = now
		if measure() then
			finish()
		elseif now > controlSeen + 30 then
			finish("the file never held the second beep and a second after it")
		end
		return
	end
	local started = #startedAt
	-- This frame's sound step gave each started fade the gain of its course so far, then stepped it by
	-- the frame clock's time.
	local full = started == count
	for i = 1, started do
		full = full and faded[i] >= 1
		faded[i] = faded[i] + time / 60 / fadeSeconds
	end
	if started < count then
		-- The first start waits for a measured frame rate: until then the frame clock's time counts a
		-- whole second a frame, and a fade would be over in one.
		if (started == 0 and fps > 0 and now > 0.5) or (started > 0 and now >= startedAt[1] + 0.1 * started) then
			if started == 0 then beep:play() end
			start(started + 1)
			startedAt[started + 1] = now
			faded[started + 1] = 0
		end
		return
	end
	if full then fullSince = fullSince or now end
	if not fullSince or now < fullSince + 0.3 or now < startedAt[count] + judged then return end
	controlAt = now
	-- The first beep has played out, but a sound stays playing until it is stopped.
	beep:stop()
	beep:play()
	for i = 1, count do placeFar(far[i], 5) end
end
