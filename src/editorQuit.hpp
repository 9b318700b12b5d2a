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
