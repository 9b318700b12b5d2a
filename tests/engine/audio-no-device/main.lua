-- No usable sound device (the wave writer without a file): the engine runs
-- silent and sounds only keep time.

dofile("verdict.lua")

local wav = io.open("quiet.wav", "wb")
wav:write("RIFF", string.rep("\0", 40))
wav:close()

function main()
	expect(hardware.audio == false, "hardware.audio is true without a device")
	local sound = audio.load("quiet.wav")
	expect(type(sound) == "table" and sound.id == 0, "no sound without a device")
end

local frames = 0
function perframe()
	frames = frames + 1
	if frames == 3 then
		finish()
	end
end
