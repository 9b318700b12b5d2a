-- The shader and gl tables in a real start: a reload of a program that was never
-- loaded, and a misused gl.begin. The check reads what they wrote.

dofile("verdict.lua")

function main()
	expectEqual("type(shader.reload)", type(shader.reload), "function")
	shader.reload("shaders/none.fp")
	gl.begin()
end

function perframe()
	finish()
end
