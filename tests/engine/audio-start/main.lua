-- Sound start-up on OpenAL Soft's null device: a sound loaded by the top-level
-- code is made before the device starts and keeps time silently; the same load
-- in main() goes through the device. The bad Ogg file shows which loader ran,
-- by the message each writes; check reads them from the script log.

dofile("verdict.lua")

-- beep.wav, a tenth of a second of 440 Hz at 22050 Hz, is made by prepare.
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
