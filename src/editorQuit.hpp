#pragma once

// Quitting the editor: with a level of the project database open, the
// question whether to save it first; otherwise the process ends at once.

// Ends the process with the status; std::exit unless a test put its own in.
extern void (*editorExit)(int status);

// Yes of the quit question: saves the level to its own file and ends the
// process with status 0; a failed save (reported in the feed) keeps the
// editor running with the level as it was.
void saveexitcallback();
// No of the quit question: ends the process with status 0.
void exitcallback();

// A close request of the window (the window manager's close button): taken
// while a level of the project database is open with edits not saved since
// it was opened or saved, and then answered by the editor's next pass with
// the quit question; not taken otherwise (the program ends as on any close).
// Runs while the window system's events are read: it only notes the request.
bool takeCloseRequest();
// Asks the quit question of a taken close request; true when one was waiting,
// for the editor to show itself if hidden.
bool answerCloseRequest();
