/*
 * Runs the editor's message feed, its confirmation box and its file-open list on panels that are
 * made hidden and then shown or hidden as needed. Messages are queued by editorError and
 * editorWarning and aged by stepFeed, which drawAlerts calls once per run. The box and the list
 * each store a function pointer when opened, and the release callbacks of their buttons call it
 * later. initAlerts has to run before the rest, because the other functions look up the panels it
 * makes. The box and the list share alertsFade, so closing either one hides it.
 */
#include "EditorAlerts.hpp"

#include <algorithm>

#include "HelperLibMath.hpp"
#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "Text.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "editorElements.hpp"
#include "mouseMac.hpp"
#include "panel.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

EditorFeed editorFeed;

ObjectAddress alertsFade, alertBkg, alertText, alertYes, alertNo, alertCancel;
void (*yescallback)() = nullptr;
void (*nocallback)() = nullptr;

ObjectAddress openTitle, openDir, openOK, openOKB, openCancel, openCancelB;
Array<ObjectAddress> openFiles;
String selectedFile;
void (*opencallback)(String) = nullptr;

namespace {

// A blue button panel under its word: 10 pixels around the word's measured box.
ObjectAddress buttonUnder(const char* name, const ObjectAddress& word, void (*onRelease)()) {
    // Reads the word's position and size, so the word must exist with its text already set. For
    // openOK at (659, -510) the panel starts at (649, -500), and 20 more pixels of width and
    // height leave 10 on each side. Its depth of 99.2 puts it behind the word at 99.3.
    const TextPanel* t = textAt(word);
    return hiddenPanel(name, t->pos.x - 10, t->pos.y + 10, 99.2f, Color(0, 0, 0.75f, 1), t->scale.x + 20,
                       t->scale.y + 20, false, onRelease);
}

void showConfirmation(const String& question, bool withNo) {
    for (const ObjectAddress* element : {&alertsFade, &alertBkg, &alertText, &alertYes, &alertCancel})
        setShown(*element, true);
    setShown(alertNo, withNo);
    textAt(alertText)->setText(question);
}

void hideConfirmation() {
    for (const ObjectAddress* element : {&alertsFade, &alertBkg, &alertText, &alertYes, &alertNo, &alertCancel})
        setShown(*element, false);
}

void setOpenListShown(bool shown) {
    for (const ObjectAddress* element :
         {&alertsFade, &openTitle, &openDir, &openOK, &openOKB, &openCancel, &openCancelB})
        setShown(*element, shown);
}

void closeOpenList() {
    setOpenListShown(false);
    // The lines are hidden and not removed; openfile fills them again at the next opening.
    for (const ObjectAddress& line : openFiles) setShown(line, false);
}

bool listedAsTexture(const Path& entry) {
    const String extension = entry.getExtension();
    return extension == "bmp" || extension == "tga" || extension == "jpg";
}

void postMessage(const char* prefix, const String& message, int type) {
    // The console gets the prefix, the feed only the bare message. A message and its type are
    // pushed together because they share an index; the counter follows in stepFeed.
    console()->write(prefix + message);
    editorFeed.messages.push_back(message);
    editorFeed.types.push_back(type);
}

TextPanel* feedLine(size_t line) {
    if (line == 0) return textAt(editorFeed.lowest);
    while (editorFeed.linesAbove.size() < line) {
        const int number = static_cast<int>(editorFeed.linesAbove.size()) + 1;
        ObjectAddress made = hiddenText((String("editorErrorT") + number).c_str(), 0, 0, 99.2f, "");
        textAt(made)->align = "right";
        editorFeed.linesAbove.push_back(made);
    }
    return textAt(editorFeed.linesAbove[line - 1]);
}

// A message's line: its text, red for an error and white for a warning, as
// opaque as its counter.
void showMessage(TextPanel* line, size_t message, float x, float y) {
    line->visible = true;
    line->pos.x = x;
    line->pos.y = y;
    // The counter serves directly as alpha: from 2 down to 1 the line looks solid, and at 0.5 it
    // is half transparent.
    line->color.a = editorFeed.counters[message];
    line->setText(editorFeed.messages[message]);
    const bool error = editorFeed.types[message] != 0;
    line->color.r = 1;
    line->color.g = error ? 0 : 1;
    line->color.b = error ? 0 : 1;
}

void stepFeed() {
    // Emptied from outside (as tests do), the feed's counters start afresh.
    if (editorFeed.counters.size() > editorFeed.messages.size()) editorFeed.counters.clear();
    while (editorFeed.counters.size() < editorFeed.messages.size()) editorFeed.counters.push_back(2.0f);

    // Right-aligned 60 pixels from the right edge, the lowest line just above
    // the bottom bar, the others up to the top bar.
    const float width = static_cast<float>(conf->currentWidth);
    const float height = static_cast<float>(conf->currentHeight);
    // At least 1, since the step is a divisor below.
    const float step = static_cast<float>(std::max(1, text.leading(0)));
    // Window y runs down to -height, so this is 30 pixels above the bottom bar.
    const float bottom = barDepth + 30 - height;
    // At least one line, even in a window too low for the bars and the margin. The lower limit
    // also keeps a negative number out of the conversion to size_t.
    const size_t room = static_cast<size_t>(std::max(1.0f, (height - 2 * barDepth - 30) / step));
    const size_t shown = std::min(editorFeed.messages.size(), room);
    for (size_t line = 0; line < shown; ++line) {
        const size_t message = shown - 1 - line;  // the newest lowest
        float& counter = editorFeed.counters[message];
        // At a time scale of 1 a message lasts about a hundred frames, 2 divided by 0.02.
        counter = static_cast<float>(static_cast<double>(counter) - 0.02 * engineTime.timeScale);
        showMessage(feedLine(line), message, width - 60, bottom + step * static_cast<float>(line));
    }
    // The bound stops at the lines that exist, so feedLine makes no new ones here.
    for (size_t line = shown; line < 1 + editorFeed.linesAbove.size(); ++line) feedLine(line)->visible = false;

    // A message goes on the first frame its counter is below 0.
    for (size_t message = shown; message-- > 0;)
        if (math.sin(editorFeed.counters[message]) < 0) {
            // Going from the highest index down keeps the indices still to be tested valid. All
            // three lists lose the same index, or the remaining messages would take over another's
            // type and counter.
            const int index = static_cast<int>(message);
            editorFeed.messages.erase(index);
            editorFeed.types.erase(index);
            editorFeed.counters.erase(index);
        }
}

void pickOpenListLine() {
    if (!textAt(openTitle)->visible) return;
    for (const ObjectAddress& address : openFiles) {
        TextPanel* line = textAt(address);
        if (!line->visible || !line->mouseover || !mouse.lUp) continue;
        // The two captions are joined without a separator, so the folder given to openfile has to
        // end with one.
        selectedFile = textAt(openDir)->caption + line->caption;
        // All lines turn white first, which leaves the clicked one as the only red line.
        for (const ObjectAddress& other : openFiles) {
            TextPanel* t = textAt(other);
            t->color.r = t->color.g = t->color.b = 1;
        }
        line->color = Color(1, 0, 0, line->color.a);
    }
}

}  // namespace

