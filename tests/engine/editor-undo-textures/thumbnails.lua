-- What the material window's thumbnails show in frames saved by engine.saveFramebuffer.
dofile("shot.lua")

local colours = {
	{"red", function(r, g, b) return r > 180 and g < 80 and b < 80 end},
	{"green", function(r, g, b) return g > 180 and r < 80 and b < 80 end},
	{"blue", function(r, g, b) return b > 180 and r < 80 and g < 80 end},
}

-- The colour that fills a thumbnail of the Standard kind (row 0 Diffuse, 1 Specular) in the
-- shot: "red", "green", "blue", or "none" when it shows none of them.
function thumbnail(path, row)
	local shot, why = readShot(path)
	if not shot then return why end
	local top = 147 + 100 * row
	for _, colour in ipairs(colours) do
		if countPixels(shot, 200, top + 8, 240, top + 48, colour[2]) > 1000 then return colour[1] end
	end
	return "none"
end

-- "drive label diffuse <colour> specular <colour>" for the shot.
function report(label, path)
	print("drive " .. label .. " diffuse " .. thumbnail(path, 0) .. " specular " .. thumbnail(path, 1))
end
