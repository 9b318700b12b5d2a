-- The how-to recipe "A sound on a key and a placed sound" of docs/lua-api.md, run as written on
-- the null sound device: the hum plays from the start, placed and ranged; the beep waits for the
-- space key and plays when it goes down (the case sets keyboard.spaceDown, as the keyboard's
-- update does for a real press); and no error reached the console.
dofile("verdict.lua")
dofile("recipe.lua")

runRecipe("A sound on a key and a placed sound")
local recipePerframe = perframe

function perframe()
	if engine.frame == 3 then
		expectEqual("the hum", hum:state(), "playing")
		expectEqual("the hum's place", returnSerialize(hum:pos()), returnSerialize({x = 10, y = 0, z = 0}))
		expectEqual("the hum's range", hum:range(), 30)
		expect(hum:directional(), "the hum is not directional")
		expectEqual("the beep before the key", beep:state(), "")
		keyboard.spaceDown = true
	end
	recipePerframe()
	if engine.frame == 3 then
		expectEqual("the beep after the key", beep:state(), "playing")
		expect(not beep:loop(), "the beep loops")
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
