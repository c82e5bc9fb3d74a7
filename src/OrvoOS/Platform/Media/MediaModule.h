#pragma once

// The sound and music libraries (FFmpeg, TagLib, Qt Multimedia) are linked only into the media
// module, libOrvoOSMedia.so beside the core library, so that a system which plays no sound and
// reads no song never maps them. The module is opened the first time one of its entry points is
// asked for, and stays open.
namespace MediaModule {

// The module's entry point of that name, opening the module on the first call; any thread. A
// module that is missing or lacks the entry is a broken installation and ends the program.
void *entry(const char *name);

} // namespace MediaModule
