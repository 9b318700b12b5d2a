-- The overlay in the head-mounted frame (a simulated device): the frame draws
-- the overlay once per eye, but one real click on a panel runs its
-- onMouseLUp once.

engine.title = "overlay hmd case"
dofile("verdict.lua")

ups = 0

function main()
	level.add("b", "panel")
	obj.b.pos.x, obj.b.pos.y = 100, -100
	obj.b.scale.x, obj.b.scale.y = 200, 200
	obj.b.onMouseLUp = function() ups = ups + 1 end
end

function perframe()
	-- The panel has a box once it has been drawn: click from then on.
	if engine.frame == 3 then os.execute("./click", "") end
	local log = fileBytes("click.log") or ""
	if log:find("FAILED") then finish("the click helper failed:\n" .. log) end
	-- Both eyes of the frame that saw the release have been drawn by now.
	if ups > 0 then
		expectEqual("handled releases", ups, 1)
		finish()
	end
end