void Editor::initAlerts() {
    alertsFade = hiddenPanel("alertsFade", 0, 0, 99.0f, Color(0, 0, 0, 0.5f), 1, 1, true);
    alertBkg = hiddenPanel("alertBkg", 100, -100, 99.1f, Color(0.25f, 0.25f, 0.5f, 1), 300, 100, false);
    alertText = hiddenText("alertText", 120, -120, 99.2f, "[none]");
    alertYes = hiddenText("alertYes", 300, -150, 99.2f, "Yes", yesCallback);
    alertNo = hiddenText("alertNo", 350, -150, 99.2f, "No", noCallback);
    alertCancel = hiddenText("alertCancel", 110, -150, 99.2f, "Cancel", cancelCallback);
    editorFeed.lowest = hiddenText("editorErrorT", 400, -200, 99.2f, "");
    textAt(editorFeed.lowest)->color = Color(1, 0, 0, 1);
    textAt(editorFeed.lowest)->align = "right";
    // Releasing over the title or the folder line closes the confirmation box
    // only; the list has its own Cancel.
    openTitle = hiddenText("openTitle", 110, -150, 99.2f, "Open", cancelCallback);
    openDir = hiddenText("openDir", 110, -180, 99.2f, "", cancelCallback);
    openOK = hiddenText("openOK", 659, -510, 99.3f, "Open");
    // The word lies over its button panel; not being clickable, it leaves the release to the
    // panel, which carries the callback.
    textAt(openOK)->clickable = false;
    openOKB = buttonUnder("openOKB", openOK, openOpen);
    openCancel = hiddenText("openCancel", 120, -510, 99.3f, "Cancel");
    textAt(openCancel)->clickable = false;
    openCancelB = buttonUnder("openCancelB", openCancel, openCancelCallback);
}

void Editor::editorError(String message) { postMessage("Editor Error: ", message, 1); }

void Editor::editorWarning(String message) { postMessage("Editor Warning: ", message, 0); }

void Editor::drawAlerts() {
    stepFeed();
    pickOpenListLine();
}

void Editor::yesnocancel(String question, void (*yes)(), void (*no)()) {
    showConfirmation(question, true);
    yescallback = yes;
    nocallback = no;
}

// No stays hidden here, so nocallback keeps whatever an earlier question stored.
void Editor::yescancel(String question, void (*yes)()) {
    showConfirmation(question, false);
    yescallback = yes;
}

// The box closes before the answer's action runs, so an action that asks a
// new question leaves that question shown.
void yesCallback() {
    void (*action)() = yescallback;
    hideConfirmation();
    // The caller may have passed a null action; the answer then only closes the box.
    if (action) action();
}

void noCallback() {
    void (*action)() = nocallback;
    hideConfirmation();
    if (action) action();
}

void cancelCallback() { hideConfirmation(); }

void Editor::openfile(String folder, String kind, void (*action)(String)) {
    opencallback = action;
    setOpenListShown(true);
    textAt(openDir)->setText(folder);

    // The index i walks the folder's entries while filled counts the lines in use, so entries that
    // are not listed use up no panel. A kind other than "textures" lists nothing.
    const Array<Path> entries = os()->folderContents(Path(folder));
    size_t filled = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (kind != "textures" || !listedAsTexture(entries[i])) continue;
        if (filled == openFiles.size()) {
            ObjectAddress made = add("fileText", "textpanel");
            textAt(made)->pos.x = 300;
            textAt(made)->pos.z = 99.1f;
            openFiles.push_back(made);
        }
        TextPanel* line = textAt(openFiles[filled]);
        line->pos.y = -150 - static_cast<float>(text.leading(0)) * static_cast<float>(i);
        line->color = Color(1, 1, 1, 1);
        line->percent = false;
        line->setText(entries[i].getRelative());
        line->visible = true;
        ++filled;
    }
    // Lines of an earlier, longer listing that is still open go too.
    for (size_t k = filled; k < openFiles.size(); ++k) setShown(openFiles[k], false);
}

void openOpen() {
    const String chosen = selectedFile;
    // Unlike in yesCallback the action runs before the closing, so a list that it opened itself
    // would be closed again right after it.
    if (opencallback) opencallback(chosen);
    closeOpenList();
}

void openCancelCallback() { closeOpenList(); }
