-- The framebuffer effect's program, which samples the layer on unit 1, reloaded
-- from its file as one that samples the frame's copy on unit 0, and later as
-- one with a syntax error, which switches fragment programs off for the run;
-- the run goes on drawing to frame 30 (and run-case fails it on any GL error
-- after a pass).

dofile("verdict.lua")
dofile("bmp.lua")

local n = 0
local function program(body)
	local f = io.open("fx.fp", "wb")
	f:write("!!ARBfp1.0\n" .. body .. "\nEND\n")
	f:close()
end

function main()
	writeBmp("layer.bmp", 8, 8, 200, 100, 50)
	program("TEX result.color, fragment.texcoord[1], texture[1], 2D;")
	engine.framebufferEffect.layer1 = "layer.bmp"
	engine.framebufferEffect.on = true
	engine.framebufferEffect.fragmentProgram = "fx.fp"
end

function perframe()
	n = n + 1
	if n == 10 then
		program("TEX result.color, fragment.texcoord[0], texture[0], 2D;")
		shader.reload("fx.fp")
	end
	if n == 20 then
		program("MOV result.color, nothing;")
		shader.reload("fx.fp")
	end
	if n == 30 then finish() end
end
