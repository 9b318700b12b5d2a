-- A finalizer at every collection cycle, which run-case copies beside every case's main.lua:
-- dofile("finalizer.lua") gives everyCollection.

-- From now on, each cycle of Lua's collector calls fn from a finalizer: a proxy whose finalizer
-- calls fn and makes the next proxy. The call is protected, because an error raised in a
-- finalizer goes to whatever Lua was doing; fn may run in the middle of the engine's own work.
function everyCollection(fn)
	local p = newproxy(true)
	getmetatable(p).__gc = function()
		pcall(fn)
		everyCollection(fn)
	end
end
