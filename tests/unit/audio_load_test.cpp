// Loading sound files: the choice of loader, the messages, and what a load registers.
#include <gtest/gtest.h>

#include <new>

#include "audio_test_support.hpp"

using namespace audiotest;
using scripttest::clearConsole;
using scripttest::ConsoleLine;
using scripttest::consoleLines;
using scripttest::resources;
using scripttest::writeFile;

namespace {

// Writes small sound files into the resource folder, loads them through the global audio manager
// and checks the returned id, the registered source, the pool of slots and the exact console
// lines. Tests either empty the manager, to load without a device, or hold a loopback device so
// that OpenAL really takes the samples. An id is the sound's index in the manager's sources, and a
// refused load gives -1 and must leave no entry behind. The console is cleared just before the
// loads whose messages are compared, since the comparison covers its whole content.
const std::string beep = toneWav(440, 0.25);

// Marks the texts as engine messages. Comparing whole lists means that an extra line fails a test
// just as a missing one does.
std::vector<ConsoleLine> engineLines(std::initializer_list<std::string> texts) {
    std::vector<ConsoleLine> lines;
    for (const std::string& t : texts) lines.push_back({t, true});
    return lines;
}

}  // namespace

TEST(AudioLoad, RefusedNames) {
    emptyManager();
    // The three files exist and hold good WAV bytes, so their refusal comes from the name alone:
    // the extension is matched with its case, and a name without a dot has an empty one.
    for (const char* name : {"load_caps.WAV", "load_caps.OGG", "load_nodot"}) writeFile(resources() + name, beep);
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"load_caps.WAV", "audio error: unknown filetype 'WAV' for file 'load_caps.WAV'"},
        {"load_caps.OGG", "audio error: unknown filetype 'OGG' for file 'load_caps.OGG'"},
        {"load_nodot", "audio error: unknown filetype '' for file 'load_nodot'"},
        {"load_missing.wav", "audio error: file 'load_missing.wav' doesn't exist"},
    };
    for (const Case& c : cases) {
        clearConsole();
        EXPECT_EQ(audio.load(Path(c.name)), -1) << c.name;
        EXPECT_EQ(consoleLines(*console()), engineLines({c.message})) << c.name;
    }
    EXPECT_TRUE(audio.sources.empty());
}

TEST(AudioLoad, WithoutDeviceSoundsOnlyKeepTime) {
    emptyManager();
    // The expected length follows from the samples: 11025 of them at 22050 per second are 0.5
    // seconds.
    writeFile(resources() + "load_quiet.wav", toneWav(440, 0.5, 22050));
    ASSERT_TRUE(writeOggTone(resources() + "load_quiet.ogg", 1, 22050, 1.5));
    writeFile(resources() + "load_bad.ogg", "not an ogg at all");
    clearConsole();
    int wav = audio.load(Path("load_quiet.wav"));
    int ogg = audio.load(Path("load_quiet.ogg"));
    EXPECT_EQ(wav, 0);
    EXPECT_EQ(ogg, 1);
    EXPECT_FLOAT_EQ(audio.sources[wav]->fakeLength, 0.5f);
    EXPECT_NEAR(audio.sources[ogg]->fakeLength, 1.5f, 0.01f);
    // Without a device even an Ogg file is not streamed and no slot is made; what remains is a
    // length for the clock to run against.
    EXPECT_FALSE(audio.sources[ogg]->streaming);
    EXPECT_TRUE(audio.slotSources.empty());
    // The extension is accepted, so this refusal comes from the content. The wording differs from
    // the one given for the same bytes when a device is present.
    EXPECT_EQ(audio.load(Path("load_bad.ogg")), -1);
    EXPECT_EQ(consoleLines(*console()), engineLines({"audio error: could not open ogg stream 'load_bad.ogg'"}));
    // The manager is global, so the two sounds registered here would otherwise still be there for
    // whatever runs next.
    emptyManager();
}

