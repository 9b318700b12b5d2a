-- Pipes where the game's files would be: every reader takes one as a file it
-- cannot open, says so, and the game goes on (see check). Opening a pipe to
-- read waits until something writes to it, which here nothing ever does.

dofile("verdict.lua")

function main()
	level.load("level.kxl")
	level.load("mesh.obj")
	for _, picture in ipairs({"picture.bmp", "picture.tga", "picture.jpg"}) do
		expectEqual("texture.load of " .. picture, texture.load(picture, "p"), false)
	end
	level.add("board", "panel")
	obj.board:load("picture.tga")
	mouse.load("picture.bmp")
	audio.load("beep.wav") -- a sound without samples, as from an empty file
	expectEqual("audio.load of a pipe named .ogg", audio.load("music.ogg"), nil)
	text.loadFont("pipe", "font.kxf")
	texture.loadLibrary("library.kxt")
	dofile("script.lua")
	print("past the pipes")
end

local frames = 0
function perframe()
	frames = frames + 1
	if frames == 3 then finish() end
end
