-- A pool of water west of the orrery and a slab of polished stone before it.
-- Scripts cannot mark a mesh as water, so both come from a small level file,
-- pool.kxl, that tools/make_game_water writes when the engine is built (with
-- the water's colour and wave maps stored in it), added to the level
-- whenever the level lacks the pool. The water mirrors the scene and its
-- layers scroll (water.direction); the slab mirrors the orrery.

pool = {file = "pool.kxl"}

function pool.keep()
	if obj.pool then return end
	if not os.fileExists(pool.file) then
		print(pool.file .. " is missing: building the engine makes it")
		return
	end
	level.load(pool.file)
end

function pool.update(t) end
