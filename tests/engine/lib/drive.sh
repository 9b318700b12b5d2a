# Drives the real engine's window from a case's "drive" script, as a user would, with xdotool.
# run-case starts "drive" beside the engine, on an X screen of the case's own (so the pointer and
# the keyboard focus are the case's alone), in the scratch resource folder; "drive" sources this
# file (". ./drive.sh") and ends the engine itself with "quit".
#   window TITLE    waits for the engine's window of that title and its first frame and gives it
#                   the keyboard focus
#   lua CODE        runs one line of Lua in the engine by typing it into the script console (shown
#                   at the first call and left shown; the overlay's picking works under it; each
#                   time the tab key shows it, a frame that saw the tab is waited for before the
#                   typing) and waits until the line has run, which is after the 2D overlay of
#                   that frame
#   frame           waits until the engine has drawn a frame that saw every input sent before
#   move X Y        the pointer to overlay position (X, Y): y 0 at the top edge, negative below it
#   next_frame      waits, touching neither the keyboard nor the mouse, until the engine has drawn a
#                   frame that saw every input sent before (for the projects dialog's name fields,
#                   whose typing any press ends, so that a sync's click would end it)
#   press, release  the left mouse button, each followed by a frame
#   click X Y       move, frame, press, frame, release, frame: the overlay's picking reads the
#                   boxes of the previous frame, so a click needs the pointer there a frame first
#   drag B X Y DX DY  button B (1 left, 2 middle, 3 right) held from (X, Y) to (X + DX, Y + DY): move,
#                   frame, press, frame, move, frame, release, frame
#   key KEY...      xdotool key names (Tab, ctrl+s, ...)
#   holding KEYS STEP...  runs the step (click, drag, move, ...) with the modifier keys (shift,
#                   ctrl+alt, ...) held down alone, as a person holds shift through a click: they go
#                   down and a frame sees them before the step, and come up after a frame that saw
#                   it. The step's own frames are waited for without typing (typed Lua would come
#                   out shifted)
#   editor_key KEY...  keys for the editor, which takes none while the console is shown: the console
#                   is hidden, a frame drawn without it, the keys sent and a frame that saw them
#                   waited for (the next "lua" shows the console again)
#   type_name X Y TEXT  the projects dialog's name field at (X, Y) clicked with the console hidden
#                   and the text typed into it: a frame sees the click, then one the text; no sync in
#                   between, since any press ends the field's typing
#   tool NAME       clicks the editor's left-bar button of a tool of the main view: navigate,
#                   objects, edges, polygons, vertices, translate, rotate or scale. A tool key is no
#                   sure way: a tap whose press and release fall in two frames far apart (a busy
#                   machine) counts as held, and its release springs back to the previous tool
#   shot FILE       saves a frame drawn without the console as FILE (.tga), as the editor shows
#                   itself to a user (the console's backing darkens the right of the window); the
#                   file is there for the next "lua"
#   quit            runs os.exit() in the engine and waits until it has ended
#   open_first_level  opens the first level of the first project of the projects dialog (shown, as at
#                   the editor's start) with its Load button, and leaves the window's size in
#                   DRIVE_WIDTH and DRIVE_HEIGHT
# A step that cannot finish within DRIVE_LIMIT seconds (default 600: a busy machine is slow) ends the drive with status 1.

# A game that shows the editor itself may run dofile("drive.lua") first, and its drive sets
# drive_defined=1 after sourcing this file (the sync panel must have been drawn once before the
# drive's first click: the game says when).

DRIVE_WINDOW=""
drive_marks=0
drive_console=""  # the console is shown
drive_defined=""  # the Lua helpers of the drive (drive.lua) are defined
drive_syncs=0
drive_holding=""  # modifier keys held down by "holding"

drive_fail() {
  echo "drive: $*" >&2
  exit 1
}

window() {
  drive_poll drive_window_named "$1" || drive_fail "no window named $1"
  # The window shows while the engine still starts up: input goes to it once it draws frames.
  drive_poll drive_frame_number || drive_fail "the engine drew no frame"
  xdotool windowfocus --sync "$DRIVE_WINDOW"
}

# Whether the engine's window of that title is shown (DRIVE_WINDOW; a window not yet mapped takes
# no focus); an engine that ended will never show it.
drive_window_named() {
  kill -0 "$ENGINE_PID" 2>/dev/null || drive_fail "the engine ended before its window $1 showed"
  DRIVE_WINDOW="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)"
  [ -n "$DRIVE_WINDOW" ]
}

# Polls the command until it succeeds (status 0) or DRIVE_LIMIT seconds have passed (status 1).
drive_poll() {
  local limit="${DRIVE_LIMIT:-600}" start="$SECONDS"
  until "$@"; do
    [ $((SECONDS - start)) -lt "$limit" ] || return 1
    sleep 0.05
  done
}

# drive_read VARIABLE FILE: the file's first line into the variable (empty when there is no file).
# The polls read with the shell's own read: a command per poll costs a process, which a busy
# machine makes slow.
drive_read() {
  local drive_line=""
  { read -r drive_line <"$2"; } 2>/dev/null || true
  printf -v "$1" '%s' "$drive_line"
}

drive_file_holds() {
  kill -0 "$ENGINE_PID" 2>/dev/null || drive_fail "the engine ended while waiting for $1"
  local held
  drive_read held "$1"
  [ "$held" = "$2" ]
}

