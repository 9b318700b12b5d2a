#pragma once

// The script editor: the side window "script" (ctrl-r) in which the open
// project's main script is edited in the text box, saved and run.

#include "ObjectAddress.hpp"

extern ObjectAddress scriptFade, mainScriptSelector, saveAndRun;
extern bool scriptVisible;

// The click on "Save And Run": "SAVEANDRUN" on the console, the text written
// over the main script file it was read from (project folder + "/" + the
// main script's name; a failure is reported in the feed), then run as a Lua
// chunk either way.
void saveAndRunCallback();
