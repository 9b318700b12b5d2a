-- Two levels shown at once, the second current with a mesh "other": the drive shows the editor,
-- adds a cube (selected) and clicks the bottom bar's Solo button, which hides every mesh but the
-- cube; a second click shows them again (see drive and check).
engine.title = "editor over two levels"

function main()
	level.name = "first"
	levelManager.new()
	level.name = "second"
	level.add("other", "mesh")
end
