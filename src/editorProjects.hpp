#pragma once

// The projects dialog "Choose Level To Edit": the projects of the database,
// the levels of the chosen one, a name field and button for a new project and
// for a new level, Load and Cancel. Shown at start-up in editor mode, by
// ctrl-o and by the Open button; Load opens the chosen level for editing.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"

extern bool projectsVisible;
// The chosen project (index in editor.projects) and level (in its level list); -1 none.
extern int selectedProject, selectedLevel;
// Which name field takes typed text, and the names typed so far.
extern bool enterProject, enterLevel;
extern String enterProjectString, enterLevelString;
// The rows of the two lists, made on demand and never deleted.
extern Array<ObjectAddress> projectListT, levelListT;

extern ObjectAddress projectsFade, projectsBkg, projectsList, levelListBkg, projectsWindowTitle, projectsTitle;
extern ObjectAddress projectsOK, projectsOKB, projectsCancel, projectsCancelB;
extern ObjectAddress projectsNewProject, projectsNewProjectB, projectsNewProjectE, projectsNewProjectT;
extern ObjectAddress projectsNewLevel, projectsNewLevelB, projectsNewLevelE, projectsNewLevelT;

// Click actions of the dialog's panels.
void activateProject();
void activateLevel();
void makeNewProject();
void makeNewLevel();
void hideProjects();
void loadLevel();
// The answers to Load's question whether to save the open level first: Yes
// saves it and opens the chosen one, No discards it and opens the chosen one.
void saveloadcallback();
void loadcallback();
// Opens the chosen level into the current level and runs its project's main
// script (without calling main()).
void loadLevelInner();
