-- The framebuffer effect's program reloaded from a file with a syntax error:
-- fragment programs go off for the run, and the frames after it draw on
-- without them (run-case fails the case on any GL error after a pass).

dofile("verdict.lua")

local n = 0
local function program(body)
	local f = io.open("fx.fp", "wb")
	f:write("!!ARBfp1.0\n" .. body .. "\nEND\n")
	f:close()
end

function main()
	program("TEX result.color, fragment.texcoord[0], texture[0], 2D;")
	engine.framebufferEffect.on = true
	engine.framebufferEffect.fragmentProgram = "fx.fp"
end

function perframe()
	n = n + 1
	if n == 10 then
		program("MOV result.color, nothing;")
		shader.reload("fx.fp")
	end
	if n == 30 then finish() end
end