drive_engine_ended() { ! kill -0 "$ENGINE_PID" 2>/dev/null; }

# Waits until the file holds the text.
drive_wait_for() {
  drive_poll drive_file_holds "$1" "$2" || drive_fail "$1 never held $2"
}

lua() {
  if [ -z "$drive_console" ]; then
    xdotool key Tab
    drive_console=1
    # The console shows at the end of the frame that sees the Tab; no key is typed before it
    # shows, so none can reach what had the keys until then (the editor's main view or a field).
    next_frame
  fi
  if [ -z "$drive_defined" ]; then
    # driveMark and the sync panel (drive.lua).
    xdotool type --delay 5 'dofile("drive.lua")'
    xdotool key Return
    drive_defined=1
  fi
  drive_marks=$((drive_marks + 1))
  xdotool type --delay 5 "$1 driveMark($drive_marks)"
  xdotool key Return
  drive_wait_for drive-mark "$drive_marks"
}

frame() {
  if [ -n "$drive_holding" ]; then next_frame; else lua ""; fi
}

# The number in the engine's frame mark, once it holds one (it is rewritten every frame).
drive_frame_number() {
  kill -0 "$ENGINE_PID" 2>/dev/null || drive_fail "the engine ended while waiting for a frame"
  drive_read drive_frame drive-frame
  [ -n "$drive_frame" ]
}

drive_frame_reached() { drive_frame_number && [ "$drive_frame" -ge "$1" ]; }

# The frame after the one being drawn now started after every input sent before this call.
next_frame() {
  drive_poll drive_frame_number || drive_fail "no frame mark"
  local target=$((drive_frame + 2))
  drive_poll drive_frame_reached "$target" || drive_fail "frame $target never came"
}

move() { xdotool mousemove --window "$DRIVE_WINDOW" "$1" "$((-$2))"; }

press() {
  xdotool mousedown 1
  frame
}

release() {
  xdotool mouseup 1
  frame
}

click() {
  move "$1" "$2"
  frame
  press
  release
}

drag() {
  local button="$1" x="$2" y="$3"
  move "$x" "$y"
  frame
  xdotool mousedown "$button"
  frame
  move $((x + $4)) $((y + $5))
  frame
  xdotool mouseup "$button"
  frame
}

key() { xdotool key "$@"; }

holding() {
  local keys="${1//+/ }"
  shift
  xdotool keydown $keys
  drive_holding=1
  next_frame
  "$@"
  next_frame
  xdotool keyup $keys
  drive_holding=""
  next_frame
}

# A click on the sync panel, which needs no console; returns once a frame has seen it, and so
# every input sent before it. A frame sees the pointer on the panel before the click: a frame that
# saw the pointer's jump there and the press together, the release in a later one (a busy machine
# can split them so), holds a drag by the whole jump, which the translate tool adds to the selected
# objects' and lights' positions and the navigate tool to the camera's.
# With "there", the pointer is on the panel already, seen there by the frame of the sync before.
drive_sync() {
  drive_syncs=$((drive_syncs + 1))
  if [ "${1:-}" != there ]; then
    xdotool mousemove --window "$DRIVE_WINDOW" 416 416
    next_frame
  fi
  xdotool click 1
  drive_wait_for drive-sync "$drive_syncs"
}

# A key with modifiers ("ctrl+d") is typed as a person does: the modifiers go down, a frame sees
# them held, the key is typed, a frame sees it, the modifiers come up. Sent at once, all of it could
# fall between two frames, which would never see ctrl held.
editor_key() {
  [ -n "$drive_defined" ] || lua ""
  if [ -n "$drive_console" ]; then
    xdotool key Tab
    drive_console=""
  fi
  drive_sync
  local keys modifiers
  for keys in "$@"; do
    modifiers="${keys%+*}"
    # Nothing but the syncs' clicks touches the pointer from the first sync on.
    if [ "$modifiers" = "$keys" ]; then
      xdotool key "$keys"
    else
      xdotool keydown ${modifiers//+/ }
      drive_sync there
      xdotool key "${keys##*+}"
      drive_sync there
      xdotool keyup ${modifiers//+/ }
    fi
    drive_sync there
  done
}

type_name() {
  editor_key
  move "$1" "$2"
  xdotool click 1
  next_frame
  xdotool type "$3"
  next_frame
}

tool() {
  local names=(navigate objects edges polygons vertices translate rotate scale) i
  for i in "${!names[@]}"; do
    if [ "${names[$i]}" = "$1" ]; then
      click 25 $((-25 - 50 * i))
      return
    fi
  done
  drive_fail "no tool button $1"
}

shot() {
  lua "shotNext = \"$1\""
  editor_key
}

quit() {
  lua ""  # the console is open
  xdotool type --delay 5 "os.exit()"
  xdotool key Return
  drive_poll drive_engine_ended || drive_fail "the engine did not end"
}

open_first_level() {
  lua 'driveMark(engine.window.size.x .. " " .. engine.window.size.y, "drive-size")'
  read -r DRIVE_WIDTH DRIVE_HEIGHT <drive-size || true  # the mark has no line end
  # The dialog box's top-left corner.
  local x=$((DRIVE_WIDTH / 2 - 300)) y=$((220 - DRIVE_HEIGHT / 2))
  click $((x + 25)) $((y - 75))
  click $((x + 325)) $((y - 75))
  click $((x + 541)) $((y - 405))
}
