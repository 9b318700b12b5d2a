-- engine.saveFramebuffer in the plain path with a window 1023 pixels wide, whose
-- rows of RGB bytes are no multiple of 4: the frame reads exactly 1023 x 200 x 3
-- bytes (a padded read would overrun the buffer, which the sanitised build
-- reports) and the engine goes on. The picture's contents are checked by the
-- frame's GL test; the file appears once the image writers exist.

engine.window.size.x = 1023
engine.window.size.y = 200
fog.color.r, fog.color.g, fog.color.b = 1, 0.5, 0

function main() end

function perframe()
	if engine.frame == 3 then engine.saveFramebuffer("shot.tga") end
	if engine.frame == 6 then
		local verdict = io.open("verdict.txt", "w")
		verdict:write("ok\n")
		verdict:close()
		os.exit()
	end
end