TEST(AudioLoad, RepeatedLoadsAreNotedAndIndependent) {
    LoopbackDevice device;
    ASSERT_TRUE(device.ready());
    writeFile(resources() + "load_twice.wav", beep);
    std::string note =
        "NOTE: the file load_twice.wav was already loaded as another audio object.  This is not an error, but may not "
        "be what was intended";
    clearConsole();
    int first = audio.load(Path("load_twice.wav"));
    EXPECT_TRUE(consoleLines(*console()).empty());
    int second = audio.load(Path("load_twice.wav"));
    EXPECT_EQ(consoleLines(*console()), engineLines({note}));
    clearConsole();
    // The console was just cleared, so [X2] counts two notes from this single load, matching the
    // two sounds that already came from the file.
    int third = audio.load(Path("load_twice.wav"));
    EXPECT_EQ(consoleLines(*console()), (std::vector<ConsoleLine>{{note + " [X2]", true}}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
    // Each holds a slot of its own, owned by it and not yet wanted.
    ASSERT_EQ(audio.slotSources.size(), 3u);
    // Slot and id agree because these are the first sounds in the manager and each WAV took one
    // new slot as it loaded. A use of 0 lets another sound take the slot over.
    for (int id : {first, second, third}) {
        AudioSource* sound = audio.sources[id];
        EXPECT_TRUE(sound->hasAlSource);
        EXPECT_EQ(sound->slot, id);
        EXPECT_EQ(audio.slotOwner[id], id);
        EXPECT_EQ(audio.slotUse[id], 0.0f);
        EXPECT_EQ(audio.slotSources[id], sound->alSource);
    }
}

TEST(AudioLoad, OggStreamsDescribeTheirFormat) {
    LoopbackDevice device;
    ASSERT_TRUE(device.ready());
    struct Case {
        int channels;
        int format;
        bool stereo;
    };
    // OpenAL's 16-bit core formats are mono and stereo, so a stream of three channels is described
    // as stereo too.
    for (const Case& c :
         {Case{1, AL_FORMAT_MONO16, false}, Case{2, AL_FORMAT_STEREO16, true}, Case{3, AL_FORMAT_STEREO16, true}}) {
        std::string name = "load_channels" + std::to_string(c.channels) + ".ogg";
        ASSERT_TRUE(writeOggTone(resources() + name, c.channels, 44100, 0.5));
        int id = audio.load(Path(name));
        ASSERT_GE(id, 0) << c.channels;
        AudioSource* sound = audio.sources[id];
        EXPECT_EQ(sound->format, c.format) << c.channels;
        EXPECT_EQ(sound->stereo, c.stereo) << c.channels;
        EXPECT_TRUE(sound->streaming);
        EXPECT_TRUE(sound->hasAlSource);
        EXPECT_NEAR(sound->length, 0.5f, 0.01f);
        EXPECT_EQ(sound->fakeLength, 0.0f);
    }
    writeFile(resources() + "load_bad.ogg", "not an ogg at all");
    clearConsole();
    // Counted before the failing load, to show that a stream that can't be opened leaves no slot
    // in the pool.
    size_t slots = audio.slotSources.size();
    EXPECT_EQ(audio.load(Path("load_bad.ogg")), -1);
    EXPECT_EQ(consoleLines(*console()), engineLines({"Could not open Ogg stream. Not Vorbis data."}));
    EXPECT_EQ(audio.slotSources.size(), slots);
}

TEST(AudioLoad, WavSamplesReachTheBuffer) {
    LoopbackDevice device;
    ASSERT_TRUE(device.ready());
    // A 16-bit stereo frame takes 4 bytes, so 32000 bytes are 8000 frames, one second at this
    // rate.
    writeFile(resources() + "load_stereo.wav",
              riff(chunk("fmt ", fmt(1, 2, 8000, 4, 16)) + chunk("data", std::string(32000, '\0'))));
    int id = audio.load(Path("load_stereo.wav"));
    ASSERT_GE(id, 0);
    AudioSource* sound = audio.sources[id];
    EXPECT_TRUE(sound->stereo);
    ALint frequency = 0, size = 0;
    // Asks OpenAL for the buffer's properties, which shows what was uploaded and not just what the
    // loader noted.
    alGetBufferi(sound->buffer, AL_FREQUENCY, &frequency);
    alGetBufferi(sound->buffer, AL_SIZE, &size);
    EXPECT_EQ(frequency, 8000);
    EXPECT_EQ(size, 32000);
    // A WAV source has OpenAL's own looping switched on as soon as it is loaded, before any play.
    ALint looping = 0;
    alGetSourcei(sound->alSource, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);

    // A file cut short inside a frame (its data chunk claims more) plays the whole frames it holds.
    writeFile(resources() + "load_cut.wav",
              riff(chunk("fmt ", fmt(1, 2, 8000, 4, 16)) + chunk("data", std::string(4003, '\0'), 8000)));
    int cut = audio.load(Path("load_cut.wav"));
    ASSERT_GE(cut, 0);
    // The chunk claims 8000 bytes and holds 4003: that is 1000 whole frames of 4 bytes, and the 3
    // bytes left over are dropped.
    alGetBufferi(audio.sources[cut]->buffer, AL_SIZE, &size);
    EXPECT_EQ(size, 4000);

    // Bytes that are no whole sample frame: OpenAL refuses the upload and nothing is registered.
    writeFile(resources() + "load_odd.wav", riff(chunk("fmt ", fmt(1, 1, 8000, 1, 16)) + chunk("data", "abc")));
    clearConsole();
    size_t slots = audio.slotSources.size();
    // The header gives a frame size of 1, by which 3 bytes are whole frames, but a 16-bit mono
    // sample needs 2. The mismatch therefore shows up at the upload, and OpenAL's error text ends
    // the message.
    EXPECT_EQ(audio.load(Path("load_odd.wav")), -1);
    EXPECT_EQ(consoleLines(*console()),
              engineLines({"audio error: could not loading file 'load_odd.wav', Invalid Value"}));
    EXPECT_EQ(audio.slotSources.size(), slots);
    // Ids are handed out in order, so a size one above the last good id means that the refused
    // file took none.
    EXPECT_EQ(audio.sources.size(), size_t(cut) + 1);
}

// Running out of memory while a sound loads refuses that sound, with its
// message, and the next load goes on as usual.
TEST(AudioLoad, RunningOutOfMemoryRefusesTheSoundOnly) {
    LoopbackDevice device;
    ASSERT_TRUE(device.ready());
    writeFile(resources() + "load_memory.wav", beep);
    // A copy of the whole table of OpenAL calls, so that the replaced entry can be put back
    // afterwards.
    const AlCalls saved = al();
    // Throwing from the creation of the buffer stands for memory running out midway through a
    // load. The lambda captures nothing, which lets it convert to the plain function pointer of
    // the table.
    al().genBuffers = [](ALsizei, ALuint*) { throw std::bad_alloc(); };
    clearConsole();
    EXPECT_EQ(audio.load(Path("load_memory.wav")), -1);
    // Has to come before the second load, which needs the real call. The load must catch the
    // exception itself: if it got out, this line would be skipped and the throwing entry would
    // stay in place.
    al() = saved;
    EXPECT_EQ(consoleLines(*console()), engineLines({"audio error: out of memory loading file 'load_memory.wav'"}));
    EXPECT_TRUE(audio.sources.empty());
    // Id 0 shows that the refused load used up no id.
    EXPECT_EQ(audio.load(Path("load_memory.wav")), 0);
}

// A WAV file with nothing to hear still loads (as a silent sound), with or
// without the device, and the console says why it is silent.
TEST(AudioLoad, SilentWavFilesSayWhy) {
    // A complete format chunk for 16-bit mono, shared by the cases whose fault lies in the data
    // chunk.
    const std::string pcm = chunk("fmt ", fmt(1, 1, 8000, 2, 16));
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"silent_empty.wav", "", "the file is empty"},
        {"silent_text.wav", "just some text, long enough for a header", "it is not a RIFF/WAVE file"},
        {"silent_nofmt.wav", riff(chunk("data", "abcd")), "it has no PCM format chunk before its data chunk"},
        {"silent_nodata.wav", riff(pcm), "it has no data chunk after its PCM format chunk"},
        {"silent_zero.wav", riff(pcm + chunk("data", "")), "its data chunk is empty"},
    };
    for (bool device : {false, true}) {
        LoopbackDevice loopback;
        ASSERT_TRUE(loopback.ready());
        // The loopback device is made in both passes; emptying the manager after it is ready gives
        // the pass without a device.
        if (!device) emptyManager();
        for (const Case& c : cases) {
            writeFile(resources() + c.name, c.bytes);
            clearConsole();
            // Ids grow from case to case within a pass, so the check is for any valid id and not
            // for a fixed one.
            EXPECT_GE(audio.load(Path(c.name)), 0) << c.name;
            EXPECT_EQ(consoleLines(*console()),
                      engineLines({std::string("audio warning: file '") + c.name + "' holds no samples: " + c.why}))
                << c.name << (device ? " with the device" : " without");
        }
        // A file that does hold samples loads without a word.
        writeFile(resources() + "silent_not.wav", beep);
        clearConsole();
        EXPECT_GE(audio.load(Path("silent_not.wav")), 0);
        EXPECT_TRUE(consoleLines(*console()).empty());
    }
}

