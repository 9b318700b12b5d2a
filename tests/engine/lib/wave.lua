-- Reading what OpenAL Soft's wave writer has written so far (mono 16-bit samples; the header is
-- not final while the device is open). dofile("wave.lua") gives waveSamples and toneLevel.

-- The samples in the file, as numbers from -32768 to 32767; an empty list while it has no data.
function waveSamples(path)
	local file = io.open(path, "rb")
	if not file then return {} end
	local bytes = file:read("*a")
	file:close()
	local data = string.find(bytes, "data", 13, true)
	if not data then return {} end
	local first = data + 8
	local count = math.floor((#bytes - first + 1) / 2)
	local values = {}
	for i = 0, count - 1 do
		local lo, hi = string.byte(bytes, first + 2 * i, first + 2 * i + 1)
		local v = lo + 256 * hi
		if v >= 32768 then v = v - 65536 end
		values[i + 1] = v
	end
	return values
end

-- The cosines and sines of a sine's phase at each of count samples, by frequency, rate and count.
local phases = {}

-- The amplitude of the sine at frequency (Hz) in count samples from index first on, at rate
-- samples per second: the peak of a steady sine, less when it sounds in part of the stretch.
-- Sines whose numbers of periods in the stretch differ by a whole number do not count. The
-- second result, in radians, turns with the sine's phase: a sine that goes on through stretches
-- of a whole number of its periods gives the same value in each, and one that starts again
-- part of the way through its run gives another.
function toneLevel(samples, first, count, frequency, rate)
	local key = frequency .. "/" .. rate .. "/" .. count
	local phase = phases[key]
	if not phase then
		phase = {cos = {}, sin = {}}
		local step = 2 * math.pi * frequency / rate
		for i = 0, count - 1 do
			phase.cos[i] = math.cos(step * i)
			phase.sin[i] = math.sin(step * i)
		end
		phases[key] = phase
	end
	local cos, sin = phase.cos, phase.sin
	local re, im = 0, 0
	for i = 0, count - 1 do
		local v = samples[first + i]
		re = re + v * cos[i]
		im = im + v * sin[i]
	end
	return 2 * math.sqrt(re * re + im * im) / count, math.atan2(im, re)
end
