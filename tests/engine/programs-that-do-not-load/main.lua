-- GPU programs that do not load, drawn through frame after frame: the
-- framebuffer effect's GLSL program does not compile, and from frame 10 a video
-- panel's assembly program has a syntax error (which switches fragment
-- programs off). What they are bound for is drawn without them, and run-case
-- fails the case on any GL error after a pass.

dofile("verdict.lua")
dofile("bmp.lua")

local n = 0

function main()
	local file = io.open("fx.glf", "wb")
	file:write("void main() { gl_FragColor = nothing; }\n")
	file:close()
	engine.framebufferEffect.on = true
	engine.framebufferEffect.fragmentProgram = "fx.glf"
	writeBmp("picture.bmp", 8, 8, 255, 0, 0)
	level.add("panel", "videopanel")
	obj.panel:load(1, "picture:picture.bmp")
end

function perframe()
	n = n + 1
	if n == 10 then obj.panel:shader("!!ARBfp1.0\nNOSUCH result.color, {1, 0, 0, 1};\nEND\n") end
	if n == 20 then finish() end
end