// OpenAL limited to one source: a second WAV cannot load, while a stream loads
// without a slot and takes one when it plays.
TEST(AudioLoad, OutOfSources) {
    std::string config = resources() + "load_one_source.conf";
    writeFile(config, "[general]\nsources=1\n");
    writeFile(resources() + "load_one_a.wav", beep);
    writeFile(resources() + "load_one_b.wav", beep);
    ASSERT_TRUE(writeOggTone(resources() + "load_one.ogg", 1, 44100, 0.5));
    // OpenAL Soft takes its configuration file from this variable when it starts up, so it must be
    // set before the child process below first uses the library.
    setenv("ALSOFT_CONF", config.c_str(), 1);
    // This style starts the test program afresh for the child instead of just forking it, so
    // OpenAL there reads the limit of one source even if earlier tests have already used the
    // library here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed assertions in the child would not reach this process, so each step has its own exit
    // code, 2 to 7, that tells which one failed. The first WAV takes the one source as slot 0, the
    // second is refused without using an id, and the stream therefore gets id 1 with no source of
    // its own.
    EXPECT_EXIT(
        {
            LoopbackDevice device;
            if (!device.ready()) std::exit(2);
            clearConsole();
            if (audio.load(Path("load_one_a.wav")) != 0) std::exit(3);
            if (audio.load(Path("load_one_b.wav")) != -1) std::exit(4);
            if (consoleLines(*console()) !=
                engineLines({"audio wav error: error 'Out of Memory' loading file 'load_one_b.wav'"}))
                std::exit(5);
            int ogg = audio.load(Path("load_one.ogg"));
            if (ogg != 1 || audio.sources[ogg]->hasAlSource) std::exit(6);
            if (audio.slotSources.size() != 1 || audio.slotOwner[0] != 0) std::exit(7);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The variable belongs to the whole process, and later child processes would inherit the
    // limit.
    unsetenv("ALSOFT_CONF");
}
