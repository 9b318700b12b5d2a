-- What the side windows show in frames saved by engine.saveFramebuffer.
dofile("shot.lua")

-- seen(path, left, top, right, bottom, test): "yes" when a pixel of the
-- overlay rectangle (y 0 at the top edge, negative below it) passes the
-- test, "no" when none does.
function seen(path, left, top, right, bottom, test)
	local shot, why = readShot(path)
	if not shot then return why end
	for y = -top, -bottom do
		for x = left, right do
			if test(shot.pixel(x, y)) then return "yes" end
		end
	end
	return "no"
end

function white(r, g, b) return r > 180 and g > 180 and b > 180 end
function blue(r, g, b) return b > 180 and r < 80 and g < 80 end
function red(r, g, b) return r > 180 and g < 80 and b < 80 end
function green(r, g, b) return g > 180 and r < 80 and b < 80 end
