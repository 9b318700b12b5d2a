-- A window size far beyond what a window can have, applied in a frame that
-- also asks for a screenshot: the window takes the largest size it can have
-- between frames, and the screenshot holds the pixels the window really had
-- when it was taken (200 x 100 here), not the size asked for.

dofile("verdict.lua")

engine.window.size.x = 200
engine.window.size.y = 100

local function u16(data, at) return data:byte(at) + data:byte(at + 1) * 256 end

function main() end

function perframe()
	if engine.frame == 3 then
		engine.window.size.x = 2 ^ 31 - 1
		engine.window.size.y = 2 ^ 31 - 1
		engine.window.apply()
		engine.saveFramebuffer("shot.bmp")
	elseif engine.frame == 4 then
		-- Ends before this frame draws into the grown window.
		local problem
		local file = io.open("shot.bmp", "rb")
		if not file then
			problem = "no shot.bmp"
		else
			local data = file:read("*a")
			file:close()
			local width, height = u16(data, 19), u16(data, 23)
			if width ~= 200 or height ~= 100 then problem = "shot is " .. width .. " x " .. height end
		end
		if engine.window.size.x ~= 2 ^ 31 - 1 then problem = "the request changed to " .. engine.window.size.x end
		finish(problem)
	end
end
