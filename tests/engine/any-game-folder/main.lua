-- A game folder with no tools folder near it: the developer overlay finds its
-- texture library in the tools folder of the build the engine belongs to, so no
-- alert stops the first frame (the check script reads the engine's output).

dofile("verdict.lua")

function main() end

function perframe()
	if engine.frame == 3 then
		finish()
	end
end
