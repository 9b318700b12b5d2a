-- Sound start-up on OpenAL Soft's null device: a sound loaded by the top-level
-- code is made before the device starts and keeps time silently; the same load
-- in main() goes through the device. The bad Ogg file shows which loader ran,
-- by the message each writes; check reads them from the script log.

dofile("verdict.lua")

local function u16(v)
	v = v % 65536
	return string.char(v % 256, math.floor(v / 256))
end
local function u32(v)
	return u16(v % 65536) .. u16(math.floor(v / 65536))
end

-- A tenth of a second of 440 Hz, 16-bit mono at 22050 Hz.
local samples = {}
for i = 0, 2204 do
	samples[#samples + 1] = u16(math.floor(8000 * math.sin(2 * math.pi * 440 * i / 22050)))
end
local data = table.concat(samples)
local wav = io.open("beep.wav", "wb")
wav:write("RIFF", u32(36 + #data), "WAVE", "fmt ", u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2),
	u16(16), "data", u32(#data), data)
wav:close()
local bad = io.open("bad.ogg", "wb")
bad:write("this is no Ogg Vorbis stream")
bad:close()

expect(hardware.audio == false, "the device was started before the script's top level")
local early = audio.load("beep.wav")
expect(type(early) == "table" and early.id == 0, "top-level load of beep.wav")
expect(audio.load("bad.ogg") == nil, "bad.ogg loaded at the top level")

function main()
	expect(hardware.audio == true, "no device in main()")
	local late = audio.load("beep.wav")
	expect(type(late) == "table" and late.id == 1, "load of beep.wav in main()")
	expect(audio.load("bad.ogg") == nil, "bad.ogg loaded in main()")
	expect(audio.load("x.wav") == nil, "a missing file loaded")
end

local frames = 0
function perframe()
	frames = frames + 1
	if frames == 3 then
		finish()
	end
end
