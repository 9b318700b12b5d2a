-- Image panels and text panels from a script: load reads a picture's size into
-- scale, the methods' misuse lines (checked in order in the script log, each
-- after a numbered marker line, by check), the Lua errors of a table without a
-- name, and the text and font methods of a text panel.

dofile("verdict.lua")
dofile("bmp.lua")

local step = 0
local function mark()
	step = step + 1
	print("#" .. step)
end

-- Calls f; true when it raised a Lua error, with the error's value.
local function raises(f, ...)
	local ok, value = pcall(f, ...)
	return not ok, value
end

function main()
	writeBmp("ui/a.bmp", 16, 8, 255, 0, 0)
	level.add("p", "panel")
	local p = obj.p
	expectEqual("new panel's width", p.scale.x, 1001)
	p:load("ui/a.bmp")
	expectEqual("width after load", p.scale.x, 16)
	expectEqual("height after load", p.scale.y, 8)

	mark() p:load("nope.bmp")
	mark() p:loadMouseover("nope.bmp")
	mark() p.load(p)
	mark() local raised, value = raises(p.load, 5, "ui/a.bmp")
	expect(raised and value == nil, "load from a number raised no error without a value")
	mark() p:load(5)
	mark() raised, value = raises(p.loadMouseover, {}, "ui/a.bmp")
	expectEqual("loadMouseover's error", value, "LOL")
	mark() p.enableMouseover()
	mark() p.disableMouseover(p, 1)
	mark() expect(not raises(p.enableMouseover, {}), "enableMouseover without a name raised an error")
	mark() p:scissor(1, 2)
	mark() p:scissor(1, 2, 3, "x")
	mark() p.scissor(1, 2, 3, 4, 5)
	mark() expect(raises(p.scissorOff, {}), "scissorOff without a name raised no error")
	mark() p.scissorOff(p, 1)
	mark() p:scissor(0, 0, 100, 50) p:scissorOff() p:enableMouseover() p:disableMouseover()
	-- A name that names no panel: nothing happens, and nothing is entered.
	mark() p.load({ name = "ghost" }, "ui/a.bmp")
	level.add("ghost", "panel")
	expect(obj.ghost ~= nil, "no obj.ghost")

	level.add("t", "textpanel")
	local t = obj.t
	expectEqual("new text panel's smartCenter", t.smartCenter, 1)
	t:text("hi")
	expectEqual("text", t:text(), "hi")
	t:text(2.5)
	expectEqual("text of 2.5", t:text(), "2.5")
	t:text(1 / 3)
	expectEqual("text of a third", t:text(), "0.333333")
	expectEqual("font of a new text panel", select("#", t:font()), 0)
	text.defaultFont("dev")
	t:font("dev")
	expectEqual("font after choosing", t:font(), "dev")
	mark() t:text({})
	expectEqual("text after a table", t:text(), "")
	mark() t.text()
	mark() t.text(5)
	mark() t.text({})
	mark() t:font("nofont")
	mark() t.font()
	mark() t.font(5, "dev")
	mark() t:scissor(1, 2, 3)
	mark() expect(raises(t.scissor, {}, 1, 2, 3, 4), "text panel scissor without a name raised no error")
	mark()
	finish()
end
